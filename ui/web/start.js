// Put before the core's loader in the page's lemvaro.js. The page opens on a picture of the
// board drawn at build time; the script starts its own work once that picture is on screen,
// so that neither compiling the game nor drawing its pictures holds up that first frame.
// Where the browser cannot tell when a picture was painted, the next frame has to do.
function firstBoardShown() {
    return new Promise((resolve) => {
        const picture = document.getElementById('firstBoard');
        if (!picture || !PerformanceObserver.supportedEntryTypes?.includes('element')) {
            requestAnimationFrame(() => setTimeout(resolve));
            return;
        }
        const observer = new PerformanceObserver((list) => {
            if (list.getEntries().some((entry) => entry.element === picture)) {
                observer.disconnect();
                resolve();
            }
        });
        observer.observe({ type: 'element', buffered: true });
        // A picture that never shows (a broken file) holds nothing up for long.
        setTimeout(resolve, 500);
    });
}
// The script loads beside the parsing, so the page may still be on its way.
if (document.readyState === 'loading')
    await new Promise((resolve) => addEventListener('DOMContentLoaded', resolve, { once: true }));
await firstBoardShown();

// The game's WebAssembly compiles as it arrives: the copy of the page's own build, which the
// page names by its digest (a copy of any other is refused, never run with this script).
const wasmIntegrity = document.querySelector('script[data-wasm]')?.dataset.wasm ?? '';
const fetchWasm = () => fetch('lemvaro.wasm', { integrity: wasmIntegrity });
const lemvaroWasm = WebAssembly.compileStreaming(fetchWasm())
    .catch(() => fetchWasm().then((r) => r.arrayBuffer()).then(WebAssembly.compile));
