// Loads the web build in each browser engine and checks what the page shows and how
// it takes the keyboard and the pointer: the frame and the title, the help and the
// buttons, the caption after a key, the trail of scene 1, the pace, pause, held "c",
// the keys left to the browser, the scenes to the credits, the end, and Ctrl+Break;
// the single file opened from a file: URL; a whole session by touch alone, with
// Clear held, on a phone held upright, and the layout held sideways; the Pause and
// End buttons; the page in a frame on another origin; what screen readers get; the
// messages of a page that cannot start; and the waits that sleep, with the browser's
// processor time against a blank page. The same checks in every engine, each
// engine's driver in web/engines/; the engines run at once, each in a process of
// its own, and a line of figures for each comes at the end.
//
// node web/PageTest.cjs SITE MODULES SHOTS [ENGINE...]
//   SITE     the built page (build/web, with orbits.html)
//   MODULES  a node_modules folder with the drivers' clients (web/package.json)
//   SHOTS    where the screenshots and the drivers' logs go, a folder for each engine
//   ENGINE   chromium, firefox, webkit (all three when none is named)
// The browsers are found on PATH, or named by ORBITS_CHROMIUM, ORBITS_FIREFOX,
// ORBITS_WEBKIT_DRIVER and ORBITS_MINIBROWSER. ORBITS_PAGE_CHECKS names the checks
// to run (all by default), e.g. "TouchSession FromFile".
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const { EngineNames, OpenEngine, ProcessorSeconds } = require("./engines/Engines.cjs");

const [SiteDir, Modules, ShotsDir, ...Named] = process.argv.slice(2);
if (!SiteDir || !Modules || !ShotsDir) {
  console.error("usage: node PageTest.cjs SITE MODULES SHOTS [ENGINE...]");
  process.exit(2);
}
const ModulesDir = path.resolve(Modules);
const Engines = Named.length ? Named : EngineNames;

// ---- The picture's geometry and colours

const Width = 640, Height = 350, CellWidth = 8, CellHeight = 14;
const Black = 0, Cyan = 3, LightGrey = 7, LightBlue = 9, LightCyan = 11, LightRed = 12,
  LightMagenta = 13, Yellow = 14;
const EgaValues = [0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3a, 0x3b, 0x3c, 0x3d, 0x3e, 0x3f];
// Two-thirds intensity from the low bits, one third from the high ones.
function EgaRgb(Value) {
  const Part = (High, Low) => ((Value >> Low) & 1) * 0xaa + ((Value >> High) & 1) * 0x55;
  return [Part(5, 2), Part(4, 1), Part(3, 0)];
}
const PaletteRgb = EgaValues.map(EgaRgb);

// ---- Checks

// The engine being checked, its failures and its figures.
let Current = { Name: "", Failures: 0, Figures: {} };
function Check(Condition, What) {
  console.log(`${Condition ? "ok  " : "FAIL"} ${Current.Name}: ${What}`);
  if (!Condition) Current.Failures++;
  return Condition;
}

// The picture as palette indices (-1 for a colour not in the palette), row after
// row, read from the canvas itself. Mapped in the page and sent as one letter a
// pixel, which is quick enough to read it again and again.
async function ReadPicture(Page) {
  const Letters = await Page.Evaluate((PaletteRgb) => {
    const Canvas = document.getElementById("picture");
    const Data = Canvas.getContext("2d").getImageData(0, 0, Canvas.width, Canvas.height).data;
    const Index = new Map(PaletteRgb.map(([R, G, B], I) => [(R << 16) | (G << 8) | B, I]));
    const Codes = new Uint16Array(Data.length / 4);
    for (let I = 0; I < Codes.length; I++) {
      const Found = Index.get((Data[4 * I] << 16) | (Data[4 * I + 1] << 8) | Data[4 * I + 2]);
      Codes[I] = 0x61 + (Found === undefined ? -1 : Found);
    }
    let Text = "";
    for (let I = 0; I < Codes.length; I += 8192) Text += String.fromCharCode.apply(null, Codes.subarray(I, I + 8192));
    return Text;
  }, PaletteRgb);
  return { At: (X, Y) => Letters.charCodeAt(Y * Width + X) - 0x61 };
}

// A text cell as a mask of where its glyph is, and the colours it has.
function CellOf(Picture, Row, Column) {
  let Mask = "";
  const Colours = new Set();
  for (let Y = (Row - 1) * CellHeight; Y < Row * CellHeight; Y++)
    for (let X = (Column - 1) * CellWidth; X < Column * CellWidth; X++) {
      const Colour = Picture.At(X, Y);
      Colours.add(Colour);
      Mask += Colour === Black ? "." : "#";
    }
  return { Mask, Colours };
}

// Text written at a row and column: each cell is black with its glyph in Colour,
// spaces are blank, the same character always looks the same and different ones
// differ.
function CheckText(Picture, Row, Column, Text, Colour, What) {
  const Seen = new Map();
  const Problems = [];
  [...Text].forEach((Character, I) => {
    const Cell = CellOf(Picture, Row, Column + I);
    const Others = [...Cell.Colours].filter((C) => C !== Black && C !== Colour);
    if (Others.length > 0) Problems.push(`"${Character}" has colours ${Others}`);
    const Inked = Cell.Mask.includes("#");
    if (Character === " ") {
      if (Inked) Problems.push(`the space at column ${Column + I} is not blank`);
      return;
    }
    if (!Inked) Problems.push(`"${Character}" at column ${Column + I} is blank`);
    if (Seen.has(Character) && Seen.get(Character) !== Cell.Mask) Problems.push(`two "${Character}" differ`);
    for (const [Other, Mask] of Seen)
      if (Other !== Character && Mask === Cell.Mask) Problems.push(`"${Character}" looks like "${Other}"`);
    Seen.set(Character, Cell.Mask);
  });
  Check(Problems.length === 0, `${What}: "${Text.trim()}" in colour ${Colour}` +
    (Problems.length ? ` (${Problems.slice(0, 3).join("; ")})` : ""));
}

function CountColour(Picture, Colour, X1 = 80, Y1 = 7, X2 = 537, Y2 = 257) {
  let Count = 0;
  for (let Y = Y1; Y <= Y2; Y++) for (let X = X1; X <= X2; X++) if (Picture.At(X, Y) === Colour) Count++;
  return Count;
}

function CheckFrame(Picture) {
  const Surround = [[0, 0], [639, 0], [0, 349], [639, 349], [40, 132], [600, 132], [300, 3], [300, 300]];
  Check(Surround.every(([X, Y]) => Picture.At(X, Y) === LightBlue), "the surround is light blue");
  let Border = true;
  for (let X = 79; X <= 538; X++) Border = Border && Picture.At(X, 6) === Yellow && Picture.At(X, 258) === Yellow;
  for (let Y = 6; Y <= 258; Y++) Border = Border && Picture.At(79, Y) === Yellow && Picture.At(538, Y) === Yellow;
  Check(Border, "the viewport's border runs in yellow along x = 79, 538 and y = 6, 258");
}

// The colours of a screenshot at picture pixels, as the page shows them scaled,
// and at points of the page outside the picture. Taken once the page says that
// what it holds is on the screen: an engine's screenshot is of the last frame it
// showed, which on a busy machine can be from before the picture, or from before
// the page's first paint.
async function Screenshot(Page, Name, PicturePoints, PagePoints) {
  const File = path.join(ShotsDir, Current.Name, `${Name}.png`);
  await Page.Evaluate(() => OrbitsPage.Shown());
  const Png = await Page.Screenshot(File);
  return Page.Evaluate(async ([Data, PicturePoints, PagePoints]) => {
    const Image = new window.Image();
    Image.src = "data:image/png;base64," + Data;
    await Image.decode();
    const Canvas = document.createElement("canvas");
    Canvas.width = Image.width;
    Canvas.height = Image.height;
    const Context = Canvas.getContext("2d");
    Context.drawImage(Image, 0, 0);
    const Rect = document.getElementById("picture").getBoundingClientRect();
    const Ratio = Image.width / window.innerWidth;
    const Sample = (X, Y) => Array.from(Context.getImageData(Math.floor(X * Ratio), Math.floor(Y * Ratio), 1, 1).data.slice(0, 3));
    return {
      Rect: { Left: Rect.left, Top: Rect.top, Width: Rect.width, Height: Rect.height },
      Picture: PicturePoints.map(([X, Y]) => Sample(Rect.left + (X + 0.5) * Rect.width / 640, Rect.top + (Y + 0.5) * Rect.height / 350)),
      Page: PagePoints.map(([X, Y]) => Sample(X, Y)),
    };
  }, [Png.toString("base64"), PicturePoints, PagePoints]);
}

const Sleep = (Milliseconds) => new Promise((Resolve) => setTimeout(Resolve, Milliseconds));

// Reads the picture until Test accepts it, or gives up after Seconds.
async function WaitForPicture(Page, Test, Seconds) {
  const Until = Date.now() + Seconds * 1000;
  for (;;) {
    const Picture = await ReadPicture(Page);
    if (Test(Picture)) return Picture;
    if (Date.now() > Until) return null;
    await Sleep(100);
  }
}

// Evaluates Test in the page until it gives a value other than null, or gives up
// (null) after Seconds.
async function WaitFor(Page, Test, Seconds, ...Args) {
  const Until = Date.now() + Seconds * 1000;
  for (;;) {
    const Value = await Page.Evaluate(Test, ...Args);
    if (Value !== null && Value !== undefined) return Value;
    if (Date.now() > Until) return null;
    await Sleep(50);
  }
}

const Polls = (Page) => Page.Evaluate(() => Module._WebPolls());
// Key polls, frames, and the program's returns from the browser: all three stay
// put while it sleeps until an event.
const Activity = (Page) => Page.Evaluate(() => [Module._WebPolls(), Module._WebPresents(), Module._WebWakes()]);
async function SleepsFor(Page, Milliseconds) {
  const Before = await Activity(Page);
  await Sleep(Milliseconds);
  const After = await Activity(Page);
  return After.every((Count, I) => Count === Before[I]);
}

// ---- The server and the browser

function Serve(Root) {
  const Types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
  const Server = http.createServer((Request, Response) => {
    const Name = decodeURIComponent(new URL(Request.url, "http://x").pathname);
    const File = path.join(Root, Name === "/" ? "orbits.html" : path.normalize(Name));
    if (!File.startsWith(path.resolve(Root)) || !fs.existsSync(File) || !fs.statSync(File).isFile()) {
      Response.writeHead(404);
      Response.end();
      return;
    }
    Response.writeHead(200, { "Content-Type": Types[path.extname(File)] || "application/octet-stream" });
    fs.createReadStream(File).pipe(Response);
  });
  return new Promise((Resolve) => Server.listen(0, "127.0.0.1", () => Resolve(Server)));
}

async function OpenPage(Engine, Url, Options = {}) {
  const Page = await Engine.NewPage(Object.assign({ Width: 1200, Height: 700 }, Options));
  await Page.Goto(Url);
  return Page;
}

// Closes the page, keeping what it reported.
async function ClosePage(Page, Errors) {
  await Page.Close();
  Errors.push(...Page.Errors);
}

// ---- The run

const TitleIsUp = (Picture) => Picture.At(1, 1) === LightBlue && CellOf(Picture, 4, 31).Colours.has(Yellow);

// The same, read from two spots of the canvas in the page (quick enough to watch
// the title come): the time since the page began loading, or null.
function TitleShownAt(Rgb) {
  const Canvas = document.getElementById("picture");
  if (!Canvas || Canvas.hidden || typeof Module === "undefined" || !Module._WebPresents || !Module._WebPresents()) return null;
  const Context = Canvas.getContext("2d");
  const Corner = Context.getImageData(1, 1, 1, 1).data;
  const Cell = Context.getImageData(30 * 8, 3 * 14, 8, 14).data;
  const Is = (Data, I, [R, G, B]) => Data[I] === R && Data[I + 1] === G && Data[I + 2] === B;
  let Yellow = false;
  for (let I = 0; I < Cell.length; I += 4) Yellow = Yellow || Is(Cell, I, Rgb.Yellow);
  return Is(Corner, 0, Rgb.LightBlue) && Yellow ? performance.now() : null;
}
const TitleColours = { Yellow: PaletteRgb[Yellow], LightBlue: PaletteRgb[LightBlue] };

// A caption screen: grey text on row 8 at column 15.
const CaptionIsUp = (P) => CellOf(P, 8, 15).Colours.has(LightGrey);
const CreditsAreUp = (P) => CellOf(P, 3, 20).Colours.has(Cyan);

// The share of a core that the browser's processes use over Seconds.
// (A process that ends meanwhile is left out.)
async function ProcessorShare(Engine, Seconds) {
  const Start = ProcessorSeconds(Engine.Pid), Started = Date.now();
  await Sleep(Seconds * 1000);
  let Used = 0;
  for (const [Id, Time] of ProcessorSeconds(Engine.Pid)) Used += Time - (Start.get(Id) || 0);
  return Used / ((Date.now() - Started) / 1000);
}

async function TitleCaptionScenes(Engine, Url, Errors) {
  const Page = await OpenPage(Engine, Url);
  const ShownAt = await WaitFor(Page, TitleShownAt, 20, TitleColours);
  const Title = await WaitForPicture(Page, TitleIsUp, 20);
  if (!Check(Title !== null, "the title screen comes up")) return;
  // The page's own note of its first picture, or else when the title was seen.
  const Presented = await Page.Evaluate(() => OrbitsPage.FirstPictureAt ? OrbitsPage.FirstPictureAt() : 0);
  Current.Figures.FirstPicture = Presented || ShownAt || undefined;
  CheckFrame(Title);
  CheckText(Title, 3, 31, "*****************", LightGrey, "title");
  CheckText(Title, 4, 31, "Velquarnostimbrel", Yellow, "title");
  CheckText(Title, 6, 38, "by", LightGrey, "title");
  CheckText(Title, 8, 33, "Korvelmistrun", LightCyan, "title");
  CheckText(Title, 12, 30, "Software for page 45", LightGrey, "title");
  CheckText(Title, 13, 26, "Motion of planets and comets", LightMagenta, "title");
  Check(CountColour(Title, Black, 80, 9 * 14, 537, 10 * 14 - 1) === 458 * 14, "text row 10 is empty");

  await CheckHelpAndButtons(Page, "on a wide window");
  const Shot = await Screenshot(Page, "1-title", [[1, 1], [639, 349], [79, 132], [538, 132], [300, 6], [300, 258], [300, 132]],
    [[5, 350], [5, 690]]);
  const Rgb = (Index) => PaletteRgb[Index].join();
  const Aspect = Shot.Rect.Width / Shot.Rect.Height;
  Check(Math.abs(Aspect - 4 / 3) < 0.01 && Shot.Rect.Height >= 600, `the picture is 4:3 and large (${Math.round(Shot.Rect.Width)}x${Math.round(Shot.Rect.Height)})`);
  Check(Shot.Picture.slice(0, 2).every((C) => C.join() === Rgb(LightBlue)), "the screenshot shows the light-blue surround");
  Check(Shot.Picture.slice(2, 6).every((C) => C.join() === Rgb(Yellow)), "the screenshot shows the yellow border, sharp");
  Check(Shot.Picture[6].join() === Rgb(Black), "the screenshot shows the black viewport");
  Check(Shot.Page.slice(0, 2).every((C) => C.join() === "0,0,0"), "the page is black around the picture");

  await Page.Press("x");
  const Caption = await WaitForPicture(Page, CaptionIsUp, 10);
  if (!Check(Caption !== null, "a key on the title brings the caption of scene 1")) return;
  CheckFrame(Caption);
  CheckText(Caption, 8, 15, "Planets move in elliptical orbits, with ", LightGrey, "caption");
  CheckText(Caption, 9, 15, "the Sun at one of the focal points...", LightGrey, "caption");
  CheckText(Caption, 20, 13, "Press N for next; Press and hold down C for animation", LightGrey, "prompt line");
  Check(CountColour(Caption, Yellow, 80, 4 * 14 - 14, 537, 4 * 14 - 1) === 0, "the title is gone");
  await Screenshot(Page, "2-caption", [], []);

  // Keys that would scroll the page or move the focus are the program's; the
  // browser's own stay the browser's.
  const Prevented = await Page.Evaluate(() => {
    const Keys = [["ArrowDown", "ArrowDown", {}], ["Space", " ", {}], ["Tab", "Tab", {}], ["PageDown", "PageDown", {}],
      ["Backspace", "Backspace", {}], ["F5", "F5", {}], ["KeyW", "w", { ctrlKey: true }], ["F12", "F12", {}],
      ["KeyR", "r", { ctrlKey: true }], ["ArrowLeft", "ArrowLeft", { altKey: true }]];
    return Keys.map(([Code, Key, More]) => [Code + (More.ctrlKey ? "+Ctrl" : "") + (More.altKey ? "+Alt" : ""),
      !(document.activeElement || document.body).dispatchEvent(new KeyboardEvent("keydown", Object.assign({ code: Code, key: Key, cancelable: true, bubbles: true }, More)))]);
  });
  const Expected = { ArrowDown: true, Space: true, PageDown: true, Backspace: true };
  Check(Prevented.every(([Name, Was]) => Was === (Expected[Name] === true)),
    `the program takes ArrowDown, Space, PageDown, Backspace; the browser keeps Tab, F5, Ctrl+W, F12, Ctrl+R, Alt+Left (${Prevented.map(([N, W]) => N + ":" + (W ? "taken" : "left")).join(" ")})`);

  // Those keys already ended the caption; wait for the orbit, then for the trail.
  const Sun = await WaitForPicture(Page, (P) => P.At(423, 132) === Yellow && P.At(468, 131) === LightCyan, 10);
  if (!Check(Sun !== null, "scene 1 starts: the Sun and the start marker")) return;
  await CheckPace(Page);
  const Trail = await WaitForPicture(Page, (P) => P.At(414, 72) === LightCyan && P.At(261, 121) === LightCyan, 20);
  if (!Check(Trail !== null, "the trail of scene 1 passes (414, 72) and (261, 121)")) return;
  const TrailShot = await Screenshot(Page, "3-scene1", [[414, 72], [261, 121], [423, 132]], []);
  Check(TrailShot.Picture[0].join() === Rgb(LightCyan) && TrailShot.Picture[1].join() === Rgb(LightCyan) &&
    TrailShot.Picture[2].join() === Rgb(Yellow), "the screenshot shows the trail and the Sun");

  // A hidden page runs nothing, and when shown again it goes on where it was
  // instead of racing through the steps it missed.
  const SetHidden = (Hidden) => Page.Evaluate((Hidden) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => Hidden });
    document.dispatchEvent(new Event("visibilitychange"));
  }, Hidden);
  await SetHidden(true);
  await Sleep(200);
  const HiddenAt = await Polls(Page);
  await Sleep(1500);
  const StillHidden = await Polls(Page);
  await SetHidden(false);
  await Sleep(500);
  const Shown = await Polls(Page);
  Check(StillHidden === HiddenAt, "while the page is hidden the program does nothing");
  Check(Shown > StillHidden && Shown - StillHidden < 5000,
    `shown again, it goes on at its pace (${Shown - StillHidden} passes in 0.5 s)`);
  // By now the orbit retraces its own trail: once the services report only the
  // pixels that change, the page has next to nothing to show.
  const Retrace = await Activity(Page);
  await Sleep(1000);
  Current.Figures.RetraceFrames = (await Activity(Page))[1] - Retrace[1];

  // Ctrl+Num Lock pauses until the next key.
  await Page.Press("Control+NumLock");
  await Sleep(300);
  const Paused = await Polls(Page);
  await Sleep(700);
  Check((await Polls(Page)) === Paused, "Ctrl+Num Lock pauses the program");
  // Ins (also the keypad's 0 with Num Lock off) and Shift alone do not end it.
  await Page.Press("Insert");
  await Page.Evaluate(() => {
    const Target = document.activeElement || document.body;
    for (const Type of ["keydown", "keyup"])
      Target.dispatchEvent(new KeyboardEvent(Type, { code: "Numpad0", key: "Insert", bubbles: true, cancelable: true }));
  });
  await Page.Press("Shift");
  await Sleep(500);
  Check((await Polls(Page)) === Paused, "Insert, the keypad's Ins and Shift alone leave the pause as it is");
  await Page.Press("x");
  await Sleep(300);
  Check((await Polls(Page)) > Paused, "the next key goes on");

  // "c" wipes the trail.
  const Before = CountColour(await ReadPicture(Page), LightCyan);
  await Page.Press("c");
  const Wiped = await WaitForPicture(Page, (P) => CountColour(P, LightCyan) < Before / 2, 5);
  Check(Wiped !== null, `"c" wipes the trail (${Before} light-cyan pixels, then ${Wiped && CountColour(Wiped, LightCyan)})`);

  // Held down, "c" repeats as a keyboard does: each copy wipes the trail, so only
  // a short piece of it is ever seen while the orbit goes on; let go, it grows.
  await Sleep(1500);
  const Grew = CountColour(await ReadPicture(Page), LightCyan);
  const HeldFrom = await Polls(Page);
  const WhileHeld = [];
  await Page.KeyDown("c");
  for (let Repeat = 0; Repeat < 30; Repeat++) {
    await Sleep(33);
    await Page.KeyDown("c");
    if (Repeat % 6 === 5) WhileHeld.push(CountColour(await ReadPicture(Page), LightCyan));
  }
  await Page.KeyUp("c");
  const HeldPasses = (await Polls(Page)) - HeldFrom;
  Check(WhileHeld.every((Count) => Count < Grew / 3) && HeldPasses > 2000,
    `held "c" keeps the trail short while the orbit goes on (${Grew} light-cyan pixels before; ${WhileHeld.join(", ")} ` +
    `while held; ${HeldPasses} passes)`);
  const Released = await WaitForPicture(Page, (P) => CountColour(P, LightCyan) > 2 * Math.max(...WhileHeld), 5);
  Check(Released !== null, "let go, the trail grows again");

  // "n" goes on to the next scene, until the credits: as many scenes as the
  // program has, the last sweeping its area in light red.
  // Two keys in one go keep their order: "n" ends scene 1, "x" the caption of
  // scene 2, whose orbit starts at once.
  // The new orbit's trail is short only for a moment, which a busy machine can
  // let a reading of the picture miss: the page looks at every frame it shows.
  const Before2 = await Polls(Page);
  await Page.Evaluate(([Sun, Start, Caption]) => {
    window.OrbitsScene2 = false;
    const Present = OrbitsPage.Present;
    const Context = document.getElementById("picture").getContext("2d");
    const Count = (X1, Y1, X2, Y2, [R, G, B]) => {
      const Data = Context.getImageData(X1, Y1, X2 - X1 + 1, Y2 - Y1 + 1).data;
      let Found = 0;
      for (let I = 0; I < Data.length; I += 4) if (Data[I] === R && Data[I + 1] === G && Data[I + 2] === B) Found++;
      return Found;
    };
    OrbitsPage.Present = function () {
      const Shown = Present.apply(this, arguments);
      if (Count(423, 132, 423, 132, Sun) === 1 && Count(468, 131, 468, 131, Start) === 1 &&
          Count(80, 7 * 14, 537, 9 * 14 - 1, Caption) === 0 && Count(80, 7, 537, 257, Start) < 200) {
        window.OrbitsScene2 = true;
        OrbitsPage.Present = Present;
      }
      return Shown;
    };
    const Target = document.activeElement || document.body;
    for (const [Code, Key] of [["KeyN", "n"], ["KeyX", "x"]])
      Target.dispatchEvent(new KeyboardEvent("keydown", { code: Code, key: Key, bubbles: true, cancelable: true }));
  }, [PaletteRgb[Yellow], PaletteRgb[LightCyan], PaletteRgb[LightGrey]]);
  const Scene2 = await WaitFor(Page, () => window.OrbitsScene2 || null, 10);
  const GoneOn = await WaitFor(Page, (Target) => Module._WebPolls() > Target || null, 10, Before2 + 1000);
  Check(Scene2 !== null && GoneOn !== null,
    '"n" and "x" in one go keep their order: scene 2\'s orbit starts at once, with no caption left');
  let Scenes = 2, LastSwept = false;
  for (;;) {
    await Page.Press("n");
    const Next = await WaitForPicture(Page, (P) => CaptionIsUp(P) || CreditsAreUp(P), 10);
    if (Next === null) return Check(false, `"n" in scene ${Scenes} brings a caption or the credits`);
    if (CreditsAreUp(Next)) break;
    if (++Scenes > 10) return Check(false, "the scenes come to an end");
    await Page.Press("x");
    LastSwept = (await WaitForPicture(Page, (P) => CountColour(P, LightRed) > 1000, 4)) !== null;
  }
  Check(Scenes > 1 && LastSwept, `after ${Scenes} scenes the credits come up; the last sweeps its area in light red`);
  const Credits = await ReadPicture(Page);
  CheckText(Credits, 4, 20, "Velquarnostimbrel", Yellow, "credits");
  CheckText(Credits, 20, 13, "Press N for next; Press and hold down C for animation", LightGrey, "prompt line on the credits");
  await Page.Press("x");
  await CheckEnded(Page, "4-ended", "a key on the credits ends the program");
  await ClosePage(Page, Errors);
}

// 5,000 passes a second within 2 %, over two seconds. The clock lets a stall of
// the machine go rather than race to catch up, so a busy machine can cost a
// window some passes: up to three windows are tried, and none may run fast.
async function CheckPace(Page) {
  const Counts = () => Page.Evaluate(() => [Module._WebPolls(), Module._WebPresents(), performance.now()]);
  const Rates = [];
  for (let Window = 0; Window < 3; Window++) {
    const Start = await Counts();
    await Sleep(2000);
    const End = await Counts();
    const Seconds = (End[2] - Start[2]) / 1000;
    Current.Figures.Passes = (End[0] - Start[0]) / Seconds;
    Current.Figures.Frames = (End[1] - Start[1]) / Seconds;
    Rates.push(Math.round(Current.Figures.Passes));
    if (Math.abs(Current.Figures.Passes - 5000) <= 100 || Current.Figures.Passes > 5100) break;
  }
  Check(Math.abs(Current.Figures.Passes - 5000) <= 100,
    `the orbit keeps its pace: ${Rates.join(", then ")} passes a second (5,000 within 2 %), ` +
    `${Math.round(Current.Figures.Frames)} frames a second`);
}

// The one line the page shows once the program has ended or could not start, and
// only that: the picture, the buttons and the help are gone.
function WaitForMessage(Page, Seconds = 10) {
  return WaitFor(Page, () => {
    const Text = document.getElementById("message").textContent;
    return Text && document.body.innerText.trim() === Text.trim() ? Text : null;
  }, Seconds);
}

async function CheckEnded(Page, Shot, What) {
  const Ended = await WaitForMessage(Page);
  Check(Ended !== null && /ended/.test(Ended) && /[Rr]eload/.test(Ended), `${What}: the picture gives way to "${Ended}"`);
  await Screenshot(Page, Shot, [], []);
}

async function BreakOnTitle(Engine, Url, Errors) {
  const Page = await OpenPage(Engine, Url);
  if (!Check((await WaitForPicture(Page, TitleIsUp, 20)) !== null, "reloaded, the title comes up again")) return;
  // What the browser costs while the title waits for a key (the browser has
  // settled by now).
  await Sleep(1000);
  const Before = await Activity(Page);
  Current.Figures.IdleCpu = await ProcessorShare(Engine, 3);
  const After = await Activity(Page);
  Check(After.every((Count, I) => Count === Before[I]),
    `the title wait sleeps: no key poll, frame or timer in 3 s (${After.map((Count, I) => Count - Before[I]).join(", ")})`);
  await Page.Press("Control+Pause");
  // The text cursor stands on row 14, after the title's last line.
  const Broken = await WaitForPicture(Page, (P) => CellOf(P, 15, 1).Colours.has(LightMagenta), 10);
  if (!Check(Broken !== null, "Ctrl+Pause breaks the program")) return;
  CheckText(Broken, 14, 1, "*Break*", LightMagenta, "break");
  CheckText(Broken, 15, 1, "Hit any key to return to system", LightMagenta, "break");
  await Sleep(700);  // the pause before the last key wait
  await Page.Press("x");
  await CheckEnded(Page, "5-break", "a key after the break ends the program");
  await ClosePage(Page, Errors);
}

// ---- The page around the picture

// Where an element of the page is, in CSS pixels; null if it is not shown.
const RectOf = (Page, Id) => Page.Evaluate((Id) => {
  const Element = document.getElementById(Id);
  if (!Element || Element.hidden) return null;
  const R = Element.getBoundingClientRect();
  return R.width > 0 ? { Left: R.left, Top: R.top, Right: R.right, Bottom: R.bottom } : null;
}, Id);
const Centre = (Box) => [(Box.Left + Box.Right) / 2, (Box.Top + Box.Bottom) / 2];
const Overlaps = (A, B) => A.Left < B.Right - 0.5 && B.Left < A.Right - 0.5 && A.Top < B.Bottom - 0.5 && B.Top < A.Bottom - 0.5;
const Inside = (A, B) => A.Left >= B.Left - 0.5 && A.Top >= B.Top - 0.5 && A.Right <= B.Right + 0.5 && A.Bottom <= B.Bottom + 0.5;

// The help line and the four buttons: real buttons with names, at least 44 CSS
// pixels each way, inside the window and off the picture.
async function CheckHelpAndButtons(Page, Where) {
  const Layout = await Page.Evaluate(() => {
    const BoxOf = (Element) => { const R = Element.getBoundingClientRect(); return { Left: R.left, Top: R.top, Right: R.right, Bottom: R.bottom }; };
    return {
      Window: { Left: 0, Top: 0, Right: innerWidth, Bottom: innerHeight },
      Picture: BoxOf(document.getElementById("picture")),
      Help: BoxOf(document.getElementById("help")),
      HelpText: document.getElementById("help").textContent,
      Buttons: [...document.querySelectorAll("button")].map((B) => Object.assign(BoxOf(B), { Name: B.textContent, Type: B.type })),
    };
  });
  const { Window, Picture, Buttons } = Layout;
  const Names = Buttons.map((B) => B.Name).join(", ");
  Check(Buttons.length === 4 && Buttons.every((B) => B.Type === "button") && /Next.*\bN\b/.test(Names) &&
    /Clear.*\bC\b/.test(Names) && /Pause/.test(Names) && /End/.test(Names), `${Where}: buttons ${Names}`);
  Check(Buttons.every((B) => B.Right - B.Left >= 44 && B.Bottom - B.Top >= 44),
    `${Where}: every button is at least 44 CSS pixels each way (${Buttons.map((B) => `${Math.round(B.Right - B.Left)}x${Math.round(B.Bottom - B.Top)}`).join(" ")})`);
  Check([...Buttons, Layout.Help].every((B) => !Overlaps(B, Picture) && Inside(B, Window)),
    `${Where}: the buttons and the help lie inside the window (${Window.Right}x${Window.Bottom}), off the picture`);
  Check(/[Tt]ap the picture/.test(Layout.HelpText) && /Num Lock/.test(Layout.HelpText) && /Break/.test(Layout.HelpText) &&
    /Next \(N\)/.test(Layout.HelpText) && /Clear \(C\)/.test(Layout.HelpText),
    `${Where}: the help says how to start, go on, pause and end`);
  Check(Inside(Picture, Window), `${Where}: the picture lies inside the window (${Math.round(Picture.Right - Picture.Left)}x${Math.round(Picture.Bottom - Picture.Top)})`);
  return { Picture, Buttons };
}

// ---- Touch

// Counts the key and pointer events the page gets, by kind.
function WatchInput() {
  window.OrbitsInput = { Keys: 0, Pointers: {} };
  for (const Name of ["keydown", "keyup", "keypress"]) addEventListener(Name, () => window.OrbitsInput.Keys++, true);
  addEventListener("pointerdown", (Event) => {
    window.OrbitsInput.Pointers[Event.pointerType] = (window.OrbitsInput.Pointers[Event.pointerType] || 0) + 1;
  }, true);
}

// Taps the middle of the picture or of a button.
async function TapOn(Page, Id) {
  const Box = await RectOf(Page, Id);
  if (!Box) throw new Error(`no ${Id} to tap`);
  await Page.Tap(...Centre(Box));
}

const SceneIsUp = (P) => P.At(423, 132) === Yellow && !CellOf(P, 8, 15).Colours.has(LightGrey);
const Trail = (P) => CountColour(P, LightCyan) + CountColour(P, LightRed);

// Clear held down: the trail is wiped again and again while the finger stays, and
// grows once it is lifted.
async function HoldClear(Page, What) {
  await Page.TouchDown(...Centre(await RectOf(Page, "clear")));
  await Sleep(900);
  const Held = [];
  for (let I = 0; I < 4; I++) {
    Held.push(Trail(await ReadPicture(Page)));
    await Sleep(120);
  }
  await Page.TouchUp();
  await Sleep(1000);
  const Lifted = Trail(await ReadPicture(Page));
  Check(Lifted > 5 * Math.max(...Held),
    `${What}: Clear held keeps the trail short (${Held.join(", ")} pixels), lifted it grows (${Lifted})`);
}

// The whole program by touch alone on a phone held upright, no key at all: a tap
// on the picture for any key, the buttons for N, a held C, Pause and the end. The
// engine's driver sends touch where it can; the events' own pointerType says what
// the page got.
async function TouchSession(Engine, Url, Errors) {
  const Phone = { Width: 390, Height: 844, Touch: true, Scale: 2 };
  const Page = await OpenPage(Engine, Url, Phone);
  await Page.Evaluate(WatchInput);
  if (!Check((await WaitForPicture(Page, TitleIsUp, 20)) !== null, "touch: the title comes up on a phone held upright")) return;
  await CheckHelpAndButtons(Page, "phone held upright");
  await Screenshot(Page, "6-phone-upright", [], []);
  await TapOn(Page, "picture");
  if (!Check((await WaitForPicture(Page, CaptionIsUp, 10)) !== null, "touch: a tap on the title brings the caption of scene 1")) return;
  let Scenes = 1;
  for (;;) {
    await TapOn(Page, "picture");
    if (!Check((await WaitForPicture(Page, SceneIsUp, 10)) !== null, `touch: a tap on the caption starts scene ${Scenes}`)) return;
    await HoldClear(Page, `touch, scene ${Scenes}`);
    if (Scenes === 1) {
      // Pause, then a tap on the picture goes on.
      await TapOn(Page, "pause");
      await Sleep(200);
      const Paused = await SleepsFor(Page, 500);
      const At = await Polls(Page);
      await TapOn(Page, "picture");
      await Sleep(300);
      Check(Paused && (await Polls(Page)) > At, "touch: Pause pauses the program, a tap on the picture goes on");
    }
    await TapOn(Page, "next");
    const Next = await WaitForPicture(Page, (P) => CaptionIsUp(P) || CreditsAreUp(P), 10);
    if (!Check(Next !== null, `touch: Next in scene ${Scenes} brings ${CreditsAreUp(Next || { At: () => -1 }) ? "the credits" : "a caption"}`)) return;
    if (CreditsAreUp(Next)) break;
    if (++Scenes > 10) return Check(false, "touch: the scenes come to an end");
  }
  Check(Scenes > 1, `touch: Next goes through the ${Scenes} scenes to the credits`);
  await TapOn(Page, "picture");
  await CheckEnded(Page, "7-phone-ended", "touch: a tap on the credits ends the program");
  const Input = await Page.Evaluate(() => window.OrbitsInput);
  const Kinds = Object.keys(Input.Pointers);
  Check(Input.Keys === 0, `touch: the whole session had no key event (${Input.Keys})`);
  if (Kinds.length === 1 && Kinds[0] === "touch") Check(true, "touch: every press came as touch");
  else Engine.Notes.add(`its driver's touch actions reach the page as ${Kinds.join(" and ")} pointers: touch input is not checked, the touch session ran with those`);
  await ClosePage(Page, Errors);

  // End, pressed on the title, breaks the program; a tap ends it.
  const Again = await OpenPage(Engine, Url, Phone);
  if (!Check((await WaitForPicture(Again, TitleIsUp, 20)) !== null, "touch: the title comes up again")) return;
  await TapOn(Again, "end");
  const Broken = await WaitForPicture(Again, (P) => CellOf(P, 15, 1).Colours.has(LightMagenta), 10);
  if (!Check(Broken !== null, "touch: End breaks the program")) return;
  CheckText(Broken, 14, 1, "*Break*", LightMagenta, "touch: break");
  CheckText(Broken, 15, 1, "Hit any key to return to system", LightMagenta, "touch: break");
  await Sleep(700);
  await TapOn(Again, "picture");
  await CheckEnded(Again, "8-touch-break", "touch: a tap after the break ends the program");
  await ClosePage(Again, Errors);
}

// On a phone held sideways the picture takes the whole height, the buttons beside it.
async function PhoneSideways(Engine, Url, Errors) {
  const Page = await OpenPage(Engine, Url, { Width: 844, Height: 390, Touch: true, Scale: 2 });
  if (Check((await WaitForPicture(Page, TitleIsUp, 20)) !== null, "the title comes up on a phone held sideways")) {
    const { Picture } = await CheckHelpAndButtons(Page, "phone held sideways");
    Check(Math.round(Picture.Bottom - Picture.Top) === 390, `held sideways, the picture takes the whole height (${Math.round(Picture.Bottom - Picture.Top)})`);
    await Screenshot(Page, "9-phone-sideways", [], []);
  }
  await ClosePage(Page, Errors);
}

// ---- Buttons with a mouse and the keyboard

async function PauseAndEndButtons(Engine, Url, Errors) {
  const Page = await OpenPage(Engine, Url);
  const Click = async (Id) => Page.Click(...Centre(await RectOf(Page, Id)));
  if (!Check((await WaitForPicture(Page, TitleIsUp, 20)) !== null, "buttons: the title comes up")) return;
  await Click("picture");
  await WaitForPicture(Page, CaptionIsUp, 10);
  await Click("picture");
  if (!Check((await WaitForPicture(Page, SceneIsUp, 10)) !== null, "buttons: clicks on the picture lead to scene 1")) return;
  await Click("pause");
  await Sleep(300);
  const Paused = await Polls(Page);
  const Pressed = () => Page.Evaluate(() => document.getElementById("pause").getAttribute("aria-pressed"));
  Check((await SleepsFor(Page, 700)) && (await Pressed()) === "true",
    "the Pause button pauses the program, which sleeps until an event, and shows it pressed");
  await Click("pause");
  await Sleep(300);
  const GoneOn = await Polls(Page);
  Check(GoneOn > Paused && (await Pressed()) === "false", "pressed again, it goes on");
  await Page.Press("Control+NumLock");
  await Sleep(300);
  const PausedAgain = await Polls(Page);
  await Sleep(300);
  Check((await Polls(Page)) === PausedAgain && (await Pressed()) === "true", "Ctrl+Num Lock shows on the Pause button too");
  await Page.Press("x");
  await Sleep(300);
  Check((await Polls(Page)) > PausedAgain && (await Pressed()) === "false",
    "after a click on a button the keyboard still reaches the program: a key goes on");
  // The keyboard's way to a button: Tab from the picture, then Enter. Other keys
  // there are the program's.
  await Page.Press("Tab");
  const Focused = await Page.Evaluate(() => document.activeElement.id);
  await Page.Press("Enter");
  Check(Focused === "next" && (await WaitForPicture(Page, CaptionIsUp, 10)) !== null,
    `Tab from the picture reaches the Next button (${Focused}), Enter there brings the caption of scene 2`);
  await Page.Press("x");
  Check((await WaitForPicture(Page, SceneIsUp, 10)) !== null, "a key with the focus on a button is the program's: scene 2 starts");
  await Click("end");
  const Said = await WaitFor(Page, () => {
    const Text = document.getElementById("said").textContent;
    return /Hit any key/.test(Text) ? Text : null;
  }, 10);
  Check(Said !== null && /\*Break\*/.test(Said), `the End button breaks the program ("${Said}")`);
  await Sleep(700);  // the pause before the last key wait
  Check(await SleepsFor(Page, 500), "the wait for the last key sleeps until an event");
  await Click("picture");
  await CheckEnded(Page, "10-end-button", "a click after the break ends the program");
  await ClosePage(Page, Errors);
}

// ---- Embedded in another site's page

// The README's <iframe> snippet, as a course page on another origin would use it.
function ReadmeFrame(Url) {
  const Readme = fs.readFileSync(path.join(__dirname, "..", "README.md"), "utf8");
  const Snippet = (Readme.match(/<iframe[\s\S]*?<\/iframe>/) || [""])[0];
  return Snippet.replace('src="orbits.html"', `src="${Url}"`);
}

async function EmbeddedInFrame(Engine, Url, Errors) {
  const Snippet = ReadmeFrame(Url);
  if (!Check(Snippet.includes(Url), "the README has an <iframe> snippet for orbits.html")) return;
  const Host = http.createServer((Request, Response) => {
    Response.writeHead(200, { "Content-Type": "text/html" });
    Response.end(`<!doctype html><title>Course page</title><p>Your answer: <input id="answer"></p>${Snippet}` +
      '<script>document.querySelector("iframe").addEventListener("load", () => { window.FrameLoaded = true; });</script>');
  });
  await new Promise((Resolve) => Host.listen(0, "127.0.0.1", Resolve));
  const Page = await OpenPage(Engine, `http://127.0.0.1:${Host.address().port}/`);
  try {
    // The focus is looked at from the host page, before a look into the frame:
    // a driver may give the focus to a frame it looks into.
    const Loaded = await WaitFor(Page, () => window.FrameLoaded || null, 20);
    await Sleep(1000);
    const [HostFocus, HostHasFocus] = await Page.Evaluate(() => [document.activeElement.tagName, document.hasFocus()]);
    const Frame = await Page.InFrame("iframe");
    if (!Check(Loaded && (await WaitForPicture(Frame, TitleIsUp, 20)) !== null, "in a frame on another origin the title comes up")) return;
    Check(HostFocus !== "IFRAME" && HostHasFocus,
      `in a frame the page takes no focus on load (the host page keeps it, on ${HostFocus})`);
    await Page.Click(...Centre(await RectOf(Page, "answer")));
    for (const Key of "abc x") await Page.Press(Key === " " ? "Space" : Key);
    const Answer = await Page.Evaluate(() => document.getElementById("answer").value);
    Check(Answer === "abc x" && TitleIsUp(await ReadPicture(Frame)),
      `typing into the host page's field goes there ("${Answer}"), not to the program`);
    // A click on the frame's help line, in the host page's pixels.
    const FrameBox = await Page.Evaluate(() => { const R = document.querySelector("iframe").getBoundingClientRect(); return [R.left, R.top]; });
    const Help = await RectOf(Frame, "help");
    const [X, Y] = Centre(Help);
    await Page.Click(FrameBox[0] + X, FrameBox[1] + Y);
    await Page.Press("x");
    Check((await WaitForPicture(Frame, CaptionIsUp, 10)) !== null, "after a click in the frame its keys go to the program");
    // Back in the host page, then a click on the picture: that is a key, and from
    // then on the keys are the program's again.
    await Page.Click(...Centre(await RectOf(Page, "answer")));
    const Picture = await RectOf(Frame, "picture");
    const [PictureX, PictureY] = Centre(Picture);
    await Page.Click(FrameBox[0] + PictureX, FrameBox[1] + PictureY);
    const Scene = await WaitForPicture(Frame, SceneIsUp, 10);
    await Page.Press("n");
    Check(Scene !== null && (await WaitForPicture(Frame, CaptionIsUp, 10)) !== null &&
      (await Page.Evaluate(() => document.getElementById("answer").value)) === "abc x",
    "a click on the picture in the frame is a key and takes the keys: N goes to scene 2");
  } finally {
    await ClosePage(Page, Errors);
    Host.close();
  }
}

// ---- Screen readers

// What the program wrote, as the page gives it to screen readers: the polite live
// region's lines, the status line, and the names and roles of the tree.
async function AccessibilityTree(Engine, Url, Errors) {
  const Page = await OpenPage(Engine, Url);
  const Said = () => Page.Evaluate(() => [...document.getElementById("said").children].map((Line) => Line.textContent));
  const WaitForSaid = async (Pattern) => {
    for (const Until = Date.now() + 10000; Date.now() < Until; await Sleep(100)) {
      const Lines = await Said();
      if (Pattern.test(Lines.join("\n"))) return Lines;
    }
    return Said();
  };
  if (!Check((await WaitForPicture(Page, TitleIsUp, 20)) !== null, "screen reader: the title comes up")) return;
  const TitleLines = ["Velquarnostimbrel", "by", "Korvelmistrun", "Software for page 45", "Motion of planets and comets"];
  const Title = await WaitForSaid(/Korvelmistrun/);
  Check(TitleLines.every((Line) => Title.includes(Line)), `the live region holds the title's lines (${Title.join(" | ")})`);
  const Region = await Page.Evaluate(() => document.getElementById("said").getAttribute("aria-live"));
  Check(Region === "polite", "the program's text is in a polite live region");
  // The engine's own accessibility tree: the picture and the buttons by role and name.
  const PictureName = await Page.Evaluate(() => document.getElementById("picture").getAttribute("aria-label"));
  Check(/Motion of planets and comets/.test(PictureName || "") && await Page.HasAccessible("application", PictureName),
    `the tree holds the picture as an application named "${PictureName}"`);
  const Missing = [];
  for (const Name of ["Next (N)", "Clear (C)", "Pause", "End"]) if (!(await Page.HasAccessible("button", Name))) Missing.push(Name);
  Check(Missing.length === 0, `the tree holds the buttons with their names${Missing.length ? ` (not ${Missing.join(", ")})` : ""}`);
  if (Page.AccessibleNames) {
    const Names = await Page.AccessibleNames();
    Check(TitleLines.every((Line) => Names.includes(Line)), "the tree holds the title's lines as text");
  } else {
    Engine.Notes.add("its driver gives roles and names, not the tree's text: the program's lines are checked in the live region");
  }
  await Page.Press("x");
  const Caption = await WaitForSaid(/focal points/);
  Check(["Planets move in elliptical orbits, with", "the Sun at one of the focal points...",
    "Press N for next; Press and hold down C for animation"].every((Line) => Caption.some((Said) => Said.includes(Line.trim()))) &&
    !Caption.includes("Korvelmistrun"), "then it holds the caption and the prompt line, and not the title");
  await Page.Press("Control+Pause");
  const Broken = await WaitForSaid(/Hit any key/);
  Check(Broken.some((Line) => /\*Break\*/.test(Line)) && !Broken.some((Line) => /focal points/.test(Line)),
    "after Ctrl+Break it holds the break message");
  await Sleep(700);
  await Page.Press("x");
  const Ended = await WaitForMessage(Page);
  const Status = await Page.Evaluate(() => document.getElementById("message").getAttribute("role"));
  Check(Status === "status" && /The program has ended/.test(Ended || "") &&
    !(await Page.Evaluate(() => [...document.querySelectorAll("button")].some((B) => B.offsetParent !== null))),
  `the end is announced in a status line, the buttons gone ("${Ended}")`);
  await ClosePage(Page, Errors);
}

// ---- Opened from a file, and when it cannot start

const PageFile = () => path.resolve(SiteDir, "orbits.html");
const FileUrl = (File) => "file://" + File.split(path.sep).map(encodeURIComponent).join("/");

// The page as one file (script and program inside), opened from a file URL as a
// downloaded copy would be, with no server.
async function FromFile(Engine, Url, Errors) {
  const Page = await OpenPage(Engine, FileUrl(PageFile()));
  const Title = await WaitForPicture(Page, TitleIsUp, 20);
  if (Check(Title !== null, `the single file ${path.basename(PageFile())} opened from a file: URL shows the title`)) {
    Current.Figures.Size = fs.statSync(PageFile()).size;
    Current.Figures.FirstPictureFromFile = await Page.Evaluate(() => OrbitsPage.FirstPictureAt());
    await CheckBrowserKeys(Page);
    await Page.Press("Insert");
    Check((await WaitForPicture(Page, CaptionIsUp, 10)) !== null, "from a file, Insert on the title brings the caption");
    await CheckProgramKeys(Page);
  }
  await ClosePage(Page, Errors);
}

// Keydowns given to the page where the focus is: which it leaves to the browser
// (true) and which it takes (false).
const Given = (Page, Keys) => Page.Evaluate((Keys) => Keys.map(([Code, Key, More]) => {
  const Target = document.activeElement || document.body;
  return Target.dispatchEvent(new KeyboardEvent("keydown", Object.assign({ code: Code, key: Key, bubbles: true, cancelable: true }, More)));
}), Keys);
const KeyName = ([Code, , More]) => (More.ctrlKey ? "Ctrl+" : "") + (More.shiftKey ? "Shift+" : "") + (More.altKey ? "Alt+" : "") +
  (More.metaKey ? "Meta+" : "") + Code;

// Every key the browser keeps reaches it, and the title stays.
async function CheckBrowserKeys(Page) {
  const Ctrl = { ctrlKey: true }, Alt = { altKey: true };
  const Keys = [
    ...["F1", "F3", "F5", "F6", "F7", "F10", "F11", "F12"].map((Code) => [Code, Code, {}]),
    ..."DEFGHJKLNOPQRSTUW".split("").map((Letter) => ["Key" + Letter, Letter.toLowerCase(), Ctrl]),
    ["KeyA", "A", { ctrlKey: true, shiftKey: true }], ["KeyZ", "Z", { ctrlKey: true, shiftKey: true }],
    ...["1", "3", "4", "5", "6", "7", "8", "9"].map((Digit) => ["Digit" + Digit, Digit, Ctrl]),
    ...[["Tab", "Tab"], ["PageUp", "PageUp"], ["PageDown", "PageDown"], ["F4", "F4"], ["Minus", "-"], ["Equal", "="],
      ["NumpadAdd", "+"], ["NumpadSubtract", "-"], ["Digit0", "0"], ["Numpad0", "0"]].map(([Code, Key]) => [Code, Key, Ctrl]),
    ...[["F4", "F4"], ["ArrowLeft", "ArrowLeft"], ["ArrowRight", "ArrowRight"], ["Home", "Home"], ["KeyD", "d"],
      ["KeyE", "e"], ["KeyF", "f"]].map(([Code, Key]) => [Code, Key, Alt]),
    ["KeyA", "a", { metaKey: true }], ["Space", " ", { metaKey: true }],
  ];
  const Left = await Given(Page, Keys);
  await Sleep(300);
  const Taken = Keys.filter((_, I) => !Left[I]).map(KeyName);
  Check(Taken.length === 0 && TitleIsUp(await ReadPicture(Page)),
    `the ${Keys.length} keys the browser keeps reach it, and the title stays${Taken.length ? ` (taken: ${Taken.join(" ")})` : ""}`);
}

// Keys that are the program's, which the browser never sees.
async function CheckProgramKeys(Page) {
  const Ctrl = { ctrlKey: true };
  const Keys = [["F2", "F2", {}], ["F4", "F4", {}], ["F8", "F8", {}], ["F9", "F9", {}], ["KeyA", "a", Ctrl], ["KeyC", "c", Ctrl], ["Digit2", "2", Ctrl],
    ["KeyN", "n", { altKey: true }], ["Space", " ", {}], ["ArrowUp", "ArrowUp", {}], ["ArrowDown", "ArrowDown", {}],
    ["ArrowLeft", "ArrowLeft", {}], ["ArrowRight", "ArrowRight", {}], ["PageUp", "PageUp", {}], ["PageDown", "PageDown", {}],
    ["Home", "Home", {}], ["End", "End", {}], ["Backspace", "Backspace", {}], ["Enter", "Enter", {}]];
  const Left = await Given(Page, Keys);
  const Kept = Keys.filter((_, I) => Left[I]).map(KeyName);
  Check(Kept.length === 0, `the page takes the program's ${Keys.length} keys from the browser${Kept.length ? ` (left: ${Kept.join(" ")})` : ""}`);
}

// One plain sentence, and nothing else left on the page.
async function StartErrors(Engine) {
  const Whole = fs.readFileSync(PageFile(), "utf8");
  const Wasm = "data:application/octet-stream;base64,AGFzbQ";
  const Folder = fs.mkdtempSync(path.join(require("os").tmpdir(), "orbits-page-"));
  const Cases = [
    ["cut short, as by an interrupted download", Whole.slice(0, Math.floor(Whole.length * 0.6)), /incomplete.*download/],
    ["with its program damaged", Whole.replace(Wasm, Wasm.replace("AGFzbQ", "AAAAAA")), /damaged.*download/],
    // As a browser without WebAssembly sees it: gone before any script of the page.
    ["in a browser without WebAssembly", Whole.replace("<head>", "<head><script>delete window.WebAssembly;</script>"), /no WebAssembly/],
  ];
  try {
    for (const [What, Text, Expected] of Cases) {
      const File = path.join(Folder, "orbits.html");
      fs.writeFileSync(File, Text);
      const Page = await OpenPage(Engine, FileUrl(File));
      const Message = await WaitForMessage(Page);
      const Sentences = Message === null ? 0 : Message.replace("orbits.html", "").split(/[.!?](\s|$)/).filter((S) => S && S.trim()).length;
      Check(Message !== null && Expected.test(Message) && Sentences === 1 && !/ASSERTIONS|Aborted|abort\(/.test(Message),
        `the page ${What} says so in one sentence, alone on the page ("${Message}")`);
      await Page.Close();  // its errors are the case's own
    }
  } finally {
    fs.rmSync(Folder, { recursive: true, force: true });
  }
}

// What the browser costs with a blank page, to set the figure of the key wait against.
async function BlankPage(Engine) {
  const Page = await OpenPage(Engine, "about:blank");
  await Sleep(300);
  Current.Figures.BlankCpu = await ProcessorShare(Engine, 3);
  await Page.Close();
}

// All the checks in one engine; a summary line of its figures.
async function CheckEngine(Name, Url) {
  Current = { Name, Failures: 0, Figures: {} };
  fs.mkdirSync(path.join(ShotsDir, Name), { recursive: true });
  const Started = Date.now();
  let Engine;
  try {
    Engine = await OpenEngine(Name, ModulesDir, path.join(ShotsDir, Name, "driver.log"));
  } catch (Error) {
    Check(false, `the browser starts (${Error.message})`);
    Current.Seconds = (Date.now() - Started) / 1000;
    return Current;
  }
  Current.Version = Engine.Version;
  const Errors = [], Crashes = [];
  try {
    const Runs = [TitleCaptionScenes, BreakOnTitle, FromFile, TouchSession, PhoneSideways, PauseAndEndButtons,
      EmbeddedInFrame, AccessibilityTree];
    const Only = (process.env.ORBITS_PAGE_CHECKS || "").split(/[\s,]+/).filter(Boolean);
    for (const Run of Runs) {
      if (Only.length > 0 && !Only.includes(Run.name)) continue;
      try {
        await Run(Engine, Url, Errors);
      } catch (Error) {
        if (!Engine.Crashed()) throw Error;
        // The engine itself failed (WebKitGTK's page process, under a busy machine,
        // now and then stops on an assertion of its own): said in the figures' line,
        // with the same checks once more in a fresh browser.
        Crashes.push(Run.name);
        const Notes = Engine.Notes;
        await Engine.Close().catch(() => {});
        Engine = await OpenEngine(Name, ModulesDir, path.join(ShotsDir, Name, `driver-${Crashes.length}.log`));
        Engine.Notes = Notes;
        await Run(Engine, Url, Errors);
      }
    }
    if (Only.length === 0 || Only.includes("BreakOnTitle")) await BlankPage(Engine);
    Check(Errors.length === 0, "no errors on the page" + (Errors.length ? `: ${Errors.slice(0, 3).join("; ")}` : ""));
    if (Only.length === 0 || Only.includes("StartErrors")) await StartErrors(Engine);
  } catch (Error) {
    Check(false, `the checks run to the end (${Error.stack || Error})`);
  } finally {
    Current.Notes = [...Engine.Notes];
    if (Crashes.length) Current.Notes.unshift(`ITS PAGE PROCESS CRASHED in ${Crashes.join(", ")} (see ${path.join(ShotsDir, Name)}/driver*.log); those checks ran again in a new browser`);
    await Engine.Close().catch(() => {});
  }
  Current.Seconds = (Date.now() - Started) / 1000;
  return Current;
}

function Summary(Result) {
  const { Passes, Frames, RetraceFrames, FirstPicture, FirstPictureFromFile, IdleCpu, BlankCpu } = Result.Figures;
  const Figure = (Value, Unit, Digits = 0) => (Value === undefined ? "?" : Value.toFixed(Digits)) + Unit;
  return `${Result.Name} ${Result.Version || ""}: ${Result.Failures === 0 ? "passed" : `FAILED (${Result.Failures} checks)`}, ` +
    `${Figure(Passes, " passes")} and ${Figure(Frames, " frames")} a second (retracing ${Figure(RetraceFrames, " frames")}), first picture at ${Figure(FirstPicture, " ms")} (from a file ${Figure(FirstPictureFromFile, " ms")}), ` +
    `waiting for a key ${Figure(IdleCpu && IdleCpu * 100, " %", 1)} of a core (a blank page ${Figure(BlankCpu && BlankCpu * 100, " %", 1)}), ` +
    `${Result.Seconds.toFixed(1)} s` + (Result.Notes && Result.Notes.length ? `; ${Result.Notes.join("; ")}` : "");
}

// One engine checked here; several at once, each in a process of its own (their
// lines in turn as each ends), then one line of figures for each.
async function Main() {
  if (Engines.length > 1) return CheckInParallel();
  const Server = await Serve(path.resolve(SiteDir));
  const Url = `http://127.0.0.1:${Server.address().port}/`;
  let Result;
  try {
    Result = await CheckEngine(Engines[0], Url);
  } finally {
    Server.close();
  }
  fs.writeFileSync(path.join(ShotsDir, Result.Name, "result.json"), JSON.stringify(Result));
  console.log(Summary(Result));
  return Result.Failures === 0;
}

async function CheckInParallel() {
  const { spawn } = require("child_process");
  const Runs = Engines.map((Name) => new Promise((Resolve) => {
    const Child = spawn(process.execPath, [__filename, SiteDir, Modules, ShotsDir, Name], { stdio: ["ignore", "pipe", "pipe"] });
    process.on("exit", () => Child.kill());
    let Said = "";
    Child.stdout.on("data", (Data) => { Said += Data; });
    Child.stderr.on("data", (Data) => { Said += Data; });
    Child.on("close", () => {
      // Its own lines, less its figures and its verdict, which come at the end.
      process.stdout.write(Said.split("\n").filter((Line) => Line && !Line.startsWith(Name + " ") && !Line.startsWith("web test:"))
        .map((Line) => Line + "\n").join(""));
      let Result;
      try {
        Result = JSON.parse(fs.readFileSync(path.join(ShotsDir, Name, "result.json"), "utf8"));
      } catch (_) {
        Result = { Name, Failures: 1, Figures: {}, Seconds: 0, Notes: ["its checks did not finish"] };
      }
      Resolve(Result);
    });
  }));
  const Results = await Promise.all(Runs);
  for (const Result of Results) console.log(Summary(Result));
  return Results.every((Result) => Result.Failures === 0);
}

// Stopped from outside, it still closes its browsers (on exit).
for (const Signal of ["SIGINT", "SIGTERM", "SIGHUP"]) process.on(Signal, () => process.exit(1));
const Deadline = setTimeout(() => {
  console.error("web test: FAILED (took too long)");
  process.exit(1);
}, 240000);
Main().then((Passed) => {
  clearTimeout(Deadline);
  console.log(Passed ? "web test: passed" : "web test: FAILED");
  process.exit(Passed ? 0 : 1);
}, (Error) => {
  console.error("web test: FAILED:", Error);
  process.exit(1);
});
