// What the browser test and the first-frame benchmark share: Debian's Chromium, headless with
// software WebGL 2 (SwiftShader), in a phone's viewport, and the page server as scripts/web runs it.
// Chromium is FLATWALK_CHROMIUM, else `chromium` (or `chromium-browser`) on PATH.

import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
export const PHONE_UA =
  "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36";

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

export async function launch(extraArgs = []) {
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

export async function close({ browser, userDataDir }) {
  await browser.close().catch(() => {});
  fs.rmSync(userDataDir, { recursive: true, force: true });
}

// The page server for `pageDir`, as scripts/web runs it, on a free port.
export function startServer(pageDir) {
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

// Waits until the page has drawn its first frame or given up: {ready, failed, firstFrameMs}.
export async function waitReady(page, timeoutMs = 90000) {
  await page.waitForFunction(() => window.flatwalk && (window.flatwalk.ready || window.flatwalk.failed), {
    timeout: timeoutMs,
    polling: 100,
  });
  return page.evaluate(() => ({ ready: window.flatwalk.ready, failed: window.flatwalk.failed, firstFrameMs: window.flatwalk.firstFrameMs }));
}
