// What the page costs: its transfer size compressed as a server sends it,
// the time to its first title frame in headless Chromium, and the main
// thread's busy time per game frame on the title and in ring play. With
// --fast-4g the files come gzipped over a phone's fast 4G link as Chromium's
// DevTools emulate it (9 Mbit/s down, 1.5 up, 165 ms), for the start alone.
// --page=FOLDER measures a page built elsewhere (scripts/build-web FOLDER),
// such as an older build beside the new one. --starts=N starts the page N
// times, each in a fresh browser, and gives every step's median: one start
// on a shared machine can be off by half a second either way. Each browser
// is given three seconds to settle before the page is opened.
// Run after scripts/build-web:
//   node bench/web.mjs [SECONDS per screen] [--fast-4g] [--page=FOLDER] [--starts=N]
import { readFileSync } from "node:fs";
import { gzipSync, brotliCompressSync } from "node:zlib";
import { launchChromium, servePage } from "../tests/web/browser.mjs";

const options = process.argv.slice(2);
const pageOption = options.find(option => option.startsWith("--page="));
const folder = pageOption ? `${pageOption.slice("--page=".length)}/` : new URL("../build/web/", import.meta.url).pathname;
const overFast4g = options.includes("--fast-4g");
const seconds = Number(options.find(option => !option.startsWith("--")) || 10);
const startsOption = options.find(option => option.startsWith("--starts="));
const starts = startsOption ? Math.max(1, Number(startsOption.slice("--starts=".length))) : 1;

const kb = bytes => (bytes / 1024).toFixed(0);
let total = { raw: 0, gzip: 0, brotli: 0 };
console.log("| file | bytes | gzip -9 | brotli |\n|---|---|---|---|");
for (const name of ["index.html", "nemoris.js", "nemoris.wasm", "nemoris.data"]) {
  const bytes = readFileSync(folder + name);
  const sizes = { raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length, brotli: brotliCompressSync(bytes).length };
  for (const key in total) total[key] += sizes[key];
  console.log(`| ${name} | ${kb(sizes.raw)} KB | ${kb(sizes.gzip)} KB | ${kb(sizes.brotli)} KB |`);
}
console.log(`| total | ${kb(total.raw)} KB | ${kb(total.gzip)} KB | ${kb(total.brotli)} KB |\n`);

const server = await servePage(folder, { compress: overFast4g });
const pause = ms => new Promise(done => setTimeout(done, ms));
const kBrowserSettlesMs = 3000;

// The page started in a fresh browser, up to its first title frame: the
// browser, the page, a DevTools session on it, and the steps of the start.
async function startPage() {
  const chromium = await launchChromium();
  const page = await chromium.browser.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  // Every frame the game shows passes through putImageData (the kit's own
  // canvas) or ends in a draw into WebGL's picture: count them, and note on
  // the page's clock when the first title frame (white corner, black bar) is
  // shown.
  await page.evaluateOnNewDocument(() => {
    window.framesShown = 0;
    window.firstTitleFrame = null;
    // The steps of the start on the page's clock: the wasm compiled and
    // instantiated, the runtime ready (the data unpacked, the storage read),
    // the first frame of any kind.
    window.steps = {};
    const instantiate = WebAssembly.instantiateStreaming;
    WebAssembly.instantiateStreaming = function (...args) {
      window.steps["wasm compile began"] = performance.now();
      return instantiate.apply(this, args).then(result => {
        window.steps["wasm compiled and instantiated"] = performance.now();
        return result;
      });
    };
    let module;
    Object.defineProperty(window, "Module", {
      configurable: true,
      get: () => module,
      set: value => {
        if (value === module) return;
        module = value;
        const ready = value.onRuntimeInitialized;
        value.onRuntimeInitialized = (...args) => {
          window.steps["runtime ready, main called"] = performance.now();
          return ready && ready(...args);
        };
      },
    });
    const frameShown = isTitle => {
      window.framesShown += 1;
      if (window.framesShown === 1) window.steps["first frame (the loading screen)"] = performance.now();
      if (window.firstTitleFrame === null && isTitle()) window.firstTitleFrame = performance.now();
    };
    const isWhiteAndBlack = (corner, bar) => corner[0] === 255 && corner[2] === 255 && bar[0] === 0 && bar[2] === 0;
    for (const gl of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
      const draw = gl.drawArrays;
      gl.drawArrays = function (...args) {
        draw.apply(this, args);
        if (this.getParameter(this.FRAMEBUFFER_BINDING) !== null) return;
        frameShown(() => {
          if (window.firstTitleFrame !== null) return false;
          const corner = new Uint8Array(4), bar = new Uint8Array(4);
          this.readPixels(10, this.drawingBufferHeight - 11, 1, 1, this.RGBA, this.UNSIGNED_BYTE, corner);
          this.readPixels(400, this.drawingBufferHeight - 581, 1, 1, this.RGBA, this.UNSIGNED_BYTE, bar);
          return isWhiteAndBlack(corner, bar);
        });
      };
    }
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
      put.call(this, image, ...rest);
      const at = (x, y) => (y * image.width + x) * 4;
      frameShown(() => isWhiteAndBlack(image.data.subarray(at(10, 10)), image.data.subarray(at(400, 580))));
    };
  });
  const session = await page.createCDPSession();
  await session.send("Performance.enable");
  // A player's browser is running before the link is followed: a fresh one
  // spends its first second or two on its own pages (the address bar's
  // popup), beside the game's start on a machine of two cores.
  await pause(kBrowserSettlesMs);

  if (overFast4g) {
    await session.send("Network.enable");
    await session.send("Network.emulateNetworkConditions", { offline: false, latency: 60 * 2.75,
      downloadThroughput: (9e6 / 8) * 0.9, uploadThroughput: (1.5e6 / 8) * 0.9 });
  }
  await page.goto(`${server.address}`);
  await page.waitForFunction(() => window.firstTitleFrame !== null, { timeout: 60000 });
  const start = await page.evaluate(() => window.firstTitleFrame);
  const steps = await page.evaluate(() => {
    const arrived = {};
    for (const entry of performance.getEntriesByType("resource")) {
      const name = entry.name.split("/").pop();
      if (/^nemoris\./.test(name)) arrived[`${name} arrived`] = entry.responseEnd;
    }
    return { ...arrived, ...window.steps };
  });
  steps["first title frame"] = start;
  return { chromium, page, session, steps };
}

const runs = [];
for (let run = 0; run < starts; ++run) {
  if (runs.length > 0) await runs[runs.length - 1].chromium.close();
  runs.push(await startPage());
}
const { chromium, page, session } = runs[runs.length - 1];
const median = values => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const stepNames = Object.keys(runs[0].steps).sort((a, b) => runs[0].steps[a] - runs[0].steps[b]);
const startColumns = starts > 1 ? runs.map((_, run) => ` start ${run + 1} |`).join("") + " median |" : " ms |";
console.log(`| step, ms after the navigation began |${startColumns}\n|---|${"---|".repeat(starts > 1 ? starts + 1 : 1)}`);
for (const name of stepNames) {
  const times = runs.map(run => run.steps[name]);
  const cells = starts > 1 ? [...times, median(times)] : times;
  console.log(`| ${name} | ${cells.map(time => (time === undefined ? "" : time.toFixed(0))).join(" | ")} |`);
}
console.log();
const busySeconds = async () => {
  const { metrics } = await session.send("Performance.getMetrics");
  return metrics.find(metric => metric.name === "TaskDuration").value;
};

if (overFast4g) {
  await chromium.close();
  server.stop();
  process.exit(0);
}

async function measure(name) {
  const busyBefore = await busySeconds();
  const framesBefore = await page.evaluate(() => window.framesShown);
  await pause(seconds * 1000);
  const busy = (await busySeconds()) - busyBefore;
  const frames = (await page.evaluate(() => window.framesShown)) - framesBefore;
  console.log(`| ${name} | ${(frames / seconds).toFixed(1)} | ${((busy * 1000) / frames).toFixed(2)} ms | ` +
              `${((busy / seconds) * 100).toFixed(1)} % |`);
}
console.log("| screen | frames per second | main thread busy per frame | busy share |\n|---|---|---|---|");
await page.mouse.move(100, 100);
await pause(3000);  // past the start-up's last work
await measure("title");
await page.mouse.move(400, 300);
await page.mouse.down();
await page.mouse.up();
await pause(4000);  // the countdown
await page.mouse.move(500, 200);
await measure("ring play");

await chromium.close();
server.stop();
