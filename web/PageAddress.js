// Where the program starts and how fast: the page's address may end in #scene=N,
// #speed=F or both, as #scene=3&speed=0.25, which become the program's arguments,
// read against the program's own bounds just before it starts; the scene and speed
// choosers, and starting again. PageProgram.js calls SetUpAddress once the program
// has opened its picture, and ShowScreen as the program goes from screen to screen.
(function (Page) {
  var Byid = Page.Byid;
  var Asked = { Scene: 0, Speed: 1 };
  var Shown = 0;  // the screen on now, as the scene chooser numbers it

  function ReadFragment(Hash) {
    var Facts = Page.Facts, Found = { Scene: 0, Speed: 1 };
    var Understood = Hash.slice(1).split("&").every(function (Part) {
      var Pair = /^(scene=([0-9]+)|speed=([0-9]+\.?[0-9]*|\.[0-9]+))$/.exec(Part);
      if (!Pair) return false;
      if (Pair[2]) return (Found.Scene = Number(Pair[2])) >= 1 && Found.Scene <= Facts.Scenes.length;
      return (Found.Speed = Number(Pair[3])) >= Facts.Least && Found.Speed <= Facts.Most;
    });
    return Hash === "" || Understood ? Found : { Scene: 0, Speed: 1, Unknown: Hash };
  }

  // The address keeps the scene the program started at and the speed chosen, so
  // that the next start (and a link copied from it) keeps them; the notice about an
  // ending not understood goes with it.
  function ShowChoice(Scene) {
    var Parts = [], Speed = Number(Byid("speed").value);
    if (Scene > 0) Parts.push("scene=" + Scene);
    if (Speed !== 1) Parts.push("speed=" + Speed);
    Byid("notice").hidden = true;
    try {
      history.replaceState(history.state, "", Parts.length ? "#" + Parts.join("&") : location.pathname + location.search);
    } catch (Error) {}
  }

  // Starts the program again in place, at Scene (0: the title), by loading the page
  // afresh, as served or from a disk alike; the element named by Focus then has the
  // focus ("picture" as after a pointer, "picture-key" as after the keyboard).
  function StartAgain(Scene, Focus) {
    ShowChoice(Scene);
    try { sessionStorage.setItem("orbits-again", Focus); } catch (Error) {}
    location.reload();
  }

  // After a pick with a pointer the keys are the program's again; by keyboard the
  // focus stays. On the scene chooser the keys that move the choice (on a closed
  // chooser the browser picks as they go) only move it: Enter, leaving it, or a pick
  // from its open list starts the program at the scene chosen.
  function SetUpChooser(Chooser, Apply, KeysOnlyMove) {
    var ByPointer = false, Moved = false;
    function Listen(Name, Then) { Chooser.addEventListener(Name, Then); }
    Listen("pointerdown", function () { ByPointer = true; Moved = false; });
    Listen("keydown", function (Event) {
      ByPointer = false;
      Moved = KeysOnlyMove && !Event.altKey && /^(Arrow|Page|Home$|End$|[^ ]$)/.test(Event.key);
      if (!KeysOnlyMove || Moved || Event.key !== "Enter" || Number(Chooser.value) === Shown) return;
      Event.preventDefault();
      Apply(Chooser.id);
    });
    Listen("change", function () {
      if (!Moved) Apply(ByPointer ? "picture" : Chooser.id);
      Moved = false;
    });
    Listen("blur", function (Event) {
      if (KeysOnlyMove && !ByPointer && Number(Chooser.value) !== Shown) Apply((Event.relatedTarget || Chooser).id);
    });
  }

  function AddOption(Chooser, Value, Text, Before) {
    var Made = new Option(Text, Value);
    Chooser.add(Made, Before);
    return Made;
  }

  // The scene chooser follows the screen on now (but for a choice being made there).
  Page.ShowScreen = function (Screen) {
    var Scene = Byid("scene");
    if (document.activeElement !== Scene || Number(Scene.value) === Shown) Scene.value = Screen;
    Shown = Screen;
  };

  Page.SetUpAddress = function () {
    var Scene = Byid("scene"), Speed = Byid("speed"), Facts = Page.Facts, Last = Facts.Scenes.length;
    var Range = "1 to " + Last, Speeds = Facts.Least + " to " + Facts.Most;
    // The title, each scene by its name, and the credits, which are shown but
    // cannot be chosen: the program starts at a scene's caption at the latest.
    AddOption(Scene, 0, "Title");
    Facts.Scenes.forEach(function (Name, Index) { AddOption(Scene, Index + 1, Index + 1 + " " + Name); });
    AddOption(Scene, Last + 1, "Credits").disabled = true;
    Page.ShowScreen(Asked.Scene);
    // A speed the address asks for that the chooser lacks becomes one of its own,
    // in its place by speed.
    var Faster = [].filter.call(Speed.options, function (Option) { return Number(Option.value) >= Asked.Speed; })[0];
    if (!Faster || Number(Faster.value) !== Asked.Speed) AddOption(Speed, Asked.Speed, Asked.Speed + "\u00d7", Faster);
    Speed.value = Asked.Speed;
    SetUpChooser(Scene, function (Focus) { StartAgain(Number(Scene.value), Focus); }, true);
    SetUpChooser(Speed, function (Focus) {
      ShowChoice(Asked.Scene);
      if (!Page.Stopped) Module["_WebSetSpeed"](Number(Speed.value));
      if (Focus === "picture") Page.FocusPicture(true);
    }, false);
    [Byid("again"), Byid("again-end")].forEach(function (Button) {
      Button.addEventListener("click", function (Event) { StartAgain(Asked.Scene, Event.detail ? "picture" : "picture-key"); });
    });
    Byid("keys-scene-range").textContent = Range;
    Byid("keys-speed-range").textContent = Speeds;
    if (Asked.Unknown) {
      var Notice = Byid("notice");
      Notice.textContent = "The end of this page's address, \u201c" + Asked.Unknown + "\u201d, is not one the page " +
        "understands (#scene=" + Range + ", #speed=" + Speeds + "), so the program starts as usual.";
      Notice.hidden = false;
    }
    // A page whose address changes by hand to another scene or speed starts there.
    window.addEventListener("hashchange", function () { location.reload(); });
    try {
      var Focus = sessionStorage.getItem("orbits-again");
      sessionStorage.removeItem("orbits-again");
      if (/^picture/.test(Focus)) Page.FocusPicture(Focus === "picture");
      else if (Focus) Byid(Focus).focus({ preventScroll: true });
    } catch (Error) {}
  };

  // Just before the program starts, once its facts can be read from it: the
  // address read against them, and the program's arguments.
  var Arguments = Module["arguments"] = [];
  Module["preRun"] = function () {
    var Scenes = [], Bound = Module["_WebSpeedBound"];
    for (var Name; (Name = UTF8ToString(Module["_WebSceneName"](Scenes.length + 1))); ) Scenes.push(Name);
    Page.Facts = { Scenes: Scenes, Least: Bound(0), Most: Bound(1) };
    Asked = ReadFragment(location.hash);
    if (Asked.Scene) Arguments.push("--scene", String(Asked.Scene));
    if (Asked.Speed !== 1) Arguments.push("--speed", String(Asked.Speed));
  };
})(OrbitsPage);
