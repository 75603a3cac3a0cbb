// Loads the web build in headless Chromium and checks what the page shows and how
// it takes the keyboard: the frame and the title, the caption after a key, the
// trail of scene 1, pause, the keys left to the browser, the end, and Ctrl+Break;
// the single file opened from a file: URL; a whole session by touch alone, with
// Clear held; the layouts of a phone held upright and sideways; the Pause and End
// buttons; the page in a frame on another origin; the accessibility tree; the
// messages of a page that cannot start; and the CPU of the title wait against a
// blank page. Each check is one async function of its own (see Main).
//
// node web/PageTest.cjs SITE MODULES SHOTS
//   SITE     the built page (build/web, with orbits.html)
//   MODULES  a node_modules folder with playwright-core
//   SHOTS    where the screenshots go
// The browser is ORBITS_CHROMIUM, or chromium found on PATH. ORBITS_PAGE_CHECKS
// names the checks to run (all by default).
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");

const [SiteDir, ModulesDir, ShotsDir] = process.argv.slice(2);
if (!SiteDir || !ModulesDir || !ShotsDir) {
  console.error("usage: node PageTest.cjs SITE MODULES SHOTS");
  process.exit(2);
}
const { chromium } = require(path.join(path.resolve(ModulesDir), "playwright-core"));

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

let Failures = 0;
function Check(Condition, What) {
  console.log(`${Condition ? "ok  " : "FAIL"} ${What}`);
  if (!Condition) Failures++;
  return Condition;
}

// The picture as palette indices (-1 for a colour not in the palette), row after
// row, read from the canvas itself. Mapped in the page and sent as one letter a
// pixel, which is quick enough to read it again and again.
async function ReadPicture(Page) {
  const Letters = await Page.evaluate((PaletteRgb) => {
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
// and at points of the page outside the picture.
async function Screenshot(Page, Name, PicturePoints, PagePoints) {
  const File = path.join(ShotsDir, `${Name}.png`);
  const Png = await Page.screenshot({ path: File });
  return Page.evaluate(async ([Data, PicturePoints, PagePoints]) => {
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

const Polls = (Page) => Page.evaluate(() => Module._WebPolls());
// Key polls, frames, and the program's returns from the browser: all three stay
// put while it sleeps until an event.
const Activity = (Page) => Page.evaluate(() => [Module._WebPolls(), Module._WebPresents(), Module._WebWakes()]);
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

function FindChromium() {
  if (process.env.ORBITS_CHROMIUM) return process.env.ORBITS_CHROMIUM;
  for (const Dir of (process.env.PATH || "").split(path.delimiter))
    for (const Name of ["chromium", "chromium-browser"]) {
      const File = path.join(Dir, Name);
      try {
        fs.accessSync(File, fs.constants.X_OK);
        return File;
      } catch (_) {}
    }
  return null;
}

function WatchErrors(Page, Errors) {
  Page.on("pageerror", (Error) => Errors.push(String(Error)));
  Page.on("console", (Message) => { if (Message.type() === "error") Errors.push(Message.text()); });
}

async function OpenPage(Browser, Url, Errors) {
  const Page = await Browser.newPage({ viewport: { width: 1200, height: 700 } });
  WatchErrors(Page, Errors);
  await Page.goto(Url);
  return Page;
}

// ---- The run

const TitleIsUp = (Picture) => Picture.At(1, 1) === LightBlue && CellOf(Picture, 4, 31).Colours.has(Yellow);

async function TitleCaptionScenes(Browser, Url, Errors) {
  const Page = await OpenPage(Browser, Url, Errors);
  const Title = await WaitForPicture(Page, TitleIsUp, 20);
  if (!Check(Title !== null, "the title screen comes up")) return;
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

  await Page.keyboard.press("x");
  const Caption = await WaitForPicture(Page, (P) => CellOf(P, 8, 15).Colours.has(LightGrey), 10);
  if (!Check(Caption !== null, "a key on the title brings the caption of scene 1")) return;
  CheckFrame(Caption);
  CheckText(Caption, 8, 15, "Planets move in elliptical orbits, with ", LightGrey, "caption");
  CheckText(Caption, 9, 15, "the Sun at one of the focal points...", LightGrey, "caption");
  CheckText(Caption, 20, 13, "Press N for next; Press and hold down C for animation", LightGrey, "prompt line");
  Check(CountColour(Caption, Yellow, 80, 4 * 14 - 14, 537, 4 * 14 - 1) === 0, "the title is gone");
  await Screenshot(Page, "2-caption", [], []);

  // Keys that would scroll the page are the program's; the browser's own, and Tab,
  // which moves the focus, stay the browser's.
  const Prevented = await Page.evaluate(() => {
    const Keys = [["ArrowDown", "ArrowDown", {}], ["Space", " ", {}], ["Tab", "Tab", {}], ["PageDown", "PageDown", {}],
      ["Backspace", "Backspace", {}], ["F5", "F5", {}], ["KeyW", "w", { ctrlKey: true }], ["F12", "F12", {}],
      ["KeyR", "r", { ctrlKey: true }], ["ArrowLeft", "ArrowLeft", { altKey: true }]];
    return Keys.map(([Code, Key, More]) => [Code + (More.ctrlKey ? "+Ctrl" : "") + (More.altKey ? "+Alt" : ""),
      !window.dispatchEvent(new KeyboardEvent("keydown", Object.assign({ code: Code, key: Key, cancelable: true, bubbles: true }, More)))]);
  });
  const Expected = { ArrowDown: true, Space: true, PageDown: true, Backspace: true };
  Check(Prevented.every(([Name, Was]) => Was === (Expected[Name] === true)),
    `the program takes ArrowDown, Space, PageDown, Backspace; the browser keeps Tab, F5, Ctrl+W, F12, Ctrl+R, Alt+Left (${Prevented.map(([N, W]) => N + ":" + (W ? "taken" : "left")).join(" ")})`);

  // Those keys already ended the caption; wait for the orbit, then for the trail.
  const Sun = await WaitForPicture(Page, (P) => P.At(423, 132) === Yellow && P.At(468, 131) === LightCyan, 10);
  if (!Check(Sun !== null, "scene 1 starts: the Sun and the start marker")) return;
  const Counts = () => Page.evaluate(() => [Module._WebPolls(), Module._WebPresents(), performance.now()]);
  const Start = await Counts();
  await Sleep(2000);
  const End = await Counts();
  const Seconds = (End[2] - Start[2]) / 1000;
  console.log(`     in the browser: ${Math.round((End[0] - Start[0]) / Seconds)} passes and ` +
    `${Math.round((End[1] - Start[1]) / Seconds)} frames a second`);
  const Trail = await WaitForPicture(Page, (P) => P.At(414, 72) === LightCyan && P.At(261, 121) === LightCyan, 20);
  if (!Check(Trail !== null, "the trail of scene 1 passes (414, 72) and (261, 121)")) return;
  const TrailShot = await Screenshot(Page, "3-scene1", [[414, 72], [261, 121], [423, 132]], []);
  Check(TrailShot.Picture[0].join() === Rgb(LightCyan) && TrailShot.Picture[1].join() === Rgb(LightCyan) &&
    TrailShot.Picture[2].join() === Rgb(Yellow), "the screenshot shows the trail and the Sun");

  // A hidden page runs nothing, and when shown again it goes on where it was
  // instead of racing through the steps it missed.
  const SetHidden = (Hidden) => Page.evaluate((Hidden) => {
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
  const Retraced = await Activity(Page);
  console.log(`     retracing the orbit: ${Retraced[1] - Retrace[1]} frames in a second`);

  // Ctrl+Num Lock pauses until the next key.
  await Page.keyboard.press("Control+NumLock");
  await Sleep(300);
  const Paused = await Polls(Page);
  await Sleep(700);
  Check((await Polls(Page)) === Paused, "Ctrl+Num Lock pauses the program");
  await Page.keyboard.press("x");
  await Sleep(300);
  Check((await Polls(Page)) > Paused, "the next key goes on");

  // "c" wipes the trail.
  const Before = CountColour(await ReadPicture(Page), LightCyan);
  await Page.keyboard.press("c");
  const Wiped = await WaitForPicture(Page, (P) => CountColour(P, LightCyan) < Before / 2, 5);
  Check(Wiped !== null, `"c" wipes the trail (${Before} light-cyan pixels, then ${Wiped && CountColour(Wiped, LightCyan)})`);

  // On through scenes 2 and 3 to the credits and the end.
  await Page.keyboard.press("n");
  await WaitForPicture(Page, (P) => CellOf(P, 8, 15).Colours.has(LightGrey), 10);
  await Page.keyboard.press("x");
  await Sleep(300);
  await Page.keyboard.press("n");
  await WaitForPicture(Page, (P) => CellOf(P, 11, 15).Colours.has(LightGrey), 10);
  await Page.keyboard.press("x");
  const Swept = await WaitForPicture(Page, (P) => CountColour(P, LightRed) > 1000, 10);
  Check(Swept !== null, "scene 3 sweeps its area in light red");
  await Page.keyboard.press("n");
  const Credits = await WaitForPicture(Page, (P) => CellOf(P, 3, 20).Colours.has(Cyan), 10);
  if (!Check(Credits !== null, "after scene 3 the credits come up")) return;
  CheckText(Credits, 4, 20, "Velquarnostimbrel", Yellow, "credits");
  CheckText(Credits, 20, 13, "Press N for next; Press and hold down C for animation", LightGrey, "prompt line on the credits");
  await Page.keyboard.press("x");
  await CheckEnded(Page, "4-ended", "a key on the credits ends the program");
  await Page.close();
}

// The one line the page shows once the program has ended or could not start, and
// only that: the picture, the buttons and the help are gone.
async function WaitForMessage(Page, Seconds = 10) {
  return Page.waitForFunction(() => {
    const Text = document.getElementById("message").textContent;
    return Text && document.body.innerText.trim() === Text.trim() ? Text : null;
  }, null, { timeout: Seconds * 1000 }).then((Handle) => Handle.jsonValue(), () => null);
}

async function CheckEnded(Page, Shot, What) {
  const Ended = await WaitForMessage(Page);
  Check(Ended !== null && /ended/.test(Ended) && /[Rr]eload/.test(Ended), `${What}: the picture gives way to "${Ended}"`);
  await Screenshot(Page, Shot, [], []);
}

async function BreakOnTitle(Browser, Url, Errors) {
  const Page = await OpenPage(Browser, Url, Errors);
  if (!Check((await WaitForPicture(Page, TitleIsUp, 20)) !== null, "reloaded, the title comes up again")) return;
  await Page.keyboard.press("Control+Pause");
  // The text cursor stands on row 14, after the title's last line.
  const Broken = await WaitForPicture(Page, (P) => CellOf(P, 15, 1).Colours.has(LightMagenta), 10);
  if (!Check(Broken !== null, "Ctrl+Pause breaks the program")) return;
  CheckText(Broken, 14, 1, "*Break*", LightMagenta, "break");
  CheckText(Broken, 15, 1, "Hit any key to return to system", LightMagenta, "break");
  await Sleep(700);  // the pause before the last key wait
  await Page.keyboard.press("x");
  await CheckEnded(Page, "5-break", "a key after the break ends the program");
  await Page.close();
}

// ---- The page around the picture

function Box(Rect) {
  return { Left: Rect.left, Top: Rect.top, Right: Rect.right, Bottom: Rect.bottom };
}
const Overlaps = (A, B) => A.Left < B.Right - 0.5 && B.Left < A.Right - 0.5 && A.Top < B.Bottom - 0.5 && B.Top < A.Bottom - 0.5;
const Inside = (A, B) => A.Left >= B.Left - 0.5 && A.Top >= B.Top - 0.5 && A.Right <= B.Right + 0.5 && A.Bottom <= B.Bottom + 0.5;

// The help line and the four buttons: real buttons with names, at least 44 CSS
// pixels each way, inside the window and off the picture.
async function CheckHelpAndButtons(Page, Where) {
  const Layout = await Page.evaluate(() => {
    const BoxOf = (Element) => { const R = Element.getBoundingClientRect(); return { left: R.left, top: R.top, right: R.right, bottom: R.bottom }; };
    return {
      Window: { left: 0, top: 0, right: innerWidth, bottom: innerHeight },
      Picture: BoxOf(document.getElementById("picture")),
      Help: BoxOf(document.getElementById("help")),
      HelpText: document.getElementById("help").textContent,
      Buttons: [...document.querySelectorAll("button")].map((B) => [BoxOf(B), B.textContent, B.type]),
    };
  });
  const Window = Box(Layout.Window), Picture = Box(Layout.Picture);
  const Buttons = Layout.Buttons.map(([Rect, Name, Type]) => Object.assign(Box(Rect), { Name, Type }));
  const Names = Buttons.map((B) => B.Name).join(", ");
  Check(Buttons.length === 4 && Buttons.every((B) => B.Type === "button") && /Next.*\bN\b/.test(Names) &&
    /Clear.*\bC\b/.test(Names) && /Pause/.test(Names) && /End/.test(Names), `${Where}: buttons ${Names}`);
  Check(Buttons.every((B) => B.Right - B.Left >= 44 && B.Bottom - B.Top >= 44),
    `${Where}: every button is at least 44 CSS pixels each way (${Buttons.map((B) => `${Math.round(B.Right - B.Left)}x${Math.round(B.Bottom - B.Top)}`).join(" ")})`);
  Check([...Buttons, Box(Layout.Help)].every((B) => !Overlaps(B, Picture) && Inside(B, Window)),
    `${Where}: the buttons and the help lie inside the window, off the picture`);
  Check(/[Tt]ap the picture/.test(Layout.HelpText) && /Num Lock/.test(Layout.HelpText) && /Break/.test(Layout.HelpText) &&
    /Next \(N\)/.test(Layout.HelpText) && /Clear \(C\)/.test(Layout.HelpText),
    `${Where}: the help says how to start, go on, pause and end`);
  Check(Inside(Picture, Window), `${Where}: the picture lies inside the window (${Math.round(Picture.Right - Picture.Left)}x${Math.round(Picture.Bottom - Picture.Top)})`);
  return { Picture, Buttons };
}

// ---- Touch

async function CentreOf(Page, Selector) {
  const Rect = await Page.locator(Selector).boundingBox();
  return [Rect.x + Rect.width / 2, Rect.y + Rect.height / 2];
}

async function Tap(Page, Selector) {
  const [X, Y] = await CentreOf(Page, Selector);
  await Page.touchscreen.tap(X, Y);
}

// A finger put down on an element and left there until Lift() is called. The
// touchscreen of playwright only taps, so this goes through Chromium's own input.
async function TouchDown(Page, Selector) {
  const [X, Y] = await CentreOf(Page, Selector);
  const Session = await Page.context().newCDPSession(Page);
  await Session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: X, y: Y }] });
  return {
    Lift: async () => {
      await Session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await Session.detach();
    },
  };
}

const CaptionIsUp = (Row) => (P) => CellOf(P, Row, 15).Colours.has(LightGrey) && P.At(423, 132) !== Yellow;
const SceneIsUp = (P) => P.At(423, 132) === Yellow && !CellOf(P, 8, 15).Colours.has(LightGrey);
const Trail = (P) => CountColour(P, LightCyan) + CountColour(P, LightRed);

// Clear held down: the trail is wiped again and again while the finger stays, and
// grows once it is lifted.
async function HoldClear(Page, What) {
  const Finger = await TouchDown(Page, "#clear");
  await Sleep(900);
  const Held = [];
  for (let I = 0; I < 4; I++) {
    Held.push(Trail(await ReadPicture(Page)));
    await Sleep(120);
  }
  await Finger.Lift();
  await Sleep(1000);
  const Lifted = Trail(await ReadPicture(Page));
  const Most = Math.max(...Held);
  Check(Lifted > 5 * Most,
    `${What}: Clear held keeps the trail short (${Held.join(", ")} pixels), lifted it grows (${Lifted})`);
}

// Pause, then a tap on the picture goes on.
async function PauseByTouch(Page) {
  await Tap(Page, "#pause");
  await Sleep(200);
  const Paused = await SleepsFor(Page, 500);
  const At = await Polls(Page);
  await Tap(Page, "#picture");
  await Sleep(300);
  Check(Paused && (await Polls(Page)) > At, "touch: Pause pauses the program, a tap on the picture goes on");
}

// Title, three scenes with Clear held in each, the credits and the end, by taps on
// the picture and the buttons alone, on a phone held upright.
async function TouchOnlySession(Browser, Url, Errors) {
  const Context = await Browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
  await Context.addInitScript(() => {
    window.KeyEvents = 0;
    for (const Name of ["keydown", "keyup", "keypress"]) addEventListener(Name, () => window.KeyEvents++, true);
  });
  const Page = await Context.newPage();
  WatchErrors(Page, Errors);
  await Page.goto(Url);
  try {
    if (!Check((await WaitForPicture(Page, TitleIsUp, 20)) !== null, "touch: the title comes up on a phone held upright")) return;
    await CheckHelpAndButtons(Page, "phone held upright");
    await Screenshot(Page, "6-phone-upright", [], []);
    await Tap(Page, "#picture");
    if (!Check((await WaitForPicture(Page, CaptionIsUp(8), 10)) !== null, "touch: a tap on the title brings the caption of scene 1")) return;
    for (const [Scene, NextCaption] of [[1, CaptionIsUp(8)], [2, CaptionIsUp(11)], [3, (P) => CellOf(P, 3, 20).Colours.has(Cyan)]]) {
      await Tap(Page, "#picture");
      if (!Check((await WaitForPicture(Page, SceneIsUp, 10)) !== null, `touch: a tap on the caption starts scene ${Scene}`)) return;
      await HoldClear(Page, `touch, scene ${Scene}`);
      if (Scene === 1) await PauseByTouch(Page);
      await Tap(Page, "#next");
      const What = Scene < 3 ? `the caption of scene ${Scene + 1}` : "the credits";
      if (!Check((await WaitForPicture(Page, NextCaption, 10)) !== null, `touch: Next in scene ${Scene} brings ${What}`)) return;
    }
    await Tap(Page, "#picture");
    await CheckEnded(Page, "7-phone-ended", "touch: a tap on the credits ends the program");
    Check((await Page.evaluate(() => window.KeyEvents)) === 0, "touch: the whole session had no key event");
  } finally {
    await Context.close();
  }
}

// On a phone held sideways the picture takes the whole height, the buttons beside it.
async function PhoneSideways(Browser, Url, Errors) {
  const Context = await Browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
  const Page = await Context.newPage();
  WatchErrors(Page, Errors);
  await Page.goto(Url);
  if (Check((await WaitForPicture(Page, TitleIsUp, 20)) !== null, "the title comes up on a phone held sideways")) {
    const { Picture } = await CheckHelpAndButtons(Page, "phone held sideways");
    Check(Math.round(Picture.Bottom - Picture.Top) === 390, `held sideways, the picture takes the whole height (${Math.round(Picture.Bottom - Picture.Top)})`);
    await Screenshot(Page, "8-phone-sideways", [], []);
  }
  await Context.close();
}

// ---- Buttons with a mouse and the keyboard

async function PauseAndEndButtons(Browser, Url, Errors) {
  const Page = await OpenPage(Browser, Url, Errors);
  if (!Check((await WaitForPicture(Page, TitleIsUp, 20)) !== null, "buttons: the title comes up")) return;
  await Page.click("#picture");
  await WaitForPicture(Page, CaptionIsUp(8), 10);
  await Page.click("#picture");
  if (!Check((await WaitForPicture(Page, SceneIsUp, 10)) !== null, "buttons: clicks on the picture lead to scene 1")) return;
  await Page.click("#pause");
  await Sleep(300);
  const Paused = await Polls(Page);
  const Pressed = () => Page.evaluate(() => document.getElementById("pause").getAttribute("aria-pressed"));
  Check((await SleepsFor(Page, 700)) && (await Pressed()) === "true",
    "the Pause button pauses the program, which sleeps until an event, and shows it pressed");
  await Page.click("#pause");
  await Sleep(300);
  const GoneOn = await Polls(Page);
  Check(GoneOn > Paused && (await Pressed()) === "false", "pressed again, it goes on");
  await Page.keyboard.press("Control+NumLock");
  await Sleep(300);
  const PausedAgain = await Polls(Page);
  await Sleep(300);
  Check((await Polls(Page)) === PausedAgain && (await Pressed()) === "true", "Ctrl+Num Lock shows on the Pause button too");
  await Page.keyboard.press("x");
  await Sleep(300);
  Check((await Polls(Page)) > PausedAgain && (await Pressed()) === "false",
    "after a click on a button the keyboard still reaches the program: a key goes on");
  // The keyboard's way to a button: Tab from the picture, then Enter. Other keys
  // there are the program's.
  await Page.keyboard.press("Tab");
  const Focused = await Page.evaluate(() => document.activeElement.id);
  await Page.keyboard.press("Enter");
  Check(Focused === "next" && (await WaitForPicture(Page, CaptionIsUp(8), 10)) !== null,
    `Tab from the picture reaches the Next button (${Focused}), Enter there brings the caption of scene 2`);
  await Page.keyboard.press("x");
  Check((await WaitForPicture(Page, SceneIsUp, 10)) !== null, "a key with the focus on a button is the program's: scene 2 starts");
  await Page.click("#end");
  const Said = await Page.waitForFunction(() => {
    const Text = document.getElementById("said").textContent;
    return /Hit any key/.test(Text) ? Text : null;
  }, null, { timeout: 10000 }).then((Handle) => Handle.jsonValue(), () => null);
  Check(Said !== null && /\*Break\*/.test(Said), `the End button breaks the program ("${Said}")`);
  await Sleep(700);  // the pause before the last key wait
  Check(await SleepsFor(Page, 500), "the wait for the last key sleeps until an event");
  await Page.click("#picture");
  await CheckEnded(Page, "9-end-button", "a click after the break ends the program");
  await Page.close();
}

// ---- Embedded in another site's page

// The README's <iframe> snippet, as a course page on another origin would use it.
function ReadmeFrame(Url) {
  const Readme = fs.readFileSync(path.join(__dirname, "..", "README.md"), "utf8");
  const Snippet = (Readme.match(/<iframe[\s\S]*?<\/iframe>/) || [""])[0];
  return Snippet.replace('src="orbits.html"', `src="${Url}"`);
}

async function EmbeddedInFrame(Browser, Url, Errors) {
  const Snippet = ReadmeFrame(Url);
  if (!Check(Snippet.includes(Url), "the README has an <iframe> snippet for orbits.html")) return;
  const Host = http.createServer((Request, Response) => {
    Response.writeHead(200, { "Content-Type": "text/html" });
    Response.end(`<!doctype html><title>Course page</title><p>Your answer: <input id="answer"></p>${Snippet}`);
  });
  await new Promise((Resolve) => Host.listen(0, "127.0.0.1", Resolve));
  const Page = await OpenPage(Browser, `http://127.0.0.1:${Host.address().port}/`, Errors);
  try {
    const Frame = await (await Page.waitForSelector("iframe")).contentFrame();
    if (!Check((await WaitForPicture(Frame, TitleIsUp, 20)) !== null, "in a frame on another origin the title comes up")) return;
    await Sleep(300);
    const HostFocus = await Page.evaluate(() => document.activeElement.tagName);
    const FrameFocus = await Frame.evaluate(() => document.hasFocus());
    Check(HostFocus !== "IFRAME" && !FrameFocus, `in a frame the page takes no focus on load (host focus on ${HostFocus})`);
    await Page.click("#answer");
    await Page.keyboard.type("abc x");
    const Answer = await Page.evaluate(() => document.getElementById("answer").value);
    Check(Answer === "abc x" && TitleIsUp(await ReadPicture(Frame)),
      `typing into the host page's field goes there ("${Answer}"), not to the program`);
    await Frame.click("#help");
    await Page.keyboard.press("x");
    Check((await WaitForPicture(Frame, CaptionIsUp(8), 10)) !== null, "after a click in the frame its keys go to the program");
    // Back in the host page, then a click on the picture: that is a key, and from
    // then on the keys are the program's again.
    await Page.click("#answer");
    await Frame.click("#picture");
    const Scene = await WaitForPicture(Frame, SceneIsUp, 10);
    await Page.keyboard.press("n");
    Check(Scene !== null && (await WaitForPicture(Frame, CaptionIsUp(8), 10)) !== null &&
      (await Page.evaluate(() => document.getElementById("answer").value)) === "abc x",
    "a click on the picture in the frame is a key and takes the keys: N goes to scene 2");
  } finally {
    await Page.close();
    Host.close();
  }
}

// ---- Screen readers

async function AccessibilityTree(Browser, Url, Errors) {
  const Page = await OpenPage(Browser, Url, Errors);
  const Tree = () => Page.locator("body").ariaSnapshot();
  const WaitForTree = async (Pattern) => {
    for (const Until = Date.now() + 10000; Date.now() < Until; await Sleep(100)) {
      const Text = await Tree();
      if (Pattern.test(Text)) return Text;
    }
    return Tree();
  };
  if (!Check((await WaitForPicture(Page, TitleIsUp, 20)) !== null, "screen reader: the title comes up")) return;
  const Title = await WaitForTree(/Korvelmistrun/);
  Check(["Velquarnostimbrel", "by", "Korvelmistrun", "Software for page 45", "Motion of planets and comets"].every((Line) =>
    Title.includes(`paragraph: ${Line}`)), "the accessibility tree holds the title's lines");
  Check(/application "Motion of planets and comets[^"]*"/.test(Title), "the picture is an application with a name");
  Check(["Next (N)", "Clear (C)", "Pause", "End"].every((Name) => Title.includes(`button "${Name}"`)), "the buttons are in the tree with their names");
  const LiveRegion = await Page.evaluate(() => document.getElementById("said").getAttribute("aria-live"));
  Check(LiveRegion === "polite", "the program's text is in a polite live region");
  await Page.keyboard.press("x");
  const Caption = await WaitForTree(/focal points/);
  Check(["Planets move in elliptical orbits, with", "the Sun at one of the focal points...",
    "Press N for next; Press and hold down C for animation"].every((Line) => Caption.includes(Line)) && !Caption.includes("Korvelmistrun"),
  "then it holds the caption and the prompt line, and not the title");
  await Page.keyboard.press("Control+Pause");
  const Broken = await WaitForTree(/Hit any key/);
  Check(/\*Break\*/.test(Broken) && !Broken.includes("focal points"), "after Ctrl+Break it holds the break message");
  await Sleep(700);
  await Page.keyboard.press("x");
  const Ended = await WaitForTree(/ended/);
  Check(/status: The program has ended/.test(Ended) && !/button/.test(Ended), `the end is announced ("${Ended.replace(/\s+/g, " ")}")`);
  await Page.close();
}

// ---- Opened from a file, and when it cannot start

const PageFile = () => path.resolve(SiteDir, "orbits.html");
const FileUrl = (File) => "file://" + File.split(path.sep).map(encodeURIComponent).join("/");

async function FromFile(Browser, Url, Errors) {
  const Page = await OpenPage(Browser, FileUrl(PageFile()), Errors);
  const Title = await WaitForPicture(Page, TitleIsUp, 20);
  Check(Title !== null, `the single file ${path.basename(PageFile())} opened from a file: URL shows the title`);
  console.log(`     ${fs.statSync(PageFile()).size} bytes; from a file, the first picture ${Math.round(await Page.evaluate(() => OrbitsPage.FirstPictureAt()))} ms after the page was opened`);
  await Page.keyboard.press("x");
  Check((await WaitForPicture(Page, CaptionIsUp(8), 10)) !== null, "from a file, a key brings the caption");
  await Page.close();
}

// One plain sentence, and nothing else left on the page.
async function StartErrors(Browser) {
  const Whole = fs.readFileSync(PageFile(), "utf8");
  const Wasm = "data:application/octet-stream;base64,AGFzbQ";
  const Folder = fs.mkdtempSync(path.join(require("os").tmpdir(), "orbits-page-"));
  const Cases = [
    ["cut short, as by an interrupted download", Whole.slice(0, Math.floor(Whole.length * 0.6)), false, /incomplete.*download/],
    ["with its program damaged", Whole.replace(Wasm, Wasm.replace("AGFzbQ", "AAAAAA")), false, /damaged.*download/],
    ["in a browser without WebAssembly", Whole, true, /no WebAssembly/],
  ];
  try {
    for (const [What, Text, NoWebAssembly, Expected] of Cases) {
      const File = path.join(Folder, "orbits.html");
      fs.writeFileSync(File, Text);
      const Context = await Browser.newContext();
      if (NoWebAssembly) await Context.addInitScript(() => { delete window.WebAssembly; });
      const Page = await Context.newPage();
      await Page.goto(FileUrl(File));
      const Message = await WaitForMessage(Page);
      const Sentences = Message === null ? 0 : Message.replace("orbits.html", "").split(/[.!?](\s|$)/).filter((S) => S && S.trim()).length;
      Check(Message !== null && Expected.test(Message) && Sentences === 1 && !/ASSERTIONS|Aborted|abort\(/.test(Message),
        `the page ${What} says so in one sentence, alone on the page ("${Message}")`);
      await Context.close();
    }
  } finally {
    fs.rmSync(Folder, { recursive: true, force: true });
  }
}

// ---- Waiting costs nothing

// CPU seconds so far of the processes that this test started (the browser's).
function ChildrenCpuSeconds() {
  const Stats = [];
  for (const Name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(Name)) continue;
    try {
      const Fields = fs.readFileSync(`/proc/${Name}/stat`, "utf8").split(") ")[1].split(" ");
      Stats.push({ Pid: Number(Name), Parent: Number(Fields[1]), Ticks: Number(Fields[11]) + Number(Fields[12]) });
    } catch (_) {}
  }
  const Ours = new Set([process.pid]);
  for (let Grown = true; Grown;) {
    Grown = false;
    for (const Stat of Stats) if (!Ours.has(Stat.Pid) && Ours.has(Stat.Parent)) { Ours.add(Stat.Pid); Grown = true; }
  }
  return Stats.filter((S) => S.Pid !== process.pid && Ours.has(S.Pid)).reduce((Sum, S) => Sum + S.Ticks, 0) / 100;
}

async function CpuOver(Seconds) {
  const Before = ChildrenCpuSeconds(), Start = Date.now();
  await Sleep(Seconds * 1000);
  return (ChildrenCpuSeconds() - Before) / ((Date.now() - Start) / 1000);
}

async function IdleCpu(Browser, Url, Errors) {
  // Each after a settling time, in which the browser finishes compiling and loading.
  const Blank = await OpenPage(Browser, "about:blank", Errors);
  await Sleep(2000);
  const BlankCost = await CpuOver(4);
  await Blank.close();
  const Page = await OpenPage(Browser, Url, Errors);
  if (!Check((await WaitForPicture(Page, TitleIsUp, 20)) !== null, "idle: the title comes up")) return;
  console.log(`     over HTTP, the first picture ${Math.round(await Page.evaluate(() => OrbitsPage.FirstPictureAt()))} ms after the page was opened`);
  await Sleep(2000);
  const Before = await Activity(Page);
  const TitleCost = await CpuOver(4);
  const After = await Activity(Page);
  Check(After.every((Count, I) => Count === Before[I]),
    `the title wait sleeps: no key poll, frame or timer in 4 s (${After.map((Count, I) => Count - Before[I]).join(", ")})`);
  console.log(`     browser CPU while waiting on the title: ${(TitleCost * 100).toFixed(2)} % of a core; ` +
    `with a blank page: ${(BlankCost * 100).toFixed(2)} %`);
  await Page.close();
}

async function Main() {
  fs.mkdirSync(ShotsDir, { recursive: true });
  const Executable = FindChromium();
  if (!Executable) {
    console.error("web test: no chromium on PATH (set ORBITS_CHROMIUM to a Chromium-based browser)");
    process.exit(1);
  }
  const Server = await Serve(path.resolve(SiteDir));
  const Url = `http://127.0.0.1:${Server.address().port}/`;
  const Browser = await chromium.launch({
    executablePath: Executable,
    headless: true,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"],
  });
  const Errors = [];
  try {
    const Runs = [TitleCaptionScenes, BreakOnTitle, FromFile, TouchOnlySession, PhoneSideways, PauseAndEndButtons,
      EmbeddedInFrame, AccessibilityTree, StartErrors, IdleCpu];
    // ORBITS_PAGE_CHECKS="FromFile IdleCpu" runs only those.
    const Only = (process.env.ORBITS_PAGE_CHECKS || "").split(/[\s,]+/).filter(Boolean);
    for (const Run of Runs) if (Only.length === 0 || Only.includes(Run.name)) await Run(Browser, Url, Errors);
    Check(Errors.length === 0, "no errors on the page" + (Errors.length ? `: ${Errors.slice(0, 3).join("; ")}` : ""));
  } finally {
    await Browser.close();
    Server.close();
  }
}

const Deadline = setTimeout(() => {
  console.error("web test: FAILED (took too long)");
  process.exit(1);
}, 240000);
Main().then(() => {
  clearTimeout(Deadline);
  console.log(Failures === 0 ? "web test: passed" : `web test: FAILED (${Failures} checks)`);
  process.exit(Failures === 0 ? 0 : 1);
}, (Error) => {
  console.error("web test: FAILED:", Error);
  process.exit(1);
});
