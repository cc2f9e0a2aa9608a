// The bests in the page, each case on a browser that has never played it:
// a best made on the first visit is kept; a reload or a closed tab on the
// result screen keeps the best it shows; a tab's game keeps the best another
// tab made since it read the bests; a browser without a storage the page can
// use still plays and says, under the picture, that its bests are not kept.
// Called as: node saves_test.mjs <folder of the built page> [folder for screenshots]
import { resolve } from "node:path";
import { servePage } from "./browser.mjs";
import { Cases, titleShown, twoTabsKeepBests } from "./game_page.mjs";

const pageFolder = resolve(process.argv[2]);
const shotFolder = process.argv[3] ? resolve(process.argv[3]) : null;
const server = await servePage(pageFolder);

const cases = new Cases(server.address, shotFolder);
const openTab = (browser, height) => cases.openTab(browser, height);

const kRingEntryY = 300;
const kBlockEntryY = 370;

// The block best that the storage holds, which must be more than 0.
async function expectBlockBestKept(game, what) {
  const bests = await game.savedBests();
  if (bests === null || bests[1] <= 0) throw new Error(`${what}: the storage holds the bests ${bests}`);
  const mode = await game.page.evaluate(() => Module.FS.stat("/player/data/save.dat").mode);
  if ((mode & 0o600) !== 0o600) throw new Error(`${what}: the save file has the mode ${mode.toString(8)}`);
  return bests[1];
}

async function firstVisit(browser) {
  const game = await openTab(browser);
  await game.openAtTitle();
  await game.makeBlockBest();
  await game.screenshot("saves-block-best");
  await game.clickAt(470, 420);  // "タイトル"
  await game.waitUntil(30, "the title screen after the game", titleShown);
  const barBest = await game.barUnder(kBlockEntryY);
  if (barBest === (await game.barUnder(kRingEntryY))) throw new Error("the bar shows the block best as 0");
  const best = await expectBlockBestKept(game, "after the game");

  await game.openAtTitle();
  if ((await game.barUnder(kBlockEntryY)) !== barBest) throw new Error("the bar shows another block best after a reload");
  if ((await expectBlockBestKept(game, "after a reload")) !== best) throw new Error("the block best changed on a reload");
  return game;
}

// The result screen showing a new best left by the browser, not by the game:
// `leave` reloads the tab or closes it, and gives the tab to look in next.
async function leftOnResult(browser, what, leave) {
  const game = await openTab(browser);
  await game.openAtTitle();
  await game.makeBlockBest();
  const next = await leave(game);
  await next.openAtTitle();
  await expectBlockBestKept(next, `after ${what} on the result screen`);
  return next;
}
const reload = async game => game;
async function closeTab(game) {
  await game.page.close();
  return openTab(game.page.browser());
}

// The page in a browser whose storage is missing or broken, run before the
// page's own scripts; the page is taller than the picture, so that the line
// has room under it.
async function withoutStorage(browser, name, breakStorage) {
  const game = await openTab(browser, 660);
  await game.page.evaluateOnNewDocument(breakStorage);
  await game.openAtTitle();
  await game.screenshot(`saves-${name}`);
  const line = await game.page.$eval("#unsaved", element => {
    const box = element.getBoundingClientRect();
    return { hidden: element.hidden, text: element.textContent, top: box.top, bottom: box.bottom };
  });
  if (line.hidden) throw new Error(`${name}: no line says that the bests are not kept`);
  if (line.top < game.origin.y + 600 || line.bottom > 660) throw new Error(`${name}: the line is not under the picture`);
  await game.startMode(0);  // the game plays on all the same
  return game;
}

const caseList = [
  ["the first visit keeps a block best", firstVisit],
  ["a reload on the result screen keeps the best", browser => leftOnResult(browser, "a reload", reload)],
  ["a tab closed on the result screen keeps the best", browser => leftOnResult(browser, "the tab closed", closeTab)],
  ["a tab that read no best keeps the best another tab made", browser => twoTabsKeepBests(openTab, browser)],
  ["no IndexedDB", browser => withoutStorage(browser, "no-indexeddb", () => { delete window.indexedDB; })],
  ["an IndexedDB that throws", browser => withoutStorage(browser, "throwing-indexeddb", () => {
    IDBFactory.prototype.open = () => { throw new DOMException("storage is turned off", "SecurityError"); };
  })],
];

const passed = await cases.run(caseList);
server.stop();
process.exit(passed ? 0 : 1);
