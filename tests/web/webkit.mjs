// WebKitGTK for the web tests: Debian's MiniBrowser, driven by WebKitWebDriver over classic
// WebDriver (plain HTTP and JSON), on the X display in DISPLAY. A page offers the part of
// puppeteer's Page that the tests use, so that they read the same in every browser.
//
// What WebKitGTK cannot do here, and how the tests get by:
// - no script runs before a page's own: the test server puts the tests' prelude in the page;
// - its console cannot be read: the prelude records the page's errors;
// - its element screenshot has a black band at the element's top: an element is cut from a
//   screenshot of the whole viewport;
// - it synthesizes no touch, and its window is at least 447 px wide: a smaller viewport is a
//   frame of that size in a larger page (enterFrame).
import { execFileSync, spawn } from 'node:child_process';
import net from 'node:net';

import { PNG } from 'pngjs';

// Debian's MiniBrowser (libwebkit2gtk-4.1-0) is in the machine's own library folder; MINIBROWSER
// names another.
const minibrowser = () => process.env.MINIBROWSER ||
    `/usr/lib/${execFileSync('gcc', ['-print-multiarch'], { encoding: 'utf8' }).trim()}/webkit2gtk-4.1/MiniBrowser`;
// How long a script run in the page, or a page load, may take before the driver gives up:
// longer than any wait of the tests, which set their own limits.
const DRIVER_TIMEOUT = 30 * 60 * 1000;
// WebDriver's key codes for the keys the tests press.
const KEYS = { Enter: '\uE007', Shift: '\uE008', Tab: '\uE004', Escape: '\uE00C' };

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A port on 127.0.0.1 that no one listens on, for a server to be started on it.
export function freePort() {
    return new Promise((resolve, reject) => {
        const probe = net.createServer();
        probe.on('error', reject);
        probe.listen(0, '127.0.0.1', () => {
            const { port } = probe.address();
            probe.close(() => resolve(port));
        });
    });
}

// Sends one WebDriver command and returns its value, or throws the driver's error.
async function command(url, method, body) {
    const response = await fetch(url, {
        method, headers: { 'Content-Type': 'application/json; charset=utf-8' },
        body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (value && value.error) {
        throw new Error(`WebDriver ${method} ${new URL(url).pathname.replace(/^\/session\/[^/]+/, '')}: ` +
            `${value.error}: ${value.message}`);
    }
    return value;
}

// Runs `fn`, a function or the text of one, in the page with the arguments given, and
// returns what it returns, once a promise it returns has settled.
function evaluate(session, fn, ...args) {
    return command(`${session}/execute/sync`, 'POST', { script: `return (${fn}).apply(null, arguments);`, args });
}

// How long the page may take to hear a key or a click once the driver has sent it.
const INPUT_TIMEOUT = 20000;

// Sends `actions`, then waits until the page has heard their last key or pointer release (the
// tests' prelude counts them in window.inputs), or has been replaced by another: WebKitGTK's
// driver may answer before the page has the input, where puppeteer's browsers answer after.
async function performInput(session, actions) {
    const mark = Math.random().toString(36).slice(2);
    const before = await evaluate(session, (m) => {
        window.inputMark = m;
        return window.inputs;
    }, mark);
    await command(`${session}/actions`, 'POST', { actions });
    if (typeof before !== 'number') {
        return;  // a page without the prelude
    }
    for (const deadline = Date.now() + INPUT_TIMEOUT; Date.now() < deadline; await sleep(20)) {
        const [same, heard] = await evaluate(session, (m) => [window.inputMark === m, window.inputs], mark)
            .catch(() => [false, 0]);
        if (!same || heard > before) {
            return;
        }
    }
    throw new Error(`the page did not hear the input within ${INPUT_TIMEOUT / 1000} s`);
}

function newPage(session) {
    const page = {
        async setViewport({ width, height, deviceScaleFactor = 1, isMobile = false, hasTouch = false }) {
            if (deviceScaleFactor !== 1) {
                throw new Error(`WebKitGTK's window cannot emulate a device scale factor of ${deviceScaleFactor}`);
            }
            if (isMobile || hasTouch) {
                throw new Error('WebKitGTK\'s window cannot emulate a phone or a touch screen');
            }
            // The window's size less its viewport's is the browser's own frame and toolbar.
            // The page sees a new size some time after the window has it: a size is read once
            // it has held for a fifth of a second.
            const settledSize = async () => {
                let last = null;
                for (const deadline = Date.now() + 10000; Date.now() < deadline;) {
                    const size = await evaluate(session, () => [innerWidth, innerHeight]);
                    if (last !== null && size[0] === last[0] && size[1] === last[1]) {
                        return size;
                    }
                    last = size;
                    await sleep(200);
                }
                return last;
            };
            let seen = await evaluate(session, () => [innerWidth, innerHeight]);
            if (seen[0] === width && seen[1] === height) {
                return;  // as the page before left it
            }
            let rect = { width, height };
            for (let attempt = 0; attempt < 4; attempt += 1) {
                await command(`${session}/window/rect`, 'POST', rect);
                seen = await settledSize();
                if (seen[0] === width && seen[1] === height) {
                    return;
                }
                rect = { width: rect.width + width - seen[0], height: rect.height + height - seen[1] };
            }
            throw new Error(`WebKitGTK's viewport cannot be ${width} x ${height}: it stays ${seen.join(' x ')}`);
        },
        // WebDriver waits for the load event, within the page load limit of its session.
        async goto(url, { waitUntil = 'load', timeout = DRIVER_TIMEOUT } = {}) {
            if (waitUntil !== 'load') {
                throw new Error(`WebDriver's navigation waits for the load event, not ${waitUntil}`);
            }
            await command(`${session}/timeouts`, 'POST', { pageLoad: timeout });
            await command(`${session}/url`, 'POST', { url });
        },
        // From here on, scripts and keys go to the page's first frame.
        enterFrame: () => command(`${session}/frame`, 'POST', { id: 0 }),
        evaluate: (fn, ...args) => evaluate(session, fn, ...args),
        $eval: (selector, fn, ...args) => evaluate(session,
            `function (selector, ...args) { return (${fn})(document.querySelector(selector), ...args); }`,
            selector, ...args),
        async waitForFunction(predicate, { timeout, polling = 100 }, ...args) {
            const deadline = Date.now() + timeout;
            while (!(await evaluate(session, predicate, ...args))) {
                if (Date.now() > deadline) {
                    const error = new Error(`waited ${timeout} ms for ${predicate}`);
                    error.name = 'TimeoutError';
                    throw error;
                }
                await sleep(polling);
            }
        },
        title: () => command(`${session}/title`, 'GET'),
        async $(selector) {
            return {
                // The element's box, cut from a screenshot of the whole viewport, once the
                // browser has shown what changed before: the screenshot is of the last frame
                // it showed.
                async screenshot() {
                    const box = await evaluate(session, (chosen) => new Promise((resolve) => {
                        requestAnimationFrame(() => requestAnimationFrame(() => {
                            const rect = document.querySelector(chosen).getBoundingClientRect();
                            resolve([rect.left, rect.top, rect.width, rect.height].map((v) => v * devicePixelRatio));
                        }));
                    }), selector);
                    const [left, top, width, height] = box.map(Math.round);
                    const whole = PNG.sync.read(Buffer.from(await command(`${session}/screenshot`, 'GET'), 'base64'));
                    if (left < 0 || top < 0 || left + width > whole.width || top + height > whole.height) {
                        throw new Error(`${selector} (${width} x ${height} at ${left}, ${top}) is not all in the ` +
                            `${whole.width} x ${whole.height} viewport`);
                    }
                    const part = new PNG({ width, height });
                    PNG.bitblt(whole, part, left, top, width, height, 0, 0);
                    return PNG.sync.write(part);
                },
            };
        },
        keyboard: {
            press: (key) => performInput(session, [{ type: 'key', id: 'keyboard', actions: [
                { type: 'keyDown', value: KEYS[key] ?? key }, { type: 'keyUp', value: KEYS[key] ?? key }] }]),
        },
        mouse: {
            click: (x, y) => performInput(session, [{ type: 'pointer', id: 'mouse',
                parameters: { pointerType: 'mouse' }, actions: [
                    { type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y) },
                    { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] }]),
        },
        // The one window stays, on an empty page, for the next test.
        async close() {
            await command(`${session}/frame`, 'POST', { id: null });
            await command(`${session}/url`, 'POST', { url: 'about:blank' });
        },
    };
    return page;
}

// Starts WebKitWebDriver in a process group of its own, which MiniBrowser joins, and opens a
// session in MiniBrowser; `webgl` false turns WebGL off. The browser's close() ends the
// session and the group.
export async function launchWebKit({ webgl = true, timeout }) {
    const port = await freePort();
    const driver = spawn('WebKitWebDriver', [`--port=${port}`], { detached: true, stdio: ['ignore', 'ignore', 'inherit'] });
    const endGroup = () => {
        try {
            process.kill(-driver.pid, 'SIGKILL');
        } catch {
            // already gone
        }
    };
    process.on('exit', endGroup);
    const root = `http://127.0.0.1:${port}`;
    const deadline = Date.now() + timeout;
    for (;;) {
        try {
            await command(`${root}/status`, 'GET');
            break;
        } catch (error) {
            if (Date.now() > deadline || driver.exitCode !== null) {
                endGroup();
                throw new Error(`WebKitWebDriver did not answer on port ${port} within ${timeout / 1000} s (${error.message})`);
            }
            await sleep(100);
        }
    }
    const args = ['--automation', ...(webgl ? [] : ['--enable-webgl=false'])];
    const { sessionId } = await command(`${root}/session`, 'POST', {
        capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: minibrowser(), args } } },
    });
    const session = `${root}/session/${sessionId}`;
    await command(`${session}/timeouts`, 'POST', { script: DRIVER_TIMEOUT, pageLoad: DRIVER_TIMEOUT });
    let page = null;
    return {
        // One window serves every page in turn: the tests open one page at a time.
        async newPage() {
            page ??= newPage(session);
            return page;
        },
        async close() {
            await command(session, 'DELETE').catch(() => {});
            endGroup();
            process.off('exit', endGroup);
        },
    };
}
