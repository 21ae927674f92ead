// The browser edition in headless Chromium: the page from build-web/ on a local server, driven by
// playwright-core. The native build (build/bin/aerotussle) makes the recordings and pictures the
// page must reproduce.
//   AEROTUSSLE_WEB     the page's folder (default build-web)
//   AEROTUSSLE_NATIVE  the native program (default build/bin/aerotussle)
//   CHROMIUM           the browser (default /usr/bin/chromium)
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '../..');
const site = path.resolve(process.env.AEROTUSSLE_WEB || path.join(root, 'build-web'));
const native = path.resolve(process.env.AEROTUSSLE_NATIVE || path.join(root, 'build/bin/aerotussle'));
const recordings = path.join(root, 'tests/data/recordings');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'aerotussle-web-'));

// The page's waits are for the game to get somewhere, not timings: generous, for a loaded machine.
const kLong = 240000;

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.png': 'image/png',
};

// The page, with /recordings/ (the stored ones) and /work/ (this run's files) beside it.
function serve() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    let file;
    const name = decodeURIComponent(url.pathname);
    if (name.startsWith('/recordings/')) file = path.join(recordings, path.basename(name));
    else if (name.startsWith('/work/')) file = path.join(work, path.basename(name));
    else file = path.join(site, path.normalize(name === '/' ? '/index.html' : name));
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let server, browser, base;

test.before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'aerotussle.wasm')), `no page in ${site}: run make web`);
  assert.ok(fs.existsSync(native), `no native program at ${native}`);
  server = await serve();
  base = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--autoplay-policy=no-user-gesture-required'],
  });
});

test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// A page of its own (fresh storage unless a context is given), with its console errors counted.
async function open(query, context) {
  const ctx = context || (await browser.newContext({ viewport: { width: 960, height: 720 }, acceptDownloads: true }));
  const page = await ctx.newPage();
  page.errors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(`${base}/index.html${query || ''}`);
  return page;
}

function globals(page) {
  return page.evaluate(() => window.aerotussle.globals());
}

async function waitForTitle(page) {
  await page.waitForFunction(
    () => window.aerotussle.started && window.aerotussle.globals().SurfTitle[0] !== 0,
    null, { timeout: kLong, polling: 200 });
}

// A key held for a few of the game's frames, then a pause for the game to act on it.
async function press(page, key) {
  await page.keyboard.down(key);
  await page.waitForTimeout(150);
  await page.keyboard.up(key);
  await page.waitForTimeout(350);
}

function runNative(args) {
  try {
    return { code: 0, err: execFileSync(native, args, { cwd: work, stdio: ['ignore', 'pipe', 'pipe'] }).toString() };
  } catch (e) {
    return { code: e.status, err: (e.stderr || '').toString() };
  }
}

async function replayInPage(url) {
  const page = await open(`?replay=${encodeURIComponent(url)}&fast=1`);
  await page.waitForFunction(() => window.aerotussle.exitCode !== null, null, { timeout: kLong, polling: 250 });
  const result = await page.evaluate(() => ({ code: window.aerotussle.exitCode, log: window.aerotussle.log }));
  await page.context().close();
  return result;
}

test('the page loads with no console errors, shows the title, has the sounds of the native build, and the page keeps its own keys', async () => {
  const page = await open('?record=0');
  await waitForTitle(page);
  assert.deepStrictEqual(page.errors, []);
  assert.strictEqual(await page.title(), 'Aerotussle');
  // The page synthesizes the sounds itself: byte for byte the files beside the native program.
  const inPage = await page.evaluate(async () => {
    const out = {};
    for (const name of window.Module.FS.readdir('/game').filter((n) => n.endsWith('.wav'))) {
      const digest = await crypto.subtle.digest('SHA-256', window.Module.FS.readFile('/game/' + name));
      out[name] = Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
    }
    return out;
  });
  const nativeDir = path.dirname(native);
  const expected = {};
  for (const name of fs.readdirSync(nativeDir).filter((n) => /^\d\d\.wav$/.test(n)))
    expected[name] = crypto.createHash('sha256').update(fs.readFileSync(path.join(nativeDir, name))).digest('hex');
  assert.strictEqual(Object.keys(expected).length, 37);
  assert.deepStrictEqual(inPage, expected);
  // Alt+Enter: full screen, and the game sees neither key (Enter would open a menu).
  const before = await globals(page);
  await page.keyboard.down('Alt');
  await press(page, 'Enter');
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => document.fullscreenElement === document.getElementById('stage'), null, { timeout: 10000 });
  await page.waitForTimeout(500);
  assert.strictEqual((await globals(page)).MenuPage, before.MenuPage);
  await page.keyboard.down('Alt');
  await press(page, 'Enter');
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 10000 });
  assert.strictEqual((await globals(page)).MenuPage, before.MenuPage);
  // The screenshot button saves the 640x480 picture.
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#screenshot')]);
  assert.match(download.suggestedFilename(), /^aerotussle-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.png$/);
  const png = fs.readFileSync(await download.path());
  assert.strictEqual(png.toString('latin1', 12, 16), 'IHDR');
  assert.deepStrictEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [640, 480]);
  await page.context().close();
});

test('keys typed into the page play through the menus into a versus battle, and its recording replays natively', async () => {
  const page = await open();
  await waitForTitle(page);
  for (const key of ['ArrowDown', 'Enter', 'Enter', 'Enter', 'ArrowRight', 'Enter', 'Slash', 'KeyC'])
    await press(page, key);
  await page.waitForFunction(() => window.aerotussle.globals().InMatch !== 0, null, { timeout: 60000, polling: 200 });
  const g = await globals(page);
  assert.strictEqual(g.BattleMode, -1, 'a versus battle');
  assert.strictEqual(g.CoinMode, 0);
  // Some flying, then the page's button saves what the game read so far.
  for (const key of ['Slash', 'ArrowLeft', 'Slash', 'KeyC', 'KeyD']) await press(page, key);
  const frames = await page.evaluate(() => window.aerotussle.frames);
  await page.waitForFunction((n) => window.aerotussle.frames >= n, frames + 100, { timeout: 60000 });
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-recording')]);
  assert.match(download.suggestedFilename(), /^aerotussle-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.rec$/);
  const saved = path.join(work, 'page.rec');
  await download.saveAs(saved);
  const replayed = runNative(['--headless', '--replay', saved]);
  const matched = /replay matched (\d+) checkpoints/.exec(replayed.err);
  // A checkpoint every 100 frames, the last in the battle.
  assert.ok(replayed.code === 0 && matched && Number(matched[1]) >= Math.floor((frames + 100) / 100),
            replayed.err);
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
});

test('four fighters on the two keyboard layouts, the mouse and a gamepad', async () => {
  const context = await browser.newContext({ viewport: { width: 960, height: 720 } });
  // A standard gamepad the page's script moves (window.testPad), as the browser reports pads.
  await context.addInitScript(() => {
    const pad = {
      id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
      axes: [0, 0, 0, 0],
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    };
    window.testPad = pad;
    navigator.getGamepads = () => [pad, null, null, null];
  });
  const page = await open('?record=0', context);
  const pad = (change) => page.evaluate(change);
  await waitForTitle(page);
  // Battle, versus, four players, the first battlefield.
  for (const key of ['ArrowDown', 'Enter', 'Enter', 'ArrowDown', 'ArrowDown', 'Enter', 'Enter']) await press(page, key);
  await page.waitForFunction(() => window.aerotussle.globals().EntryOn !== 0, null, { timeout: 30000 });
  await press(page, 'Slash');
  await press(page, 'KeyC');
  const box = await page.locator('#canvas').boundingBox();
  const middle = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  await page.mouse.move(middle.x, middle.y);
  await page.mouse.down();
  await page.waitForTimeout(150);
  await page.mouse.up();
  await pad(() => { Object.assign(window.testPad.buttons[0], { pressed: true, value: 1 }); });
  await page.waitForTimeout(300);
  await pad(() => { Object.assign(window.testPad.buttons[0], { pressed: false, value: 0 }); });
  await page.waitForFunction(() => window.aerotussle.globals().InMatch !== 0, null, { timeout: 30000 });
  const g = await globals(page);
  assert.deepStrictEqual(g.Out, [0, 0, 0, 0], 'four fighters');
  // Fighters 3 (the mouse) and 4 (the pad) start on the left and right facing right; the pad's
  // stick and the mouse moved to the left turn them. The game puts its pointer back in the middle
  // whenever the mouse rests: a move to the left counts from there, even one that stays right of
  // the page's middle.
  assert.strictEqual(g.FacingRight[2], -1);
  assert.strictEqual(g.FacingRight[3], -1);
  await pad(() => { window.testPad.axes[0] = -1; });
  await page.waitForFunction(() => window.aerotussle.globals().FacingRight[3] === 0, null, { timeout: 30000 });
  await page.mouse.move(middle.x + box.width / 4, middle.y, { steps: 8 });
  await page.waitForTimeout(1000);
  assert.strictEqual((await globals(page)).FacingRight[2], -1);
  await page.mouse.move(middle.x + box.width / 8, middle.y, { steps: 8 });
  await page.waitForFunction(() => window.aerotussle.globals().FacingRight[2] === 0, null, { timeout: 30000 });
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

test('every stored recording replays in the page with the checkpoints the native build matches', async (t) => {
  for (const name of fs.readdirSync(recordings).filter((f) => f.endsWith('.rec')).sort()) {
    await t.test(name, async () => {
      const expected = runNative(['--headless', '--replay', path.join(recordings, name)]);
      const matched = /replay matched (\d+) checkpoints/.exec(expected.err);
      assert.ok(matched && expected.code === 0, `native replay: ${expected.err}`);
      const result = await replayInPage(`/recordings/${name}`);
      assert.ok(result.log.includes(matched[0]), `the page printed:\n${result.log.join('\n')}`);
      assert.strictEqual(result.code, 0);
    });
  }
});

test('a recording whose checkpoint is altered fails in the page at that frame', async () => {
  const text = fs.readFileSync(path.join(recordings, 'coin-script.rec'), 'utf8');
  const altered = text.replace(/^(300 checkpoint )([0-9a-f])/m, (_, head, digit) => head + (digit === '0' ? '1' : '0'));
  assert.notStrictEqual(altered, text);
  fs.writeFileSync(path.join(work, 'altered.rec'), altered);
  const result = await replayInPage('/work/altered.rec');
  assert.ok(result.log.includes('replay: state differs at frame 300'), result.log.join('\n'));
  assert.strictEqual(result.code, 1);
});

test('settings and whole-multiple scaling survive a reload', async () => {
  const context = await browser.newContext({ viewport: { width: 960, height: 720 } });
  const page = await open('?record=0', context);
  await waitForTitle(page);
  const before = (await globals(page)).StockSetting;
  // Options, one more life, back to the title.
  for (const key of ['ArrowDown', 'ArrowDown', 'Enter', 'ArrowRight', 'Escape']) await press(page, key);
  await page.waitForFunction((n) => window.aerotussle.globals().StockSetting === n + 1, before, { timeout: 30000 });
  // Whole multiples: the 640x480 picture in a stage less than twice its size stays 640x480.
  const width = () => page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().width);
  assert.ok(await width() > 640);
  await page.click('#scale');
  await page.waitForFunction(() => document.getElementById('canvas').getBoundingClientRect().width === 640);
  await page.reload();
  await waitForTitle(page);
  assert.strictEqual((await globals(page)).StockSetting, before + 1);
  assert.strictEqual(await width(), 640);
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

test("the canvas shows the native build's frames pixel for pixel", async () => {
  // The native build plays a script into a versus battle, capturing two frames and recording
  // the run; the page replays the recording on its own display.
  const frames = [160, 400];
  const keys = [[150, 40], [160, 13], [180, 13], [190, 13], [200, 39], [210, 13], [220, 191], [225, 67]];
  const lines = [];
  for (const [frame, vk] of keys) lines.push([frame, `keydown ${vk}`], [frame + 2, `keyup ${vk}`]);
  for (const f of frames) lines.push([f, `capture frame${f}.png`]);
  lines.push([frames[frames.length - 1], 'quit']);
  lines.sort((a, b) => a[0] - b[0]);  // stable: a frame's capture comes before its quit
  fs.writeFileSync(path.join(work, 'frames.txt'), lines.map(([f, c]) => `${f} ${c}\n`).join(''));
  const made = runNative(['--headless', '--script', 'frames.txt', '--record', 'frames.rec']);
  assert.strictEqual(made.code, 0, made.err);

  const page = await open(`?replay=/work/frames.rec&capture=${frames.join(',')}`);
  await page.waitForFunction((n) => window.aerotussle.frames >= n, frames[frames.length - 1],
                             { timeout: kLong, polling: 250 });
  for (const f of frames) {
    const differing = await page.evaluate(async (f) => {
      const png = await (await fetch(`/work/frame${f}.png`)).blob();
      const bitmap = await createImageBitmap(png, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const ctx = c.getContext('2d');
      ctx.drawImage(bitmap, 0, 0);
      const want = ctx.getImageData(0, 0, bitmap.width, bitmap.height).data;
      const got = window.aerotussle.captures[f];
      if (!got || got.length !== want.length) return -1;
      let n = 0;
      for (let i = 0; i < want.length; ++i) if (want[i] !== got[i]) ++n;
      return n;
    }, f);
    assert.strictEqual(differing, 0, `frame ${f}: ${differing} bytes differ`);
  }
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
});
