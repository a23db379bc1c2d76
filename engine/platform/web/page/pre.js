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
