// The built page served from 127.0.0.1 and Debian's Chromium started
// headless on a fresh profile: what the page's tests and benchmark share.
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";

// Static files as a web server sends them; wasm with its own type, so that
// the browser compiles it while it downloads.
const kTypes = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".png": "image/png",
                 ".webmanifest": "application/manifest+json" };

// Serves the folder; resolves to the page's address and a way to stop. With
// `compress`, files go out gzipped to a browser that takes them so, as most
// web servers send them. With `conditional`, every file carries an ETag and a
// Last-Modified date and a request that names either as it still stands is
// answered 304 with no body, as web servers answer a browser's revalidation;
// `transfers` then counts, per path, the answers sent with a body.
// `setOffline(true)` drops every request, as a network that is gone.
export async function servePage(folder, { compress = false, conditional = false } = {}) {
  const root = resolve(folder);
  const gzipped = new Map();  // compressed once, not while the page waits
  const transfers = new Map();
  let offline = false;
  const server = createServer((request, response) => {
    if (offline) {
      request.socket.destroy();
      return;
    }
    const name = new URL(request.url, "http://127.0.0.1").pathname.replace(/\/$/, "/index.html");
    try {
      const path = join(root, name.replace(/\.\.+/g, ""));
      let body = readFileSync(path);
      const headers = { "Content-Type": kTypes[extname(name)] || "application/octet-stream" };
      if (conditional) {
        const { mtime, size } = statSync(path);
        const tag = `"${size.toString(16)}-${Math.floor(mtime.getTime() / 1000).toString(16)}"`;
        const modified = mtime.toUTCString();
        Object.assign(headers, { ETag: tag, "Last-Modified": modified });
        const asked = request.headers["if-none-match"];
        const unchanged = asked !== undefined ? asked.split(/\s*,\s*/).includes(tag)
                                              : request.headers["if-modified-since"] === modified;
        if (unchanged) {
          response.writeHead(304, { ETag: tag, "Last-Modified": modified });
          response.end();
          return;
        }
        transfers.set(name, (transfers.get(name) ?? 0) + 1);
      }
      if (compress && /\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
        if (!gzipped.has(name)) gzipped.set(name, gzipSync(body, { level: 9 }));
        body = gzipped.get(name);
        headers["Content-Encoding"] = "gzip";
      }
      response.writeHead(200, headers);
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise(done => server.listen(0, "127.0.0.1", done));
  return {
    address: `http://127.0.0.1:${server.address().port}/`,
    transfers,
    setOffline: gone => {
      offline = gone;
      if (gone) server.closeAllConnections();
    },
    stop: () => {
      server.close();
      server.closeAllConnections();
    },
  };
}

// Debian's Chromium, never one downloaded: headless, offline, on a profile
// of its own that is thrown away with close(). `language` ("en-US", "ja") is
// the browser's, which headless Chromium gives pages as --accept-lang says:
// Japanese, the game's own language, unless a story says another.
export async function launchChromium({ language = "ja" } = {}) {
  const profile = mkdtempSync(join(tmpdir(), "nemoris-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync",
           `--lang=${language}`, `--accept-lang=${language}`],
  });
  const close = async () => {
    await browser.close().catch(() => {});
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// Collects into `errors` what the browser's console and the page report as
// errors, with the address of what failed to load, when something did. The
// page asks its own address whether a board answers there; where a plain web
// server serves it, the browser reports the 404 that says none does, and
// offline the request that could not be made (Firefox as an error of the
// page's worker), which are no fault.
const noBoardAt = (text, failed) =>
  ((failed && new URL(failed).pathname === "/v1/health") || /\/v1\/health\b/.test(text)) &&
  /\b404\b|ERR_FAILED|ERR_CONNECTION|NetworkError/.test(text);
export function watchConsole(page, errors) {
  page.on("console", message => {
    if (message.type() !== "error") return;
    const failed = message.location()?.url;
    if (noBoardAt(message.text(), failed)) return;
    errors.push(failed ? `${message.text()} (${failed})` : message.text());
  });
  page.on("pageerror", error => {
    if (!noBoardAt(String(error))) errors.push(String(error));
  });
}

// Debian's Firefox ESR, driven over WebDriver BiDi, headless on a profile of
// its own that is thrown away with close(). `env` adds to its environment
// (the sound server's address).
export async function launchFirefox({ language = "ja", env = {} } = {}) {
  const profile = mkdtempSync(join(tmpdir(), "nemoris-firefox-"));
  const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: "/usr/bin/firefox-esr",
    headless: true,
    userDataDir: profile,
    env: { ...process.env, ...env, MOZ_CRASHREPORTER_DISABLE: "1" },
    extraPrefsFirefox: { "intl.accept_languages": language },
  });
  const close = async () => {
    await browser.close().catch(() => {});
    rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  };
  return { browser, close };
}

// The engines that the page's main stories run in, each on a new profile.
export const kEngines = {
  chromium: launchChromium,
  firefox: launchFirefox,
  webkit: options => import("./webkit.mjs").then(webkit => webkit.launchWebKit(options)),
};
