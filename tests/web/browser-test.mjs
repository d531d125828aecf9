// The web build in Debian's Chromium, headless with software WebGL 2 (SwiftShader), in a phone's
// viewport (390 x 844 CSS pixels, device scale 2, touch, mobile). Serves build/web/page with
// scripts/web-serve.py, then checks what a player on a phone would see and do.
//
//   node tests/web/browser-test.mjs [--page DIR] [--keep-open]
// Chromium is FLATWALK_CHROMIUM, else `chromium` (or `chromium-browser`) on PATH.
// Prints "N passed, N failed" last; exits 1 when a check failed.

import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const argv = process.argv.slice(2);
const pageDir = path.resolve(argv.includes("--page") ? argv[argv.indexOf("--page") + 1] : path.join(root, "build/web/page"));
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const PHONE_UA =
  "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36";
// The in-level window below the UI root: its controls are ".../Root/etCtrl" and so on.
const HUD_WINDOW_PATHS = ["NormalPanel/Win_MainWindow"];

const results = { passed: 0, failed: 0 };
function pass(name, detail = "") {
  results.passed++;
  console.log(`PASS ${name}${detail ? ": " + detail : ""}`);
}
function fail(name, detail) {
  results.failed++;
  console.log(`FAIL ${name}: ${detail}`);
}
function check(name, ok, detail) {
  if (ok) pass(name, detail);
  else fail(name, detail);
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function findChromium() {
  const wanted = process.env.FLATWALK_CHROMIUM;
  if (wanted) {
    if (!fs.existsSync(wanted)) throw new Error(`FLATWALK_CHROMIUM=${wanted} does not exist`);
    return wanted;
  }
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      const p = execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
      if (p) return p;
    } catch {
      /* not on PATH */
    }
  }
  throw new Error("no chromium on PATH (Debian's package chromium) and FLATWALK_CHROMIUM is not set");
}

function chromiumArgs(extra = []) {
  const args = [
    "--enable-unsafe-swiftshader",
    "--use-angle=swiftshader",
    "--use-gl=angle",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-quic",
    "--disable-features=Translate,MediaRouter",
    ...extra,
  ];
  // Chromium refuses to start as root with its sandbox; other users keep it.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return args;
}

async function launch(extraArgs = []) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "flatwalk-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args: chromiumArgs(extraArgs),
    userDataDir,
    protocolTimeout: 120000,
  });
  return { browser, userDataDir };
}

async function close({ browser, userDataDir }) {
  await browser.close().catch(() => {});
  fs.rmSync(userDataDir, { recursive: true, force: true });
}

// The page server, as scripts/web runs it, on a free port.
function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(root, "scripts/web-serve.py"), "--dir", pageDir, "--port", "0"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    let out = "";
    server.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/http:\/\/\S+\/flatwalk\.html/);
      if (m) resolve({ server, url: m[0] });
    });
    server.on("exit", (code) => reject(new Error(`web-serve.py exited with ${code}`)));
  });
}

// PNG decoding, enough for Chromium's screenshots (8-bit RGB or RGBA, no interlace).
function decodePng(buf) {
  let pos = 8;
  let width = 0, height = 0, colorType = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString("ascii", pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error("PNG: only 8-bit, non-interlaced images");
      colorType = data[9];
    } else if (type === "IDAT") idat.push(data);
    pos += 12 + len;
  }
  const channels = colorType === 6 ? 4 : colorType === 2 ? 3 : 0;
  if (!channels) throw new Error(`PNG: colour type ${colorType} not handled`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const px = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? px[y * stride + x - channels] : 0;
      const b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = y > 0 && x >= channels ? px[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      px[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, px };
}

// How varied an image is: the share of pixels unlike the most common colour, and how many
// distinct colours (quantised) it has. A blank or single-colour frame has ~0 and 1.
function imageVariety(img) {
  const counts = new Map();
  const n = img.width * img.height;
  for (let i = 0; i < n; i++) {
    const o = i * img.channels;
    const key = ((img.px[o] >> 3) << 10) | ((img.px[o + 1] >> 3) << 5) | (img.px[o + 2] >> 3);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  let top = 0;
  for (const c of counts.values()) top = Math.max(top, c);
  return { otherShare: 1 - top / n, colours: counts.size };
}

async function waitReady(page, timeoutMs = 90000) {
  await page.waitForFunction(() => window.flatwalk && (window.flatwalk.ready || window.flatwalk.failed), {
    timeout: timeoutMs,
    polling: 100,
  });
  return page.evaluate(() => ({ ready: window.flatwalk.ready, failed: window.flatwalk.failed, firstFrameMs: window.flatwalk.firstFrameMs }));
}

const state = (page) => page.evaluate(() => window.flatwalk.state());

// The character's world position from a state line, if the game reports one.
function characterPosition(s) {
  for (const key of ["player", "character", "Player"]) {
    const p = s && s[key] && (s[key].position ?? s[key].pos);
    if (Array.isArray(p) && p.length >= 3) return { x: p[0], y: p[1], z: p[2] };
    if (p && typeof p.x === "number") return p;
  }
  return null;
}

// Saves under which the in-level window shows its skin button.
const SKIN_PREFS = { CUR_MAX_LEVELSKIN: 3 };

// What an event is, for comparing two runs: its kind and what it names, not when it came.
function eventKey(e) {
  const { t, frame, ...rest } = e;
  return JSON.stringify(rest, Object.keys(rest).sort());
}

// The desktop harness (build/default/app/flatwalk, or FLATWALK_NATIVE) runs 3 s with `prefs`,
// once tapping `button` at 2 s and once not: what the tap caused is the events of the first run
// from 2 s on that the second run does not have. Also the windows open at the end.
function nativeTap(prefs, button) {
  const exe = process.env.FLATWALK_NATIVE || path.join(root, "build/default/app/flatwalk");
  if (!fs.existsSync(exe)) return { error: `${exe} is missing (build the default preset first)` };
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "flatwalk-native-"));
  const run = (name, timeline) => {
    fs.writeFileSync(path.join(dir, `${name}.txt`), timeline);
    const trace = path.join(dir, `${name}.jsonl`);
    const args = ["--headless", "--seconds", "3", "--save", path.join(dir, `${name}.db`),
      "--input", path.join(dir, `${name}.txt`), "--trace", trace];
    for (const [k, v] of Object.entries(prefs)) args.push("--pref", `${k}=${v}`);
    execFileSync(exe, args, { stdio: "ignore", timeout: 60000 });
    return fs.readFileSync(trace, "utf8").trim().split("\n").map((l) => JSON.parse(l));
  };
  try {
    const tapped = run("tap", `2 tap ${button}\n`);
    const untouched = new Set(run("none", "").filter((l) => l.t >= 2.0 - 1e-6).map(eventKey));
    const after = tapped.filter((l) => l.kind !== "state" && l.t >= 2.0 - 1e-6).map(eventKey);
    const events = [...new Set(after)].filter((e) => !untouched.has(e));
    if (!events.length) return { error: `the tap on ${button} caused no event in the desktop build: nothing to compare` };
    return { events, windows: tapped[tapped.length - 1].windows };
  } catch (e) {
    return { error: `the desktop harness failed: ${e.message}` };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function findHudControl(page, control) {
  for (const w of HUD_WINDOW_PATHS) {
    const p = await page.evaluate((q) => window.flatwalk.uiPoint(q), `${w}/Root/${control}`);
    if (p) return { path: `${w}/Root/${control}`, ...p };
  }
  return null;
}

async function touchDrag(page, from, dx, dy, seconds) {
  const steps = Math.max(2, Math.round(seconds * 30));
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= steps; i++) {
    const f = Math.min(1, (i / steps) * 4);  // reach the full offset early, then hold it there
    await page.touchscreen.touchMove(from.x + dx * f, from.y + dy * f);
    await sleep((seconds * 1000) / steps);
  }
  await page.touchscreen.touchEnd();
}

async function main() {
  if (!fs.existsSync(path.join(pageDir, "flatwalk.html"))) {
    fail("page built", `${pageDir}/flatwalk.html is missing (build the web preset)`);
    return;
  }
  const { server, url } = await startServer();
  const consoleErrors = [];
  let session;
  try {
    session = await launch();
    const page = await session.browser.newPage();
    await page.emulate({ viewport: PHONE, userAgent: PHONE_UA });
    page.on("pageerror", (e) => consoleErrors.push(String(e)));
    page.on("console", (m) => {
      if (m.type() === "error") consoleErrors.push(m.text());
    });

    // 1. The page loads and the game draws its first frame.
    const t0 = Date.now();
    await page.goto(url, { waitUntil: "load" });
    const first = await waitReady(page);
    if (!check("page loads and draws a first frame", first.ready, first.ready ? `${Math.round(first.firstFrameMs)} ms after the page began loading` : `the page says: ${first.failed}`)) {
      const log = await page.evaluate(() => window.flatwalk.log.slice(-20));
      console.log(log.join("\n"));
      return;
    }
    console.log(`TIME load to first frame: ${Math.round(first.firstFrameMs)} ms (wall ${Date.now() - t0} ms with navigation)`);

    // 2. The canvas fills the phone's screen in portrait at the device pixel ratio.
    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      const r = c.getBoundingClientRect();
      return { cssW: r.width, cssH: r.height, w: c.width, h: c.height, dpr: devicePixelRatio, scrollH: document.documentElement.scrollHeight };
    });
    check("canvas fills the screen at the device pixel ratio",
      canvas.cssW === PHONE.width && canvas.cssH === PHONE.height && canvas.w === PHONE.width * 2 && canvas.h === PHONE.height * 2 && canvas.scrollH <= PHONE.height,
      `css ${canvas.cssW}x${canvas.cssH}, pixels ${canvas.w}x${canvas.h}, ratio ${canvas.dpr}`);
    const s0 = await state(page);
    check("the engine draws at the canvas's pixel size", s0.page.screen[0] === canvas.w && s0.page.screen[1] === canvas.h,
      `engine screen ${s0.page.screen.join("x")}`);

    // 2b. Another phone's screen (a rotation, a resized window): canvas and engine follow it.
    {
      const other = { ...PHONE, width: 360, height: 740, deviceScaleFactor: 3 };
      await page.setViewport(other);
      await sleep(400);
      const c = await page.evaluate(() => ({ w: document.getElementById("canvas").width, h: document.getElementById("canvas").height }));
      const screen = (await state(page)).page.screen;
      await page.setViewport(PHONE);
      await sleep(400);
      const back = (await state(page)).page.screen;
      check("canvas and engine follow a new screen size", c.w === 1080 && c.h === 2220 && screen[0] === c.w && screen[1] === c.h &&
        back[0] === PHONE.width * 2 && back[1] === PHONE.height * 2,
        `360x740 at 3x: canvas ${c.w}x${c.h}, engine ${screen.join("x")}; back at 390x844: engine ${back.join("x")}`);
    }

    // 3. WebGL draws into the canvas, and the frame is not blank. The page's own background is
    // dark; the renderer clears to the sky colour first, so any light pixel came through WebGL.
    await sleep(500);
    const shotPath = path.join(path.dirname(pageDir), "browser-test.png");
    const shot = decodePng(Buffer.from(await page.screenshot({ path: shotPath })));
    const variety = imageVariety(shot);
    const centre = ((shot.height >> 1) * shot.width + (shot.width >> 1)) * shot.channels;
    const light = shot.px[centre] + shot.px[centre + 1] + shot.px[centre + 2] > 3 * 96;
    check("WebGL 2 draws into the canvas", light, `centre pixel rgb(${shot.px[centre]}, ${shot.px[centre + 1]}, ${shot.px[centre + 2]}); screenshot ${shotPath}`);
    check("the frame is not blank", variety.otherShare > 0.02 && variety.colours >= 8,
      `${(variety.otherShare * 100).toFixed(1)} % of pixels differ from the commonest colour, ${variety.colours} colours; ` +
      `open windows ${JSON.stringify(s0.windows)}, level ${JSON.stringify(s0.level)}`);

    // 3b. A phone's notch and home bar: Chromium's own emulation of env(safe-area-inset-*) feeds
    // the page's probe, the insets reach the engine in drawing-buffer pixels, and the HUD's
    // corner controls move inside them by exactly as much.
    {
      const name = "safe-area insets reach the engine and the HUD keeps inside them";
      const INSETS = { left: 12, top: 47, right: 16, bottom: 34 };  // CSS pixels
      const controls = { bgCoin: [1, 1], btnSetting: [-1, 1], Joystick: [0, -1] };  // moves: x by left/right, y by top/bottom
      const where = async () => {
        const out = {};
        for (const c of Object.keys(controls)) out[c] = await findHudControl(page, c);
        return out;
      };
      const cdp = await page.createCDPSession();
      const before = await where();
      const insetsBefore = (await state(page)).page.safeInsets;
      await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: INSETS });
      await sleep(1000);  // the page reads the insets twice a second
      const inside = await where();
      const insets = (await state(page)).page.safeInsets;
      const insetShot = path.join(path.dirname(pageDir), "browser-test-insets.png");
      await page.screenshot({ path: insetShot });
      await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: {} });
      await sleep(1000);
      const after = await where();
      const insetsAfter = (await state(page)).page.safeInsets;
      await cdp.detach();
      const want = [INSETS.left, INSETS.top, INSETS.right, INSETS.bottom].map((v) => v * PHONE.deviceScaleFactor);
      const near = (a, b) => Math.abs(a - b) <= 1.5;
      const moves = [];
      let ok = Array.isArray(insets) && insets.every((v, i) => near(v, want[i])) &&
        Array.isArray(insetsBefore) && insetsBefore.every((v) => v === 0) &&
        Array.isArray(insetsAfter) && insetsAfter.every((v) => v === 0);
      for (const [c, [sx, sy]] of Object.entries(controls)) {
        const b = before[c], i = inside[c], a = after[c];
        if (!b || !i || !a) {
          ok = false;
          moves.push(`${c} not on screen`);
          continue;
        }
        const wantDx = sx > 0 ? INSETS.left : sx < 0 ? -INSETS.right : (INSETS.left - INSETS.right) / 2;
        const wantDy = sy > 0 ? INSETS.top : -INSETS.bottom;
        ok = ok && near(i.x - b.x, wantDx) && near(i.y - b.y, wantDy) && near(a.x, b.x) && near(a.y, b.y);
        moves.push(`${c} moved (${(i.x - b.x).toFixed(1)}, ${(i.y - b.y).toFixed(1)}) for (${wantDx}, ${wantDy}), back (${(a.x - b.x).toFixed(1)}, ${(a.y - b.y).toFixed(1)})`);
      }
      check(name, ok, `insets ${JSON.stringify(INSETS)} CSS px: engine ${JSON.stringify(insetsBefore)} -> ${JSON.stringify(insets)} ` +
        `-> ${JSON.stringify(insetsAfter)} (want ${JSON.stringify(want)}); ${moves.join("; ")}; screenshot ${insetShot}`);
    }

    // 4. A tap counts once: one press and one release, not again as SDL's or the browser's mouse.
    {
      const before = (await state(page)).page;
      await page.touchscreen.tap(PHONE.width / 2, PHONE.height * 0.5);
      await sleep(300);
      const after = (await state(page)).page;
      check("a tap is one press and one release", after.pointerDowns - before.pointerDowns === 1 && after.pointerUps - before.pointerUps === 1,
        `presses +${after.pointerDowns - before.pointerDowns}, releases +${after.pointerUps - before.pointerUps}`);
    }

    // 5. A hidden page pauses the game clock and stores the saves at once.
    {
      await page.evaluate(() => {
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
        document.dispatchEvent(new Event("visibilitychange"));
      });
      const a = await state(page);
      await sleep(600);
      const b = await state(page);
      await page.evaluate(() => {
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "visible" });
        document.dispatchEvent(new Event("visibilitychange"));
      });
      await sleep(400);
      const c = await state(page);
      check("a hidden page pauses the game clock", a.page.paused && b.t === a.t && b.frame > a.frame && !c.page.paused && c.t > b.t,
        `game time ${a.t} -> ${b.t} while hidden over ${b.frame - a.frame} frames, ${c.t} after showing again`);
    }

    // 6. A touch drag on the HUD's touch area moves the character along +x and +z.
    {
      const area = await findHudControl(page, "etCtrl");
      const before = characterPosition(await state(page));
      if (!area) fail("a 2 s touch drag moves the character along +x and +z", "the in-level window's touch area (…/Root/etCtrl) is not on screen");
      else if (!before) fail("a 2 s touch drag moves the character along +x and +z", "the state has no character position");
      else {
        // The stick turns by its angle plus 45 degrees on screen: up on the screen walks the
        // character along +x and +z of the diagonal camera.
        await touchDrag(page, area, 0, -60, 2.0);
        await sleep(300);
        const after = characterPosition(await state(page));
        check("a 2 s touch drag moves the character along +x and +z", after.x - before.x > 0.5 && after.z - before.z > 0.5,
          `from (${before.x.toFixed(2)}, ${before.z.toFixed(2)}) to (${after.x.toFixed(2)}, ${after.z.toFixed(2)}) in x, z`);
      }
    }

    // 7. A tap on a HUD button does what it does in the desktop build: the harness taps the same
    // button with the same saves, and every event that tap caused there (messages, windows, log
    // lines) must come from the page's tap too, with the same windows open afterwards.
    // 8. Saved values survive a reload: one set through the page's options, and every key the
    // game itself had stored.
    const marker = 1000 + (Date.now() % 9000);
    {
      const name = "a tap on the HUD's skin button does what it does natively";
      const native = nativeTap(SKIN_PREFS, `${HUD_WINDOW_PATHS[0]}/Root/btnSkin`);
      const query = Object.entries(SKIN_PREFS).map(([k, v]) => `pref=${k}=${v}`).join("&");
      await page.goto(`${url}?${query}&pref=WebTestMarker=${marker}`, { waitUntil: "load" });
      const r = await waitReady(page);
      const button = r.ready ? await findHudControl(page, "btnSkin") : null;
      if (native.error) fail(name, native.error);
      else if (!r.ready) fail(name, `the page failed: ${r.failed}`);
      else if (!button) fail(name, "the in-level window's skin button (…/Root/btnSkin) is not on screen");
      else {
        await sleep(300);
        const from = await page.evaluate(() => window.flatwalk.traceCount);
        await page.touchscreen.tap(button.x, button.y);
        await sleep(800);
        const events = await page.evaluate((n) => {
          const f = window.flatwalk;
          return f.trace.slice(Math.max(0, f.trace.length - (f.traceCount - n)));
        }, from);
        const here = new Set(events.map(eventKey));
        const missing = native.events.filter((e) => !here.has(e));
        const windows = (await state(page)).windows;
        check(name, missing.length === 0 && JSON.stringify(windows) === JSON.stringify(native.windows),
          `natively ${native.events.length} event(s) ${JSON.stringify(native.events)}, windows ${JSON.stringify(native.windows)}; ` +
          `here missing ${JSON.stringify(missing)}, windows ${JSON.stringify(windows)}`);
      }
    }
    {
      const r1 = await waitReady(page);
      if (!r1.ready) fail("saved values survive a reload", `the page failed: ${r1.failed}`);
      else {
        await page.waitForFunction(() => window.flatwalk.state().page.savesSynced, { timeout: 20000, polling: 50 });
        const saved = (await state(page)).save;
        await page.goto(url, { waitUntil: "load" });
        const r2 = await waitReady(page);
        const reloaded = r2.ready ? (await state(page)).save : {};
        const lost = Object.keys(saved).filter((k) => JSON.stringify(saved[k]) !== JSON.stringify(reloaded[k]));
        check("saved values survive a reload", reloaded.WebTestMarker === marker && lost.length === 0,
          `marker ${reloaded.WebTestMarker} (wrote ${marker}); ${Object.keys(saved).length} keys, changed or lost: ${JSON.stringify(lost)}`);
      }
    }

    // 9. A save survives a closed tab: the tab is closed (not reloaded) and a new one opened in
    // the same browser profile reads it back.
    let tab = page;
    {
      const name = "a save survives a closed tab";
      const again = 1000 + ((marker + 4321) % 9000);
      await tab.goto(`${url}?pref=WebTestMarker=${again}`, { waitUntil: "load" });
      const r = await waitReady(tab);
      if (!r.ready) fail(name, `the page failed: ${r.failed}`);
      else {
        await tab.waitForFunction(() => window.flatwalk.state().page.savesSynced, { timeout: 20000, polling: 50 });
        await tab.close();
        tab = await session.browser.newPage();
        await tab.emulate({ viewport: PHONE, userAgent: PHONE_UA });
        tab.on("pageerror", (e) => consoleErrors.push(String(e)));
        await tab.goto(url, { waitUntil: "load" });
        const r2 = await waitReady(tab);
        const got = r2.ready ? (await state(tab)).save.WebTestMarker : undefined;
        check(name, got === again, `wrote ${again} and closed the tab; a new tab reads ${got}`);
      }
    }

    // 10. The installable app: a manifest with icons, and a service worker that has cached the
    // page, so a second load with the network cut still reaches the first frame.
    {
      const manifest = await tab.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        if (!link) return null;
        const m = await (await fetch(link.href)).json();
        const icons = await Promise.all((m.icons || []).map(async (i) => {
          const res = await fetch(new URL(i.src, link.href));
          return { sizes: i.sizes, ok: res.ok, type: res.headers.get("content-type") };
        }));
        return { display: m.display, orientation: m.orientation, start: m.start_url, icons };
      });
      check("the page names a web manifest with its icons",
        manifest && manifest.display === "fullscreen" && manifest.orientation === "portrait" &&
          manifest.icons.some((i) => i.sizes === "512x512" && i.ok) && manifest.icons.some((i) => i.sizes === "192x192" && i.ok),
        JSON.stringify(manifest));
      const name = "a second load without a network reaches the first frame";
      const controlled = await tab.evaluate(async () => {
        if (!navigator.serviceWorker) return "no service worker API";
        const timeout = new Promise((r) => setTimeout(() => r(null), 30000));
        const reg = await Promise.race([navigator.serviceWorker.ready, timeout]);
        return !reg ? "not ready within 30 s" : reg.active ? "active" : "not active";
      });
      if (controlled !== "active") fail(name, `service worker: ${controlled}`);
      else {
        await tab.setOfflineMode(true);
        const t1 = Date.now();
        try {
          await tab.goto(url, { waitUntil: "load" });
          const r = await waitReady(tab);
          const s = r.ready ? await state(tab) : null;
          check(name, r.ready && s && s.level, r.ready ? `first frame ${Math.round(r.firstFrameMs)} ms after load, offline (wall ${Date.now() - t1} ms), level ${s.level}` : `the page says: ${r.failed}`);
        } catch (e) {
          fail(name, String(e));
        }
        await tab.setOfflineMode(false);
      }
    }

    const gameErrors = (await tab.evaluate(() => window.flatwalk.log)).filter((l) => /\berror\b/i.test(l));
    if (gameErrors.length) console.log("game log errors:\n  " + gameErrors.slice(-10).join("\n  "));
    const errors = consoleErrors.filter((e) => !/favicon/.test(e));
    check("no script errors on the page", errors.length === 0, errors.slice(0, 5).join(" | ") || "none");
  } finally {
    if (session) await close(session);
    server.kill();
  }

  // 9. Without WebGL 2 the page says so plainly instead of staying blank.
  {
    const { server: s2, url: u2 } = await startServer();
    const plain = await launch(["--disable-webgl2"]);
    try {
      const page = await plain.browser.newPage();
      await page.emulate({ viewport: PHONE, userAgent: PHONE_UA });
      await page.goto(u2, { waitUntil: "load" });
      const r = await waitReady(page, 30000);
      const visible = await page.evaluate(() => getComputedStyle(document.getElementById("message")).display !== "none" && document.getElementById("message").textContent);
      check("without WebGL 2 the page shows a plain message", !r.ready && /WebGL 2/.test(String(r.failed)) && !!visible, `"${r.failed}"`);
    } finally {
      await close(plain);
      s2.kill();
    }
  }
}

try {
  await main();
} catch (e) {
  fail("browser test", e && e.stack ? e.stack : String(e));
}
console.log(`${results.passed} passed, ${results.failed} failed`);
process.exit(results.failed > 0 ? 1 : 0);
