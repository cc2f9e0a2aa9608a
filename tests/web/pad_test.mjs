// The page played with a gamepad, on a fresh profile: the browser's gamepad
// interface answers with a pad of the test's own, plugged in once the title
// shows, that picks ring mode and shoots one arrow without the mouse.
// Called as: node pad_test.mjs <folder of the built page> [folder for screenshots]
import { writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { PNG } from "pngjs";
import { launchChromium, servePage, watchConsole } from "./browser.mjs";

const pageFolder = resolve(process.argv[2]);
const shotFolder = process.argv[3] ? resolve(process.argv[3]) : null;

const server = await servePage(pageFolder);
const chromium = await launchChromium();
const page = await chromium.browser.newPage();
await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
const consoleErrors = [];
watchConsole(page, consoleErrors);

// A pad in the standard layout: button 0 the bottom face button, 9 Start,
// 15 the D-pad's right; axes 0 and 1 the left stick, 2 and 3 the right one.
await page.evaluateOnNewDocument(() => {
  const pad = {
    id: "Test Pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard", timestamp: 1,
    axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  let plugged = false;
  Object.defineProperty(Navigator.prototype, "getGamepads", {
    configurable: true,
    value: () => [plugged ? pad : null, null, null, null],
  });
  const changed = () => { pad.timestamp = performance.now(); };
  window.testPad = {
    plug() {
      plugged = true;
      changed();
      const event = new Event("gamepadconnected");
      Object.defineProperty(event, "gamepad", { value: pad });
      window.dispatchEvent(event);
    },
    button(index, down) {
      pad.buttons[index] = { pressed: down, touched: down, value: down ? 1 : 0 };
      changed();
    },
    axis(index, value) {
      pad.axes[index] = value;
      changed();
    },
  };
});

let shot = null;
async function screenshot(name) {
  const bytes = await page.screenshot({ clip: { x: 0, y: 0, width: 800, height: 600 } });
  shot = PNG.sync.read(Buffer.from(bytes));
  if (name && shotFolder) writeFileSync(join(shotFolder, `pad-${name}.png`), bytes);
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
const pause = ms => new Promise(done => setTimeout(done, ms));
async function waitUntil(seconds, what, check) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    await screenshot();
    if (check()) return;
    if (Date.now() > deadline) throw new Error(`${what} did not happen within ${seconds}s`);
    await pause(100);
  }
}
async function pressButton(index, ms) {
  await page.evaluate(i => window.testPad.button(i, true), index);
  await pause(ms);
  await page.evaluate(i => window.testPad.button(i, false), index);
}

const kRed = [255, 0, 0], kWhite = [255, 255, 255], kBlack = [0, 0, 0], kOrange = [255, 122, 0];
const titleShown = () => same(pixel(shot, 400, 580), kBlack) && same(pixel(shot, 10, 10), kWhite);
const ringEntryLit = () => countColour(shot, 250, 290, 300, 60, kOrange) > 50;
const readyShown = () => countColour(shot, 300, 240, 210, 60, kRed) > 50;
const kA = 0, kDpadRight = 15;

let failed = false;
try {
  await page.goto(server.address);
  await waitUntil(60, "the title screen", titleShown);
  await page.evaluate(() => window.testPad.plug());
  // What a pad holds as it comes in counts only once let go: the player's
  // first press comes a moment later.
  await pause(500);
  // The pad's point starts in the middle of the picture, on "リングモード".
  await pressButton(kDpadRight, 100);
  await waitUntil(10, "the ring entry lit under the pad's point", ringEntryLit);
  await screenshot("title");
  await pressButton(kA, 100);
  await waitUntil(30, "READY? after A on the ring entry", readyShown);
  await waitUntil(30, "the end of the countdown", () => !readyShown());

  // The right stick aims up and to the right; A draws and looses.
  await page.evaluate(() => { window.testPad.axis(2, 0.7); window.testPad.axis(3, -0.7); });
  await pause(300);
  await page.evaluate(() => { window.testPad.axis(2, 0); window.testPad.axis(3, 0); });
  const resting = await screenshot();
  await page.evaluate(i => window.testPad.button(i, true), kA);
  await pause(500);
  const drawn = await screenshot("drawing");
  if (countChanged(resting, drawn, 0, 400, 200, 200) < 20) throw new Error("the bow does not move while A is held");
  await page.evaluate(i => window.testPad.button(i, false), kA);
  await waitUntil(10, "an arrow in flight after A is let go", () => countChanged(drawn, shot, 200, 0, 600, 400) >= 20);
  await screenshot("play");

  if (consoleErrors.length > 0) throw new Error(`errors in the browser's console:\n${consoleErrors.join("\n")}`);
} catch (error) {
  console.error(`FAIL: ${error.stack || error}`);
  failed = true;
}
if (shot && failed && shotFolder) writeFileSync(join(shotFolder, "pad-failed.png"), PNG.sync.write(shot));
console.log(failed ? "0 passed, 1 failed" : "1 passed, 0 failed");
await chromium.close();
server.stop();
process.exit(failed ? 1 : 0);
