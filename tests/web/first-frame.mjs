// How long the web page takes to its first frame in headless Chromium at 390 x 844, and what
// that time is made of. Each run is a fresh browser profile (nothing cached, no service worker),
// as a first visit; --warm also times a second load in the same profile (the service worker's
// copy). Not a test: it prints medians and checks nothing.
//
//   node tests/web/first-frame.mjs [--page DIR] [--runs N] [--warm]
// Prints one line a run and the medians, all in milliseconds since navigation began.

import path from "node:path";
import { PHONE, PHONE_UA, close, launch, root, startServer, waitReady } from "./chromium.mjs";

const argv = process.argv.slice(2);
const option = (name, fallback) => (argv.includes(name) ? argv[argv.indexOf(name) + 1] : fallback);
const pageDir = path.resolve(option("--page", path.join(root, "build/web/page")));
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
    const m = line && line.match(/saves loaded at (\d+) ms, canvas and renderer ready at (\d+) ms, game started at (\d+) ms/);
    if (m) Object.assign(out, { "saves loaded": +m[1], "renderer ready": +m[2], "game started": +m[3] });
    return out;
  });
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const { server, url } = await startServer(pageDir);
const rows = { cold: [], warm: [] };
try {
  for (let i = 0; i < runs; i++) {
    const session = await launch();
    try {
      const page = await session.browser.newPage();
      await page.emulate({ viewport: PHONE, userAgent: PHONE_UA });
      rows.cold.push(await measure(page, url));
      if (warm) {
        await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready);
        rows.warm.push(await measure(page, url));
      }
    } finally {
      await close(session);
    }
    const last = (k) => rows[k][rows[k].length - 1];
    console.log(`run ${i + 1}: first frame ${Math.round(last("cold").firstFrame)} ms` +
      (warm ? `, second load ${Math.round(last("warm").firstFrame)} ms` : ""));
  }
} finally {
  server.kill();
}
for (const kind of warm ? ["cold", "warm"] : ["cold"]) {
  const keys = [...new Set(rows[kind].flatMap((r) => Object.keys(r)))];
  const medians = keys.map((k) => [k, median(rows[kind].filter((r) => k in r).map((r) => r[k]))]).sort((a, b) => a[1] - b[1]);
  console.log(`${kind === "cold" ? "first visit" : "second load"}, medians of ${rows[kind].length} runs (ms after navigation):`);
  for (const [k, v] of medians) console.log(`  ${k.padEnd(16)} ${Math.round(v)}`);
}
