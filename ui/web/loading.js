// The page before its game is ready, written into index.html (allowed by its hash), so that it
// runs as the panel is parsed, before any file of the game has arrived. A press on start is
// kept and carried out once the game is ready; a file of the game that fails to load (missing,
// refused, or no network), or a game that fails as it starts, is said on the page in plain
// words, with a button to try again, instead of a board that never answers. lemvaro.js reports
// to it through window.lemvaroPage.
{
    const gameWindow = document.getElementById('window');
    const start = document.getElementById('start');
    const failure = document.getElementById('failure');
    const retry = document.getElementById('retry');
    let state = 'loading'; // then 'ready' or 'failed'

    // The focus goes to a control once the page's load has settled: a screen reader told of
    // a focus inside the application while the document still loads, or as its load event
    // runs, no longer says the page's name. Settled is the load event over (the navigation's
    // loadEventEnd set, which it is only once every load handler has run) and a frame drawn
    // since, the browser handing its accessibility tree's changes on with its frames.
    let focusTarget = null;
    let settled = false;
    const loadOver = () => document.readyState === 'complete' &&
        (performance.getEntriesByType?.('navigation')[0]?.loadEventEnd ?? 1) > 0;
    function settle() {
        if (!loadOver()) {
            setTimeout(settle);
            return;
        }
        requestAnimationFrame(() => setTimeout(() => {
            settled = true;
            focusTarget?.focus({ preventScroll: true });
        }));
    }
    if (document.readyState === 'complete')
        settle();
    else
        addEventListener('load', () => setTimeout(settle), { once: true });
    function focus(element) {
        focusTarget = element;
        if (settled)
            element.focus({ preventScroll: true });
    }
    let kept = false; // start was pressed while loading
    const keep = () => { kept = true; };
    start.addEventListener('click', keep);
    retry.addEventListener('click', () => location.reload());

    // The file that did not arrive, or none where the game failed as it started (`error`).
    function failed(file, error) {
        if (state !== 'loading')
            return;
        state = 'failed';
        window.lemvaroPage.error = error ? String(error) : '';
        start.removeEventListener('click', keep);
        gameWindow.classList.add('failed');
        document.getElementById('firstBoard')?.remove();
        start.hidden = true;
        retry.hidden = false;
        focus(retry);
        failure.textContent = file
            ? `The game could not be loaded: its file ${file} did not arrive. Check the ` +
              'connection, then try again.'
            : 'The game could not be started in this browser. Please try again.';
    }

    window.lemvaroPage = {
        // The game is ready: true when start was pressed before, for the game to start now.
        ready() {
            if (state !== 'loading')
                return false;
            state = 'ready';
            start.removeEventListener('click', keep);
            return kept;
        },
        failed,
        // Gives `element` the focus once the page's load has settled.
        focus,
        error: '', // what the engine threw where the game failed as it started
    };

    // A script of the page's that does not arrive: the error of its element, which reaches
    // the window on its way down.
    addEventListener('error', (event) => {
        const script = event.target;
        if (script instanceof HTMLScriptElement)
            failed(new URL(script.src).pathname.split('/').pop());
    }, true);

    // The focus on start as soon as the load allows, given here rather than by autofocus,
    // which would scroll a small viewport away from the panel's top left corner.
    focus(start);
}
