// The page's layout and full screen: the picture's size and the controls' beside
// or below it, whenever the window changes. PageProgram.js calls SetUpLayout once
// the program has opened its picture, and Layout (with PageAddress.js) where the
// page changes; the full-screen buttons and Escape call the rest.
(function (Page) {
  var Byid = Page.Byid;

  // The picture keeps its 4:3 shape and is as large as the window allows beside or
  // below the controls. The controls keep their own size in CSS pixels, which the
  // browser's zoom enlarges, and the picture gives up a little at a time for
  // them, to three quarters of the window. Where even then they do not fit beside
  // or below it (a window zoomed in far), the picture takes the window and the
  // controls come below it, the page scrolling to them. Only a window narrower
  // than the controls makes them smaller, as small as its width needs. The
  // picture's size is a whole number of device pixels, so that the browser does
  // not blur it.
  var NaturalFont = 15;
  var Losses = [0, 0.04, 0.08, 0.12, 0.16, 0.2, 0.25];
  // Kept free at the window's edges: engines round the controls' boxes apart by a
  // pixel or two.
  var Margin = 3;

  function Snap(Width, Height) {
    var Ratio = window.devicePixelRatio || 1;
    // Less a tenth of a device pixel: the browser keeps sizes to 1/64 of a CSS pixel.
    var Rows = Math.floor(Math.max(0, Math.min(Height, Width * 3 / 4)) * Ratio + 0.1);
    var Columns = Math.min(Math.floor(Width * Ratio + 0.1), Math.round(Rows * 4 / 3));
    return { Width: Columns / Ratio, Height: Rows / Ratio };
  }

  // The room the page has, in CSS pixels, fractions and all (at a zoom of 150 % it
  // is rarely a whole number), less a scroll bar where it scrolls.
  function Window() {
    var Main = Page.Bar.parentNode, Box = Main.getBoundingClientRect();
    return { Width: document.body.classList.contains("scrolls") ? Main.clientWidth : Box.width, Height: Box.height };
  }

  // The controls at Font pixels below (or beside) a picture of Size: do they fit,
  // every part of them whole and inside the window? Scrolls: below the picture,
  // however tall.
  function Arrange(Side, Brief, Font, Size, Scrolls) {
    var Bar = Page.Bar, Whole = Window();
    document.body.classList.toggle("side", Side);
    Bar.classList.toggle("brief", Brief);
    Bar.style.fontSize = Font + "px";
    var Room = (Side ? Whole.Width - Size.Width : Whole.Width) - 2 * Margin;
    if (Room < 1) return false;
    Bar.style.width = Room + "px";
    var Box = Bar.getBoundingClientRect();
    var Tall = Side ? Whole.Height : Whole.Height - Size.Height;
    if (Box.width > Room + 0.01 || (!Scrolls && Box.height > Tall - 2 * Margin + 0.01)) return false;
    return Array.prototype.every.call(Bar.querySelectorAll("button, label, select, p"), function (Element) {
      var Part = Element.getBoundingClientRect();
      return Part.width === 0 || (Part.left >= Box.left - 0.01 && Part.right <= Box.right + 0.01 &&
        Element.scrollWidth <= Element.clientWidth + 1);
    });
  }

  // The largest size up to their own at which the controls fit below a picture of
  // Size, the page scrolling: at least Least pixels, where they fit at all.
  function LargestFont(Size, Least) {
    if (Arrange(false, false, NaturalFont, Size, true)) return NaturalFont;
    var Low = Least, High = NaturalFont;
    for (var Step = 0; Step < 9; Step++) {
      var Middle = (Low + High) / 2;
      if (Arrange(false, false, Middle, Size, true)) Low = Middle; else High = Middle;
    }
    return Low;
  }

  // The controls at their own size beside or below a picture a share of the window
  // smaller (the least share first), with the help line where it fits too.
  function InView(Width, Height) {
    for (var Index = 0; Index < Losses.length; Index++) {
      var Shrunk = Snap(Width, Math.min(Height, Width * 3 / 4) * (1 - Losses[Index]));
      var Ways = [[false, false], [true, false], [false, true], [true, true]];
      for (var Way = 0; Way < Ways.length; Way++)
        if (Arrange(Ways[Way][0], Ways[Way][1], NaturalFont, Shrunk, false))
          return { Side: Ways[Way][0], Brief: Ways[Way][1], Font: NaturalFont, Size: Shrunk };
    }
    return null;
  }

  function Layout() {
    if (!Page.Opened || Page.Stopped) return;
    var Full = FullElement() !== null;
    document.body.classList.toggle("full", Full);
    document.body.classList.remove("scrolls");
    var Whole = Window(), Size = Snap(Whole.Width, Whole.Height);
    if (!Full) {
      var Best = InView(Whole.Width, Whole.Height);
      if (!Best) {
        document.body.classList.add("scrolls");
        Whole = Window();
        Size = Snap(Whole.Width, Whole.Height);
        Best = { Side: false, Brief: false, Size: Size, Font: LargestFont(Size, NaturalFont / 64) };
      }
      Arrange(Best.Side, Best.Brief, Best.Font, Best.Size, true);
      Size = Best.Size;
    }
    Page.Canvas.style.width = Size.Width + "px";
    Page.Canvas.style.height = Size.Height + "px";
  }

  // ---- Full screen: the whole document, which then shows the picture alone.
  function FullElement() { return document.fullscreenElement || document.webkitFullscreenElement || null; }
  function FullScreenAllowed() { return !!(document.fullscreenEnabled || document.webkitFullscreenEnabled); }
  // The button, and the keys help's word on it, only where the page may go full screen.
  function OfferFullScreen(Offered) { Byid("full").hidden = Byid("keys-full").hidden = !Offered; }
  function EnterFullScreen() {
    var Root = document.documentElement;
    var Asking = Root.requestFullscreen ? Root.requestFullscreen() : Root.webkitRequestFullscreen();
    if (Asking && Asking.catch) Asking.catch(function () { OfferFullScreen(false); Layout(); });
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


  // ---- Where the page may not download (a frame sandboxed without downloads, its
  // origin opaque though it came from a server), the picture saved is shown for
  // the browser's own Save image instead (true).
  Page.Kept = function (Png, Name) {
    if (self.origin !== "null" || !/^https?:$/.test(location.protocol)) return false;
    var Dialog = Byid("kept"), Picture = Byid("kept-picture");
    if (Picture.src) URL.revokeObjectURL(Picture.src);
    Picture.title = Name;
    Picture.src = URL.createObjectURL(Png);
    Dialog.showModal();
    return true;
  };

  Page.SetUpLayout = function () {
    Byid("kept-close").addEventListener("click", function () { Byid("kept").close(); });
    OfferFullScreen(FullScreenAllowed());
    Byid("full").addEventListener("click", EnterFullScreen);
    Byid("exit").addEventListener("click", LeaveFullScreen);
    document.addEventListener("fullscreenchange", FullScreenChanged);
    document.addEventListener("webkitfullscreenchange", FullScreenChanged);
  };
  Page.Layout = Layout;
  Page.FullElement = FullElement;
  Page.LeaveFullScreen = LeaveFullScreen;
})(OrbitsPage);
