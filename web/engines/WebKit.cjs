// WebKitGTK through WebKitWebDriver (classic WebDriver, with selenium-webdriver as
// the client) in an X server of its own: the page operations the checks need
// (web/engines/Engines.cjs describes them).
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const net = require("net");
const path = require("path");

// The keys by the names the checks use, as WebDriver encodes them.
const WebDriverKeys = {
  Cancel: "\uE001", Backspace: "\uE003", Tab: "\uE004", Enter: "\uE007", Shift: "\uE008", Control: "\uE009",
  Alt: "\uE00A", Pause: "\uE00B", Escape: "\uE00C", Space: "\uE00D", PageUp: "\uE00E", PageDown: "\uE00F",
  End: "\uE010", Home: "\uE011", ArrowLeft: "\uE012", ArrowUp: "\uE013", ArrowRight: "\uE014",
  ArrowDown: "\uE015", Insert: "\uE016", Delete: "\uE017", F1: "\uE031", F5: "\uE035", F12: "\uE03C",
};

function FreePort() {
  return new Promise((Resolve, Reject) => {
    const Server = net.createServer();
    Server.on("error", Reject);
    Server.listen(0, "127.0.0.1", () => { const { port } = Server.address(); Server.close(() => Resolve(port)); });
  });
}

// An X server on the first free display, which it names once it is ready.
function StartX() {
  const X = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
    { stdio: ["ignore", "ignore", "pipe", "pipe"] });
  return new Promise((Resolve, Reject) => {
    let Said = "";
    X.stdio[3].on("data", (Data) => {
      Said += Data;
      if (Said.includes("\n")) Resolve({ Display: ":" + Said.trim(), Stop: () => X.kill() });
    });
    X.on("error", Reject);
    X.on("exit", (Code) => Reject(new Error(`Xvfb ended (${Code}) before it was ready`)));
  });
}

// Until the driver answers on its port.
async function WaitForPort(Port, Seconds) {
  const Until = Date.now() + Seconds * 1000;
  for (;;) {
    const Open = await new Promise((Resolve) => {
      const Socket = net.connect(Port, "127.0.0.1", () => { Socket.end(); Resolve(true); });
      Socket.on("error", () => Resolve(false));
    });
    if (Open) return;
    if (Date.now() > Until) throw new Error(`WebKitWebDriver does not answer on port ${Port}`);
    await new Promise((Resolve) => setTimeout(Resolve, 50));
  }
}

// Records the page's errors from the moment it is called; the classic protocol
// reports none of its own.
function WatchErrors() {
  if (window.OrbitsErrors) return;
  window.OrbitsErrors = [];
  window.addEventListener("error", (Event) => window.OrbitsErrors.push(String(Event.message)));
  window.addEventListener("unhandledrejection", (Event) => window.OrbitsErrors.push(String(Event.reason)));
  const Original = console.error;
  console.error = function () {
    window.OrbitsErrors.push(Array.from(arguments).join(" "));
    return Original.apply(console, arguments);
  };
}

async function OpenWebKit({ Name, Driver, Browser, ModulesDir, LogFile }) {
  const { Builder, By, Capabilities } = require(path.join(ModulesDir, "selenium-webdriver"));
  const { Command } = require(path.join(ModulesDir, "selenium-webdriver/lib/command"));
  const X = await StartX();
  const Port = await FreePort();
  // What the driver and the browser say goes to LogFile.
  const Log = LogFile ? fs.openSync(LogFile, "w") : "ignore";
  const DriverProcess = spawn(Driver, [`--port=${Port}`], { stdio: ["ignore", Log, Log], env: { ...process.env, DISPLAY: X.Display } });
  if (LogFile) fs.closeSync(Log);
  const Stop = () => { DriverProcess.kill(); X.Stop(); };
  process.on("exit", Stop);
  // The browser tells its driver's output when its web process dies.
  let CrashesSeen = 0;
  const Crashes = () => (LogFile && fs.existsSync(LogFile) ? fs.readFileSync(LogFile, "utf8").split("WebProcess CRASHED").length - 1 : 0);
  let Session;
  try {
    await WaitForPort(Port, 10);
    // The client is told where the driver is, so it never looks for one of its own.
    Session = await new Builder().usingServer(`http://127.0.0.1:${Port}`).withCapabilities(new Capabilities({
      browserName: "MiniBrowser",
      "webkitgtk:browserOptions": { binary: Browser, args: ["--automation"] },
    })).build();
  } catch (Error) {
    Stop();
    throw Error;
  }
  const Version = (await Session.getCapabilities()).get("browserVersion");
  const Actions = (List) => Session.execute(new Command("actions").setParameter("actions", List));
  const KeyAction = (Type, Name) => {
    const Value = Name.length === 1 ? Name : WebDriverKeys[Name];
    if (!Value) throw new Error(`WebDriver has no key "${Name}"`);
    return Actions([{ type: "key", id: "keyboard", actions: [{ type: Type, value: Value }] }]);
  };
  const Pointer = (Type, Steps) => Actions([{ type: "pointer", id: Type, parameters: { pointerType: Type }, actions: Steps }]);
  const At = (X, Y) => ({ type: "pointerMove", x: Math.round(X), y: Math.round(Y), duration: 0, origin: "viewport" });

  // The window takes a size a moment after the driver has answered, and on a busy
  // machine the page goes on reporting the old one for a while: a size worked out
  // from that (the window's tool bar measured against a page of another size) can
  // come out negative, which the driver refuses. So the tool bar is measured once,
  // from a page that has taken the window's size, and each page waits for its own.
  const Inner = () => Session.executeScript("return [innerWidth, innerHeight]");
  const Same = (A, B) => A && B && A[0] === B[0] && A[1] === B[1];
  // The page's size once it is Wanted; or once it has stayed the same for a fifth
  // of a second in a window that did not take the size Asked (it can be no
  // smaller), or for longer than Seconds.
  async function Settled(Wanted, Asked, Seconds) {
    const Seen = [];
    for (const Until = Date.now() + Seconds * 1000; ; await new Promise((Resolve) => setTimeout(Resolve, 100))) {
      const Size = await Inner();
      if (Same(Size, Wanted)) return Size;
      Seen.push(Size);
      if (Seen.length < 3 || !Seen.slice(-3).every((Earlier) => Same(Earlier, Size))) continue;
      const Window = await Session.manage().window().getRect();
      if (Date.now() > Until || Window.width !== Asked.width || Window.height !== Asked.height) return Size;
    }
  }
  let Bars = null;
  async function ToolBars() {
    const Asked = { width: 1111, height: 777 };
    await Session.manage().window().setRect(Asked);
    for (const Until = Date.now() + 20000; Date.now() < Until;) {
      const Size = await Settled(null, Asked, 0);
      const Window = await Session.manage().window().getRect();
      const Across = Window.width - Size[0], Down = Window.height - Size[1];
      if (Window.width === Asked.width && Across >= 0 && Across < 64 && Down > 0 && Down < 400) return [Across, Down];
    }
    throw new Error("WebKitGTK's window never took the size asked for");
  }

  // Scale (device pixels to a CSS pixel) and touch emulation are not the driver's to set.
  async function NewPage({ Width, Height }) {
    // One page at a time, in the session's own window, sized so that the page
    // itself (not the window with its tool bar) is Width x Height.
    Bars = Bars || await ToolBars();
    const Asked = { width: Width + Bars[0], height: Height + Bars[1] };
    await Session.manage().window().setRect(Asked);
    const Size = await Settled([Width, Height], Asked, 10);
    // The protocol awaits a promise the script returns.
    const Evaluate = async (Function, ...Args) => {
      const Result = await Session.executeScript(`return Promise.resolve()
        .then(() => (${Function}).apply(null, arguments))
        .then((Value) => ({ Value: Value === undefined ? null : Value }), (Error) => ({ Error: String(Error) }));`, ...Args);
      if (Result && "Error" in Result) throw new Error(`in the page: ${Result.Error}`);
      return Result.Value;
    };
    const Collected = [];
    const Collect = async () =>
      Collected.push(...(await Session.executeScript("return window.OrbitsErrors || []").catch(() => [])));
    return {
      Size,
      get Errors() { return Collected; },
      Goto: async (Url) => {
        await Collect();
        await Session.get(Url);
        await Session.executeScript(`(${WatchErrors})()`);
      },
      Evaluate,
      InFrame: async (Selector) => ({
        Evaluate: async (Function, ...Args) => {
          await Session.switchTo().frame(await Session.findElement(By.css(Selector)));
          try {
            return await Evaluate(Function, ...Args);
          } finally {
            await Session.switchTo().defaultContent();
          }
        },
      }),
      // The accessibility tree, as far as the protocol shows it: the role and the
      // name of each element of the page.
      HasAccessible: async (Role, Name) => {
        for (const Element of await Session.findElements(By.css("body *")))
          if ((await Element.getAriaRole()) === Role && (await Element.getAccessibleName()) === Name) return true;
        return false;
      },
      AccessibleNames: null,
      ProcessorSeconds: null,
      SlowProcessor: null,
      KeyDown: (Name) => KeyAction("keyDown", Name),
      KeyUp: (Name) => KeyAction("keyUp", Name),
      CanSend: (Name) => Name.length === 1 || Name in WebDriverKeys,
      // A key already down gives no further keydown: no repeats.
      Repeats: false,
      Click: (X, Y) => Pointer("mouse", [At(X, Y), { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }]),
      // Touch actions; what arrives in the page is the engine's own affair (the
      // checks read the events' pointerType).
      TouchDown: (X, Y) => Pointer("touch", [At(X, Y), { type: "pointerDown", button: 0 }]),
      TouchUp: () => Pointer("touch", [{ type: "pointerUp", button: 0 }]),
      Screenshot: async (File) => {
        const Png = Buffer.from(await Session.takeScreenshot(), "base64");
        fs.writeFileSync(File, Png);
        return Png;
      },
      // The protocol's Print Page, in centimetres.
      Print: async ({ Format, Landscape }) => {
        const [Width, Height] = Format === "A4" ? [21, 29.7] : [21.59, 27.94];
        return Buffer.from(await Session.execute(new Command("printPage").setParameters({
          orientation: Landscape ? "landscape" : "portrait", page: { width: Width, height: Height } })), "base64");
      },
      Close: async () => {
        await Collect();
        await Session.get("about:blank");
      },
    };
  }

  return {
    Name,
    Version,
    Pid: DriverProcess.pid,
    NewPage,
    // Whether the engine's page process has died since the last call.
    Crashed: () => {
      const Seen = Crashes();
      const New = Seen > CrashesSeen;
      CrashesSeen = Seen;
      return New;
    },
    Close: async () => {
      await Session.quit().catch(() => {});
      Stop();
      process.removeListener("exit", Stop);
    },
  };
}

module.exports = { OpenWebKit };
