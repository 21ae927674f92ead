// Figures of the browser edition (not a test): the download, gzip-compressed as a web server
// sends it; the time from loading the page to its first frame and to the title; and the CPU time
// of a frame in the page (Chromium's script time over the frames presented in a stretch of the
// title screen), beside the native build's headless frames.
//   node measure.js [SITE] [NATIVE]     (defaults: build-web, build/bin/aerotussle)
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const { spawnSync } = require('node:child_process');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '../..');
const site = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const native = path.resolve(process.argv[3] || path.join(root, 'build/bin/aerotussle'));

function kb(n) { return `${(n / 1024).toFixed(0)} KiB`; }

function sizes() {
  let raw = 0, packed = 0;
  for (const f of ['aerotussle.wasm', 'aerotussle.js', 'aerotussle.data', 'soundgen.wasm', 'soundgen.js',
                  'sounds-worker.js', 'index.html', 'page.js', 'page.css']) {
    const data = fs.readFileSync(path.join(site, f));
    const z = zlib.gzipSync(data, { level: 6 }).length;
    raw += data.length;
    packed += z;
    console.log(`${f.padEnd(18)} ${kb(data.length).padStart(10)} ${kb(z).padStart(10)} gzip`);
  }
  console.log(`${'download'.padEnd(18)} ${kb(raw).padStart(10)} ${kb(packed).padStart(10)} gzip`);
}

async function page() {
  const server = http.createServer((req, res) => {
    const file = path.join(site, path.normalize(new URL(req.url, 'http://x').pathname));
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      const type = file.endsWith('.wasm') ? 'application/wasm' : file.endsWith('.js') ? 'text/javascript' : 'text/html';
      res.writeHead(200, { 'Content-Type': type });
      res.end(data);
    });
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium' });
  const p = await browser.newPage();
  const cdp = await p.context().newCDPSession(p);
  await cdp.send('Performance.enable');
  const t0 = Date.now();
  await p.goto(`http://127.0.0.1:${server.address().port}/index.html?record=0`);
  await p.waitForFunction(() => window.aerotussle.frames > 0, null, { timeout: 120000, polling: 10 });
  const first = Date.now() - t0;
  await p.waitForFunction(() => window.aerotussle.started && window.aerotussle.globals().SurfTitle[0] !== 0,
                          null, { timeout: 240000, polling: 50 });
  const title = Date.now() - t0;
  console.log(`load to first frame ${first} ms, to the title (after the opening) ${title} ms`);
  const times = await p.evaluate(() => window.aerotussle.times);
  console.log(`in the page: sounds made at ${times.sounds.toFixed(0)} ms, game started at ` +
              `${times.started.toFixed(0)} ms, first frame at ${times.firstFrame.toFixed(0)} ms`);
  const metric = async () => {
    const m = (await cdp.send('Performance.getMetrics')).metrics;
    const get = (n) => m.find((x) => x.name === n).value;
    return { script: get('ScriptDuration'), task: get('TaskDuration'),
             frames: await p.evaluate(() => window.aerotussle.frames) };
  };
  const a = await metric();
  await p.waitForTimeout(10000);
  const b = await metric();
  const n = b.frames - a.frames;
  console.log(`page: ${n} frames in 10 s; per frame ${(1000 * (b.script - a.script) / n).toFixed(2)} ms of script, ` +
              `${(1000 * (b.task - a.task) / n).toFixed(2)} ms of all the page's tasks`);
  await browser.close();
  server.close();
}

// CPU time of the native program's headless frames (no window, no waiting): its user and system
// time over the frames, less a run of one frame (the start-up).
function nativeFrames() {
  const frames = 2000;
  const cpu = (n) => {
    const run = spawnSync('/usr/bin/time', ['-f', '%U %S', native, '--headless', '--frames', String(n)]);
    const out = run.stderr.toString().trim().split('\n');
    const [u, s] = out[out.length - 1].split(' ').map(Number);
    return u + s;
  };
  const per = (cpu(frames) - cpu(1)) / (frames - 1);
  console.log(`native headless: ${(1000 * per).toFixed(2)} ms of CPU per frame`);
}

(async () => {
  sizes();
  nativeFrames();
  await page();
})();
