// The page in the game's language, each case on a browser that has never
// played it: a browser in English gets the page's lines and labels, the
// installed app's manifest and the game in English; a browser in Japanese
// gets the page exactly as it is written; a player who chose Japanese in the
// game gets the page in Japanese whatever the browser's language.
// Called as: node language_test.mjs <folder of the built page> [folder for screenshots]
import { resolve } from "node:path";
import { servePage } from "./browser.mjs";
import { Cases, countChanged, pause, titleShown } from "./game_page.mjs";

const pageFolder = resolve(process.argv[2]);
const shotFolder = process.argv[3] ? resolve(process.argv[3]) : null;
const server = await servePage(pageFolder);
const cases = new Cases(server.address, shotFolder);

// The page's texts as it is written, by the element that shows them.
const kJapanese = {
  "unsaved": "この端末ではハイスコアを保存できません",
  "replay a": "リプレイを保存",
  "ended span": "ネモリスは終了しました。",
  "ended a": "もう一度遊ぶ",
  "turn": "端末を横にすると大きな画面で遊べます",
  "pause aria-label": "一時停止・再開",
  "fullscreen aria-label": "全画面表示",
  "export aria-label": "データを書き出す",
  "import aria-label": "データを読み込む",
  "homescreen span": "ホーム画面に追加すると、ハイスコアが消えずに残ります",
  "homescreen-close": "×",
  "homescreen-close aria-label": "閉じる",
  "typing aria-label": "ランキングの名前",
  "typing placeholder": "名前を入力",
};
const kHint = { mouse: "クリックすると音が出ます", touch: "タップすると音が出ます" };
const kLoading = /^読み込み中…( \d+%)?$/;
// Japanese left in a text: any kana, kanji or full-width form but the game's name.
const japaneseIn = text => /[\u3000-\u30ff\u3400-\u9fff\uff00-\uffef]/.test(text.replaceAll("ネモリス", ""));

// Kept in the page from its start: the languages the game told it, its texts
// as its script made them, and every text it showed meanwhile and after (the
// loading line's percentages among them). The page's Japanese as the parser
// meets it, before the page's script has run, is not shown.
function watchTexts() {
  window.toldLanguages = [];
  window.textsShown = new Set();
  const labels = ["aria-label", "placeholder"];
  const shownText = node => node.isConnected && !["SCRIPT", "STYLE"].includes(node.parentNode.nodeName);
  new MutationObserver(records => {
    if (typeof window.usePageLanguage !== "function") return;
    for (const record of records) {
      if (record.type === "attributes") window.textsShown.add(record.target.getAttribute(record.attributeName) ?? "");
      if (record.type === "characterData" && shownText(record.target)) window.textsShown.add(record.target.data);
      for (const node of record.addedNodes)
        if (node.nodeType === Node.TEXT_NODE && shownText(node)) window.textsShown.add(node.data);
    }
  }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true, attributeFilter: labels });
  window.pageTexts = () => {
    const texts = {};
    for (const element of document.body.querySelectorAll("*")) {
      const name = element.id || `${element.parentElement.id} ${element.localName}`;
      if (element.localName !== "script" && element.childElementCount === 0 && element.textContent.trim() !== "")
        texts[name] = element.textContent;
      for (const label of labels) if (element.hasAttribute(label)) texts[`${name} ${label}`] = element.getAttribute(label);
    }
    return texts;
  };
  document.addEventListener("DOMContentLoaded", () => {
    const own = window.usePageLanguage;
    window.usePageLanguage = code => {
      window.toldLanguages.push(code);
      own(code);
    };
    window.firstTexts = window.pageTexts();
  });
}

// Opens the page at the title and gives what it showed.
async function openPage(browser, touch) {
  const game = await cases.openTab(browser);
  if (touch) await game.page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1, hasTouch: true });
  await game.page.evaluateOnNewDocument(watchTexts);
  await game.openAtTitle();
  return game;
}

async function shown(game) {
  return game.page.evaluate(() => ({
    told: window.toldLanguages,
    lang: document.documentElement.lang,
    first: window.firstTexts,
    now: window.pageTexts(),
    all: [...window.textsShown],
    manifest: document.querySelector('link[rel="manifest"]').getAttribute("href"),
  }));
}

// The page's texts exactly as it is written.
function expectJapanese(texts, touch) {
  const { loading, ...lines } = texts;
  if (!kLoading.test(loading)) throw new Error(`the loading line says "${loading}"`);
  const inOrder = table => JSON.stringify(table, Object.keys(table).sort());
  const shown = inOrder(lines);
  if (shown !== inOrder({ ...kJapanese, hint: touch ? kHint.touch : kHint.mouse })) throw new Error(`the page shows ${shown}`);
}

function expectLanguage(seen, code) {
  if (seen.told.join() !== code) throw new Error(`the game told the page the languages [${seen.told}], not ${code}`);
  if (seen.lang !== code) throw new Error(`the page's language is "${seen.lang}"`);
}

async function inEnglish(browser, touch) {
  const game = await openPage(browser, touch);
  await game.screenshot(`language-en${touch ? "-touch" : ""}`);
  const seen = await shown(game);
  expectLanguage(seen, "en");
  const texts = { ...seen.first };
  for (const [at, text] of seen.all.entries()) texts[`shown ${at}`] = text;
  for (const [where, text] of Object.entries(texts))
    if (japaneseIn(text)) throw new Error(`Japanese in the page (${where}): "${text}"`);
  const missing = Object.keys({ ...kJapanese, hint: "", loading: "" }).filter(where => !seen.first[where]);
  if (missing.length > 0) throw new Error(`no text at ${missing}`);

  // The app the browser would install is described in English.
  const session = await game.page.createCDPSession();
  const manifest = await session.send("Page.getAppManifest");
  if (manifest.errors.length > 0) throw new Error(`the browser finds the manifest wrong: ${JSON.stringify(manifest.errors)}`);
  const body = JSON.parse(manifest.data);
  if (body.lang !== "en" || !body.description || japaneseIn(body.description))
    throw new Error(`the installed app would be described as "${body.description}" (${body.lang}) from ${manifest.url}`);
  // ...offline too, once the page is kept for offline play.
  const kept = await game.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return (await caches.match(document.querySelector('link[rel="manifest"]').href)) !== undefined;
  });
  if (!kept) throw new Error("the English manifest is not kept for offline play");
  return game;
}

async function inJapanese(browser, touch) {
  const game = await openPage(browser, touch);
  await game.screenshot(`language-ja${touch ? "-touch" : ""}`);
  const seen = await shown(game);
  expectLanguage(seen, "ja");
  expectJapanese(seen.first, touch);
  const loading = seen.all.filter(text => text.startsWith("読み込み中"));
  if (loading.length === 0 || loading.some(text => !kLoading.test(text))) throw new Error(`the loading line said ${loading}`);
  if (seen.manifest !== "manifest.webmanifest") throw new Error(`the page links the manifest ${seen.manifest}`);
  return game;
}

// A browser in English whose player chooses Japanese on the game's settings
// screen ("Settings" in the title's corner, then "日本語" and "戻る"): the
// page follows at once, and the next visit starts in Japanese, page and all.
async function chosenInTheGame(browser) {
  const game = await openPage(browser, false);
  const english = await game.screenshot();
  await game.clickAt(45, 40);
  await game.clickAt(380, 140);
  await game.page.waitForFunction(() => document.documentElement.lang === "ja", { timeout: 10000 })
    .catch(() => { throw new Error("the page did not follow the language chosen in the game"); });
  await game.clickAt(400, 520);
  await game.waitUntil(10, "the title after the settings", titleShown);
  // The choice is in the browser's storage before the next visit.
  await game.page.waitForFunction(() => {
    try {
      return Module.FS.readFile("/player/data/settings.txt", { encoding: "utf8" }).includes("language=ja\n");
    } catch {
      return false;
    }
  }, { timeout: 10000 }).catch(() => { throw new Error("the game kept no language=ja"); });
  await pause(1000);
  await game.openAtTitle();
  const japanese = await game.screenshot("language-chosen");
  const seen = await shown(game);
  expectLanguage(seen, "ja");
  expectJapanese(seen.now, false);
  if (seen.manifest !== "manifest.webmanifest") throw new Error(`the page links the manifest ${seen.manifest}`);
  // The entries under the title's name, where nothing moves.
  const changed = countChanged(english, japanese, 200, 280, 400, 180);
  if (changed < 500) throw new Error(`the title in Japanese differs from the English one in ${changed} pixels`);
  return game;
}

const passed = await cases.run([
  ["a browser in English: the page, its manifest and the game in English", browser => inEnglish(browser, false),
   { language: "en-US" }],
  ["a browser in English on a touch screen", browser => inEnglish(browser, true), { language: "en-US" }],
  ["a browser in Japanese: the page as it is written", browser => inJapanese(browser, false), { language: "ja" }],
  ["a browser in Japanese on a touch screen", browser => inJapanese(browser, true), { language: "ja" }],
  ["Japanese chosen in the game: the page follows it", chosenInTheGame, { language: "en-US" }],
]);
server.stop();
process.exit(passed ? 0 : 1);
