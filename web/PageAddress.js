// Where the program starts and how fast: the page's address may end in #scene=N,
// #speed=F or both, as #scene=3&speed=0.25, which become the program's arguments,
// read against the program's own bounds just before it starts; the scene and speed
// choosers, and starting again. PageProgram.js calls SetUpAddress once the program
// has opened its picture, and ShowScreen as the program goes from screen to screen.
(function (Page) {
  var Byid = Page.Byid;
  var Asked = { Scene: 0, Speed: 1, Unknown: "" };
  var Shown = 0;  // the screen on now, as the scene chooser numbers it

  function ReadFragment(Hash) {
    var Facts = Page.Facts;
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
        return /^[0-9]+$/.test(Pair[2]) && Value >= 1 && Value <= Facts.Scenes.length;
      }
      Found.Speed = Value;
      return /^([0-9]+\.?[0-9]*|\.[0-9]+)$/.test(Pair[2]) && Value >= Facts.Least && Value <= Facts.Most;
    });
    if (Understood) return Found;
    Usual.Unknown = "#" + Text;
    return Usual;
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
  // afresh, as served or from a disk alike; Focus then has the focus.
  function StartAgain(Scene, Focus) {
    ShowChoice(Scene);
    try { sessionStorage.setItem("orbits-again", Focus); } catch (Error) {}
    location.reload();
  }

  // After a pick with a pointer the keys are the program's again; by keyboard the
  // focus stays. On the scene chooser, the keys that move the choice (on a closed
  // chooser the browser picks as they go) only move it: Enter, leaving it, or a pick
  // from its open list starts the program at the scene chosen.
  function SetUpChooser(Chooser, Apply, KeysOnlyMove) {
    var ByPointer = false, Moved = false;
    Chooser.addEventListener("pointerdown", function () { ByPointer = true; Moved = false; });
    Chooser.addEventListener("keydown", function (Event) {
      ByPointer = false;
      Moved = KeysOnlyMove && !Event.altKey && (/^(Arrow|Page)|^(Home|End)$/.test(Event.key) || /^[^ ]$/.test(Event.key));
      if (KeysOnlyMove && Event.key === "Enter" && Number(Chooser.value) !== Shown) {
        Event.preventDefault();
        Apply(false);
      }
    });
    Chooser.addEventListener("change", function () {
      if (!Moved) Apply(ByPointer);
      Moved = false;
    });
    if (KeysOnlyMove) Chooser.addEventListener("blur", function () {
      if (Number(Chooser.value) !== Shown && !ByPointer) Apply(false);
    });
  }

  function AddOption(Chooser, Value, Text, Before) {
    var Option = document.createElement("option");
    Option.value = String(Value);
    Option.textContent = Text;
    Chooser.add(Option, Before);
    return Option;
  }

  // The scene chooser follows the screen on now (but for a choice being made there).
  Page.ShowScreen = function (Screen) {
    var Scene = Byid("scene");
    if (document.activeElement !== Scene || Number(Scene.value) === Shown) Scene.value = String(Screen);
    Shown = Screen;
  };

  Page.SetUpAddress = function () {
    var Scene = Byid("scene"), Speed = Byid("speed"), Facts = Page.Facts;
    // The title, each scene by its name, and the credits, which are shown but
    // cannot be chosen: the program starts at a scene's caption at the latest.
    AddOption(Scene, 0, "Title");
    Facts.Scenes.forEach(function (Name, Index) { AddOption(Scene, Index + 1, Index + 1 + " " + Name); });
    AddOption(Scene, Facts.Scenes.length + 1, "Credits").disabled = true;
    Page.ShowScreen(Asked.Scene);
    // A speed the address asks for that the chooser lacks becomes one of its own,
    // in its place by speed.
    var Options = Array.prototype.slice.call(Speed.options);
    if (!Options.some(function (Option) { return Number(Option.value) === Asked.Speed; })) {
      var After = Options.filter(function (Option) { return Number(Option.value) > Asked.Speed; })[0];
      AddOption(Speed, Asked.Speed, Asked.Speed + "\u00d7", After);
    }
    Speed.value = String(Asked.Speed);
    SetUpChooser(Scene, function (ByPointer) { StartAgain(Number(Scene.value), ByPointer ? "picture" : "scene"); }, true);
    SetUpChooser(Speed, function (ByPointer) {
      ShowChoice(Asked.Scene);
      if (!Page.Stopped && Module["_WebSetSpeed"]) Module["_WebSetSpeed"](Number(Speed.value));
      if (ByPointer) Page.FocusPicture(true);
    }, false);
    [Byid("again"), Byid("again-end")].forEach(function (Button) {
      Button.addEventListener("click", function (Event) { StartAgain(Asked.Scene, Event.detail ? "picture" : "picture-key"); });
    });
    var Last = Facts.Scenes.length;
    Byid("keys-scene-range").textContent = "1 to " + Last;
    Byid("keys-speed-range").textContent = Facts.Least + " to " + Facts.Most;
    if (Asked.Unknown) {
      var Notice = Byid("notice");
      Notice.textContent = "The end of this page's address, \u201c" + Asked.Unknown + "\u201d, is not one the page " +
        "understands (#scene=1 to " + Last + ", #speed=" + Facts.Least + " to " + Facts.Most + "), so the program starts as usual.";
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

  Page.Asked = function () { return Asked; };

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
