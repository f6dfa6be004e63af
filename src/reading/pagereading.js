// SPDX-License-Identifier: GPL-3.0-or-later
// Furigana and the read-aloud highlight on a shown page. Runs in the program's own script
// world: it shares the document with the page's scripts but none of their variables.
if (!window.nvxReading) {
    window.nvxReading = (function () {
        // Text inside these is left alone: what a form, a quiz or a script reads from it
        // must stay as the page wrote it.
        const untouched = 'script,style,noscript,template,textarea,select,option,optgroup,' +
            'ruby,rt,rp,title,svg,math,[contenteditable=""],[contenteditable="true"],' +
            '[data-nvx-reading]';
        // Read aloud: all but the readings over words and what is never shown as text.
        const unread = 'script,style,noscript,template,textarea,select,option,optgroup,' +
            'rt,rp,title,svg,math,[data-nvx-reading]:not(ruby)';
        const kanji = /[\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff\u3005]/;
        const furigana = { groups: [], pending: [] };

        function textNodes(root, skip, accept) {
            const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT, {
                acceptNode(node) {
                    const parent = node.parentElement;
                    if (!parent || parent.closest(skip)) return NodeFilter.FILTER_REJECT;
                    return accept(node) ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_SKIP;
                }
            });
            const nodes = [];
            for (let n = walker.nextNode(); n; n = walker.nextNode()) nodes.push(n);
            return nodes;
        }

        // The texts that hold kanji; addFurigana gets the pieces for each, in this order.
        function furiganaTexts() {
            furigana.pending = document.body
                ? textNodes(document.body, untouched, (n) => kanji.test(n.data)) : [];
            return furigana.pending.map((n) => n.data);
        }

        // pieces[i]: [[text, reading], ...] for the i-th text, or null to leave it.
        function addFurigana(pieces) {
            let added = 0;
            furigana.pending.forEach((node, i) => {
                const parts = pieces[i];
                if (!parts || !node.isConnected || !node.parentNode) return;
                const made = [];
                for (const [text, reading] of parts) {
                    if (!reading) { made.push(document.createTextNode(text)); continue; }
                    const ruby = document.createElement('ruby');
                    ruby.setAttribute('data-nvx-reading', '');
                    ruby.append(text);
                    const open = document.createElement('rp'); open.textContent = '(';
                    const rt = document.createElement('rt'); rt.textContent = reading;
                    const close = document.createElement('rp'); close.textContent = ')';
                    ruby.append(open, rt, close);
                    made.push(ruby);
                    ++added;
                }
                node.replaceWith(...made);
                furigana.groups.push({ original: node, made });
            });
            furigana.pending = [];
            return added;
        }

        // The page as it was: its own text nodes back in their places.
        function removeFurigana() {
            for (const group of furigana.groups.reverse()) {
                const made = group.made.filter((n) => n.parentNode);
                if (!made.length) continue;
                made[0].parentNode.insertBefore(group.original, made[0]);
                made.forEach((n) => n.remove());
            }
            furigana.groups = [];
            return true;
        }

        const reading = { ranges: [], blocks: [] };
        const breaks = 'br,hr';

        function blockOf(node) {
            for (let el = node.parentElement; el; el = el.parentElement) {
                const display = getComputedStyle(el).display;
                if (!display.startsWith('inline') && !display.startsWith('ruby') &&
                    display !== 'contents') return el;
            }
            return document.body;
        }

        function shown(node) {
            const el = node.parentElement;
            return el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
        }

        // The visible text (or the selection's) as blocks: the text of each paragraph,
        // heading, cell... with the text nodes it came from.
        function readingBlocks() {
            const selection = getSelection();
            const within = selection.rangeCount && !selection.isCollapsed
                ? selection.getRangeAt(0) : null;
            reading.blocks = [];
            if (!document.body) return [];
            const nodes = textNodes(document.body, unread, (n) => /\S/.test(n.data) && shown(n) &&
                (!within || within.intersectsNode(n)));
            let block = null, blockElement = null, last = null;
            for (const node of nodes) {
                const element = blockOf(node);
                let broken = element !== blockElement;
                // A line break between two texts of one block ends a sentence too.
                if (!broken && last) {
                    const between = document.createRange();
                    between.setStartAfter(last);
                    between.setEndBefore(node);
                    const box = document.createElement('div');
                    box.append(between.cloneContents());
                    broken = box.querySelector(breaks) !== null;
                }
                if (broken) {
                    block = { text: '', pieces: [] };
                    reading.blocks.push(block);
                    blockElement = element;
                }
                let start = 0, end = node.data.length;
                if (within && node === within.startContainer) start = within.startOffset;
                if (within && node === within.endContainer) end = within.endOffset;
                block.pieces.push({ node, start, end, at: block.text.length });
                block.text += node.data.slice(start, end);
                last = node;
            }
            return reading.blocks.map((b) => b.text);
        }

        function positionIn(block, offset, atEnd) {
            for (const p of block.pieces) {
                const length = p.end - p.start;
                if (offset < p.at + length || (atEnd && offset === p.at + length))
                    return [p.node, p.start + offset - p.at];
            }
            const p = block.pieces[block.pieces.length - 1];
            return [p.node, p.end];
        }

        // spans: [[block, start, end], ...] as the sentences were cut.
        function setSentences(spans) {
            reading.ranges = spans.map(([b, start, end]) => {
                const block = reading.blocks[b];
                const range = document.createRange();
                range.setStart(...positionIn(block, start, false));
                range.setEnd(...positionIn(block, end, true));
                return range;
            });
            return reading.ranges.length;
        }

        let marks = null;
        function clearMark() {
            if (marks) marks.remove();
            marks = null;
            return true;
        }

        // Marks sentence i with boxes over its lines (nothing of the page's own changes)
        // and scrolls it into view; gives its place in the window.
        function mark(i) {
            clearMark();
            const range = reading.ranges[i];
            if (!range) return null;
            let box = range.getBoundingClientRect();
            if (box.top < 0 || box.bottom > innerHeight) {
                scrollBy(0, box.top - Math.max(0, (innerHeight - box.height) / 3));
                box = range.getBoundingClientRect();
            }
            marks = document.createElement('div');
            marks.setAttribute('data-nvx-reading', '');
            marks.setAttribute('aria-hidden', 'true');
            marks.style.cssText = 'position:absolute;left:0;top:0;width:0;height:0;' +
                'pointer-events:none;z-index:2147483647';
            for (const r of range.getClientRects()) {
                const m = document.createElement('div');
                m.style.cssText = 'position:absolute;background:rgba(255,200,0,0.45);' +
                    'border-bottom:3px solid #e08000;left:' + (r.left + scrollX) + 'px;top:' +
                    (r.top + scrollY) + 'px;width:' + r.width + 'px;height:' + r.height + 'px';
                marks.append(m);
            }
            document.documentElement.append(marks);
            return { top: box.top, bottom: box.bottom, left: box.left, right: box.right,
                text: range.toString() };
        }

        return { furiganaTexts, addFurigana, removeFurigana, readingBlocks, setSentences,
            mark, clearMark };
    })();
}
