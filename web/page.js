'use strict';
// The page around the game: the command line the game starts with, the canvas, the saved game's
// news, the offline copy. index.html?autoplay lets the autopilot play (a demo); ?seed=N fixes the
// game's random seed.
(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const notice = document.getElementById('notice');

  const args = ['play', '--data-dir', '/data',
                '--window', Math.max(1, innerWidth) + 'x' + Math.max(1, innerHeight)];
  if (params.has('autoplay')) args.push('--autoplay');
  // ?probe: the game describes itself to window.varnStatus(), read-only, for the page's tests.
  if (params.has('probe')) args.push('--status-probe');
  const seed = params.get('seed');
  if (seed !== null && /^[0-9]{1,10}$/.test(seed)) args.push('--seed', seed);

  // The browser's own gestures stay off the game: no scroll, zoom, pull to refresh or menu.
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel', 'gesturestart', 'wheel']) {
    canvas.addEventListener(type, event => event.preventDefault(), {passive: false});
  }
  for (const type of ['contextmenu', 'dblclick', 'selectstart']) {
    document.addEventListener(type, event => event.preventDefault());
  }

  let started = false;
  window.Module = {
    arguments: args,
    canvas: canvas,
    print: text => console.log(text),
    printErr: text => console.warn(text),
    setStatus: text => {
      if (!started) status.textContent = text ? text.replace(/\(.*\)/, '').trim() || 'Loading Varn…' : '';
    },
    onRuntimeInitialized: () => {
      started = true;
      status.hidden = true;
    },
    onAbort: what => {
      status.hidden = false;
      status.textContent = 'Varn stopped: ' + what;
    },
    // The saved game could not be read: a fresh one was started and the old file kept.
    varnStoreDamaged: movedTo => {
      notice.textContent = 'Your saved game could not be read, so a new one was started. ' +
                           'The damaged copy is kept as ' + movedTo + '.';
      notice.hidden = false;
      setTimeout(() => { notice.hidden = true; }, 12000);
      Module.varnPersist && Module.varnPersist();
    },
  };

  window.varnStatus = () => {
    if (!started || !Module._VarnStatus) return null;
    return JSON.parse(Module.UTF8ToString(Module._VarnStatus()));
  };

  // Played once, the game comes back without a network.
  if ('serviceWorker' in navigator && (location.protocol === 'https:' || location.hostname === '127.0.0.1' ||
                                       location.hostname === 'localhost')) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch(error => console.warn('Varn: no offline copy: ' + error));
    });
  }
})();
