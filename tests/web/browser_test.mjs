// The browser build in a real browser: serves build/web on loopback, opens it in headless Chromium as a
// phone (portrait, high-DPI, touch), drives it through the remote-debugging protocol and checks that the
// first frame draws within 10 s and fills the screen at device pixels, that taps throw the ball (the
// picture changes as the native headless build's does for the same hold), that a touch reaches the page
// once, that audio starts on the first tap, that a reload keeps the profile (IndexedDB) while the loading
// bar shows the download, that a desktop screen gets a centred portrait view, and that no page error or
// WebGL error happens. Prints the frame rate and saves screenshots (in-play.png among them) in OUT_DIR.
// Usage: node --experimental-websocket browser_test.mjs WEB_DIR OUT_DIR [NATIVE_HOPPING]
// Exit codes: 0 passed, 1 failed, 77 skipped (no web build, or no browser).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { checker, connect, findChromium, launchChromium, pageServer, sleep, SKIP, webBuildOrSkip } from './harness.mjs';
import { changedShare, distinctColours, readPng } from './png.mjs';

const [webDir, outDir, nativeHopping] = process.argv.slice(2).map((a) => a && path.resolve(a));
const { failures, log, check } = checker('browser-test');
const nativeErrors = new Set(); // the error lines the native build prints for the same start

if (!webDir || !outDir) { console.error('usage: browser_test.mjs WEB_DIR OUT_DIR [NATIVE_HOPPING]'); process.exit(2); }
webBuildOrSkip(webDir, log);
const chromium = findChromium();
if (!chromium) { log('skipped: no chromium on PATH (or in HOPPING_CHROMIUM)'); process.exit(SKIP); }
fs.mkdirSync(outDir, { recursive: true });

// The page with the game's log lines on (a tester's address), so that the test sees where the game is.
const server = await pageServer(webDir);
const pageUrl = server.url('index.html?debug');
const browser = launchChromium(chromium);

let exitCode = 1;
try {
  exitCode = await run();
} catch (e) {
  check(false, `the test ran to its end (${e.stack || e})`);
} finally {
  await browser.close();
  await server.stop();
}
if (failures.length) { log(`${failures.length} check(s) failed`); if (browser.stderr() && process.env.VERBOSE) console.error(browser.stderr()); }
process.exit(failures.length ? 1 : exitCode);

async function run() {
  const cdp = await connect(await browser.port());
  const consoleLines = [];
  const problems = [];
  const errorLines = [];
  cdp.on((method, p) => {
    if (method === 'Runtime.exceptionThrown') problems.push(`page error: ${p.exceptionDetails.exception?.description || p.exceptionDetails.text}`);
    if (method === 'Runtime.consoleAPICalled') {
      const text = p.args.map((a) => a.value ?? a.description ?? '').join(' ');
      consoleLines.push(text);
      // The game's own tagged lines ("[MSG:...]") are its designed error-severity output; other error lines
      // fail unless the native build prints them too (they are then the game's, not the browser build's).
      if ((p.type === 'error' || p.type === 'assert') && !text.startsWith('[MSG:')) errorLines.push(text);
      if (/WebGL|GL_INVALID|GL error/i.test(text)) problems.push(`WebGL: ${text}`);
    }
    if (method === 'Log.entryAdded') {
      const e = p.entry;
      if (/WebGL|GL_INVALID|GL error/i.test(e.text) || (e.level === 'error' && e.source !== 'console-api'))
        problems.push(`${e.source} ${e.level}: ${e.text}`);
    }
  });
  await cdp.send('Runtime.enable');
  await cdp.send('Log.enable');
  await cdp.send('Page.enable');
  // A phone held upright: 390 x 844 CSS pixels at two device pixels each, with touch.
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 2, mobile: true });
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  const { evaluate, waitFor } = cdp;
  const canvasShot = async (name) => {
    const r = await cdp.send('Page.captureScreenshot', { format: 'png' });
    const buf = Buffer.from(r.data, 'base64');
    if (name) fs.writeFileSync(path.join(outDir, name), buf);
    return readPng(buf);
  };
  const frames = () => evaluate('typeof Browser === "object" ? Browser.mainLoop.currentFrameNumber : 0');
  const glError = () => evaluate('typeof GLctx === "object" && GLctx ? GLctx.getError() : -1');

  // First visit: a new profile.
  const started = Date.now();
  await cdp.send('Page.navigate', { url: pageUrl });
  const drew = await waitFor('document.getElementById("cover")?.classList.contains("gone") && Browser.mainLoop.currentFrameNumber > 0', 10000);
  const firstFrameMs = Date.now() - started;
  check(drew, `the first frame is drawn within 10 s (${drew ? firstFrameMs + ' ms' : 'not drawn'})`);
  if (!drew) {
    await canvasShot('not-drawn.png').catch(() => {});
    for (const line of new Set(errorLines))
    if (!nativeErrors.has(line.trim())) problems.push(`console error: ${line}`);
  const distinct = [...new Set(problems)];
  for (const p of distinct.slice(0, 10)) check(false, p);
  if (distinct.length > 10) check(false, `and ${distinct.length - 10} more problems`);
    log(`page said:\n  ${consoleLines.slice(-30).join('\n  ')}`);
    return 1;
  }
  await sleep(400); // the cover's fade
  const first = await canvasShot('first-frame.png');
  if (process.env.VERBOSE) log(`page said:\n  ${consoleLines.join('\n  ')}`);
  const colours = distinctColours(first);
  check(colours >= 24, `the first frame is not blank (${colours} distinct colours)`);
  const size = await evaluate('[Module.canvas.width, Module.canvas.height, devicePixelRatio, Module.canvas.clientWidth, Module.canvas.clientHeight]');
  check(size[0] === size[3] * size[2] && size[1] === size[4] * size[2] && size[4] >= 800,
        `the canvas fills the phone's screen at device pixels (${size[0]}x${size[1]} for ${size[3]}x${size[4]} CSS px at ${size[2]}x)`);
  check((await glError()) === 0, 'no WebGL error after the first frame');

  // Taps: a hold starts play and swings the ball, the release throws it. The picture must change the way
  // the native headless build's does for the same hold, and much more than while nobody touches it.
  // The launch screen first: the level is on screen a little after the game routes to it.
  const routed = Date.now() + 15000;
  while (!consoleLines.some((l) => l.includes('mapId:')) && Date.now() < routed) await sleep(100);
  check(consoleLines.some((l) => l.includes('mapId:')), 'the game routes to a level');
  await sleep(2500);
  const idleA = await canvasShot('level.png');
  await sleep(1000);
  const idleB = await canvasShot();
  const idle = changedShare(idleA, idleB);
  await evaluate('window.__mouseDowns = 0, Module.canvas.addEventListener("mousedown", () => window.__mouseDowns++), true');
  const audioState = 'Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"';
  // Headless Chromium does not hold audio back for a gesture as a phone's browser does, so the test holds
  // it back itself: the first tap must set it going.
  await evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.suspend().then(() => true) : false');
  const audioBefore = await evaluate(audioState);
  const hold = 2.0, flight = 2.5;
  const at = { x: 195, y: 600 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
  await sleep(hold * 750);
  await canvasShot('swinging.png');
  await sleep(hold * 250);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await sleep(flight * 1000);
  const thrown = await canvasShot('in-play.png');
  const moved = changedShare(idleB, thrown);
  check((await evaluate('window.__mouseDowns')) === 0, 'a touch reaches the page once (no mouse event made from it)');
  const audioAfter = await evaluate(audioState);
  check(audioBefore === 'suspended' && audioAfter === 'running',
        `audio starts on the first tap (the audio context was ${audioBefore}, then ${audioAfter})`);
  let native = null;
  if (nativeHopping && fs.existsSync(nativeHopping)) native = nativeThrowChange(hold, flight, first.width, first.height);
  // The page runs in real time on a software renderer, so on a slow or busy machine the ball has flown less far
  // than the native build's on its virtual clock when the picture is taken: a tenth of its change is asked.
  const want = Math.max(0.03, 2 * idle, native === null ? 0 : 0.1 * native);
  check(moved >= want, `the taps throw the ball: ${(100 * moved).toFixed(1)} % of the picture changed ` +
        `(idle ${(100 * idle).toFixed(1)} %, native headless build ${native === null ? 'not run' : (100 * native).toFixed(1) + ' %'}; wanted ${(100 * want).toFixed(1)} %)`);

  // The frame rate on this machine's software renderer, while the level plays.
  const f0 = await frames(), t0 = Date.now();
  await sleep(3000);
  const fps = ((await frames()) - f0) / ((Date.now() - t0) / 1000);
  log(`frame rate: ${fps.toFixed(1)} frames per second (SwiftShader, ${size[0]}x${size[1]})`);
  check(fps > 0, 'frames keep running');
  check((await glError()) === 0, 'no WebGL error while playing');

  // The profile is in IndexedDB. Reload after making the stored profile's last day of play another day:
  // the kept profile then counts its second day; a lost one would start again at day one.
  const readProfile = `new Promise((resolve) => { const o = indexedDB.open('/save'); o.onerror = () => resolve(null);
    o.onsuccess = () => { const db = o.result; if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(null); return; }
      const g = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/prefs.json');
      g.onsuccess = () => { db.close(); resolve(g.result ? new TextDecoder().decode(g.result.contents) : null); };
      g.onerror = () => { db.close(); resolve(null); }; }; })`;
  const saved = await waitFor(`${readProfile}.then((t) => !!t && JSON.parse(JSON.parse(t).LocalUserData).loginDays === 1)`, 5000);
  check(saved, 'the new profile (day one of play) is saved in IndexedDB');
  const day = await evaluate(`${readProfile}.then((t) => JSON.parse(t).LastLoginDay_Key)`).catch(() => 0);
  await evaluate('Browser.mainLoop.pause(), true');
  await evaluate(`new Promise((resolve) => { const o = indexedDB.open('/save'); o.onsuccess = () => { const db = o.result;
    const s = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA'); const g = s.get('/save/prefs.json');
    g.onsuccess = () => { const r = g.result; const p = JSON.parse(new TextDecoder().decode(r.contents));
      p.LastLoginDay_Key = ${day === 1 ? 2 : 1}; r.contents = new TextEncoder().encode(JSON.stringify(p)); r.timestamp = new Date();
      s.put(r, '/save/prefs.json').onsuccess = () => { db.close(); resolve(true); }; }; }; })`);
  consoleLines.length = 0;
  // The reload goes over a slow line, so that the loading bar can be seen filling.
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: 1.5e6, uploadThroughput: 1e6 });
  await cdp.send('Page.reload', { ignoreCache: true });
  const filling = await waitFor('(() => { const w = parseFloat(document.getElementById("fill").style.width); return w > 10 && w < 90; })()', 10000);
  if (filling) await canvasShot('loading.png');
  check(filling, 'the loading bar shows the download\'s progress');
  const redrew = await waitFor('document.getElementById("cover")?.classList.contains("gone") && Browser.mainLoop.currentFrameNumber > 0', 20000);
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  check(redrew, 'the reloaded page draws again');
  const kept = await waitFor(`${readProfile}.then((t) => !!t && JSON.parse(JSON.parse(t).LocalUserData).loginDays === 2)`, 5000);
  check(kept, `a reload keeps the profile (it counts day two of play${consoleLines.some((l) => l.includes('+1:2')) ? ', and says so' : ''})`);
  check((await glError()) === 0, 'no WebGL error after the reload');

  // On a desktop screen the game is a centred portrait view, still at device pixels.
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 800, deviceScaleFactor: 1, mobile: false });
  await sleep(800);
  const desk = await evaluate('(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height, Module.canvas.width, Module.canvas.height]; })()');
  await canvasShot('desktop.png');
  const [left, top, w, h, pw, ph] = desk;
  check(Math.abs(w / h - 9 / 16) < 0.01 && Math.abs(left + w / 2 - 640) < 2 && top === 0 && h === 800 &&
        pw === Math.round(w) && ph === Math.round(h),
        `a desktop screen shows a centred portrait view (${w.toFixed(0)}x${h.toFixed(0)} at x ${left.toFixed(0)}, ${pw}x${ph} pixels)`);
  check((await glError()) === 0, 'no WebGL error after the resize');

  for (const line of new Set(errorLines))
    if (!nativeErrors.has(line.trim())) problems.push(`console error: ${line}`);
  const distinct = [...new Set(problems)];
  for (const p of distinct.slice(0, 10)) check(false, p);
  if (distinct.length > 10) check(false, `and ${distinct.length - 10} more problems`);
  if (!problems.length) check(true, 'no page error, console error or WebGL error');
  if (process.env.VERBOSE) log(`page said:\n  ${consoleLines.join('\n  ')}`);
  cdp.close();
  return 0;
}

// The native headless build with the same hold: the share of its picture that changes from the moment
// before the press to the same time after the release.
function nativeThrowChange(hold, flight, width, height) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hopping-native-'));
  try {
    const shot = (name, extra) => {
      const r = spawnSync(nativeHopping, ['--headless', '--size', `${width}x${height}`, '--data-dir', path.join(dir, name),
        '--screenshot', path.join(dir, `${name}.png`), ...extra], { encoding: 'utf8', timeout: 120000,
        env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
      if (r.status !== 0) throw new Error(`native build failed: ${r.stderr}`);
      for (const line of r.stderr.split('\n')) if (line.trim()) nativeErrors.add(line.trim());
      fs.copyFileSync(path.join(dir, `${name}.png`), path.join(outDir, `native-${name}.png`));
      return readPng(fs.readFileSync(path.join(dir, `${name}.png`)));
    };
    // Five seconds in, the level is on screen and waits for a press.
    const before = shot('before', ['--frames', '300']);
    const after = shot('after', ['--bot-hold', String(hold), '--frames', String(Math.round(300 + 60 * (hold + flight)))]);
    return changedShare(before, after);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
