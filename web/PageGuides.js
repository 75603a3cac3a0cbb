// The guides for a lesson, which the program draws itself (its --guides): the
// Guides toggle, which acts at once, and #guides=1 in the address, which Start
// again and the choosers keep; the figures below the prompt line said in a
// sentence once a revolution is complete; and the Step button, shown while paused,
// which moves the orbit on by a thirtieth of a second at the chosen speed. Loaded
// after PageAddress.js; PageProgram.js calls SetUpGuides with the other controls.
(function (Page) {
  var Byid = Page.Byid;
  // The program's rows below the prompt line: its legend and its figures.
  var LegendRow = 21, FiguresRow = 22;
  var StepSeconds = 1 / 30;
  // A press that is no key (a Shift alone): it wakes the program's wait.
  var WakeKey = { Code: "ShiftLeft", Key: "Shift", Flags: 0 };

  // Page.Guides: whether the guides are on, from the address (PageAddress.js) and
  // then the toggle.

  function Sentence(Text) {
    var Found = /Period ([0-9.]+) .*axis a ([0-9.]+) .*eccentricity ([0-9.]+) .* ([0-9.]+)$/.exec(Text);
    if (!Found) return "";
    var Short = function (Figure, Digits) { return String(Number(Number(Figure).toFixed(Digits))); };
    return "One revolution took " + Short(Found[1], 1) + " time units; the semi-major axis is " + Short(Found[2], 2) +
      " and the eccentricity " + Short(Found[3], 2) + "; T squared over a cubed is " + Short(Found[4], 1) +
      ", as for every orbit round this Sun.";
  }

  // The guides' rows are not the screen's text: they neither begin a screen nor
  // join its lines, and the figures are said once, as a sentence of their own. The
  // program's text mirror is otherwise as without them.
  var Printed = Page.Printed, Orbit = Page.Orbit;
  var FreshHeld = false, TextSinceOrbit = true;
  Page.Printed = function (Row, Text, Fresh, Screen) {
    if (Row !== LegendRow && Row !== FiguresRow) {
      Printed(Row, Text, Fresh || FreshHeld, Screen);
      FreshHeld = false;
      TextSinceOrbit = true;
      return;
    }
    FreshHeld = FreshHeld || !!Fresh;
    var Said = Row === FiguresRow ? Sentence(Text) : "";
    if (Said) {
      var Line = document.createElement("p");
      Line.textContent = Said;
      Byid("said").appendChild(Line);
    }
  };
  // The guides' text in an orbit makes the front see it begin again: one orbit.
  Page.Orbit = function (Scene) {
    if (!TextSinceOrbit) return;
    TextSinceOrbit = false;
    Orbit(Scene);
  };

  // The Step button takes its place in the controls for good, and is seen (and
  // heard) only while the program is paused.
  var Paused = Page.Paused;
  Page.Paused = function (IsPaused) {
    Paused(IsPaused);
    var Step = Byid("step");
    Step.style.visibility = IsPaused ? "visible" : "hidden";
    Step.setAttribute("aria-hidden", IsPaused ? "false" : "true");
  };

  function TakeStep() {
    if (Page.Stopped || !Module["_WebStep"]) return;
    Module["_WebStep"](StepSeconds);
    Page.Give(WakeKey);
  }

  function ShowToggle() {
    Byid("guides").setAttribute("aria-pressed", Page.Guides ? "true" : "false");
  }

  Page.SetUpGuides = function () {
    var Toggle = Byid("guides"), Step = Byid("step");
    ShowToggle();
    Step.style.visibility = "hidden";
    Step.setAttribute("aria-hidden", "true");
    // The focus stays where the keys reach the program.
    [Toggle, Step].forEach(function (Button) {
      Button.addEventListener("pointerdown", function (Event) {
        if (Event.button > 0) return;
        Event.preventDefault();
        Page.Canvas.focus({ preventScroll: true });
      });
    });
    Toggle.addEventListener("click", function () {
      Page.Guides = !Page.Guides;
      ShowToggle();
      if (!Page.Stopped && Module["_WebShowGuides"]) Module["_WebShowGuides"](Page.Guides ? 1 : 0);
      Page.ShowChoice();
    });
    Step.addEventListener("click", TakeStep);
  };
})(OrbitsPage);
