// What the page's browser tests share: a static server for build/web on loopback (that can be stopped, to
// check offline play), headless Chromium with its remote-debugging port, one protocol connection to the
// page, and the checks' log.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

export const SKIP = 77;
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Logs each check as it is made and keeps the failed ones.
export function checker(name) {
  const failures = [];
  const log = (...a) => console.log(`${name}:`, ...a);
  const check = (ok, what) => { log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failures.push(what); return ok; };
  return { failures, log, check };
}

// The web build's folder, or a skip when there is none.
export function webBuildOrSkip(webDir, log) {
  if (!fs.existsSync(path.join(webDir, 'index.html')) || !fs.existsSync(path.join(webDir, 'index.wasm'))) {
    log(`skipped: no web build in ${webDir} (make it with scripts/web)`);
    process.exit(SKIP);
  }
}

export function findChromium() {
  return process.env.HOPPING_CHROMIUM ||
    ['chromium', 'chromium-browser', 'google-chrome'].map((n) => spawnSync('sh', ['-c', `command -v ${n}`]).stdout?.toString().trim()).find(Boolean);
}

// A static server for the page on loopback only; start() again after stop() serves on the same port.
export async function pageServer(webDir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
  let server = null, port = 0;
  const handler = (req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(webDir, path.normalize(name));
    if (!file.startsWith(path.resolve(webDir)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404); res.end(); return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  };
  const start = () => new Promise((r) => { server = http.createServer(handler); server.listen(port, '127.0.0.1', () => { port = server.address().port; r(); }); });
  const stop = () => new Promise((r) => { if (!server) return r(); server.closeAllConnections?.(); server.close(() => r()); server = null; });
  await start();
  return { url: (p = 'index.html') => `http://127.0.0.1:${port}/${p}`, start, stop };
}

// Headless Chromium on a fresh profile, with a phone-sized window.
export function launchChromium(chromium, extraArgs = []) {
  const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'hopping-chromium-'));
  const args = ['--headless=new', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--no-first-run', '--no-default-browser-check', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--disable-extensions', '--mute-audio', '--autoplay-policy=user-gesture-required',
    `--user-data-dir=${profileDir}`, '--remote-debugging-port=0', '--window-size=390,844', ...extraArgs, 'about:blank'];
  if (process.getuid?.() === 0) args.unshift('--no-sandbox'); // Chromium refuses to start as root otherwise
  const browser = spawn(chromium, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  let err = '';
  browser.stderr.on('data', (d) => { err += d; });
  const port = async () => {
    const file = path.join(profileDir, 'DevToolsActivePort');
    for (let i = 0; i < 200; i++) {
      if (fs.existsSync(file)) { const [p] = fs.readFileSync(file, 'utf8').split('\n'); if (p) return +p; }
      if (browser.exitCode !== null) throw new Error(`chromium exited: ${err.slice(-2000)}`);
      await sleep(50);
    }
    throw new Error('chromium did not open its debugging port');
  };
  const close = async () => {
    const gone = new Promise((r) => browser.once('exit', r));
    browser.kill('SIGKILL');
    await Promise.race([gone, sleep(5000)]);
    try { fs.rmSync(profileDir, { recursive: true, force: true }); } catch { /* Chromium's helpers may linger */ }
  };
  return { port, close, stderr: () => err };
}

// One connection to the page's target; send() resolves with the result, events go to the listeners.
export async function connect(port) {
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const page = targets.find((t) => t.type === 'page');
  const ws = new WebSocket(page.webSocketDebuggerUrl);
  await new Promise((r, j) => { ws.onopen = r; ws.onerror = j; });
  let id = 0;
  const pending = new Map(), listeners = [];
  ws.onmessage = (m) => {
    const msg = JSON.parse(m.data);
    if (msg.id && pending.has(msg.id)) {
      const { resolve, reject } = pending.get(msg.id);
      pending.delete(msg.id);
      msg.error ? reject(new Error(`${msg.error.message}`)) : resolve(msg.result);
    } else if (msg.method) listeners.forEach((l) => l(msg.method, msg.params));
  };
  const cdp = {
    // Every call answers within 20 s, or fails the test instead of hanging it.
    send: (method, params = {}) => new Promise((resolve, reject) => {
      const mine = ++id;
      const timer = setTimeout(() => { pending.delete(mine); reject(new Error(`${method}: no answer in 20 s`)); }, 20000);
      pending.set(mine, { resolve: (v) => { clearTimeout(timer); resolve(v); }, reject: (e) => { clearTimeout(timer); reject(e); } });
      ws.send(JSON.stringify({ id: mine, method, params }));
    }),
    on: (l) => listeners.push(l),
    close: () => ws.close(),
  };
  cdp.evaluate = async (expression) => {
    const r = await cdp.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  };
  cdp.waitFor = async (expression, ms) => {
    const end = Date.now() + ms;
    while (Date.now() < end) { if (await cdp.evaluate(expression).catch(() => false)) return true; await sleep(100); }
    return false;
  };
  return cdp;
}

// Gives the page's game these command-line options on every later load (instead of the page's own
// '--data-dir /save'), and `files` (path to text) in its memory before it starts, until the returned
// function removes them.
export async function pageArguments(cdp, args, files = {}) {
  const { identifier } = await cdp.send('Page.addScriptToEvaluateOnNewDocument', { source: `(() => {
    let module;
    Object.defineProperty(window, 'Module', { configurable: true, get: () => module, set: (m) => {
      m.arguments = ${JSON.stringify(args)};
      m.preRun = [() => Object.entries(${JSON.stringify(files)}).forEach(([name, text]) => FS.writeFile(name, text))];
      module = m; } });
  })();` });
  return () => cdp.send('Page.removeScriptToEvaluateOnNewDocument', { identifier });
}

// Plays a level as a player does, by touch in the middle of the phone's screen: on level 0 a tap starts it,
// then every throw is a hold of `holdMs` (on the other levels a first hold of a little over a second starts
// the level, and throws at once), until the game prints the level's result (or `maxPresses` throws, or `maxMs`). `afterPress(n)` runs after
// the n-th throw. Returns the throws made.
export async function playLevelByTouch(cdp, level, holdMs, { maxPresses = 10, maxMs = 90000, afterPress } = {}) {
  const ended = `Module.hoppingLines.some((l) => l.startsWith("battle-result level=${level} "))`;
  const at = { x: 195, y: 600 };
  const touch = async (ms) => {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
    await sleep(ms);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  if (level === 0) {
    await touch(100);
    await sleep(500);
  }
  let presses = 0;
  const start = Date.now();
  while (!(await cdp.evaluate(ended)) && presses < maxPresses && Date.now() - start < maxMs) {
    await touch(presses === 0 && level !== 0 ? 1100 : holdMs);
    ++presses;
    if (afterPress) await afterPress(presses);
    await cdp.waitFor(ended, 1500);
  }
  return presses;
}
