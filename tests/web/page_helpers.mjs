// What the page tests share: the browser and the page under test (test_config.mjs), the lines
// and time limits, and
// the helpers that open a page, wait on it, read its canvas and compare it with the desktop
// program's frames.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

import { PNG } from 'pngjs';

import { launch, serve } from './browser.mjs';
import { readDesktopFrame } from './desktop.mjs';
import { BROWSER, CONFIG } from './test_config.mjs';
import { within } from './time_limits.mjs';

export { BROWSER };
export const PAGE_FOLDER = CONFIG.page;
export const DESKTOP_FRAMES = CONFIG.desktopFrames;
export const DESKTOP_FRAME = CONFIG.desktopFrame;
export const PICTURE_FOLDER = CONFIG.pictureFolder;
export const CAPTION = readFileSync(new URL('../support/window_caption.txt', import.meta.url), 'utf8').trim();
// Only Chromium's remote protocol emulates a touch screen; Firefox's and WebKit's cannot.
export const TOUCH = BROWSER === 'chromium';
// WebKitGTK's window is at least 447 px wide, and cannot emulate a device scale factor: a
// smaller viewport is a frame of that size there, whose page is laid out as on a desktop.
export const FRAMES_SMALL_VIEWPORTS = BROWSER === 'webkit';
const SMALLEST_WINDOW = 447;

// Blend rounding differs between drivers (llvmpipe's, SwiftShader's, a GPU's); a frame off by
// one step does not come near these (its mean difference is about 2.3).
const MEAN_LIMIT = 0.5;
const FAR_LIMIT = 32;
const FAR_SHARE_LIMIT = 0.001;
export const ENDED = 'The demo has ended.';
export const RUNNING = 'Any key ends the demo.';

// Each wait's limit, for two busy cores, where a frame of 1200 sprites of up to 255 px takes
// one to four seconds in either browser. A still (?frames=N) is the start-up and one frame.
export const LOAD_TIMEOUT = 60000;   // the page, its script, its wasm and its picture, up to its first line
export const FRAME_TIMEOUT = 20000;  // each further frame waited for
export const STILL_TIMEOUT = LOAD_TIMEOUT + FRAME_TIMEOUT;
export const KEY_TIMEOUT = 20000;    // a key or a tap taking effect: at most a frame
// A test's own limit: its waits, and a minute for its screenshots and comparisons.
export { within };

export const DESKTOP = { width: 1280, height: 900, deviceScaleFactor: 1 };
export const VIEWPORTS = [
    { name: 'a phone', viewport: { width: 375, height: 667, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
        touch: true, ends: 'A tap ends the demo.' },
    { name: 'the narrowest phone', viewport: { width: 320, height: 568, deviceScaleFactor: 2, isMobile: true,
        hasTouch: true }, touch: true, ends: 'A tap ends the demo.' },
    // A mouse or a touchpad first, and a touch screen besides: no browser's protocol emulates
    // both, so the page is told of the touch points before its scripts run.
    { name: 'a laptop with a touch screen', viewport: { width: 1280, height: 800, deviceScaleFactor: 1 },
        touchPoints: 10, ends: 'Any key or a tap ends the demo.' },
    { name: 'a small window', viewport: { width: 500, height: 400, deviceScaleFactor: 1 }, ends: 'Any key ends the demo.' },
    { name: 'a desktop', viewport: DESKTOP, ends: 'Any key ends the demo.' },
];

export let server;  // the test server, which lists every path asked of it in server.requested
export let base;    // its address
let browser;

// Starts the test server on the built page and the browser the tests drive; endSession ends
// both.
export async function startSession() {
    assert.ok(PAGE_FOLDER, 'the test build names no page: configure it with -DSPRITEBURST_WEB_PAGE=FOLDER, as scripts/test-web does');
    server = await serve(PAGE_FOLDER, { withPrelude: true,
        extra: {
            '/frame.html': new URL('frame.html', import.meta.url).pathname,
            '/host.html': new URL('host.html', import.meta.url).pathname,
            '/throws.js': new URL('throws.js', import.meta.url).pathname,
        } });
    base = `http://127.0.0.1:${server.address().port}`;
    browser = await launch(BROWSER);
}

export async function endSession() {
    await browser?.close();
    server?.close();
}

// A new page of the given viewport. The test server's pages count their frames in
// window.draws and record their errors in window.pageErrors (browser.mjs's prelude).
export async function newPageOf(viewport) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    return page;
}

// Whether `viewport` is a frame of its size in WebKitGTK.
export const framed = (viewport) => FRAMES_SMALL_VIEWPORTS && viewport.width < SMALLEST_WINDOW;

// Runs `body(page)`, then closes `page` whatever happened.
export async function closing(page, body) {
    try {
        return await body(page);
    } finally {
        await page.close().catch(() => {});
    }
}

// Opens a page of the test server at `url`, at `viewport`, with the media features given
// emulated, and with navigator.maxTouchPoints `touchPoints` when it is given. Its errors are
// what the page recorded, and in puppeteer's browsers also what the browser reported:
// `await errors()` lists them. A viewport that WebKitGTK's window cannot have is a frame of
// its size in a desktop's page, and the page's scripts and keys go to the frame. A page that
// cannot be opened is closed.
async function open(url, viewport, { mediaFeatures = [], touchPoints } = {}) {
    const page = await newPageOf(framed(viewport) ? DESKTOP : viewport);
    try {
        if (framed(viewport)) {
            await page.goto(`${base}/frame.html?width=${viewport.width}&height=${viewport.height}&src=` +
                encodeURIComponent(url), { waitUntil: 'load', timeout: LOAD_TIMEOUT });
            await page.enterFrame();
            await page.evaluate(() => window.focus());
            return { page, errors: () => page.evaluate(() => window.pageErrors) };
        }
        if (mediaFeatures.length > 0) {
            await page.emulateMediaFeatures(mediaFeatures);
        }
        if (touchPoints !== undefined) {
            await page.evaluateOnNewDocument((n) => {
                Object.defineProperty(Navigator.prototype, 'maxTouchPoints', { get: () => n });
            }, touchPoints);
        }
        const reported = [];
        if (BROWSER !== 'webkit') {
            page.on('pageerror', (error) => reported.push(`page error: ${error.message}`));
            page.on('console', (message) => {
                if (message.type() === 'error') {
                    reported.push(`console error: ${message.text()}`);
                }
            });
        }
        await page.goto(`${base}${url}`, { waitUntil: 'load', timeout: LOAD_TIMEOUT });
        const errors = async () => {
            const recorded = await page.evaluate(() => window.pageErrors ?? ['no record of errors: the page has no prelude']);
            return [...reported, ...recorded];
        };
        return { page, errors };
    } catch (error) {
        await page.close().catch(() => {});
        throw error;
    }
}

// Opens a page as open() does, runs `body({ page, errors })` on it, then checks that the page
// reported no error, and closes it whatever happened: a page left open would go on animating
// in the shared browser, taking its time from every test after it. `options`: the viewport,
// mediaFeatures and touchPoints of open(); `errorsExpected`, a pattern of the errors that the
// test brings about, which are left out; and `errorsUnchecked`, which says why a test leaves
// the errors to itself.
export async function withPage(url, { viewport = DESKTOP, mediaFeatures, touchPoints, errorsExpected,
    errorsUnchecked } = {}, body) {
    const opened = await open(url, viewport, { mediaFeatures, touchPoints });
    await closing(opened.page, async () => {
        await body(opened);
        if (!errorsUnchecked) {
            const errors = (await opened.errors()).filter((error) => !errorsExpected?.test(error));
            assert.deepEqual(errors, [], 'the errors that the page reported');
        }
    });
}

// Resolves once the page has been through two rendering steps, where its ResizeObserver lays
// the canvas out again after what changed before.
export const settled = (page) => page.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(resolve));
}));
export const lineOf = (page) => page.$eval('#line', (line) => line.textContent);
export const drawsOf = (page) => page.evaluate(() => window.draws);
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits up to `timeout` ms for `predicate`, a function of `arg` run in the page, to hold. When
// time runs out it fails saying what it waited for, and what the page showed then.
export async function waitUntil(page, what, timeout, predicate, arg) {
    try {
        await page.waitForFunction(predicate, { timeout, polling: 100 }, arg);
    } catch (error) {
        if (error.name !== 'TimeoutError') {
            throw error;
        }
        const seen = await page.evaluate(() => {
            const line = document.getElementById('line');
            return line === null ? `${location.href} is no page of the demo: ${JSON.stringify(document.body?.innerText)}`
                : `the line says ${JSON.stringify(line.textContent)} and ${window.draws} frames are drawn`;
        }).catch((e) => `the page could not be read (${e.message})`);
        assert.fail(`waited ${timeout / 1000} s for ${what}; then ${seen}`);
    }
}
export const waitForLine = (page, text, timeout) => waitUntil(page, `the line ${JSON.stringify(text)}`, timeout,
    (want) => document.getElementById('line').textContent === want, text);
// Waits for the end, or until `n` frames are drawn, which shows that what should have ended
// the demo was missed; the caller then checks the line.
export const waitForEndOrDraws = (page, n, timeout) => waitUntil(page, `the end, or ${n} frames drawn`, timeout,
    ([want, ended]) => window.draws >= want || document.getElementById('line').textContent === ended, [n, ENDED]);
// Forgets the inputs heard so far: the next one the page hears sets window.drawsWhenHeard.
export const forgetInputs = (page) => page.evaluate(() => { window.drawsWhenHeard = null; });
// Waits for the end, or until `n` more frames are drawn after the page heard the input sent
// since forgetInputs(), which shows that it was missed. Frames drawn while the input was on
// its way do not count, so a busy machine's slow driver is not taken for a miss.
export const waitForEndOrDrawsAfterInput = (page, n, timeout) => waitUntil(page,
    `the end, or ${n} frames drawn after the page heard the input`, timeout,
    ([more, ended]) => document.getElementById('line').textContent === ended
        || (window.drawsWhenHeard !== null && window.draws >= window.drawsWhenHeard + more), [n, ENDED]);
export const waitForDraws = (page, n, timeout) => waitUntil(page, `${n} frames drawn`, timeout,
    (want) => window.draws >= want, n);
// Waits up to `timeout` ms for the page to go through three more animation frames. The demo's
// main loop runs on each of them while it runs, so no frame drawn over them shows that it has
// stopped, however slow the machine: a wait of so many seconds can pass by before a running
// loop's next frame.
export async function waitForAnimationFrames(page, timeout) {
    await page.evaluate(() => {
        window.animationFrames = 0;
        const tick = () => {
            window.animationFrames += 1;
            if (window.animationFrames < 3) {
                requestAnimationFrame(tick);
            }
        };
        requestAnimationFrame(tick);
    });
    await waitUntil(page, 'three animation frames', timeout, () => window.animationFrames >= 3);
}

// Waits up to `timeout` ms for the page to load again (window.beforeReload, set before, is
// gone) and show `text` on its line, reading it afresh across the navigation.
export async function waitForReload(page, text, timeout) {
    const deadline = Date.now() + timeout;
    let seen = 'the page as it was';
    while (Date.now() < deadline) {
        const line = await page.evaluate(() => (window.beforeReload ? null : document.getElementById('line').textContent))
            .catch(() => null);
        if (line === text) {
            return;
        }
        seen = line === null ? 'the page as it was, or none' : `the line ${JSON.stringify(line)}`;
        await sleep(100);
    }
    assert.fail(`waited ${timeout / 1000} s for the page to load again and say ${JSON.stringify(text)}; then ${seen}`);
}

// The canvas as the page shows it, as RGB rows, top row first. For a pixel-for-pixel
// picture the canvas is shown at its drawing buffer's own 800 x 600 first: a WebGL canvas
// cannot be read back once the browser has shown its frame, but it can be photographed.
export async function canvasPixels(page) {
    await page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        canvas.style.width = `${canvas.width}px`;
        canvas.style.height = `${canvas.height}px`;
    });
    const canvas = await page.$('#canvas');
    const png = PNG.sync.read(Buffer.from(await canvas.screenshot({ type: 'png' })));
    const rgb = Buffer.alloc(png.width * png.height * 3);
    for (let i = 0; i < png.width * png.height; i += 1) {
        png.data.copy(rgb, i * 3, i * 4, i * 4 + 3);
    }
    return { width: png.width, height: png.height, rgb };
}

// Two frames, `a` and `b`, pixel by pixel: the mean difference of a channel, the share of
// pixels off by more than FAR_LIMIT and the largest difference, leaving out the pixels where
// `undecided` (a byte a pixel, when given) is not 0.
export function compare(a, b, undecided = null) {
    let sum = 0;
    let far = 0;
    let largest = 0;
    let compared = 0;
    for (let p = 0; p < a.rgb.length / 3; p += 1) {
        if (undecided !== null && undecided[p] !== 0) {
            continue;
        }
        compared += 1;
        let pixelFar = false;
        for (let c = 3 * p; c < 3 * p + 3; c += 1) {
            const difference = Math.abs(a.rgb[c] - b.rgb[c]);
            sum += difference;
            largest = Math.max(largest, difference);
            pixelFar ||= difference > FAR_LIMIT;
        }
        far += pixelFar ? 1 : 0;
    }
    return { mean: sum / (3 * compared), farShare: far / compared, largest, leftOut: 1 - compared / (a.rgb.length / 3) };
}

// A frame of the page against the desktop's frame in the PPM `desktopFile`, leaving out its
// undecided pixels: those of sprites centred outside the window, which a conformant browser
// may draw or leave.
export function expectDesktopFrame(web, desktopFile, what) {
    const desktop = readDesktopFrame(desktopFile);
    assert.deepEqual([web.width, web.height], [desktop.width, desktop.height]);
    const result = compare(web, desktop, desktop.undecided);
    const detail = `${what}: mean difference ${result.mean.toFixed(3)}, ${(100 * result.farShare).toFixed(3)} % ` +
        `of pixels off by more than ${FAR_LIMIT}, largest difference ${result.largest} ` +
        `(${(100 * result.leftOut).toFixed(1)} % of the pixels undecided, left out)`;
    assert.ok(result.mean <= MEAN_LIMIT && result.farShare <= FAR_SHARE_LIMIT, detail);
    console.log(`${BROWSER}: ${detail}`);
}

