// Runs before the game starts: the game gets its saved data folder, kept in the browser's IndexedDB.
// The folder is read back from IndexedDB before main runs, so the profile is there when the game reads it;
// every write of the preferences store is followed by a sync back (Module.hoppingSaveSync, called by the
// engine), and one more when the page is hidden or closed.
Module['arguments'] = Module['arguments'] || ['--data-dir', '/save'];
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('hopping-save');
  FS.syncfs(true, function (err) {
    if (err) console.error('Saved data could not be read: ' + err);
    removeRunDependency('hopping-save');
  });
});

(function () {
  var busy = false, again = false;
  // One sync at a time; a request made meanwhile runs once the current one is done.
  Module['hoppingSaveSync'] = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error('Saved data could not be written: ' + err);
      Module['hoppingSavesDone'] = (Module['hoppingSavesDone'] || 0) + 1;
      if (again) { again = false; Module['hoppingSaveSync'](); }
    });
  };
  var last = function () { if (typeof FS !== 'undefined' && FS.syncfs) Module['hoppingSaveSync'](); };
  window.addEventListener('pagehide', last);
  document.addEventListener('visibilitychange', function () { if (document.hidden) last(); });
})();

// Every visit is recorded as --record does, into the page's memory (not the saved data), frame by frame.
// The recording so far downloads as a file with the R key, or with the button that ?replay in the address
// shows (a phone has no keys); the native --replay plays it. A run that has not ended has no end line, so
// the download adds one at the last frame run, without which a replay would stop at the last input.
(function () {
  var file = '/tmp/last.replay', args = Module['arguments'];
  if (args.indexOf('--record') < 0 && args.indexOf('--replay') < 0) args.push('--record', file);
  Module['hoppingReplay'] = function () {
    var text = FS.readFile(file, { encoding: 'utf8' });
    return /\{"end":\d+\}\n$/.test(text) ? text : text + '{"end":' + (Module['hoppingFrames'] || 0) + '}\n';
  };
  var download = function () {
    var d = new Date(), two = function (n) { return (n < 10 ? '0' : '') + n; };
    var a = document.createElement('a');
    a.download = 'hopping-replay-' + (Module['hoppingLevel'] || 'none') + '-' + d.getFullYear() +
      two(d.getMonth() + 1) + two(d.getDate()) + '-' + two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + '.jsonl';
    a.href = URL.createObjectURL(new Blob([Module['hoppingReplay']()], { type: 'application/octet-stream' }));
    a.click();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 60000);
  };
  window.addEventListener('keydown', function (e) {
    if ((e.key == 'r' || e.key == 'R') && !e.repeat && !e.ctrlKey && !e.metaKey && !e.altKey) download();
  }, true);
  if (/[?&]replay(=|&|$)/.test(location.search))
    window.addEventListener('load', function () {
      var b = document.createElement('button');
      b.id = 'replay';
      b.textContent = 'Save replay';
      b.onclick = function () { b.blur(); download(); };
      document.getElementById('stage').appendChild(b);
    });
})();
