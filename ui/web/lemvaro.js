// The page's front end: carries out what the game core (lemvaro-core.wasm) asks of the
// screen and hands it the page's events. Every rule of the game is in the core.
import createCore from './lemvaro-core.js';

const form1 = document.getElementById('Form1');
const Command1 = document.getElementById('Command1'); // "start"; holds the keyboard focus
const jikan = document.getElementById('jikan'); // the clock
const Label2 = document.getElementById('Label2'); // "Congratulations!"
const tile = [...form1.querySelectorAll('.tile')]; // tile(k) shows cell k

const shown = tile.map(() => -1); // the picture each tile shows
let abc = []; // abc(v): picture v as pixels for the current device pixel ratio

// A tile's accessible name: its letter (pictures 0..25 are A..Z), or which half of the slab
// it shows (26 the left, 27 the right).
function nameOf(v) {
    if (v < 26)
        return String.fromCharCode(65 + v);
    return `slab, ${v === 26 ? 'left' : 'right'} half`;
}

function drawTile(k, v) {
    shown[k] = v;
    tile[k].getContext('2d').putImageData(abc[v], 0, 0);
    tile[k].setAttribute('aria-label', nameOf(v));
}

// The clock timer: one tick per period against the monotonic clock. A tab the browser
// throttles gets every tick that fell due while it slept, when it runs again.
let timer = 0;
let due = 0;
let period = 0;
function setTimer(enabled, ms) {
    clearTimeout(timer);
    timer = 0;
    if (!enabled)
        return;
    period = ms;
    due = performance.now() + period;
    timer = setTimeout(ticks, period);
}
function ticks() {
    const mine = timer;
    while (timer === mine && performance.now() >= due) {
        due += period;
        core._Timer1_Timer();
    }
    if (timer === mine)
        timer = setTimeout(ticks, Math.max(0, due - performance.now()));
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

const view = {
    drawTile,
    showTile: (k, visible) => { tile[k].style.visibility = visible ? '' : 'hidden'; },
    setClock: (text) => { jikan.textContent = text; },
    showMessage: (visible) => { Label2.hidden = !visible; },
    setTimer,
    beep,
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
    for (let k = 0; k < tile.length; k++) {
        tile[k].width = tile[k].height = abc[0].width;
        if (shown[k] >= 0)
            drawTile(k, shown[k]);
    }
    drawnFor = ratio;
    ratioQuery = matchMedia(`(resolution: ${ratio}dppx)`); // kept, so that it keeps listening
    ratioQuery.addEventListener('change', drawPictures, { once: true });
}
let drawnFor = 0; // the ratio the pictures are drawn for
let ratioQuery = null;
centre();
drawPictures();

// The letter a key stands for: the one it types if that is A to Z, else the letter at its
// place on a US keyboard, so that letters work on every layout. 65..90, or 0.
function letterOf(event) {
    if (/^[a-z]$/i.test(event.key))
        return event.key.toUpperCase().charCodeAt(0);
    const m = /^Key([A-Z])$/.exec(event.code);
    return m ? m[1].charCodeAt(0) : 0;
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
    core._Command1_Click();
});
// "start" is the panel's only control and keeps the keyboard focus: Tab moves it nowhere,
// and a focus lost inside the page comes back to it. When the page itself loses the focus
// (another window, the address bar) it is left alone; the browser gives it back on return.
Command1.addEventListener('blur', () => setTimeout(() => {
    if (document.hasFocus() && document.activeElement !== Command1)
        Command1.focus({ preventScroll: true });
}));
// Letter keys with any modifier press the tile of their letter; Space and Return reach
// "start" as the button's own keys. Browser shortcuts (Ctrl, Cmd) still work.
document.addEventListener('keydown', (event) => {
    if (event.key === 'Tab' && !event.ctrlKey && !event.metaKey && !event.altKey) {
        event.preventDefault();
        return;
    }
    const letter = letterOf(event);
    if (!letter)
        return;
    if (!event.ctrlKey && !event.metaKey)
        event.preventDefault();
    wakeAudio();
    core._Command1_KeyDown(letter);
});

core._Form_Load();
// The focus, given here rather than by autofocus, which would scroll a small viewport away
// from the panel's top left corner.
Command1.focus({ preventScroll: true });
performance.mark('lemvaro-board');
