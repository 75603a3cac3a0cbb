// The three browser engines the page is checked in, each behind the same few
// operations:
//   Engine: Name, Version, Notes, Pid (the process whose descendants are the
//           browser's), NewPage({ Width, Height, Touch, Scale, Apart }) (Apart:
//           in a window of its own, where the driver can), Crashed() (its page
//           process died since the last call), Close()
//   Page:   Goto(Url), Evaluate(Function, ...Args) (its value, awaited in the page),
//           InFrame(Selector) (an object with Evaluate in that frame's page),
//           Press("Control+Pause"), KeyDown(Name), KeyUp(Name), Click(X, Y),
//           Tap(X, Y), TouchDown(X, Y), TouchUp(), Screenshot(File) (the PNG),
//           HasAccessible(Role, Name) (a node of the accessibility tree),
//           AccessibleNames() (every name in the tree, text too; null where the
//           driver cannot tell), Print({ Format: "A4" or "Letter", Landscape })
//           (the page printed, as a PDF), Size ([Width, Height] it got), Errors (what the
//           page reported), Close(); for the bench, where the driver can (else
//           null): ProcessorSeconds() (the CPU time of the page's renderer
//           process so far) and SlowProcessor(Rate) (the page's CPU made Rate
//           times slower; 1 for its own speed)
// Keys are named as in KeyboardEvent.key ("x", "Control", "Pause", "NumLock",
// "Space"); points are CSS pixels of the page. A key the engine's driver cannot
// send is given to the page as a script-made event instead, and Notes says so; so
// are the repeats of a held key where the driver sends none (Repeats false).
"use strict";
const fs = require("fs");
const path = require("path");
const { OpenPuppeteer } = require("./Puppeteer.cjs");
const { OpenWebKit } = require("./WebKit.cjs");

function FindExecutable(Names) {
  for (const Name of Names)
    for (const Dir of (process.env.PATH || "").split(path.delimiter)) {
      const File = path.join(Dir, Name);
      try {
        fs.accessSync(File, fs.constants.X_OK);
        return File;
      } catch (_) {}
    }
  return null;
}

// WebKitGTK's own small browser, which its driver starts.
function FindMiniBrowser() {
  for (const Lib of ["/usr/lib", "/usr/libexec"])
    for (const Dir of fs.existsSync(Lib) ? ["", ...fs.readdirSync(Lib)] : [])
      for (const Api of ["webkit2gtk-4.1", "webkit2gtk-4.0", "webkitgtk-6.0"]) {
        const File = path.join(Lib, Dir, Api, "MiniBrowser");
        if (fs.existsSync(File)) return File;
      }
  return null;
}

const EngineNames = ["chromium", "firefox", "webkit"];

// Opens the named engine, or says what is missing. What its driver says goes to
// LogFile, where it has one of its own.
async function OpenEngine(Name, ModulesDir, LogFile) {
  const Missing = (What) => { throw new Error(`${Name}: no ${What}`); };
  let Engine;
  if (Name === "chromium") {
    const Executable = process.env.ORBITS_CHROMIUM || FindExecutable(["chromium", "chromium-browser"]) || Missing("chromium on PATH");
    Engine = await OpenPuppeteer({ Name, Browser: "chrome", Executable, ModulesDir });
  } else if (Name === "firefox") {
    const Executable = process.env.ORBITS_FIREFOX || FindExecutable(["firefox-esr", "firefox"]) || Missing("firefox-esr on PATH");
    Engine = await OpenPuppeteer({ Name, Browser: "firefox", Executable, ModulesDir });
  } else if (Name === "webkit") {
    const Driver = process.env.ORBITS_WEBKIT_DRIVER || FindExecutable(["WebKitWebDriver"]) || Missing("WebKitWebDriver on PATH");
    const Browser = process.env.ORBITS_MINIBROWSER || FindMiniBrowser() || Missing("MiniBrowser of WebKitGTK");
    Engine = await OpenWebKit({ Name, Driver, Browser, ModulesDir, LogFile });
  } else {
    throw new Error(`no engine "${Name}" (there are ${EngineNames.join(", ")})`);
  }
  Engine.Notes = new Set();
  const NewPage = Engine.NewPage;
  Engine.NewPage = async (Options) => {
    const Page = await NewPage(Options);
    const [Width, Height] = Page.Size;
    if (Width !== Options.Width || Height !== Options.Height)
      Engine.Notes.add(`a page asked for at ${Options.Width}x${Options.Height} is ${Width}x${Height} (the window can be no smaller)`);
    return WithKeys(Page, Engine.Notes);
  };
  return Engine;
}

// The processor time, in seconds, that the process and each of its descendants
// (the browser's processes: its renderers, its compositor, its driver) have used
// so far, by process id.
function ProcessorSeconds(Pid) {
  const Parents = new Map(), Times = new Map();
  for (const Name of fs.readdirSync("/proc")) {
    if (!/^[0-9]+$/.test(Name)) continue;
    let Stat;
    try {
      Stat = fs.readFileSync(`/proc/${Name}/stat`, "utf8");
    } catch (_) {
      continue;
    }
    // After the name in parentheses: state, ppid, ..., utime and stime (fields 14, 15).
    const Fields = Stat.slice(Stat.lastIndexOf(")") + 2).split(" ");
    Parents.set(Number(Name), Number(Fields[1]));
    Times.set(Number(Name), (Number(Fields[11]) + Number(Fields[12])) / 100);  // USER_HZ is 100
  }
  const Ours = (Id) => { for (; Id > 1; Id = Parents.get(Id)) if (Id === Pid) return true; return false; };
  return new Map([...Times].filter(([Id]) => Ours(Id)));
}

// The fields of a KeyboardEvent for a key the driver cannot send.
function EventFields(Name) {
  const Key = Name === "Space" ? " " : Name;
  if (/^[a-z]$/i.test(Name)) return { key: Key, code: "Key" + Name.toUpperCase() };
  if (/^[0-9]$/.test(Name)) return { key: Key, code: "Digit" + Name };
  if (["Control", "Shift", "Alt"].includes(Name)) return { key: Key, code: Name + "Left" };
  return { key: Key, code: Name };
}

// Press, and keys the driver cannot send, in terms of the page's KeyDown and KeyUp.
function WithKeys(Page, Notes) {
  const Held = new Set();
  const { KeyDown, KeyUp } = Page;
  const Modifiers = () => ({ ctrlKey: Held.has("Control"), shiftKey: Held.has("Shift"), altKey: Held.has("Alt") });
  const Synthetic = (Type, Name, More = {}) => {
    Notes.add(More.repeat ? "a held key's repeats are script-made events: the driver sends none"
      : `"${Name}" is a script-made event: the driver has no such key`);
    return Page.Evaluate((Type, Fields) => {
      const Target = document.activeElement || document.body;
      Target.dispatchEvent(new KeyboardEvent(Type, Object.assign({ bubbles: true, cancelable: true }, Fields)));
    }, Type, Object.assign(EventFields(Name), Modifiers(), More));
  };
  const Down = async (Name) => {
    if (Held.has(Name) && !Page.Repeats) await Synthetic("keydown", Name, { repeat: true });
    else if (Page.CanSend(Name)) await KeyDown(Name);
    else await Synthetic("keydown", Name);
    Held.add(Name);
  };
  const Up = async (Name) => {
    Held.delete(Name);
    if (Page.CanSend(Name)) await KeyUp(Name);
    else await Synthetic("keyup", Name);
  };
  return Object.assign(Page, {
    KeyDown: Down,
    KeyUp: Up,
    Press: async (Keys) => {
      const Names = Keys === "+" ? ["+"] : Keys.split("+");
      for (const Name of Names) await Down(Name);
      for (const Name of Names.reverse()) await Up(Name);
    },
    Tap: async (X, Y) => {
      await Page.TouchDown(X, Y);
      await Page.TouchUp();
    },
  });
}

module.exports = { EngineNames, OpenEngine, ProcessorSeconds };
