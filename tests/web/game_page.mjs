// The game's page as a player meets it in headless Chromium: real mouse
// events, screenshots read pixel by pixel, the screens judged as the window
// tests judge them. What the page's tests share.
import { spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { PNG } from "pngjs";
import { launchChromium, watchConsole } from "./browser.mjs";

export const pause = ms => new Promise(done => setTimeout(done, ms));

export function pixel(picture, x, y) {
  const at = (y * picture.width + x) * 4;
  return [picture.data[at], picture.data[at + 1], picture.data[at + 2]];
}
export const same = (a, b) => a.every((value, i) => value === b[i]);
export function countColour(picture, left, top, width, height, colour) {
  let count = 0;
  for (let y = top; y < top + height; ++y)
    for (let x = left; x < left + width; ++x) if (same(pixel(picture, x, y), colour)) ++count;
  return count;
}
export function countChanged(a, b, left, top, width, height) {
  let count = 0;
  for (let y = top; y < top + height; ++y)
    for (let x = left; x < left + width; ++x) if (!same(pixel(a, x, y), pixel(b, x, y))) ++count;
  return count;
}
export function boxSignature(picture, left, top, width, height) {
  const values = [];
  for (let y = top; y < top + height; ++y) for (let x = left; x < left + width; ++x) values.push(...pixel(picture, x, y));
  return values.join(",");
}
// Each channel within 3 of half the colour: under a black veil of half weight.
export const isVeiled = (seen, colour) => seen.every((value, i) => Math.abs(value - Math.floor(colour[i] / 2)) <= 3);

// What the game's screens show, judged from a screenshot. The banner box lies
// in the "G" of "GAME OVER"; the result box holds the score and rank lines;
// only text drawn over the veil is pure white there.
export const kRed = [255, 0, 0], kWhite = [255, 255, 255], kBlack = [0, 0, 0], kOrange = [255, 122, 0];
export const kNewOrange = [255, 80, 0];
export const titleShown = shot => same(pixel(shot, 400, 580), kBlack) && same(pixel(shot, 10, 10), kWhite);
export const readyShown = shot => countColour(shot, 300, 240, 210, 60, kRed) > 50;
export const bannerShown = shot => countColour(shot, 245, 250, 55, 40, kWhite) > 50;
export const resultShown = shot =>
  countColour(shot, 245, 250, 55, 40, kWhite) === 0 && countColour(shot, 180, 170, 300, 70, kWhite) > 50;
export const newShown = shot => countColour(shot, 550, 295, 100, 45, kNewOrange) > 20;
// The title's bar, which shows the best of the mode under the mouse.
export const bar = shot => boxSignature(shot, 0, 526, 370, 74);
// The sky at the left edge, where no ring, bird or arrow ever comes.
export const kSky = { x: 5, y: 300 };
// Where the boards' screens put their entries (src/menus, src/play, src/app).
export const kBoardEntry = { x: 190, y: 40 };  // on the title, "ランキング", beside "設定"
export const kSendEntry = { x: 400, y: 480 };  // on the result screen, "ランキングに送る"
export const kTitleEntry = { x: 450, y: 420 };  // on the result screen, "タイトル"
export const kNameGiven = { x: 275, y: 420 };  // on the name entry, "決定"
export const kTopOfAllTime = { x: 200, y: 176 };  // the board screen's first row of all time
// The REPLAY mark, yellow in the bottom right corner: a game watched.
export const replayMarked = shot => countColour(shot, 690, 560, 110, 40, [255, 255, 0]) > 30;

// A nemoris-scores of the test's own, serving the page beside its board,
// with its database in `folder`; on a free port of 127.0.0.1, or on `port`
// to come back where a page knew it. Resolves once it listens.
export async function startBoard(program, pageFolder, folder, port = 0) {
  const server = spawn(program, ["--listen", `127.0.0.1:${port}`, "--database", join(folder, "scores.db"),
                                 "--page", pageFolder], { stdio: ["ignore", "pipe", "inherit"] });
  const ended = new Promise(done => server.once("exit", done));
  const line = await Promise.race([
    new Promise(found => createInterface({ input: server.stdout }).once("line", found)),
    ended.then(() => ""),
    pause(30000).then(() => ""),
  ]);
  const listening = /listening on 127\.0\.0\.1:(\d+)/.exec(line)?.[1];
  if (!listening) {
    server.kill("SIGKILL");
    throw new Error(`nemoris-scores did not start: ${line}`);
  }
  const stop = async () => {
    if (server.exitCode === null && server.signalCode === null) server.kill("SIGTERM");
    await Promise.race([ended, pause(10000)]);
  };
  return { address: `http://127.0.0.1:${listening}/`, port: Number(listening), stop };
}

// A mode's board as the server shows it.
export async function boardEntries(board, mode) {
  const answer = await fetch(`${board.address}v1/boards/${mode}`);
  if (answer.status !== 200) throw new Error(`the board answered ${answer.status}`);
  return (await answer.json()).entries;
}

// One tab of the game, one game pixel per page pixel: 800 x 600 unless the
// page is to have room beside the picture. Screenshots are of the picture,
// wherever the page placed it; `shot` is the latest, and positions given to
// the mouse helpers are the picture's. Errors in its console are kept.
// The save file's bytes in the page's storage folder, or null when there is none.
export function savedBytes(page) {
  return page.evaluate(() => {
    try {
      return Array.from(Module.FS.readFile("/player/data/save.dat"));
    } catch {
      return null;
    }
  });
}

export class GamePage {
  static async open(browser, address, shotFolder, height = 600) {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height, deviceScaleFactor: 1 });
    return new GamePage(page, address, shotFolder);
  }

  constructor(page, address, shotFolder) {
    this.page = page;
    this.address = address;
    this.shotFolder = shotFolder;
    this.shot = null;
    this.origin = { x: 0, y: 0 };  // of the picture in the page
    this.consoleErrors = [];
    watchConsole(page, this.consoleErrors);
  }

  async screenshot(name) {
    this.origin = await this.page.$eval("#canvas", canvas => {
      const box = canvas.getBoundingClientRect();
      return { x: Math.round(box.left), y: Math.round(box.top) };
    });
    const bytes = await this.page.screenshot({ clip: { ...this.origin, width: 800, height: 600 } });
    this.shot = PNG.sync.read(Buffer.from(bytes));
    if (name && this.shotFolder) writeFileSync(join(this.shotFolder, `${name}.png`), bytes);
    return this.shot;
  }

  // Polls the check on fresh screenshots; throws when it does not hold in time.
  async waitUntil(seconds, what, check) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      await this.screenshot();
      if (await check(this.shot)) return;
      if (Date.now() > deadline) throw new Error(`${what} did not happen within ${seconds}s`);
      await pause(100);
    }
  }

  async press(button, ms) {
    await this.page.mouse.down({ button });
    await pause(ms);
    await this.page.mouse.up({ button });
  }

  async move(x, y) {
    await this.page.mouse.move(this.origin.x + x, this.origin.y + y);
  }

  // A player's click: the pointer arrives, then the button goes down and up.
  async clickAt(x, y) {
    await this.move(x, y);
    await pause(100);
    await this.press("left", 100);
  }

  async openAtTitle() {
    await this.page.goto(this.address);
    await this.move(100, 100);
    await this.waitUntil(60, "the title screen", titleShown);
  }

  // From the title into a game of the mode (0 ring, 1 block) until play begins.
  async startMode(mode) {
    await this.clickAt(400, 300 + 70 * mode);
    await this.waitUntil(30, "READY?", shot => readyShown(shot) || !titleShown(shot));
    await this.waitUntil(30, "the end of the countdown", shot => !readyShown(shot));
  }

  // Looses arrows at full draw across the field, nearly level, until the
  // block game is over: the birds fall through their path, and most games
  // hit some. Leaves the page on the result lines; true when the game's
  // score is a new best.
  async playBlockGame() {
    await this.move(790, 250);
    const deadline = Date.now() + 120000;
    while (!bannerShown(this.shot)) {
      await this.press("left", 700);
      await pause(100);
      await this.screenshot();
      if (Date.now() > deadline) throw new Error("the block game did not end");
    }
    await this.waitUntil(30, "the result lines", resultShown);
    return newShown(this.shot);
  }

  // Looses every arrow into the ground before the archer's feet until the
  // ring game is lost, with a score of 0; leaves the page on its result lines.
  async loseRingGame() {
    await this.move(300, 590);
    const deadline = Date.now() + 60000;
    while (!bannerShown(this.shot)) {
      await this.press("left", 50);
      await this.screenshot();
      if (Date.now() > deadline) throw new Error("the ring game did not end");
    }
    await this.waitUntil(30, "the ring game's result lines", resultShown);
  }

  // Block games from the title until one makes a new best; leaves the page
  // on its result lines.
  async makeBlockBest() {
    await this.startMode(1);
    for (let game = 1; !(await this.playBlockGame()); ++game) {
      if (game === 5) throw new Error("five block games made no new best");
      await this.clickAt(230, 420);  // "リトライ"
      await this.waitUntil(30, "READY? of the next game", readyShown);
      await this.waitUntil(30, "the end of the countdown", shot => !readyShown(shot));
    }
  }

  // Whether a text entry stands at (x, y): under the mouse, its label turns
  // orange.
  async entryAt(x, y, seconds = 1) {
    await this.move(x, y);
    const left = Math.max(0, x - 150);
    const lit = shot => countColour(shot, left, y - 20, Math.min(300, 800 - left), 40, kOrange) > 50;
    return this.waitUntil(seconds, `the entry at (${x}, ${y})`, lit).then(() => true, () => false);
  }

  // The bar under the mode entry at (400, y), lit by the mouse.
  async barUnder(y) {
    await this.move(100, 100);
    await pause(300);
    await this.move(400, y);
    await this.waitUntil(10, "the mode entry lit", shot => countColour(shot, 250, y - 10, 300, 60, kOrange) > 50);
    await pause(500);
    return bar(await this.screenshot());
  }

  // The save file in the page's storage folder: [ring best, block best], or
  // null when there is none.
  async savedBests() {
    const bytes = await savedBytes(this.page);
    if (bytes === null) return null;
    if (bytes.length !== 8) throw new Error(`the save file holds ${bytes.length} bytes: ${bytes}`);
    const values = new DataView(Uint8Array.from(bytes).buffer);
    return [values.getInt32(0, true), values.getInt32(4, true)];
  }
}

// Two tabs opened on a browser that has never played: the block tab makes a
// best while the ring tab still holds what it read at its title, no best at
// all; the ring tab's lost game then writes its bests over the block tab's
// and must keep the block best, as must a reload of the block tab. The tabs
// come from `openTab` (Cases.openTab).
export async function twoTabsKeepBests(openTab, browser) {
  const block = await openTab(browser);
  await block.openAtTitle();
  const ring = await openTab(browser);
  await ring.openAtTitle();

  await block.page.bringToFront();
  await block.makeBlockBest();
  const made = await block.savedBests();
  if (made === null || made[1] <= 0) throw new Error(`the block tab's best left the bests ${made}`);
  await ring.page.bringToFront();
  await ring.startMode(0);
  await ring.loseRingGame();

  const bests = await ring.savedBests();
  if (bests === null || bests[0] !== 0 || bests[1] !== made[1]) {
    throw new Error(`the block tab made the bests ${made}, the ring tab's game left ${bests}`);
  }
  await block.page.bringToFront();
  await block.openAtTitle();
  const reloaded = await block.savedBests();
  if (reloaded === null || reloaded[0] !== 0 || reloaded[1] !== made[1]) {
    throw new Error(`after a reload of a tab the storage holds the bests ${reloaded}`);
  }
  return block;
}

// Polls `check` until it gives something; throws when it does not in time.
export async function waitFor(seconds, what, check) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const seen = await check();
    if (seen) return seen;
    if (Date.now() > deadline) throw new Error(`${what} did not happen within ${seconds}s`);
    await pause(100);
  }
}

// Every call of navigator.storage.persist() the page makes, kept in
// window.persistAsked with what the browser answered, once it does;
// `answer`, when given, stands in for the browser's (null: the call is
// missing). Set before the page's own scripts run; false where the tab
// cannot run a script so early (WebKit's WebDriver tabs).
export async function spyOnPersist(page, answer) {
  if (!page.evaluateOnNewDocument) return false;
  await page.evaluateOnNewDocument(stand => {
    window.persistAsked = [];
    if (stand === null) {
      delete StorageManager.prototype.persist;
      return;
    }
    const real = StorageManager.prototype.persist;
    StorageManager.prototype.persist = function () {
      const asked = { inGesture: navigator.userActivation ? navigator.userActivation.isActive : null };
      window.persistAsked.push(asked);
      const answered = stand === undefined ? real.call(this) : Promise.resolve(stand);
      return answered.then(kept => {
        asked.kept = kept;
        return kept;
      });
    };
  }, answer);
  return true;
}

// A new player's first game, which `playFirstGame` plays from the title to
// its result lines: the page asks the browser once to keep its storage, after
// the game and not before, where the browser has persist(), and plays on
// without waiting for an answer (headless Firefox never gives one); a browser
// without it plays on all the same. Either way the bests are saved and
// nothing is said under the picture. Leaves the tab in a game begun after the
// first; gives the calls spied.
export async function keepingAskedAfterTheFirstGame(game, playFirstGame) {
  const spied = await spyOnPersist(game.page);
  await game.openAtTitle();
  const storage = await game.page.evaluate(() => navigator.storage &&
    ["estimate", "getDirectory", "persist", "persisted"].filter(name => typeof navigator.storage[name] === "function"));
  const present = Boolean(storage?.includes("persist"));
  if (present && !spied) throw new Error("the browser has persist(), and the test cannot see the page call it");
  const calls = async () => (spied ? await game.page.evaluate(() => window.persistAsked) : []);
  if ((await calls()).length !== 0) throw new Error("the page asked to keep its storage before any game");
  await playFirstGame(game);
  if ((await game.savedBests()) === null) throw new Error("the first game saved no bests");
  await game.clickAt(470, 420);  // "タイトル", a gesture if the first game's last one had passed
  await game.waitUntil(30, "the title after the game", titleShown);
  if (present) {
    await waitFor(10, "persist() asked", async () => (await calls()).length > 0);
    await pause(500);  // for an answer given at once
  }
  const made = await calls();
  if (made.length !== (present ? 1 : 0)) throw new Error(`persist() was asked ${made.length} times`);
  console.log(present ? `persist() asked ${made[0].inGesture ? "in" : "outside"} the player's gesture; the browser ` +
                        `${made[0].kept === undefined ? "has not answered" : `answered ${made[0].kept}`}`
                      : `nothing asked: the browser's navigator.storage ${storage === null ? "is missing" : `has only ${storage.join(", ") || "nothing"}`}`);
  const said = await game.page.evaluate(() => ["unsaved", "carried", "homescreen"].filter(id => !document.getElementById(id).hidden));
  if (said.length > 0) throw new Error(`the page says something under the picture: ${said}`);
  await game.startMode(0);  // the game plays on, whatever the answer
  return made;
}

// Run in the page before its sound is made: every sample that the page's
// mixer plays (its first channel) is kept in window.heard.
export function keepMixerSamples() {
  window.heard = [];
  const make = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = make.apply(this, args);
    const own = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, "onaudioprocess");
    Object.defineProperty(node, "onaudioprocess", {
      get: () => own.get.call(node),
      set: handler => own.set.call(node, event => {
        handler(event);
        window.heard.push(...event.outputBuffer.getChannelData(0));
      }),
    });
    return node;
  };
}

// Cases of a test, each a function of a browser that has never played the
// game, giving the tab it ends on. The tabs come from openTab, so that a
// failing case leaves the latest screenshot of its tabs as failed-N.png.
export class Cases {
  constructor(address, shotFolder, launch = launchChromium) {
    this.address = address;
    this.shotFolder = shotFolder;
    this.launch = launch;
    this.opened = [];
  }

  async openTab(browser, height) {
    const game = await GamePage.open(browser, this.address, this.shotFolder, height);
    this.opened.push(game);
    return game;
  }

  // Runs every case, says how each went; true when all passed. A case may
  // give its browser's options (launchChromium) after its function.
  async run(cases) {
    let passed = 0;
    let failed = 0;
    for (const [name, play, options] of cases) {
      const launched = await this.launch(options);
      try {
        const game = await play(launched.browser);
        if (game.consoleErrors.length > 0) throw new Error(`errors in the browser's console:\n${game.consoleErrors.join("\n")}`);
        console.log(`ok: ${name}`);
        ++passed;
      } catch (error) {
        console.error(`FAIL: ${name}: ${error.stack || error}`);
        ++failed;
        const seen = this.opened.findLast(tab => tab.shot !== null);
        if (seen && this.shotFolder) writeFileSync(join(this.shotFolder, `failed-${failed}.png`), PNG.sync.write(seen.shot));
      }
      this.opened = [];
      await launched.close();
    }
    console.log(`${passed} passed, ${failed} failed`);
    return failed === 0;
  }
}
