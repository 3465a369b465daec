// Runs inside the module before the game starts: the data folder lives on the browser's
// lasting storage (IndexedDB), read once before main and written back when the game asks.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // One tab at a time writes the data, as one program at a time does on the desktop: a second
  // tab would write its own copy over the first one's progress.
  if (navigator.locks) {
    addRunDependency('rollcourse-lock');
    navigator.locks.request('rollcourse-data', { ifAvailable: true }, function (lock) {
      if (!lock) {
        Module.storageTaken = true;
        out('error: store: another tab is playing this game; this one saves nothing (close the other tab first)');
      }
      removeRunDependency('rollcourse-lock');
      // Held for the page's life.
      return lock ? new Promise(function () {}) : null;
    });
  }
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('rollcourse-data');
  FS.syncfs(true, function (err) {
    if (err) {
      // Writing back would replace the saved data with defaults: this visit keeps its own.
      Module.storageUnreadable = true;
      out("error: store: cannot read the saved data in the browser's storage (" + (err.message || err) +
          "); playing on defaults, and nothing is saved there this visit");
    }
    removeRunDependency('rollcourse-data');
  });
});

// One sync at a time; the game decides when (after each store write, at once on hiding).
Module.syncData = function () {
  try {
    FS.syncfs(false, function (err) {
      Module.ccall('rollcourse_sync_finished', null, ['number', 'string'],
                   [err ? 0 : 1, err ? String(err.message || err) : '']);
    });
  } catch (e) {
    Module.ccall('rollcourse_sync_finished', null, ['number', 'string'], [0, String(e.message || e)]);
  }
};
