// The page's outbox, served with its board by one nemoris-scores on a free
// port of 127.0.0.1 (`--page`): a game left in the outbox of the browser's
// storage stays there through a visit while no board address is set, and
// goes to the board at the next visit once one is.
// Called as: node sending_test.mjs <folder of the built page> <nemoris-scores> [folder for screenshots]
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { Cases, pause } from "./game_page.mjs";

const pageFolder = resolve(process.argv[2]);
const scoresProgram = resolve(process.argv[3]);
const shotFolder = process.argv[4] ? resolve(process.argv[4]) : null;
const replay = readFileSync(new URL("../replays/ring-lost.nrp", import.meta.url));
const kQueued = "/player/data/outbox/00000001-page.nrp";

// The server with a database of its own; resolves once it listens.
async function startBoard(folder) {
  const server = spawn(scoresProgram, ["--listen", "127.0.0.1:0", "--database", join(folder, "scores.db"),
                                       "--page", pageFolder], { stdio: ["ignore", "pipe", "inherit"] });
  const line = await Promise.race([
    new Promise(found => createInterface({ input: server.stdout }).once("line", found)),
    pause(30000).then(() => ""),
  ]);
  const port = /listening on 127\.0\.0\.1:(\d+)/.exec(line)?.[1];
  if (!port) {
    server.kill("SIGKILL");
    throw new Error(`nemoris-scores did not start: ${line}`);
  }
  return { address: `http://127.0.0.1:${port}/`, stop: () => server.kill("SIGTERM") };
}

// Puts the files in the page's storage as an earlier visit would have left them.
function storeFiles(game, settings) {
  return game.page.evaluate(async (settings, queued, bytes) => {
    const FS = Module.FS;
    for (const folder of ["/player/data", "/player/data/outbox"]) {
      if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
    }
    FS.writeFile("/player/data/settings.txt", settings);
    FS.writeFile(queued, new Uint8Array(bytes));
    await new Promise((done, failed) => FS.syncfs(false, error => (error ? failed(error) : done())));
  }, settings, kQueued, Array.from(replay));
}

const queuedStays = game => game.page.evaluate(queued => Module.FS.analyzePath(queued).exists, kQueued);

async function boardEntries(board) {
  const answer = await fetch(`${board.address}v1/boards/ring`);
  return (await answer.json()).entries;
}

const folder = mkdtempSync(join(tmpdir(), "nemoris-sending-"));
const board = await startBoard(folder);
const cases = new Cases(board.address, shotFolder);

async function sentAtTheNextVisit(browser) {
  const game = await cases.openTab(browser);
  await game.openAtTitle();
  await storeFiles(game, "name=page\n");
  await game.openAtTitle();
  await pause(3000);
  if (!(await queuedStays(game))) throw new Error("the game left the outbox with no board address set");
  if ((await boardEntries(board)).length !== 0) throw new Error("a game reached the board with no address set");

  await storeFiles(game, `name=page\nscores=${board.address}\n`);
  await game.openAtTitle();
  for (let i = 0; i < 100 && (await queuedStays(game)); ++i) await pause(200);
  if (await queuedStays(game)) throw new Error("the game never left the outbox");
  const entries = await boardEntries(board);
  if (entries.length !== 1 || entries[0].name !== "page" || entries[0].score !== 0) {
    throw new Error(`the board shows ${JSON.stringify(entries)}`);
  }
  return game;
}

let passed = false;
try {
  passed = await cases.run([["a queued game goes once the page has a board", sentAtTheNextVisit]]);
} finally {
  board.stop();
  rmSync(folder, { recursive: true, force: true });
}
process.exit(passed ? 0 : 1);
