// SPDX-License-Identifier: GPL-3.0-or-later
// The pupil's frame: tags, buttons, the page and the lower pane. Every step goes to the
// server, and the frame shows what the pupil's session answers.
'use strict';
const page = document.getElementById('page');
const lower = document.getElementById('lower');
const tags = document.getElementById('tags');
const notice = document.getElementById('notice');
let lastView = null;

async function ask(path, body) {
  const response = await fetch(path, {
    method: body === undefined ? 'GET' : 'POST',
    headers: {'Content-Type': 'application/json'},
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (response.status === 403) {
    location.href = '/';
    return;
  }
  show(await response.json());
}

function findText(frame, text) {
  const doc = frame.contentDocument;
  if (!doc || !doc.body || !text) return false;
  // Only text the pupil sees: a quiz's own script names its feedback marks too.
  const shown = {acceptNode: (node) => /^(SCRIPT|STYLE|NOSCRIPT|TEXTAREA)$/.test(
      node.parentElement.tagName) ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT};
  const walker = doc.createTreeWalker(doc.body, NodeFilter.SHOW_TEXT, shown);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const at = node.data.indexOf(text);
    if (at < 0) continue;
    const range = doc.createRange();
    range.setStart(node, at);
    range.setEnd(node, at + text.length);
    const selection = frame.contentWindow.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    node.parentElement.scrollIntoView({block: 'start'});
    return true;
  }
  return false;
}

function scrollLower(view) {
  if (!view.lowerFind) return;
  if (!findText(lower, view.lowerFind) && !findText(lower, view.lowerFallback))
    lower.contentWindow.scrollTo(0, lower.contentDocument.body.scrollHeight);
}

function show(view) {
  lastView = view;
  notice.textContent = view.notice || '';
  tags.replaceChildren(...view.tags.map((title, index) => {
    const button = document.createElement('button');
    button.textContent = title;
    if (view.tagHints[index]) button.title = view.tagHints[index];
    button.setAttribute('role', 'tab');
    button.setAttribute('aria-selected', String(index === view.currentTag));
    button.addEventListener('click', () => ask('/api/tag', {index}));
    return button;
  }));
  const selected = tags.children[view.currentTag];
  if (selected) selected.scrollIntoView({block: 'nearest', inline: 'nearest'});
  document.getElementById('up').hidden = !view.canGoUp;
  if (view.pageChanged || !page.getAttribute('src')) page.src = view.page;
  else if (view.pageToTop && page.contentWindow) page.contentWindow.scrollTo(0, 0);
  if (view.lower) {
    lower.hidden = false;
    lower.style.height = (view.lowerPerMille ? view.lowerPerMille / 10 : 30) + '%';
    const wanted = new URL(view.lower, location.href).pathname;
    if (lower.dataset.shown !== wanted) {
      lower.dataset.shown = wanted;
      lower.src = view.lower;
      lower.addEventListener('load', () => scrollLower(lastView), {once: true});
    } else {
      scrollLower(view);
    }
  } else {
    lower.hidden = true;
    delete lower.dataset.shown;
  }
}

// The served pages hand their "$" targets here (page.js).
window.norvixRun = (chain) => ask('/api/run', {chain});
window.addEventListener('message', (event) => {
  if (event.origin === location.origin && event.data && event.data.norvixView)
    show(event.data.norvixView);
});
document.getElementById('up').addEventListener('click', () => ask('/api/up', {}));
document.getElementById('back').addEventListener('click', () => page.contentWindow.history.back());
document.getElementById('forward').addEventListener('click', () => page.contentWindow.history.forward());
document.getElementById('refresh').addEventListener('click', () => page.contentWindow.location.reload());
ask('/api/view');
