// The page's side of the web front (display/front/web/WebFront.cpp): the canvas and
// its size, the key presses and the taps and buttons that stand for keys, the
// program's text for screen readers, and the waits in which the program hands the
// thread back to the browser. Loaded ahead of the compiled program, which calls it.
var OrbitsPage = (function () {
  var Canvas, Context, Image, Bar, Said, Message;
  var Keys = [];        // key presses not yet taken by the program
  var MaxKeys = 64;     // more than the program's own type-ahead buffer holds
  var WakeUp = null;    // ends the wait in progress early
  var RepeatsWake = true;  // a held key's repeat ends it too (not a frame's wait)
  var LastFrame = 0;    // when the last animation frame that ended a wait began
  var FrameGap = Infinity;  // the least time seen between two animation frames
  var Started = false;  // the program has opened its picture
  var Stopped = false;
  var SaidRow = 0;      // the row of the last line in Said
  var FirstPictureAt = 0;

  // Packed for PageTakeKey, as display/front/web/WebFront.cpp reads them.
  var KeyFlags = { Shift: 1, Ctrl: 2, Alt: 4, AltGraph: 8, Repeat: 16 };

  // What a tap on the picture and each button give: a key that ends any key wait
  // and does nothing in a scene, N, C, Ctrl+Num Lock and Ctrl+Break.
  var TapKey = { Code: "Space", Key: " ", Flags: 0 };
  var ButtonKeys = {
    next: { Code: "KeyN", Key: "n", Flags: 0 },
    clear: { Code: "KeyC", Key: "c", Flags: 0 },
    pause: { Code: "NumLock", Key: "NumLock", Flags: KeyFlags.Ctrl },
    end: { Code: "Pause", Key: "Cancel", Flags: KeyFlags.Ctrl },
  };
  // A held C repeats as a held key does on a usual keyboard.
  var RepeatDelay = 500, RepeatInterval = 33;
  var Repeating = null;

  function Byid(Name) { return document.getElementById(Name); }

  // The picture keeps its 4:3 shape and is as large as the window allows beside the
  // buttons and the help, which go below it or, when that leaves a larger picture
  // (a phone held sideways), beside it. Its size is a whole number of device
  // pixels, so that the browser does not blur it.
  function Fit(Side) {
    document.body.classList.toggle("side", Side);
    Bar.style.width = "";
    var Ratio = window.devicePixelRatio || 1;
    var Size;
    for (var Pass = 0; Pass < 2; Pass++) {
      var RoomWidth = window.innerWidth - (Side ? Bar.offsetWidth : 0);
      var RoomHeight = window.innerHeight - (Side ? 0 : Bar.offsetHeight);
      var Height = Math.floor(Math.max(0, Math.min(RoomHeight, RoomWidth * 3 / 4)) * Ratio);
      var Width = Math.min(Math.floor(RoomWidth * Ratio), Math.round(Height * 4 / 3));
      Size = { Width: Width / Ratio, Height: Height / Ratio };
      // Below the picture, the bar is as wide as it, which may change its height.
      if (!Side) Bar.style.width = Math.max(Size.Width, Math.min(window.innerWidth, 280)) + "px";
    }
    return Size;
  }

  function Layout() {
    if (!Started || Stopped) return;
    var Below = Fit(false);
    var Beside = Fit(true);
    var Size = Beside.Height > Below.Height * 1.05 ? Beside : Fit(false);
    Canvas.style.width = Size.Width + "px";
    Canvas.style.height = Size.Height + "px";
  }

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
    if (Stopped || Keys.length >= MaxKeys) return;
    Keys.push({ Code: Press.Code, Key: Press.Key, Flags: Press.Flags });
    if (RepeatsWake || Fresh(Press)) Wake();
  }

  function Fresh(Press) { return !(Press.Flags & KeyFlags.Repeat); }

  // While the page is hidden the program stays where it is, at no cost, until it
  // is shown again.
  function WaitUntilShown(Resolve) {
    WakeUp = function WhenShown() {
      if (document.hidden) WakeUp = WhenShown; else Resolve();
    };
  }

  // Keys reach the program while the focus is on the picture, on one of its
  // buttons (but for Enter and Space, which press the button) or on nothing in
  // particular; never while it is elsewhere in a page around this one.
  function OnKeyDown(Event) {
    var Target = Event.target;
    var OnButton = Target instanceof HTMLButtonElement && Bar.contains(Target);
    if (OnButton && (Event.key === "Enter" || Event.key === " ")) return;
    if (!OnButton && [Canvas, document.body, document.documentElement, document, window].indexOf(Target) < 0) return;
    if (Stopped || BrowserKeeps(Event)) return;
    Event.preventDefault();
    var Flags = 0;
    if (Event.shiftKey) Flags |= KeyFlags.Shift;
    if (Event.ctrlKey) Flags |= KeyFlags.Ctrl;
    if (Event.altKey) Flags |= KeyFlags.Alt;
    if (Event.getModifierState && Event.getModifierState("AltGraph")) Flags |= KeyFlags.AltGraph;
    if (Event.repeat) Flags |= KeyFlags.Repeat;
    Give({ Code: String(Event.code || ""), Key: String(Event.key || ""), Flags: Flags });
  }

  function StopRepeating() {
    if (Repeating) {
      clearTimeout(Repeating.Timer);
      clearInterval(Repeating.Timer);
      Repeating.Button.classList.remove("held");
      Repeating = null;
    }
  }

  function StartRepeating(Button, Press) {
    StopRepeating();
    var Again = { Code: Press.Code, Key: Press.Key, Flags: Press.Flags | KeyFlags.Repeat };
    Repeating = { Button: Button, Timer: 0 };
    Button.classList.add("held");
    Repeating.Timer = setTimeout(function () {
      Give(Again);
      Repeating.Timer = setInterval(function () { Give(Again); }, RepeatInterval);
    }, RepeatDelay);
  }

  // A pointer acts when it goes down, as a key does, and leaves the focus on the
  // picture so that the keyboard goes on working; the keyboard and screen readers
  // press a button by its click.
  function SetUpButton(Button, Press, Held) {
    var ByPointer = false;
    // While the program is paused, the Pause button goes on.
    function Pressed() { return Button.getAttribute("aria-pressed") === "true" ? TapKey : Press; }
    Button.addEventListener("pointerdown", function (Event) {
      if (Event.button > 0) return;
      Event.preventDefault();
      ByPointer = true;
      Canvas.focus({ preventScroll: true });
      Give(Pressed());
      if (Held) {
        if (Button.setPointerCapture) Button.setPointerCapture(Event.pointerId);
        StartRepeating(Button, Press);
      }
    });
    if (Held) ["pointerup", "pointercancel", "lostpointercapture"].forEach(function (Name) {
      Button.addEventListener(Name, StopRepeating);
    });
    Button.addEventListener("click", function (Event) {
      if (!ByPointer || Event.detail === 0) Give(Pressed());
      ByPointer = false;
    });
  }

  function NoMenu(Event) { Event.preventDefault(); }

  // A task of its own, without the delay that browsers add to chains of timeouts.
  var Channel = new MessageChannel();
  var Soon = [];
  Channel.port1.onmessage = function () { var Then = Soon.shift(); if (Then) Then(); };
  function RunSoon(Then) { Soon.push(Then); Channel.port2.postMessage(0); }

  // Whatever the page shows gives way to one line: the end, or why the program
  // cannot go on.
  function ShowOnly(Text) {
    Stopped = true;
    Keys = [];
    StopRepeating();
    ["picture", "bar"].forEach(function (Name) { var Element = Byid(Name); if (Element) Element.hidden = true; });
    Said = Said || Byid("said");
    if (Said) Said.textContent = "";
    Message = Message || Byid("message");
    if (Message) Message.textContent = Text;
  }

  return {
    KeyFlags: KeyFlags,
    FirstPictureAt: function () { return FirstPictureAt; },

    Open: function (Pixels, Width, Height) {
      Canvas = Byid("picture");
      Bar = Byid("bar");
      Said = Byid("said");
      Message = Byid("message");
      Context = Canvas && Canvas.getContext("2d", { alpha: false });
      if (!Context || !Bar || !Said || !Message) return 0;
      Started = true;
      Canvas.width = Width;
      Canvas.height = Height;
      Image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, Pixels, Width * Height * 4), Width, Height);
      Context.fillStyle = "#000";
      Context.fillRect(0, 0, Width, Height);
      Canvas.hidden = false;
      Bar.hidden = false;
      Layout();
      window.addEventListener("resize", Layout);
      window.addEventListener("keydown", OnKeyDown);
      document.addEventListener("visibilitychange", function () {
        if (document.hidden) StopRepeating(); else Wake();
      });
      window.addEventListener("blur", StopRepeating);
      // A tap or click on the picture is a key, and gives it the focus.
      Canvas.addEventListener("pointerdown", function (Event) {
        if (Event.button > 0) return;
        Event.preventDefault();
        Canvas.focus({ preventScroll: true });
        Give(TapKey);
      });
      Canvas.addEventListener("contextmenu", NoMenu);
      for (var Name in ButtonKeys) {
        var Button = Byid(Name);
        SetUpButton(Button, ButtonKeys[Name], Name === "clear");
        Button.addEventListener("contextmenu", NoMenu);
      }
      return 1;
    },

    Present: function (X, Y, Width, Height) {
      Context.putImageData(Image, 0, 0, X, Y, Width, Height);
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
      stringToUTF32(Press.Key, Key, KeyBytes);
      return Press.Flags;
    },

    // The program's text, line by line, in a polite live region: a new screen
    // replaces the old one, text on the same row joins its line.
    Printed: function (Row, Text, Fresh) {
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

    // The picture gives way to the line that says the program has ended (or why it
    // could not start), and the keys are the browser's again.
    End: function (Message) {
      window.removeEventListener("keydown", OnKeyDown);
      if (Message) console.error("orbits: " + Message);
      ShowOnly(Message || "The program has ended. Reload the page to start it again.");
    },

    // The Pause button shows whether the program is paused.
    Paused: function (Paused) {
      Byid("pause").setAttribute("aria-pressed", Paused ? "true" : "false");
    },

    // The program could not start, or stopped on an error.
    Fail: function (Text) {
      if (!Stopped) ShowOnly(Text);
    },

    Started: function () { return Started; },
  };
})();

// A program that cannot start or crashes says so in the page, in plain words.
Module["onAbort"] = function () {
  if (typeof WebAssembly !== "object")
    OrbitsPage.Fail("This browser cannot run the program, as it has no WebAssembly: open the page in an up-to-date browser.");
  else if (!OrbitsPage.Started())
    OrbitsPage.Fail("The program could not start, as this copy of the page is damaged: download orbits.html again.");
  else
    OrbitsPage.Fail("The program stopped on an error: reload the page to start it again.");
};
function OrbitsFailed() {
  OrbitsPage.Fail(OrbitsPage.Started() ?
    "The program stopped on an error: reload the page to start it again." :
    "The program could not start, as this copy of the page is damaged: download orbits.html again.");
}
window.addEventListener("error", OrbitsFailed);
window.addEventListener("unhandledrejection", OrbitsFailed);
