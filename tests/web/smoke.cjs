// The web build in real Chromium on a 20:9 phone with touch: loads the page, waits for frames,
// taps from the main menu into the hub and changes the hero's look, goes through the run map
// into a battle, walks the hero with the on-screen stick to a gold coin, swings, hides the page
// (the game must pause and mute, and stay so until Resume), leaves for the main menu (which
// saves), reloads, and then checks that the game itself reads back the gold, the look and the
// run step: the gold on Marfa's stall in Home, a purchase that saves them all again, and the run
// map's next points. Then it quits back to the main menu. No console error may appear. Usage: node smoke.cjs URL SHOT_FOLDER  (playwright-core on NODE_PATH; CHROMIUM may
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

async function position(page, name) {
  const text = await page.evaluate((n) => Module.ccall('sevenstep_position', 'string', ['string'], [n]), name);
  if (!text) return null;
  const [x, y] = text.split(' ').map(Number);
  return { x, y };
}

async function labelText(page, name) {
  return page.evaluate((n) => Module.ccall('sevenstep_text', 'string', ['string'], [n]), name);
}

async function heroAt(page) {
  const text = await page.evaluate(() => Module.ccall('sevenstep_hero', 'string', [], []));
  if (!text) return null;
  const [x, y] = text.split(' ').map(Number);
  return { x, y };
}

// The game's trace (the page runs it with ?trace=/trace.txt): one "<time> <what>" a line.
async function traceLines(page) {
  return page.evaluate(() => {
    try {
      return FS.readFile('/trace.txt', { encoding: 'utf8' }).split('\n').filter((l) => l).map((l) => l.slice(l.indexOf(' ') + 1));
    } catch (e) {
      return [];
    }
  });
}

// Holds a finger on the floating stick at `origin` and steers the hero towards the world point
// `target()` (null once it is gone) until `done()` says so. A hero that stops making way (a
// fence, a villager) is steered aside for a moment. Returns whether done() came true.
async function steer(page, touch, origin, target, done, timeout = 20000) {
  const reach = 45; // CSS pixels the finger is pushed from where it landed
  const until = Date.now() + timeout;
  let last = null, stuckSince = Date.now(), aside = 0;
  await touch('touchStart', origin.x, origin.y);
  try {
    while (Date.now() < until) {
      if (await done()) return true;
      const [hero, goal] = [await heroAt(page), await target()];
      if (!hero || !goal) {
        await page.waitForTimeout(100);
        continue;
      }
      let dx = goal.x - hero.x, dy = -(goal.y - hero.y); // the world's y points up, the page's down
      const length = Math.hypot(dx, dy) || 1;
      // Slower when close, so the hero stops in a trigger instead of running through it.
      const push = Math.min(1, Math.max(0.4, length / 2));
      dx *= push / length;
      dy *= push / length;
      if (last && Math.hypot(hero.x - last.x, hero.y - last.y) > 0.05) stuckSince = Date.now();
      if (Date.now() - stuckSince > 800) {
        aside = aside ? -aside : 1;
        stuckSince = Date.now() + 700;
      }
      if (aside && Date.now() < stuckSince) [dx, dy] = [dx * 0.3 - dy * aside, dy * 0.3 + dx * aside];
      last = hero;
      await touch('touchMove', origin.x + dx * reach, origin.y + dy * reach);
      await page.waitForTimeout(80);
    }
    return await done();
  } finally {
    await touch('touchEnd');
    await page.waitForTimeout(200);
  }
}

// Tells the page it went to the background (a phone's home button, another tab) or came back,
// as the browser does: the visibility changes and the event fires. (Headless Chromium keeps
// every page visible, whatever tab is in front or however the window is set.)
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The saves as the browser keeps them in IndexedDB (the page's IDBFS store of /saves), which is
// what a reload reads back.
async function storedSaves(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/saves');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const out = {};
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(out);
      const cursor = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').openCursor();
      cursor.onerror = () => reject(cursor.error);
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return resolve(out);
        if (c.value.contents) out[String(c.key).replace(/^\/saves\//, '')] = new TextDecoder().decode(c.value.contents);
        c.continue();
      };
    };
  }));
}

async function openGame(page) {
  const start = Date.now();
  await page.goto(url + '?trace=/trace.txt');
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

    // A look of the player's own: the hub's look pop-up, the next hair, closed (which saves).
    const lookBefore = (await saves(page))['SkinData.json'];
    await tapButton(page, 'CustomiseButton');
    await tapButton(page, 'CustomHairRight');
    await tapButton(page, 'CloseCustomisationButton');
    await page.waitForTimeout(500);
    const afterLook = await saves(page);
    const look = afterLook['SkinData.json'];
    const goldBefore = JSON.parse(afterLook['HeroData.json']).numOfGold;
    check(look && look !== lookBefore, 'the new hair is saved in the look (' + look + ')');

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
    const before = await heroAt(page);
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
    const after = await heroAt(page);
    check(after.x - before.x > 0.5, 'the stick walks the hero right (x ' + before.x + ' -> ' + after.x + ')');
    console.log('web smoke: ' + fps.toFixed(1) + ' frames per second in the battle');

    const fire = await where(page, 'FireButton');
    check(fire !== null, 'the attack button shows');
    await page.touchscreen.tap(fire.x, fire.y);
    const framesNow = (await state(page)).frames;
    await page.waitForTimeout(600);
    check((await state(page)).frames > framesNow, 'frames go on after the swing');

    // Gold in play: the hero walks into the nearest coin of the level, which pays 15.
    const hero = await heroAt(page);
    let coin = null, coinAt = null;
    for (const name of ['Gold0', 'Gold1', 'Gold2', 'Gold3']) {
      const at = await position(page, name);
      if (at && (!coinAt || Math.hypot(at.x - hero.x, at.y - hero.y) < Math.hypot(coinAt.x - hero.x, coinAt.y - hero.y)))
        [coin, coinAt] = [name, at];
    }
    check(coin !== null, 'the battle has a gold coin (' + coin + ')');
    const taken = await steer(page, touch, stick, () => position(page, coin), async () => !(await position(page, coin)), 25000);
    check(taken, 'the stick walks the hero to ' + coin + ' and it is picked up');

    // The page goes to the background: paused and muted, as on the desktop when the focus goes.
    await setHidden(page, true);
    await page.waitForTimeout(500);
    await setHidden(page, false);
    await page.waitForTimeout(1500);
    // Only what follows this focus loss counts (the page may have lost and won it before).
    const sinceHidden = (lines) => lines.slice(lines.lastIndexOf('focus lost'));
    let trace = await traceLines(page);
    console.log('web smoke: the trace: ' + trace.filter((l) => !l.startsWith('sound')).join(', '));
    trace = sinceHidden(trace);
    check(trace[0] === 'focus lost' && trace.includes('pause') && trace.includes('mute'),
          'a hidden page pauses and mutes the game (trace: ' + trace.filter((l) => !l.startsWith('sound')).slice(-4).join(', ') + ')');
    const resumeShown = (await where(page, 'ResumeButton')) !== null;
    check(!trace.includes('unmute') && !said.some((t) => t.includes('Game resumed')) && resumeShown,
          'back in view, the game stays paused and quiet until Resume (' +
            [trace.includes('unmute') ? 'unmuted' : 'muted', resumeShown ? 'Resume shows' : 'no Resume'].join(', ') + ')');
    const heroPaused = await heroAt(page);
    await page.waitForTimeout(500);
    const heroStill = await heroAt(page);
    check(heroPaused.x === heroStill.x && heroPaused.y === heroStill.y, 'nothing moves while paused');
    await tapButton(page, 'ResumeButton');
    await page.waitForTimeout(500);
    trace = sinceHidden(await traceLines(page));
    check(trace.includes('unmute') && said.some((t) => t.includes('Game resumed')), 'Resume unmutes and the game goes on');

    // Leaving for the main menu through the pause menu saves the hero with the gold.
    await tapButton(page, 'PauseButton');
    await tapButton(page, 'MainMenuButton');
    await waitForScene(page, 'MainMenu');
    const kept = await saves(page);
    check(Object.keys(kept).length > 0, 'the game saved (' + Object.keys(kept).join(', ') + ')');
    const hero0 = JSON.parse(kept['HeroData.json']);
    const road0 = JSON.parse(kept['RoadmapData.json']);
    const gold = hero0.numOfGold;
    check(gold >= goldBefore + 15, 'the hero keeps the gold of the coins in HeroData.json (' + goldBefore + ' -> ' + gold + ')');
    check(road0.currentStep >= 1, 'the run map is past its first step (' + road0.currentStep + ')');
    check(kept['SkinData.json'] === look, 'the look is as the player made it');
    // The page stores the folder in IndexedDB after each save, in the background.
    const storedBy = Date.now() + 5000;
    let stored = {};
    const same = () => Object.keys(kept).every((f) => !f.endsWith('.json') || stored[f] === kept[f]);
    while (Date.now() < storedBy && !same()) {
      stored = await storedSaves(page);
      if (!same()) await page.waitForTimeout(200);
    }
    check(same(), 'the browser\'s storage holds the saves as written (' +
          Object.keys(kept).filter((f) => f.endsWith('.json') && stored[f] !== kept[f]).join(', ') + ')');
    await openGame(page);
    const back = await saves(page);
    // The look, the run map's step and the hero's records come back as they were written.
    // (The content check's stamp is no save: the page's preloaded content is new at every load.)
    for (const [file, text] of Object.entries(kept)) {
      if (!file.endsWith('.json')) continue;
      check(back[file] === text, file + ' reads back the same after a reload' +
            (back[file] === text ? '' : ' (wrote ' + text + ', read ' + back[file] + ')'));
    }

    // The game itself reads them: the stall in Home shows the gold, and a purchase there saves
    // the hero again, with the look and everything else it read.
    await waitForScene(page, 'MainMenu');
    await tapButton(page, 'PlayButton');
    await waitForScene(page, 'Menu');
    await tapButton(page, 'HomeButton');
    await waitForScene(page, 'Home');
    await page.waitForTimeout(1500);
    // The first visit greets with a tutorial panel (one flag for all of them: it may be read).
    await page.waitForFunction(() => Module.ccall('sevenstep_where', 'string', ['string'], ['ApproveButton']) !== '',
                               null, { timeout: 3000 }).catch(() => {});
    if (await where(page, 'ApproveButton')) await tapButton(page, 'ApproveButton', 3000);
    await page.touchscreen.tap(viewport.width * 0.25, viewport.height * 0.6);
    await page.waitForTimeout(500);
    const homeStick = (await where(page, 'Joystick')) || { x: viewport.width * 0.2, y: viewport.height * 0.7 };
    const stall = await position(page, 'MarfaShop');
    check(stall !== null, 'Home has Marfa\'s stall');
    // The panel shows while the hero stands in the stall's trigger; one that ran through it
    // (or was moved by Marfa's greeting) is steered back. Marfa stands before the stall's left
    // end: the way goes past her right, then up into the trigger.
    const shopOpen = async () => (await where(page, 'ShopPanel')) !== null;
    const near = (goal) => async () => {
      const h = await heroAt(page);
      return (await shopOpen()) || (h && Math.hypot(h.x - goal.x, h.y - goal.y) < 0.5);
    };
    const pastMarfa = { x: stall.x + 1.0, y: stall.y - 2.2 };
    let atStall = false;
    for (let attempt = 0; attempt < 4 && !atStall; ++attempt) {
      await steer(page, touch, homeStick, async () => pastMarfa, near(pastMarfa), 15000);
      await steer(page, touch, homeStick, async () => ({ x: stall.x + 0.6, y: stall.y - 0.5 }), shopOpen, 15000);
      await page.waitForTimeout(800);
      atStall = (await where(page, 'ShopPanel')) !== null;
    }
    check(atStall, 'the stick walks the hero to the stall and its panel opens');
    await page.waitForTimeout(800);
    await page.screenshot({ path: path.join(shots, 'web-home-stall.png') });
    check((await labelText(page, 'ShopGold')) === String(gold), 'after the reload the stall shows the ' + gold + ' gold (' +
          (await labelText(page, 'ShopGold')) + ')');
    await tapButton(page, 'Buy2'); // 100 forge tokens for 10 gold
    await page.waitForTimeout(800);
    check((await labelText(page, 'ShopGold')) === String(gold - 10), 'the purchase takes 10 of it (' + (await labelText(page, 'ShopGold')) + ')');
    const resaved = await saves(page);
    const hero1 = JSON.parse(resaved['HeroData.json']);
    const lookFields = ['currentHair', 'currentHead', 'currentMouth', 'currentBody', 'currentEyelash', 'currentMoustache', 'currentAvatar'];
    check(hero1.numOfGold === gold - 10 && hero1.numOfToken === hero0.numOfToken + 100 &&
            lookFields.every((f) => hero1[f] === hero0[f]) && resaved['SkinData.json'] === look,
          'the game saves what it read back: ' + (gold - 10) + ' gold, 100 more tokens, the same look');

    // The run map offers the next step of the run, not a new run.
    await tapButton(page, 'BackButton');
    await waitForScene(page, 'Menu');
    await tapButton(page, 'StartRunButton');
    await waitForScene(page, 'Roadmap');
    await page.waitForTimeout(1000);
    const next = [];
    for (const name of ['Step1U', 'Step1L']) if (await where(page, name)) next.push(name);
    check(!(await where(page, 'NewRunButton')) && next.length > 0,
          'after the reload the run map goes on from its step (' + next.join(', ') + ')');
    await tapButton(page, 'BackButton');
    await waitForScene(page, 'Menu');
    await tapButton(page, 'MainMenuButton');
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
