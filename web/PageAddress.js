// Where the program starts and how fast: the page's address may end in #scene=N
// (1 to 3), #speed=F (0.1 to 4) or both, as #scene=3&speed=0.25 (and #guides=1,
// PageGuides.js), which become the
// program's arguments; the scene and speed choosers, and starting again. Read as
// the page loads; PageProgram.js calls SetUpAddress once the program has opened
// its picture.
(function (Page) {
  var Byid = Page.Byid;

  function ReadFragment(Hash) {
    var Usual = { Scene: 0, Speed: 1, Guides: false, Unknown: "" };
    var Text = String(Hash || "").replace(/^#/, "");
    if (Text === "") return Usual;
    var Found = { Scene: 0, Speed: 1, Guides: false, Unknown: "" };
    var Understood = Text.split("&").every(function (Part) {
      var Pair = /^(scene|speed|guides)=([0-9.]+)$/.exec(Part);
      if (!Pair) return false;
      if (Pair[1] === "guides") return (Found.Guides = Pair[2] === "1") || Pair[2] === "0";
      var Value = Number(Pair[2]);
      if (Pair[1] === "scene") {
        Found.Scene = Value;
        return /^[0-9]+$/.test(Pair[2]) && Value >= 1 && Value <= Page.SceneCount;
      }
      Found.Speed = Value;
      return /^([0-9]+\.?[0-9]*|\.[0-9]+)$/.test(Pair[2]) && Value >= Page.Speeds.Least && Value <= Page.Speeds.Most;
    });
    if (Understood) return Found;
    Usual.Unknown = "#" + Text;
    return Usual;
  }

  function FragmentOf(Scene, Speed) {
    var Parts = [];
    if (Scene > 0) Parts.push("scene=" + Scene);
    if (Speed !== 1) Parts.push("speed=" + Speed);
    if (Page.Guides) Parts.push("guides=1");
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
  Page.ShowChoice = ShowChoice;

  // Starts the program again in place, at the scene chosen, by loading the page
  // afresh: as served or from a disk alike.
  function StartAgain() {
    ShowChoice();
    try { sessionStorage.setItem("orbits-again", "1"); } catch (Error) {}
    location.reload();
  }

  Page.SetUpAddress = function () {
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
      if (!Page.Stopped && Module["_WebSetSpeed"]) Module["_WebSetSpeed"](Number(Speed.value));
    });
    [Byid("again"), Byid("again-end")].forEach(function (Button) { Button.addEventListener("click", StartAgain); });
    if (Asked.Unknown) {
      var Notice = Byid("notice");
      Notice.textContent = "The end of this page's address, \u201c" + Asked.Unknown + "\u201d, is not one the page " +
        "understands (#scene=1 to 3, #speed=0.1 to 4, #guides=1), so the program starts as usual.";
      Notice.hidden = false;
    }
    // A page whose address changes by hand to another scene or speed starts there.
    window.addEventListener("hashchange", function () { location.reload(); });
    try {
      if (sessionStorage.getItem("orbits-again")) Page.Canvas.focus({ preventScroll: true });
      sessionStorage.removeItem("orbits-again");
    } catch (Error) {}
  };

  var Asked = ReadFragment(location.hash);
  Page.Asked = function () { return Asked; };

  var Arguments = [];
  if (Asked.Scene) Arguments.push("--scene", String(Asked.Scene));
  if (Asked.Speed !== 1) Arguments.push("--speed", String(Asked.Speed));
  Module["arguments"] = Arguments;
})(OrbitsPage);
