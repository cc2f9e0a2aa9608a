// The built page served from 127.0.0.1 and Debian's Chromium started
// headless on a fresh profile: what the page's tests and benchmark share.
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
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
// web servers send them.
export async function servePage(folder, { compress = false } = {}) {
  const root = resolve(folder);
  const gzipped = new Map();  // compressed once, not while the page waits
  const server = createServer((request, response) => {
    const name = new URL(request.url, "http://127.0.0.1").pathname.replace(/\/$/, "/index.html");
    try {
      let body = readFileSync(join(root, name.replace(/\.\.+/g, "")));
      const headers = { "Content-Type": kTypes[extname(name)] || "application/octet-stream" };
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
  return { address: `http://127.0.0.1:${server.address().port}/`, stop: () => server.close() };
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
// server serves it, the browser reports the 404 that says none does, which
// is no fault.
export function watchConsole(page, errors) {
  page.on("console", message => {
    if (message.type() !== "error") return;
    const failed = message.location()?.url;
    if (failed && new URL(failed).pathname === "/v1/health" && /\b404\b/.test(message.text())) return;
    errors.push(failed ? `${message.text()} (${failed})` : message.text());
  });
  page.on("pageerror", error => errors.push(String(error)));
}
