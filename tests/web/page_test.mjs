// The page as a player meets it on a browser that has never played it, in
// headless Chromium driven through the DevTools protocol.
// Called as: node page_test.mjs <folder of the built page> [folder for screenshots]
import { writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { PNG } from "pngjs";
import { launchChromium, servePage } from "./browser.mjs";
import {
  GamePage, bannerShown, countChanged, countColour, isVeiled, kOrange, kSky, pause, pixel, readyShown, resultShown,
  same, titleShown,
} from "./game_page.mjs";

const pageFolder = resolve(process.argv[2]);
const shotFolder = process.argv[3] ? resolve(process.argv[3]) : null;

const server = await servePage(pageFolder);
const chromium = await launchChromium();
const game = await GamePage.open(chromium.browser, server.address, shotFolder);
const page = game.page;

let failed = false;
function fail(message) {
  console.error(`FAIL: ${message}`);
  failed = true;
  throw new Error(message);
}
const hidden = async id => page.$eval(`#${id}`, element => element.hidden);

// Whether the page kept the browser's menu from opening at the last right click.
await page.evaluateOnNewDocument(() => {
  window.addEventListener("contextmenu", event => { window.menuKeptShut = event.defaultPrevented; });
});

// The page's own requests for each file: the program and its data are
// preloaded, and must not come down a second time for the program's use.
const requested = new Map();
page.on("request", request => {
  const name = new URL(request.url()).pathname.split("/").pop();
  requested.set(name, (requested.get(name) ?? 0) + 1);
});

try {
  await game.openAtTitle();
  await game.screenshot("title");
  for (const name of ["nemoris.js", "nemoris.wasm", "nemoris.data"]) {
    if (requested.get(name) !== 1) fail(`${name} was asked for ${requested.get(name) ?? 0} times before the title`);
  }
  if (await hidden("hint")) fail("no hint about the sound before the first click");
  if (!(await hidden("unsaved"))) fail("the page says that bests are not kept, in a browser that keeps them");
  await page.mouse.move(400, 300);
  await game.waitUntil(10, "the ring entry lit under the mouse", shot => countColour(shot, 250, 290, 300, 60, kOrange) > 50);

  await game.press("left", 100);  // "リングモード"
  await game.waitUntil(30, "READY?", readyShown);
  if (!(await hidden("hint"))) fail("the hint stays after the first click");
  const sky = pixel(game.shot, kSky.x, kSky.y);
  await game.waitUntil(30, "the end of the countdown", shot => !readyShown(shot));

  // Draw, hold and loose one arrow up into the sky.
  await page.mouse.move(400, 200);
  await pause(200);
  const resting = await game.screenshot();
  await page.mouse.down({ button: "left" });
  await pause(500);
  const drawn = await game.screenshot("drawing");
  if (countChanged(resting, drawn, 0, 400, 200, 200) < 20) fail("the bow does not move while the button is held");
  await page.mouse.up({ button: "left" });
  await game.waitUntil(10, "an arrow in flight after the release", shot => countChanged(drawn, shot, 200, 0, 600, 400) >= 20);
  await game.screenshot("play");

  // The right button pauses under a veil, without the browser's menu.
  await page.mouse.move(600, 500);
  await game.press("right", 100);
  await game.waitUntil(10, "the pause veil", shot => isVeiled(pixel(shot, kSky.x, kSky.y), sky));
  if (!(await page.evaluate(() => window.menuKeptShut))) fail("the right click opened the browser's menu");
  await game.press("right", 100);
  await game.waitUntil(10, "play again after the pause", shot => same(pixel(shot, kSky.x, kSky.y), sky));

  // Every arrow into the ground just before the archer's feet.
  await page.mouse.move(300, 590);
  const deadline = Date.now() + 60000;
  for (;;) {
    await game.press("left", 50);
    await pause(350);
    await game.screenshot();
    if (bannerShown(game.shot)) break;
    if (Date.now() > deadline) fail("the ring game did not end");
  }
  await game.waitUntil(30, "the result lines", resultShown);
  await game.screenshot("result");

  // The first save of a new browser: the game's score (0, or more where the
  // arrow into the sky went through the ring) is the ring best in the
  // storage, in a file that the page can read and write again.
  await game.clickAt(470, 420);  // "タイトル"
  await game.waitUntil(30, "the title screen after the game", titleShown);
  const barRing = await game.barUnder(300);
  const saved = await game.savedBests();
  if (saved === null || saved[0] < 0 || saved[1] !== 0) fail(`the storage holds the bests ${saved}`);
  const mode = await page.evaluate(() => Module.FS.stat("/player/data/save.dat").mode);
  if ((mode & 0o600) !== 0o600) fail(`the save file has the mode ${mode.toString(8)}`);

  // A new visit: the bests come back from the browser's storage.
  await game.openAtTitle();
  if ((await game.barUnder(300)) !== barRing) fail("the bar shows another ring best after a reload");
  const reloaded = await game.savedBests();
  if (!same(reloaded ?? [], saved)) fail(`after a reload the storage holds the bests ${reloaded}`);

  // "終了" ends the game; the page says so and offers another start.
  await game.clickAt(400, 440);
  await page.waitForSelector("#ended:not([hidden])", { timeout: 30000 });
  await Promise.all([page.waitForNavigation(), page.click("#ended a")]);
  await page.mouse.move(100, 100);
  await game.waitUntil(60, "the title screen after starting again", titleShown);

  if (game.consoleErrors.length > 0) fail(`errors in the browser's console:\n${game.consoleErrors.join("\n")}`);
} catch (error) {
  if (!failed) console.error(`FAIL: ${error.stack || error}`);
  failed = true;
}
if (game.shot && failed && shotFolder) writeFileSync(join(shotFolder, "failed.png"), PNG.sync.write(game.shot));
console.log(failed ? "0 passed, 1 failed" : "1 passed, 0 failed");
await chromium.close();
server.stop();
process.exit(failed ? 1 : 0);
