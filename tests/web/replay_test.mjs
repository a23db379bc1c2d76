// The page's recordings play natively. Headless Chromium, as a phone, plays games on the page by touch:
// level 0 on a new profile and, in the same visit, the level its result screen goes on to; then levels
// given with --level, from the profile the first visit left. Each recording is downloaded through the
// browser's own download, with the R key or (with ?replay in the address) the button it shows. Checked:
// the file's name; that it holds the whole visit (the page plays the file itself, headless, to the very
// result lines it printed while played); that the native build replays it with status 0 to a result line
// of each level played; a run that ended by itself (its frame limit) downloads with its own end line
// alone. Whether the native line is the page's is printed for every game, not asked: the two builds'
// floating point parts (see docs/REPLAYS.md).
// Usage: node --experimental-websocket replay_test.mjs WEB_DIR OUT_DIR NATIVE_HOPPING
// Exit codes: 0 passed, 1 failed, 77 skipped (no web build, or no browser).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { checker, connect, findChromium, launchChromium, pageArguments, pageServer, playLevelByTouch, sleep, SKIP, webBuildOrSkip } from './harness.mjs';

const [webDir, outDir, nativeHopping] = process.argv.slice(2).map((a) => a && path.resolve(a));
const { failures, log, check } = checker('replay-test');
if (!webDir || !outDir || !nativeHopping) { console.error('usage: replay_test.mjs WEB_DIR OUT_DIR NATIVE_HOPPING'); process.exit(2); }
webBuildOrSkip(webDir, log);
const chromium = findChromium();
if (!chromium) { log('skipped: no chromium on PATH (or in HOPPING_CHROMIUM)'); process.exit(SKIP); }
const downloads = path.join(outDir, 'replays');
fs.rmSync(downloads, { recursive: true, force: true });
fs.mkdirSync(downloads, { recursive: true });
const repoRoot = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');

// The visits: the levels played in each (the first by touch after a tap, as a new profile starts; the
// next ones from the result screen's "next"), the hold of every throw, and how the recording is taken.
const visits = [
  { levels: [0, 1], holdMs: [2300, 1000], how: 'key' },
  { given: 2, levels: [2], holdMs: [1000], how: 'key' },
  { given: 3, levels: [3], holdMs: [1000], how: 'key' },
  { given: 4, levels: [4], holdMs: [1000], how: 'button' },
  { given: 5, levels: [5], holdMs: [1000], how: 'key' },
];
const results = 'Module.hoppingLines.filter((l) => l.startsWith("battle-result "))';
const levelOf = (line) => +(/level=(-?\d+)/.exec(line) || [])[1];

const server = await pageServer(webDir);
const browser = launchChromium(chromium);
const games = []; // [page line, native line] of every game played
const saved = new Map(), named = new Map(); // download guid -> the file once complete, and its suggested name
try {
  const cdp = await connect(await browser.port());
  await cdp.send('Runtime.enable');
  await cdp.send('Page.enable');
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 2, mobile: true });
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  cdp.on((method, p) => {
    if (method === 'Browser.downloadWillBegin') named.set(p.guid, p.suggestedFilename);
    if (method === 'Browser.downloadProgress' && p.state === 'completed') saved.set(p.guid, p.filePath);
  });
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
  for (const visit of visits) await play(cdp, visit);
  await endedRun(cdp);
  cdp.close();
} catch (e) {
  check(false, `the test ran to its end (${e.stack || e})`);
} finally {
  await browser.close();
  await server.stop();
}
const same = games.filter(([page, native]) => page === native).length;
log(`the native build gives the page's result line in ${same} of ${games.length} games:`);
for (const [page, native] of games) log(`  ${page === native ? 'same' : 'DIFF'}  page: ${page}  native: ${native}`);
if (failures.length) log(`${failures.length} check(s) failed`);
process.exit(failures.length ? 1 : 0);

async function play(cdp, visit) {
  const { evaluate, waitFor } = cdp;
  const what = `levels ${visit.levels.join(' and ')}`;
  const givenArguments = visit.given === undefined ? null : await pageArguments(cdp, ['--data-dir', '/save', '--level', String(visit.given)]);
  await cdp.send('Page.navigate', { url: server.url(visit.how === 'button' ? 'index.html?replay' : 'index.html') });
  check(await waitFor(`Module.hoppingLines.some((l) => l.includes("mapId:${visit.levels[0]}"))`, 30000), `${what}: the page starts level ${visit.levels[0]}`);
  if (givenArguments) await givenArguments();
  const button = await evaluate('!!document.getElementById("replay")');
  check(button === (visit.how === 'button'), `${what}: the download button shows only with ?replay in the address (${button ? 'shown' : 'not shown'})`);
  for (let i = 0; i < visit.levels.length; ++i) {
    const level = visit.levels[i];
    if (i > 0) {
      // The result screen's "next", in the middle of the phone's screen a little above its centre.
      await sleep(1500);
      await tap(cdp, { x: 195, y: 503 });
      check(await waitFor(`Module.hoppingLines.some((l) => l.includes("mapId:${level}"))`, 15000), `${what}: "next" goes on to level ${level}`);
    }
    await sleep(2500);
    const throws = await playLevelByTouch(cdp, level, visit.holdMs[i], { maxPresses: 15 });
    const line = (await evaluate(results)).find((l) => levelOf(l) === level);
    const picture = await cdp.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(path.join(outDir, `replay-level-${level}.png`), Buffer.from(picture.data, 'base64'));
    check(!!line, `${what}: level ${level} is played to its result by touch (${throws} throws: ${line || 'no result'})`);
  }
  const pageLines = await evaluate(results);

  const { file, name } = await download(cdp, visit.how, what);
  if (!file) return;
  const last = visit.levels[visit.levels.length - 1];
  check(new RegExp(`^hopping-replay-${last}-\\d{8}-\\d{6}\\.jsonl$`).test(name), `${what}: the file is named after the level and the time (${name})`);
  const text = fs.readFileSync(file, 'utf8');
  const lines = text.trimEnd().split('\n');
  check(/^\{"end":\d+\}$/.test(lines[lines.length - 1]), `${what}: the recording ends at the last frame run (${lines[lines.length - 1]})`);

  // The page plays the file itself: the WebAssembly build on its virtual clock, its frames as fast as
  // timers go, from its own folder in memory (not the saved profile).
  await cdp.send('Page.navigate', { url: 'about:blank' });
  const fast = await cdp.send('Page.addScriptToEvaluateOnNewDocument', {
    source: 'window.requestAnimationFrame = (callback) => setTimeout(() => callback(performance.now()), 0);' });
  const removeArguments = await pageArguments(cdp, ['--replay', '/tmp/played.replay', '--data-dir', '/tmp/replayed'], { '/tmp/played.replay': text });
  await cdp.send('Page.navigate', { url: server.url() });
  const replayed = await waitFor(`${results}.length >= ${pageLines.length}`, 60000);
  await sleep(500);
  const pageReplay = await evaluate(results).catch(() => []);
  await removeArguments();
  await cdp.send('Page.removeScriptToEvaluateOnNewDocument', { identifier: fast.identifier });
  check(replayed && JSON.stringify(pageReplay) === JSON.stringify(pageLines),
        `${what}: the page plays its recording to the lines it printed (${pageReplay.join('; ') || 'none'} | played: ${pageLines.join('; ')})`);

  // The native build plays it.
  const nativeLines = replayNatively(file, what);
  check(JSON.stringify(nativeLines.map(levelOf)) === JSON.stringify(pageLines.map(levelOf)),
        `${what}: natively, a result line for each level played (${nativeLines.join('; ') || 'none'})`);
  pageLines.forEach((l, i) => games.push([l, nativeLines[i] || 'none']));
}

// A run that ended by itself (here at its frame limit) has written its own end line: the download adds
// none, which a replay would refuse as a line after the end.
async function endedRun(cdp) {
  const removeArguments = await pageArguments(cdp, ['--data-dir', '/save', '--frames', '120']);
  await cdp.send('Page.navigate', { url: server.url() });
  const stopped = await cdp.waitFor('FS.readFile("/tmp/last.replay", { encoding: "utf8" }).endsWith(\'{"end":120}\\n\')', 30000);
  await removeArguments();
  check(stopped, 'a run with --frames 120 stops at its last frame and writes its end line');
  const { file } = await download(cdp, 'key', 'the ended run');
  if (!file) return;
  const ends = fs.readFileSync(file, 'utf8').split('\n').filter((l) => l.startsWith('{"end":'));
  check(ends.join() === '{"end":120}', `the ended run's download has its own end line alone (${ends.join(', ')})`);
  replayNatively(file, 'the ended run');
}

// Takes the page's recording as a player does, with the R key or a tap on the ?replay button, through the
// browser's download: the file and its name.
async function download(cdp, how, what) {
  const before = new Set(saved.keys());
  if (how === 'key') {
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'r', code: 'KeyR', windowsVirtualKeyCode: 82, text: 'r' });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'r', code: 'KeyR', windowsVirtualKeyCode: 82 });
  } else {
    const r = await cdp.evaluate('(() => { const r = document.getElementById("replay").getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()');
    await tap(cdp, { x: r[0], y: r[1] });
  }
  const end = Date.now() + 10000;
  while ([...saved.keys()].every((g) => before.has(g)) && Date.now() < end) await sleep(100);
  const guid = [...saved.keys()].find((g) => !before.has(g));
  check(!!guid, `${what}: ${how === 'key' ? 'the R key' : 'a tap on the button'} downloads the recording`);
  return guid ? { file: saved.get(guid), name: named.get(guid) } : {};
}

// The native build's replay of `file`, which must end with status 0: its result lines.
function replayNatively(file, what) {
  const native = spawnSync(nativeHopping, ['--replay', file], { cwd: repoRoot, encoding: 'utf8', timeout: 120000,
    env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
  check(native.status === 0, `${what}: the native build replays the file with status 0 (${native.status}${native.status ? ': ' + (native.stderr || '').slice(-300) : ''})`);
  return (native.stdout || '').split('\n').filter((l) => l.startsWith('battle-result '));
}

async function tap(cdp, at) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
  await sleep(80);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
