// The page's side of the web front (display/front/web/WebFront.cpp): the canvas and
// its size, the key presses and the taps and buttons that stand for keys, the
// program's text for screen readers, and the waits in which the program hands the
// thread back to the browser. Loaded ahead of the compiled program, which calls it.
var OrbitsPage = (function () {
  var Canvas, Context, Image, Bar, Said, News, Message;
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
  var SceneCount = 3;
  var Asked = ReadFragment(location.hash);  // where to start and how fast
  var Orbits = 0;       // orbits begun so far
  var Screen = Asked.Scene ? "scene-" + Asked.Scene + "-caption" : "title";
  var SeenScreen = false;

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

  // The picture keeps its 4:3 shape and is as large as the window allows beside or
  // below the controls. The controls take the largest size, up to their own, at
  // which they fit beside or below the largest picture; where none fits, the
  // picture gives up a little at a time, to a quarter. Each step is a share of the
  // window and the least size of the controls is the same in device pixels at every
  // zoom (9 CSS pixels at the scale the page was opened at), so that zooming in
  // never makes the picture smaller: the controls get smaller instead, down to a
  // compact row or column without the help line. The picture's size is a whole
  // number of device pixels, so that the browser does not blur it.
  var NaturalFont = 15, LeastFont = 0;
  var Losses = [0, 0.04, 0.08, 0.12, 0.16, 0.2, 0.25];

  function Snap(Width, Height) {
    var Ratio = window.devicePixelRatio || 1;
    // Less a tenth of a device pixel: the browser keeps sizes to 1/64 of a CSS pixel.
    var Rows = Math.floor(Math.max(0, Math.min(Height, Width * 3 / 4)) * Ratio + 0.1);
    var Columns = Math.min(Math.floor(Width * Ratio + 0.1), Math.round(Rows * 4 / 3));
    return { Width: Columns / Ratio, Height: Rows / Ratio };
  }

  // The window's size in CSS pixels, fractions and all (at a zoom of 150 % it is
  // rarely a whole number).
  function Window() {
    var Box = document.documentElement.getBoundingClientRect();
    return { Width: Box.width, Height: Box.height };
  }

  // The controls at Font pixels below (or beside) a picture of Size: do they fit?
  // They are scaled as a whole (zoom), so that every part of them keeps its
  // proportions at any size; where the engine's zoom keeps text at a least size of
  // its own (its boxes then come in unzoomed pixels), by their font size instead,
  // in which all their sizes are given.
  var ZoomScales = null;
  function Arrange(Side, Brief, Font, Size) {
    var Scale = Font / NaturalFont, Whole = Window();
    if (ZoomScales === null) {
      Bar.style.width = "100px";
      Bar.style.zoom = 0.5;
      ZoomScales = Math.abs(Bar.getBoundingClientRect().width - 50) < 1;
    }
    document.body.classList.toggle("side", Side);
    Bar.classList.toggle("brief", Brief);
    Bar.style.zoom = ZoomScales ? Scale : 1;
    Bar.style.fontSize = ZoomScales ? "" : Font + "px";
    var Room = Side ? Whole.Width - Size.Width : Whole.Width;
    if (Room < 1) return false;
    Bar.style.width = (ZoomScales ? Room / Scale : Room) + "px";
    var Box = Bar.getBoundingClientRect();
    if (Box.height > (Side ? Whole.Height : Whole.Height - Size.Height) + 0.01) return false;
    return Array.prototype.every.call(Bar.querySelectorAll("button, label, p"), function (Element) {
      var Part = Element.getBoundingClientRect();
      return Part.width === 0 || (Part.left >= Box.left - 0.01 && Part.right <= Box.right + 0.01);
    });
  }

  function LargestFont(Side, Brief, Size, Least) {
    if (Arrange(Side, Brief, NaturalFont, Size)) return NaturalFont;
    if (!Arrange(Side, Brief, Least, Size)) return 0;
    var Low = Least, High = NaturalFont;
    for (var Step = 0; Step < 7; Step++) {
      var Middle = (Low + High) / 2;
      if (Arrange(Side, Brief, Middle, Size)) Low = Middle; else High = Middle;
    }
    return Low;
  }

  function Layout() {
    if (!Started || Stopped) return;
    var Whole = Window(), Width = Whole.Width, Height = Whole.Height;
    var Full = FullElement() !== null;
    document.body.classList.toggle("full", Full);
    var Size = Snap(Width, Height);
    if (!Full) {
      LeastFont = LeastFont || 9 * (window.devicePixelRatio || 1);
      var Least = Math.min(NaturalFont, LeastFont / (window.devicePixelRatio || 1));
      var Best = null;
      // Where even the least size does not fit beside a picture a quarter smaller,
      // whatever size fits it.
      for (var Index = 0; Index <= Losses.length && !Best; Index++) {
        if (Index === Losses.length) Least = Least / 16;
        var Kept = 1 - Losses[Math.min(Index, Losses.length - 1)];
        var Shrunk = Snap(Width, Math.min(Height, Width * 3 / 4) * Kept);
        [[false, false], [true, false], [false, true], [true, true]].forEach(function (Way) {
          var Font = LargestFont(Way[0], Way[1], Shrunk, Least);
          // The help line is worth a little of the controls' size.
          var Score = Font * (Way[1] ? 0.75 : 1);
          if (Font > 0 && (!Best || Score > Best.Score))
            Best = { Side: Way[0], Brief: Way[1], Font: Font, Score: Score, Size: Shrunk };
        });
      }
      if (!Best) Best = { Side: false, Brief: true, Font: Least, Size: Snap(Width * 0.75, Height * 0.75) };
      Arrange(Best.Side, Best.Brief, Best.Font, Best.Size);
      Size = Best.Size;
    }
    Canvas.style.width = Size.Width + "px";
    Canvas.style.height = Size.Height + "px";
  }

  // ---- Full screen: the whole document, which then shows the picture alone.
  function FullElement() { return document.fullscreenElement || document.webkitFullscreenElement || null; }
  function FullScreenAllowed() { return !!(document.fullscreenEnabled || document.webkitFullscreenEnabled); }
  function EnterFullScreen() {
    var Root = document.documentElement;
    var Asking = Root.requestFullscreen ? Root.requestFullscreen() : Root.webkitRequestFullscreen();
    if (Asking && Asking.catch) Asking.catch(function () { Byid("full").hidden = true; Layout(); });
    Canvas.focus({ preventScroll: true });
  }
  function LeaveFullScreen() {
    if (document.exitFullscreen) document.exitFullscreen().catch(function () {});
    else if (document.webkitExitFullscreen) document.webkitExitFullscreen();
  }
  function FullScreenChanged() {
    Byid("exit").hidden = FullElement() === null || Stopped;
    Layout();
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
    if (Event.key === "Escape" && FullElement()) {
      Event.preventDefault();
      LeaveFullScreen();
      return;
    }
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
  function ShowOnly(Text, Again) {
    Stopped = true;
    Keys = [];
    StopRepeating();
    ["picture", "bar", "exit"].forEach(function (Name) { var Element = Byid(Name); if (Element) Element.hidden = true; });
    if (FullElement()) LeaveFullScreen();
    document.body.classList.remove("side");
    var Button = Byid("again-end");
    if (Button && Again) Button.hidden = false;
    ["said", "news"].forEach(function (Name) { var Element = Byid(Name); if (Element) Element.textContent = ""; });
    Message = Message || Byid("message");
    if (Message) Message.textContent = Text;
  }

  // ---- Where to start and how fast: the page's address may end in #scene=N
  // (1 to 3), #speed=F (0.1 to 4) or both, as #scene=3&speed=0.25.
  function ReadFragment(Hash) {
    var Usual = { Scene: 0, Speed: 1, Unknown: "" };
    var Text = String(Hash || "").replace(/^#/, "");
    if (Text === "") return Usual;
    var Found = { Scene: 0, Speed: 1, Unknown: "" };
    var Understood = Text.split("&").every(function (Part) {
      var Pair = /^(scene|speed)=([0-9.]+)$/.exec(Part);
      if (!Pair) return false;
      var Value = Number(Pair[2]);
      if (Pair[1] === "scene") {
        Found.Scene = Value;
        return /^[0-9]+$/.test(Pair[2]) && Value >= 1 && Value <= SceneCount;
      }
      Found.Speed = Value;
      return /^([0-9]+\.?[0-9]*|\.[0-9]+)$/.test(Pair[2]) && Value >= 0.1 && Value <= 4;
    });
    if (Understood) return Found;
    Usual.Unknown = "#" + Text;
    return Usual;
  }

  function FragmentOf(Scene, Speed) {
    var Parts = [];
    if (Scene > 0) Parts.push("scene=" + Scene);
    if (Speed !== 1) Parts.push("speed=" + Speed);
    return Parts.join("&");
  }

  // The address shows the choice, so that the next start (and a link copied from
  // it) keeps it.
  function ShowChoice() {
    var Fragment = FragmentOf(Number(Byid("scene").value), Number(Byid("speed").value));
    try {
      history.replaceState(history.state, "", Fragment ? "#" + Fragment : location.pathname + location.search);
    } catch (Error) {}
  }

  // Starts the program again in place, at the scene chosen, by loading the page
  // afresh: as served or from a disk alike.
  function StartAgain() {
    ShowChoice();
    try { sessionStorage.setItem("orbits-again", "1"); } catch (Error) {}
    location.reload();
  }

  function SetUpChoosers() {
    var Scene = Byid("scene"), Speed = Byid("speed");
    Scene.value = String(Asked.Scene);
    // A speed the address asks for that the chooser lacks becomes one of its own.
    function AskedSpeed() {
      return Array.prototype.filter.call(Speed.options, function (Option) { return Number(Option.value) === Asked.Speed; })[0];
    }
    if (!AskedSpeed()) {
      var Option = document.createElement("option");
      Option.value = String(Asked.Speed);
      Option.textContent = Asked.Speed + "×";
      Speed.add(Option);
    }
    Speed.value = AskedSpeed().value;
    Scene.addEventListener("change", StartAgain);
    Speed.addEventListener("change", function () {
      ShowChoice();
      if (!Stopped && Module["_WebSetSpeed"]) Module["_WebSetSpeed"](Number(Speed.value));
    });
    [Byid("again"), Byid("again-end")].forEach(function (Button) { Button.addEventListener("click", StartAgain); });
    if (Asked.Unknown) {
      var Notice = Byid("notice");
      Notice.textContent = "The end of this page's address, \u201c" + Asked.Unknown + "\u201d, is not one the page " +
        "understands (#scene=1 to 3, #speed=0.1 to 4), so the program starts as usual.";
      Notice.hidden = false;
    }
  }

  // ---- What the picture shows, for screen readers and for the saved picture's name.
  var SceneSentences = [
    "Scene 1: a planet moves round the Sun on an ellipse, with the Sun at one of its two foci.",
    "Scene 2: a comet moves round the Sun on a long, thin ellipse, fast near the Sun and slow far from it.",
    "Scene 3: a line from the Sun to the comet sweeps out equal areas in equal times, however fast the comet goes.",
  ];

  function CurrentScene() { return Math.min(SceneCount, (Asked.Scene || 1) + Orbits - 1); }

  function NextScreen(Text, Fresh) {
    if (/\*Break\*/.test(Text)) Screen = "break";
    else if (Fresh && SeenScreen && Screen === "title") Screen = "scene-1-caption";
    else if (Fresh && /^scene-[0-9]+$/.test(Screen))
      Screen = CurrentScene() < SceneCount ? "scene-" + (CurrentScene() + 1) + "-caption" : "credits";
    if (Fresh) SeenScreen = true;
  }

  // The picture as a PNG of 1280x960, each pixel the picture's pixel under it.
  function SavePicture() {
    var From = Context.getImageData(0, 0, Canvas.width, Canvas.height).data;
    var Out = document.createElement("canvas");
    Out.width = 1280;
    Out.height = 960;
    var OutContext = Out.getContext("2d");
    var Pixels = OutContext.createImageData(Out.width, Out.height);
    var To = new Uint32Array(Pixels.data.buffer), Source = new Uint32Array(From.buffer);
    for (var Y = 0; Y < Out.height; Y++) {
      var Row = Math.floor(Y * Canvas.height / Out.height) * Canvas.width;
      for (var X = 0; X < Out.width; X++) To[Y * Out.width + X] = Source[Row + Math.floor(X * Canvas.width / Out.width)];
    }
    OutContext.putImageData(Pixels, 0, 0);
    var Name = "orbits-" + Screen + ".png";
    Out.toBlob(function (Png) {
      var Link = document.createElement("a");
      Link.download = Name;
      Link.href = URL.createObjectURL(Png);
      document.body.appendChild(Link);
      Link.click();
      Link.remove();
      setTimeout(function () { URL.revokeObjectURL(Link.href); }, 60000);
    }, "image/png");
  }

  function SetUpKeysHelp() {
    var Dialog = Byid("keys"), Opener = Byid("keys-open");
    Opener.addEventListener("click", function () {
      StopRepeating();
      Dialog.showModal();
      Byid("keys-close").focus();
    });
    Byid("keys-close").addEventListener("click", function () { Dialog.close(); });
    Dialog.addEventListener("close", function () { Opener.focus(); });
  }

  return {
    KeyFlags: KeyFlags,
    Asked: function () { return Asked; },
    FirstPictureAt: function () { return FirstPictureAt; },

    Open: function (Pixels, Width, Height) {
      Canvas = Byid("picture");
      Bar = Byid("bar");
      Said = Byid("said");
      News = Byid("news");
      Message = Byid("message");
      Context = Canvas && Canvas.getContext("2d", { alpha: false });
      if (!Context || !Bar || !Said || !News || !Message) return 0;
      Started = true;
      Canvas.width = Width;
      Canvas.height = Height;
      Image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, Pixels, Width * Height * 4), Width, Height);
      Context.fillStyle = "#000";
      Context.fillRect(0, 0, Width, Height);
      Canvas.hidden = false;
      Bar.hidden = false;
      Byid("full").hidden = !FullScreenAllowed();
      Byid("full").addEventListener("click", EnterFullScreen);
      Byid("exit").addEventListener("click", LeaveFullScreen);
      document.addEventListener("fullscreenchange", FullScreenChanged);
      document.addEventListener("webkitfullscreenchange", FullScreenChanged);
      Byid("save").addEventListener("click", SavePicture);
      SetUpChoosers();
      SetUpKeysHelp();
      Layout();
      window.addEventListener("resize", Layout);
      // A page whose address changes by hand to another scene or speed starts there.
      window.addEventListener("hashchange", function () { location.reload(); });
      try {
        if (sessionStorage.getItem("orbits-again")) Canvas.focus({ preventScroll: true });
        sessionStorage.removeItem("orbits-again");
      } catch (Error) {}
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
      NextScreen(Text, Fresh);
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
    Orbit: function () {
      Orbits++;
      Screen = "scene-" + CurrentScene();
      Said.textContent = "";
      var Line = document.createElement("p");
      Line.textContent = SceneSentences[CurrentScene() - 1];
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
      News.textContent = Paused ? "Paused: press any key or tap the picture to go on." : "Going on.";
    },

    // The program could not start (Again false), or stopped on an error.
    Fail: function (Text, Again) {
      if (!Stopped) ShowOnly(Text, Again);
    },

    Started: function () { return Started; },
  };
})();

// The program's arguments: where to start and how fast, when the address asks.
(function () {
  var Asked = OrbitsPage.Asked(), Arguments = [];
  if (Asked.Scene) Arguments.push("--scene", String(Asked.Scene));
  if (Asked.Speed !== 1) Arguments.push("--speed", String(Asked.Speed));
  Module["arguments"] = Arguments;
})();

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
