// The page's controls: the buttons that stand for keys (a held C repeats), a tap
// on the picture, the keys help dialog and saving the picture. PageProgram.js
// calls SetUpControls once the program has opened its picture, StopRepeating
// where a held button must let go, and PressPause for the page's pause key.
(function (Page) {
  var Byid = Page.Byid;

  // What a tap on the picture and each button give: a key that ends any key wait
  // and does nothing in a scene, N, C, Ctrl+Num Lock and Ctrl+Break.
  var TapKey = { Code: "Space", Key: " ", Flags: 0 };
  var ButtonKeys = {
    next: { Code: "KeyN", Key: "n", Flags: 0 },
    clear: { Code: "KeyC", Key: "c", Flags: 0 },
    pause: { Code: "NumLock", Key: "NumLock", Flags: Page.KeyFlags.Ctrl },
    end: { Code: "Pause", Key: "Cancel", Flags: Page.KeyFlags.Ctrl },
  };
  // A held C repeats as a held key does on a usual keyboard.
  var RepeatDelay = 500, RepeatInterval = 33;
  var Repeating = null;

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
    var Again = { Code: Press.Code, Key: Press.Key, Flags: Press.Flags | Page.KeyFlags.Repeat };
    Repeating = { Button: Button, Timer: 0 };
    Button.classList.add("held");
    Repeating.Timer = setTimeout(function () {
      Page.Give(Again);
      Repeating.Timer = setInterval(function () { Page.Give(Again); }, RepeatInterval);
    }, RepeatDelay);
  }

  // The keys go to the picture; its focus ring shows only for the keyboard's focus.
  Page.FocusPicture = function (ByPointer) {
    Page.Canvas.classList.toggle("pointed", ByPointer);
    Page.Canvas.focus({ preventScroll: true });
  };

  // While the program is paused, the Pause button goes on.
  function Pressed(Button, Press) { return Button.getAttribute("aria-pressed") === "true" ? TapKey : Press; }
  Page.PressPause = function () { Page.Give(Pressed(Byid("pause"), ButtonKeys.pause)); };

  // A pointer acts when it goes down, as a key does, and leaves the focus on the
  // picture so that the keyboard goes on working; the keyboard and screen readers
  // press a button by its click.
  function SetUpButton(Button, Press, Held) {
    var ByPointer = false;
    Button.addEventListener("pointerdown", function (Event) {
      if (Event.button > 0) return;
      Event.preventDefault();
      ByPointer = true;
      Page.FocusPicture(true);
      Page.Give(Pressed(Button, Press));
      if (Held) {
        if (Button.setPointerCapture) Button.setPointerCapture(Event.pointerId);
        StartRepeating(Button, Press);
      }
    });
    if (Held) ["pointerup", "pointercancel", "lostpointercapture"].forEach(function (Name) {
      Button.addEventListener(Name, StopRepeating);
    });
    Button.addEventListener("click", function (Event) {
      if (!ByPointer || Event.detail === 0) Page.Give(Pressed(Button, Press));
      ByPointer = false;
    });
  }

  function NoMenu(Event) { Event.preventDefault(); }

  // The picture as a PNG of 1280x960, each pixel the picture's pixel under it.
  function SavePicture() {
    var Canvas = Page.Canvas;
    var From = Page.Context.getImageData(0, 0, Canvas.width, Canvas.height).data;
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
    var Name = "orbits-" + Page.Screen + ".png";
    Out.toBlob(function (Png) {
      if (Page.Kept(Png, Name)) return;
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
      // At its top, the heading in view, the focus on the dialog: Close is one Tab away.
      Dialog.scrollTop = 0;
      Dialog.focus({ preventScroll: true });
    });
    Byid("keys-close").addEventListener("click", function () { Dialog.close(); });
    Dialog.addEventListener("close", function () { Opener.focus(); });
  }

  Page.SetUpControls = function () {
    var Canvas = Page.Canvas;
    Byid("save").addEventListener("click", SavePicture);
    SetUpKeysHelp();
    // A tap or click on the picture is a key, and gives it the focus.
    Canvas.addEventListener("pointerdown", function (Event) {
      if (Event.button > 0) return;
      Event.preventDefault();
      Page.FocusPicture(true);
      Page.Give(TapKey);
    });
    Canvas.addEventListener("blur", function () { Canvas.classList.remove("pointed"); });
    Canvas.addEventListener("contextmenu", NoMenu);
    for (var Name in ButtonKeys) {
      var Button = Byid(Name);
      SetUpButton(Button, ButtonKeys[Name], Name === "clear");
      Button.addEventListener("contextmenu", NoMenu);
    }
  };
  Page.StopRepeating = StopRepeating;
})(OrbitsPage);
