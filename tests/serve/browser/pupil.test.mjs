// SPDX-License-Identifier: GPL-3.0-or-later
// A pupil's tablet in a real browser (Debian's chromium, headless) against norvix --serve on
// a copy of the sample book: join, walk the tags, answer the quiz wrong and right with the
// feedback in view, the record in the history page and in the record file.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {spawn, execFileSync} from 'node:child_process';
import {createRequire} from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const build = process.env.NORVIX_BUILD_DIR;
const source = process.env.NORVIX_SOURCE_DIR;
const shots = process.env.NORVIX_SHOTS || path.join(build, 'screenshots', 'serve');
const require = createRequire(path.join(process.env.NORVIX_NODE_MODULES || '.', 'x.js'));

function findChromium() {
  if (process.env.NORVIX_CHROMIUM) return process.env.NORVIX_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  return null;
}

let chromium;
try {
  ({chromium} = require('playwright-core'));
} catch {
  chromium = null;
}
const executablePath = findChromium();
const skip = !chromium || !executablePath ? 'playwright-core or chromium missing' : false;

let work;
let server;
let address;
let code;
let teacher;
let browser;

before(async () => {
  if (skip) return;
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'norvix-browser-'));
  fs.cpSync(path.join(source, 'examples', 'Sample'), path.join(work, 'Sample'), {recursive: true});
  server = spawn(path.join(build, 'src', 'app', 'norvix'),
                 ['--serve', path.join(work, 'Sample'), '--listen', '127.0.0.1', '--port', '0'],
                 {env: {...process.env, XDG_STATE_HOME: path.join(work, 'state'), HOME: work}});
  let out = '';
  await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('server did not start: ' + out)), 10000);
    server.stdout.on('data', (data) => {
      out += data;
      const lines = out.split('\n');
      if (lines.length >= 4) {
        clearTimeout(timer);
        resolve();
      }
    });
  });
  [address, code, teacher] = out.split('\n');
  code = code.replace(/^クラスコード: /, '');
  teacher = teacher.replace(/^先生の画面: /, '');
  fs.mkdirSync(shots, {recursive: true});
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  browser = await chromium.launch({executablePath, headless: true, args});
});

after(async () => {
  if (browser) await browser.close();
  if (server) {
    server.kill('SIGTERM');
    await new Promise((resolve) => server.once('exit', resolve));
  }
  if (work) fs.rmSync(work, {recursive: true, force: true});
});

// The page frame once it shows a page whose address ends with name.
async function pageShowing(page, name) {
  await page.waitForFunction((wanted) => {
    const f = document.getElementById('page');
    return f.contentDocument && f.contentDocument.readyState === 'complete' &&
        decodeURIComponent(f.contentWindow.location.pathname).endsWith(wanted);
  }, name);
  return page.frame({name: 'page'});
}

// Whether the text's element lies inside the lower pane's visible part.
async function lowerShows(page, text) {
  return page.evaluate((wanted) => {
    const lower = document.getElementById('lower');
    if (lower.hidden) return false;
    const doc = lower.contentDocument;
    const element = [...doc.querySelectorAll('p')].find((p) => p.textContent.includes(wanted));
    if (!element) return false;
    const box = element.getBoundingClientRect();
    return box.top >= 0 && box.bottom <= lower.contentWindow.innerHeight;
  }, text);
}

async function join(name, viewport) {
  const context = await browser.newContext({viewport});
  const page = await context.newPage();
  await page.goto(address);
  await page.fill('#code', code);
  await page.fill('#name', name);
  await Promise.all([page.waitForURL(address), page.click('#join')]);
  return {context, page};
}

test('a pupil joins, walks the tags, answers the quiz and sees the record', {skip}, async () => {
  // The teacher's live page is open before the pupil joins.
  const teacherContext = await browser.newContext({viewport: {width: 1024, height: 768}});
  const teacherPage = await teacherContext.newPage();
  await teacherPage.goto(teacher);
  await teacherPage.waitForFunction(() => document.getElementById('state').textContent.includes('すぐに'));
  const {context, page} = await join('花子', {width: 1024, height: 768});
  await pageShowing(page, '01_はじめに.htm');
  const tagTexts = await page.locator('#tags button').allTextContents();
  assert.equal(tagTexts.length, 9);
  assert.match(tagTexts[0], /はじめに/);
  // Every control a finger touches is at least 44 px each way.
  for (const box of await page.locator('#tags button:visible, #bar button:visible').evaluateAll(
           (all) => all.map((b) => b.getBoundingClientRect())))
    assert.ok(box.width >= 44 && box.height >= 44, JSON.stringify(box));
  await page.screenshot({path: path.join(shots, 'first-page-1024x768.png')});

  // A "$NEXT" link in the page goes through the session.
  await (await pageShowing(page, '01_はじめに.htm')).click('a[href="$NEXT"]');
  await pageShowing(page, '02_葉.htm');
  assert.equal(await page.locator('#tags button[aria-selected="true"]').count(), 1);
  assert.match(await page.locator('#tags button[aria-selected="true"]').textContent(), /葉のつくり/);
  await page.locator('#tags button').nth(7).click();
  const quiz = await pageShowing(page, '08_確認テスト.htm');
  await page.waitForFunction(() => !document.getElementById('lower').hidden);

  await quiz.selectOption('select[name="葉脈"]', '気孔');
  await quiz.selectOption('select[name="根毛"]', '根毛');
  await quiz.click('input[value="決定"]');
  await assertEventually(() => lowerShows(page, '【△】'), 'wrong answer feedback in view');
  assert.equal(fs.readFileSync(path.join(work, 'Sample', 'history', '花子.txt'), 'latin1'),
               'sDAT[1]=-1\r\n');

  await quiz.selectOption('select[name="葉脈"]', '葉脈');
  await quiz.click('input[value="決定"]');
  await assertEventually(() => lowerShows(page, '【○】'), 'right answer feedback in view');
  await page.screenshot({path: path.join(shots, 'quiz-feedback-1024x768.png')});
  assert.equal(fs.readFileSync(path.join(work, 'Sample', 'history', '花子.txt'), 'latin1'),
               'sDAT[1]=0\r\n');

  await teacherPage.waitForFunction(() => {
    const row = document.querySelector('tr[data-learner="花子"]');
    return row && row.lastChild.textContent === '0';
  });
  await teacherPage.screenshot({path: path.join(shots, 'teacher-live-1024x768.png')});
  await teacherContext.close();

  // "次へ進む" in the lower pane's feedback is a "$NEXT" of the lower pane.
  await page.frame({name: 'lower'}).click('input[value="次へ進む"]');
  const history = await pageShowing(page, '09_history.html');
  assert.equal(await history.textContent('#score'), '0');
  await context.close();
});

test('the frame fits a tablet held upright', {skip}, async () => {
  const {context, page} = await join('Jiro', {width: 768, height: 1024});
  await pageShowing(page, '01_はじめに.htm');
  const layout = await page.evaluate(() => {
    const tags = document.getElementById('tags').getBoundingClientRect();
    const frame = document.getElementById('page').getBoundingClientRect();
    return {tagsBottom: tags.bottom, pageTop: frame.top, pageWidth: frame.width};
  });
  assert.ok(layout.pageTop >= layout.tagsBottom, JSON.stringify(layout));
  assert.ok(layout.pageWidth >= 760, JSON.stringify(layout));
  await page.screenshot({path: path.join(shots, 'first-page-768x1024.png')});
  await context.close();
});

// A book whose pages use every word a pupil's page may run, and one it may not.
function writeCommandBook(folder) {
  const page = (title, body) =>
    `<!DOCTYPE html><html><head><meta charset="utf-8"><title>${title}</title></head>` +
    `<body>${body}</body></html>`;
  fs.mkdirSync(path.join(folder, 'sub'), {recursive: true});
  fs.writeFileSync(path.join(folder, '01_start.html'), page('start',
      '<a id="next" href="$NEXT">next</a> <a id="go" href="$GO last">go</a> ' +
      '<a id="gosub" href="$GOSUB quiz">gosub</a> <a id="dir" href="$DIR sub">dir</a> ' +
      '<a id="out" href="$DIR ..">out</a> <a id="history" href="$DIR history">records</a>'));
  fs.writeFileSync(path.join(folder, '02_quiz.html'), page('quiz',
      '<a id="score" href="$+2,$&lt;1[_【×】][_【○】],$JS tally.txt n=+1,$HISJS q=+1">answer</a> ' +
      '<a id="return" href="$RETURN">return</a>' + '<br>'.repeat(80) +
      '<p>【○】 right</p>' + '<br>'.repeat(40) + '<p>【×】 wrong</p>' + '<br>'.repeat(40)));
  fs.writeFileSync(path.join(folder, '03_last.html'), page('last',
      '<form id="form" action="$BACK"><button id="back">back</button></form> ' +
      '<a id="home" href="$HOME">home</a>'));
  fs.writeFileSync(path.join(folder, 'sub', '01_inner.html'), page('inner', 'inner'));
}

test('every pupil-side word runs from a served page, a refused one says so', {skip}, async () => {
  const folder = path.join(work, 'Commands');
  writeCommandBook(folder);
  const other = spawn(path.join(build, 'src', 'app', 'norvix'),
                      ['--serve', folder, '--listen', '127.0.0.1', '--port', '0'],
                      {env: {...process.env, XDG_STATE_HOME: path.join(work, 'state'), HOME: work}});
  const out = await new Promise((resolve) => {
    let text = '';
    other.stdout.on('data', (data) => {
      text += data;
      if (text.split('\n').length >= 4) resolve(text);
    });
  });
  const [otherAddress, otherCode] = out.split('\n');
  try {
    const context = await browser.newContext({viewport: {width: 1024, height: 768}});
    const page = await context.newPage();
    await page.goto(otherAddress);
    await page.fill('#code', otherCode.replace(/^クラスコード: /, ''));
    await page.fill('#name', 'Ken');
    await Promise.all([page.waitForURL(otherAddress), page.click('#join')]);
    const start = await pageShowing(page, '01_start.html');
    await start.click('#go');
    const last = await pageShowing(page, '03_last.html');
    await last.click('#back'); // a form whose action holds "$"
    await pageShowing(page, '02_quiz.html');
    // GOSUB then RETURN comes back to the page that called.
    await page.locator('#tags button').nth(0).click();
    await (await pageShowing(page, '01_start.html')).click('#gosub');
    const quiz = await pageShowing(page, '02_quiz.html');
    // The GOSUB level lies on the level above: "はじめ" leads back.
    assert.equal(await page.locator('#up').isVisible(), true);
    await quiz.click('#score');
    await assertEventually(() => lowerShows(page, '【○】'), 'the else branch feedback in view');
    assert.equal(fs.readFileSync(path.join(folder, 'tally.txt'), 'utf8'), 'n=+1\r\n');
    assert.equal(fs.readFileSync(path.join(folder, 'history', 'Ken.txt'), 'utf8'), 'q=+1\r\n');
    await quiz.click('#return');
    await pageShowing(page, '01_start.html');
    // DIR opens a folder of the book as a level; "はじめ" leads back up.
    await (await pageShowing(page, '01_start.html')).click('#dir');
    await pageShowing(page, 'sub/01_inner.html');
    assert.equal(await page.locator('#up').isVisible(), true);
    await page.click('#up');
    // A folder outside the book, or the records' folder, is refused with the message.
    for (const [link, shown] of [['#out', 'DIR ..'], ['#history', 'DIR history']]) {
      await (await pageShowing(page, '01_start.html')).click(link);
      await page.waitForFunction((text) =>
        document.getElementById('notice').textContent.includes(text), shown);
      assert.match(await page.textContent('#notice'), new RegExp(`授業配信のページからは「${shown}」を実行できません`));
    }
    await page.screenshot({path: path.join(shots, 'refused-word-1024x768.png')});
    await (await pageShowing(page, '01_start.html')).click('#next');
    await pageShowing(page, '02_quiz.html');
    assert.equal(await page.textContent('#notice'), '');
    await context.close();
  } finally {
    other.kill('SIGTERM');
    await new Promise((resolve) => other.once('exit', resolve));
  }
});

async function assertEventually(check, what) {
  const end = Date.now() + 5000;
  while (Date.now() < end) {
    if (await check()) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.fail(what);
}
