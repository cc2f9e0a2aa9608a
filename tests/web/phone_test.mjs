// The page on an emulated phone (844 x 390 CSS pixels at three device pixels
// each, touch, mobile), played with the finger alone: touch events through
// the DevTools protocol, screenshots read in game pixels. Each story starts
// on a fresh browser profile.
// Called as: node phone_test.mjs <folder of the built page> [folder for screenshots]
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { PNG } from "pngjs";
import { launchChromium, servePage, watchConsole } from "./browser.mjs";
import { keepMixerSamples, savedBytes } from "./game_page.mjs";

const builtFolder = resolve(process.argv[2]);
const shotFolder = process.argv[3] ? resolve(process.argv[3]) : null;
// The desktop's sounds, which the page's are made from.
const soundFolder = join(dirname(fileURLToPath(import.meta.url)), "../../data/sound");
const kScale = 3;
const kLandscape = { width: 844, height: 390 };
const kPortrait = { width: 390, height: 844 };

// A copy of the page that a story may change, as a server would be given a new build.
const pageFolder = mkdtempSync(join(tmpdir(), "nemoris-phone-page-"));
cpSync(builtFolder, pageFolder, { recursive: true });
const server = await servePage(pageFolder);

const pause = ms => new Promise(done => setTimeout(done, ms));
const same = (a, b) => a.every((value, i) => value === b[i]);
const near = (a, b, by) => a.every((value, i) => Math.abs(value - b[i]) <= by);
const kRed = [255, 0, 0], kWhite = [255, 255, 255], kBlack = [0, 0, 0];

class StoryFailed extends Error {}
function fail(message) {
  throw new StoryFailed(message);
}

// One phone: a fresh profile, the page, and the finger.
class Phone {
  static async open(orientation = kLandscape) {
    const phone = new Phone();
    phone.chromium = await launchChromium();
    phone.page = await phone.chromium.browser.newPage();
    phone.errors = [];
    watchConsole(phone.page, phone.errors);
    // The game's frames as the page is given them: all, those that show the
    // ring entry lit (a tap lights it only for the frame before its press,
    // too short for a screenshot to catch), those of the countdown, and
    // those where something moved in the sky (an arrow in flight, which a
    // screenshot of a loaded machine may come too late for).
    await phone.page.evaluateOnNewDocument(() => {
      window.gameFrames = { shown: 0, ringLit: 0, ready: 0, banner: 0, results: 0, skyMoved: 0 };
      let previousSky = null;
      const count = (image, left, top, width, height, colour) => {
        let found = 0;
        for (let y = top; y < top + height; y += 2)
          for (let x = left; x < left + width; x += 2) {
            const at = (y * 800 + x) * 4;
            if (colour.every((value, i) => image.data[at + i] === value)) ++found;
          }
        return found;
      };
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
        put.call(this, image, ...rest);
        if (image.width !== 800) return;
        window.gameFrames.shown += 1;
        if (count(image, 250, 290, 300, 60, [255, 122, 0]) > 10) window.gameFrames.ringLit += 1;
        if (count(image, 300, 240, 210, 60, [255, 0, 0]) > 20) window.gameFrames.ready += 1;
        // A game's end: its banner ("G" of "GAME OVER"), then its result lines.
        const banner = count(image, 245, 250, 55, 40, [255, 255, 255]);
        if (banner > 12) window.gameFrames.banner += 1;
        if (banner === 0 && count(image, 180, 170, 300, 70, [255, 255, 255]) > 12) window.gameFrames.results += 1;
        // The sky right of the archer changes from one frame to the next
        // only where something flies.
        const sky = [];
        for (let y = 0; y < 530; y += 4) for (let x = 200; x < 800; x += 4) sky.push(image.data[(y * 800 + x) * 4 + 2]);
        if (previousSky && sky.filter((value, i) => value !== previousSky[i]).length >= 8) window.gameFrames.skyMoved += 1;
        previousSky = sky;
      };
    });
    await phone.turn(orientation);
    phone.session = await phone.page.createCDPSession();
    return phone;
  }

  async turn(orientation) {
    this.scale = kScale;
    await this.page.setViewport({ ...orientation, deviceScaleFactor: kScale, isMobile: true, hasTouch: true,
                                  isLandscape: orientation.width > orientation.height });
  }

  // The same browser as a desktop's: a mouse, no touch screen.
  async becomeDesktop() {
    this.scale = 1;
    await this.page.setViewport({ width: 1000, height: 600 });
  }

  async close() {
    await this.chromium.close();
  }

  // Where the page shows the picture, in CSS pixels.
  async picture() {
    return this.page.$eval("#canvas", canvas => {
      const box = canvas.getBoundingClientRect();
      return { left: box.left, top: box.top, width: box.width, height: box.height };
    });
  }

  // The CSS pixel over the middle of a game pixel.
  async toPage(x, y) {
    const box = await this.picture();
    return { x: box.left + ((x + 0.5) * box.width) / 800, y: box.top + ((y + 0.5) * box.height) / 600 };
  }

  async screenshot(name) {
    const bytes = await this.page.screenshot();
    this.shot = PNG.sync.read(Buffer.from(bytes));
    this.box = await this.picture();
    if (name && shotFolder) writeFileSync(join(shotFolder, `${name}.png`), bytes);
    return this.shot;
  }

  // The colour shown over the middle of a game pixel in the last screenshot.
  pixel(x, y, shot = this.shot) {
    const px = Math.floor((this.box.left + ((x + 0.5) * this.box.width) / 800) * this.scale);
    const py = Math.floor((this.box.top + ((y + 0.5) * this.box.height) / 600) * this.scale);
    const at = (py * shot.width + px) * 4;
    return [shot.data[at], shot.data[at + 1], shot.data[at + 2]];
  }

  // Game pixels of a box near a colour (the picture is smoothed when scaled).
  count(left, top, width, height, colour, by = 40, shot = this.shot) {
    let count = 0;
    for (let y = top; y < top + height; y += 2)
      for (let x = left; x < left + width; x += 2) if (near(this.pixel(x, y, shot), colour, by)) ++count;
    return count;
  }

  changed(a, b, left, top, width, height) {
    let count = 0;
    for (let y = top; y < top + height; y += 2)
      for (let x = left; x < left + width; x += 2) if (!same(this.pixel(x, y, a), this.pixel(x, y, b))) ++count;
    return count;
  }

  async waitUntil(seconds, what, check) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      await this.screenshot();
      if (await check()) return;
      if (Date.now() > deadline) fail(`${what} did not happen within ${seconds}s`);
      await pause(100);
    }
  }

  titleShown() { return same(this.pixel(10, 10), kWhite) && same(this.pixel(400, 580), kBlack); }
  readyShown() { return this.count(300, 240, 210, 60, kRed, 60) > 20; }

  async openAtTitle() {
    await this.page.goto(server.address);
    await this.waitUntil(60, "the title screen", () => this.titleShown());
  }

  // Fingers as the touch screen reports them: each a point in CSS pixels.
  async touch(type, points) {
    await this.session.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: points.map((point, id) => ({ x: point.x, y: point.y, id: point.id ?? id })),
    });
  }
  async fingerDown(x, y) { await this.touch("touchStart", [await this.toPage(x, y)]); }
  async fingerTo(x, y) { await this.touch("touchMove", [await this.toPage(x, y)]); }
  async fingerUp() { await this.touch("touchEnd", []); }
  async tap(x, y) {
    await this.fingerDown(x, y);
    await pause(120);
    await this.fingerUp();
  }
  async tapElement(selector) {
    const box = await this.page.$eval(selector, element => {
      const rect = element.getBoundingClientRect();
      return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 };
    });
    await this.touch("touchStart", [box]);
    await pause(80);
    await this.touch("touchEnd", []);
  }

  async frames() { return this.page.evaluate(() => ({ ...window.gameFrames })); }
  // The page makes its audio context at the first tap.
  async audioState() { return this.page.evaluate(() => Module.SDL2.audioContext?.state ?? "not made"); }
  async hidden(id) { return this.page.$eval(`#${id}`, element => element.hidden); }
  async scrolledOrZoomed() {
    return this.page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);
  }

  // Block games from the title until one makes a best; gives the bests it
  // wrote. Shots at full draw across the birds' path for the first birds
  // hit some in most games; the birds after them fall through and end it.
  async makeBlockBest() {
    await this.startGameBy(400, 380, "the block entry");
    for (let game = 1; ; ++game) {
      const { banner, results } = await this.frames();
      const started = Date.now();
      while ((await this.frames()).banner === banner) {
        if (Date.now() - started < 12000) {
          await this.fingerDown(790, 250);
          await pause(700);
          await this.fingerUp();
        } else {
          await pause(200);
        }
        if (Date.now() - started > 120000) fail("the block game did not end");
      }
      await this.page.waitForFunction(count => window.gameFrames.results > count, { timeout: 30000 }, results)
        .catch(() => fail("no result lines after the block game"));
      const bests = await savedBytes(this.page);
      if (bests !== null && bests.slice(4).some(byte => byte !== 0)) return bests;
      if (game === 5) fail("five block games made no best");
      await this.startGameBy(230, 420, "リトライ");
    }
  }

  // A tap on "リングモード", then the countdown.
  async startRingGame() {
    await this.startGameBy(400, 310, "the ring entry");
  }

  async startGameBy(x, y, what) {
    const before = (await this.frames()).ready;
    await this.tap(x, y);
    await this.page.waitForFunction(count => window.gameFrames.ready > count, { timeout: 30000, polling: 20 }, before)
      .catch(() => fail(`no countdown after a tap on ${what}`));
  }
}

// Every story on a phone of its own; a failure is told with the last screenshot.
const results = [];
async function story(name, orientation, body) {
  const phone = await Phone.open(orientation);
  try {
    await body(phone);
    if (phone.errors.length > 0) fail(`errors in the browser's console:\n${phone.errors.join("\n")}`);
    results.push([name, null]);
  } catch (error) {
    results.push([name, error instanceof StoryFailed ? error.message : error.stack || String(error)]);
    if (phone.shot && shotFolder) writeFileSync(join(shotFolder, `failed-phone-${results.length}.png`), PNG.sync.write(phone.shot));
  } finally {
    await phone.close();
  }
}

await story("a tap on the ring entry lights it, starts the game and its sound", kLandscape, async phone => {
  await phone.openAtTitle();
  await phone.screenshot("phone-landscape-title");
  if (await phone.hidden("hint")) fail("no hint about the sound before the first tap");
  if (await phone.hidden("pause")) fail("no pause control on a touch screen");
  if ((await phone.audioState()) === "running") fail("the sound runs before any tap");
  if ((await phone.frames()).ringLit !== 0) fail("the ring entry is lit before any tap");
  await phone.startRingGame();
  if ((await phone.frames()).ringLit === 0) fail("the ring entry was never lit before the game began");
  if (!(await phone.hidden("hint"))) fail("the hint stays after the first tap");
  await phone.page.waitForFunction(() => Module.SDL2.audioContext?.state === "running", { timeout: 10000 })
    .catch(() => fail("the page's sound does not run after the first tap"));
});

// The settings screen by the finger alone: "設定" in the title's corner,
// "English", the fifth step of the effects, "戻る".
await story("the settings by the finger: a language and a volume, in effect and kept", kLandscape, async phone => {
  await phone.openAtTitle();
  const japanese = await phone.screenshot();
  await phone.tap(45, 40);
  await phone.waitUntil(10, "the settings screen", () => !same(phone.pixel(400, 580), kBlack));
  await phone.tap(560, 140);
  await phone.tap(494, 280);
  await phone.screenshot("phone-landscape-settings");
  await phone.tap(400, 520);
  await phone.waitUntil(10, "the title in English",
                        () => phone.titleShown() && phone.changed(japanese, phone.shot, 0, 260, 800, 210) > 100);
  if ((await phone.page.evaluate(() => document.documentElement.lang)) !== "en") fail("the page stayed Japanese");
  const settings = await phone.page.evaluate(() => Module.FS.readFile("/player/data/settings.txt", { encoding: "utf8" }));
  if (!settings.includes("language=en\n") || !settings.includes("effects=5\n")) fail(`the settings kept:\n${settings}`);
});

await story("a finger aims, draws and shoots; a second finger changes nothing", kLandscape, async phone => {
  await phone.openAtTitle();
  await phone.startRingGame();
  await phone.waitUntil(30, "the end of the countdown", () => !phone.readyShown());

  // The bow follows the finger: aimed up, then level, the archer differs.
  await phone.fingerDown(400, 100);
  await pause(1500);
  const up = await phone.screenshot();
  await phone.fingerTo(700, 380);
  await pause(400);
  const level = await phone.screenshot("phone-landscape-drawing");
  if (phone.changed(up, level, 0, 400, 200, 200) < 20) fail("the bow does not turn with the finger");
  // A second finger put down, moved and lifted: the bow neither shoots nor turns.
  const skyBefore = (await phone.frames()).skyMoved;
  const first = await phone.toPage(700, 380);
  const second = await phone.toPage(600, 500);
  await phone.touch("touchStart", [{ ...first, id: 0 }, { ...second, id: 1 }]);
  await phone.touch("touchMove", [{ ...first, id: 0 }, { x: second.x - 100, y: second.y - 100, id: 1 }]);
  await phone.touch("touchEnd", [{ x: second.x - 100, y: second.y - 100, id: 1 }]);
  await pause(400);
  const stillDrawn = await phone.screenshot();
  if (phone.changed(level, stillDrawn, 0, 400, 200, 200) > 0) fail("a second finger moved the bow");
  if ((await phone.frames()).skyMoved !== skyBefore) fail("a second finger shot");
  // The first finger lifted: an arrow flies.
  await phone.fingerUp();
  await phone.page.waitForFunction(count => window.gameFrames.skyMoved >= count + 3, { timeout: 10000, polling: 20 },
                                   skyBefore)
    .catch(() => fail("no arrow in flight after the finger lifted"));
  await phone.screenshot("phone-landscape-play");
});

await story("the pause control pauses and resumes; the page hidden holds the game", kLandscape, async phone => {
  await phone.openAtTitle();
  await phone.tap(400, 310);
  // Out of sight (another app in front, the screen off), the countdown
  // stands: no frame while hidden, and the rest of it once the page is back.
  await phone.page.waitForFunction(() => window.gameFrames.ready > 0, { timeout: 30000, polling: 10 })
    .catch(() => fail("no countdown after a tap on the ring entry"));
  await phone.page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await pause(500);
  const hiddenAt = await phone.frames();
  await pause(3000);
  const hiddenFrames = (await phone.frames()).shown - hiddenAt.shown;
  if (hiddenFrames > 0) fail(`the game went on for ${hiddenFrames} frames while the page was hidden`);
  await phone.page.evaluate(() => {
    delete document.hidden;
    delete document.visibilityState;
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await phone.waitUntil(30, "the end of the countdown once the page is back", () => !phone.readyShown());
  const countdownAfter = (await phone.frames()).ready - hiddenAt.ready;
  if (countdownAfter < 30) fail(`only ${countdownAfter} frames of the countdown were left once the page was back`);

  const sky = phone.pixel(5, 300);
  const veiled = () => near(phone.pixel(5, 300), sky.map(value => Math.floor(value / 2)), 4);
  await phone.tapElement("#pause");
  await phone.waitUntil(10, "the pause veil after the pause control", veiled);
  await phone.screenshot("phone-landscape-pause");
  await pause(500);
  await phone.screenshot();
  if (!veiled()) fail("the pause did not hold");
  await phone.tapElement("#pause");
  await phone.waitUntil(10, "play again after the pause control", () => same(phone.pixel(5, 300), sky));
});

await story("neither a drag nor a pinch scrolls or zooms the page", kLandscape, async phone => {
  await phone.openAtTitle();
  const { width, height } = kLandscape;
  const gestures = [
    // on the bar left of the picture, on the picture, across both
    [[{ x: 40, y: 100 }], [{ x: 60, y: 300 }]],
    [[{ x: 400, y: 200 }], [{ x: 300, y: 50 }]],
    [[{ x: 20, y: 20 }], [{ x: width - 20, y: height - 20 }]],
    // pinches out, on the bar and on the picture, and one in
    [[{ x: 70, y: 180 }, { x: 90, y: 200 }], [{ x: 10, y: 40 }, { x: 150, y: 360 }]],
    [[{ x: 400, y: 180 }, { x: 440, y: 200 }], [{ x: 250, y: 40 }, { x: 600, y: 360 }]],
    [[{ x: 200, y: 40 }, { x: 650, y: 360 }], [{ x: 410, y: 190 }, { x: 430, y: 200 }]],
  ];
  for (const [from, to] of gestures) {
    await phone.touch("touchStart", from);
    for (let step = 1; step <= 8; ++step) {
      await phone.touch("touchMove", from.map((point, i) => ({
        x: point.x + ((to[i].x - point.x) * step) / 8, y: point.y + ((to[i].y - point.y) * step) / 8 })));
      await pause(16);
    }
    await phone.touch("touchEnd", []);
    await pause(300);
    const [x, y, scale] = await phone.scrolledOrZoomed();
    if (x !== 0 || y !== 0 || scale !== 1) fail(`a gesture ${JSON.stringify(from)} scrolled or zoomed: ${x}, ${y}, ${scale}`);
  }
  // A double tap on a bar
  for (let tap = 0; tap < 2; ++tap) {
    await phone.touch("touchStart", [{ x: 50, y: 200 }]);
    await phone.touch("touchEnd", []);
    await pause(60);
  }
  await pause(500);
  if ((await phone.scrolledOrZoomed()).join() !== "0,0,1") fail("a double tap zoomed the page");
  if (await phone.page.evaluate(() => String(window.getSelection()) !== "")) fail("a gesture selected text");
});

await story("upright, the picture is whole at the top; turning keeps the taps exact", kPortrait, async phone => {
  await phone.openAtTitle();
  await phone.screenshot("phone-portrait-title");
  const box = await phone.picture();
  if (box.left !== 0 || box.top !== 0 || box.width !== kPortrait.width || box.top + box.height > kPortrait.height)
    fail(`the upright picture lies at ${JSON.stringify(box)}`);
  if (await phone.hidden("turn")) fail("no line asking to turn the phone");
  const controls = await phone.page.$eval("#controls", element => element.getBoundingClientRect().top);
  if (controls < box.height) fail("the controls lie over the upright picture");

  await phone.turn(kLandscape);
  await pause(300);
  if (!(await phone.hidden("turn"))) fail("the turn line stays in landscape");
  await phone.turn(kPortrait);
  await pause(300);
  await phone.startRingGame();
});

// The mixer's output as the page plays it, against the title music's WAV
// that the desktop plays: the same loudness, whatever the page's files hold;
// at the browser's own rate, and at the 48 kHz of many phones, to which the
// page converts its music as it decodes it.
for (const phoneRate of [null, 48000]) {
  const rateTold = phoneRate ? `, at ${phoneRate} Hz` : "";
  await story(`the title music sounds in the page as loud as on the desktop${rateTold}`, kLandscape, async phone => {
    await phone.page.evaluateOnNewDocument(keepMixerSamples);
    await phone.page.evaluateOnNewDocument(phoneRate => {
      if (phoneRate) {
        const Own = window.AudioContext;
        window.AudioContext = function () { return new Own({ sampleRate: phoneRate }); };
      }
    }, phoneRate);
    await phone.openAtTitle();
    await phone.tap(20, 20);
    await phone.page.waitForFunction(() => window.heard.length > 0, { timeout: 10000 })
      .catch(() => fail("the page's mixer never sounded"));
    const rate = await phone.page.evaluate(() => Module.SDL2.audioContext.sampleRate);
    if (phoneRate && rate !== phoneRate) fail(`the page sounds at ${rate} Hz, not at the phone's ${phoneRate}`);
    await phone.page.waitForFunction(seconds => window.heard.length >= seconds, { timeout: 30000 }, 4 * rate);
    const heard = await phone.page.evaluate(() => window.heard.slice(0));
    const wave = readFileSync(join(soundFolder, "opening.wav"));
    const data = wave.indexOf("data") + 8;
    const waveRate = wave.readUInt32LE(24);
    // The desktop's wave at the page's rate, read between its samples where
    // the two differ.
    const waveAt = frame => wave.readInt16LE(data + 2 * frame) / 32768;
    const played = [];
    for (let frame = 0; frame < 4 * rate; ++frame) {
      const at = (frame * waveRate) / rate, before = Math.floor(at);
      played.push(waveAt(before) + (at - before) * (waveAt(before + 1) - waveAt(before)));
    }

    // Half a second in, for two and a half seconds: past the start's fade and
    // the device's first silent buffers.
    const decibels = part => 10 * Math.log10(part.reduce((sum, value) => sum + value * value, 0) / part.length);
    const start = heard.findIndex(value => Math.abs(value) > 0.01);
    const pageLevel = decibels(heard.slice(start + rate / 2, start + 3 * rate));
    const waveStart = played.findIndex(value => Math.abs(value) > 0.01);
    const desktopLevel = decibels(played.slice(waveStart + rate / 2, waveStart + 3 * rate));
    if (Math.abs(pageLevel - desktopLevel) > 1)
      fail(`the title music is ${pageLevel.toFixed(1)} dB in the page and ${desktopLevel.toFixed(1)} dB on the desktop`);
    // The very same music: the best match within a few milliseconds of the
    // start, wave against wave.
    const length = rate / 2;
    let best = 0;
    for (let lag = -256; lag <= 256; ++lag) {
      let both = 0, page = 0, desktop = 0;
      for (let i = 0; i < length; ++i) {
        const a = heard[start + rate / 2 + i], b = played[waveStart + rate / 2 + i + lag];
        both += a * b;
        page += a * a;
        desktop += b * b;
      }
      best = Math.max(best, both / Math.sqrt(page * desktop));
    }
    if (best < 0.95) fail(`the page's title music matches the desktop's only to ${best.toFixed(3)}`);
  });
}

await story("fullscreen at the first tap and by the control; F11 at its first press on a desktop", kLandscape, async phone => {
  const shownWhole = () => phone.page.evaluate(() => document.fullscreenElement === document.documentElement);
  await phone.openAtTitle();
  await phone.tap(20, 20);
  await phone.page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 10000 })
    .catch(() => fail("the first tap did not ask for the whole screen"));
  await phone.tapElement("#fullscreen");
  await phone.page.waitForFunction(() => document.fullscreenElement === null, { timeout: 10000 })
    .catch(() => fail("the fullscreen control did not leave fullscreen"));

  await phone.becomeDesktop();
  await phone.openAtTitle();
  if (!(await phone.hidden("pause"))) fail("a pause control without a touch screen");
  await phone.page.keyboard.press("F11");
  await phone.page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 10000 })
    .catch(() => fail("F11 did not fill the screen at its first press"));
  if (!(await shownWhole())) fail("F11 filled the screen with something other than the page");
});

await story("installable: a manifest, and the service worker takes control", kLandscape, async phone => {
  await phone.openAtTitle();
  const manifest = await phone.page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const response = await fetch(link.href);
    return { type: response.headers.get("content-type"), body: await response.json(), base: link.href };
  });
  const body = manifest.body;
  for (const field of ["name", "short_name", "start_url", "display", "orientation", "background_color", "theme_color"])
    if (!body[field]) fail(`the manifest lacks ${field}`);
  if (body.display !== "fullscreen" || body.orientation !== "landscape") fail("the manifest asks no fullscreen landscape");
  for (const size of ["192x192", "512x512"]) {
    const icon = body.icons.find(candidate => candidate.sizes === size && candidate.type === "image/png");
    if (!icon) fail(`no ${size} icon in the manifest`);
    const png = PNG.sync.read(readFileSync(join(pageFolder, icon.src)));
    if (`${png.width}x${png.height}` !== size) fail(`the ${size} icon is ${png.width}x${png.height}`);
  }
  const errors = await phone.session.send("Page.getAppManifest");
  if (errors.errors.length > 0) fail(`the browser finds the manifest wrong: ${JSON.stringify(errors.errors)}`);
  await phone.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 })
    .catch(() => fail("no service worker controls the page"));
});

await story("after one visit the page starts offline, and a new build at the next start", kLandscape, async phone => {
  await phone.openAtTitle();
  await phone.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 })
    .catch(() => fail("no service worker controls the page"));

  await phone.session.send("Network.enable");
  await phone.session.send("Network.emulateNetworkConditions",
                           { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await phone.openAtTitle();
  await phone.screenshot("phone-offline-title");
  // The game played offline leaves a best, which a new build must find.
  const bests = await phone.makeBlockBest();
  await phone.session.send("Network.emulateNetworkConditions",
                           { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

  // The server is given a new build: the page marked, the worker's key new.
  const oldKey = await phone.page.evaluate(() => caches.keys());
  const html = readFileSync(join(pageFolder, "index.html"), "utf8");
  writeFileSync(join(pageFolder, "index.html"), html.replace("</body>", '<meta name="build" content="second">\n</body>'));
  const worker = readFileSync(join(pageFolder, "sw.js"), "utf8");
  writeFileSync(join(pageFolder, "sw.js"), worker.replace(/nemoris-[0-9a-f]+/, "nemoris-0123456789abcdef"));

  // The visit after it still runs the build it had, and learns of the new one...
  await phone.openAtTitle();
  // Its worker has taken over once the old build's files are gone: a start
  // before that may still be handed the old build.
  await phone.page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return (await caches.keys()).join() === "nemoris-0123456789abcdef" && registration.installing === null &&
           registration.waiting === null && registration.active?.state === "activated";
  }, { timeout: 60000, polling: 200 })
    .catch(async () => fail(`the new build did not take over; the caches hold ${await phone.page.evaluate(() => caches.keys())} (before it: ${oldKey})`));
  // ...and the next start runs it, the bests still there.
  await phone.openAtTitle();
  if (!(await phone.page.$('meta[name="build"]'))) fail("the next start did not run the new build");
  const saved = await savedBytes(phone.page);
  if (saved?.join() !== bests.join()) fail(`the game left the bests ${bests}; after the new build the storage holds ${saved}`);
});

for (const [name, error] of results) console.log(error ? `FAIL: ${name}\n  ${error}` : `ok: ${name}`);
const failures = results.filter(([, error]) => error).length;
console.log(`${results.length - failures} passed, ${failures} failed`);
server.stop();
rmSync(pageFolder, { recursive: true, force: true });
process.exit(failures > 0 ? 1 : 0);
