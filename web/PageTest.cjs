// Loads the web build in headless Chromium and checks what the page shows and how
// it takes the keyboard: the frame and the title, the caption after a key, the
// trail of scene 1, pause, the keys left to the browser, the end, and Ctrl+Break.
//
// node web/PageTest.cjs SITE MODULES SHOTS
//   SITE     the built page (build/web)
//   MODULES  a node_modules folder with playwright-core
//   SHOTS    where the screenshots go
// The browser is ORBITS_CHROMIUM, or chromium found on PATH.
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

// ---- The server and the browser

function Serve(Root) {
  const Types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
  const Server = http.createServer((Request, Response) => {
    const Name = decodeURIComponent(new URL(Request.url, "http://x").pathname);
    const File = path.join(Root, Name === "/" ? "index.html" : path.normalize(Name));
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

async function OpenPage(Browser, Url, Errors) {
  const Page = await Browser.newPage({ viewport: { width: 1200, height: 700 } });
  Page.on("pageerror", (Error) => Errors.push(String(Error)));
  Page.on("console", (Message) => { if (Message.type() === "error") Errors.push(Message.text()); });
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

  const Hint = await Page.evaluate(() => { const H = document.getElementById("hint"); return H.hidden ? "" : H.textContent; });
  Check(/keyboard/.test(Hint), `before the first key the page says it takes the keyboard ("${Hint}")`);
  const Shot = await Screenshot(Page, "1-title", [[1, 1], [639, 349], [79, 132], [538, 132], [300, 6], [300, 258], [300, 132]],
    [[5, 350], [1195, 350], [600, 690]]);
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
  const Hidden = await Page.evaluate(() => document.getElementById("hint").hidden);
  Check(Hidden, "after the first key the line about the keyboard is gone");
  const Grown = await Screenshot(Page, "2-caption", [], []);
  Check(Math.round(Grown.Rect.Height) === 700, `then the picture takes the whole height (${Math.round(Grown.Rect.Height)})`);

  // Keys that would scroll the page or move the focus are the program's; the
  // browser's own stay the browser's.
  const Prevented = await Page.evaluate(() => {
    const Keys = [["ArrowDown", "ArrowDown", {}], ["Space", " ", {}], ["Tab", "Tab", {}], ["PageDown", "PageDown", {}],
      ["Backspace", "Backspace", {}], ["F5", "F5", {}], ["KeyW", "w", { ctrlKey: true }], ["F12", "F12", {}],
      ["KeyR", "r", { ctrlKey: true }], ["ArrowLeft", "ArrowLeft", { altKey: true }]];
    return Keys.map(([Code, Key, More]) => [Code + (More.ctrlKey ? "+Ctrl" : "") + (More.altKey ? "+Alt" : ""),
      !window.dispatchEvent(new KeyboardEvent("keydown", Object.assign({ code: Code, key: Key, cancelable: true, bubbles: true }, More)))]);
  });
  const Expected = { ArrowDown: true, Space: true, Tab: true, PageDown: true, Backspace: true };
  Check(Prevented.every(([Name, Was]) => Was === (Expected[Name] === true)),
    `the program takes ArrowDown, Space, Tab, PageDown, Backspace; the browser keeps F5, Ctrl+W, F12, Ctrl+R, Alt+Left (${Prevented.map(([N, W]) => N + ":" + (W ? "taken" : "left")).join(" ")})`);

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

async function CheckEnded(Page, Shot, What) {
  const Ended = await Page.waitForFunction(() => {
    const Line = document.getElementById("ended");
    return !Line.hidden && document.getElementById("picture").hidden ? Line.textContent : null;
  }, null, { timeout: 10000 }).then((Handle) => Handle.jsonValue(), () => null);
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
    await TitleCaptionScenes(Browser, Url, Errors);
    await BreakOnTitle(Browser, Url, Errors);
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
