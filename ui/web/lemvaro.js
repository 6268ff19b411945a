// The page's front end: hands the page's events to the game (lemvaro.wasm) and carries out
// what it asks of the page's elements. Every rule of the game is in the core: which letter a
// key means, what a held key does, how the clock counts, what a tile is called, where the
// panel stands and how big it is drawn. The build appends it to the core's loader, which
// defines createCore, in one module: the page's lemvaro.js.

const gameWindow = document.getElementById('window');
const startButton = document.getElementById('start'); // "start"; holds the keyboard focus
const clockLabel = document.getElementById('clock'); // the clock
const messageLabel = document.getElementById('message'); // "Congratulations!"
const creditLabel = document.getElementById('credit'); // the credit line
const board = document.getElementById('board').getContext('2d'); // the tiles' pictures
const tile = [...gameWindow.querySelectorAll('.tile')]; // tile(k): cell k's presses and name

const pictures = []; // pictures(v): picture v as pixels, drawn by the core

// The tick the core asked for: one at a time, with the page's monotonic time.
let timer = 0;
function scheduleTick(ms) {
    clearTimeout(timer);
    timer = ms < 0 ? 0 : setTimeout(() => {
        timer = 0;
        core._tick(performance.now());
    }, ms);
}

// The beep: a short tone. The audio context is made on the first press or key, since a
// page may only start sound after a user gesture.
let audio = null;
function wakeAudio() {
    if (!audio && window.AudioContext)
        audio = new AudioContext();
    if (audio && audio.state === 'suspended')
        audio.resume();
}
function beep() {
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

// What the browser says about contrast: the player's wish for more, and where it forces the
// system's colours, those colours, read from CSS's system colours as they are now (an
// element that keeps its own colours reads them unforced).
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
function contrastChanged() {
    core._contrastChanged(moreContrast.matches, forcedColours.matches,
                          ...['Canvas', 'CanvasText', 'ButtonFace', 'ButtonText', 'Highlight']
                              .map(systemColour));
}
moreContrast.addEventListener('change', contrastChanged);
forcedColours.addEventListener('change', contrastChanged);

// Text is measured in a font the core names.
const measure = document.createElement('canvas').getContext('2d');

const view = {
    placePanel(left, top, scale, boardLeft, boardTop, width, height, ratio) {
        gameWindow.style.left = `${left}px`;
        gameWindow.style.top = `${top}px`;
        gameWindow.style.setProperty('--s', scale);
        board.canvas.style.transform = `translate(${boardLeft}px, ${boardTop}px) scale(${1 / ratio})`;
        board.canvas.width = width; // which clears it
        board.canvas.height = height;
    },
    setPicture(v, address, side) {
        const bytes = new Uint8ClampedArray(core.HEAPU8.buffer, address, side * side * 4);
        pictures[v] = new ImageData(bytes.slice(), side, side);
    },
    showTilePicture(k, v, x, y, name) {
        board.putImageData(pictures[v], x, y);
        tile[k].setAttribute('aria-label', name);
    },
    setTileVisible(k, visible, x, y, side) {
        tile[k].style.visibility = visible ? '' : 'hidden';
        if (!visible)
            board.clearRect(x, y, side, side);
    },
    setClockText(text) { clockLabel.textContent = text; },
    setMessageText(text) { messageLabel.textContent = text; },
    scheduleTick,
    beep,
    textWidth(font, text) {
        measure.font = font;
        return measure.measureText(text).width;
    },
    setFontPixels(id, pixels) { document.getElementById(id).style.fontSize = `${pixels}px`; },
    // The look the core chose: its colours over the style sheet's, or the style sheet's own.
    setLook(standard, window, clock, message, credit, button, buttonText) {
        gameWindow.classList.toggle('contrast', !standard);
        const paint = (element, properties) => Object.entries(properties).forEach(
            ([name, value]) => element.style.setProperty(name, standard ? '' : value));
        paint(gameWindow, { background: window });
        paint(clockLabel, { background: window, color: clock });
        paint(messageLabel, { background: window, color: message });
        paint(creditLabel, { background: window, color: credit });
        paint(startButton, { background: button, color: buttonText,
                          border: `2px solid ${buttonText}` });
    },
};

// The module start.js began compiling, made an instance of with the loader's imports.
// One that does not arrive, or arrives damaged, is said on the page (loading.js).
function instantiateWasm(imports, receive) {
    lemvaroWasm.then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => receive(instance), () => lemvaroPage.failed('lemvaro.wasm'));
    return {};
}
const core = await createCore({ view, instantiateWasm });

// The viewport, whenever it changes (a resize, a zoom, a turn of the phone, a move to
// another screen): the core places the panel and draws its pictures for it.
const coarse = matchMedia('(pointer: coarse)');
let ratioQuery = null; // kept, so that it keeps listening
function resize() {
    const ratio = window.devicePixelRatio || 1;
    core._viewportChanged(innerWidth, innerHeight, ratio, coarse.matches);
    ratioQuery?.removeEventListener('change', resize);
    ratioQuery = matchMedia(`(resolution: ${ratio}dppx)`);
    ratioQuery.addEventListener('change', resize);
}
addEventListener('resize', resize);
coarse.addEventListener('change', resize);

// The keyboard layout, where the browser tells it, for the core to judge what a key means;
// asked again whenever the page comes back, as the player may have switched layouts.
function readLayout() {
    navigator.keyboard?.getLayoutMap?.().then((map) => {
        core.ccall('keyboardLayout', null, ['string'],
                   [[...map].map(([code, key]) => `${code}\t${key}`).join('\n')]);
    }, () => {});
}

// Every pointer event on a tile goes to the core, which says what presses it and which events'
// default actions the page prevents (the focus leaving "start", a menu, a side button's move
// through the history). A move matters only where a button of a chord goes down or up.
const pointerEvents = ['pointerdown', 'pointermove', 'pointerup', 'mousedown', 'mouseup', 'click',
                       'auxclick', 'dblclick', 'contextmenu'];
tile.forEach((t, k) => pointerEvents.forEach((type) => t.addEventListener(type, (event) => {
    if (type === 'pointermove' && event.button < 0)
        return;
    // Whatever pressed it (a pointer, a finger, a screen reader's click), a press may bring
    // the win's sound.
    if (type === 'pointerdown' || type === 'click')
        wakeAudio();
    if (core.ccall('pointerDown', 'number',
                   ['number', 'string', 'number', 'number', 'number', 'string'],
                   [k, type, event.button, event.buttons, event.detail,
                    event.pointerType ?? 'mouse']))
        event.preventDefault();
})));
// A press anywhere but on "start" leaves the focus where it is; no long-press menu.
document.addEventListener('mousedown', (event) => {
    if (event.target !== startButton)
        event.preventDefault();
});
gameWindow.addEventListener('contextmenu', (event) => event.preventDefault());
startButton.addEventListener('click', () => {
    wakeAudio();
    core._startGame(performance.now());
});
// "start" is the panel's only control and keeps the keyboard focus: a focus lost inside the
// page comes back to it. When the page itself loses the focus (another window, the address
// bar) it is left alone; the browser gives it back on return.
startButton.addEventListener('blur', () => setTimeout(() => {
    if (document.hasFocus() && document.activeElement !== startButton)
        startButton.focus({ preventScroll: true });
}));
addEventListener('focus', readLayout);
// The release of a key the core took is the page's too: Firefox clicks a focused button on
// Space's release even when its press was taken, which would start a second game.
const taken = new Set(); // the codes of keys the core took, until they are let go
document.addEventListener('keydown', (event) => {
    wakeAudio();
    const consumed = core.ccall('keyDown', 'number',
        ['string', 'string', 'number', 'number', 'number', 'number', 'number', 'number', 'number',
         'number', 'number'],
        [event.key, event.code, event.keyCode, event.shiftKey, event.ctrlKey, event.altKey,
         event.metaKey, event.getModifierState('AltGraph'), event.repeat, event.isComposing,
         performance.now()]);
    if (consumed) {
        event.preventDefault();
        taken.add(event.code);
    }
});
document.addEventListener('keyup', (event) => {
    if (taken.delete(event.code))
        event.preventDefault();
});
// Leaving or reloading the page asks first while a game is running.
addEventListener('beforeunload', (event) => {
    if (core._gameRunning()) {
        event.preventDefault();
        event.returnValue = '';
    }
});
// A face that arrives after the page has loaded is another width: the core fits the labels
// again.
document.fonts.addEventListener('loadingdone', () => core._fontsChanged());

// The first placing and the fonts' fit. Where the engine fails the game's code here, the page
// says so, with a way to try again, rather than keeping a picture of a board that never
// answers (some engines report no error thrown at a module's top level).
try {
    resize();
    core._openPage();
    contrastChanged();
} catch (error) {
    lemvaroPage.failed(null, error);
    throw error;
}
// The board is the game's own now: the picture under it goes, so that a hidden tile shows the
// panel, and the tiles take presses.
document.getElementById('firstBoard')?.remove();
document.getElementById('tiles').hidden = false;
// A press on start while the game was on its way starts it now.
if (lemvaroPage.ready())
    core._startGame(performance.now());
// The focus, given here rather than by autofocus, which would scroll a small viewport away
// from the panel's top left corner; once the page has loaded (loading.js).
lemvaroPage.focus(startButton);
performance.mark('lemvaro-board');

// After the first board: the layout; the app's manifest, which a browser reads to offer the
// game as an app; and the service worker that keeps the page's files for playing without the
// network.
readLayout();
const manifest = document.createElement('link');
manifest.rel = 'manifest';
manifest.href = 'manifest.webmanifest';
document.head.append(manifest);
navigator.serviceWorker?.register('sw.js').catch(() => {});
