// The program's side of the web front (display/front/web/WebFront.cpp, whose calls
// name OrbitsPage.X): the canvas and the pictures presented on it, the key queue,
// the waits in which the program hands the thread back to the browser, its text for
// screen readers, and the end. Loaded ahead of the compiled program, and ahead of
// the page's other files, PageLayout.js, PageControls.js and PageAddress.js, which
// add to OrbitsPage and share the values it begins with.
var OrbitsPage = {
  // Packed for PageTakeKey, as display/front/web/WebFront.cpp reads them.
  KeyFlags: { Shift: 1, Ctrl: 2, Alt: 4, AltGraph: 8, Repeat: 16 },
  Parked: false,      // the page is hidden and the program waits until it is shown
  Facts: null,        // the program's scenes' names and its speed's bounds (PageAddress.js)
  Canvas: null,
  Context: null,
  Bar: null,          // the controls
  Opened: false,      // the program has opened its picture
  Stopped: false,     // the page shows only its last line
  Screen: "title",    // what the picture shows, for the saved picture's name
  Byid: function (Name) { return document.getElementById(Name); },
};

(function (Page) {
  var Byid = Page.Byid, KeyFlags = Page.KeyFlags;
  var Image, Said, News, Message;
  var Keys = [];        // key presses not yet taken by the program
  var MaxKeys = 64;     // more than the program's own type-ahead buffer holds
  var WakeUp = null;    // ends the wait in progress early
  var RepeatsWake = true;  // a held key's repeat ends it too (not a frame's wait)
  var LastFrame = 0;    // when the last animation frame that ended a wait began
  var FrameGap = Infinity;  // the least time seen between two animation frames
  var SaidRow = 0;      // the row of the last line in Said
  var FirstPictureAt = 0;

  // The browser's own keys, which it keeps: reloading, full screen, the developer
  // tools, finding, the address bar, tabs, windows, zoom, back and forward, anything
  // with the system key, and Tab, which moves the focus to the buttons and out of
  // a page that another page embeds. Every other key is the program's, so that none
  // scrolls the page or opens a menu.
  var BrowserFunctionKeys = ["F1", "F3", "F5", "F6", "F7", "F10", "F11", "F12"];
  var BrowserCtrlLetters = "DEFGHJKLNOPQRSTUW";
  var BrowserCtrlKeys = ["Tab", "PageUp", "PageDown", "F4", "Minus", "Equal", "NumpadAdd",
                         "NumpadSubtract", "Digit0", "Numpad0"];
  var BrowserAltKeys = ["F4", "ArrowLeft", "ArrowRight", "Home", "KeyD", "KeyE", "KeyF"];

  function BrowserKeeps(Event) {
    var Code = Event.code;
    if (Event.metaKey || BrowserFunctionKeys.indexOf(Code) >= 0) return true;
    if (Code === "Tab" && !Event.altKey) return true;
    if (Event.getModifierState && Event.getModifierState("AltGraph")) return false;
    if (Event.altKey && !Event.ctrlKey) return BrowserAltKeys.indexOf(Code) >= 0;
    if (Event.ctrlKey && !Event.altKey) {
      // Letter shortcuts follow the layout's letters, not the keys' places.
      var Letter = Event.key.length === 1 ? Event.key.toUpperCase() : "";
      if (Event.shiftKey && /^[A-Z]$/.test(Letter)) return true;
      if (Letter !== "" && BrowserCtrlLetters.indexOf(Letter) >= 0) return true;
      // Ctrl+2 is one of the program's keys: the poll reports it as 0 and scan code 3.
      return /^Digit[13-9]$/.test(Code) || BrowserCtrlKeys.indexOf(Code) >= 0;
    }
    return false;
  }

  function Wake() {
    if (WakeUp) {
      var Waiting = WakeUp;
      WakeUp = null;
      Waiting();
    }
  }

  function Give(Press) {
    if (Page.Stopped || Keys.length >= MaxKeys) return;
    Keys.push({ Code: Press.Code, Key: Press.Key, Flags: Press.Flags });
    if (RepeatsWake || Fresh(Press)) Wake();
  }
  Page.Give = Give;  // the controls give keys too

  function Fresh(Press) { return !(Press.Flags & KeyFlags.Repeat); }

  // While the page is hidden the program stays where it is (Page.Parked), at no
  // cost, until it is shown again. Hiding the page ends the wait the program is in,
  // so that it stops at once, not after a sleep of up to two seconds.
  function WaitUntilShown(Resolve) {
    Page.Parked = true;
    WakeUp = function WhenShown() {
      if (document.hidden) {
        WakeUp = WhenShown;
        return;
      }
      Page.Parked = false;
      Resolve();
    };
  }

  // Keys reach the program while the focus is on the picture, on one of its
  // buttons (but for Enter and Space, which press the button) or on nothing in
  // particular; never while it is elsewhere in a page around this one.
  function OnKeyDown(Event) {
    var Target = Event.target;
    if (Event.key === "Escape" && Page.FullElement()) {
      Event.preventDefault();
      Page.LeaveFullScreen();
      return;
    }
    // The page's own pause key, which every keyboard has and browsers leave alone
    // (AltGr comes with Ctrl, or without Alt).
    if (Event.altKey && !Event.ctrlKey && !Event.metaKey && !Event.shiftKey && (Event.code === "KeyP" || Event.key === "p") &&
        !Byid("keys").open) {
      Event.preventDefault();
      if (!Page.Stopped) Page.PressPause();
      return;
    }
    var OnButton = Target instanceof HTMLButtonElement && Page.Bar.contains(Target);
    if (OnButton && (Event.key === "Enter" || Event.key === " ")) return;
    if (!OnButton && [Page.Canvas, document.body, document.documentElement, document, window].indexOf(Target) < 0) return;
    if (Page.Stopped || BrowserKeeps(Event)) return;
    Event.preventDefault();
    var Flags = 0;
    if (Event.shiftKey) Flags |= KeyFlags.Shift;
    if (Event.ctrlKey) Flags |= KeyFlags.Ctrl;
    if (Event.altKey) Flags |= KeyFlags.Alt;
    if (Event.getModifierState && Event.getModifierState("AltGraph")) Flags |= KeyFlags.AltGraph;
    if (Event.repeat) Flags |= KeyFlags.Repeat;
    Give({ Code: String(Event.code || ""), Key: String(Event.key || ""), Flags: Flags });
  }


  // A task of its own, without the delay that browsers add to chains of timeouts.
  var Channel = new MessageChannel();
  var Soon = [];
  Channel.port1.onmessage = function () { var Then = Soon.shift(); if (Then) Then(); };
  function RunSoon(Then) { Soon.push(Then); Channel.port2.postMessage(0); }

  // Whatever the page shows gives way to one line: the end, or why the program
  // cannot go on.
  function ShowOnly(Text, Again) {
    var Focused = document.hasFocus();
    Page.Stopped = true;
    Keys = [];
    Page.StopRepeating();
    ["picture", "bar", "exit"].forEach(function (Name) { var Element = Byid(Name); if (Element) Element.hidden = true; });
    if (Page.FullElement()) Page.LeaveFullScreen();
    document.body.classList.remove("side", "scrolls");
    var Button = Byid("again-end");
    if (Button && Again) {
      Button.hidden = false;
      if (Focused) Button.focus();
    }
    ["said", "news"].forEach(function (Name) { var Element = Byid(Name); if (Element) Element.textContent = ""; });
    Message = Message || Byid("message");
    if (Message) Message.textContent = Text;
  }

  // Said once: cleared a few seconds later, so that a screen reader reading the
  // page afterwards does not come upon it.
  var Unsay = 0;
  function Announce(Text) {
    News.textContent = Text;
    clearTimeout(Unsay);
    Unsay = setTimeout(function () { News.textContent = ""; }, 4000);
  }
  Page.Announce = Announce;

  // ---- What the picture shows, for screen readers and for the saved picture's name.
  var SceneSentences = [
    "Scene 1: a planet moves round the Sun on an ellipse, with the Sun at one of its two foci.",
    "Scene 2: a comet moves round the Sun on a long, thin ellipse, fast near the Sun and slow far from it.",
    "Scene 3: a line from the Sun to the comet sweeps out equal areas in equal times, however fast the comet goes.",
  ];

  // The program says where it is: 0 the title, a scene's number, or past the last
  // scene the credits; the scene chooser shows it.
  function NextScreen(Text, Fresh, Screen) {
    if (/\*Break\*/.test(Text)) Page.Screen = "break";
    if (!Fresh) return;
    Page.ShowScreen(Screen);
    if (Page.Screen === "break") return;
    Page.Screen = Screen === 0 ? "title" : Screen > Page.Facts.Scenes.length ? "credits" : "scene-" + Screen + "-caption";
  }

  Object.assign(Page, {
    FirstPictureAt: function () { return FirstPictureAt; },

    Open: function (Pixels, Width, Height) {
      var Canvas = Page.Canvas = Byid("picture");
      Page.Bar = Byid("bar");
      Said = Byid("said");
      News = Byid("news");
      Message = Byid("message");
      var Context = Page.Context = Canvas && Canvas.getContext("2d", { alpha: false });
      if (!Context || !Page.Bar || !Said || !News || !Message) return 0;
      Page.Opened = true;
      Canvas.width = Width;
      Canvas.height = Height;
      Image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, Pixels, Width * Height * 4), Width, Height);
      Context.fillStyle = "#000";
      Context.fillRect(0, 0, Width, Height);
      Canvas.hidden = false;
      Page.Bar.hidden = false;
      Page.SetUpLayout();
      Page.SetUpAddress();
      Page.SetUpControls();
      Page.Layout();
      window.addEventListener("resize", Page.Layout);
      window.addEventListener("keydown", OnKeyDown);
      document.addEventListener("visibilitychange", function () {
        if (document.hidden) Page.StopRepeating();
        Wake();
      });
      window.addEventListener("blur", Page.StopRepeating);
      return 1;
    },

    Present: function (X, Y, Width, Height) {
      Page.Context.putImageData(Image, 0, 0, X, Y, Width, Height);
      if (!FirstPictureAt) FirstPictureAt = performance.now();
    },

    // Hands the thread to the browser for up to Milliseconds, less when a key
    // comes; below 0, until an event comes, with no timer. While the page is
    // hidden the program stays where it is, at no cost, until it is shown again.
    Wait: function (Milliseconds) {
      RepeatsWake = true;
      return new Promise(function (Resolve) {
        if (document.hidden) {
          WaitUntilShown(Resolve);
          return;
        }
        if (Keys.length > 0 || Milliseconds === 0) {
          RunSoon(Resolve);
          return;
        }
        if (Milliseconds < 0) {
          WakeUp = Resolve;
          return;
        }
        var Timer = setTimeout(function () { WakeUp = null; Resolve(); }, Milliseconds);
        WakeUp = function () { clearTimeout(Timer); Resolve(); };
      });
    },

    // Hands the thread to the browser until its next animation frame, in whose
    // turn the program shows its picture, so that each frame costs the browser one
    // return to the program; less when a key is pressed afresh (a held key's
    // repeat waits for the frame). A frame that has not come by Latest
    // milliseconds (as in a page scrolled out of its frame's view, which gets none)
    // ends the wait all the same. Gives the least time seen between two animation
    // frames (Infinity until two are seen) when an animation frame ended the wait,
    // 0 when that time did, and -1 when anything else did.
    WaitForFrame: function (Latest) {
      RepeatsWake = false;
      return new Promise(function (Resolve) {
        var Done = function () { Resolve(-1); };
        if (document.hidden) {
          WaitUntilShown(Done);
          return;
        }
        if (Keys.some(Fresh)) {
          RunSoon(Done);
          return;
        }
        var Timer = setTimeout(function () {
          cancelAnimationFrame(Frame);
          WakeUp = null;
          Resolve(0);
        }, Latest);
        var Frame = requestAnimationFrame(function (Time) {
          clearTimeout(Timer);
          WakeUp = null;
          if (LastFrame > 0 && Time - LastFrame >= 4) FrameGap = Math.min(FrameGap, Time - LastFrame);
          LastFrame = Time;
          Resolve(FrameGap);
        });
        WakeUp = function () {
          cancelAnimationFrame(Frame);
          clearTimeout(Timer);
          Done();
        };
      });
    },

    // Resolves once what the page holds now is on the screen: the browser has begun
    // a frame after it and then the next, which it begins only once the first is
    // shown. (The canvas's own pixels are there before any of them is.)
    Shown: function () {
      return new Promise(function (Resolve) {
        requestAnimationFrame(function () { requestAnimationFrame(function () { Resolve(); }); });
      });
    },

    TakeKey: function (Code, CodeBytes, Key, KeyBytes) {
      var Press = Keys.shift();
      if (!Press) return -1;
      stringToUTF8(Press.Code, Code, CodeBytes);
      // The key's characters in UTF-32, ended by a zero, written here: the glue of
      // some emscripten releases carries no such helper of its own.
      var Into = new Uint32Array(HEAPU8.buffer, Key, KeyBytes >> 2), Count = 0;
      for (var At = 0; At < Press.Key.length && Count < Into.length - 1; Count++) {
        Into[Count] = Press.Key.codePointAt(At);
        At += Into[Count] > 0xFFFF ? 2 : 1;
      }
      Into[Count] = 0;
      return Press.Flags;
    },

    // The program's text, line by line, in a polite live region: a new screen
    // replaces the old one, text on the same row joins its line.
    Printed: function (Row, Text, Fresh, Screen) {
      NextScreen(Text, Fresh, Screen);
      if (Fresh) Said.textContent = "";
      if (!Fresh && Said.lastChild && Row === SaidRow) {
        Said.lastChild.textContent += Text;
      } else {
        var Line = document.createElement("p");
        Line.textContent = Text;
        Said.appendChild(Line);
      }
      SaidRow = Row;
    },

    // An orbit has begun: the caption is gone from the picture, and what it now
    // shows is said in one sentence instead.
    Orbit: function (Scene) {
      Page.Screen = "scene-" + Scene;
      Said.textContent = "";
      var Line = document.createElement("p");
      Line.textContent = SceneSentences[Scene - 1] || "Scene " + Scene + ": " + Page.Facts.Scenes[Scene - 1] + ".";
      Said.appendChild(Line);
    },

    // The picture gives way to the line that says the program has ended (or why it
    // could not start), and the keys are the browser's again.
    End: function (Message) {
      window.removeEventListener("keydown", OnKeyDown);
      if (Message) console.error("orbits: " + Message);
      ShowOnly(Message || "The program has ended: the button below starts it again.", !Message);
    },

    // The Pause button shows whether the program is paused, and a screen reader
    // hears it once.
    Paused: function (Paused) {
      Byid("pause").setAttribute("aria-pressed", Paused ? "true" : "false");
      Announce(Paused ? "Paused: press any key or tap the picture to go on." : "Going on.");
    },

    // The program could not start (Again false), or stopped on an error.
    Fail: function (Text, Again) {
      if (!Page.Stopped) ShowOnly(Text, Again);
    },

    Started: function () { return Page.Opened; },
  });
})(OrbitsPage);

// A program that cannot start or crashes says so in the page, in plain words, each
// cause its own.
var OrbitsForbidden = false;
document.addEventListener("securitypolicyviolation", function () {
  if (!OrbitsPage.Started()) OrbitsForbidden = true;
});
function OrbitsStartFailure(Cause) {
  var Text = String(Cause && (Cause.message || Cause.reason && (Cause.reason.message || Cause.reason)) || Cause || "");
  if (typeof WebAssembly !== "object")
    return "This browser cannot run the program, as it has no WebAssembly: open the page in an up-to-date browser.";
  if (OrbitsForbidden || /Content.Security.Policy|unsafe-eval|wasm-eval|\bCSP\b/i.test(Text))
    return "This site's settings (its security policy) do not let the program run here; opened from your computer, orbits.html will run.";
  if (/CompileError|LinkError|magic|parse|base64|atob|decode|invalid/i.test(Text))
    return "The program could not start, as this copy of the page is damaged: download orbits.html again.";
  if (/memory/i.test(Text))
    return "The program could not start, as the browser would not give it the memory it needs: close other tabs and try again.";
  return "The program could not start in this browser (" + Text.replace(/[.!?]+(\s|$)/g, " ").trim().slice(0, 120) +
    "): open the page in an up-to-date browser.";
}
function OrbitsFailed(Cause) {
  if (OrbitsPage.Started()) OrbitsPage.Fail("The program stopped on an error: the button below starts it again.", true);
  else OrbitsPage.Fail(OrbitsStartFailure(Cause), false);
}
Module["onAbort"] = OrbitsFailed;
window.addEventListener("error", OrbitsFailed);
window.addEventListener("unhandledrejection", OrbitsFailed);
