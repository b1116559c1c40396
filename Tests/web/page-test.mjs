// The browser test: plays the built page in Debian's headless Chromium on a phone-sized touch
// screen (412 × 915 CSS pixels, device scale 2.625) and checks, as a player would see it:
//   - the page fills the phone's screen, keeps a 9:16 frame between bars on a wide one, and
//     waits for a first tap, which starts the sound;
//   - taps on the start and title screens' buttons lead into the game, and the autoplay bot
//     wins the built-in song with the desktop's score (the page's console summary line);
//   - each screen matches the desktop's headless render of the same moment, within a small
//     tolerance; no console error appears;
//   - a song of the player's own (a generated WAV) picked with the file input joins the song
//     list, is analysed in a Web Worker with its progress reaching the page, and its level is
//     played and won; a file the browser cannot decode is named, and nothing else changes.
// It prints a goals table (transfer size, load to first frame, main-thread time per frame,
// the play-through, the test's own time) and writes it with the pictures to --out. Timings are
// reported, not checked: on a shared machine they vary, and a goal missed is for a person to see.
// Usage: node page-test.mjs --page DIR --game DESKTOP_EXE --out DIR
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import {comparePictures, decodePng} from './png.mjs';

const began = Date.now();
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
};
const pageDir = path.resolve(arg('--page', 'build-web/page'));
const game = path.resolve(arg('--game', 'build/App/tamsine'));
const outDir = path.resolve(arg('--out', 'build-web/web-test'));
const chromiumPath = arg('--chromium', '/usr/bin/chromium');
fs.mkdirSync(outDir, {recursive: true});

const failures = [];
let passed = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (ok) ++passed;
  else failures.push(what);
  return ok;
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Limits of the comparisons with the desktop's renders: the share of pixels that may differ by
// more than 48 of 255 in a channel. The two renderers differ at edges (GPU sampling against
// the software rasteriser, stb_truetype against FreeType) and a moving screen by up to a
// frame of motion. The title screen's logo and stars pulse on its music's beat, and that music
// starts with the first tap in the page but at boot on the desktop: their pulse is at another
// phase (2.5-4.2 % of the pixels in seven runs; the gears drawn nowhere made it 8.4 %).
const pictureLimits = {start: 0.03, title: 0.06, game: 0.08};
const goals = {transferBytes: 6e6, firstFrameMs: 1500, cpuMsPerFrame: 4, testSeconds: 300};

// ---- the page's files, and what they weigh compressed ----
const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream'};
let transferBytes = 0;
for (const f of fs.readdirSync(pageDir)) {
  if (!types[path.extname(f)]) continue;
  transferBytes += zlib.gzipSync(fs.readFileSync(path.join(pageDir, f)), {level: 9}).length;
}

const server = http.createServer((req, res) => {
  let name = decodeURIComponent(new URL(req.url, 'http://page').pathname);
  if (name === '/') name = '/index.html';
  const file = path.join(pageDir, path.normalize(name));
  if (!file.startsWith(pageDir + path.sep)) {
    res.writeHead(403);
    res.end();
    return;
  }
  fs.readFile(file, (err, data) => {
    if (err) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'content-type': types[path.extname(file)] || 'application/octet-stream',
                        'cache-control': 'no-store'});
    res.end(data);
  });
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const origin = `http://127.0.0.1:${server.address().port}`;

// ---- Chromium, with a fresh profile and nothing of its own on the network ----
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tamsine-chromium-'));
const flags = ['--headless', '--disable-gpu', '--enable-unsafe-swiftshader', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               '--disable-default-apps', '--mute-audio', `--user-data-dir=${profile}`,
               '--remote-debugging-port=0'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const chromium = spawn(chromiumPath, [...flags, 'about:blank'], {stdio: ['ignore', 'ignore', 'pipe']});
const endpoint = await new Promise((resolve, reject) => {
  let text = '';
  const timer = setTimeout(() => reject(new Error(`Chromium did not start:\n${text}`)), 30000);
  chromium.stderr.on('data', (d) => {
    text += d;
    const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
    if (m) {
      clearTimeout(timer);
      resolve(m[1]);
    }
  });
  chromium.on('exit', (code) => reject(new Error(`Chromium exited (${code}):\n${text}`)));
});
const phone = {width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true};
const browser = await puppeteer.connect({browserWSEndpoint: endpoint, defaultViewport: phone});

let finished = false;
async function shutDown() {
  if (finished) return;
  finished = true;
  await browser.close().catch(() => {});
  if (chromium.exitCode === null) {
    const exited = new Promise((r) => chromium.once('exit', r));
    chromium.kill('SIGKILL');
    await exited;
  }
  server.close();
  // Chromium's helper processes can still be writing into the profile after the browser exits:
  // a profile left behind in the temporary folder is noted, not a failed test.
  try {
    fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 200});
  } catch (e) {
    console.log(`note: the browser profile ${profile} was not removed (${e.code})`);
  }
}

// A page with its console kept: lines, and every error.
async function openPage(query, viewport = phone) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const log = {lines: [], errors: []};
  page.on('console', (m) => {
    log.lines.push(m.text());
    if (m.type() === 'error') log.errors.push(m.text());
  });
  page.on('pageerror', (e) => log.errors.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => log.errors.push(`request failed: ${r.url()}`));
  await page.goto(`${origin}/${query}`);
  await page.waitForFunction(() => window.tamsineFirstFrameMs !== undefined, {timeout: 30000});
  return {page, log};
}

// Whether a console line matching `pattern` comes within `timeout` ms.
async function waitForLine(log, pattern, timeout = 10000) {
  for (const end = Date.now() + timeout; Date.now() < end; await sleep(50))
    if (log.lines.some((l) => pattern.test(l))) return true;
  return log.lines.some((l) => pattern.test(l));
}
const waitFor = (page, fn, arg, timeout = 20000) => page.waitForFunction(fn, {timeout, polling: 50}, arg);
const pressFrameSeconds = (page) => page.evaluate(() => Module._tamsine_web_press_frame_seconds());

// Taps the centre of the named button, as a finger on the screen.
async function tapButton(page, name) {
  const at = await page.evaluate((n) => {
    const packed = Module.ccall('tamsine_web_button_centre', 'number', ['string'], [n]);
    if (packed < 0) return null;
    const c = Module.canvas, r = c.getBoundingClientRect();
    const x = Math.floor(packed / 65536), y = packed % 65536;
    return {x: r.left + (x + 0.5) * r.width / c.width, y: r.top + (c.height - y - 0.5) * r.height / c.height};
  }, name);
  if (!at) throw new Error(`no button named ${name} on screen`);
  const before = await pressFrameSeconds(page);
  await page.touchscreen.tap(at.x, at.y);
  // The game's clock at the frame that took the tap: where the desktop's runner clicks.
  await waitFor(page, (b) => Module._tamsine_web_press_frame_seconds() !== b, before, 5000);
  return pressFrameSeconds(page);
}
const hasButton = (name) => Module.ccall('tamsine_web_button_centre', 'number', ['string'], [name]) >= 0;

// The canvas's pixels and the game time they show.
async function capture(page, file) {
  const shot = await page.evaluate(() => ({
    seconds: Module._tamsine_web_game_seconds(),
    png: Module.canvas.toDataURL('image/png'),
  }));
  fs.writeFileSync(file, Buffer.from(shot.png.split(',')[1], 'base64'));
  return shot.seconds;
}

// A song the analyser can find a beat in: a falling kick on every beat over a quiet tone, as a
// 16-bit mono WAV.
function drumLoopWav(seconds, bpm, rate = 22050) {
  const frames = seconds * rate, out = Buffer.alloc(44 + frames * 2);
  out.write('RIFF', 0);
  out.writeUInt32LE(36 + frames * 2, 4);
  out.write('WAVEfmt ', 8);
  out.writeUInt32LE(16, 16);
  out.writeUInt16LE(1, 20);
  out.writeUInt16LE(1, 22);
  out.writeUInt32LE(rate, 24);
  out.writeUInt32LE(rate * 2, 28);
  out.writeUInt16LE(2, 32);
  out.writeUInt16LE(16, 34);
  out.write('data', 36);
  out.writeUInt32LE(frames * 2, 40);
  const beat = 60 / bpm;
  for (let i = 0; i < frames; ++i) {
    const t = i / rate, k = t % beat;
    const kick = Math.exp(-k * 25) * Math.sin(2 * Math.PI * (60 + 120 * Math.exp(-k * 40)) * k);
    const v = Math.max(-1, Math.min(1, 0.8 * kick + 0.1 * Math.sin(2 * Math.PI * 220 * t)));
    out.writeInt16LE(Math.round(v * 32000), 44 + i * 2);
  }
  return out;
}

const report = {};
try {
  // ---- the phone's own layout, and the first tap ----
  {
    const {page, log} = await openPage('');
    const layout = await page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return {x: r.left, y: r.top, w: r.width, h: r.height, bw: Module.canvas.width, bh: Module.canvas.height,
              overlay: !document.getElementById('start').classList.contains('hidden')};
    });
    check(layout.x === 0 && layout.y === 0 && layout.w === 412 && layout.h === 915,
          `the canvas fills the phone's screen (${layout.w}×${layout.h} at ${layout.x},${layout.y})`);
    check(layout.bw === 1082 && layout.bh === 2402,
          `its drawing buffer has the screen's device pixels (${layout.bw}×${layout.bh})`);
    check(layout.overlay, 'a "tap to start" overlay waits for the first tap');
    await page.screenshot({path: path.join(outDir, 'phone-before-tap.png')});
    await page.touchscreen.tap(206, 457);
    const started = await waitFor(page, () => document.getElementById('start').classList.contains('hidden') &&
                                             Module.tamsineAudio.ctx.state === 'running', null, 5000)
                          .then(() => true, () => false);
    check(started, 'the first tap hides the overlay and starts the sound');
    await sleep(500);
    await page.screenshot({path: path.join(outDir, 'phone-start.png')});
    check(log.errors.length === 0, `no console error on the phone page ${log.errors.join(' | ')}`);
    // A wide screen: the 9:16 frame between bars.
    await page.setViewport({width: 1280, height: 720, deviceScaleFactor: 1});
    await sleep(300);
    const wide = await page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return {x: r.left, w: r.width, h: r.height};
    });
    check(Math.abs(wide.w - 405) < 1 && wide.h === 720 && Math.abs(wide.x - 437.5) < 1,
          `a wide screen keeps the 9:16 frame in the middle (${wide.w}×${wide.h} at x ${wide.x})`);
    await page.close();
  }

  // ---- the play-through: taps through the screens, then the bot plays the song ----
  const {page, log} = await openPage(`?size=1080x1920&args=${encodeURIComponent('--autoplay')}`);
  report.firstFrameMs = await page.evaluate(() => window.tamsineFirstFrameMs);
  await page.touchscreen.tap(206, 457);
  await waitFor(page, () => Module.tamsineAudio.ctx.state === 'running', null, 5000);
  const moments = {};
  await waitFor(page, () => Module._tamsine_web_game_seconds() >= 1.5);
  moments.start = await capture(page, path.join(outDir, 'web-start.png'));
  const startTap = await tapButton(page, 'StartBtn');
  await waitFor(page, hasButton, 'TitleBtn');
  await waitFor(page, (t) => Module._tamsine_web_game_seconds() >= t, startTap + 2.0);
  moments.title = await capture(page, path.join(outDir, 'web-title.png'));
  const titleTap = await tapButton(page, 'TitleBtn');
  await waitFor(page, hasButton, 'HitBtn');
  await waitFor(page, (t) => Module._tamsine_web_game_seconds() >= t, titleTap + 6.0);
  moments.game = await capture(page, path.join(outDir, 'web-game.png'));
  await page.screenshot({path: path.join(outDir, 'phone-game.png')});
  const summary = await waitFor(page, () => window.tamsineSummary, null, 240000)
                        .then(() => page.evaluate(() => window.tamsineSummary), () => null);
  await page.screenshot({path: path.join(outDir, 'phone-end.png')});
  report.summary = summary || log.lines.find((l) => l.startsWith('summary:')) || '';
  report.web = log.lines.find((l) => l.startsWith('web:')) || '';
  check(log.errors.length === 0, `no console error during the play-through ${log.errors.join(' | ')}`);
  await page.close();

  // ---- the desktop's headless run of the same taps, and its pictures of the same moments ----
  const f = (t) => t.toFixed(3);
  const desktop = execFileSync(game, [
    '--headless', '--autoplay', '--log', '/dev/null',
    '--click', `StartBtn@${f(startTap)}`, '--click', `TitleBtn@${f(titleTap)}`,
    '--screenshot', `${f(moments.start)}:${path.join(outDir, 'desktop-start.png')}`,
    '--screenshot', `${f(moments.title)}:${path.join(outDir, 'desktop-title.png')}`,
    '--screenshot', `${f(moments.game)}:${path.join(outDir, 'desktop-game.png')}`,
  ], {encoding: 'utf8'});
  report.desktopSummary = desktop.split('\n').find((l) => l.startsWith('summary:')) || '';
  const field = (line, key) => (new RegExp(`${key}=(\\S+)`).exec(line) || [])[1];
  check(field(report.summary, 'outcome') === 'won', `the bot wins the song in the page (${report.summary})`);
  check(field(report.summary, 'score') !== undefined &&
        field(report.summary, 'score') === field(report.desktopSummary, 'score') &&
        field(report.desktopSummary, 'outcome') === 'won',
        `with the desktop's score (${report.desktopSummary})`);

  report.pictures = {};
  for (const screen of ['start', 'title', 'game']) {
    const web = decodePng(fs.readFileSync(path.join(outDir, `web-${screen}.png`)));
    const ref = decodePng(fs.readFileSync(path.join(outDir, `desktop-${screen}.png`)));
    const d = comparePictures(web, ref);
    report.pictures[screen] = d;
    check(d.differingShare <= pictureLimits[screen],
          `the ${screen} screen at ${moments[screen].toFixed(2)} s matches the desktop's render ` +
          `(${(d.differingShare * 100).toFixed(2)}% of pixels differ, limit ${pictureLimits[screen] * 100}%; ` +
          `mean difference ${d.meanDifference.toFixed(2)})`);
  }

  // ---- a song of the player's own: picked, analysed in a worker, played; a bad file named ----
  {
    // --verbose: the song list's and the analysis's lines reach the console.
    const {page, log} = await openPage(`?size=1080x1920&args=${encodeURIComponent('--autoplay --verbose')}`);
    await page.touchscreen.tap(206, 457);
    await waitFor(page, () => Module.tamsineAudio.ctx.state === 'running', null, 5000);
    await waitFor(page, () => Module._tamsine_web_game_seconds() >= 1.0);
    await tapButton(page, 'StartBtn');
    await waitFor(page, hasButton, 'SongsBtn');
    const notice = () => page.evaluate(() => document.getElementById('notice').textContent);
    const picker = await page.$('#song-file');
    const songs = fs.mkdtempSync(path.join(os.tmpdir(), 'tamsine-songs-'));
    fs.writeFileSync(path.join(songs, 'not-music.mp3'), Buffer.from('these bytes are no sound at all\n'.repeat(64)));
    fs.writeFileSync(path.join(songs, 'drum-loop.wav'), drumLoopWav(30, 120));
    await picker.uploadFile(path.join(songs, 'not-music.mp3'));
    await waitFor(page, () => /not-music\.mp3/.test(document.getElementById('notice').textContent) &&
                              /Cannot/.test(document.getElementById('notice').textContent));
    check(/Cannot play "not-music\.mp3"/.test(await notice()), `a file the browser cannot decode is named (${await notice()})`);
    check(!log.lines.some((l) => /Song added/.test(l)) &&
          (await page.evaluate(() => Module.ccall('tamsine_web_button_centre', 'number', ['string'], ['SongsBtn']))) >= 0,
          'and nothing else changes: no song is added, the title screen stays');
    await picker.uploadFile(path.join(songs, 'drum-loop.wav'));
    await waitFor(page, () => /is in your songs/.test(document.getElementById('notice').textContent));
    // The page hands the file over at once; the game takes it in with its next frame.
    check(await waitForLine(log, /Song added: .*drum-loop\.wav/), `a picked song joins the song list (${await notice()})`);
    await tapButton(page, 'SongsBtn');
    await waitFor(page, hasButton, 'PlayBtn');
    await page.keyboard.press('ArrowDown');  // the built-in song is first, the picked one next
    await sleep(300);
    await tapButton(page, 'PlayBtn');
    const analysed = await waitFor(page, hasButton, 'HitBtn', 60000).then(() => true, () => false);
    const workers = page.workers().map((w) => w.url());
    const progress = await page.evaluate(() => Module.tamsineAnalysisProgress || []);
    check(analysed && (await waitForLine(log, /Song analysis: done for .*drum-loop\.wav/)),
          'the picked song is analysed and its level opens');
    check(workers.some((u) => /analyser-worker\.js$/.test(u)) && progress.length >= 10 &&
          progress.every((f, i) => f > 0 && f <= 1 && (i === 0 || f >= progress[i - 1])),
          `the analysis ran in a worker and its progress reached the page (${progress.length} steps, ` +
          `last ${progress.length ? progress[progress.length - 1].toFixed(2) : 'none'}; workers: ${workers.join(', ')})`);
    const own = await waitFor(page, () => window.tamsineSummary, null, 90000)
                      .then(() => page.evaluate(() => window.tamsineSummary), () => '');
    check(/outcome=won/.test(own) && Number((/score=(\d+)/.exec(own) || [])[1]) > 0,
          `the bot wins the picked song's level (${own})`);
    check(log.errors.length === 0, `no console error with the player's songs ${log.errors.join(' | ')}`);
    fs.rmSync(songs, {recursive: true, force: true});
    await page.close();
  }
} catch (e) {
  check(false, `the test ran to its end (${e.stack || e})`);
} finally {
  await shutDown();
}

// ---- the goals ----
const seconds = (Date.now() - began) / 1000;
const cpu = Number((/play_cpu_ms_mean=(\S+)/.exec(report.web || '') || [])[1]);
const cpu95 = Number((/play_cpu_ms_p95=(\S+)/.exec(report.web || '') || [])[1]);
const rows = [
  ['Transfer size of the page, gzip -9', `${(transferBytes / 1e6).toFixed(2)} MB`, '≤ 6 MB',
   transferBytes <= goals.transferBytes],
  ['Load to first frame, headless Chromium', `${report.firstFrameMs ?? '?'} ms`, '≤ 1500 ms',
   report.firstFrameMs !== undefined && report.firstFrameMs <= goals.firstFrameMs],
  ['Main-thread time per frame while playing (mean, p95)', `${cpu} ms, ${cpu95} ms`, '≤ 4 ms',
   cpu <= goals.cpuMsPerFrame],
  ['Autoplay play-through in the page', report.summary || 'none', 'won, desktop score',
   !failures.some((f) => f.startsWith('the bot') || f.startsWith("with the desktop's"))],
  ['Browser test time', `${seconds.toFixed(0)} s`, '< 300 s', seconds < goals.testSeconds],
];
const table = ['| Measure | Figure | Goal | Met |', '|---|---|---|---|',
               ...rows.map((r) => `| ${r[0]} | ${r[1]} | ${r[2]} | ${r[3] ? 'yes' : 'no'} |`)].join('\n');
console.log(`\n${table}\n`);
if (report.web) console.log(report.web);
fs.writeFileSync(path.join(outDir, 'report.md'), `${table}\n\n${report.web || ''}\n`);
console.log(`web: ${passed} passed, ${failures.length} failed`);
process.exit(failures.length === 0 ? 0 : 1);
