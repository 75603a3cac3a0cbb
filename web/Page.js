// The page's side of the web front (display/front/web/WebFront.cpp): the canvas and its
// size, the key presses, and the waits in which the program hands the thread back
// to the browser. Loaded ahead of the compiled program, which calls it.
var OrbitsPage = (function () {
  var Canvas, Context, Image, Hint, Ended;
  var Keys = [];        // key presses not yet taken by the program
  var MaxKeys = 64;     // more than the program's own type-ahead buffer holds
  var WakeUp = null;    // ends the wait in progress early
  var Stopped = false;

  // Packed for PageTakeKey, as display/front/web/WebFront.cpp reads them.
  var KeyFlags = { Shift: 1, Ctrl: 2, Alt: 4, AltGraph: 8, Repeat: 16 };

  // The picture keeps its 4:3 shape and fills as much of the window as it can,
  // with the line below it while that is shown; its size is a whole number of
  // device pixels, so that the browser does not blur it.
  function Layout() {
    if (!Canvas) return;
    var Ratio = window.devicePixelRatio || 1;
    var Room = window.innerHeight - (Hint && !Hint.hidden ? Hint.offsetHeight : 0);
    var Height = Math.floor(Math.min(Room, window.innerWidth * 3 / 4) * Ratio);
    var Width = Math.min(Math.floor(window.innerWidth * Ratio), Math.round(Height * 4 / 3));
    Canvas.style.width = Width / Ratio + "px";
    Canvas.style.height = Height / Ratio + "px";
  }

  // The browser's own keys, which it keeps: reloading, full screen, the developer
  // tools, finding, the address bar, tabs, windows, zoom, back and forward, and
  // anything with the system key. Every other key is the program's, so that none
  // scrolls the page, moves the focus or opens a menu.
  var BrowserFunctionKeys = ["F1", "F3", "F5", "F6", "F7", "F10", "F11", "F12"];
  var BrowserCtrlLetters = "DEFGHJKLNOPQRSTUW";
  var BrowserCtrlKeys = ["Tab", "PageUp", "PageDown", "F4", "Minus", "Equal", "NumpadAdd",
                         "NumpadSubtract", "Digit0", "Numpad0"];
  var BrowserAltKeys = ["F4", "ArrowLeft", "ArrowRight", "Home", "KeyD", "KeyE", "KeyF"];

  function BrowserKeeps(Event) {
    var Code = Event.code;
    if (Event.metaKey || BrowserFunctionKeys.indexOf(Code) >= 0) return true;
    if (Event.getModifierState && Event.getModifierState("AltGraph")) return false;
    if (Event.altKey && !Event.ctrlKey) return BrowserAltKeys.indexOf(Code) >= 0;
    if (Event.ctrlKey && !Event.altKey) {
      // Letter shortcuts follow the layout's letters, not the keys' places.
      var Letter = Event.key.length === 1 ? Event.key.toUpperCase() : "";
      if (Event.shiftKey && /^[A-Z]$/.test(Letter)) return true;
      if (Letter !== "" && BrowserCtrlLetters.indexOf(Letter) >= 0) return true;
      return /^Digit[1-9]$/.test(Code) || BrowserCtrlKeys.indexOf(Code) >= 0;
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

  function OnKeyDown(Event) {
    if (Stopped || BrowserKeeps(Event)) return;
    Event.preventDefault();
    if (Hint && !Hint.hidden) {
      Hint.hidden = true;
      Layout();
    }
    if (Keys.length >= MaxKeys) return;
    var Flags = 0;
    if (Event.shiftKey) Flags |= KeyFlags.Shift;
    if (Event.ctrlKey) Flags |= KeyFlags.Ctrl;
    if (Event.altKey) Flags |= KeyFlags.Alt;
    if (Event.getModifierState && Event.getModifierState("AltGraph")) Flags |= KeyFlags.AltGraph;
    if (Event.repeat) Flags |= KeyFlags.Repeat;
    Keys.push({ Code: String(Event.code || ""), Key: String(Event.key || ""), Flags: Flags });
    Wake();
  }

  // A task of its own, without the delay that browsers add to chains of timeouts.
  var Channel = new MessageChannel();
  var Soon = [];
  Channel.port1.onmessage = function () { var Then = Soon.shift(); if (Then) Then(); };
  function RunSoon(Then) { Soon.push(Then); Channel.port2.postMessage(0); }

  return {
    KeyFlags: KeyFlags,

    Open: function (Pixels, Width, Height) {
      Canvas = document.getElementById("picture");
      Hint = document.getElementById("hint");
      Ended = document.getElementById("ended");
      Context = Canvas && Canvas.getContext("2d", { alpha: false });
      if (!Context) return 0;
      Canvas.width = Width;
      Canvas.height = Height;
      Image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, Pixels, Width * Height * 4), Width, Height);
      Context.fillStyle = "#000";
      Context.fillRect(0, 0, Width, Height);
      Canvas.hidden = false;
      Layout();
      window.addEventListener("resize", Layout);
      window.addEventListener("keydown", OnKeyDown);
      document.addEventListener("visibilitychange", function () { if (!document.hidden) Wake(); });
      window.addEventListener("pointerdown", function () { window.focus(); });
      window.focus();
      return 1;
    },

    Present: function (X, Y, Width, Height) {
      Context.putImageData(Image, 0, 0, X, Y, Width, Height);
    },

    // Hands the thread to the browser for up to Milliseconds, less when a key
    // comes. While the page is hidden the program stays where it is, at no cost,
    // until the page is shown again.
    Wait: function (Milliseconds) {
      return new Promise(function (Resolve) {
        if (document.hidden) {
          WakeUp = function WhenShown() {
            if (document.hidden) WakeUp = WhenShown; else Resolve();
          };
          return;
        }
        if (Keys.length > 0 || Milliseconds <= 0) {
          RunSoon(Resolve);
          return;
        }
        var Timer = setTimeout(function () { WakeUp = null; Resolve(); }, Milliseconds);
        WakeUp = function () { clearTimeout(Timer); Resolve(); };
      });
    },

    TakeKey: function (Code, CodeBytes, Key, KeyBytes) {
      var Press = Keys.shift();
      if (!Press) return -1;
      stringToUTF8(Press.Code, Code, CodeBytes);
      stringToUTF32(Press.Key, Key, KeyBytes);
      return Press.Flags;
    },

    // The picture gives way to the line that says the program has ended (or why
    // it could not start), and the keys are the browser's again.
    End: function (Message) {
      Stopped = true;
      Keys = [];
      window.removeEventListener("keydown", OnKeyDown);
      if (Canvas) Canvas.hidden = true;
      if (Hint) Hint.hidden = true;
      if (!Ended) Ended = document.getElementById("ended");
      if (Message) {
        console.error("orbits: " + Message);
        Ended.textContent = Message;
      }
      Ended.hidden = false;
    },
  };
})();

// A program that cannot load or crashes says so in the page, not only on the console.
Module["onAbort"] = function (What) {
  OrbitsPage.End("The program stopped: " + What + ". A page opened from a file cannot load it: " +
                 "serve the folder over HTTP and reload.");
};
