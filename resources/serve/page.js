// SPDX-License-Identifier: GPL-3.0-or-later
// Added to every served page: links, form submits and location changes whose target holds
// "$" go to the pupil's session through the frame instead of being followed.
'use strict';
(() => {
  const frame = window.parent !== window ? window.parent : null;
  const chainOf = (target) => {
    const at = target.indexOf('$');
    return at >= 0 ? target.slice(at + 1) + ',' : null;
  };
  const send = (target) => {
    const chain = chainOf(target);
    if (chain === null || !frame || !frame.norvixRun) return false;
    frame.norvixRun(chain);
    return true;
  };
  document.addEventListener('click', (event) => {
    const link = event.target.closest && event.target.closest('a[href]');
    if (!link) return;
    const href = link.getAttribute('href');
    if (href.includes('$') && send(href)) event.preventDefault();
  }, true);
  document.addEventListener('submit', (event) => {
    const action = event.target.getAttribute('action') || '';
    if (action.includes('$') && send(action)) event.preventDefault();
  }, true);
  // location.href = "$..." in the page's own script: the Navigation API sees it first
  // where the browser has it; elsewhere the server answers the "$" address itself.
  if (window.navigation) {
    window.navigation.addEventListener('navigate', (event) => {
      const target = decodeURIComponent(new URL(event.destination.url).pathname);
      if (target.includes('$') && event.cancelable && send(target)) event.preventDefault();
    });
  }
})();
