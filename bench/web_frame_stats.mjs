// The game's own time per frame in the page: headless Chromium plays level 1 with the automatic player
// (--bot --level 1 --seed 1 --exit-on-result --frame-stats, given to the page before it loads) RUNS times
// and prints the frame-stats line the game prints at exit (the time of each frame's logic and of each
// drawing, measured inside the wasm) and the median of the runs' mean logic time. Compare with the native
// build's `hopping --headless --bot --level 1 --seed 1 --exit-on-result --frame-stats`.
// Usage: node --experimental-websocket bench/web_frame_stats.mjs WEB_DIR [RUNS]
import path from 'node:path';
import { connect, findChromium, launchChromium, pageServer } from '../tests/web/harness.mjs';

const webDir = path.resolve(process.argv[2] || 'build/web');
const runs = +(process.argv[3] || 3);
const args = ['--bot', '--level', '1', '--seed', '1', '--exit-on-result', '--frame-stats', '--data-dir', '/save'];
const server = await pageServer(webDir);
const means = [];
try {
  for (let i = 0; i < runs; i++) {
    const browser = launchChromium(findChromium());
    try {
      const cdp = await connect(await browser.port());
      await cdp.send('Page.enable');
      await cdp.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 1, mobile: true });
      await cdp.send('Page.addScriptToEvaluateOnNewDocument', { source: `(() => { let module;
        Object.defineProperty(window, 'Module', { configurable: true, get: () => module,
          set: (m) => { m.arguments = ${JSON.stringify(args)}; module = m; } }); })();` });
      await cdp.send('Page.navigate', { url: server.url() });
      const line = 'Module.hoppingLines.find((l) => l.startsWith("frame-stats")) || ""';
      await cdp.waitFor(line, 120000);
      const stats = await cdp.evaluate(line);
      const result = await cdp.evaluate('Module.hoppingLines.find((l) => l.startsWith("battle-result")) || ""');
      console.log(`run ${i + 1}: ${result} | ${stats || 'no frame-stats line'}`);
      const m = /logic-ms=([\d.]+)/.exec(stats);
      if (m) means.push(+m[1]);
      cdp.close();
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.stop();
}
means.sort((a, b) => a - b);
console.log(`median of the runs' mean logic time: ${means.length ? means[means.length >> 1].toFixed(3) : '-'} ms`);
