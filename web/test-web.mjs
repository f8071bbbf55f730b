// Loads the browser build in Debian's headless Chromium, at a phone's size with touch and at a
// desktop's, and plays a whole game of each mode by taps from a fixed seed; checks what the page
// shows and measures it.
//
// usage: node test-web.mjs SITE_DIR OUT_DIR
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error("usage: node test-web.mjs SITE_DIR OUT_DIR");
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

const SEED = 7;
const MODES = ["single-sir", "double-sir", "ace-rule"];
const VIEWPORTS = [
  { name: "phone", width: 915, height: 412, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true },
  { name: "desktop", width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
];
const GAME_TIMEOUT_MS = 240_000; // a game takes well under a minute of animations
const STEP_TIMEOUT_MS = 60_000;  // the longest wait between two things the human can do

const failures = [];
const measures = {};
function fail(what) {
  failures.push(what);
  console.error(`FAIL ${what}`);
}

// --- the page's files, served on 127.0.0.1 only -------------------------------------------
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream" };
const server = http.createServer((req, res) => {
  const url = new URL(req.url, "http://127.0.0.1");
  const name = url.pathname === "/" ? "index.html" : path.basename(url.pathname);
  const file = path.join(site, name);
  if (!fs.existsSync(file)) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { "content-type": types[path.extname(name)] ?? "application/octet-stream",
                       "cache-control": "no-store" });
  fs.createReadStream(file).pipe(res);
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const origin = `http://127.0.0.1:${server.address().port}`;

// What a first visit downloads, compressed as a server would.
let gzipBytes = 0;
for (const f of ["index.html", "pelvaro.js", "pelvaro.wasm", "pelvaro.data"])
  gzipBytes += zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
measures.downloadGzipKB = Math.round(gzipBytes / 1024);
if (gzipBytes > 2 * 1024 * 1024) fail(`the download is ${measures.downloadGzipKB} KB gzip-compressed, over 2 MB`);

// --- Debian's Chromium, found on PATH ---------------------------------------------------------
function onPath(name) {
  for (const dir of (process.env.PATH ?? "").split(":")) {
    const p = path.join(dir, name);
    try {
      fs.accessSync(p, fs.constants.X_OK);
      return p;
    } catch {}
  }
  return null;
}
const chromium = onPath("chromium");
if (!chromium) {
  console.error("test-web: no chromium on PATH (scripts/install-deps --web installs it)");
  process.exit(1);
}
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pelvaro-chromium-"));
const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
              // Nothing leaves this machine: every other host fails to resolve.
              "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
              // WebGL on the CPU, as a machine without a GPU has it.
              "--enable-unsafe-swiftshader"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, protocolTimeout: 120_000 });

// --- helpers ----------------------------------------------------------------------------------
async function probe(page, name = "") {
  return page.evaluate((n) => JSON.parse(Module.ccall("pelvaro_probe", "string", ["string"], [n])), name);
}

// Waits until the game has drawn a frame after now, so an input just sent has been handled.
async function nextFrames(page, count = 2) {
  const start = await page.evaluate(() => Module.pelvaroFrames || 0);
  await page.waitForFunction((s, c) => (Module.pelvaroFrames || 0) >= s + c, { timeout: STEP_TIMEOUT_MS, polling: "raf" },
                             start, count);
}

// Waits until nothing on the page moves any more (the game then draws no frames).
async function settled(page) {
  await page.waitForFunction(() => !JSON.parse(Module.ccall("pelvaro_probe", "string", ["string"], [""])).moving,
                             { timeout: STEP_TIMEOUT_MS, polling: 100 });
}

async function tap(page, viewport, x, y) {
  if (viewport.hasTouch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
  await nextFrames(page, 1);
}

// Whether a screenshot shows a picture rather than a blank: many colours, none covering most.
async function screenshotCheck(page, file, viewport) {
  const png = await page.screenshot({ path: file });
  const stats = await page.evaluate(async (b64) => {
    const blob = await (await fetch(`data:image/png;base64,${b64}`)).blob();
    const img = await createImageBitmap(blob);
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, img.width, img.height).data;
    const counts = new Map();
    let samples = 0;
    for (let i = 0; i < d.length; i += 4 * 7) {
      const k = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
      counts.set(k, (counts.get(k) ?? 0) + 1);
      ++samples;
    }
    return { width: img.width, height: img.height, colours: counts.size,
             topShare: Math.max(...counts.values()) / samples };
  }, Buffer.from(png).toString("base64"));
  const w = Math.round(viewport.width * viewport.deviceScaleFactor);
  if (Math.abs(stats.width - w) > 1) fail(`${file}: ${stats.width} pixels wide, not ${w}`);
  if (stats.colours < 64 || stats.topShare > 0.9)
    fail(`${file} looks blank (${stats.colours} colours, the commonest covers ${Math.round(stats.topShare * 100)}%)`);
  return stats;
}

async function openPage(viewport, query, label) {
  const context = await browser.createBrowserContext();
  await context.overridePermissions(origin, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  const page = await context.newPage();
  page.setDefaultTimeout(STEP_TIMEOUT_MS);
  await page.setViewport(viewport);
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("requestfailed", (r) => { if (r.url().startsWith(origin)) errors.push(`request failed: ${r.url()}`); });
  await page.goto(`${origin}/${query}`, { waitUntil: "load", timeout: STEP_TIMEOUT_MS });
  try {
    await page.waitForFunction(() => Module.pelvaroFrames >= 1, { timeout: STEP_TIMEOUT_MS });
  } catch {
    const status = await page.evaluate(() => document.getElementById("status").textContent);
    throw new Error(`${label}: no frame drawn within ${STEP_TIMEOUT_MS / 1000} s (page says "${status}"; ` +
                    `console errors: ${errors.join(" | ") || "none"})`);
  }
  return { context, page, errors };
}

// --- a whole game of a mode, by taps ----------------------------------------------------------
async function playGame(viewport, mode) {
  const label = `${viewport.name} ${mode}`;
  const { context, page, errors } = await openPage(viewport, `?seed=${SEED}&mode=${mode}`, label);
  const firstFrame = await page.evaluate(() => Module.pelvaroFirstFrameMs);
  const start = await probe(page);
  if (start.screen !== MODES.indexOf(mode) + 1) fail(`${label}: opened screen ${start.screen}`);
  const [lw, lh] = start.logical;
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  const wantW = Math.round(viewport.width * viewport.deviceScaleFactor);
  if (Math.abs(canvas[0] - wantW) > 2)
    fail(`${label}: the canvas is ${canvas[0]} pixels wide, not the viewport at its pixel ratio (${wantW})`);

  const began = Date.now();
  let taps = 0, shot = 0;
  for (;;) {
    if (Date.now() - began > GAME_TIMEOUT_MS) {
      fail(`${label}: no result after ${GAME_TIMEOUT_MS / 1000} s (${taps} taps)`);
      break;
    }
    const p = await probe(page);
    if (p.result) break;
    if (p.tap) {
      await tap(page, viewport, p.tap.x, p.tap.y);
      ++taps;
      if (taps === 8 && !shot++) await screenshotCheck(page, path.join(out, `${viewport.name}-${mode}-play.png`), viewport);
      continue;
    }
    // The computer seats are playing: wait for the next thing to do.
    await page.waitForFunction(() => {
      const q = JSON.parse(Module.ccall("pelvaro_probe", "string", ["string"], [""]));
      return q.result || q.tap;
    }, { timeout: STEP_TIMEOUT_MS, polling: 100 });
  }
  const end = await probe(page);
  await settled(page); // the popup's own animation
  const stats = await screenshotCheck(page, path.join(out, `${viewport.name}-${mode}-result.png`), viewport);
  const heap = await page.evaluate(() => Module.HEAP8.buffer.byteLength);
  if (taps < 13) fail(`${label}: only ${taps} taps played the game`);
  if (!end.result) fail(`${label}: the result popup did not appear`);
  if (!end.resultText) fail(`${label}: the result popup has no text`);
  // The finished game is kept in the browser's storage and is there after a reload.
  if (end.kept < 1) fail(`${label}: the finished game was not recorded`);
  const saved = await page.evaluate(() => Module.pelvaroSaved || 0);
  await page.evaluate(() => Module.pelvaroSave());
  await page.waitForFunction((n) => (Module.pelvaroSaved || 0) > n, { timeout: STEP_TIMEOUT_MS }, saved);
  await page.reload({ waitUntil: "load", timeout: STEP_TIMEOUT_MS });
  await page.waitForFunction(() => Module.pelvaroFrames >= 1, { timeout: STEP_TIMEOUT_MS });
  const reloaded = await probe(page);
  if (reloaded.kept < end.kept) fail(`${label}: after a reload ${reloaded.kept} games are kept, not ${end.kept}`);
  if (errors.length) fail(`${label}: console errors: ${errors.join(" | ")}`);
  await context.close();
  console.log(`${label}: kept ${reloaded.kept} game(s) across a reload; result "${end.resultText}" after ${taps} taps in ${((Date.now() - began) / 1000).toFixed(1)} s; ` +
              `first frame ${firstFrame.toFixed(0)} ms, heap ${(heap / 1048576).toFixed(1)} MB, logical ${lw}x${lh}, ` +
              `${stats.colours} colours`);
  return { heap };
}

// The first frame after a load, and frames a second during the deal (counted by the game
// itself), each on a page of its own so the games played alongside cost it nothing.
async function measureLoad(viewport) {
  const label = `${viewport.name} load`;
  const { context, page, errors } = await openPage(viewport, `?seed=${SEED}&mode=double-sir`, label);
  const firstFrame = await page.evaluate(() => Module.pelvaroFirstFrameMs);
  const dealing = () => page.evaluate(() => JSON.parse(Module.ccall("pelvaro_probe", "string", ["string"], [""])).dealing);
  await page.waitForFunction(() => JSON.parse(Module.ccall("pelvaro_probe", "string", ["string"], [""])).dealing > 0,
                             { timeout: STEP_TIMEOUT_MS, polling: 50 });
  // Counted over a second with nothing else asked of the page: the frames the game drew, the
  // animation frames the browser offered, and the time the game spent on each of its frames.
  const deal = await page.evaluate(async () => {
    const probe = () => JSON.parse(Module.ccall("pelvaro_probe", "string", ["string"], [""]));
    const raf = () => new Promise((r) => requestAnimationFrame(r));
    const a = probe(), t0 = performance.now();
    let offered = 0;
    while (performance.now() - t0 < 1000) {
      await raf();
      ++offered;
    }
    const z = probe(), seconds = (performance.now() - t0) / 1000;
    return { fps: (z.frames - a.frames) / seconds, offered: offered / seconds,
             msPerFrame: (z.drawMs - a.drawMs) / Math.max(1, z.frames - a.frames) };
  });
  if ((await dealing()) >= 52) fail(`${label}: the deal ended before its frame rate was measured`);
  if (errors.length) fail(`${label}: console errors: ${errors.join(" | ")}`);
  await context.close();
  console.log(`${label}: first frame ${firstFrame.toFixed(0)} ms after the page load began; during the deal ` +
              `${deal.fps.toFixed(1)} frames a second drawn of ${deal.offered.toFixed(1)} offered, ` +
              `${deal.msPerFrame.toFixed(2)} ms of the game's own work a frame`);
  // The game must draw every animation frame the browser offers while cards move, and leave
  // most of each frame's time to the browser.
  if (deal.fps < 0.9 * deal.offered) fail(`${label}: the game drew ${deal.fps.toFixed(1)} of ${deal.offered.toFixed(1)} frames a second`);
  if (deal.msPerFrame > 8) fail(`${label}: the game's work takes ${deal.msPerFrame.toFixed(1)} ms a frame`);
  return { firstFrame, ...deal };
}

// --- the page's own services: back key, share, rate ---------------------------------------------
async function checkServices(viewport) {
  const label = `${viewport.name} services`;
  const { context, page, errors } = await openPage(viewport, "", label);
  await nextFrames(page, 5);
  // The back gesture on the start screen must not leave the page dead: frames keep coming.
  await page.evaluate(() => history.back());
  await nextFrames(page, 3);
  if ((await probe(page)).screen !== 0) fail(`${label}: back on the start screen left it`);
  if (!(await page.evaluate(() => location.href.startsWith(location.origin)))) fail(`${label}: back left the page`);

  // Share: this Chromium has no share sheet, so the clipboard gets the text.
  const share = (await probe(page, "btnShare")).where;
  if (!share) fail(`${label}: no Share button to tap`);
  else {
    await tap(page, viewport, share.x, share.y);
    await page.waitForFunction(async () => (await navigator.clipboard.readText()).includes("Pelvaro"),
                               { timeout: STEP_TIMEOUT_MS, polling: 200 }).catch(() => fail(`${label}: Share did not fill the clipboard`));
  }

  // Rate us: the store's web address in a new tab.
  const rate = (await probe(page, "btnRateUs")).where;
  if (!rate) fail(`${label}: no Rate us button to tap`);
  else {
    const opened = context.waitForTarget((t) => t.url().includes("play.google.com/store/apps/details"),
                                         { timeout: STEP_TIMEOUT_MS });
    // The new tab takes the foreground, and the page behind it answers the tap's end only once it
    // is brought back, as a player coming back from the store does.
    const tapped = viewport.hasTouch ? page.touchscreen.tap(rate.x, rate.y) : page.mouse.click(rate.x, rate.y);
    const store = await opened.catch(() => fail(`${label}: Rate us opened no tab at the store's web address`));
    if (store) await (await store.page())?.close();
    await page.bringToFront();
    await tapped;
    await nextFrames(page, 1);
  }

  // Into a game; Escape and the back gesture both bring up the leave-game view.
  const play = (await probe(page, "btn2Deck")).where;
  await tap(page, viewport, play.x, play.y);
  await page.waitForFunction(() => JSON.parse(Module.ccall("pelvaro_probe", "string", ["string"], [""])).screen === 2);
  await page.bringToFront();
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => JSON.parse(Module.ccall("pelvaro_probe", "string", ["string"], [""])).leaveView,
                             { timeout: STEP_TIMEOUT_MS }).catch(() => fail(`${label}: Escape did not show the leave-game view`));
  const close = (await probe(page, "btnCloseBackView")).where;
  if (close) await tap(page, viewport, close.x, close.y);
  await page.waitForFunction(() => !JSON.parse(Module.ccall("pelvaro_probe", "string", ["string"], [""])).leaveView);
  await page.evaluate(() => history.back());
  await page.waitForFunction(() => JSON.parse(Module.ccall("pelvaro_probe", "string", ["string"], [""])).leaveView,
                             { timeout: STEP_TIMEOUT_MS }).catch(() => fail(`${label}: the back gesture did not show the leave-game view`));

  // A turn of the phone: the canvas follows the new viewport at the same pixel ratio.
  const turned = { ...viewport, width: viewport.height, height: viewport.width };
  await page.setViewport(turned);
  await page.waitForFunction((w) => Module.canvas.width === w, { timeout: STEP_TIMEOUT_MS },
                             Math.round(turned.width * turned.deviceScaleFactor))
    .catch(async () => fail(`${label}: after a turn the canvas is ${await page.evaluate(() => Module.canvas.width)} pixels wide`));
  // The game in progress keeps its table; leaving it, the next screens are laid out upright.
  const quit = (await probe(page, "btnQuit")).where;
  if (!quit) fail(`${label}: no Quit button in the leave-game view after the turn`);
  else {
    await tap(page, viewport, quit.x, quit.y);
    await page.waitForFunction(() => {
      const q = JSON.parse(Module.ccall("pelvaro_probe", "string", ["string"], [""]));
      return q.screen === 0 && q.logical[0] < q.logical[1];
    }).catch(() => fail(`${label}: after the turn the start screen is not laid out upright`));
    await nextFrames(page, 10); // the start screen's circles turn for ever: it never settles
    await screenshotCheck(page, path.join(out, `${viewport.name}-upright-start.png`), turned);
    const play = (await probe(page, "btn3Deck")).where;
    await tap(page, viewport, play.x, play.y);
    await page.waitForFunction(() => {
      const q = JSON.parse(Module.ccall("pelvaro_probe", "string", ["string"], [""]));
      return q.screen === 3 && q.logical[0] < q.logical[1] && q.ownCards >= 5;
    }).catch(() => fail(`${label}: no upright game with the human's first cards dealt`));
    await screenshotCheck(page, path.join(out, `${viewport.name}-upright-game.png`), turned);
  }
  if (errors.length) fail(`${label}: console errors: ${errors.join(" | ")}`);
  await context.close();
}

// One check's failure is reported and the others still run.
async function run(what, check) {
  try {
    return await check();
  } catch (e) {
    fail(`${what}: ${e.stack ?? e}`);
    return null;
  }
}

try {
  const loads = [];
  for (const viewport of VIEWPORTS) loads.push(await run(`${viewport.name} load`, () => measureLoad(viewport)));
  // The games mostly wait on their own animations, so they are played side by side.
  const games = await Promise.all(VIEWPORTS.flatMap((v) => MODES.map((m) => run(`${v.name} ${m}`, () => playGame(v, m)))));
  for (const viewport of VIEWPORTS) await run(`${viewport.name} services`, () => checkServices(viewport));

  const ok = loads.filter(Boolean);
  if (ok.length) {
    measures.firstFrameMs = Math.round(Math.max(...ok.map((r) => r.firstFrame)));
    measures.dealFps = Math.round(Math.min(...ok.map((r) => r.fps)) * 10) / 10;
    measures.dealFramesOffered = Math.round(Math.min(...ok.map((r) => r.offered)) * 10) / 10;
    measures.gameMsPerFrame = Math.round(Math.max(...ok.map((r) => r.msPerFrame)) * 100) / 100;
    if (measures.firstFrameMs > 1000) fail(`first frame after ${measures.firstFrameMs} ms, over 1 s`);
    // The browser's own rate is the machine's (WebGL on a shared CPU here), so it is reported,
    // not judged; what the game owes it is checked above for each load.
  }
  const phone = games.filter((g, i) => g && i < MODES.length);
  if (phone.length) {
    measures.phoneHeapMB = Math.round(Math.max(...phone.map((g) => g.heap)) / 1048576);
    if (measures.phoneHeapMB >= 64) fail(`the wasm heap reached ${measures.phoneHeapMB} MB at the phone's pixel ratio`);
  }
} catch (e) {
  fail(e.stack ?? String(e));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
fs.writeFileSync(path.join(out, "measures.json"), JSON.stringify(measures, null, 2) + "\n");
console.log(`measures: ${JSON.stringify(measures)}`);
if (failures.length) {
  console.error(`test-web: ${failures.length} failure(s)`);
  process.exit(1);
}
console.log("test-web: every browser check passed");
