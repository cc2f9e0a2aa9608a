// Replays in the page, each case on a browser that has never played it: a
// game played to its result offers its replay for download under the
// picture, and the file downloaded verifies; a replay file dropped on the
// page plays to its result with the REPLAY mark; a bad file dropped says why
// on the title's bar, and the game goes on. The drops are the browser's own
// (DevTools' drag events carrying a file), so that a drag the page let
// through would open the file in the game's place.
// Called as: node replays_test.mjs <folder of the built page> [folder for screenshots]
// The page's program for Node, which verifies the download, is in CMake's
// folder beside the page's (scripts/build-web).
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { servePage } from "./browser.mjs";
import { Cases, bar, countColour, pause, resultShown, titleShown } from "./game_page.mjs";

const pageFolder = resolve(process.argv[2]);
const shotFolder = process.argv[3] ? resolve(process.argv[3]) : null;
const verifier = `${pageFolder}-cmake/nemoris_node.js`;
// The corpus's shortest game, so that watching it to its result is quick.
const shortestReplay = fileURLToPath(new URL("../replays/ring-lost.nrp", import.meta.url));
const server = await servePage(pageFolder);

// The REPLAY mark, yellow in the bottom right corner.
const kMarkYellow = [255, 255, 0];
const replayMarked = shot => countColour(shot, 690, 560, 110, 40, kMarkYellow) > 30;

const cases = new Cases(server.address, shotFolder);
const openTab = (browser, height) => cases.openTab(browser, height);

// The file dropped by the player's pointer on the picture at (x, y).
async function dropFile(game, path, x = 400, y = 200) {
  const devTools = await game.page.createCDPSession();
  const data = { items: [], files: [path], dragOperationsMask: 1 };
  const at = { x: game.origin.x + x, y: game.origin.y + y };
  for (const type of ["dragEnter", "dragOver", "drop"]) await devTools.send("Input.dispatchDragEvent", { type, ...at, data });
  await devTools.detach();
}

function verify(path) {
  const run = spawnSync("node", [verifier, "--verify", path], { encoding: "utf8" });
  return { status: run.status, line: run.stdout.trim() };
}

// A ring game lost at once, offered for download and then watched again. The
// page is taller than the picture, so that the link has room under it.
async function lastGameOffered(browser) {
  const game = await openTab(browser, 640);
  await game.openAtTitle();
  const line = () => game.page.$eval("#replay", element => {
    const box = element.getBoundingClientRect();
    return { hidden: element.hidden, text: element.textContent, top: box.top, bottom: box.bottom };
  });
  if (!(await line()).hidden) throw new Error("a replay is offered before any game");
  await game.startMode(0);
  await game.loseRingGame();
  const offered = await line();
  if (offered.hidden || offered.text !== "リプレイを保存") throw new Error(`the link under the picture: ${JSON.stringify(offered)}`);
  if (offered.top < game.origin.y + 600 || offered.bottom > 640) throw new Error(`the link is not under the picture: ${JSON.stringify(offered)}`);
  if (shotFolder) await game.page.screenshot({ path: join(shotFolder, "replays-offered.png") });

  const downloads = mkdtempSync(join(tmpdir(), "nemoris-downloads-"));
  try {
    const devTools = await game.page.createCDPSession();
    await devTools.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
    await game.page.click("#replay a");
    const file = join(downloads, "last-ring.nrp");
    const until = Date.now() + 10000;
    while (!existsSync(file) || readdirSync(downloads).some(name => name.endsWith(".crdownload"))) {
      if (Date.now() > until) throw new Error(`no last-ring.nrp downloaded: ${readdirSync(downloads)}`);
      await pause(100);
    }
    const stored = await game.page.evaluate(() => Array.from(Module.FS.readFile("/player/data/replays/last-ring.nrp")));
    if (!readFileSync(file).equals(Buffer.from(stored))) throw new Error("the download is not the replay the game wrote");
    const verified = verify(file);
    if (verified.status !== 0 || !/^ring 0 frames \d+ ok$/.test(verified.line)) {
      throw new Error(`the downloaded replay verifies as "${verified.line}" (exit ${verified.status})`);
    }
  } finally {
    rmSync(downloads, { recursive: true, force: true });
  }
  // The game takes the keys again: Esc is not the link's.
  if (!(await game.page.evaluate(() => document.activeElement === document.body || document.activeElement.id === "canvas"))) {
    throw new Error("the link keeps the focus after the download");
  }
  // Watched again from the result screen with R, as on the desktop.
  await game.page.keyboard.press("r");
  await game.waitUntil(10, "the REPLAY mark after R", replayMarked);
  await game.waitUntil(120, "the watched game's result lines", resultShown);
  return game;
}

// A replay of the corpus dropped on the title of a page never clicked: the
// browser holds the page's sound all along, and the result, which waits for
// the jingle, must come all the same.
async function droppedReplay(browser) {
  const game = await openTab(browser);
  await game.openAtTitle();
  if (await game.page.evaluate(() => Module.SDL2.audioContext?.state) === "running") throw new Error("the sound runs unclicked");
  const address = game.page.url();
  await dropFile(game, shortestReplay);
  await game.waitUntil(10, "the REPLAY mark", replayMarked);
  await game.screenshot("replays-dropped");
  await game.waitUntil(120, "the replay's result lines", resultShown);
  await game.screenshot("replays-dropped-result");
  if (!replayMarked(game.shot)) throw new Error("no REPLAY mark on the replay's result screen");
  if (game.page.url() !== address) throw new Error(`the browser opened ${game.page.url()}`);
  if (!(await game.page.$eval("#replay", element => element.hidden))) throw new Error("a watched replay is offered as the last game");
  return game;
}

// Bytes that are no replay, dropped on the title: the bar says why for a few
// seconds, then shows the best again; the title stays.
async function droppedBadFile(browser) {
  const game = await openTab(browser);
  await game.openAtTitle();
  await game.move(100, 100);
  await pause(300);
  const before = bar(await game.screenshot());
  const folder = mkdtempSync(join(tmpdir(), "nemoris-bad-replay-"));
  try {
    const bad = join(folder, "bad.nrp");
    writeFileSync(bad, Buffer.from("these bytes are no replay of any game, old or new"));
    await dropFile(game, bad);
    await game.waitUntil(10, "the reason on the title's bar", shot => bar(shot) !== before);
    await game.screenshot("replays-bad-file");
    if (!titleShown(game.shot)) throw new Error("the title went away after a bad drop");
    await game.waitUntil(10, "the best back on the bar", shot => bar(shot) === before);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  return game;
}

const caseList = [
  ["the last game's replay is offered under the picture and verifies", lastGameOffered],
  ["a replay dropped on the page plays to its result", droppedReplay],
  ["a bad file dropped on the page says why on the title's bar", droppedBadFile],
];

const passed = await cases.run(caseList);
server.stop();
process.exit(passed ? 0 : 1);
