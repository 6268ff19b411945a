// The page's script, written into index.html (allowed by its hash) after the panel, so that it
// runs as soon as the panel is parsed, before any file of the game has arrived. It hands the
// page's events to the game (lemvaro.wasm) and carries out what the game asks of the page's
// elements. Every rule of the game is in the core: which letter a key means, what a held key
// does, how the clock counts, what a tile is called, where the panel stands and how big it is
// drawn, which control keeps the focus, whose a taken key's release is, when the page may
// make a sound, and whether leaving asks first. The script asks, and carries out the answer.
//
// The load, in order:
// 1. The first board: the page opens on a picture of the board drawn at build time, and the
//    focus goes to start once the page's load has settled. A press on start from now on is
//    kept, for the game to start as soon as it is ready.
// 2. The WebAssembly, at once, beside the first board: lemvaro.wasm fetched (the copy of the
//    page's own build, named by its digest) and compiled as it arrives, off the page's main
//    thread; and the core's loader, lemvaro.js (likewise named), which defines createCore. The
//    core is made from the compiled module as soon as both are there.
// 3. The game, once the frame with the first board is drawn (drawing the game holds up no
//    first frame): the panel placed for the viewport, the game opened and its board drawn
//    over the picture, which then goes; the page's events handed to the core from then.
// 4. The failure path, one place (failed): a file that does not arrive (missing, refused,
//    altered, or no network), or a game that fails as it starts, is said on the page in plain
//    words, with a button to try again, instead of a board that never answers.
// 5. After the board: the keyboard layout, the app's manifest, and the service worker that
//    keeps the page's files for playing offline.
//
// Everything the parts share is one object, `page`, handed to each. The page's state shows on
// the panel as data-load: "loading", then "ready" or "failed".
'use strict';
{
    const byId = (id) => document.getElementById(id);
    const page = {
        script: document.currentScript, // names lemvaro.js and lemvaro.wasm by their digests
        window: byId('window'),
        start: byId('start'), // "start"; holds the keyboard focus
        clock: byId('clock'),
        message: byId('message'), // "Congratulations!"
        credit: byId('credit'),
        failure: byId('failure'),
        retry: byId('retry'),
        board: byId('board').getContext('2d'), // the tiles' pictures
        tiles: [...byId('window').querySelectorAll('.tile')], // cell k's presses and name
        load: 'loading', // then 'ready' or 'failed'
        kept: false, // start was pressed while the game was on its way
        focusTarget: null, // the control to have the focus once the load has settled
        settled: false,
        core: null, // the game, once made
        pictures: [], // picture v as pixels, drawn by the core
        timer: 0, // the tick the core asked for
        audio: null, // made on the first input
    };
    page.window.dataset.load = page.load;

    // 1. The first board, the focus, and a press kept while the game loads.

    // The focus goes to a control once the page's load has settled: a screen reader told of a
    // focus inside the application while the document still loads, or as its load event runs,
    // no longer says the page's name. Settled is the load event over (the navigation's
    // loadEventEnd set, which it is only once every load handler has run) and a frame drawn
    // since, the browser handing its accessibility tree's changes on with its frames.
    function focus(page, element) {
        page.focusTarget = element;
        if (page.settled)
            element.focus({ preventScroll: true });
    }
    function settleFocus(page) {
        const loadOver = () => document.readyState === 'complete' &&
            (performance.getEntriesByType?.('navigation')[0]?.loadEventEnd ?? 1) > 0;
        const settle = () => {
            if (!loadOver()) {
                setTimeout(settle);
                return;
            }
            requestAnimationFrame(() => setTimeout(() => {
                page.settled = true;
                page.focusTarget?.focus({ preventScroll: true });
            }));
        };
        if (document.readyState === 'complete')
            settle();
        else
            addEventListener('load', () => setTimeout(settle), { once: true });
    }

    // Resolves once the frame with the first board's picture is drawn, so that drawing the
    // game's pictures does not hold up that first frame: the game draws in a frame after it.
    // (Waiting for the picture to be reported painted, where a browser reports it, held the
    // game up well after the frame had been shown.) A page that draws no frame (not shown)
    // holds nothing up for long.
    function firstBoardShown() {
        return new Promise((resolve) => {
            requestAnimationFrame(() => setTimeout(resolve));
            setTimeout(resolve, 500);
        });
    }

    // 2. The WebAssembly, compiled as it arrives: the copy of the page's own build (a copy of
    // any other is refused, never run with this script).
    function compileGame(page) {
        const fetchWasm = () => fetch('lemvaro.wasm', { integrity: page.script.dataset.wasm });
        return WebAssembly.compileStreaming(fetchWasm())
            .catch(() => fetchWasm().then((r) => r.arrayBuffer()).then(WebAssembly.compile))
            .catch(() => { throw new FileFailed('lemvaro.wasm'); });
    }

    // The core's loader, lemvaro.js, likewise of the page's own build: its createCore.
    function loadCore(page) {
        return new Promise((resolve, reject) => {
            const script = document.createElement('script');
            script.src = 'lemvaro.js';
            script.integrity = page.script.dataset.game;
            script.onload = () => resolve(window.createCore);
            script.onerror = () => reject(new FileFailed('lemvaro.js'));
            document.body.append(script);
        });
    }

    // 4. The failure path: a file of the game that did not arrive, or anything else thrown as
    // the game started. What was thrown is kept on the panel (data-error) for a test to tell.
    class FileFailed extends Error {
        constructor(file) {
            super(`${file} did not arrive`);
            this.file = file;
        }
    }
    function failed(page, error) {
        if (page.load !== 'loading')
            return;
        page.load = page.window.dataset.load = 'failed';
        page.start.removeEventListener('click', page.keep);
        const file = error instanceof FileFailed ? error.file : null;
        if (!file)
            page.failure.dataset.error = String(error);
        page.window.classList.add('failed');
        byId('firstBoard')?.remove();
        page.start.hidden = true;
        page.retry.hidden = false;
        focus(page, page.retry);
        page.failure.textContent = file
            ? `The game could not be loaded: its file ${file} did not arrive. Check the ` +
              'connection, then try again.'
            : 'The game could not be started in this browser. Please try again.';
    }

    // 3. The game.

    // The beep: a short tone. The audio context is made on an input that the core says wakes
    // it (inputHappened), since a page may only start sound after a user gesture.
    function wakeAudio(page) {
        if (!page.audio && window.AudioContext)
            page.audio = new AudioContext();
        if (page.audio && page.audio.state === 'suspended')
            page.audio.resume().catch(() => {});
    }
    // An input of the player's, by its event's type: the audio woken where the core says.
    function inputHappened(page, type) {
        if (page.core.ccall('inputHappened', 'number', ['string'], [type]))
            wakeAudio(page);
    }
    function beep(page) {
        const audio = page.audio;
        if (!audio)
            return;
        const t = audio.currentTime;
        const tone = audio.createOscillator();
        const gain = audio.createGain();
        tone.frequency.value = 880;
        gain.gain.setValueAtTime(0.2, t);
        gain.gain.exponentialRampToValueAtTime(0.001, t + 0.15);
        tone.connect(gain).connect(audio.destination);
        tone.start(t);
        tone.stop(t + 0.15);
    }

    // What the browser says about contrast: the player's wish for more, and where it forces
    // the system's colours, those colours, read from CSS's system colours as they are now (an
    // element that keeps its own colours reads them unforced). Read only while they are forced:
    // each is a style lookup, and the page's load has none to spare.
    const moreContrast = matchMedia('(prefers-contrast: more)');
    const forcedColours = matchMedia('(forced-colors: active)');
    function systemColour(name) {
        const probe = document.createElement('div');
        probe.hidden = true;
        probe.style.setProperty('forced-color-adjust', 'none');
        probe.style.color = name;
        document.body.append(probe);
        const [r, g, b] = getComputedStyle(probe).color.match(/[\d.]+/g).map(Number);
        probe.remove();
        return (r << 16) | (g << 8) | b;
    }
    function contrastChanged(page) {
        const forced = forcedColours.matches;
        page.core._contrastChanged(moreContrast.matches, forced,
                                   ...['Canvas', 'CanvasText', 'ButtonFace', 'ButtonText',
                                       'Highlight'].map((name) => forced ? systemColour(name) : 0));
    }

    // What the core asks of the page's elements (page.cpp's js* functions, as Module.view).
    function viewOf(page) {
        const measure = document.createElement('canvas').getContext('2d'); // in a font named
        const board = page.board;
        return {
            placePanel(left, top, scale, boardLeft, boardTop, width, height, ratio) {
                page.window.style.left = `${left}px`;
                page.window.style.top = `${top}px`;
                page.window.style.setProperty('--s', scale);
                board.canvas.style.transform =
                    `translate(${boardLeft}px, ${boardTop}px) scale(${1 / ratio})`;
                board.canvas.width = width; // which clears it
                board.canvas.height = height;
            },
            setPicture(v, address, side) {
                const bytes = new Uint8ClampedArray(page.core.HEAPU8.buffer, address,
                                                    side * side * 4);
                page.pictures[v] = new ImageData(bytes.slice(), side, side);
            },
            showTilePicture(k, v, x, y, name) {
                board.putImageData(page.pictures[v], x, y);
                page.tiles[k].setAttribute('aria-label', name);
            },
            setTileVisible(k, visible, x, y, side) {
                page.tiles[k].style.visibility = visible ? '' : 'hidden';
                if (!visible)
                    board.clearRect(x, y, side, side);
            },
            setClockText(text) { page.clock.textContent = text; },
            setMessageText(text) { page.message.textContent = text; },
            // One tick at a time, with the page's monotonic time.
            scheduleTick(ms) {
                clearTimeout(page.timer);
                page.timer = ms < 0 ? 0 : setTimeout(() => {
                    page.timer = 0;
                    page.core._tick(performance.now());
                }, ms);
            },
            beep: () => beep(page),
            textWidth(font, text) {
                measure.font = font;
                return measure.measureText(text).width;
            },
            setFontPixels(id, pixels) { byId(id).style.fontSize = `${pixels}px`; },
            // The look the core chose: its colours over the style sheet's, or the sheet's own.
            setLook(standard, window, clock, message, credit, button, buttonText) {
                page.window.classList.toggle('contrast', !standard);
                const paint = (element, properties) => Object.entries(properties).forEach(
                    ([name, value]) => element.style.setProperty(name, standard ? '' : value));
                paint(page.window, { background: window });
                paint(page.clock, { background: window, color: clock });
                paint(page.message, { background: window, color: message });
                paint(page.credit, { background: window, color: credit });
                paint(page.start, { background: button, color: buttonText,
                                    border: `2px solid ${buttonText}` });
            },
        };
    }

    // The viewport, whenever it changes (a resize, a zoom, a turn of the phone, a move to
    // another screen): the core places the panel and draws its pictures for it.
    const coarse = matchMedia('(pointer: coarse)');
    function resize(page) {
        const ratio = window.devicePixelRatio || 1;
        page.core._viewportChanged(innerWidth, innerHeight, ratio, coarse.matches);
        page.ratioQuery?.removeEventListener('change', page.resize);
        page.ratioQuery = matchMedia(`(resolution: ${ratio}dppx)`); // kept, to keep listening
        page.ratioQuery.addEventListener('change', page.resize);
    }

    // The keyboard layout, where the browser tells it, for the core to judge what a key means;
    // asked again whenever the page comes back, as the player may have switched layouts.
    function readLayout(page) {
        navigator.keyboard?.getLayoutMap?.().then((map) => {
            page.core.ccall('keyboardLayout', null, ['string'],
                            [[...map].map(([code, key]) => `${code}\t${key}`).join('\n')]);
        }, () => {});
    }

    // The page's events, handed to the core.
    function listen(page) {
        const core = page.core;
        addEventListener('resize', page.resize);
        coarse.addEventListener('change', page.resize);
        moreContrast.addEventListener('change', () => contrastChanged(page));
        forcedColours.addEventListener('change', () => contrastChanged(page));
        // Every pointer event on a tile goes to the core, which says what presses it and which
        // events' default actions the page prevents (the focus leaving "start", a menu, a side
        // button's move through the history). A move matters only where a button of a chord
        // goes down or up.
        const pointerEvents = ['pointerdown', 'pointermove', 'pointerup', 'mousedown', 'mouseup',
                               'click', 'auxclick', 'dblclick', 'contextmenu'];
        page.tiles.forEach((t, k) => pointerEvents.forEach((type) => t.addEventListener(type,
                                                                                       (event) => {
            if (type === 'pointermove' && event.button < 0)
                return;
            // Whatever pressed it (a pointer, a finger, a screen reader's click), a press may
            // bring the win's sound.
            inputHappened(page, type);
            if (core.ccall('pointerDown', 'number',
                           ['number', 'string', 'number', 'number', 'number', 'string'],
                           [k, type, event.button, event.buttons, event.detail,
                            event.pointerType ?? 'mouse']))
                event.preventDefault();
        })));
        // A press anywhere but on "start" leaves the focus where it is; no long-press menu.
        document.addEventListener('mousedown', (event) => {
            if (!core._pressMovesFocus(event.target === page.start))
                event.preventDefault();
        });
        page.window.addEventListener('contextmenu', (event) => event.preventDefault());
        page.start.addEventListener('click', () => {
            inputHappened(page, 'start');
            core._startGame(performance.now());
        });
        // "start" is the panel's only control and keeps the keyboard focus: a focus lost inside
        // the page comes back to it. When the page itself loses the focus (another window, the
        // address bar) it is left alone; the browser gives it back on return.
        page.start.addEventListener('blur', () => setTimeout(() => {
            if (core._focusGoesToStart(document.hasFocus(), document.activeElement === page.start))
                page.start.focus({ preventScroll: true });
        }));
        addEventListener('focus', () => readLayout(page));
        // The release of a key the core took is the page's too: Firefox clicks a focused
        // button on Space's release even when its press was taken, which would start a second
        // game.
        document.addEventListener('keydown', (event) => {
            inputHappened(page, 'keydown');
            const consumed = core.ccall('keyDown', 'number',
                ['string', 'string', 'number', 'number', 'number', 'number', 'number', 'number',
                 'number', 'number', 'number'],
                [event.key, event.code, event.keyCode, event.shiftKey, event.ctrlKey,
                 event.altKey, event.metaKey, event.getModifierState('AltGraph'), event.repeat,
                 event.isComposing, performance.now()]);
            if (consumed)
                event.preventDefault();
        });
        document.addEventListener('keyup', (event) => {
            if (core.ccall('keyUp', 'number', ['string'], [event.code]))
                event.preventDefault();
        });
        // Leaving or reloading the page asks first while a game is running.
        addEventListener('beforeunload', (event) => {
            if (core._leavingAsksFirst()) {
                event.preventDefault();
                event.returnValue = '';
            }
        });
        // A face that arrives after the page has loaded is another width: the core fits the
        // labels again.
        document.fonts.addEventListener('loadingdone', () => core._fontsChanged());
    }

    // The core made from the compiled module with the loader's imports.
    async function makeCore(page, createCore, compiled) {
        const instantiateWasm = (imports, receive) => {
            WebAssembly.instantiate(compiled, imports).then(
                receive, () => failed(page, new FileFailed('lemvaro.wasm')));
            return {};
        };
        page.core = await createCore({ view: viewOf(page), instantiateWasm });
    }

    // The game opened, its board drawn, and the page's events its.
    function openGame(page) {
        // The first placing and the fonts' fit.
        page.resize = () => resize(page);
        resize(page);
        page.core._openPage();
        contrastChanged(page);
        listen(page);
        // The board is the game's own now: the picture under it goes, so that a hidden tile
        // shows the panel, and the tiles take presses.
        byId('firstBoard')?.remove();
        byId('tiles').hidden = false;
        page.load = page.window.dataset.load = 'ready';
        page.start.removeEventListener('click', page.keep);
        // A press on start while the game was on its way starts it now, and may bring the
        // win's sound like any other.
        if (page.kept) {
            inputHappened(page, 'kept-start');
            page.core._startGame(performance.now());
        }
        // The focus, once the page has loaded (see focus).
        focus(page, page.start);
        performance.mark('lemvaro-board');
    }

    // 5. After the board: the layout, the app's manifest, which a browser reads to offer the
    // game as an app, and the service worker.
    function afterTheBoard(page) {
        readLayout(page);
        const manifest = document.createElement('link');
        manifest.rel = 'manifest';
        manifest.href = 'manifest.webmanifest';
        document.head.append(manifest);
        navigator.serviceWorker?.register('sw.js').catch(() => {});
    }

    // The load, in the order above.
    page.keep = () => { page.kept = true; };
    page.start.addEventListener('click', page.keep);
    page.retry.addEventListener('click', () => location.reload());
    settleFocus(page);
    // The focus on start as soon as the load allows, given here rather than by autofocus,
    // which would scroll a small viewport away from the panel's top left corner.
    focus(page, page.start);
    const compiled = compileGame(page);
    const core = loadCore(page);
    const shown = firstBoardShown();
    const made = Promise.all([core, compiled])
        .then(([createCore, module]) => makeCore(page, createCore, module));
    Promise.all([made, shown])
        .then(() => openGame(page))
        .then(() => afterTheBoard(page), (error) => failed(page, error));
}
