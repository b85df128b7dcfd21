// The web build in real Chromium on a 20:9 phone with touch: loads the page, waits for frames,
// taps from the main menu through the hub and the run map into a battle, walks the hero with
// the on-screen stick, swings, reloads to see that the saves survive, and quits back to the
// main menu. No console error may
// appear. Usage: node smoke.cjs URL SHOT_FOLDER  (playwright-core on NODE_PATH; CHROMIUM may
// name the browser). Prints the figures it measured; exits 1 on the first failed check.
const path = require('path');
const fs = require('fs');
const { chromium } = require('playwright-core');

const url = process.argv[2];
const shots = process.argv[3] || '.';
const viewport = { width: 800, height: 360 }; // 20:9 in CSS pixels, three device pixels each
const problems = [];
const said = []; // every console line, for the game's own log lines

function check(ok, what) {
  if (!ok) throw new Error(what);
  console.log('web smoke: ok: ' + what);
}

async function state(page) {
  return page.evaluate(() => ({
    frames: Module._sevenstep_frames(),
    scene: Module.ccall('sevenstep_scene', 'string', [], []),
  }));
}

async function where(page, name) {
  const text = await page.evaluate((n) => Module.ccall('sevenstep_where', 'string', ['string'], [n]), name);
  if (!text) return null;
  const [x, y] = text.split(' ').map(Number);
  return { x, y };
}

async function waitForScene(page, scene, timeout = 30000) {
  await page.waitForFunction((s) => Module.ccall('sevenstep_scene', 'string', [], []) === s, scene, { timeout });
}

// Taps an active button by name once it is there (screens fade in before they take taps).
async function tapButton(page, name, timeout = 20000) {
  const until = Date.now() + timeout;
  let at = null;
  while (Date.now() < until && !(at = await where(page, name))) await page.waitForTimeout(100);
  if (!at) throw new Error('no button ' + name + ' in ' + (await state(page)).scene);
  await page.waitForTimeout(900);
  await page.touchscreen.tap(at.x, at.y);
}

// The saves folder as {file: text}, read from the page's file system.
async function saves(page) {
  return page.evaluate(() => {
    const out = {};
    for (const f of FS.readdir('/saves')) {
      if (f === '.' || f === '..') continue;
      const st = FS.stat('/saves/' + f);
      if (FS.isFile(st.mode)) out[f] = FS.readFile('/saves/' + f, { encoding: 'utf8' });
    }
    return out;
  });
}

async function openGame(page) {
  const start = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.calledRun && Module._sevenstep_frames() > 0, null,
                             { timeout: 60000 });
  return Date.now() - start;
}

(async () => {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // WebGL on the CPU: these machines have no graphics card.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  const context = await browser.newContext({ viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  page.on('console', (m) => {
    said.push(m.text());
    if (m.type() === 'error') problems.push('console error: ' + m.text());
  });
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('response', (r) => {
    if (r.status() >= 400) problems.push('HTTP ' + r.status() + ' ' + r.url());
  });
  try {
    const firstFrame = await openGame(page);
    console.log('web smoke: first frame ' + firstFrame + ' ms after the load began');
    await waitForScene(page, 'MainMenu');
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(canvas[0] === viewport.width * 3 && canvas[1] === viewport.height * 3,
          'the canvas has the device pixels of the screen (' + canvas.join('x') + ')');
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(shots, 'web-main-menu.png') });

    await tapButton(page, 'PlayButton');
    await waitForScene(page, 'Menu');
    check(true, 'a tap on Play opens the hub');
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(shots, 'web-hub.png') });

    await tapButton(page, 'StartRunButton');
    await waitForScene(page, 'Roadmap');
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(shots, 'web-run-map.png') });
    // A fresh run offers its first point; a run under way, the next ones with an arrow.
    let step = (await where(page, 'NewRunButton')) ? 'NewRunButton' : 'Step0';
    await tapButton(page, step);
    if ((await state(page)).scene === 'Roadmap') {
      for (const name of ['Step0', 'Step1U', 'Step1L', 'Step2U', 'Step2L']) {
        if ((await state(page)).scene !== 'Roadmap') break;
        if (await where(page, name)) await tapButton(page, name, 2000).catch(() => {});
      }
    }
    await waitForScene(page, 'Battle', 60000);
    check(true, 'the run map leads into a battle');
    await page.waitForTimeout(2500);

    // Walk right with the on-screen stick: a finger held on it and pushed aside.
    const cdp = await context.newCDPSession(page);
    const touch = (type, x, y) =>
      cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    await page.touchscreen.tap(viewport.width * 0.5, viewport.height * 0.5); // controls show at the first touch
    await page.waitForTimeout(500);
    const stick = await where(page, 'Joystick');
    check(stick !== null, 'the touch stick shows after a touch');
    const before = (await page.evaluate(() => Module.ccall('sevenstep_hero', 'string', [], []))).split(' ').map(Number);
    await touch('touchStart', stick.x, stick.y);
    for (let i = 1; i <= 10; ++i) {
      await touch('touchMove', stick.x + i * 6, stick.y);
      await page.waitForTimeout(30);
    }
    const framesBefore = (await state(page)).frames;
    const t0 = Date.now();
    await page.waitForTimeout(1500);
    const fps = ((await state(page)).frames - framesBefore) / ((Date.now() - t0) / 1000);
    await page.screenshot({ path: path.join(shots, 'web-battle.png') });
    await touch('touchEnd');
    const after = (await page.evaluate(() => Module.ccall('sevenstep_hero', 'string', [], []))).split(' ').map(Number);
    check(after[0] - before[0] > 0.5, 'the stick walks the hero right (x ' + before[0] + ' -> ' + after[0] + ')');
    console.log('web smoke: ' + fps.toFixed(1) + ' frames per second in the battle');

    const fire = await where(page, 'FireButton');
    check(fire !== null, 'the attack button shows');
    await page.touchscreen.tap(fire.x, fire.y);
    const framesNow = (await state(page)).frames;
    await page.waitForTimeout(600);
    check((await state(page)).frames > framesNow, 'frames go on after the swing');

    const kept = await saves(page);
    check(Object.keys(kept).length > 0, 'the game saved (' + Object.keys(kept).join(', ') + ')');
    // The browser stores the folder after each save; give the last store a moment.
    await page.waitForTimeout(1000);
    await openGame(page);
    const back = await saves(page);
    // The look, the run map's step and the hero's records come back as they were written.
    // (The content check's stamp is no save: the page's preloaded content is new at every load.)
    for (const [file, text] of Object.entries(kept)) {
      if (!file.endsWith('.json')) continue;
      check(back[file] === text, file + ' reads back the same after a reload');
    }
    // Quit has no process to end in a page: it comes back to the main menu and plays on.
    await waitForScene(page, 'MainMenu');
    await tapButton(page, 'QuitButton');
    await page.waitForTimeout(1500);
    const quitAt = await state(page);
    await page.waitForTimeout(500);
    check(said.some((t) => t.includes('Quit: back to the main menu')) && quitAt.scene === 'MainMenu' &&
            (await state(page)).frames > quitAt.frames,
          'Quit returns to the main menu and the frames go on');
    check(problems.length === 0, 'no console error, page error or failed request' +
          (problems.length ? ': ' + problems.join(' | ') : ''));
    await browser.close();
    console.log('web smoke: passed');
  } catch (e) {
    console.log('web smoke: FAILED: ' + e.message);
    for (const p of problems) console.log('  ' + p);
    await page.screenshot({ path: path.join(shots, 'web-failure.png') }).catch(() => {});
    await browser.close();
    process.exit(1);
  }
})();
