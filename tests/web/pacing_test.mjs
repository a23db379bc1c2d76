// The same game at any display rate: headless Chromium calls the page's animation frames 30 and then 120
// times a second (requestAnimationFrame replaced, before the page loads, by a timer at that rate), and the
// automatic player plays level 0 on a new profile holding every press 2.3 s, through the touch path. Every
// such hold must end the lesson's guided swing as it does natively, so the level's result line must be the
// native headless build's for the same options, and the game must have run its frames at 60 a second: two
// per animation frame at 30 Hz, one every other animation frame at 120 Hz. Then a player's touch: level 0 on
// a new profile, every throw a touch hold of 2.3 s of real time, must be won at both rates, in as many
// throws.
// Usage: node --experimental-websocket pacing_test.mjs WEB_DIR NATIVE_HOPPING
// Exit codes: 0 passed, 1 failed, 77 skipped (no web build, or no browser).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { checker, connect, findChromium, launchChromium, pageArguments, pageServer, playLevelByTouch, sleep, SKIP, webBuildOrSkip } from './harness.mjs';

const [webDir, nativeHopping] = process.argv.slice(2).map((a) => a && path.resolve(a));
const { failures, log, check } = checker('pacing-test');
if (!webDir || !nativeHopping) { console.error('usage: pacing_test.mjs WEB_DIR NATIVE_HOPPING'); process.exit(2); }
webBuildOrSkip(webDir, log);
const chromium = findChromium();
if (!chromium) { log('skipped: no chromium on PATH (or in HOPPING_CHROMIUM)'); process.exit(SKIP); }

const gameArgs = ['--bot', '--bot-hold', '2.3', '--level', '0', '--seed', '1', '--exit-on-result'];
const resultOf = (lines) => lines.find((l) => l.startsWith('battle-result level=0')) || '';

// The native build's line for the same play, on the virtual clock.
const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'hopping-pacing-'));
const native = spawnSync(nativeHopping, ['--headless', ...gameArgs, '--data-dir', dataDir],
  { cwd: path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..'), encoding: 'utf8', timeout: 120000 });
fs.rmSync(dataDir, { recursive: true, force: true });
const expected = resultOf((native.stdout || '').split('\n'));
check(/win=true/.test(expected), `natively, 2.3 s holds win level 0 (${expected || native.stderr?.slice(-300) || 'no result'})`);

const server = await pageServer(webDir);
try {
  const throws = [];
  for (const rate of [30, 120]) {
    await playAt(rate, true);
    throws.push(await playAt(rate, false));
  }
  // A hold by touch is timed by the browser's clock, so where it starts and ends can move by a frame with the
  // machine's load, and the lesson may take one throw more; a swing paced by drawn frames would be far off
  // at four times the rate.
  check(Math.abs(throws[0] - throws[1]) <= 1,
        `touch takes about as many throws at 30 Hz as at 120 Hz (${throws.join(' and ')})`);
} catch (e) {
  check(false, `the test ran to its end (${e.stack || e})`);
} finally {
  await server.stop();
}
if (failures.length) log(`${failures.length} check(s) failed`);
process.exit(failures.length ? 1 : 0);

// Level 0 at `rate` animation frames a second on a new profile: by the automatic player (`bot`), or by
// touch holds of 2.3 s of real time, each of which the guided swing must end for the level to be won
// (returns the throws it took).
async function playAt(rate, bot) {
  const browser = launchChromium(chromium);
  const how = `${rate} Hz, ${bot ? 'the automatic player' : 'touch'}`;
  try {
    const cdp = await connect(await browser.port());
    const { evaluate, waitFor } = cdp;
    await cdp.send('Runtime.enable');
    await cdp.send('Page.enable');
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 1, mobile: true });
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    // Before the page's own scripts: animation frames at `rate` a second, counted, and the game's options.
    const args = [...(bot ? gameArgs : []), '--data-dir', '/save'];
    await cdp.send('Page.addScriptToEvaluateOnNewDocument', { source: `(() => {
      const period = 1000 / ${rate};
      let next = performance.now();
      window.pacingAnimationFrames = 0;
      window.requestAnimationFrame = (callback) => {
        next = Math.max(next + period, performance.now());
        return setTimeout(() => { ++window.pacingAnimationFrames; callback(performance.now()); }, next - performance.now());
      };
      window.cancelAnimationFrame = (id) => clearTimeout(id);
    })();` });
    await pageArguments(cdp, args);
    await cdp.send('Page.navigate', { url: server.url() });
    check(await waitFor('Module.hoppingFrames > 0', 60000), `${how}: the game draws`);
    const won = 'Module.hoppingLines.some((l) => l.startsWith("battle-result level=0"))';
    if (!bot) {
      // As a player does: a tap starts the level, then every throw is a hold of 2.3 s, until the result.
      check(await waitFor('Module.hoppingLines.some((l) => l.includes("mapId:0"))', 30000), `${how}: a new profile starts on level 0`);
      await sleep(2500);
      const presses = await playLevelByTouch(cdp, 0, 2300);
      const result = resultOf(await evaluate('Module.hoppingLines'));
      check(/win=true/.test(result), `${how}: level 0 is won by holds of 2.3 s (${presses} throws: ${result || 'no result'})`);
      cdp.close();
      return presses;
    }
    const f0 = await evaluate('[Module.hoppingFrames, window.pacingAnimationFrames, performance.now()]');
    await sleep(3000);
    const f1 = await evaluate('[Module.hoppingFrames, window.pacingAnimationFrames, performance.now()]');
    const seconds = (f1[2] - f0[2]) / 1000;
    const frameRate = (f1[0] - f0[0]) / seconds, animationRate = (f1[1] - f0[1]) / seconds;
    log(`${rate} Hz: ${animationRate.toFixed(1)} animation frames and ${frameRate.toFixed(1)} game frames a second`);
    check(Math.abs(animationRate - rate) < rate * 0.2, `${how}: the page gets its animation frames at that rate (${animationRate.toFixed(1)})`);
    check(Math.abs(frameRate - 60) < 12, `${how}: the game runs 60 frames a second (${frameRate.toFixed(1)})`);
    const done = await waitFor(won, 90000);
    const result = resultOf(await evaluate('Module.hoppingLines'));
    check(done && result === expected, `${how}: the level's result is the native build's (${result || 'none'} | native: ${expected})`);
    cdp.close();
  } finally {
    await browser.close();
  }
}
