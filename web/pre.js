// Put inside varn.js ahead of the game: the data folder (/data: the preferences store, settings,
// the log) lives in the page's memory and is kept in the browser's IndexedDB. It is loaded before
// the game starts, saved after every committed write of the store and when the page is hidden.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('varn-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('Varn: the saved game could not be loaded from the browser: ' + error);
    Module['varnLoaded'] = true;
    removeRunDependency('varn-data');
  });
});

(function () {
  var saving = false;
  var again = false;
  // The number of saves finished, for the page's tests to wait on.
  Module['varnSaves'] = 0;
  // One save at a time; writes that come while one runs are taken by the next.
  Module['varnPersist'] = function () {
    if (!Module['varnLoaded']) return;
    if (saving) {
      again = true;
      return;
    }
    saving = Module['varnSaving'] = true;
    FS.syncfs(false, function (error) {
      saving = Module['varnSaving'] = false;
      if (error) console.warn('Varn: the game could not be saved in the browser: ' + error);
      else Module['varnSaves']++;
      if (again) {
        again = false;
        Module['varnPersist']();
      }
    });
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module['varnPersist']();
  });
  window.addEventListener('pagehide', function () {
    Module['varnPersist']();
  });
})();

// The browser's sound context takes a few hundred milliseconds to make. Made once this script
// has started the downloads, it is made while the program compiles and the assets arrive, not on
// the way to the home screen; SDL takes it up as its own. Browsers start it silent: the player's
// first touch, click or key lets it sound.
setTimeout(function () {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context || Module['SDL2']) return;
  var context;
  try {
    context = new Context();
  } catch (error) {
    return;  // SDL tries again when the game opens its sound, and says what failed
  }
  Module['SDL2'] = {audioContext: context};
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, function () {
      if (context.state === 'suspended') context.resume();
    }, {capture: true, passive: true});
  });
}, 0);
