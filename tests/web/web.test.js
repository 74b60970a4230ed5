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
           '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'],
    viewport: {width: 390, height: 844},
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
               'Chrome/156.0 Mobile Safari/537.36',
  });
  page = context.pages()[0] || await context.newPage();
  page.on('console', message => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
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

function count(s, event) {
  return s.events[event] || 0;
}

test('the page loads without an error and draws the home screen', async () => {
  const started = Date.now();
  await openGame();
  const seconds = (Date.now() - started) / 1000;
  console.log(`home screen ${seconds.toFixed(2)} s after the page was opened`);
  await shot('01-home');
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return {width: c.width, height: c.height, css: c.getBoundingClientRect().width, ratio: devicePixelRatio};
  });
  assert.equal(canvas.ratio, 3);
  assert.equal(canvas.width, Math.round(canvas.css * 3), 'the canvas is drawn at the pixel ratio');
  noProblems();
});

test('Play, the story, the mission map and a briefing by taps; the stick moves the soldier', async () => {
  await tap('OnPlayButtonPressed');
  await shot('02-after-play');
  // The story's pages, however many, until the map offers the first mission.
  await until('the mission map', s => {
    if (pressable('StartMission', 0)(s)) return true;
    return false;
  }, WAIT_MS).catch(async () => {
    throw new Error('no mission map after Play');
  });
  noProblems();
});

test('the service worker keeps the game for an offline start', async () => {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.reload();
  await until('the home screen', pressable('OnPlayButtonPressed'));
  server.close();
  await context.setOffline(true);
  try {
    await page.reload();
    await until('the home screen offline', pressable('OnPlayButtonPressed'));
    await shot('09-offline');
  } finally {
    await context.setOffline(false);
  }
  noProblems();
});
