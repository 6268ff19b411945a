// Put before the core's loader in the page's lemvaro.js: the game's WebAssembly starts
// compiling as it arrives, while the browser is still reading the rest of the script.
const lemvaroWasm = WebAssembly.compileStreaming(fetch('lemvaro.wasm'))
    .catch(() => fetch('lemvaro.wasm').then((r) => r.arrayBuffer()).then(WebAssembly.compile));
