// The page's layout and full screen: the picture's size and the controls' beside
// or below it, whenever the window changes. PageProgram.js calls SetUpLayout once
// the program has opened its picture, and Layout (with PageAddress.js) where the
// page changes; the full-screen buttons and Escape call the rest.
(function (Page) {
  var Byid = Page.Byid;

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
  // its own (its boxes then come in unzoomed pixels, or its text does: WebKitGTK
  // 2.52 keeps zoomed text at 9 pixels at least), by their font size instead, in
  // which all their sizes are given.
  var ZoomScales = null;
  function Arrange(Side, Brief, Font, Size) {
    // The zoom in whole 64ths, which every engine keeps as given (Firefox 140
    // rounds any other to them).
    var Bar = Page.Bar, Scale = Math.max(1, Math.floor(Font / NaturalFont * 64)) / 64, Whole = Window();
    if (ZoomScales === null) {
      // A button's height, in ems of its text, at a zoom that takes its text
      // below 9 pixels.
      var Button = Bar.querySelector("button");
      Bar.style.width = "1000px";
      Bar.style.zoom = 1;
      var Natural = Button.getBoundingClientRect().height;
      Bar.style.zoom = 0.25;
      ZoomScales = Math.abs(Button.getBoundingClientRect().height - Natural / 4) < 1;
    }
    document.body.classList.toggle("side", Side);
    Bar.classList.toggle("brief", Brief);
    Bar.style.zoom = ZoomScales ? Scale : 1;
    Bar.style.fontSize = ZoomScales ? "" : Font + "px";
    var Room = Side ? Whole.Width - Size.Width : Whole.Width;
    if (Room < 1) return false;
    Bar.style.width = (ZoomScales ? Room / Scale : Room) + "px";
    var Box = Bar.getBoundingClientRect();
    // Nor may the controls come out wider than their room, whatever the engine.
    if (Box.width > Room + 0.01) return false;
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
    if (!Page.Opened || Page.Stopped) return;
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
    Page.Canvas.style.width = Size.Width + "px";
    Page.Canvas.style.height = Size.Height + "px";
  }

  // ---- Full screen: the whole document, which then shows the picture alone.
  function FullElement() { return document.fullscreenElement || document.webkitFullscreenElement || null; }
  function FullScreenAllowed() { return !!(document.fullscreenEnabled || document.webkitFullscreenEnabled); }
  function EnterFullScreen() {
    var Root = document.documentElement;
    var Asking = Root.requestFullscreen ? Root.requestFullscreen() : Root.webkitRequestFullscreen();
    if (Asking && Asking.catch) Asking.catch(function () { Byid("full").hidden = true; Layout(); });
    Page.Canvas.focus({ preventScroll: true });
  }
  function LeaveFullScreen() {
    if (document.exitFullscreen) document.exitFullscreen().catch(function () {});
    else if (document.webkitExitFullscreen) document.webkitExitFullscreen();
  }
  function FullScreenChanged() {
    Byid("exit").hidden = FullElement() === null || Page.Stopped;
    Layout();
  }


  Page.SetUpLayout = function () {
    Byid("full").hidden = !FullScreenAllowed();
    Byid("full").addEventListener("click", EnterFullScreen);
    Byid("exit").addEventListener("click", LeaveFullScreen);
    document.addEventListener("fullscreenchange", FullScreenChanged);
    document.addEventListener("webkitfullscreenchange", FullScreenChanged);
  };
  Page.Layout = Layout;
  Page.FullElement = FullElement;
  Page.LeaveFullScreen = LeaveFullScreen;
})(OrbitsPage);
