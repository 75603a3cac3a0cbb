// What the page costs the browser beside its floor: the built page and a minimal
// page (web/bench/Floor.html) side by side in one Chromium, each in a renderer
// process of its own (they are on two sites), the floor showing the rectangles the
// page showed in the run before, at the same times. Each phase gives the CPU of
// both renderers (in % of one core, all their threads, from /proc), the median of
// the runs' ratios, the frames a second of both, and the page's key polls and
// returns from the browser a second; then the key polls a second of scene 3 with
// the page's CPU made six times slower. Each orbit is measured from a wipe of its
// trail three seconds in, once the browser has compiled the program's busiest code
// for speed (Settle).
//
// node web/bench/PageBench.cjs SITE MODULES [RUNS]
//   SITE     the built page (build/web, with orbits.html)
//   MODULES  a node_modules folder with the drivers' clients (web/package.json)
//   RUNS     how many runs the figures are the medians of (5), after one that
//            only records the frames for the floor
// tools/page-bench.sh builds the page, installs the clients and runs this.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const { OpenEngine, ProcessorSeconds } = require("../engines/Engines.cjs");

const [SiteDir, Modules, RunsText] = process.argv.slice(2);
if (!SiteDir || !Modules) {
  console.error("usage: node PageBench.cjs SITE MODULES [RUNS]");
  process.exit(2);
}
const Runs = Number(RunsText || 5);
if (!(Runs >= 1 && Number.isInteger(Runs))) {
  console.error(`page bench: RUNS must be a whole number from 1, not "${RunsText}"`);
  process.exit(2);
}

const Sleep = (Milliseconds) => new Promise((Resolve) => setTimeout(Resolve, Milliseconds));
const Median = (Values) => {
  const Sorted = [...Values].sort((A, B) => A - B);
  const Middle = Sorted.length >> 1;
  return Sorted.length % 2 ? Sorted[Middle] : (Sorted[Middle - 1] + Sorted[Middle]) / 2;
};

function Serve() {
  const Files = { "/": path.resolve(SiteDir, "orbits.html"), "/floor": path.join(__dirname, "Floor.html") };
  const Server = http.createServer((Request, Response) => {
    const File = Files[new URL(Request.url, "http://x").pathname];
    if (!File) {
      Response.writeHead(404);
      Response.end();
      return;
    }
    Response.writeHead(200, { "Content-Type": "text/html" });
    fs.createReadStream(File).pipe(Response);
  });
  return new Promise((Resolve) => Server.listen(0, "127.0.0.1", () => Resolve(Server)));
}

// ---- In the program's page

// Keeps each rectangle the page shows, with its time.
function RecordFrames() {
  window.OrbitsBench = { Frames: [], Start: performance.now() };
  const Present = OrbitsPage.Present;
  OrbitsPage.Present = function (X, Y, Width, Height) {
    OrbitsBench.Frames.push([performance.now() - OrbitsBench.Start, X, Y, Width, Height]);
    return Present.apply(this, arguments);
  };
}

// Until the canvas shows a screen of the program: the title, a caption or an orbit.
function Until(Screen) {
  const At = (Context, X, Y) => Array.from(Context.getImageData(X, Y, 1, 1).data.slice(0, 3)).join();
  const Cell = (Context, Row, Column, Rgb) => {
    const Data = Context.getImageData((Column - 1) * 8, (Row - 1) * 14, 8, 14).data;
    for (let I = 0; I < Data.length; I += 4) if ([Data[I], Data[I + 1], Data[I + 2]].join() === Rgb) return true;
    return false;
  };
  const Shown = {
    Title: (C) => At(C, 1, 1) === "85,85,255" && Cell(C, 4, 31, "255,255,85"),
    Caption: (C) => Cell(C, 8, 15, "170,170,170"),
    Orbit: (C) => At(C, 423, 132) === "255,255,85" && !Cell(C, 8, 15, "170,170,170"),
  }[Screen];
  return new Promise((Resolve) => {
    const Look = () => {
      const Canvas = document.getElementById("picture");
      if (typeof Module !== "undefined" && Module._WebPresents && Module._WebPresents() > 0 &&
          Shown(Canvas.getContext("2d"))) Resolve();
      else setTimeout(Look, 10);
    };
    Look();
  });
}

// The lit pixels of the viewport (the Sun and the trail, which "c" wipes away); given
// Below, once they are fewer than that.
function LitPixels(Below) {
  const Count = () => {
    const Data = document.getElementById("picture").getContext("2d").getImageData(80, 7, 458, 251).data;
    let Lit = 0;
    for (let I = 0; I < Data.length; I += 4) if (Data[I] || Data[I + 1] || Data[I + 2]) Lit++;
    return Lit;
  };
  if (Below === undefined) return Count();
  return new Promise((Resolve) => {
    const Look = () => (Count() < Below ? Resolve() : setTimeout(Look, 5));
    Look();
  });
}

// ---- The renderers' CPU

// The page's renderer process: of the browser's renderers, the one whose CPU time
// (in clock ticks) is what the browser says the page's process has used.
async function RendererOf(Engine, Page) {
  for (let Try = 0; Try < 50; Try++) {
    const Seconds = await Page.ProcessorSeconds();
    const Matches = [...ProcessorSeconds(Engine.Pid)].filter(([Id, Used]) => Math.abs(Used - Seconds) < 0.001 &&
      fs.readFileSync(`/proc/${Id}/cmdline`, "utf8").includes("--type=renderer"));
    if (Matches.length === 1) return Matches[0][0];
    await Sleep(20);
  }
  throw new Error("cannot tell which renderer process is the page's");
}

// The CPU time of all the process's threads, to the nanosecond (a clock tick is
// too coarse for a phase of two seconds).
function ThreadSeconds(Pid) {
  let Used = 0;
  for (const Thread of fs.readdirSync(`/proc/${Pid}/task`)) {
    try {
      Used += Number(fs.readFileSync(`/proc/${Pid}/task/${Thread}/schedstat`, "utf8").split(" ")[0]) / 1e9;
    } catch (_) {}  // a thread that has just ended
  }
  return Used;
}

const Counts = () => [Module._WebPolls(), Module._WebWakes(), performance.now()];

// ---- The phases

const PhaseNames = ["waiting at the title", "scene 1, first revolution", "scene 1, retracing",
  "scene 3, first revolution", "scene 3, retracing"];

// Each phase's figures of each run, and the frames of the last run, for the floor.
const Figures = new Map(PhaseNames.map((Name) => [Name, []]));
const Recorded = new Map();
const SlowPasses = [];

async function Measure(Engine, Program, Floor, Name, Seconds, Counted) {
  const [ProgramPid, FloorPid] = [await RendererOf(Engine, Program), await RendererOf(Engine, Floor)];
  const Frames = Recorded.get(Name) || [];
  await Program.Evaluate(() => { OrbitsBench.Frames = []; OrbitsBench.Start = performance.now(); });
  const FloorBefore = await Floor.Evaluate((Frames) => { Play(Frames); return Presents; }, Frames);
  const Before = await Program.Evaluate(Counts);
  const [ProgramStart, FloorStart, Started] = [ThreadSeconds(ProgramPid), ThreadSeconds(FloorPid), Date.now()];
  await Sleep(Seconds * 1000);
  const [ProgramEnd, FloorEnd, Ended] = [ThreadSeconds(ProgramPid), ThreadSeconds(FloorPid), Date.now()];
  const After = await Program.Evaluate(Counts);
  const Shown = await Program.Evaluate(() => OrbitsBench.Frames);
  const FloorAfter = await Floor.Evaluate(() => Presents);
  Recorded.set(Name, Shown);
  if (!Counted) return;
  const Wall = (Ended - Started) / 1000, PageWall = (After[2] - Before[2]) / 1000;
  Figures.get(Name).push({
    Program: (ProgramEnd - ProgramStart) / Wall,
    Floor: (FloorEnd - FloorStart) / Wall,
    Frames: Shown.length / PageWall,
    FloorFrames: (FloorAfter - FloorBefore) / Wall,
    Passes: (After[0] - Before[0]) / PageWall,
    Wakes: (After[1] - Before[1]) / PageWall,
  });
}

async function Press(Page, Key, Screen) {
  await Page.Press(Key);
  await Page.Evaluate(Until, Screen);
}

// In the first seconds of each orbit the browser compiles the code it runs most for
// speed, once in the page's life (in Chromium 156, some 40 to 70 ms of a core, the
// most of it within half a second of the first orbit's start, a tenth of it two
// seconds on). So that each phase measures the drawing and not that, the orbit
// first runs for three seconds; "c" then wipes its trail, and the phase's first
// revolution starts with the wipe, as it would have with the orbit.
async function Settle(Page) {
  await Sleep(3000);
  const Before = await Page.Evaluate(LitPixels);
  await Page.Press("c");
  await Page.Evaluate(LitPixels, Before / 2);
}

async function Run(Engine, Program, Floor, ProgramUrl, FloorUrl, Counted) {
  // PAGE_BENCH_FRAGMENT=#guides=1: the page with the guides (each run's address its
  // own, so that the same fragment loads the page afresh).
  const Fragment = process.env.PAGE_BENCH_FRAGMENT || "";
  await Program.Goto(Fragment ? `${ProgramUrl}?run=${Date.now()}${Fragment}` : ProgramUrl);
  await Program.Evaluate(RecordFrames);
  await Program.Evaluate(Until, "Title");
  const Size = await Program.Evaluate(() => {
    const Rect = document.getElementById("picture").getBoundingClientRect();
    return [Rect.width, Rect.height];
  });
  await Floor.Goto(`${FloorUrl}?width=${Size[0]}&height=${Size[1]}`);
  await Sleep(1000);
  await Measure(Engine, Program, Floor, PhaseNames[0], 3, Counted);
  await Press(Program, "x", "Caption");
  await Press(Program, "x", "Orbit");
  await Settle(Program);
  // A revolution takes about 2.2 s; after it the trace retraces pixels already drawn.
  let Start = Date.now();
  await Measure(Engine, Program, Floor, PhaseNames[1], 1.8, Counted);
  await Sleep(Start + 2400 - Date.now());
  await Measure(Engine, Program, Floor, PhaseNames[2], 6, Counted);
  for (let Scene = 2; Scene <= 3; Scene++) {
    await Press(Program, "n", "Caption");
    await Press(Program, "x", "Orbit");
  }
  await Settle(Program);
  // Scene 3's revolution takes about 5.3 s.
  Start = Date.now();
  await Measure(Engine, Program, Floor, PhaseNames[3], 4.8, Counted);
  await Sleep(Start + 6000 - Date.now());
  await Measure(Engine, Program, Floor, PhaseNames[4], 4.4, Counted);
  if (!Counted) return;
  await Program.SlowProcessor(6);
  await Sleep(500);
  const Before = await Program.Evaluate(Counts);
  await Sleep(3000);
  const After = await Program.Evaluate(Counts);
  await Program.SlowProcessor(1);
  SlowPasses.push((After[0] - Before[0]) / ((After[2] - Before[2]) / 1000));
}

function Table(Engine) {
  const Percent = (Value) => (Value * 100).toFixed(2).padStart(6) + " %";
  console.log(`${Engine.Name} ${Engine.Version}, medians of ${Runs} runs:`);
  console.log("phase                        page      floor   ratio  page-floor  frames/s (floor)  polls/s  returns/s");
  for (const [Name, Rows] of Figures) {
    const Of = (Key) => Median(Rows.map((Row) => Row[Key]));
    // Where the floor is nothing at all, the difference alone says how far off it the page is.
    const Ratio = Rows.every((Row) => Row.Floor > 0) ? Median(Rows.map((Row) => Row.Program / Row.Floor)).toFixed(2) + "x" : "-";
    const Points = Median(Rows.map((Row) => (Row.Program - Row.Floor) * 100));
    console.log(`${Name.padEnd(26)} ${Percent(Of("Program"))} ${Percent(Of("Floor"))} ${Ratio.padStart(7)} ` +
      `${(Points >= 0 ? "+" : "") + Points.toFixed(2)} pts `.padStart(12) +
      `${Of("Frames").toFixed(1).padStart(7)} (${Of("FloorFrames").toFixed(1).padStart(5)}) ${Of("Passes").toFixed(0).padStart(9)} ` +
      `${Of("Wakes").toFixed(1).padStart(9)}`);
  }
  console.log(`scene 3 with the page's CPU six times slower: ${Median(SlowPasses).toFixed(0)} polls a second ` +
    `(${SlowPasses.map((P) => P.toFixed(0)).join(", ")})`);
}

async function Main() {
  const Server = await Serve();
  const Port = Server.address().port;
  const Engine = await OpenEngine("chromium", path.resolve(Modules));
  try {
    // Each in a window of its own, both shown; on two sites, so in two renderer processes.
    const Program = await Engine.NewPage({ Width: 1200, Height: 700, Apart: true });
    const Floor = await Engine.NewPage({ Width: 1200, Height: 700, Apart: true });
    for (let Index = 0; Index <= Runs; Index++)
      await Run(Engine, Program, Floor, `http://127.0.0.1:${Port}/`, `http://localhost:${Port}/floor`, Index > 0);
    Table(Engine);
  } finally {
    await Engine.Close();
    Server.close();
  }
}

Main().then(() => process.exit(0), (Error) => {
  console.error("page bench:", Error.stack || Error);
  process.exit(1);
});
