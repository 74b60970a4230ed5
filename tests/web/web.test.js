'use strict';
// The browser build played as a person plays it on a phone: Debian's Chromium, headless, with a
// phone's screen, pixel ratio and touch, driven by playwright-core. Every tap and drag is a real
// touch event of the browser; the game is only read, through the page's read-only status
// (index.html?probe, window.varnStatus). Screenshots of each screen go to build/web-shots/.
//
// VARN_WEB_SITE names the site (build/web by default); CHROMIUM the browser (chromium on PATH).
const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {execFileSync} = require('node:child_process');
const {chromium} = require('playwright-core');
const {start} = require('./serve.js');

const root = path.resolve(__dirname, '..', '..');
const site = process.env.VARN_WEB_SITE || path.join(root, 'build', 'web');
const shots = path.join(root, 'build', 'web-shots');
// Generous: a loaded CI machine may be slow, and every wait ends as soon as its condition holds.
const WAIT_MS = 60000;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch (error) {
      // try the next name
    }
  }
  throw new Error('no chromium on PATH: scripts/install-deps installs it, or set CHROMIUM');
}

let server;
let base;
let profile;
let context;
let page;
let cdp;
const problems = [];  // console errors and page errors, checked after each step

before(async () => {
  fs.mkdirSync(shots, {recursive: true});
  server = await start(site, 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'varn-chromium-'));
  context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required',
           // Containers often give /dev/shm only 64 MB, too little for a phone-sized page.
           '--disable-dev-shm-usage'],
    viewport: {width: 390, height: 844},
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
               'Chrome/156.0 Mobile Safari/537.36',
  });
  // The phone's motor, counted: every call of navigator.vibrate is kept in window.varnBuzzes and
  // passed on to the browser's own.
  await context.addInitScript(() => {
    const own = Navigator.prototype.vibrate;
    window.varnBuzzes = [];
    Object.defineProperty(Navigator.prototype, 'vibrate', {
      configurable: true,
      writable: true,
      value: function (pattern) {
        window.varnBuzzes.push(pattern);
        return own ? own.call(this, pattern) : true;
      },
    });
  });
  page = context.pages()[0] || await context.newPage();
  page.on('console', message => {
    // The browser asks a page that names no icon (the helper page of the damage test) for one.
    if (message.location().url.endsWith('/favicon.ico')) return;
    if (message.type() === 'error') problems.push(`console: ${message.text()} (${message.location().url})`);
  });
  page.on('pageerror', error => problems.push(`page: ${error.message}`));
  cdp = await context.newCDPSession(page);
});

after(async () => {
  if (context) await context.close();
  if (server) server.close();
  if (profile) fs.rmSync(profile, {recursive: true, force: true});
});

function noProblems() {
  assert.deepEqual(problems.splice(0), [], 'the page reported errors');
}

async function status() {
  return page.evaluate(() => window.varnStatus && window.varnStatus());
}

// Polls the game's status until check(status) is true; its value is returned.
async function until(what, check, timeout = WAIT_MS) {
  const deadline = Date.now() + timeout;
  let last = null;
  while (Date.now() < deadline) {
    last = await status();
    if (last) {
      const value = check(last);
      if (value) return value;
    }
    await page.waitForTimeout(50);
  }
  throw new Error(`waited ${timeout / 1000} s for ${what}; last status: ${JSON.stringify(last)}`.slice(0, 3000));
}

// A game frame at least n frames after now: what a tap leads to has been drawn.
async function frames(n) {
  const now = (await status()).frame;
  await until(`${n} more frames`, s => s.frame >= now + n);
}

function pressable(method, argument) {
  return s => s.buttons.find(b => b.method === method && b.pressable &&
                                  (argument === undefined || b.argument === argument));
}

async function touch(type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map(([x, y], id) => ({x, y, id, radiusX: 8, radiusY: 8, force: 1})),
  });
}

// A finger down and up on the button, once the game shows it pressable.
async function tap(method, argument) {
  const button = await until(`a pressable ${method} button`, pressable(method, argument));
  await touch('touchStart', [[button.at.x, button.at.y]]);
  await frames(2);
  await touch('touchEnd', []);
  await frames(2);
  return button;
}

async function shot(name) {
  await page.screenshot({path: path.join(shots, `${name}.png`)});
}

async function openGame(query = '?probe&seed=7') {
  await page.goto(base + 'index.html' + query);
  await until('the home screen', pressable('OnPlayButtonPressed'));
  await frames(10);
}

// How often the event happened, of any kind ("card_played" counts "card_played:first aid") or
// of the one named ("shot:player").
function count(s, event) {
  return Object.entries(s.events)
      .filter(([key]) => key === event || key.startsWith(event + ':'))
      .reduce((sum, [, n]) => sum + n, 0);
}

// The page's saves to IndexedDB have all finished.
async function saved() {
  await page.waitForFunction(() => window.Module && Module.varnLoaded && !Module.varnSaving, null,
                             {timeout: WAIT_MS});
}

// A finger pressed at from, moved in steps to to, and held there for holdFrames frames.
async function drag(from, to, holdFrames) {
  await touch('touchStart', [from]);
  await frames(2);
  const steps = 8;
  for (let i = 1; i <= steps; ++i) {
    await touch('touchMove', [[from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps]]);
    await frames(1);
  }
  await frames(holdFrames);
}

test('the page loads without an error and draws the home screen', async () => {
  const started = Date.now();
  await openGame();
  console.log(`home screen ${((Date.now() - started) / 1000).toFixed(2)} s after the page was opened`);
  await shot('01-home');
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return {width: c.width, height: c.height, css: c.getBoundingClientRect().width, ratio: devicePixelRatio};
  });
  assert.equal(canvas.ratio, 3);
  assert.equal(canvas.width, Math.round(canvas.css * 3), 'the canvas is drawn at the pixel ratio');
  noProblems();
});

test('Play, the story and a fight by touch: the stick moves him, letting go he fights', async () => {
  let turning = null;
  await tap('OnPlayButtonPressed');
  await shot('02-story');
  // The story's pages, each tapped on, until the first stage begins.
  await until('the first stage', s => {
    if (s.soldier) return true;
    const next = pressable('OnNextPressed')(s);
    if (next && !turning) {
      turning = touch('touchStart', [[next.at.x, next.at.y]]).then(() => frames(2))
                    .then(() => touch('touchEnd', [])).then(() => frames(3)).then(() => { turning = null; });
    }
    return false;
  });
  await turning;
  const ready = await until('the soldier in the player\'s control', s => s.soldier && s.soldier.inControl && s);
  await shot('03-fight');

  // The floating stick: a finger down in the lower part of the screen, dragged up the field.
  const before = ready.soldier;
  await drag([195, 640], [195, 560], 30);
  const moved = await until('the soldier to walk up the field', s => s.soldier.z > before.z + 0.5 && s);
  await shot('04-stick');
  assert.ok(moved.soldier.z > before.z, 'the drag moved him');

  // Let go: he stands and fights on his own.
  const shots = count(moved, 'shot:player');
  await touch('touchEnd', []);
  await until('his first shots after letting go', s => count(s, 'shot:player') > shots);
  await shot('05-fighting');
  noProblems();
});

test('a hit on the soldier buzzes the phone', async () => {
  // Where the first drag left him he may stand out of every enemy's reach (a short drag on a slow
  // page): he walks on up the field, a drag at a time, until one hits him.
  const walks = 6;
  let hit = null;
  for (let walk = 0; !hit; ++walk) {
    try {
      hit = await until('the soldier to be hit', s => count(s, 'hit:player') > 0 && s, 15000);
    } catch (error) {
      if (walk === walks) throw error;
      await drag([195, 640], [195, 560], 40);
      await touch('touchEnd', []);
    }
  }
  assert.ok(!hit.soldier.dead, 'he lives on for the next steps');
  const buzzes = await page.evaluate(() => window.varnBuzzes);
  assert.ok(buzzes.length >= 1, 'navigator.vibrate was called');
  for (const milliseconds of buzzes) assert.ok(milliseconds > 0 && milliseconds <= 200, `a short buzz, not ${milliseconds}`);
  noProblems();
});

test('a power card tapped is played, and pause opens by tap', async () => {
  const s = await status();
  const stock = s.prefs.POWERCARD90;
  const played = count(s, 'card_played');
  await tap('OnButtonPressed');
  const after = await until('the card played', t => count(t, 'card_played') > played && t);
  assert.equal(after.prefs.POWERCARD90, stock - 1, 'the card stock went down by one');
  await shot('06-card');

  await tap('SetPausePanel');
  await until('the pause panel', t => count(t, 'panel:pause:shown') > 0);
  await shot('07-pause');
  noProblems();
});

test('coins and cards come back from IndexedDB after a reload', async () => {
  await saved();
  const before = (await status()).prefs;
  assert.ok(before.POWERCARD90 < 2, 'a card was spent before the reload');
  await openGame();
  const after = (await status()).prefs;
  assert.equal(after.CoinString, before.CoinString);
  assert.equal(after.POWERCARD90, before.POWERCARD90);
  assert.equal(after.POWERCARD91, before.POWERCARD91);
  noProblems();
});

test('the mission map and a briefing by taps', async () => {
  await tap('OnMapButtonPressed');
  await until('the mission map', pressable('StartMission', 0));
  await frames(5);
  await shot('08-map');
  await tap('StartMission', 0);
  await until('the briefing', s => s.soldier && !s.soldier.inControl);
  await shot('09-briefing');
  await until('control after the briefing', s => count(s, 'control:briefing') > 0);
  noProblems();
});

test('a damaged stored game: a fresh start, the player told, the damaged copy kept', async () => {
  await saved();
  // Another page of the site, so that the game does not hold the store while it is damaged.
  await page.goto(base + 'manifest.webmanifest');
  await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const files = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const get = files.get('/data/prefs.sqlite');
      get.onsuccess = () => {
        const entry = get.result;
        const garbage = new Uint8Array(4096);
        for (let i = 0; i < garbage.length; ++i) garbage[i] = (i * 37 + 11) & 0xff;
        entry.contents = garbage;
        files.put(entry, '/data/prefs.sqlite');
        files.delete('/data/prefs.sqlite-wal');
      };
      files.transaction.oncomplete = () => { db.close(); resolve(); };
      files.transaction.onerror = () => reject(files.transaction.error);
    };
  }));
  await openGame();
  const s = await status();
  assert.equal(s.prefs.POWERCARD90, 2, 'a fresh store starts with the first cards');
  const notice = await page.locator('#notice');
  assert.ok(await notice.isVisible(), 'the player is told');
  assert.match(await notice.textContent(), /could not be read/);
  await shot('10-damaged');
  const kept = await page.evaluate(() => Module.FS.readdir('/data').filter(name => name.includes('.corrupt-')));
  assert.equal(kept.length, 1, 'the damaged copy is kept beside the fresh store');
  // The move is saved too: after a reload the damaged copy is still there, the notice is not.
  await saved();
  await openGame();
  const still = await page.evaluate(() => Module.FS.readdir('/data').filter(name => name.includes('.corrupt-')));
  assert.deepEqual(still, kept);
  assert.ok(!(await page.locator('#notice').isVisible()));
  noProblems();
});

test('index.html?autoplay: the autopilot plays the game in the page', async () => {
  const started = Date.now();
  await page.goto(base + 'index.html?autoplay&probe&seed=3');
  const first = await until('the autopilot\'s soldier in the first stage', s => s.soldier && s.soldier.inControl && s);
  const from = first.soldier;
  const played = await until('him to walk and enemies to fall', s => s.soldier && count(s, 'death:enemy') >= 2 &&
                                 Math.hypot(s.soldier.x - from.x, s.soldier.z - from.z) > 2 && s, 120000);
  console.log(`autopilot: ${count(played, 'death:enemy')} enemies down, ${((Date.now() - started) / 1000).toFixed(1)} s ` +
              'after the page was opened');
  await shot('11-autoplay');
  noProblems();
});

test('after the first visit the game starts and plays offline', async () => {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: WAIT_MS});
  server.close();
  server = null;
  await context.setOffline(true);
  try {
    await openGame();
    await shot('12-offline');
    await tap('OnPlayButtonPressed');
    await until('the game to go on offline', s => !pressable('OnPlayButtonPressed')(s));
  } finally {
    await context.setOffline(false);
  }
  noProblems();
});
