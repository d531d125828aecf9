// How long the web page takes to its first frame in headless Chromium at 390 x 844, and what
// that time is made of. Each run is a fresh browser profile (nothing cached, no service worker),
// as a first visit; --warm also times a second load in the same profile (the service worker's
// copy). Not a test: it prints medians and checks nothing. Several --page folders (two builds)
// are run in turn, so that both meet the same load on a shared machine; tests/web/bare is the
// floor to run beside the game's page (a WebGL 2 context and one cleared frame).
//
//   node tests/web/first-frame.mjs [--page DIR]... [--runs N] [--warm]
// Prints one line a run and the medians, all in milliseconds since navigation began, and the median
// time from the renderer being ready to the first frame.

import path from "node:path";
import { PHONE, PHONE_UA, close, launch, root, startServer, waitReady } from "./chromium.mjs";

const argv = process.argv.slice(2);
const option = (name, fallback) => (argv.includes(name) ? argv[argv.indexOf(name) + 1] : fallback);
const pageDirs = argv.flatMap((a, i) => (a === "--page" ? [path.resolve(argv[i + 1])] : []));
if (!pageDirs.length) pageDirs.push(path.join(root, "build/web/page"));
const runs = Math.max(1, Number(option("--runs", 7)));
const warm = argv.includes("--warm");

// One load: when each download ended, the page's own marks, the game's start-up milestones (its
// "web: first frame at ..." log line) and the first frame.
async function measure(page, url) {
  await page.goto(url, { waitUntil: "load" });
  const r = await waitReady(page);
  if (!r.ready) throw new Error(`the page failed: ${r.failed}`);
  return page.evaluate(() => {
    const out = { firstFrame: window.flatwalk.firstFrameMs };
    for (const e of performance.getEntriesByType("resource")) {
      const name = e.name.split("/").pop().split("?")[0];
      if (/^flatwalk\.(js|wasm|data)$/.test(name)) out[name.replace("flatwalk.", "") + " done"] = e.responseEnd;
    }
    Object.assign(out, window.flatwalk.marks || {});
    const line = window.flatwalk.log.find((l) => l.includes("web: first frame at"));
    for (const [, what, ms] of (line || "").matchAll(/([a-z ]+) at (\d+) ms/g)) {
      if (!/first frame/.test(what)) out[what.replace(/^[ (,]*/, "").trim()] = +ms;
    }
    return out;
  });
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const servers = [];
const pages = [];
try {
  for (const dir of pageDirs) {
    const { server, url } = await startServer(dir);
    servers.push(server);
    pages.push({ dir, url, rows: { cold: [], warm: [] } });
  }
  for (let i = 0; i < runs; i++) {
    for (const p of pages) {
      const session = await launch();
      try {
        const page = await session.browser.newPage();
        await page.emulate({ viewport: PHONE, userAgent: PHONE_UA });
        p.rows.cold.push(await measure(page, p.url));
        if (warm) {
          // The service worker's copy, once it is in (a page without one loads from the HTTP cache).
          await page.evaluate(() => navigator.serviceWorker &&
            navigator.serviceWorker.getRegistration().then((r) => r && navigator.serviceWorker.ready));
          p.rows.warm.push(await measure(page, p.url));
        }
      } finally {
        await close(session);
      }
      const last = (k) => p.rows[k][p.rows[k].length - 1];
      console.log(`run ${i + 1} ${p.dir}: first frame ${Math.round(last("cold").firstFrame)} ms` +
        (warm ? `, second load ${Math.round(last("warm").firstFrame)} ms` : ""));
    }
  }
} finally {
  for (const s of servers) s.kill();
}
for (const p of pages) {
  for (const kind of warm ? ["cold", "warm"] : ["cold"]) {
    const rows = p.rows[kind];
    const keys = [...new Set(rows.flatMap((r) => Object.keys(r)))];
    const medians = keys.map((k) => [k, median(rows.filter((r) => k in r).map((r) => r[k]))]).sort((a, b) => a[1] - b[1]);
    console.log(`${p.dir}, ${kind === "cold" ? "first visit" : "second load"}, medians of ${rows.length} runs (ms after navigation):`);
    for (const [k, v] of medians) console.log(`  ${k.padEnd(16)} ${Math.round(v)}`);
    // The first frame's own drawing, taken within each run: it does not move with how long the
    // browser took to get there, which is most of the spread between runs on a shared machine.
    const drawing = rows.filter((r) => "renderer ready" in r).map((r) => r.firstFrame - r["renderer ready"]);
    if (drawing.length) console.log(`  (first frame after renderer ready) ${Math.round(median(drawing))}`);
  }
}
