// The page's front end: hands the page's events to the game (lemvaro-core.wasm) and carries
// out what it asks of the page's elements. Every rule of the game is in the core: which
// letter a key means, what a held key does, how the clock counts, what a tile is called.
import createCore from './lemvaro-core.js';

const form1 = document.getElementById('Form1');
const Command1 = document.getElementById('Command1'); // "start"; holds the keyboard focus
const jikan = document.getElementById('jikan'); // the clock
const Label2 = document.getElementById('Label2'); // "Congratulations!"
const tile = [...form1.querySelectorAll('.tile')]; // tile(k) shows cell k

let abc = []; // abc(v): picture v as pixels for the current device pixel ratio

// The tick the core asked for: one at a time, with the page's monotonic time.
let timer = 0;
function scheduleTick(ms) {
    clearTimeout(timer);
    timer = ms < 0 ? 0 : setTimeout(() => {
        timer = 0;
        core._Timer1_Timer(performance.now());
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

// Text is measured in the font an element has, at another pixel size.
const measure = document.createElement('canvas').getContext('2d');

const view = {
    showTilePicture(k, v, name) {
        tile[k].getContext('2d').putImageData(abc[v], 0, 0);
        tile[k].setAttribute('aria-label', name);
    },
    setTileVisible(k, visible) { tile[k].style.visibility = visible ? '' : 'hidden'; },
    setClockText(text) { jikan.textContent = text; },
    setMessageVisible(visible) { Label2.hidden = !visible; },
    scheduleTick,
    beep,
    textWidth(id, text, pixels) {
        const style = getComputedStyle(document.getElementById(id));
        measure.font = `${style.fontStyle} ${style.fontWeight} ${pixels}px ${style.fontFamily}`;
        return measure.measureText(text).width;
    },
    setFontPixels(id, pixels) { document.getElementById(id).style.fontSize = `${pixels}px`; },
};

const core = await createCore({ view });

// The panel centred in the viewport on whole pixels, where the browser would otherwise
// round each tile's half-pixel place on its own; at the top left where it does not fit, the
// page scrolling to the rest. (The page's style places it so before this runs.)
function centre() {
    const half = (room) => `${Math.max(0, Math.round(room / 2))}px`;
    const page = document.documentElement;
    form1.style.left = half(page.clientWidth - form1.offsetWidth);
    form1.style.top = half(page.clientHeight - form1.offsetHeight);
}
addEventListener('resize', () => {
    centre();
    if ((window.devicePixelRatio || 1) !== drawnFor)
        drawPictures(); // a zoom also resizes the viewport
});

// The pictures, drawn by the core for the screen's device pixel ratio, and drawn again
// when the ratio changes (zoom, a move to another screen).
function drawPictures() {
    const ratio = window.devicePixelRatio || 1;
    abc = [];
    for (let v = 0; v < tile.length; v++) {
        const address = core._picture(v, ratio);
        const side = core._pictureSide();
        const bytes = new Uint8ClampedArray(core.HEAPU8.buffer, address, side * side * 4);
        abc.push(new ImageData(bytes.slice(), side, side));
    }
    for (const t of tile)
        t.width = t.height = abc[0].width; // which clears them: the core draws them again
    if (drawnFor)
        core._redraw();
    drawnFor = ratio;
    ratioQuery = matchMedia(`(resolution: ${ratio}dppx)`); // kept, so that it keeps listening
    ratioQuery.addEventListener('change', drawPictures, { once: true });
}
let drawnFor = 0; // the ratio the pictures are drawn for
let ratioQuery = null;
centre();
drawPictures();

// The keyboard layout, where the browser tells it, for the core to judge what a key means;
// asked again whenever the page comes back, as the player may have switched layouts.
function readLayout() {
    navigator.keyboard?.getLayoutMap?.().then((map) => {
        core.ccall('keyboardLayout', null, ['string'],
                   [[...map].map(([code, key]) => `${code}\t${key}`).join('\n')]);
    }, () => {});
}

tile.forEach((t, k) => t.addEventListener('pointerdown', (event) => {
    event.preventDefault(); // the focus stays on "start"
    wakeAudio();
    core._tile_MouseDown(k);
}));
// A press anywhere but on "start" leaves the focus where it is; no long-press menu.
document.addEventListener('mousedown', (event) => {
    if (event.target !== Command1)
        event.preventDefault();
});
form1.addEventListener('contextmenu', (event) => event.preventDefault());
Command1.addEventListener('click', () => {
    wakeAudio();
    core._Command1_Click(performance.now());
});
// "start" is the panel's only control and keeps the keyboard focus: a focus lost inside the
// page comes back to it. When the page itself loses the focus (another window, the address
// bar) it is left alone; the browser gives it back on return.
Command1.addEventListener('blur', () => setTimeout(() => {
    if (document.hasFocus() && document.activeElement !== Command1)
        Command1.focus({ preventScroll: true });
}));
addEventListener('focus', readLayout);
document.addEventListener('keydown', (event) => {
    wakeAudio();
    const consumed = core.ccall('Command1_KeyDown', 'number',
        ['string', 'string', 'number', 'number', 'number', 'number', 'number', 'number'],
        [event.key, event.code, event.shiftKey, event.ctrlKey, event.altKey, event.metaKey,
         event.repeat, performance.now()]);
    if (consumed)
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
document.fonts.addEventListener('loadingdone', () => core._redraw());

core._Form_Load();
readLayout();
// The focus, given here rather than by autofocus, which would scroll a small viewport away
// from the panel's top left corner.
Command1.focus({ preventScroll: true });
performance.mark('lemvaro-board');
