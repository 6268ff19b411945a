// Debian's Firefox ESR, driven over WebDriver BiDi by puppeteer-core, for the page's tests in
// Python (tests/web/browser.py): one command a line on stdin, {"op": ..., "args": [...]}, one
// answer a line on stdout, {"value": ...} or {"error": "..."}.
//
//     node drive.mjs PROFILE_DIR
import { createInterface } from 'node:readline';
import puppeteer from 'puppeteer-core';

const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: '/usr/bin/firefox-esr',
    headless: true,
    userDataDir: process.argv[2],
    extraPrefsFirefox: {
        // Service workers on a plain http:// address of the machine itself, as a browser
        // allows them on 127.0.0.1.
        'dom.serviceWorkers.enabled': true,
        'dom.serviceWorkers.testing.enabled': true,
        // Touch events, where the tests emulate a finger.
        'dom.w3c_touch_events.enabled': 1,
        'browser.sessionstore.resume_from_crash': false,
    },
});
const page = (await browser.pages())[0] ?? (await browser.newPage());

// The answer for the next beforeunload dialog, and the dialogs seen.
let acceptDialog = true;
let dialogs = [];
page.on('dialog', async (dialog) => {
    dialogs.push(dialog.type());
    try {
        await (acceptDialog ? dialog.accept() : dialog.dismiss());
    } catch (error) {
        dialogs.push(String(error));
    }
});

const ops = {
    async get(url) {
        await page.goto(url, { waitUntil: 'load' });
    },
    // A script's body with `return`, as WebDriver's execute script takes it; its arguments
    // as JSON. Evaluated outside the page's content security policy.
    async js(script, args) {
        return page.evaluate(
            `(async function () { ${script} }).apply(null, ${JSON.stringify(args)})`);
    },
    async addInitScript(source) {
        await page.evaluateOnNewDocument(source);
    },
    async viewport(width, height, ratio) {
        await page.setViewport({ width, height, deviceScaleFactor: ratio });
    },
    async click(x, y, button, count) {
        await page.mouse.click(x, y, { button, count });
    },
    async touch(x, y) {
        await page.touchscreen.tap(x, y);
    },
    async keyDown(key) {
        await page.keyboard.down(key);
    },
    async keyUp(key) {
        await page.keyboard.up(key);
    },
    async screenshot() {
        return page.screenshot({ encoding: 'base64', type: 'png', captureBeyondViewport: false });
    },
    // Reloads through the page's own script, answering a beforeunload dialog, if one opens,
    // with `accept`; returns the dialog's type, or null. Done when a new document has loaded,
    // or, with the dialog dismissed, once it is answered.
    async reload(accept) {
        acceptDialog = accept;
        dialogs = [];
        await page.evaluate('window.__old = true; setTimeout(() => location.reload())');
        const deadline = Date.now() + 10000;
        for (;;) {
            if (!accept && dialogs.length)
                break;
            const fresh = await page.evaluate(
                '!window.__old && document.readyState === "complete"').catch(() => false);
            if (fresh)
                break;
            if (Date.now() > deadline)
                throw new Error(`no reload (dialogs: ${dialogs})`);
            await new Promise((resolve) => setTimeout(resolve, 20));
        }
        acceptDialog = true; // as a navigation of the tests' own answers
        return dialogs[0] ?? null;
    },
};

const lines = createInterface({ input: process.stdin });
for await (const line of lines) {
    const { op, args } = JSON.parse(line);
    let answer;
    try {
        answer = { value: (await ops[op](...args)) ?? null };
    } catch (error) {
        answer = { error: String(error?.stack ?? error) };
    }
    process.stdout.write(`${JSON.stringify(answer)}\n`);
}
await browser.close();
