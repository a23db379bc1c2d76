// The page as a phone uses it: headless Chromium as a phone (390 x 844 CSS pixels at three device pixels
// each, touch only, the CPU slowed four times) loads the page and checks that it can be installed (its
// manifest, icons and service worker), that level 0 is played to its result by touch, that hiding the
// page pauses the game and showing it resumes it, that a reload with the server stopped plays from the
// service worker's cache, that the console gets no error line and none of the game's developer lines, and
// that the download keeps to its budget. Prints the frame rate it saw.
// Usage: node --experimental-websocket phone_test.mjs WEB_DIR OUT_DIR
// Exit codes: 0 passed, 1 failed, 77 skipped (no web build, or no browser).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { checker, connect, findChromium, launchChromium, pageServer, playLevelByTouch, sleep, SKIP, webBuildOrSkip } from './harness.mjs';

const [webDir, outDir] = process.argv.slice(2).map((a) => a && path.resolve(a));
const { failures, log, check } = checker('phone-test');
if (!webDir || !outDir) { console.error('usage: phone_test.mjs WEB_DIR OUT_DIR'); process.exit(2); }
webBuildOrSkip(webDir, log);
const chromium = findChromium();
if (!chromium) { log('skipped: no chromium on PATH (or in HOPPING_CHROMIUM)'); process.exit(SKIP); }
fs.mkdirSync(outDir, { recursive: true });

// The download's budget, gzipped as a static host serves it.
const BUDGET_ALL = 1.6e6, BUDGET_DATA = 0.8e6;

const server = await pageServer(webDir);
const browser = launchChromium(chromium);
try {
  await run();
} catch (e) {
  check(false, `the test ran to its end (${e.stack || e})`);
} finally {
  await browser.close();
  await server.stop();
}
if (failures.length) log(`${failures.length} check(s) failed`);
process.exit(failures.length ? 1 : 0);

async function run() {
  sizes();
  const cdp = await connect(await browser.port());
  const { evaluate, waitFor } = cdp;
  const errors = [], developerLines = [];
  cdp.on((method, p) => {
    if (method === 'Runtime.exceptionThrown') errors.push(`page error: ${p.exceptionDetails.exception?.description || p.exceptionDetails.text}`);
    if (method === 'Runtime.consoleAPICalled') {
      const text = p.args.map((a) => a.value ?? a.description ?? '').join(' ');
      if (p.type === 'error' || p.type === 'assert') errors.push(`console ${p.type}: ${text}`);
      if (text.startsWith('[MSG:')) developerLines.push(text);
    }
    if (method === 'Log.entryAdded' && p.entry.level === 'error') errors.push(`${p.entry.source}: ${p.entry.text}`);
  });
  await cdp.send('Runtime.enable');
  await cdp.send('Log.enable');
  await cdp.send('Page.enable');
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const shot = async (name) => {
    const r = await cdp.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(path.join(outDir, name), Buffer.from(r.data, 'base64'));
  };
  const drawn = 'document.getElementById("cover")?.classList.contains("gone") && Module.hoppingFrames > 0';
  const printed = (fragment) => `Module.hoppingLines.some((l) => l.includes(${JSON.stringify(fragment)}))`;

  // The first visit.
  await cdp.send('Page.navigate', { url: server.url() });
  const loadingSeen = await waitFor('!document.getElementById("cover").classList.contains("gone")', 5000);
  if (loadingSeen) await shot('phone-loading.png');
  check(await waitFor(drawn, 60000), 'the first frame is drawn');
  await sleep(300);
  await shot('phone-first-frame.png');
  const size = await evaluate('[Module.canvas.width, Module.canvas.height, devicePixelRatio]');
  check(size[0] === 390 * 3 && size[1] === 844 * 3, `the canvas is at device pixels (${size[0]}x${size[1]} at ${size[2]}x)`);

  // Installable: the manifest as the browser reads it, its icons, and the service worker with its cache.
  const manifest = await cdp.send('Page.getAppManifest');
  check(manifest.url.endsWith('/manifest.webmanifest') && !(manifest.errors || []).length,
        `the page names its manifest and the browser reads it without errors (${(manifest.errors || []).map((e) => e.message).join('; ') || 'none'})`);
  const m = JSON.parse(manifest.data || '{}');
  const sizesOf = (purpose) => (m.icons || []).filter((i) => (i.purpose || 'any').split(' ').includes(purpose)).map((i) => i.sizes);
  check(m.name === 'Hopping' && m.short_name && m.orientation === 'portrait' && /^#/.test(m.theme_color || '') &&
        /^#/.test(m.background_color || '') && ['standalone', 'fullscreen'].includes(m.display),
        `the manifest gives the name, portrait, the display mode and the colours (${m.display}, ${m.theme_color}, ${m.background_color})`);
  check(sizesOf('any').includes('192x192') && sizesOf('any').includes('512x512') && sizesOf('maskable').length > 0,
        `the manifest has icons at 192 and 512 px and a maskable one (${JSON.stringify(m.icons?.map((i) => `${i.sizes} ${i.purpose}`))})`);
  const icons = await evaluate(`Promise.all(${JSON.stringify((m.icons || []).map((i) => i.src))}.map((src) =>
    new Promise((resolve) => { const img = new Image(); img.onload = () => resolve(img.naturalWidth + 'x' + img.naturalHeight);
      img.onerror = () => resolve('missing'); img.src = src; })))`);
  check(icons.length && icons.every((s, i) => s === m.icons[i].sizes), `every icon loads at its size (${icons.join(', ')})`);
  check(await waitFor('navigator.serviceWorker.ready.then((r) => !!r.active)', 20000), 'the service worker is active');
  const cached = await evaluate(`caches.keys().then(async (names) => { const mine = names.filter((n) => n.startsWith('hopping-'));
    if (mine.length !== 1) return names; const c = await caches.open(mine[0]);
    return [mine[0], ...(await c.keys()).map((r) => new URL(r.url).pathname)]; })`);
  check(['/index.html', '/index.js', '/index.wasm', '/index.data', '/manifest.webmanifest'].every((f) => cached.includes(f)),
        `one cache of this build holds the page's files (${cached.join(', ')})`);
  const installErrors = await cdp.send('Page.getInstallabilityErrors').then((r) => r.installabilityErrors.map((e) => e.errorId)).catch(() => null);
  if (installErrors) check(!installErrors.length, `the browser finds the page installable (${installErrors.join(', ') || 'no errors'})`);

  // Level 0 by touch, at the phone's full speed: the game runs 60 frames a second by catching up several
  // per drawn frame, four at most, so on the slowed CPU's few drawn frames a second it would fall behind
  // the real time of a hold and not give the throw it gives on a phone. A tap
  // starts it, then every throw is a hold that the guided swing ends by itself (and
  // that the ordinary swing after the lesson turns to a throw of the same length), until the result.
  check(await waitFor(printed('mapId:0'), 30000), 'a new profile starts on level 0');
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await sleep(2500);
  const presses = await playLevelByTouch(cdp, 0, 2400, { afterPress: async (n) => { if (n === 1) await shot('phone-thrown.png'); } });
  const result = await evaluate('Module.hoppingLines.find((l) => l.startsWith("battle-result level=0")) || ""');
  check(!!result, `level 0 is played to its result by touch (${presses} throws: ${result || 'no result'})`);
  await sleep(1500);
  await shot('phone-result.png');
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });

  // The frame rate of the game on this slowed phone: the game's frames and the pictures drawn.
  const rates = '[Module.hoppingFrames, Module.hoppingFrameStats ? Module.hoppingFrameStats.drawn : 0]';
  const f0 = await evaluate(rates), t0 = Date.now();
  await sleep(3000);
  const f1 = await evaluate(rates), elapsed = (Date.now() - t0) / 1000;
  const fps = (f1[0] - f0[0]) / elapsed, drawnFps = (f1[1] - f0[1]) / elapsed;
  log(`frame rate: ${fps.toFixed(1)} game frames, about ${drawnFps.toFixed(1)} drawn, per second (SwiftShader, ${size[0]}x${size[1]}, CPU slowed 4x)`);

  // Hidden (another app, a locked phone): the game stops at once and its save is written; shown: it goes on.
  const setHidden = (hidden) => evaluate(`(() => {
    Object.defineProperty(document, 'hidden', { value: ${hidden}, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: '${hidden ? 'hidden' : 'visible'}', configurable: true });
    document.dispatchEvent(new Event('visibilitychange')); return true; })()`);
  const saves0 = await evaluate('Module.hoppingSavesDone || 0');
  await setHidden(true);
  await sleep(300);
  const h0 = await evaluate('Module.hoppingFrames');
  await sleep(1500);
  const h1 = await evaluate('Module.hoppingFrames');
  check(h1 === h0, `a hidden page runs no game frame (${h1 - h0} in 1.5 s)`);
  check(await waitFor(`(Module.hoppingSavesDone || 0) > ${saves0}`, 3000), 'a hidden page writes its save to the browser\'s storage');
  await setHidden(false);
  await sleep(1500);
  const h2 = await evaluate('Module.hoppingFrames');
  check(h2 - h1 > 3, `the page shown again goes on (${h2 - h1} frames in 1.5 s)`);

  // Offline: the server stopped, a reload still loads and plays from the service worker's cache.
  await server.stop();
  await cdp.send('Page.reload');
  check(await waitFor(drawn, 60000), 'with the server stopped, the reloaded page draws from its cache');
  check(await waitFor(printed('mapId:'), 30000), 'and the game goes on to a level');
  await sleep(2000);
  await shot('phone-offline.png');
  await server.start();

  check(!developerLines.length, `the console gets none of the game's developer lines (${developerLines.length}${developerLines.length ? ': ' + developerLines[0] : ''})`);
  const distinct = [...new Set(errors)];
  check(!distinct.length, `the console gets no error line${distinct.length ? ': ' + distinct.slice(0, 5).join(' | ') : ''}`);
  cdp.close();
}

// The gzipped size of every file of the page against the budget.
function sizes() {
  const files = [];
  const walk = (dir) => { for (const e of fs.readdirSync(dir, { withFileTypes: true })) { const p = path.join(dir, e.name); e.isDirectory() ? walk(p) : files.push(p); } };
  walk(webDir);
  let all = 0, data = 0;
  for (const f of files) {
    const gz = zlib.gzipSync(fs.readFileSync(f), { level: 9 }).length;
    all += gz;
    if (f.endsWith('index.data')) data = gz;
  }
  const mb = (n) => (n / 1e6).toFixed(3) + ' MB';
  check(all <= BUDGET_ALL, `the page's files take ${mb(all)} gzipped (budget ${mb(BUDGET_ALL)})`);
  check(data > 0 && data <= BUDGET_DATA, `the data file takes ${mb(data)} gzipped (budget ${mb(BUDGET_DATA)})`);
}
