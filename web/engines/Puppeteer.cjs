// Chromium (its own protocol) and Firefox (WebDriver BiDi, built into it), both
// through puppeteer-core: the page operations the checks need (web/engines/Engines.cjs
// describes them).
"use strict";
const path = require("path");

// Keys by the names the checks use, where puppeteer's own name differs.
const KeyNames = { Space: " " };

async function OpenPuppeteer({ Name, Browser, Executable, ModulesDir }) {
  const Puppeteer = require(path.join(ModulesDir, "puppeteer-core"));
  const Firefox = Browser === "firefox";
  const Launched = await Puppeteer.launch({
    browser: Browser,
    executablePath: Executable,
    headless: true,
    args: Firefox ? [] : ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync"],
    // Nothing to fetch from elsewhere: no updates, no remote settings, no reports.
    extraPrefsFirefox: Firefox ? { "app.update.enabled": false, "browser.region.network.url": "",
      "services.settings.server": "http://127.0.0.1:9/", "network.captive-portal-service.enabled": false,
      "network.connectivity-service.enabled": false, "datareporting.policy.dataSubmissionEnabled": false } : {},
  });
  const Version = await Launched.version();
  // WebDriver BiDi has no Num Lock among its keys; the protocol of Chromium has.
  const Unsendable = Firefox ? new Set(["NumLock"]) : new Set();

  // Apart: in a window of its own, so that it stays visible beside the others.
  async function NewPage({ Width, Height, Touch = false, Scale = 1, Apart = false }) {
    const Context = Apart ? await Launched.createBrowserContext() : null;
    const Page = await (Context || Launched).newPage();
    const Errors = [];
    Page.on("pageerror", (Error) => Errors.push(String(Error && Error.message ? Error.message : Error)));
    Page.on("console", (Message) => { if (Message.type() === "error") Errors.push(Message.text()); });
    // Firefox takes no touch emulation over BiDi: its touch actions are touch events all the same.
    try {
      await Page.setViewport({ width: Width, height: Height, deviceScaleFactor: Scale, isMobile: Touch && !Firefox,
        hasTouch: Touch && !Firefox });
    } catch (Error) {
      // Firefox before 141 (Debian 12's first ESR) has no screen orientation override,
      // which the client sends with the size; the size and the scale are all the page needs.
      if (!Firefox || !/setScreenOrientationOverride/.test(String(Error))) throw Error;
      await Page.mainFrame().browsingContext.setViewport({ viewport: { width: Width, height: Height },
        devicePixelRatio: Scale });
    }
    const Key = (Name) => KeyNames[Name] || Name;
    let Finger = null;
    // Chromium's own protocol, for the bench: the page's renderer process and its CPU.
    let Session = null;
    const Protocol = async () => {
      if (!Session) {
        Session = await Page.createCDPSession();
        await Session.send("Performance.enable");
      }
      return Session;
    };
    return {
      Size: [Width, Height],
      Errors,
      Goto: (Url) => Page.goto(Url, { waitUntil: "load" }),
      Evaluate: (Function, ...Args) => Page.evaluate(Function, ...Args),
      KeyDown: (Name) => Page.keyboard.down(Key(Name)),
      KeyUp: (Name) => Page.keyboard.up(Key(Name)),
      CanSend: (Name) => !Unsendable.has(Name),
      Repeats: true,
      Click: (X, Y) => Page.mouse.click(X, Y),
      TouchDown: async (X, Y) => { Finger = await Page.touchscreen.touchStart(X, Y); },
      TouchUp: async () => { if (Finger) await Finger.end(); Finger = null; },
      Screenshot: async (File) => Buffer.from(await Page.screenshot({ path: File })),
      Print: async ({ Format, Landscape }) => Buffer.from(await Page.pdf({ format: Format, landscape: Landscape })),
      InFrame: async (Selector) => {
        const Frame = await (await Page.waitForSelector(Selector)).contentFrame();
        return { Evaluate: (Function, ...Args) => Frame.evaluate(Function, ...Args) };
      },
      // The accessibility tree: is there a node of this role and name?
      HasAccessible: async (Role, Name) =>
        (await Page.$$(`::-p-aria([name=${JSON.stringify(Name)}][role=${JSON.stringify(Role)}])`)).length > 0,
      // The names of all its nodes, text included, where the protocol gives them.
      AccessibleNames: Firefox ? null : async () => {
        const Names = [];
        const Walk = (Node) => { if (Node.name) Names.push(Node.name); (Node.children || []).forEach(Walk); };
        Walk(await Page.accessibility.snapshot({ interestingOnly: false }));
        return Names;
      },
      ProcessorSeconds: Firefox ? null : async () =>
        (await (await Protocol()).send("Performance.getMetrics")).metrics.find((M) => M.name === "ProcessTime").value,
      SlowProcessor: Firefox ? null : async (Rate) => (await Protocol()).send("Emulation.setCPUThrottlingRate", { rate: Rate }),
      Close: () => (Context ? Context.close() : Page.close()),
    };
  }

  return {
    Name,
    Version,
    Pid: Launched.process().pid,
    NewPage,
    // A crashed page process fails the checks all the same: no second try here.
    Crashed: () => false,
    Close: () => Launched.close(),
  };
}

module.exports = { OpenPuppeteer };
