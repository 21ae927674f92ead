const { chromium } = require('playwright-core');
(async () => {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--autoplay-policy=no-user-gesture-required'] });
  const page = await browser.newPage({ viewport: { width: 900, height: 700 } });
  page.on('console', m => console.log('console.' + m.type() + ': ' + m.text()));
  page.on('pageerror', e => console.log('pageerror: ' + e.message));
  const t0 = Date.now();
  await page.goto('http://127.0.0.1:8765/index.html' + (process.argv[2] || ''));
  for (let i = 0; i < 20; ++i) {
    await page.waitForTimeout(1000);
    const s = await page.evaluate(() => ({ frames: window.aerotussle.frames, exit: window.aerotussle.exitCode, title: document.title }));
    console.log((Date.now() - t0) + 'ms', JSON.stringify(s));
    if (s.exit !== null) break;
  }
  await page.screenshot({ path: '/tmp/x/shots/page.png' });
  await browser.close();
})();
