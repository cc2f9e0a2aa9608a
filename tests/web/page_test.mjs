// The page as a player meets it, in headless Chromium driven through the
// DevTools protocol: real mouse events, screenshots read pixel by pixel.
// Called as: node page_test.mjs <folder of the built page> [folder for screenshots]
import { writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { PNG } from "pngjs";
import { launchChromium, servePage } from "./browser.mjs";

const pageFolder = resolve(process.argv[2]);
const shotFolder = process.argv[3] ? resolve(process.argv[3]) : null;

const server = await servePage(pageFolder);
const address = server.address;
const chromium = await launchChromium();
const browser = chromium.browser;

let failed = false;
async function finish(code) {
  await chromium.close();
  server.stop();
  process.exit(code);
}
function fail(message) {
  console.error(`FAIL: ${message}`);
  failed = true;
  throw new Error(message);
}

const page = await browser.newPage();
await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
const consoleErrors = [];
page.on("console", message => { if (message.type() === "error") consoleErrors.push(message.text()); });
page.on("pageerror", error => consoleErrors.push(String(error)));
// Whether the page kept the browser's menu from opening at the last right click.
await page.evaluateOnNewDocument(() => {
  window.addEventListener("contextmenu", event => { window.menuKeptShut = event.defaultPrevented; });
});

// The page's picture, 800 x 600 at this viewport: one game pixel per pixel.
let shot = null;
async function screenshot(name) {
  const bytes = await page.screenshot({ clip: { x: 0, y: 0, width: 800, height: 600 } });
  shot = PNG.sync.read(Buffer.from(bytes));
  if (name && shotFolder) writeFileSync(join(shotFolder, `${name}.png`), bytes);
  return shot;
}
function pixel(picture, x, y) {
  const at = (y * picture.width + x) * 4;
  return [picture.data[at], picture.data[at + 1], picture.data[at + 2]];
}
const same = (a, b) => a.every((value, i) => value === b[i]);
function countColour(picture, left, top, width, height, colour) {
  let count = 0;
  for (let y = top; y < top + height; ++y)
    for (let x = left; x < left + width; ++x) if (same(pixel(picture, x, y), colour)) ++count;
  return count;
}
function countChanged(a, b, left, top, width, height) {
  let count = 0;
  for (let y = top; y < top + height; ++y)
    for (let x = left; x < left + width; ++x) if (!same(pixel(a, x, y), pixel(b, x, y))) ++count;
  return count;
}
function boxSignature(picture, left, top, width, height) {
  const values = [];
  for (let y = top; y < top + height; ++y) for (let x = left; x < left + width; ++x) values.push(...pixel(picture, x, y));
  return values.join(",");
}
// Each channel within 3 of half the colour: under a black veil of half weight.
const isVeiled = (seen, colour) => seen.every((value, i) => Math.abs(value - Math.floor(colour[i] / 2)) <= 3);

async function waitUntil(seconds, what, check) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    await screenshot();
    if (await check()) return;
    if (Date.now() > deadline) fail(`${what} did not happen within ${seconds}s`);
    await new Promise(done => setTimeout(done, 100));
  }
}
const pause = ms => new Promise(done => setTimeout(done, ms));

// What the game's screens show, as the window tests judge them.
const kRed = [255, 0, 0], kWhite = [255, 255, 255], kBlack = [0, 0, 0], kOrange = [255, 122, 0];
const kNewOrange = [255, 80, 0];
const titleShown = () => same(pixel(shot, 400, 580), kBlack) && same(pixel(shot, 10, 10), kWhite);
const readyShown = () => countColour(shot, 300, 240, 210, 60, kRed) > 50;
const bannerShown = () => countColour(shot, 245, 250, 55, 40, kWhite) > 50;
const resultShown = () => countColour(shot, 245, 250, 55, 40, kWhite) === 0 && countColour(shot, 180, 170, 300, 70, kWhite) > 50;
const bar = () => boxSignature(shot, 0, 526, 370, 74);
const kSky = { x: 5, y: 300 };
const hidden = async id => page.$eval(`#${id}`, element => element.hidden);

async function press(button, ms) {
  await page.mouse.down({ button });
  await pause(ms);
  await page.mouse.up({ button });
}
async function clickAt(x, y) {
  await page.mouse.move(x, y);
  await pause(100);
  await press("left", 100);
}
async function openAtTitle() {
  await page.goto(address);
  await page.mouse.move(100, 100);
  await waitUntil(60, "the title screen", titleShown);
}
async function savedBytes() {
  return page.evaluate(() => Array.from(Module.FS.readFile("/player/data/save.dat")));
}

try {
  // A ring best of -1 in the browser's storage, so that a lost game of 0 is
  // a new best that the bar can tell from the old one.
  await openAtTitle();
  await page.evaluate(() => new Promise(done => {
    Module.FS.mkdirTree("/player/data");
    Module.FS.writeFile("/player/data/save.dat", new Uint8Array([255, 255, 255, 255, 0, 0, 0, 0]));
    Module.FS.syncfs(false, done);
  }));

  await openAtTitle();
  await screenshot("title");
  if (await hidden("hint")) fail("no hint about the sound before the first click");
  const barBefore = bar();
  await page.mouse.move(400, 300);
  await waitUntil(10, "the ring entry lit under the mouse", () => countColour(shot, 250, 290, 300, 60, kOrange) > 50);
  await waitUntil(10, "the ring best (-1) in the bar", () => bar() !== barBefore);
  const barOldBest = bar();

  await press("left", 100);  // "リングモード"
  await waitUntil(30, "READY?", readyShown);
  if (!(await hidden("hint"))) fail("the hint stays after the first click");
  const sky = pixel(shot, kSky.x, kSky.y);
  await waitUntil(30, "the end of the countdown", () => !readyShown());

  // Draw, hold and loose one arrow up into the sky.
  await page.mouse.move(400, 200);
  await pause(200);
  const resting = await screenshot();
  await page.mouse.down({ button: "left" });
  await pause(500);
  const drawn = await screenshot("drawing");
  if (countChanged(resting, drawn, 0, 400, 200, 200) < 20) fail("the bow does not move while the button is held");
  await page.mouse.up({ button: "left" });
  await waitUntil(10, "an arrow in flight after the release", () => countChanged(drawn, shot, 200, 0, 600, 400) >= 20);
  await screenshot("play");

  // The right button pauses under a veil, without the browser's menu.
  await page.mouse.move(600, 500);
  await press("right", 100);
  await waitUntil(10, "the pause veil", () => isVeiled(pixel(shot, kSky.x, kSky.y), sky));
  if (!(await page.evaluate(() => window.menuKeptShut))) fail("the right click opened the browser's menu");
  await press("right", 100);
  await waitUntil(10, "play again after the pause", () => same(pixel(shot, kSky.x, kSky.y), sky));

  // Every arrow into the ground just before the archer's feet.
  await page.mouse.move(300, 590);
  const deadline = Date.now() + 60000;
  for (;;) {
    await press("left", 50);
    await pause(350);
    await screenshot();
    if (bannerShown()) break;
    if (Date.now() > deadline) fail("the ring game did not end");
  }
  await waitUntil(30, "the result lines", resultShown);
  await screenshot("result");
  if (countColour(shot, 550, 295, 100, 45, kNewOrange) <= 20) fail("no NEW beside the new best");

  // The game's score (0, or more where the arrow into the sky went through
  // the ring) is the new ring best, in the bar and in the storage.
  const barUnderRing = async () => {
    await page.mouse.move(100, 100);
    await pause(300);
    await page.mouse.move(400, 300);
    await waitUntil(10, "the ring entry lit", () => countColour(shot, 250, 290, 300, 60, kOrange) > 50);
    await pause(500);
    await screenshot();
    return bar();
  };
  await clickAt(470, 420);  // "タイトル"
  await waitUntil(30, "the title screen after the game", titleShown);
  const barNewBest = await barUnderRing();
  if (barNewBest === barOldBest) fail("the bar still shows the old best -1");
  const saved = await savedBytes();
  const ringBest = new DataView(Uint8Array.from(saved).buffer).getInt32(0, true);
  if (saved.length !== 8 || ringBest < 0 || !same(saved.slice(4), [0, 0, 0, 0])) fail(`the storage holds ${saved}`);

  // A new visit: the bests come back from the browser's storage.
  await openAtTitle();
  if ((await barUnderRing()) !== barNewBest) fail("the bar shows another ring best after a reload");
  if (!same(await savedBytes(), saved)) fail(`after a reload the storage holds ${await savedBytes()}`);

  // "終了" ends the game; the page says so and offers another start.
  await clickAt(400, 440);
  await page.waitForSelector("#ended:not([hidden])", { timeout: 30000 });
  await Promise.all([page.waitForNavigation(), page.click("#ended a")]);
  await page.mouse.move(100, 100);
  await waitUntil(60, "the title screen after starting again", titleShown);

  if (consoleErrors.length > 0) fail(`errors in the browser's console:\n${consoleErrors.join("\n")}`);
} catch (error) {
  if (!failed) console.error(`FAIL: ${error.stack || error}`);
  failed = true;
}
if (shot && failed && shotFolder) writeFileSync(join(shotFolder, "failed.png"), PNG.sync.write(shot));
console.log(failed ? "0 passed, 1 failed" : "1 passed, 0 failed");
await finish(failed ? 1 : 0);
