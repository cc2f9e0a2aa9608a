// The player's files outliving the browser, each case on a browser that has
// never played the game: the page asks the browser to keep its storage once,
// after the first game, and plays on where the browser refuses or cannot; the
// file a player carries from Linux (tests/saves/carried-from-linux.dat, the
// file the Linux game wrote after a block best made by play) is taken in
// through the import control, after a broken copy is refused under the
// picture, and the export control downloads the same file back, as it does
// on a page with no storage, whose bar says so as any other's; an iPhone's
// page opened in Safari suggests the home screen once after the first best.
// Each story is a function of a browser, so that other engines can run them.
// Called as: node carry_test.mjs <folder of the built page> [folder for screenshots]
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { servePage } from "./browser.mjs";
import { bar, Cases, keepingAskedAfterTheFirstGame, pause, spyOnPersist, titleShown, waitFor } from "./game_page.mjs";

const pageFolder = resolve(process.argv[2]);
const shotFolder = process.argv[3] ? resolve(process.argv[3]) : null;
const linuxFile = fileURLToPath(new URL("../saves/carried-from-linux.dat", import.meta.url));
const linuxBytes = readFileSync(linuxFile);
const server = await servePage(pageFolder);

const cases = new Cases(server.address, shotFolder);
const openTab = (browser, height) => cases.openTab(browser, height);
const kRingEntryY = 300;
const kBlockEntryY = 370;

// What the carried file holds: its bests, and its block best's game.
const linuxBests = [linuxBytes.readInt32LE(10), linuxBytes.readInt32LE(14)];
const linuxBlockReplay = linuxBytes.subarray(26 + linuxBytes.readUInt32LE(18), linuxBytes.length - 4);

// After the page's ask of the first game (keepingAskedAfterTheFirstGame),
// the next game asks nothing more; Chromium answers at once.
async function askedOnceAfterTheFirstGame(browser) {
  const game = await openTab(browser);
  await keepingAskedAfterTheFirstGame(game, async () => {
    await game.startMode(0);
    await game.loseRingGame();
  });
  const calls = () => game.page.evaluate(() => window.persistAsked);
  await waitFor(10, "Chromium's answer", async () => (await calls())[0].kept !== undefined);
  console.log(`persisted() now ${await game.page.evaluate(() => navigator.storage.persisted())}`);
  await game.loseRingGame();
  await pause(500);
  if ((await calls()).length !== 1) throw new Error(`persist() was asked ${(await calls()).length} times`);
  return game;
}

// Refused or missing, the bests are kept as before and nothing is said.
async function playsOnWithoutKeeping(browser, answer) {
  const game = await openTab(browser, 660);
  await spyOnPersist(game.page, answer);
  await game.openAtTitle();
  await game.startMode(0);
  await game.loseRingGame();
  const bests = await game.savedBests();
  if (bests === null || bests[0] !== 0) throw new Error(`the ring game left the bests ${bests}`);
  const said = await game.page.evaluate(() => ["unsaved", "carried", "homescreen"].filter(id => !document.getElementById(id).hidden));
  if (said.length > 0) throw new Error(`the page says something under the picture: ${said}`);
  await game.clickAt(470, 420);  // "タイトル"
  await game.waitUntil(30, "the title after the game", titleShown);
  return game;
}

// The file chosen in the page's file picker after a press of its import control.
async function chooseFile(game, path) {
  const [chooser] = await Promise.all([game.page.waitForFileChooser({ timeout: 10000 }), game.page.click("#import")]);
  await chooser.accept([path]);
}

// The file that a press of the export control downloads, as the browser saved it.
async function exportedFile(game) {
  const downloads = mkdtempSync(join(tmpdir(), "nemoris-downloads-"));
  try {
    const devTools = await game.page.createCDPSession();
    await devTools.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
    await game.page.click("#export");
    const file = join(downloads, "nemoris-data.dat");
    await waitFor(10, "the download of nemoris-data.dat", () =>
      existsSync(file) && !readdirSync(downloads).some(name => name.endsWith(".crdownload")));
    return readFileSync(file);
  } finally {
    rmSync(downloads, { recursive: true, force: true });
  }
}

const lineUnder = (game, id) => game.page.$eval(`#${id}`, element => {
  const box = element.getBoundingClientRect();
  return { hidden: element.hidden, text: element.textContent, top: box.top, bottom: box.bottom };
});

async function carriedFromLinuxAndBack(browser) {
  const game = await openTab(browser, 660);
  await game.openAtTitle();
  const scratch = mkdtempSync(join(tmpdir(), "nemoris-carried-"));
  try {
    const broken = join(scratch, "nemoris-data.dat");
    writeFileSync(broken, linuxBytes.subarray(0, 40));
    await chooseFile(game, broken);
    const refusal = await waitFor(10, "the refusal under the picture", async () => {
      const line = await lineUnder(game, "carried");
      return !line.hidden && line;
    });
    await game.screenshot("carry-refused");
    if (shotFolder) await game.page.screenshot({ path: join(shotFolder, "carry-refused-page.png") });
    if (refusal.text !== "データを読み込めません: ファイルが途中で切れています") throw new Error(`the refusal says "${refusal.text}"`);
    if (refusal.top < game.origin.y + 600 || refusal.bottom > 660) throw new Error(`the refusal is not under the picture: ${JSON.stringify(refusal)}`);
    if ((await game.savedBests()) !== null) throw new Error("a broken file left a save file");
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }

  await chooseFile(game, linuxFile);
  await waitFor(10, "the carried bests in the page's storage", async () =>
    JSON.stringify(await game.savedBests()) === JSON.stringify(linuxBests));
  if (!(await lineUnder(game, "carried")).hidden) throw new Error("the refusal stays once a file was taken in");
  const kept = await game.page.evaluate(() => Array.from(Module.FS.readFile("/player/data/replays/best-block.nrp")));
  if (!Buffer.from(kept).equals(linuxBlockReplay)) throw new Error("the block best's game was not kept");
  await pause(8500);  // the bar says what came of the file first
  if ((await game.barUnder(kBlockEntryY)) === (await game.barUnder(kRingEntryY))) {
    throw new Error("the title's bar shows the carried block best as the ring best of 0");
  }
  await game.screenshot("carry-taken");

  const back = await exportedFile(game);
  if (!back.equals(linuxBytes)) throw new Error("the file exported is not the one taken in");
  if (!(await lineUnder(game, "homescreen")).hidden) throw new Error("a desktop browser is told of the home screen");
  return game;
}

// The title's bar once it shows another line than `before`.
const barChangedFrom = (game, before) => waitFor(5, "a line on the title's bar", async () => {
  const now = bar(await game.screenshot());
  return now !== before && now;
});

// A browser with no storage for the page still gets the exported file, and
// the bar says it was exported, as it does where the storage keeps a copy;
// only a file the browser was not handed is told as not exported.
async function exportedWithoutStorage(browser) {
  const kept = await openTab(browser, 660);
  await kept.openAtTitle();
  const idle = bar(await kept.screenshot());
  await exportedFile(kept);
  const exported = await barChangedFrom(kept, idle);
  await kept.page.evaluate(() => { Module.handOverFile = () => false; });
  await kept.page.click("#export");
  const failed = await barChangedFrom(kept, exported);

  const game = await openTab(browser, 660);
  await game.page.evaluateOnNewDocument(() => { delete window.indexedDB; });
  await game.openAtTitle();
  if ((await lineUnder(game, "unsaved")).hidden) throw new Error("no line says that the bests are not kept");
  const file = await exportedFile(game);
  if (file.length < 26 || !file.subarray(0, 10).equals(linuxBytes.subarray(0, 10))) {
    throw new Error(`the file exported begins ${file.subarray(0, 10).toString("hex")}`);
  }
  const told = await barChangedFrom(game, idle);
  await game.screenshot("carry-exported-unsaved");
  if (told === failed) throw new Error("the bar says the file was not exported");
  if (told !== exported) throw new Error("the bar says something else than that the file was exported");
  return game;
}

const kIphone = "Mozilla/5.0 (iPhone; CPU iPhone OS 18_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) " +
                "Version/18.2 Mobile/15E148 Safari/604.1";

// An iPhone's browser, as Safari reports it: started from the home screen or not.
async function iphoneTab(browser, standalone) {
  const game = await openTab(browser, 700);
  await game.page.setUserAgent(kIphone);
  await game.page.evaluateOnNewDocument(started => {
    Object.defineProperty(Navigator.prototype, "standalone", { get: () => started, configurable: true });
  }, standalone);
  return game;
}

async function homeScreenSuggestedOnce(browser) {
  const game = await iphoneTab(browser, false);
  await game.openAtTitle();
  await game.makeBlockBest();
  const line = await waitFor(10, "the home screen line", async () => {
    const shown = await lineUnder(game, "homescreen");
    return !shown.hidden && shown;
  });
  if (shotFolder) await game.page.screenshot({ path: join(shotFolder, "carry-home-screen.png") });
  if (line.top < game.origin.y + 600 || line.bottom > 700) throw new Error(`the line is not under the picture: ${JSON.stringify(line)}`);
  await game.page.click("#homescreen-close");
  if (!(await lineUnder(game, "homescreen")).hidden) throw new Error("the close button leaves the line");

  // Told once: another visit whose game keeps the best says nothing.
  await game.openAtTitle();
  await game.startMode(0);
  await game.loseRingGame();
  await pause(500);
  if (!(await lineUnder(game, "homescreen")).hidden) throw new Error("the line comes back on the next visit");
  return game;
}

async function startedFromTheHomeScreen(browser) {
  const game = await iphoneTab(browser, true);
  await game.openAtTitle();
  await chooseFile(game, linuxFile);
  await waitFor(10, "the carried bests", async () => JSON.stringify(await game.savedBests()) === JSON.stringify(linuxBests));
  await pause(500);
  if (!(await lineUnder(game, "homescreen")).hidden) throw new Error("a page on the home screen suggests the home screen");
  return game;
}

const caseList = [
  ["the page asks once to keep its storage, after the first game", askedOnceAfterTheFirstGame],
  ["a browser that refuses to keep the storage plays on", browser => playsOnWithoutKeeping(browser, false)],
  ["a browser without persist() plays on", browser => playsOnWithoutKeeping(browser, null)],
  ["a file from Linux is taken in, a broken one refused, and the same file exported", carriedFromLinuxAndBack],
  ["a page without storage exports its file and says so", exportedWithoutStorage],
  ["an iPhone's page in Safari suggests the home screen once after the first best", homeScreenSuggestedOnce],
  ["an iPhone's page started from the home screen says nothing of it", startedFromTheHomeScreen],
];

const passed = await cases.run(caseList);
server.stop();
process.exit(passed ? 0 : 1);
