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

// Besides the site: sizes.html, the page in a frame whose size a check sets, and
// strict.html, the page under a course site's security policy that lets its
// scripts run but not its program.
const FrameHost = '<!doctype html><title>Sizes</title><link rel="icon" href="data:,"><style>body { margin: 0 } iframe { border: 0; position: absolute; left: 0; top: 0 }</style>' +
  '<iframe id="frame" src="orbits.html" allow="fullscreen" width="320" height="480"></iframe>';
function Serve(Root) {
  const Types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
  const Server = http.createServer((Request, Response) => {
    const Name = decodeURIComponent(new URL(Request.url, "http://x").pathname);
    if (Name === "/sizes.html") {
      Response.writeHead(200, { "Content-Type": "text/html" });
      Response.end(FrameHost);
      return;
    }
    if (Name === "/strict.html" || Name === "/stricter.html") {
      const Policy = Name === "/strict.html" ? "script-src 'unsafe-inline'" : "script-src 'none'";
      Response.writeHead(200, { "Content-Type": "text/html", "Content-Security-Policy": Policy });
      fs.createReadStream(path.join(Root, "orbits.html")).pipe(Response);
      return;
    }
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
    [[1195, 5], [1195, 695]]);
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
  const Parked = await WaitFor(Page, () => OrbitsPage.Parked || null, 10);
  const HiddenAt = await Polls(Page);
  await Sleep(1500);
  const StillHidden = await Polls(Page);
  await SetHidden(false);
  await Sleep(500);
  const [Shown, Lead] = await Page.Evaluate(() => [Module._WebPolls(), Module._WebLead()]);
  Check(Parked !== null && StillHidden === HiddenAt, "while the page is hidden the program does nothing");
  // At its pace it makes 2,500 passes in the half second, and more where it runs
  // ahead with nothing to show (its lead, left out); catching up the 1.5 s it was
  // hidden would make 10,000.
  const AtPace = Shown - StillHidden - 5000 * Math.max(0, Lead);
  Check(Shown > StillHidden && AtPace < 5000,
    `shown again, it goes on at its pace (${Math.round(AtPace)} passes in 0.5 s, leaving out its lead)`);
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

// 5,000 passes a second within 2 %, over two seconds, counted up to the time of
// each reading: with nothing to show (a retraced orbit) the program runs up to two
// seconds ahead of its clock, its lead, and the passes it has made ahead are left
// out. The clock lets a stall of the machine go rather than race to catch up, so a
// busy machine can cost a window some passes: up to three windows are tried, and
// none may run fast, nor further ahead than its lead.
async function CheckPace(Page) {
  const Counts = () => Page.Evaluate(() => [Module._WebPolls(), Module._WebPresents(), performance.now(), Module._WebLead()]);
  const Rates = [];
  let Lead = 0;
  for (let Window = 0; Window < 3; Window++) {
    const Start = await Counts();
    await Sleep(2000);
    const End = await Counts();
    const Seconds = (End[2] - Start[2]) / 1000;
    Lead = Math.max(Lead, Start[3], End[3]);
    Current.Figures.Passes = (End[0] - 5000 * End[3] - (Start[0] - 5000 * Start[3])) / Seconds;
    Current.Figures.Frames = (End[1] - Start[1]) / Seconds;
    Rates.push(Math.round(Current.Figures.Passes));
    if (Math.abs(Current.Figures.Passes - 5000) <= 100 || Current.Figures.Passes > 5100) break;
  }
  Check(Math.abs(Current.Figures.Passes - 5000) <= 100 && Lead <= 2.05,
    `the orbit keeps its pace: ${Rates.join(", then ")} passes a second (5,000 within 2 %), ` +
    `${Math.round(Current.Figures.Frames)} frames a second, at most ${Lead.toFixed(2)} s ahead (2 s at most)`);
}

// The one line the page shows once the program has ended or could not start, and
// only that: the picture, the buttons and the help are gone.
function WaitForMessage(Page, Seconds = 10) {
  return WaitFor(Page, () => {
    const Text = document.getElementById("message").textContent;
    const Again = document.getElementById("again-end");
    const Rest = document.body.innerText.replace(Again && !Again.hidden ? Again.textContent : "", "")
      .replace(document.querySelector("h1").textContent, "");
    return Text && Rest.trim() === Text.trim() ? Text : null;
  }, Seconds);
}

async function CheckEnded(Page, Shot, What) {
  const Ended = await WaitForMessage(Page);
  const Again = await RectOf(Page, "again-end");
  Check(Ended !== null && /ended/.test(Ended) && Again !== null, `${What}: the picture gives way to "${Ended}" and Start again`);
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
// The same once the control has a box: a busy machine can show the picture before
// the page has laid its controls out.
async function LaidOutRectOf(Page, Id, Seconds = 10) {
  const Until = Date.now() + Seconds * 1000;
  for (let Box; ; await Sleep(50)) {
    if ((Box = await RectOf(Page, Id)) || Date.now() > Until) return Box;
  }
}
const Centre = (Box) => [(Box.Left + Box.Right) / 2, (Box.Top + Box.Bottom) / 2];
const Overlaps = (A, B) => A.Left < B.Right - 0.5 && B.Left < A.Right - 0.5 && A.Top < B.Bottom - 0.5 && B.Top < A.Bottom - 0.5;
const Inside = (A, B) => A.Left >= B.Left - 0.5 && A.Top >= B.Top - 0.5 && A.Right <= B.Right + 0.5 && A.Bottom <= B.Bottom + 0.5;

// The help line and the controls: real buttons and choosers with names, at least
// 44 CSS pixels each way where there is room (24, the least for a finger, where the
// controls had to shrink), inside the window and off the picture.
async function CheckHelpAndButtons(Page, Where, Least = 44) {
  const Layout = await Page.Evaluate(() => {
    const BoxOf = (Element) => { const R = Element.getBoundingClientRect(); return { Left: R.left, Top: R.top, Right: R.right, Bottom: R.bottom }; };
    const Shown = (Element) => Element.getClientRects().length > 0;
    return {
      Window: { Left: 0, Top: 0, Right: innerWidth, Bottom: innerHeight },
      Picture: BoxOf(document.getElementById("picture")),
      Help: BoxOf(document.getElementById("help")),
      HelpText: document.getElementById("help").textContent,
      Buttons: [...document.querySelectorAll("#bar button, #bar select")].filter(Shown)
        .map((B) => Object.assign(BoxOf(B), { Name: B.labels && B.labels.length ? B.labels[0].textContent.split(/\s/)[0] : B.textContent, Type: B.type })),
    };
  });
  const { Window, Picture, Buttons } = Layout;
  const Names = Buttons.map((B) => B.Name).join(", ");
  Check(["Next (N)", "Clear (C)", "Pause", "End", "Start again", "Scene", "Speed", "Keys", "Save picture"].every((Name) => Buttons.some((B) => B.Name === Name)) &&
    Buttons.every((B) => /^(button|select-one)$/.test(B.Type)), `${Where}: controls ${Names}`);
  Check(Buttons.every((B) => B.Right - B.Left >= Least && B.Bottom - B.Top >= Least),
    `${Where}: every control is at least ${Least} CSS pixels each way (${Buttons.map((B) => `${Math.round(B.Right - B.Left)}x${Math.round(B.Bottom - B.Top)}`).join(" ")})`);
  Check([...Buttons, Layout.Help].every((B) => (B.Right === B.Left || !Overlaps(B, Picture)) && Inside(B, Window)),
    `${Where}: the controls and the help lie inside the window (${Window.Right}x${Window.Bottom}), off the picture`);
  Check(/[Tt]ap the picture/.test(Layout.HelpText) && /Pause button or key/.test(Layout.HelpText) && /End button/.test(Layout.HelpText) &&
    /Next \(N\)/.test(Layout.HelpText) && /Clear \(C\)/.test(Layout.HelpText),
    `${Where}: the help says how to go on, and names the buttons and the Pause key`);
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
  // At /refused, the same frame without leave to go full screen.
  const Host = http.createServer((Request, Response) => {
    Response.writeHead(200, { "Content-Type": "text/html" });
    const Frame = Request.url === "/refused" ? Snippet.replace(/\s*allow="[^"]*"/, "") : Snippet;
    Response.end(`<!doctype html><title>Course page</title><link rel="icon" href="data:,"><p>Your answer: <input id="answer"></p>${Frame}` +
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
    Check(/allow="fullscreen"/.test(Snippet) && (await RectOf(Frame, "full")) !== null,
      "the README's frame allows full screen, and the page in it shows its Full screen button");
    // A click on the frame beside the picture (or on its help line), in the host
    // page's pixels.
    const FrameBox = await Page.Evaluate(() => { const R = document.querySelector("iframe").getBoundingClientRect(); return [R.left, R.top]; });
    const Beside = await RectOf(Frame, "picture");
    const [X, Y] = Beside.Left >= 4 ? [Beside.Left / 2, Beside.Top + 10] : Centre(await RectOf(Frame, "help"));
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
    const Allowed = await KeysHelpText(Frame);
    const Refused = await OpenPage(Engine, `http://127.0.0.1:${Host.address().port}/refused`);
    await WaitFor(Refused, () => window.FrameLoaded || null, 20);
    const InRefused = await Refused.InFrame("iframe");
    Check((await WaitForPicture(InRefused, TitleIsUp, 20)) !== null && (await RectOf(InRefused, "full")) === null,
      "in a frame that does not allow full screen, the Full screen button is not shown");
    const NotAllowed = await KeysHelpText(InRefused);
    Check(/Full screen/.test(Allowed) && !/[Ff]ull screen/.test(NotAllowed),
      "the keys help tells of full screen in a frame that allows it, and not in one that does not" +
      (/[Ff]ull screen/.test(NotAllowed) ? ` ("${NotAllowed.match(/.*[Ff]ull screen.*/)[0]}")` : ""));
    await ClosePage(Refused, Errors);
  } finally {
    await ClosePage(Page, Errors);
    Host.close();
  }
}

// In a frame sandboxed as learning sites embed it (scripts, and nothing else: no
// downloads), Save picture shows the picture, 1280x960, for the browser's own Save
// image, and its Close button closes it.
async function SandboxedSave(Engine, Url, Errors) {
  const Host = http.createServer((Request, Response) => {
    Response.writeHead(200, { "Content-Type": "text/html" });
    Response.end(`<!doctype html><title>Course page</title><link rel="icon" href="data:,">` +
      `<iframe sandbox="allow-scripts" src="${Url}" width="900" height="600" style="border: 0"></iframe>`);
  });
  await new Promise((Resolve) => Host.listen(0, "127.0.0.1", Resolve));
  const Page = await OpenPage(Engine, `http://127.0.0.1:${Host.address().port}/`);
  try {
    const Frame = await Page.InFrame("iframe");
    if (!Check((await WaitForPicture(Frame, TitleIsUp, 20)) !== null, "in a sandboxed frame the title comes up")) return;
    await Frame.Evaluate(() => document.getElementById("save").click());
    const Kept = await WaitFor(Frame, () => {
      const Dialog = document.getElementById("kept"), Picture = Dialog && Dialog.querySelector("img");
      return Dialog && Dialog.open && Picture.complete && Picture.naturalWidth ? [Picture.naturalWidth, Picture.naturalHeight, Dialog.innerText] : null;
    }, 10);
    Check(Kept !== null && Kept[0] === 1280 && Kept[1] === 960 && /save/i.test(Kept[2]),
      `in a frame that may not download, Save picture shows the picture to keep (${Kept ? `${Kept[0]}x${Kept[1]}` : "nothing"})`);
    await Frame.Evaluate(() => document.getElementById("kept-close").click());
    Check((await Frame.Evaluate(() => document.getElementById("kept").open)) === false, "its Close button closes it");
  } finally {
    await ClosePage(Page, Errors);
    Host.close();
  }
}

// What the keys help says, as shown: opened, read and closed again.
const KeysHelpText = (Page) => Page.Evaluate(() => {
  const Dialog = document.getElementById("keys");
  Dialog.showModal();
  const Text = Dialog.innerText;
  Dialog.close();
  return Text;
});

// The keys help opens at its top, the heading in view and the focus on the dialog
// (or its first item), Close one Tab away, at every size: a laptop's, a small
// one's, a phone's, and a laptop's at 200 %.
async function KeysHelpAtTop(Engine, Url, Errors) {
  for (const [Width, Height, Scale] of [[1280, 800, 1], [1024, 600, 1], [390, 844, 2], [640, 400, 2]]) {
    const Page = await OpenPage(Engine, Url, { Width, Height, Scale });
    const Where = `${Width}x${Height} CSS pixels of ${Scale}`;
    if (!Check((await WaitForPicture(Page, TitleIsUp, 20)) !== null, `keys help: the title comes up at ${Where}`)) return ClosePage(Page, Errors);
    // Where the controls come below the picture, the page scrolls to them first.
    await Page.Evaluate(() => document.getElementById("keys-open").scrollIntoView({ block: "nearest" }));
    await Page.Click(...Centre(await LaidOutRectOf(Page, "keys-open")));
    const Opened = await WaitFor(Page, () => {
      const Dialog = document.getElementById("keys");
      if (!Dialog.open) return null;
      const Box = Dialog.getBoundingClientRect(), Heading = document.getElementById("keys-title").getBoundingClientRect();
      const First = Dialog.querySelector("button, a[href], [tabindex]:not([tabindex='-1'])");
      return { Top: Dialog.scrollTop, Focus: document.activeElement === Dialog ? "the dialog" : document.activeElement === First ? "its first item" : document.activeElement.id || document.activeElement.tagName,
        HeadingShown: Heading.top >= Math.max(0, Box.top) - 0.5 && Heading.bottom <= Math.min(innerHeight, Box.bottom) + 0.5 };
    }, 5);
    Check(Opened !== null && Opened.Top === 0 && Opened.HeadingShown && /^(the dialog|its first item)$/.test(Opened.Focus),
      `at ${Where} the keys help opens at its top, its heading in view, the focus on ${Opened && Opened.Focus} (scrolled ${Opened && Opened.Top} px)`);
    await Page.Press("Tab");
    const Next = await Page.Evaluate(() => document.activeElement.id);
    await Page.Press("Escape");
    const Back = await WaitFor(Page, () => (!document.getElementById("keys").open ? document.activeElement.id : null), 5);
    Check(Next === "keys-close" && Back === "keys-open", `at ${Where} Close is one Tab away (${Next}), and Escape closes it, the focus back on Keys (${Back})`);
    await ClosePage(Page, Errors);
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
    (await Page.Evaluate(() => [...document.querySelectorAll("button")].filter((B) => B.getClientRects().length > 0).map((B) => B.id).join())) === "again-end",
  `the end is announced in a status line, the buttons gone but Start again ("${Ended}")`);
  await ClosePage(Page, Errors);
}

// Every screen from the title to the credits by the keyboard: what a screen
// reader hears when each orbit starts (one sentence on that scene's orbit), and
// the name the saved picture gets on each screen.
async function EveryScene(Engine, Url, Errors) {
  const Page = await OpenPage(Engine, Url);
  if (!Check((await WaitForPicture(Page, TitleIsUp, 20)) !== null, "every scene: the title comes up")) return ClosePage(Page, Errors);
  await Page.Evaluate(() => {
    HTMLAnchorElement.prototype.click = function () { if (this.download) window.OrbitsSaved = this.download; };
  });
  // The name Save picture gives now.
  const SavedName = async () => {
    await Page.Evaluate(() => { window.OrbitsSaved = null; document.getElementById("save").click(); });
    return WaitFor(Page, () => window.OrbitsSaved, 5);
  };
  const Sentences = [/planet.*ellipse.*Sun/, /comet.*long.*ellipse/, /equal areas in equal times/];
  const Names = [["title", await SavedName()]];
  const Heard = [];
  for (let Scene = 1; Scene <= Sentences.length; Scene++) {
    await Page.Press(Scene === 1 ? "x" : "n");
    if (!Check((await WaitForPicture(Page, CaptionIsUp, 10)) !== null, `every scene: the caption of scene ${Scene} comes up`)) return ClosePage(Page, Errors);
    Names.push([`scene-${Scene}-caption`, await SavedName()]);
    await Page.Press("x");
    const Said = await WaitFor(Page, (Pattern) => {
      const Text = document.getElementById("said").textContent;
      return new RegExp(Pattern).test(Text) ? Text : null;
    }, 10, Sentences[Scene - 1].source);
    const Lines = Said === null ? 0 : Said.split(/\.\s|\.$/).filter((Line) => Line.trim()).length;
    Heard.push(Said !== null && Lines === 1 && !Sentences.some((Other, I) => I !== Scene - 1 && Other.test(Said)) ? "" : `scene ${Scene}: "${Said}"`);
    Names.push([`scene-${Scene}`, await SavedName()]);
  }
  await Page.Press("n");
  if (Check((await WaitForPicture(Page, CreditsAreUp, 10)) !== null, "every scene: the credits come up")) Names.push(["credits", await SavedName()]);
  Check(Heard.every((Fault) => Fault === ""), `when each scene's orbit starts, the live region says in one sentence what that orbit shows${Heard.filter(Boolean).map((F) => ` (${F})`).join("")}`);
  const Wrong = Names.filter(([Screen, Name]) => Name !== `orbits-${Screen}.png`);
  Check(Wrong.length === 0, `the saved picture is named after each screen, orbits-title.png to orbits-credits.png` +
    `${Wrong.map(([Screen, Name]) => ` (on ${Screen}: ${Name})`).join("")}`);
  await ClosePage(Page, Errors);
}

// ---- Every size and zoom, printing

// Window sizes in device pixels, portrait and landscape, phone to 4K, and browser
// zooms: at zoom Z a window of W x H device pixels is W/Z x H/Z CSS pixels of
// Z device pixels each, which is how the page in a frame of that size, told of
// that scale, sees it.
const Windows = [[320, 480], [480, 320], [360, 640], [640, 360], [390, 844], [844, 390], [768, 1024], [1024, 768],
  [1024, 600], [1280, 800], [1366, 768], [1440, 900], [1280, 1024], [1920, 1080], [2560, 1440], [3840, 2160]];
const Zooms = [1, 1.25, 1.5, 2, 3, 4];

// Lays the page out in the frame at each size: the picture's box, each control's
// and the window's, in CSS pixels.
const LayOut = (Page, Cases) => Page.Evaluate(async (Cases) => {
  const Frame = document.getElementById("frame"), Inner = Frame.contentWindow, Document = Inner.document;
  const Frames = () => new Promise((Resolve) => requestAnimationFrame(() => requestAnimationFrame(Resolve)));
  const Box = (Element) => { const R = Element.getBoundingClientRect(); return { Left: R.left, Top: R.top, Right: R.right, Bottom: R.bottom }; };
  const Rows = [];
  for (const [Width, Height, Zoom] of Cases) {
    Inner.devicePixelRatio = Zoom;
    Frame.style.width = Width / Zoom + "px";
    Frame.style.height = Height / Zoom + "px";
    await Frames();
    Inner.dispatchEvent(new Inner.Event("resize"));
    const Bar = Document.getElementById("bar");
    const Scale = (Number(Bar.style.zoom) || 1) * (parseFloat(Bar.style.fontSize) || 15) / 15;
    const Controls = [...Document.querySelectorAll("#bar button, #bar select, #bar p, #exit")]
      .filter((Element) => Element.getClientRects().length > 0).map((Element) => Object.assign(Box(Element), { Name: Element.id || Element.textContent,
        Whole: Element.tagName === "P" || Element.scrollWidth <= Element.clientWidth + 1 }));
    const Main = Document.querySelector("main");
    Rows.push({ Width, Height, Zoom, Window: Box(Document.documentElement), Scrolls: Main.scrollHeight > Main.clientHeight + 1,
      Extent: Main.scrollHeight, Across: Main.clientWidth,
      Picture: Box(Document.getElementById("picture")), Controls, Scale,
      Side: Document.body.classList.contains("side"), Brief: Document.getElementById("bar").classList.contains("brief") });
  }
  return Rows;
}, Cases);

async function LayoutAtSizes(Engine, Url, Errors) {
  const Page = await OpenPage(Engine, Url + "sizes.html");
  const Up = await WaitFor(Page, () => {
    const Inner = document.getElementById("frame").contentWindow;
    return Inner.OrbitsPage && Inner.OrbitsPage.Started() ? true : null;
  }, 20);
  if (!Check(Up !== null, "sizes: the page starts in a frame")) return ClosePage(Page, Errors);
  const Rows = await LayOut(Page, Windows.flatMap(([Width, Height]) => Zooms.map((Zoom) => [Width, Height, Zoom])));
  const Faults = { Outside: [], Small: [], Shape: [], Zoomed: [] };
  const Lines = [];
  let Base = null;
  for (const Row of Rows) {
    const { Picture, Window, Zoom } = Row;
    const Case = `${Row.Width}x${Row.Height} at ${Zoom * 100} %`;
    const Width = Picture.Right - Picture.Left, Height = Picture.Bottom - Picture.Top;
    const Largest = Math.min(Row.Across, Window.Bottom * 4 / 3);
    // A pixel clear of the window's edges, which engines round apart by one or two;
    // where the page scrolls, below the picture, reached by scrolling down.
    const Page = { Left: Window.Left + 1.5, Top: Window.Top + 1.5, Right: Window.Right - 1.5, Bottom: (Row.Scrolls ? Row.Extent : Window.Bottom) - 1.5 };
    const Out = Row.Controls.find((C) => !Inside(C, Page) || Overlaps(C, Picture) || !C.Whole);
    if (!Inside(Picture, Window) || Out)
      Faults.Outside.push(`${Case}${Out ? ` (${Out.Name.slice(0, 12)} at ${[Out.Left, Out.Top, Out.Right, Out.Bottom].map(Math.round).join(",")}` +
        `${Out.Whole ? "" : ", cut short"})` : ""}`);
    if (Width < 0.75 * Largest - 0.5) Faults.Small.push(`${Case} (${Width.toFixed(1)} of ${Largest.toFixed(1)})`);
    if (Math.abs(Width - Height * 4 / 3) > 1.5 / Zoom + 0.01) Faults.Shape.push(`${Case} (${Width.toFixed(1)}x${Height.toFixed(1)})`);
    // Zoomed in, against the same window at 100 %: the controls Zoom times their
    // size in device pixels (the same in CSS pixels), the picture at least 70 % of
    // its own, wherever the zoomed window is at least 320 CSS pixels across.
    if (Zoom === 1) Base = Row;
    else if (Base && Base.Width === Row.Width && Base.Height === Row.Height && Row.Width / Zoom >= 320) {
      const BaseWidth = Base.Picture.Right - Base.Picture.Left;
      if (Row.Scale < Base.Scale - 0.005 || Width * Zoom < 0.7 * BaseWidth - 1)
        Faults.Zoomed.push(`${Case} (controls ${Math.round(100 * Row.Scale * Zoom)} %, picture ${Math.round(100 * Width * Zoom / BaseWidth)} % of 100 %'s)`);
    }
    Lines.push(`${Case.padEnd(20)} picture ${Math.round(Width * Zoom)}x${Math.round(Height * Zoom)} device pixels, ` +
      `${Math.round(100 * Width / Largest)} % of the largest; controls ${Row.Side ? "beside" : "below"} at ${(Row.Scale * Zoom * 100).toFixed(0)} % of their size` +
      `${Row.Brief ? ", no help line" : ""}${Row.Scrolls ? ", the page scrolling to them" : ""}`);
  }
  fs.writeFileSync(path.join(ShotsDir, Current.Name, "sizes.txt"), Lines.join("\n") + "\n");
  const Said = (List) => (List.length ? `: ${List.slice(0, 6).join(", ")}${List.length > 6 ? ` and ${List.length - 6} more` : ""}` : "");
  Check(Faults.Outside.length === 0, `sizes: at all ${Rows.length} sizes and zooms the picture and every control lie inside the window (the controls 1 px clear of its edges), whole and off the picture${Said(Faults.Outside)}`);
  Check(Faults.Shape.length === 0, `sizes: the picture is 4:3 at every size${Said(Faults.Shape)}`);
  Check(Faults.Small.length === 0, `sizes: the picture is at least three quarters of the largest 4:3 box that fits${Said(Faults.Small)}`);
  Check(Faults.Zoomed.length === 0, "sizes: zoomed in (to 400 % where the window stays 320 CSS pixels across), the controls grow with the zoom " +
    `and the picture keeps at least 70 % of its size at 100 %${Said(Faults.Zoomed)} (see sizes.txt)`);

  // Printed on an A4 sheet, upright (794 CSS pixels across) and sideways: the
  // picture alone, whole and 4:3, as large as the sheet takes it. The print style
  // is made the page's own for the while.
  for (const [SheetWidth, SheetHeight] of [[794, 1123], [1123, 794]]) {
    const Printed = await Page.Evaluate(async (SheetWidth, SheetHeight) => {
      const Frame = document.getElementById("frame"), Inner = Frame.contentWindow, Document = Inner.document;
      Inner.devicePixelRatio = 1;
      Frame.style.width = SheetWidth + "px";
      Frame.style.height = SheetHeight + "px";
      const Rules = [...Document.styleSheets].flatMap((Sheet) => [...Sheet.cssRules]).filter((Rule) => Rule.media && Rule.media.mediaText === "print");
      Rules.forEach((Rule) => { Rule.media.mediaText = "all"; });
      await new Promise((Resolve) => requestAnimationFrame(Resolve));
      const R = Document.getElementById("picture").getBoundingClientRect();
      const Shown = [...Document.querySelectorAll("button, select, p, dialog")].filter((Element) => Element.getClientRects().length > 0 && Element.textContent.trim());
      Rules.forEach((Rule) => { Rule.media.mediaText = "print"; });
      return { Rules: Rules.length, Left: R.left, Right: R.right, Top: R.top, Bottom: R.bottom, Width: R.width, Height: R.height,
        Shown: Shown.map((Element) => Element.id || Element.tagName) };
    }, SheetWidth, SheetHeight);
    const Largest = Math.min(SheetWidth, SheetHeight * 4 / 3);
    Check(Printed.Rules > 0 && Printed.Left >= -0.5 && Printed.Right <= SheetWidth + 0.5 && Printed.Top >= -0.5 && Printed.Bottom <= SheetHeight + 0.5 &&
      Printed.Width >= 0.95 * Largest && Math.abs(Printed.Width - Printed.Height * 4 / 3) < 1 && Printed.Shown.length === 0,
    `printed ${SheetWidth < SheetHeight ? "upright" : "sideways"}, the picture alone lies on the sheet, whole, 4:3 and large ` +
      `(${Printed.Left.toFixed(0)} to ${Printed.Right.toFixed(0)} of ${SheetWidth}, ${Printed.Width.toFixed(0)}x${Printed.Height.toFixed(0)}` +
      `${Printed.Shown.length ? `; also ${Printed.Shown.join(", ")}` : ""})`);
  }
  await ClosePage(Page, Errors);

  // As users see it: a few windows in the engine's own screenshots.
  for (const [Width, Height, Scale] of [[1280, 800, 1], [1024, 600, 1], [640, 400, 2], [320, 200, 4], [360, 640, 1]]) {
    const Shot = await OpenPage(Engine, Url, { Width, Height, Scale });
    if (Check((await WaitForPicture(Shot, TitleIsUp, 20)) !== null, `the title comes up at ${Width}x${Height} CSS pixels of ${Scale}`))
      await Screenshot(Shot, `sizes-${Width}x${Height}-${Scale}`, [], []);
    await ClosePage(Shot, Errors);
  }
}

// A PDF's text with its compressed streams inflated, where the objects that
// count its pages may be.
function PdfText(Pdf) {
  const Zlib = require("zlib");
  const Parts = [Pdf.toString("latin1")];
  for (let At = Pdf.indexOf("stream"); At >= 0; At = Pdf.indexOf("stream", At + 6)) {
    const Start = At + (Pdf[At + 6] === 0x0d ? 8 : 7), End = Pdf.indexOf("endstream", Start);
    if (End < 0) break;
    try {
      Parts.push(Zlib.inflateSync(Pdf.subarray(Start, End)).toString("latin1"));
    } catch (_) {}
    At = End;
  }
  return Parts.join("\n");
}

// Printed on A4 and Letter, upright and sideways: one sheet each, with the
// picture on it. The sheets are counted in the PDF the engine makes.
async function PrintsOnOnePage(Engine, Url, Errors) {
  const Page = await OpenPage(Engine, Url);
  if (!Check((await WaitForPicture(Page, TitleIsUp, 20)) !== null, "print: the title comes up")) return ClosePage(Page, Errors);
  for (const Format of ["A4", "Letter"])
    for (const Landscape of [false, true]) {
      let Pdf;
      try {
        Pdf = PdfText(await Page.Print({ Format, Landscape }));
      } catch (Error) {
        Engine.Notes.add(`its driver does not print (${String(Error.message || Error).split("\n")[0].slice(0, 80)}): printing is checked in the page's print style only`);
        return ClosePage(Page, Errors);
      }
      const Count = (Pdf.match(/\/Type\s*\/Page\b/g) || []).length;
      Check(Count === 1 && /\/Subtype\s*\/Image/.test(Pdf), `printed on ${Format} ${Landscape ? "sideways" : "upright"}, the picture comes on one sheet (${Count})`);
    }
  await ClosePage(Page, Errors);
}

// ---- The controls around the picture at a laptop's size

// axe-core's findings in the page, as "rule: where" lines.
async function Accessible(Page, Where) {
  const Source = fs.readFileSync(path.join(ModulesDir, "axe-core", "axe.min.js"), "utf8");
  const Found = await Page.Evaluate(async (Source) => {
    if (!window.axe) (0, eval)(Source);
    const Result = await window.axe.run(document, { resultTypes: ["violations"] });
    return Result.violations.map((V) => `${V.id}: ${V.nodes.map((N) => N.target.join(" ")).slice(0, 3).join(", ")}`);
  }, Source);
  Check(Found.length === 0, `axe-core finds nothing ${Where}${Found.length ? ` (${Found.join("; ")})` : ""}`);
}

// Relative luminance and contrast, as the accessibility guidelines define them.
function Luminance([R, G, B]) {
  const Linear = (C) => (C /= 255) <= 0.03928 ? C / 12.92 : ((C + 0.055) / 1.055) ** 2.4;
  return 0.2126 * Linear(R) + 0.7152 * Linear(G) + 0.0722 * Linear(B);
}
const Contrast = (A, B) => { const [L1, L2] = [Luminance(A), Luminance(B)].sort((X, Y) => Y - X); return (L1 + 0.05) / (L2 + 0.05); };

const SaidText = (Page, Id = "said") => Page.Evaluate((Id) => document.getElementById(Id).textContent, Id);

async function PageControls(Engine, Url, Errors) {
  const Page = await OpenPage(Engine, Url, { Width: 1280, Height: 800 });
  const Click = async (Id) => Page.Click(...Centre(await RectOf(Page, Id)));
  if (!Check((await WaitForPicture(Page, TitleIsUp, 20)) !== null, "controls: the title comes up at 1280x800")) return ClosePage(Page, Errors);
  const { Picture } = await CheckHelpAndButtons(Page, "a laptop's window of 1280x800");
  Check(Math.round(Picture.Bottom - Picture.Top) === 800, `at 1280x800 the picture takes the whole height (${Math.round(Picture.Bottom - Picture.Top)})`);
  await Accessible(Page, "on the title");

  // The focus ring on the picture, reached by Tab.
  await Page.Evaluate(() => document.activeElement && document.activeElement.blur());
  await Page.Press("Tab");
  const Ring = await Page.Evaluate(() => {
    const Canvas = document.getElementById("picture"), Style = getComputedStyle(Canvas);
    return { Focused: document.activeElement === Canvas, Colour: Style.outlineColor, Style: Style.outlineStyle, Width: parseFloat(Style.outlineWidth) };
  });
  const Colour = (Ring.Colour.match(/[0-9.]+/g) || []).slice(0, 3).map(Number);
  const Against = [Contrast(Colour, PaletteRgb[LightBlue]), Contrast(Colour, [0, 0, 0])];
  Check(Ring.Focused && Ring.Style === "solid" && Ring.Width >= 2 && Against.every((C) => C >= 3),
    `Tab brings the focus to the picture, with a ring of ${Ring.Width}px ${Ring.Colour}: ${Against.map((C) => C.toFixed(1)).join(" and ")} to 1 against light blue and black`);

  // The keys help: focus in, keys stay out of the program, Escape back.
  await Click("keys-open");
  const KeysText = await WaitFor(Page, () => {
    const Dialog = document.getElementById("keys");
    return Dialog.open && Dialog.contains(document.activeElement) ? Dialog.innerText : null;
  }, 5);
  if (Check(KeysText !== null, "the Keys button opens the keys help, the focus in it")) {
    const Ways = [/any key/i, /tap/i, /\bN\b.*Next/, /hold.*\bC\b.*Clear/i, /Pause Alt\+P.*Pause button.*Pause key.*Num Lock/, /Break.*End button/,
      /Scene chooser/, /Speed chooser/, /#scene=/, /#speed=/, /Full screen/, /Save picture/, /MIT licence/];
    const Missing = Ways.filter((Way) => !Way.test(KeysText.replace(/\s+/g, " ")));
    Check(Missing.length === 0, `the keys help lists every way to do each action, and the licence${Missing.length ? ` (not ${Missing.join(" ")})` : ""}`);
    await Accessible(Page, "with the keys help open");
    // Not Enter or Space, which press the button that has the focus.
    for (const Key of ["n", "x", "c", "1"]) await Page.Press(Key);
    await Sleep(500);
    Check(TitleIsUp(await ReadPicture(Page)), "keys typed in the keys help never reach the program: the title stays");
    await Page.Press("Escape");
    const Back = await WaitFor(Page, () => (!document.getElementById("keys").open ? document.activeElement.id : null), 5);
    Check(Back === "keys-open", `Escape closes the keys help and gives the focus back to its button (${Back})`);
  }

  // Scene 1: the caption is said, then what the orbit shows instead of it.
  await Click("picture");
  if (!Check((await WaitForPicture(Page, CaptionIsUp, 10)) !== null, "controls: a click brings the caption")) return ClosePage(Page, Errors);
  await Accessible(Page, "on a caption");
  await Click("picture");
  const Orbit = await WaitFor(Page, () => { const Text = document.getElementById("said").textContent; return /ellipse/.test(Text) ? Text : null; }, 10);
  Check(Orbit !== null && !/focal points/.test(Orbit) && Orbit.split(/\.\s|\.$/).filter((S) => S.trim()).length === 1,
    `when the orbit starts, the live region says in one sentence what it shows, instead of the caption ("${Orbit}")`);
  await Accessible(Page, "in a scene");
  await Sleep(1000);
  Check((await SaidText(Page)) === Orbit && (await SaidText(Page, "news")) === "", "nothing else is said during the orbit");
  await Page.Press("Pause");
  const Paused = await WaitFor(Page, () => document.getElementById("news").textContent || null, 5);
  await Page.Press("x");
  const GoneOn = await WaitFor(Page, () => { const Text = document.getElementById("news").textContent; return /Going on/.test(Text) ? Text : null; }, 5);
  Check(/Paused/.test(Paused || "") && GoneOn !== null, `the Pause key's pause is said ("${Paused}"), and the going on ("${GoneOn}")`);
  // Once said, cleared: a screen reader reading the page later does not find it.
  const Cleared = await WaitFor(Page, () => (document.getElementById("news").textContent === "" ? performance.now() : null), 10);
  Check(Cleared !== null, "a few seconds after it is said, the going on is cleared from the live region");

  // Save picture, paused so that the picture stays as it is: 1280x960, each pixel
  // the picture's pixel under it, named after the screen.
  await Click("pause");
  await Sleep(300);
  await Page.Evaluate(() => {
    window.OrbitsSaved = null;
    HTMLAnchorElement.prototype.click = function () { if (this.download) window.OrbitsSaved = { Name: this.download, Href: this.href }; };
  });
  await Click("save");
  const Saved = await WaitFor(Page, async () => {
    if (!window.OrbitsSaved) return null;
    const Png = await createImageBitmap(await (await fetch(window.OrbitsSaved.Href)).blob());
    const Drawn = document.createElement("canvas");
    Drawn.width = Png.width;
    Drawn.height = Png.height;
    Drawn.getContext("2d").drawImage(Png, 0, 0);
    const Out = new Uint32Array(Drawn.getContext("2d").getImageData(0, 0, Png.width, Png.height).data.buffer);
    const Canvas = document.getElementById("picture");
    const In = new Uint32Array(Canvas.getContext("2d").getImageData(0, 0, 640, 350).data.buffer);
    let Wrong = 0;
    for (let Y = 0; Y < Png.height; Y++)
      for (let X = 0; X < Png.width; X++) if (Out[Y * Png.width + X] !== In[Math.floor(Y * 350 / 960) * 640 + Math.floor(X / 2)]) Wrong++;
    return { Name: window.OrbitsSaved.Name, Width: Png.width, Height: Png.height, Wrong };
  }, 10);
  Check(Saved !== null && Saved.Name === "orbits-scene-1.png" && Saved.Width === 1280 && Saved.Height === 960 && Saved.Wrong === 0,
    `Save picture downloads ${Saved && Saved.Name}, ${Saved && Saved.Width}x${Saved && Saved.Height}, each pixel the picture's (${Saved && Saved.Wrong} differ)`);
  await Click("pause");

  // Full screen: the picture alone, 4:3, as large as the screen; Escape and the
  // Exit button come back.
  const FullShown = (await RectOf(Page, "full")) !== null;
  const IsFull = () => Page.Evaluate(() => !!(document.fullscreenElement || document.webkitFullscreenElement));
  if (Check(FullShown, "the Full screen button is shown in a window that allows it")) {
    await Click("full");
    const Full = await WaitFor(Page, () => (document.fullscreenElement || document.webkitFullscreenElement) ? true : null, 5);
    if (Full === null) {
      Engine.Notes.add("its driver's browser refuses full screen: full screen is not checked");
    } else {
      await Sleep(300);
      const Alone = await Page.Evaluate(() => {
        const R = document.getElementById("picture").getBoundingClientRect();
        const Exit = document.getElementById("exit").getBoundingClientRect();
        return { Width: R.width, Height: R.height, Largest: Math.min(innerWidth, innerHeight * 4 / 3), Bar: document.getElementById("bar").getClientRects().length, Exit: Exit.width };
      });
      Check(Alone.Bar === 0 && Alone.Exit >= 24 && Math.abs(Alone.Width - Alone.Height * 4 / 3) < 1 && Alone.Width >= Alone.Largest - 1,
        `full screen shows the picture alone, 4:3 and as large as it allows (${Math.round(Alone.Width)}x${Math.round(Alone.Height)}), and an Exit button`);
      await Screenshot(Page, "full-screen", [], []);
      await Page.Press("Escape");
      let Left = await WaitFor(Page, () => (document.fullscreenElement || document.webkitFullscreenElement) ? null : true, 5);
      if (Left === null) {
        Engine.Notes.add("its driver's Escape does not reach full screen: the way back is checked by the Exit button only");
        await Click("exit");
        Left = await WaitFor(Page, () => (document.fullscreenElement || document.webkitFullscreenElement) ? null : true, 5);
        Check(Left !== null, "the Exit button leaves full screen");
      } else {
        Check(true, "Escape leaves full screen");
        await WaitFor(Page, () => (document.getElementById("full").getClientRects().length ? true : null), 5);
        await Click("full");
        if (await WaitFor(Page, () => (document.fullscreenElement || document.webkitFullscreenElement) ? true : null, 5)) {
          await Sleep(300);
          await Click("exit");
          Check((await WaitFor(Page, () => (document.fullscreenElement || document.webkitFullscreenElement) ? null : true, 5)) !== null,
            "the Exit button leaves full screen");
        }
      }
      // Once the window is its own size again and the page laid out for it.
      await WaitFor(Page, () => (document.getElementById("next").getClientRects().length && innerHeight === 800 &&
        Math.round(document.getElementById("picture").getBoundingClientRect().height) === 800 ? true : null), 5);
      const Back = await CheckHelpAndButtons(Page, "back from full screen");
      Check(!(await IsFull()) && Math.round(Back.Picture.Bottom - Back.Picture.Top) === 800, "back from full screen, the page is as it was");
      Check((await RectOf(Page, "exit")) === null, "back from full screen, the Exit full screen button is gone");
    }
  }

  // The end, then Start again: the title once more, in place.
  await Click("end");
  await WaitFor(Page, () => (/Hit any key/.test(document.getElementById("said").textContent) ? true : null), 10);
  await Sleep(700);
  await Click("picture");
  await CheckEnded(Page, "controls-ended", "controls: a click after End ends the program");
  await Accessible(Page, "at the end");
  await Click("again-end");
  Check((await AcrossReload(() => WaitForPicture(Page, TitleIsUp, 1))) !== null, "after the end, Start again brings the title back in place");
  await ClosePage(Page, Errors);
}

// ---- Where to start and how fast

// Waits as Wait does across the page's loading afresh, in which the page can
// vanish under a look into it.
async function AcrossReload(Wait, Seconds = 20) {
  for (const Until = Date.now() + Seconds * 1000; Date.now() < Until; await Sleep(200)) {
    try {
      const Value = await Wait();
      if (Value !== null) return Value;
    } catch (_) {}
  }
  return null;
}

// The program's passes a second over a second and a half of an orbit. A busy
// machine can cost a window some passes (the clock lets a stall go): up to three
// are tried, until one comes within 4 % of Expected.
async function PassRate(Page, Expected) {
  let Rate = 0;
  for (let Try = 0; Try < 3 && Math.abs(Rate - Expected) > Expected * 0.04; Try++) {
    const [Polls1, At1] = await Page.Evaluate(() => [Module._WebPolls(), performance.now()]);
    await Sleep(1500);
    const [Polls2, At2] = await Page.Evaluate(() => [Module._WebPolls(), performance.now()]);
    Rate = (Polls2 - Polls1) * 1000 / (At2 - At1);
  }
  return Rate;
}

async function StartAndSpeed(Engine, Url, Errors) {
  const Choice = (Page) => Page.Evaluate(() => [document.getElementById("scene").value, document.getElementById("speed").value, location.hash]);
  // The change comes once the look into the page is over: it may load the page afresh.
  const Choose = (Page, Id, Value) => Page.Evaluate((Id, Value) => {
    const Chooser = document.getElementById(Id);
    Chooser.value = Value;
    setTimeout(() => Chooser.dispatchEvent(new Event("change", { bubbles: true })), 0);
  }, Id, Value);
  // Not understood: said, and the usual start.
  for (const Fragment of ["#scene=9", "#speed=0.01", "#scene=2&pace=3", "#scene=2&speed=fast"]) {
    const Page = await OpenPage(Engine, Url + Fragment);
    const Title = await WaitForPicture(Page, TitleIsUp, 20);
    const Notice = await Page.Evaluate(() => { const N = document.getElementById("notice"); return N.hidden ? "" : N.textContent; });
    Check(Title !== null && Notice.includes(Fragment) && /starts as usual/.test(Notice),
      `"${Fragment}" is not understood: the page says so ("${Notice}") and the title comes up as usual`);
    await ClosePage(Page, Errors);
  }
  // A speed the chooser lacks: one of its own, and the usual title.
  const Odd = await OpenPage(Engine, Url + "#speed=0.3");
  Check((await WaitForPicture(Odd, TitleIsUp, 20)) !== null && (await Choice(Odd)).join() === "0,0.3,#speed=0.3",
    `#speed=0.3 starts at the title, the speed chooser showing 0.3 (${(await Choice(Odd)).join()})`);
  await ClosePage(Odd, Errors);
  // Scene 3 at a quarter speed: its caption first, then its orbit a quarter as fast;
  // the speed changes while it runs.
  const Page = await OpenPage(Engine, Url + "#scene=3&speed=0.25");
  const First = await WaitFor(Page, () => { const Text = document.getElementById("said").textContent; return /sweeps out/.test(Text) ? Text : null; }, 20);
  const Picture = await ReadPicture(Page);
  Check(First !== null && CaptionIsUp(Picture) && !TitleIsUp(Picture) && (await Choice(Page)).join() === "3,0.25,#scene=3&speed=0.25",
    "#scene=3&speed=0.25 starts at the caption of scene 3, the choosers showing scene 3 and a quarter speed");
  await Page.Press("x");
  await WaitFor(Page, () => (/Scene 3/.test(document.getElementById("said").textContent) ? true : null), 10);
  const Quarter = await PassRate(Page, 1250);
  await Choose(Page, "speed", "1");
  await Sleep(300);
  const Normal = await PassRate(Page, 5000);
  Check(Math.abs(Quarter - 1250) <= 50 && Math.abs(Normal - 5000) <= 200 && (await Choice(Page))[2] === "#scene=3",
    `a quarter speed runs ${Quarter.toFixed(0)} passes a second; chosen while the orbit runs, normal speed ${Normal.toFixed(0)}`);
  // The scene chooser starts again there; Start again keeps the choice.
  await Choose(Page, "scene", "2");
  const Second = await AcrossReload(() => WaitFor(Page, () => { const Text = document.getElementById("said").textContent; return /comets often/.test(Text) ? location.hash : null; }, 1));
  Check(Second === "#scene=2", `the scene chooser starts the program again at the caption of scene 2 (${Second})`);
  await ClosePage(Page, Errors);

  // From a disk: the scene in the address, Start again, the title chosen.
  const Disk = await OpenPage(Engine, FileUrl(PageFile()) + "#scene=2");
  const OnDisk = await WaitFor(Disk, () => (/comets often/.test(document.getElementById("said").textContent) ? true : null), 20);
  await Disk.Press("x");
  await WaitForPicture(Disk, SceneIsUp, 10);
  const AgainBox = await LaidOutRectOf(Disk, "again");
  if (AgainBox) await Disk.Click(...Centre(AgainBox));
  await Sleep(500);
  const Again = await AcrossReload(() => WaitFor(Disk, () => (/comets often/.test(document.getElementById("said").textContent) ? true : null), 1));
  await Choose(Disk, "scene", "0");
  const Title = await AcrossReload(() => WaitForPicture(Disk, TitleIsUp, 1));
  Check(OnDisk !== null && AgainBox !== null && Again !== null && Title !== null,
    "from a disk, #scene=2 starts at scene 2, Start again starts there again, and the title chosen starts at the title");
  await ClosePage(Disk, Errors);
}

// ---- The choosers by what they say, the page's pause key, and where the focus goes

// A chooser's options as the user reads them, and the one it shows.
const ChooserOf = (Page, Id) => Page.Evaluate((Id) => {
  const Chooser = document.getElementById(Id);
  return { Texts: [...Chooser.options].map((O) => O.textContent), Values: [...Chooser.options].map((O) => Number(O.value)),
    Shown: Chooser.selectedOptions[0] ? Chooser.selectedOptions[0].textContent : "" };
}, Id);
// A pick by its label, as a mouse or a finger makes it from the open list: a pointer
// goes down on the chooser, then the choice changes (once the look into the page is
// over: it may load the page afresh).
const PickByLabel = (Page, Id, Label) => Page.Evaluate((Id, Label) => {
  const Chooser = document.getElementById(Id);
  const Option = [...Chooser.options].find((O) => O.textContent === Label);
  if (!Option) return false;
  Chooser.focus();
  Chooser.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true, pointerType: "mouse", isPrimary: true }));
  Chooser.value = Option.value;
  setTimeout(() => Chooser.dispatchEvent(new Event("change", { bubbles: true })), 0);
  return true;
}, Id, Label);
const SaidMatches = (Page, Pattern, Seconds = 10) => WaitFor(Page, (Source) =>
  (new RegExp(Source).test(document.getElementById("said").textContent) ? true : null), Seconds, Pattern.source);
const FocusedId = (Page) => Page.Evaluate(() => (document.activeElement ? document.activeElement.id : ""));
// What each scene's option says, and what its caption says.
const SceneLabels = [["1 Ellipse", /Planets move in elliptical/], ["2 Comet", /comets often/], ["3 Equal areas", /sweeps out/]];

async function ChoosersAndFocus(Engine, Url, Errors) {
  const Page = await OpenPage(Engine, Url, { Width: 1280, Height: 800 });
  const Click = async (Id) => Page.Click(...Centre(await LaidOutRectOf(Page, Id)));
  if (!Check((await WaitForPicture(Page, TitleIsUp, 20)) !== null, "choosers: the title comes up")) return ClosePage(Page, Errors);
  const Ring = () => Page.Evaluate(() => getComputedStyle(document.getElementById("picture")).outlineStyle);

  // The scene chooser follows the program from screen to screen, and starts nothing.
  await Page.Evaluate(() => { window.OrbitsMark = 1; });
  const Shown = [(await ChooserOf(Page, "scene")).Shown];
  await Click("picture");
  const Clicked = [await FocusedId(Page), await Ring()];
  const Steps = [["x", /Scene 1:/]];
  for (const [Label, Caption] of SceneLabels.slice(1)) Steps.push(["n", Caption], ["x", new RegExp(`Scene ${Label[0]}:`)]);
  await SaidMatches(Page, SceneLabels[0][1]);
  Shown.push((await ChooserOf(Page, "scene")).Shown);
  for (const [Key, Then] of [...Steps, ["n", /The book/]]) {
    await Page.Press(Key);
    await SaidMatches(Page, Then);
    Shown.push((await ChooserOf(Page, "scene")).Shown);
  }
  const Expected = ["Title", ...SceneLabels.flatMap(([Label]) => [Label, Label]), "Credits"];
  Check(Shown.join() === Expected.join() && await Page.Evaluate(() => window.OrbitsMark === 1),
    `the Scene chooser shows the screen on now, starting nothing: ${Shown.join(", ")}`);
  Check(Clicked[0] === "picture" && Clicked[1] === "none", `a click on the picture gives it the focus without the keyboard's ring (${Clicked.join(", ")})`);
  await Page.Press("x");
  await WaitForMessage(Page);
  const AtEnd = await FocusedId(Page);
  Check(AtEnd === "again-end", `when the program ends the focus is on Start again (${AtEnd})`);
  await ClosePage(Page, Errors);

  // The keyboard on the closed scene chooser moves its choice; Enter starts there,
  // the focus where the user put it.
  const Keys = await OpenPage(Engine, Url, { Width: 1280, Height: 800 });
  await WaitForPicture(Keys, TitleIsUp, 20);
  await Keys.Evaluate(() => { window.OrbitsMark = 1; document.getElementById("scene").focus(); });
  for (let I = 0; I < 3; I++) await Keys.Press("ArrowDown");
  await Sleep(500);
  const Moved = await Keys.Evaluate(() => [document.getElementById("scene").selectedOptions[0].textContent, window.OrbitsMark, document.activeElement.id]);
  Check(Moved.join() === "3 Equal areas,1,scene" && TitleIsUp(await ReadPicture(Keys)),
    `three arrow keys on the closed Scene chooser move its choice to "3 Equal areas", starting nothing, the focus staying (${Moved.join(", ")})`);
  await Keys.Press("Enter");
  const Entered = await AcrossReload(() => WaitFor(Keys, () => (/sweeps out/.test(document.getElementById("said").textContent) ?
    [location.hash, document.activeElement.id].join() : null), 1));
  Check(Entered === "#scene=3,scene", `Enter on it starts at scene 3's caption, the focus on the chooser (${Entered})`);
  // Leaving it with a new choice starts there too, the focus where it went.
  await Keys.Press("ArrowUp");
  await Keys.Press("Tab");
  const Left = await AcrossReload(() => WaitFor(Keys, () => (/comets often/.test(document.getElementById("said").textContent) ?
    [location.hash, document.activeElement.id].join() : null), 1));
  Check(Left === "#scene=2,speed", `Tab from it with a new choice starts at scene 2's caption, the focus on the Speed chooser (${Left})`);
  // Tab reaches the picture with its ring.
  await Keys.Evaluate(() => document.getElementById("picture").focus());
  await Keys.Evaluate(() => document.activeElement.blur());
  await Keys.Press("Tab");
  if ((await FocusedId(Keys)) !== "picture") await Keys.Press("Shift+Tab");
  const Tabbed = [await FocusedId(Keys), await Keys.Evaluate(() => getComputedStyle(document.getElementById("picture")).outlineStyle)];
  Check(Tabbed.join() === "picture,solid", `the keyboard's focus on the picture has its ring (${Tabbed.join(", ")})`);
  await ClosePage(Keys, Errors);

  // After a pick with the pointer, the keys are the program's; by keyboard the
  // focus stays. The page's pause key pauses and goes on, and never reaches the program.
  const Pick = await OpenPage(Engine, Url + "#scene=1", { Width: 1280, Height: 800 });
  await SaidMatches(Pick, SceneLabels[0][1], 20);
  await Pick.Press("x");
  await SaidMatches(Pick, /Scene 1:/);
  await PickByLabel(Pick, "speed", "\u00bd\u00d7");
  const Picked = await WaitFor(Pick, () => (/speed=0.5/.test(location.hash) ? document.activeElement.id : null), 5);
  await Pick.Press("n");
  const Next = await SaidMatches(Pick, /comets often/, 5);
  Check(Picked === "picture" && Next !== null, `after a pick from the Speed chooser with the mouse the focus is on the picture (${Picked}) and N goes to the program`);
  await Pick.Press("x");
  await SaidMatches(Pick, /Scene 2:/);
  await Pick.Evaluate(() => document.getElementById("speed").focus());
  await Pick.Press("ArrowDown");
  const Stays = await WaitFor(Pick, () => (location.hash === "#scene=1" ? [document.activeElement.id, location.hash].join() : null), 5);
  Check(Stays === "speed,#scene=1", `by keyboard the Speed chooser takes the next speed and keeps the focus (${Stays})`);
  await Pick.Evaluate(() => document.getElementById("picture").focus());
  const Pressed = () => Pick.Evaluate(() => document.getElementById("pause").getAttribute("aria-pressed"));
  await Pick.Press("Alt+p");
  await Sleep(400);
  const Paused = [await Pressed(), ...(await SleepsFor(Pick, 300) ? ["still"] : ["running"])];
  await Pick.Press("Alt+p");
  const GoneOn = await WaitFor(Pick, () => (document.getElementById("pause").getAttribute("aria-pressed") === "false" ? true : null), 5);
  Check(Paused.join() === "true,still" && GoneOn, `Alt+P pauses as the Pause button does (${Paused.join(", ")}), and goes on`);
  await PickByLabel(Pick, "scene", "3 Equal areas");
  const Again = await AcrossReload(() => WaitFor(Pick, () => (/sweeps out/.test(document.getElementById("said").textContent) ?
    [location.hash, document.activeElement.id, getComputedStyle(document.activeElement).outlineStyle].join() : null), 1));
  await Pick.Press("Space");
  const Began = await SaidMatches(Pick, /Scene 3:/, 5);
  Check(Again === "#scene=3,picture,none" && Began !== null,
    `a pick from the Scene chooser with the mouse starts there, the focus on the picture (${Again}), and Space goes to the program`);
  await ClosePage(Pick, Errors);
}

// What each chooser says is what it does; starting again and the address.
async function LabelsAndAddress(Engine, Url, Errors) {
  const Page = await OpenPage(Engine, Url + "#scene=1", { Width: 1280, Height: 800 });
  const Notice = () => Page.Evaluate(() => { const N = document.getElementById("notice"); return N.hidden ? "" : N.textContent; });
  const AddressNow = async () => [await Page.Evaluate(() => location.hash), await Notice(), (await ChooserOf(Page, "speed")).Shown].join();
  // A link ending in #scene=1 starts at scene 1's caption.
  const First = await SaidMatches(Page, SceneLabels[0][1], 20);
  Check(First !== null && !TitleIsUp(await ReadPicture(Page)), "#scene=1 starts at scene 1's caption");
  const Scenes = await ChooserOf(Page, "scene");
  Check(Scenes.Texts.join() === ["Title", ...SceneLabels.map(([Label]) => Label), "Credits"].join(), `the Scene chooser lists ${Scenes.Texts.join(", ")}`);
  // Each speed by its label, measured in scene 2's orbit (its passes the cheapest
  // of a revolution long enough), each try from a wipe, so that every pass draws
  // what was not there. The passes are counted against the time on the program's
  // own clock (the time now and its lead), so that a busy machine, after which the
  // program catches up at its own pace, counts as many as an idle one.
  for (const [Key, Then] of [["x", /Scene 1:/], ["n", /comets/], ["x", /Scene 2:/]]) {
    await Page.Press(Key);
    await SaidMatches(Page, Then);
  }
  const Rates = [];
  for (const [Label, Factor] of [["\u00bc\u00d7", 0.25], ["\u00bd\u00d7", 0.5], ["1\u00d7", 1], ["2\u00d7", 2]]) {
    await PickByLabel(Page, "speed", Label);
    let Rate = 0;
    for (let Try = 0; Try < 3 && Math.abs(Rate - 5000 * Factor) > 5000 * Factor * 0.04; Try++) {
      await Page.Press("c");
      await Sleep(200);
      const Reading = () => Page.Evaluate(() => [Module._WebPolls(), performance.now() + Module._WebLead() * 1000]);
      const [Polls1, At1] = await Reading();
      await Sleep(1500);
      const [Polls2, At2] = await Reading();
      Rate = (Polls2 - Polls1) * 1000 / (At2 - At1);
    }
    Rates.push([Label, Factor, Rate]);
  }
  Check(Rates.every(([, Factor, Rate]) => Math.abs(Rate - 5000 * Factor) <= 5000 * Factor * 0.04),
    `each speed does what its label says: ${Rates.map(([Label, , Rate]) => `${Label} ${Rate.toFixed(0)}`).join(", ")} passes a second`);
  // Start again and the title chosen keep the speed, in an address the page understands.
  const Kept = [];
  for (const [Label, Then, How] of [["\u00bc\u00d7", "#scene=1&speed=0.25", "again"], ["\u00bc\u00d7", "#speed=0.25", "Title"], ["\u00bd\u00d7", "#speed=0.5", "again"]]) {
    await PickByLabel(Page, "speed", Label);
    await WaitFor(Page, (Speed) => (location.hash.endsWith(Speed) ? true : null), 5, Then.replace(/.*&|#/, ""));
    if (How === "Title") await PickByLabel(Page, "scene", "Title");
    else await Page.Click(...Centre(await LaidOutRectOf(Page, "again")));
    await Sleep(300);
    const Up = await AcrossReload(() => WaitForPicture(Page, Then.includes("scene") ? CaptionIsUp : TitleIsUp, 1));
    Kept.push([Then + "," + Label, Up ? await AddressNow() : "nothing"]);
  }
  Check(Kept.every(([Wanted, Got]) => Wanted.replace(",", ",,") === Got),
    `Start again and the title chosen keep the speed, with no notice: ${Kept.map(([, Got]) => Got).join("; ")}`);
  // Each scene's option starts at the caption it names.
  const Started = [];
  for (const [Label, Caption] of SceneLabels) {
    await PickByLabel(Page, "scene", Label);
    Started.push(await AcrossReload(() => WaitFor(Page, (Source) => (new RegExp(Source).test(document.getElementById("said").textContent) ?
      true : null), 1, Caption.source)) ? Label : `not ${Label}`);
  }
  Check(Started.every((Label) => !/^not/.test(Label)), `each Scene option starts at the caption it names (${Started.join(", ")})`);
  // The address edited by hand.
  await Page.Evaluate(() => { location.hash = "#scene=2"; });
  const Edited = await AcrossReload(() => WaitFor(Page, () => (/comets often/.test(document.getElementById("said").textContent) ? true : null), 1));
  Check(Edited !== null, "the address edited by hand to #scene=2 starts at scene 2's caption");
  await ClosePage(Page, Errors);

  // The bounds: 0.1 and 4 taken (in the chooser in order of speed), whole scenes only.
  for (const [Fragment, Taken] of [["#speed=0.1", true], ["#speed=4", true], ["#scene=2.0", false], ["#scene=1.5", false],
    ["#scene=4", false], ["#speed=4.01", false]]) {
    const Odd = await OpenPage(Engine, Url + Fragment);
    await WaitForPicture(Odd, TitleIsUp, 20);
    const Said = await Odd.Evaluate(() => { const N = document.getElementById("notice"); return N.hidden ? "" : N.textContent; });
    const Speeds = await ChooserOf(Odd, "speed");
    const Ordered = Speeds.Values.every((Value, I) => I === 0 || Value > Speeds.Values[I - 1]);
    if (Taken) Check(Said === "" && Ordered && Speeds.Shown === Fragment.slice(7) + "\u00d7", `${Fragment} is taken: the Speed chooser shows it, in order (${Speeds.Texts.join(" ")})`);
    else Check(Said.includes(Fragment), `${Fragment} is not understood, and the page says so`);
    if (Fragment === "#scene=4") {
      await PickByLabel(Odd, "speed", "\u00bd\u00d7");
      const Gone = await WaitFor(Odd, () => (document.getElementById("notice").hidden ? location.hash : null), 5);
      Check(Gone === "#speed=0.5", `the notice goes when a speed chosen changes the address (${Gone})`);
      await Odd.Evaluate(() => document.getElementById("keys").showModal());
      const Scheme = await Odd.Evaluate(() => getComputedStyle(document.getElementById("keys")).colorScheme);
      Check(/dark/.test(Scheme), `the keys help is dark, its scroll bar too (color-scheme ${Scheme})`);
    }
    await ClosePage(Odd, Errors);
  }
}

// Under a course site's security policy that forbids the program, or every
// script: named as such.
async function PolicyForbids(Engine, Url) {
  for (const [Name, What, Expected] of [["strict.html", "the program", /security policy/], ["stricter.html", "its scripts", /scripts/]]) {
    const Page = await OpenPage(Engine, Url + Name);
    const Message = await WaitForMessage(Page, 15);
    Check(Message !== null && Expected.test(Message) && /your computer/.test(Message) && !/damaged/.test(Message),
      `under a security policy that forbids ${What} the page says so ("${Message}")`);
    await Page.Close();  // the policy's own reports are errors
  }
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

// ---- The guides for a lesson, and the step while paused

const LightGreen = 10, Red = 4;
// The marks of scene 1 (the centre's disc at x 364, the empty focus's ring at 305)
// or of the comet (281 and 140), on the Sun's row.
const MarksShown = (P, Centre, Focus) => P.At(Centre, 132) === LightGreen && P.At(Focus - 3, 132) === LightGreen &&
  P.At(Focus + 3, 132) === LightGreen && P.At(Focus, 132) !== LightGreen;
// The rows below the prompt line hold the guides' text, or only the light-blue surround.
function RowColours(P, Row) {
  const Colours = new Set();
  for (let Y = (Row - 1) * CellHeight; Y < Row * CellHeight; Y++) for (let X = 0; X < Width; X++) Colours.add(P.At(X, Y));
  return Colours;
}
const GuideRowsShown = (P) => RowColours(P, 21).has(LightGreen) && RowColours(P, 22).has(LightGreen);
const GuideRowsBlank = (P) => [21, 22].every((Row) => { const C = RowColours(P, Row); return C.size === 1 && C.has(LightBlue); });

async function Guides(Engine, Url, Errors) {
  const Page = await OpenPage(Engine, Url + "#scene=1");
  const Click = async (Id) => Page.Click(...Centre(await LaidOutRectOf(Page, Id)));
  const State = () => Page.Evaluate(() => ({
    Guides: document.getElementById("guides").getAttribute("aria-pressed"),
    Paused: document.getElementById("pause").getAttribute("aria-pressed"),
    Step: getComputedStyle(document.getElementById("step")).visibility,
    Hash: location.hash, News: document.getElementById("news").textContent,
    Said: document.getElementById("said").textContent,
  }));
  const Said = (Pattern) => WaitFor(Page, (Source) => (new RegExp(Source).test(document.getElementById("said").textContent) ? true : null), 20, Pattern.source);
  // A pick as with the mouse, after which the keys are the program's again.
  const Choose = (Id, Value) => Page.Evaluate((Id, Value) => {
    const Chooser = document.getElementById(Id);
    Chooser.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true, pointerType: "mouse", isPrimary: true }));
    Chooser.value = Value;
    setTimeout(() => Chooser.dispatchEvent(new Event("change", { bubbles: true })), 0);
  }, Id, Value);
  if (!Check((await Said(/elliptical orbits/)) !== null, "guides: #scene=1 starts at the caption of scene 1")) return;
  const Off = await State();
  await Page.Press("x");
  const Started = await WaitForPicture(Page, SceneIsUp, 10);
  Check(Started !== null && Off.Guides === "false" && Off.Step === "hidden" && !MarksShown(Started, 364, 305) && GuideRowsBlank(Started),
    `the guides are off at first: no marks, nothing below the prompt line, the Step button unseen (${Off.Step})`);
  // On while the orbit runs: at once, the address keeps it.
  await Click("guides");
  const On = await WaitForPicture(Page, (P) => MarksShown(P, 364, 305) && GuideRowsShown(P), 10);
  const Toggled = await State();
  Check(On !== null && Toggled.Guides === "true" && Toggled.Hash === "#scene=1&guides=1",
    `the Guides button shows the centre and the empty focus and the rows below the prompt at once, pressed, the address ${Toggled.Hash}`);
  // The figures of the first revolution, said in a sentence.
  const Figures = await Said(/One revolution took 21\.7 time units; the semi-major axis is 2\.29.*T squared over a cubed is 39\.5/);
  Check(Figures !== null, `the figures of the first revolution are said ("${(await State()).Said}")`);
  // Step while paused: a thirtieth of a second of passes, and paused again.
  await Click("pause");
  const Paused = await WaitFor(Page, () => (document.getElementById("pause").getAttribute("aria-pressed") === "true" ? true : null), 10);
  await Sleep(200);
  const Before = await Polls(Page);
  const ShownPaused = await State();
  await Click("step");
  let Stepped = Before;
  for (const Until = Date.now() + 5000; Date.now() < Until && Stepped - Before < 160; await Sleep(50)) Stepped = await Polls(Page);
  await Sleep(300);
  const After = await Polls(Page), StepState = await State();
  Check(Paused !== null && ShownPaused.Step === "visible" && After - Before >= 160 && After - Before <= 175 &&
    StepState.Paused === "true" && StepState.Step === "visible" && /Paused/.test(StepState.News),
    `Step while paused moves the orbit on by ${After - Before} passes and stays paused, the Step button seen only then ("${StepState.News}")`);
  await Page.Press("x");
  const Going = await WaitFor(Page, () => (document.getElementById("pause").getAttribute("aria-pressed") === "false" ? true : null), 10);
  Check(Going !== null && (await State()).Step === "hidden", "a key goes on, and the Step button is unseen again");
  // Off: the rows below the prompt as before at once, the marks gone at the next wipe.
  await Click("guides");
  const Blank = await WaitForPicture(Page, GuideRowsBlank, 10);
  await Page.Press("c");
  const Wiped = await WaitForPicture(Page, (P) => !MarksShown(P, 364, 305) && P.At(364, 132) === Black, 10);
  Check(Blank !== null && Wiped !== null && (await State()).Hash === "#scene=1",
    `turned off, the rows below the prompt are blank at once and the marks go with the next wipe (${(await State()).Hash})`);
  // On again, then Start again: the guides from the start of the orbit.
  await Click("guides");
  await Click("again");
  const Again = await AcrossReload(() => WaitFor(Page, () => (/elliptical orbits/.test(document.getElementById("said").textContent) && location.hash === "#scene=1&guides=1" ? true : null), 1));
  await Page.Press("x");
  const FromStart = await WaitForPicture(Page, (P) => MarksShown(P, 364, 305), 10);
  Check(Again !== null && FromStart !== null && (await State()).Guides === "true",
    "Start again keeps #guides=1: the button pressed, the marks from the start of the orbit");
  // The choosers keep it too.
  await Choose("speed", "0.5");
  await Sleep(300);
  const Halved = (await State()).Hash;
  await Choose("scene", "2");
  const Comet = await AcrossReload(() => WaitFor(Page, () => (/comets often/.test(document.getElementById("said").textContent) ? location.hash : null), 1));
  await Page.Press("x");
  const CometMarks = await WaitForPicture(Page, (P) => MarksShown(P, 281, 140), 10);
  Check(Halved === "#scene=1&speed=0.5&guides=1" && Comet === "#scene=2&speed=0.5&guides=1" && CometMarks !== null,
    `the speed chooser keeps the guides (${Halved}), and the scene chooser starts again with them (${Comet}), the comet's marks shown`);
  await ClosePage(Page, Errors);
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
    // As when the browser has no memory to give the program: every way to make it fails so.
    ["in a browser out of memory", Whole.replace("<head>", `<head><script>(function () {
      const Refused = () => new RangeError("WebAssembly.instantiate(): Out of memory: Cannot allocate Wasm memory for new instance");
      WebAssembly.instantiate = WebAssembly.instantiateStreaming = () => Promise.reject(Refused());
      WebAssembly.Instance = WebAssembly.Memory = function () { throw Refused(); };
    })();</script>`), /memory it needs/],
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
      EmbeddedInFrame, AccessibilityTree, LayoutAtSizes, PageControls, StartAndSpeed, KeysHelpAtTop, EveryScene, PrintsOnOnePage,
      SandboxedSave, ChoosersAndFocus, LabelsAndAddress, Guides];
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
    if (Only.length === 0 || Only.includes("StartErrors")) await PolicyForbids(Engine, Url);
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
}, 400000);
Main().then((Passed) => {
  clearTimeout(Deadline);
  console.log(Passed ? "web test: passed" : "web test: FAILED");
  process.exit(Passed ? 0 : 1);
}, (Error) => {
  console.error("web test: FAILED:", Error);
  process.exit(1);
});
