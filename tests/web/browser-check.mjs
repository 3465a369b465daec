// Plays the browser build in headless chromium, driven over the DevTools protocol on a pipe:
// the course is drawn, a real touch drag changes the view, hiding the page pauses the game and
// saves, a stored value survives a reload, and a damaged stored file is set aside for defaults.
//   node tests/web/browser-check.mjs SITE_DIR OUT_DIR
// Prints "web: ..." lines and one closing "N passed, N failed" line; exit 1 when a check failed.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [siteDir, outDir] = process.argv.slice(2);
if (!siteDir || !outDir) {
  console.error('usage: node tests/web/browser-check.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const kLoadTimeoutMs = 120000;
const children = [];
let passed = 0;
let failed = 0;

function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`web: ${ok ? 'ok' : 'FAILED'}: ${what}${detail ? ` (${detail})` : ''}`);
  return ok;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function finish(code) {
  for (const c of children) c.kill('SIGKILL');
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(code ?? (failed ? 1 : 0));
}

// The site on a free port of the loopback address.
function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', siteDir],
                         { stdio: ['ignore', 'pipe', 'pipe'] });
    children.push(server);
    let seen = '';
    server.stdout.on('data', (d) => {
      seen += d;
      const m = /port (\d+)/.exec(seen);
      if (m) resolve(Number(m[1]));
    });
    server.on('exit', (code) => reject(new Error(`the web server ended (${code})`)));
  });
}

class Browser {
  constructor(profileDir) {
    const flags = ['--headless', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                   '--remote-debugging-pipe', `--user-data-dir=${profileDir}`, '--window-size=540,960',
                   '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
                   '--autoplay-policy=user-gesture-required', 'about:blank'];
    this.proc = spawn(process.env.CHROMIUM || 'chromium', flags, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    children.push(this.proc);
    this.proc.stderr.on('data', () => {});  // chromium's own chatter
    this.out = this.proc.stdio[3];
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffer = Buffer.alloc(0);
    this.proc.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end; (end = buffer.indexOf(0)) >= 0; buffer = buffer.subarray(end + 1)) this.receive(JSON.parse(buffer.subarray(0, end)));
    });
  }
  receive(msg) {
    if (msg.id && this.pending.has(msg.id)) {
      const { resolve, reject } = this.pending.get(msg.id);
      this.pending.delete(msg.id);
      msg.error ? reject(new Error(`${msg.error.message} ${msg.error.data || ''}`)) : resolve(msg.result);
      return;
    }
    for (const l of this.listeners) l(msg);
  }
  send(method, params = {}, sessionId = this.session) {
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    this.out.write(JSON.stringify(msg) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }
  async attach() {
    const { targetInfos } = await this.send('Target.getTargets', {}, null);
    const page = targetInfos.find((t) => t.type === 'page');
    const { sessionId } = await this.send('Target.attachToTarget', { targetId: page.targetId, flatten: true }, null);
    this.session = sessionId;
    await this.send('Runtime.enable');
    await this.send('Page.enable');
  }
  async evaluate(expression, sessionId = this.session) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true }, sessionId);
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }
  async screenshot(name) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    const file = path.join(outDir, name);
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
    return decodePng(Buffer.from(data, 'base64'));
  }
}

// The console lines of the page since the last navigation.
class Console {
  constructor(browser, sessionId = browser.session) {
    this.lines = [];
    browser.listeners.push((msg) => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === 'Runtime.consoleAPICalled')
        this.lines.push(msg.params.args.map((a) => a.value ?? a.description ?? '').join(' '));
      if (msg.method === 'Runtime.exceptionThrown') this.lines.push(`exception: ${msg.params.exceptionDetails.exception?.description}`);
    });
  }
  // The store as the game found it at the start: the key=value lines after "info: store as found:".
  storeAsFound() {
    const start = this.lines.indexOf('info: store as found:');
    if (start < 0) return null;
    const rows = [];
    for (const l of this.lines.slice(start + 1)) {
      if (!/^[^ :]+=/.test(l)) break;
      rows.push(l);
    }
    return rows;
  }
}

// Enough of PNG for chromium's screenshots: 8-bit RGB or RGBA, not interlaced.
function decodePng(buf) {
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[data[9]];
      if (data[8] !== 8 || !channels || data[12] !== 0) throw new Error('unexpected PNG format');
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const px = Buffer.alloc(width * height * 3);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      line[i] = (line[i] + pred) & 255;
    }
    for (let x = 0; x < width; x++) line.copy(px, (y * width + x) * 3, x * channels, x * channels + 3);
    prev = line;
  }
  return { width, height, px };
}

// Colours of the picture, counted coarsely (4 bits a channel), and the share of the most common one.
function colourSpread(img) {
  const counts = new Map();
  for (let i = 0; i < img.px.length; i += 3) {
    const key = ((img.px[i] >> 4) << 8) | ((img.px[i + 1] >> 4) << 4) | (img.px[i + 2] >> 4);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const top = Math.max(...counts.values());
  return { colours: counts.size, topShare: top / (img.px.length / 3) };
}

// Share of pixels that differ clearly between two pictures of one size.
function changedShare(a, b) {
  let changed = 0;
  for (let i = 0; i < a.px.length; i += 3)
    if (Math.abs(a.px[i] - b.px[i]) + Math.abs(a.px[i + 1] - b.px[i + 1]) + Math.abs(a.px[i + 2] - b.px[i + 2]) > 48) changed++;
  return changed / (a.px.length / 3);
}

async function waitFor(browser, expression, what, timeoutMs = kLoadTimeoutMs, sessionId = browser.session) {
  const start = Date.now();
  for (;;) {
    const v = await browser.evaluate(expression, sessionId).catch(() => undefined);
    if (v) return Date.now() - start;
    if (Date.now() - start > timeoutMs) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

async function gameState(browser) {
  return browser.evaluate('JSON.stringify(typeof Module === "object" && Module.game || null)').then(JSON.parse);
}

async function framesAhead(browser, n) {
  const now = (await gameState(browser)).frames;
  await waitFor(browser, `Module.game && Module.game.frames >= ${now + n}`, `${n} more frames`);
}

async function load(browser, consoleLog, url) {
  consoleLog.lines.length = 0;
  const started = Date.now();
  await browser.send('Page.navigate', { url });
  await waitFor(browser, 'typeof Module === "object" && Module.game && Module.game.frames >= 1', 'the first frame');
  return Date.now() - started;
}

// Hides or shows the page as a switch to another app or tab does: the browser's visibility.
function setHidden(browser, hidden) {
  return browser.evaluate(`(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => ${hidden} });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => '${hidden ? 'hidden' : 'visible'}' });
    document.dispatchEvent(new Event('visibilitychange'));
    return true;
  })()`);
}

// Replaces the stored file's bytes in the browser's storage, as a damaged disk would.
function damageStoredFile(browser) {
  return browser.evaluate(`new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(new Error('cannot open the storage'));
    open.onsuccess = () => {
      const db = open.result;
      const store = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const get = store.get('/data/settings.db');
      get.onsuccess = () => {
        const entry = get.result;
        if (!entry) return reject(new Error('no stored settings.db'));
        entry.contents = new TextEncoder().encode('this is not a database file, it was damaged on the way '.repeat(40));
        entry.timestamp = new Date();
        store.put(entry, '/data/settings.db').onsuccess = () => resolve(true);
      };
    };
  })`);
}

async function touchDrag(browser, from, to, steps) {
  const point = (p) => [{ x: p[0], y: p[1], id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await browser.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await browser.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point([from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]) });
    await sleep(16);
  }
  await browser.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function main() {
  const port = await serve();
  const profile = fs.mkdtempSync(path.join(outDir, 'profile-'));
  const browser = new Browser(profile);
  browser.proc.on('exit', (code) => {
    if (code !== null) console.log(`web: chromium ended (${code})`);
  });
  await browser.attach();
  await browser.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  const consoleLog = new Console(browser);
  const page = `http://127.0.0.1:${port}/?scene=Level1&seed=3&dump-store`;

  // First visit, a fresh profile.
  const firstFrameMs = await load(browser, consoleLog, page);
  console.log(`web: first frame ${firstFrameMs} ms after the page was asked for`);
  const found = consoleLog.storeAsFound();
  check(found !== null && found.length === 0, 'a fresh profile starts with an empty store', JSON.stringify(found));
  await framesAhead(browser, 120);
  const firstErrors = consoleLog.lines.filter((l) => l.startsWith('error:'));
  check(firstErrors.length === 0, 'a first visit logs no error', firstErrors.join(' | '));
  const before = await browser.screenshot('before-drag.png');
  const spread = colourSpread(before);
  check(spread.colours >= 40 && spread.topShare < 0.6, 'the course is drawn',
        `${spread.colours} colours, the commonest covers ${(spread.topShare * 100).toFixed(0)}%`);
  await framesAhead(browser, 30);
  const still = await browser.screenshot('without-drag.png');
  const idleChange = changedShare(before, still);
  const audioState = 'Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state';
  const audioBefore = await browser.evaluate(audioState);
  await touchDrag(browser, [270, 760], [270, 460], 20);
  await framesAhead(browser, 90);
  const after = await browser.screenshot('after-drag.png');
  const dragChange = changedShare(still, after);
  check(dragChange > 0.05 && dragChange > 2 * idleChange, 'the view changed after a touch drag',
        `${(dragChange * 100).toFixed(1)}% of the pixels changed, ${(idleChange * 100).toFixed(1)}% without a touch`);
  const audioAfter = await browser.evaluate(audioState);
  // Headless chromium lets sound start without a gesture, so only the "after" is telling here.
  check(audioAfter === 'running', 'the sound device runs after the first touch', `before the touch ${audioBefore}, after it ${audioAfter}`);
  const t0 = Date.now();
  const f0 = (await gameState(browser)).frames;
  await framesAhead(browser, 120);
  const state = await gameState(browser);
  const interval = (Date.now() - t0) / (state.frames - f0);
  console.log(`web: frame work p50 ${state.frameMsP50.toFixed(2)} ms, p99 ${state.frameMsP99.toFixed(2)} ms; ` +
              `one frame every ${interval.toFixed(1)} ms (${(1000 / interval).toFixed(0)} fps)`);

  // Hiding the page is going to the background: paused, and everything saved to the storage.
  await setHidden(browser, true);
  await waitFor(browser, 'Module.game.paused && Module.game.kept', 'the pause and the save to the storage', 20000)
    .then(() => check(true, 'hiding the page pauses the game and keeps its data'))
    .catch((e) => check(false, 'hiding the page pauses the game and keeps its data', e.message));
  await setHidden(browser, false);
  await waitFor(browser, '!Module.game.paused', 'the game to resume', 20000)
    .then(() => check(true, 'showing the page resumes the game'))
    .catch((e) => check(false, 'showing the page resumes the game', e.message));

  // Second visit: what the first one stored is read back.
  await load(browser, consoleLog, page);
  const again = consoleLog.storeAsFound() || [];
  check(again.includes('firstuse=1'), 'a value stored before a reload is read after it', JSON.stringify(again));

  // A second tab while the first plays: it plays too, but must not write its copy over the first's.
  const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' }, null);
  const { sessionId: second } = await browser.send('Target.attachToTarget', { targetId, flatten: true }, null);
  const secondConsole = new Console(browser, second);
  await browser.send('Runtime.enable', {}, second);
  await browser.send('Page.navigate', { url: page }, second);
  await waitFor(browser, 'typeof Module === "object" && Module.game && Module.game.frames >= 1', 'the second tab', kLoadTimeoutMs, second);
  check(secondConsole.lines.includes('error: store: another tab is playing this game; this one saves nothing (close the other tab first)'),
        'a second tab says it saves nothing', secondConsole.lines.filter((l) => l.startsWith('error:')).join(' | '));
  await browser.send('Target.closeTarget', { targetId }, null);

  // Third visit, with the stored file damaged meanwhile: an error line, a copy set aside, defaults.
  await waitFor(browser, 'Module.game.kept', 'the second visit to be saved', 20000);
  await browser.send('Page.navigate', { url: `http://127.0.0.1:${port}/no-such-page` });
  await damageStoredFile(browser);
  await load(browser, consoleLog, page);
  const damagedFound = consoleLog.storeAsFound() || [];
  const storeErrors = consoleLog.lines.filter((l) => l.startsWith('error: store:'));
  check(storeErrors.length > 0, 'a damaged stored file is named in an error line', storeErrors.join(' | '));
  const aside = await browser.evaluate(`FS.readdir('/data').filter((f) => /^settings\\.db\\.corrupt-\\d+$/.test(f))`);
  check(aside.length === 1, 'the damaged copy is kept aside', JSON.stringify(aside));
  check(!damagedFound.includes('firstuse=1'), 'play goes on from defaults', JSON.stringify(damagedFound));
  const ended = await gameState(browser);
  check(ended && ended.frames >= 1, 'the game plays on after the damaged file');
  const exceptions = consoleLog.lines.filter((l) => l.startsWith('exception:'));
  check(exceptions.length === 0, 'no script errors', exceptions.join(' | '));
  fs.writeFileSync(path.join(outDir, 'console.txt'), consoleLog.lines.join('\n') + '\n');
  finish();
}

const deadline = setTimeout(() => {
  check(false, 'the browser check finished in time');
  finish(1);
}, 8 * 60 * 1000);
deadline.unref();
main().catch((e) => {
  check(false, 'the browser check ran', e.message);
  finish(1);
});
