// The boards in the page, each case on a browser that has never played it.
// Served by nemoris-scores beside its board (`--page`), the page finds its
// board at its own address: a lost ring game is sent from its result screen
// under a name typed in the page's own field, ranked, and watched again from
// the title's board screen. Served by a plain web server, the page asks once
// whether a board answers there and shows no board entry anywhere.
// Called as: node boards_test.mjs <folder of the built page> <nemoris-scores> [folder for screenshots]
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { servePage } from "./browser.mjs";
import {
  Cases, boardEntries, countColour, kBlack, kBoardEntry, kSendEntry, kTitleEntry, kTopOfAllTime, kWhite, pause, pixel,
  replayMarked, same, startBoard, titleShown,
} from "./game_page.mjs";

const pageFolder = resolve(process.argv[2]);
const scoresProgram = resolve(process.argv[3]);
const shotFolder = process.argv[4] ? resolve(process.argv[4]) : null;

// The name entry: white, the line in a black-edged box.
const nameEntryShown = shot =>
  same(pixel(shot, 10, 10), kWhite) && same(pixel(shot, 201, 255), kBlack) && same(pixel(shot, 590, 240), kWhite);
// Black text in the game's own box of the line, left of where an empty line's cursor blinks.
const lineShownInBox = shot => countColour(shot, 215, 235, 370, 40, kBlack) > 40;
// The player's own entries on a board screen are blue.
const ownEntryAt = (shot, row) => countColour(shot, 40, 160 + 32 * row, 350, 32, [0, 90, 200]) > 30;

// The status line where the send entry stood: its white text's left and right
// ends, or null when none. Only text is pure white over the veil.
function statusSpan(shot) {
  let left = 800;
  let right = -1;
  for (let y = 460; y < 510; ++y) {
    for (let x = 0; x < 800; ++x) {
      if (!same(pixel(shot, x, y), kWhite)) continue;
      left = Math.min(left, x);
      right = Math.max(right, x);
    }
  }
  return right < 0 ? null : { left, right };
}
// "ランキング 1位（今日 1位）", some 295 pixels of ink, centred by its advance
// rather than its ink: "送信中…" has some 130, "つながりません。あとで送ります"
// some 355, a refusal with its reason more. A game that could not be sent at
// all never reaches the board, which the case reads after.
const rankShown = shot => {
  const span = statusSpan(shot);
  return span !== null && Math.abs(span.left + span.right - 800) <= 40 && span.right - span.left > 250 &&
         span.right - span.left < 330;
};

const typingField = game => game.page.$eval("#typing", field => ({
  hidden: field.hidden, focused: document.activeElement === field, label: field.getAttribute("aria-label"),
  value: field.value,
}));
const playerSettings = game =>
  game.page.evaluate(() => Module.FS.readFile("/player/data/settings.txt", { encoding: "utf8" }));

async function sentRankedAndWatched(browser, cases) {
  const folder = mkdtempSync(join(tmpdir(), "nemoris-boards-"));
  const board = await startBoard(scoresProgram, pageFolder, folder);
  try {
    cases.address = board.address;
    // Room under the picture for the field, as a desktop browser has.
    const game = await cases.openTab(browser, 680);
    await game.openAtTitle();
    await game.startMode(0);
    await game.loseRingGame();
    if (!(await game.entryAt(kSendEntry.x, kSendEntry.y, 10))) throw new Error("no send entry on the result screen");
    await game.clickAt(kSendEntry.x, kSendEntry.y);

    await game.waitUntil(10, "the name entry", nameEntryShown);
    await game.page.waitForFunction(() => document.activeElement?.id === "typing", { timeout: 10000 })
      .catch(() => { throw new Error("the field did not take the focus"); });
    const opened = await typingField(game);
    if (opened.hidden || opened.label !== "ランキングの名前" || opened.value !== "") {
      throw new Error(`the field as the name entry opens: ${JSON.stringify(opened)}`);
    }
    await game.screenshot("boards-name-entry");
    // Chosen words come in as an input method gives them; letters as keys,
    // which would mute the game and start a replay were they the game's, and
    // a Backspace, which the game's window would keep from the field.
    await game.page.keyboard.sendCharacter("ネモ蒼");
    await game.page.keyboard.type("mrx");
    await game.page.keyboard.press("Backspace");
    await game.waitUntil(5, "the line in the game's box", lineShownInBox);
    await game.screenshot("boards-name-typed");
    await game.page.keyboard.press("Enter");

    await game.waitUntil(10, "the rank on the result screen", rankShown);
    await game.screenshot("boards-ranked");
    const closed = await typingField(game);
    if (!closed.hidden || closed.focused) throw new Error(`the field once the name is given: ${JSON.stringify(closed)}`);
    const entries = await boardEntries(board, "ring");
    if (entries.length !== 1 || entries[0].name !== "ネモ蒼mr" || entries[0].score !== 0 || entries[0].rank !== 1) {
      throw new Error(`the ring board holds ${JSON.stringify(entries)}`);
    }
    const settings = await playerSettings(game);
    if (!settings.includes("name=ネモ蒼mr\n") || !settings.includes("mute=0\n")) {
      throw new Error(`the player's settings:\n${settings}`);
    }

    await game.clickAt(kTitleEntry.x, kTitleEntry.y);
    await game.waitUntil(10, "the title", titleShown);
    await game.clickAt(kBoardEntry.x, kBoardEntry.y);
    await game.waitUntil(10, "the player's game at the top of the board", shot => ownEntryAt(shot, 0));
    await game.screenshot("boards-board");
    await game.clickAt(kTopOfAllTime.x, kTopOfAllTime.y);
    await game.waitUntil(10, "the REPLAY mark", replayMarked);
    await game.screenshot("boards-watched");
    return game;
  } finally {
    await board.stop();
    rmSync(folder, { recursive: true, force: true });
  }
}

// Every request of the page's to the boards' paths, by path.
function boardRequests(game) {
  const paths = [];
  game.page.on("request", request => {
    const path = new URL(request.url()).pathname;
    if (path.startsWith("/v1/")) paths.push(path);
  });
  return paths;
}

async function noBoardWithoutOne(browser, cases) {
  const server = await servePage(pageFolder);
  try {
    cases.address = server.address;
    const game = await cases.openTab(browser, 680);
    const asked = boardRequests(game);
    await game.openAtTitle();
    await pause(2000);
    if (await game.entryAt(kBoardEntry.x, kBoardEntry.y)) throw new Error("a board entry on the title");
    await game.startMode(0);
    await game.loseRingGame();
    await pause(1000);
    if (await game.entryAt(kSendEntry.x, kSendEntry.y, 3)) throw new Error("a send entry on the result screen");
    if (asked.join() !== "/v1/health") throw new Error(`the page asked for ${JSON.stringify(asked)}`);
    return game;
  } finally {
    server.stop();
  }
}

const cases = new Cases(null, shotFolder);
const passed = await cases.run([
  ["a game sent under a name typed in the page, ranked, and watched from the board", browser => sentRankedAndWatched(browser, cases)],
  ["a page served without a board asks once and shows no board entry", browser => noBoardWithoutOne(browser, cases)],
]);
process.exit(passed ? 0 : 1);
