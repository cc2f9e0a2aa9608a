// The page's main stories as a player meets them in one engine: Chromium,
// Firefox ESR or WebKitGTK, each story on a browser that has never played
// it, from a server that answers conditional requests as web servers do.
// Called as: node engines_test.mjs <chromium|firefox|webkit> <folder of the built page> [folder for screenshots]
import { readdirSync, statSync } from "node:fs";
import { join, resolve } from "node:path";
import { kEngines, servePage } from "./browser.mjs";
import { Cases, countChanged, keepMixerSamples, keepingAskedAfterTheFirstGame, pause, titleShown, twoTabsKeepBests }
  from "./game_page.mjs";
import { startSoundServer } from "./sound_server.mjs";

const engine = process.argv[2];
const pageFolder = resolve(process.argv[3]);
const shotFolder = process.argv[4] ? resolve(process.argv[4]) : null;
if (!kEngines[engine]) throw new Error(`no engine "${engine}": ${Object.keys(kEngines).join(", ")}`);

const kBlockEntryY = 370;
const kPageFiles = ["/index.html", "/nemoris.js", "/nemoris.wasm", "/nemoris.data", "/sw.js", "/icon.png",
                    "/icon-192.png", "/icon-512.png", "/manifest.webmanifest"];
// WebKitWebDriver's MiniBrowser browses privately, with no HTTP cache: the
// worker finds there only what the page handed it, the program and its data,
// and the small files it fetches again.
const kOnce = engine === "webkit" ? ["/nemoris.wasm", "/nemoris.data", "/sw.js"] : kPageFiles;

const sound = await startSoundServer();
const launch = options => kEngines[engine]({ ...options, env: sound.env });
let server = null;
let cases = null;
const openTab = (browser, height) => cases.openTab(browser, height);

// The page kept for offline play: the worker controls it and holds this build.
async function keptForOffline(game) {
  await game.page.waitForFunction(async () => navigator.serviceWorker.controller !== null &&
                                                (await caches.keys()).some(name => /^nemoris-[0-9a-f]{16}$/.test(name)),
                                  { timeout: 60000, polling: 200 })
    .catch(() => { throw new Error("the page was not kept for offline play"); });
}

async function savedBlockBest(game, what) {
  const bests = await game.savedBests();
  if (bests === null || bests[1] <= 0) throw new Error(`${what}: the storage holds the bests ${bests}`);
  return bests[1];
}

async function title(browser) {
  const game = await openTab(browser);
  await game.openAtTitle();
  await game.screenshot(`${engine}-title`);
  if (await game.page.$eval("#hint", element => element.hidden)) throw new Error("no hint about the sound before the first click");
  if (!(await game.page.$eval("#unsaved", element => element.hidden))) throw new Error("the page says that bests are not kept");
  return game;
}

// Each file of the page comes down once on a first visit, the worker's
// offline copy included; what came down is told either way.
async function firstVisit(browser) {
  const game = await openTab(browser);
  await game.openAtTitle();
  await keptForOffline(game);
  await pause(1000);  // a request still on its way would be counted yet
  const transfers = Object.fromEntries(server.transfers);
  console.log(`${engine} transferred on a first visit: ${JSON.stringify(transfers)}`);
  const twice = kOnce.filter(file => transfers[file] !== 1);
  if (twice.length > 0) throw new Error(`not transferred once: ${twice.map(file => `${file} ${transfers[file] ?? 0}`).join(", ")}`);

  // The copy holds every file whole, as the server has it.
  const kept = await game.page.evaluate(async () => {
    const build = (await caches.keys()).find(name => /^nemoris-[0-9a-f]{16}$/.test(name));
    const cache = await caches.open(build);
    const sizes = {};
    for (const request of await cache.keys())
      sizes[new URL(request.url).pathname] = (await (await cache.match(request)).arrayBuffer()).byteLength;
    return sizes;
  });
  const served = readdirSync(pageFolder).filter(file => file !== "sw.js");
  const wrong = served.filter(file => kept[`/${file}`] !== statSync(join(pageFolder, file)).size);
  if (wrong.length > 0 || kept["/"] !== kept["/index.html"]) throw new Error(`the offline copy holds ${JSON.stringify(kept)}`);
  return game;
}

// The first game of a new player, after which the page asks to keep its
// storage where the engine can.
async function ringGame(browser) {
  const game = await openTab(browser);
  await keepingAskedAfterTheFirstGame(game, async () => {
    await game.startMode(0);
    await game.move(400, 200);
    await pause(200);
    const resting = await game.screenshot();
    await game.page.mouse.down({ button: "left" });
    await pause(500);
    const drawn = await game.screenshot(`${engine}-drawing`);
    await game.page.mouse.up({ button: "left" });
    if (countChanged(resting, drawn, 0, 400, 200, 200) < 20) throw new Error("the bow does not move while the button is held");
    await game.loseRingGame();
    await game.screenshot(`${engine}-result`);
    const bests = await game.savedBests();
    if (bests === null || bests[0] < 0 || bests[1] !== 0) throw new Error(`the ring game left the bests ${bests}`);
  });
  return game;
}

async function blockBestOverReload(browser) {
  const game = await openTab(browser);
  await game.openAtTitle();
  await game.makeBlockBest();
  await game.clickAt(470, 420);  // "タイトル"
  await game.waitUntil(30, "the title screen after the game", titleShown);
  const barBest = await game.barUnder(kBlockEntryY);
  const best = await savedBlockBest(game, "after the game");
  await game.openAtTitle();
  if ((await game.barUnder(kBlockEntryY)) !== barBest) throw new Error("the bar shows another block best after a reload");
  if ((await savedBlockBest(game, "after a reload")) !== best) throw new Error("the block best changed on a reload");
  return game;
}

// After one visit the network goes; the next start is the worker's.
async function offlineStart(browser) {
  const game = await openTab(browser);
  await game.openAtTitle();
  await keptForOffline(game);
  server.setOffline(true);
  try {
    await game.openAtTitle();
    await game.screenshot(`${engine}-offline-title`);
    await game.startMode(0);
  } finally {
    server.setOffline(false);
  }
  return game;
}

// The title music comes out of the page's mixer at the first click.
async function soundAtFirstClick(browser) {
  const game = await openTab(browser);
  await game.openAtTitle();
  if (await game.page.evaluate(() => Boolean(Module.SDL2.audioContext))) throw new Error("the sound was made before any click");
  await game.page.evaluate(keepMixerSamples);
  await game.clickAt(20, 20);
  await game.page.waitForFunction(() => Module.SDL2.audioContext?.state === "running", { timeout: 10000 })
    .catch(() => { throw new Error("the page's sound does not run after the first click"); });
  await game.page.waitForFunction(() => window.heard.some(value => Math.abs(value) > 0.01), { timeout: 20000, polling: 200 })
    .catch(() => { throw new Error("the page's mixer never sounded"); });
  return game;
}

const caseList = [
  ["a first visit transfers each file once, the offline copy included", firstVisit],
  ["the title", title],
  ["a ring game by mouse, after which the page asks to keep its storage", ringGame],
  ["a block best kept over a reload", blockBestOverReload],
  ["a start offline after one visit", offlineStart],
  ["two tabs keep each other's bests", browser => twoTabsKeepBests(openTab, browser)],
  ["the sound at the first click", soundAtFirstClick],
];

// WebKit as a player's, undriven on a disk profile: every file of a first
// visit once, and nothing in its console about requests made for nothing.
async function webKitUndriven() {
  const { visitUndriven } = await import("./webkit.mjs");
  const name = "webkit: a first visit undriven on a disk profile transfers each file once, with nothing in the console";
  server = await servePage(pageFolder, { conditional: true });
  try {
    let installedAt = null;
    const said = await visitUndriven(server.address, () => {
      // The worker's copy is made in the seconds after it is fetched.
      if (installedAt === null && server.transfers.has("/sw.js")) installedAt = Date.now();
      return installedAt !== null && Date.now() - installedAt > 8000;
    }, 90);
    const transfers = Object.fromEntries(server.transfers);
    console.log(`webkit transferred on an undriven first visit: ${JSON.stringify(transfers)}`);
    for (const line of said) console.log(`webkit's console: ${line}`);
    const twice = kPageFiles.filter(file => transfers[file] !== 1);
    if (twice.length > 0) throw new Error(`not transferred once: ${twice.map(file => `${file} ${transfers[file] ?? 0}`).join(", ")}`);
    const warned = said.filter(line => /\b(WARN|WARNING|ERROR)\b/.test(line) && !/\/v1\/health\b/.test(line));
    if (warned.length > 0) throw new Error(`WebKit's console says:\n${warned.join("\n")}`);
    console.log(`ok: ${name}`);
    return true;
  } catch (error) {
    console.error(`FAIL: ${name}: ${error.stack || error}`);
    return false;
  } finally {
    server.stop();
  }
}

let passed = true;
try {
  if (engine === "webkit") passed = await webKitUndriven();
  for (const [name, play] of caseList) {
    // A server of each story's own: its counts are the story's alone.
    server = await servePage(pageFolder, { conditional: true });
    cases = new Cases(server.address, shotFolder, launch);
    try {
      passed = (await cases.run([[`${engine}: ${name}`, play]])) && passed;
    } finally {
      server.stop();
    }
  }
} finally {
  await sound.stop();
}
process.exit(passed ? 0 : 1);
