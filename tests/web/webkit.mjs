// Debian's WebKitGTK as a player meets it: its MiniBrowser under an X server
// of the test's own, driven by WebKitWebDriver over classic WebDriver. Its
// tabs answer the few calls of puppeteer's pages that the stories make, so
// that a story does not care which engine plays it.
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { PNG } from "pngjs";

const kRegions = { ja: "JP", en: "US" };
const kMiniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const kScreen = "1280x1024x24";
const kCallSeconds = 120;  // the longest a single WebDriver call may take
const kScreenshotAttempts = 4;  // a screenshot that fails while a page loads, taken again
const pause = ms => new Promise(done => setTimeout(done, ms));

async function freePort() {
  const server = createServer();
  await new Promise(done => server.listen(0, "127.0.0.1", done));
  const { port } = server.address();
  await new Promise(done => server.close(done));
  return port;
}

// A program of the test's own in a process group of its own, which stop()
// ends whole: the driver's browser and the browser's own processes with it.
function start(program, args, env, output) {
  const child = spawn(program, args, { env, stdio: ["ignore", "pipe", "pipe"], detached: true });
  child.stdout.on("data", output);
  child.stderr.on("data", output);
  const ended = new Promise(done => child.once("exit", done));
  const signal = name => {
    try {
      process.kill(-child.pid, name);
    } catch {}  // the group has ended
  };
  const stop = async () => {
    signal("SIGTERM");
    if (!(await Promise.race([ended.then(() => true), pause(5000)]))) signal("SIGKILL");
    await Promise.race([ended, pause(5000)]);
    await pause(200);
    signal("SIGKILL");  // what the program left behind
  };
  return { child, ended, stop };
}

// An X server on a display it chooses free (-displayfd), as the window
// tests start theirs.
async function startDisplay(env) {
  const server = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", kScreen, "-nolisten", "tcp"],
                       { env, stdio: ["ignore", "ignore", "ignore", "pipe"] });
  const ended = new Promise(done => server.once("exit", done));
  const stop = async () => {
    if (server.exitCode === null && server.signalCode === null) server.kill("SIGTERM");
    if (!(await Promise.race([ended.then(() => true), pause(5000)]))) server.kill("SIGKILL");
  };
  let told = "";
  const number = await Promise.race([
    new Promise(found => server.stdio[3].on("data", chunk => {
      told += chunk;
      if (told.includes("\n")) found(told.trim());
    })),
    ended.then(() => null),
    pause(30000).then(() => null),
  ]);
  if (!/^\d+$/.test(number ?? "")) {
    await stop();
    throw new Error("Xvfb did not start");
  }
  return { display: `:${number}`, stop };
}

class WebDriverError extends Error {}

// One session's calls: JSON in and out, each bounded in time.
class Session {
  constructor(base) {
    this.base = base;
    this.id = null;
  }

  async call(method, path, body) {
    const address = this.id === null ? `${this.base}${path}` : `${this.base}/session/${this.id}${path}`;
    const answer = await fetch(address, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(kCallSeconds * 1000),
    });
    const { value } = await answer.json();
    if (answer.status !== 200) throw new WebDriverError(`${method} ${path}: ${value?.error}: ${value?.message}`);
    return value;
  }
}

class Tab {
  constructor(browser, handle) {
    this.owner = browser;
    this.handle = handle;
    this.frame = { width: 0, height: 0 };  // what the window adds around the page
    const tab = this;
    this.mouse = {
      async move(x, y) { await tab.act([{ type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport", duration: 0 }]); },
      async down({ button = "left" } = {}) { await tab.act([{ type: "pointerDown", button: kButtons[button] }]); },
      async up({ button = "left" } = {}) { await tab.act([{ type: "pointerUp", button: kButtons[button] }]); },
    };
  }

  browser() { return this.owner; }

  // WebKit's console reaches WebDriver in no way, and MiniBrowser in
  // automation writes it nowhere: visitUndriven reads it.
  on() {}

  async focus() { await this.owner.focus(this); }

  async act(steps) {
    await this.focus();
    await this.owner.session.call("POST", "/actions", {
      actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions: steps }],
    });
  }

  async setViewport({ width, height }) {
    await this.focus();
    const session = this.owner.session;
    await session.call("POST", "/window/rect", { width, height });
    const [innerWidth, innerHeight] = await this.evaluate(() => [window.innerWidth, window.innerHeight]);
    await session.call("POST", "/window/rect", { width: 2 * width - innerWidth, height: 2 * height - innerHeight });
  }

  async goto(address) {
    await this.focus();
    await this.owner.session.call("POST", "/url", { url: address });
  }

  async reload() {
    await this.focus();
    await this.owner.session.call("POST", "/refresh", {});
  }

  async bringToFront() { await this.focus(); }

  // The function runs in the page with the arguments given, its promise
  // awaited, its result as JSON.
  async evaluate(script, ...args) {
    await this.focus();
    return this.owner.session.call("POST", "/execute/sync", {
      script: `return (${script}).apply(null, arguments);`, args,
    });
  }

  async $eval(selector, script, ...args) {
    return this.evaluate(`function (selector, ...rest) { return (${script})(document.querySelector(selector), ...rest); }`,
                         selector, ...args);
  }

  async waitForFunction(script, { timeout = 30000, polling = 100 } = {}, ...args) {
    const deadline = Date.now() + timeout;
    for (;;) {
      if (await this.evaluate(script, ...args)) return;
      if (Date.now() > deadline) throw new Error(`waiting failed: ${timeout}ms exceeded`);
      await pause(typeof polling === "number" ? polling : 100);
    }
  }

  // The page's pixels in `clip`, as PNG bytes. While a page is being loaded
  // (a start from the offline copy, say) WebKitWebDriver's screenshot now and
  // then fails with an "unknown error" and no message; it is taken again.
  async screenshot({ clip } = {}) {
    await this.focus();
    let taken;
    for (let attempt = 1; ; ++attempt) {
      try {
        taken = await this.owner.session.call("GET", "/screenshot");
        break;
      } catch (error) {
        if (!(error instanceof WebDriverError) || !/: unknown error:/.test(error.message) || attempt === kScreenshotAttempts) {
          throw error;
        }
        await pause(250);
      }
    }
    const bytes = Buffer.from(taken, "base64");
    if (!clip) return bytes;
    const whole = PNG.sync.read(bytes);
    const part = new PNG({ width: clip.width, height: clip.height });
    PNG.bitblt(whole, part, clip.x, clip.y, clip.width, clip.height, 0, 0);
    return PNG.sync.write(part);
  }

  async close() {
    await this.focus();
    await this.owner.session.call("DELETE", "/window");
    this.owner.forget(this);
  }
}
const kButtons = { left: 0, middle: 1, right: 2 };

class Browser {
  constructor(session, display) {
    this.session = session;
    this.display = display;
    this.tabs = [];
    this.current = null;
    this.firstWindowFree = true;
  }

  // The window the session started with serves as the first tab; each
  // other is a window of its own, since WebDriver cannot bring one of
  // MiniBrowser's tabs forward.
  async newPage() {
    const handle = this.firstWindowFree ? await this.session.call("GET", "/window")
                                        : (await this.session.call("POST", "/window/new", { type: "window" })).handle;
    this.firstWindowFree = false;
    const tab = new Tab(this, handle);
    this.tabs.push(tab);
    if (this.tabs.length === 1) this.current = tab;
    await this.focus(tab);
    return tab;
  }

  // WebDriver's switch leaves the X focus where it was, and a page whose
  // window has not the focus stands still, as the game does: with more than
  // one window the X server is told, finding the window by a title of its own.
  async focus(tab) {
    if (this.current === tab) return;
    await this.session.call("POST", "/window", { handle: tab.handle });
    this.current = tab;
    if (this.tabs.length < 2) return;
    const title = await this.session.call("POST", "/execute/sync", {
      script: "const title = document.title; document.title = arguments[0]; return title;", args: [tab.handle],
    });
    execFileSync("xdotool", ["search", "--sync", "--limit", "1", "--name", tab.handle, "windowraise", "windowfocus", "--sync"],
                 { env: { ...process.env, DISPLAY: this.display }, timeout: 10000 });
    await this.session.call("POST", "/execute/sync", { script: "document.title = arguments[0];", args: [title] });
  }

  forget(tab) {
    this.tabs = this.tabs.filter(open => open !== tab);
    if (this.current === tab) this.current = null;
  }
}

// WebKitGTK on a home of its own, thrown away with close(): its caches,
// storage and service workers start empty. `env` adds to the environment
// (the sound server's address); `language` is the browser's.
export async function launchWebKit({ language = "ja", env = {} } = {}) {
  const home = mkdtempSync(join(tmpdir(), "nemoris-webkit-"));
  // WebKit gives pages the language of its locale, which the machine may
  // lack (it may have none but C): made here, as the Wine tests make theirs.
  const [code, region = kRegions[code] ?? code.toUpperCase()] = language.split("-");
  const locale = `${code}_${region}`;
  execFileSync("localedef", ["-i", locale, "-f", "UTF-8", join(home, `${locale}.UTF-8`)]);
  const environment = {
    ...process.env, ...env, HOME: home, XDG_CACHE_HOME: join(home, "cache"), XDG_DATA_HOME: join(home, "data"),
    XDG_CONFIG_HOME: join(home, "config"), LOCPATH: home, LANG: `${locale}.UTF-8`, LANGUAGE: locale,
  };
  const stopped = [];
  let browser = null;
  const close = async () => {
    if (browser?.session.id) await browser.session.call("DELETE", "").catch(() => {});
    for (const stop of stopped.reverse()) await stop();
    rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  };
  try {
    const { display, stop: stopDisplay } = await startDisplay(environment);
    stopped.push(stopDisplay);
    environment.DISPLAY = display;
    const port = await freePort();
    const driver = start("WebKitWebDriver", [`--port=${port}`], environment, () => {});
    stopped.push(driver.stop);
    const session = new Session(`http://127.0.0.1:${port}`);
    for (let attempt = 0; ; ++attempt) {
      const status = await session.call("GET", "/status").catch(() => null);
      if (status?.ready) break;
      if (attempt === 100 || driver.child.exitCode !== null) throw new Error("WebKitWebDriver did not start");
      await pause(100);
    }
    const started = await session.call("POST", "/session", {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": {
        binary: kMiniBrowser, args: ["--automation"],
      } } },
    });
    session.id = started.sessionId;
    browser = new Browser(session, display);
    return { browser, close };
  } catch (error) {
    await close();
    throw error;
  }
}

// The page opened in MiniBrowser by hand, as a player opens it, on a home of
// its own that keeps a disk cache as a player's browser does (WebDriver's
// sessions browse privately): no input, only what its console says, one
// message a line, until `done()` holds or `seconds` have passed.
export async function visitUndriven(address, done, seconds) {
  const home = mkdtempSync(join(tmpdir(), "nemoris-webkit-"));
  const environment = {
    ...process.env, HOME: home, XDG_CACHE_HOME: join(home, "cache"), XDG_DATA_HOME: join(home, "data"),
    XDG_CONFIG_HOME: join(home, "config"),
  };
  const said = [];
  let lines = "";
  const output = chunk => {
    lines += chunk.toString();
    let end;
    while ((end = lines.indexOf("\n")) >= 0) {
      const line = lines.slice(0, end);
      lines = lines.slice(end + 1);
      if (/^CONSOLE /.test(line)) said.push(line);
    }
  };
  const stopped = [];
  try {
    const { display, stop } = await startDisplay(environment);
    stopped.push(stop);
    environment.DISPLAY = display;
    const browser = start(kMiniBrowser, ["--enable-write-console-messages-to-stdout=true", address], environment, output);
    stopped.push(browser.stop);
    const deadline = Date.now() + seconds * 1000;
    while (!done() && Date.now() < deadline && browser.child.exitCode === null) await pause(200);
    return said;
  } finally {
    for (const stop of stopped.reverse()) await stop();
    rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
}
