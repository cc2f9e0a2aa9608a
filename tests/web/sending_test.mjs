// The page's outbox, served with its board by one nemoris-scores on a port of
// 127.0.0.1 (`--page`): a game the player sends while the board has gone
// down stays in the outbox of the browser's storage, and goes to the board
// at the next visit once it is back.
// Called as: node sending_test.mjs <folder of the built page> <nemoris-scores> [folder for screenshots]
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { Cases, boardEntries, kBoardEntry, kNameGiven, kSendEntry, pause, startBoard } from "./game_page.mjs";

const pageFolder = resolve(process.argv[2]);
const scoresProgram = resolve(process.argv[3]);
const shotFolder = process.argv[4] ? resolve(process.argv[4]) : null;

const queuedGames = game => game.page.evaluate(() => {
  const folder = "/player/data/outbox";
  return Module.FS.analyzePath(folder).exists ? Module.FS.readdir(folder).filter(name => name.endsWith(".nrp")) : [];
});

async function sentAtTheNextVisit(browser, cases, folder) {
  let board = await startBoard(scoresProgram, pageFolder, folder);
  try {
    cases.address = board.address;
    const game = await cases.openTab(browser, 680);
    await game.openAtTitle();
    if (!(await game.entryAt(kBoardEntry.x, kBoardEntry.y, 10))) throw new Error("the page found no board at its address");
    // The page has kept its files for offline play before the server goes.
    await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
    await board.stop();

    await game.startMode(0);
    await game.loseRingGame();
    if (!(await game.entryAt(kSendEntry.x, kSendEntry.y, 10))) throw new Error("no send entry on the result screen");
    await game.clickAt(kSendEntry.x, kSendEntry.y);
    await game.page.waitForFunction(() => document.activeElement?.id === "typing", { timeout: 10000 })
      .catch(() => { throw new Error("the name entry's field did not take the focus"); });
    await game.page.keyboard.sendCharacter("ネモ");
    await game.clickAt(kNameGiven.x, kNameGiven.y);
    for (let i = 0; i < 50 && (await queuedGames(game)).length === 0; ++i) await pause(200);
    const queued = await queuedGames(game);
    if (queued.length !== 1) throw new Error(`the outbox holds ${JSON.stringify(queued)}`);
    // Long enough for the storage to have it, and for a try that failed.
    await pause(3000);
    await game.screenshot("sending-board-down");
    if ((await queuedGames(game)).join() !== queued.join()) throw new Error("the game left the outbox while the board was down");
    await game.page.close();
    // The browser says so of every try that found the board down; nothing else went wrong.
    const errors = game.consoleErrors.filter(error => !error.includes("net::ERR_CONNECTION_REFUSED"));
    if (errors.length > 0) throw new Error(`errors in the first visit's console:\n${errors.join("\n")}`);

    board = await startBoard(scoresProgram, pageFolder, folder, board.port);
    const again = await cases.openTab(browser, 680);
    await again.openAtTitle();
    for (let i = 0; i < 100 && (await queuedGames(again)).length > 0; ++i) await pause(200);
    if ((await queuedGames(again)).length > 0) throw new Error("the game never left the outbox");
    const entries = await boardEntries(board, "ring");
    if (entries.length !== 1 || entries[0].name !== "ネモ" || entries[0].score !== 0) {
      throw new Error(`the board shows ${JSON.stringify(entries)}`);
    }
    return again;
  } finally {
    await board.stop();
  }
}

const folder = mkdtempSync(join(tmpdir(), "nemoris-sending-"));
const cases = new Cases(null, shotFolder);
let passed = false;
try {
  passed = await cases.run([
    ["a game sent while the board was down goes at the next visit", browser => sentAtTheNextVisit(browser, cases, folder)],
  ]);
} finally {
  rmSync(folder, { recursive: true, force: true });
}
process.exit(passed ? 0 : 1);
