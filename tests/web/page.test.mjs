// The web page in a real browser (Chromium or Firefox through puppeteer-core, WebKitGTK through
// webkit.mjs): its layout at a phone's, a small window's, a touch laptop's and a desktop's
// size and at 400 % zoom; a key, a tap, a pen and the stop button ending it, and a mouse
// click not; the browser's keys and the focus after the end and after a failure; the back/
// forward cache; a WebGL context lost and restored; its messages for a picture, a script or a
// program missing, unanswered or answered with a web page, a damaged picture, an uncaught
// error and a browser's notice; the accessibility tree, reduced motion and a slow network
// (Chromium); its stills of frame N, and of other pictures, against the desktop program's
// frame N; the site folder's files, its weight, and the page served by a plain static server,
// deeper down a host's folders, and updated where its files are cached. SPRITEBURST_BROWSER
// names the browser (chromium, firefox or webkit); the test build's web_tests.json
// (test_config.mjs) names the rest: the built page's folder, the folder that desktop_frames.mjs
// drew the desktop's frames into, desktop_frame and the folder of its picture, for a frame
// known only once the page has drawn it, and the build's stamp_versions.cmake.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readdirSync, readFileSync, realpathSync, rmSync, statSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { gzipSync } from 'node:zlib';

import { FRAMES, LAUNCH_TIMEOUT, PICTURE_VARIANTS, SUB_PATH, launch, serve } from './browser.mjs';
import { DESKTOP_FRAME_TIMEOUT, drawDesktopFrame } from './desktop.mjs';
import {
    BROWSER, CAPTION, DESKTOP, DESKTOP_FRAME, DESKTOP_FRAMES, ENDED, FRAMES_SMALL_VIEWPORTS, FRAME_TIMEOUT, KEY_TIMEOUT,
    LOAD_TIMEOUT, PAGE_FOLDER, PICTURE_FOLDER, RUNNING, STILL_TIMEOUT, TOUCH, VIEWPORTS, base, canvasPixels, closing,
    compare, drawsOf, endSession, expectDesktopFrame, forgetInputs, framed, lineOf, newPageOf, server, settled, sleep,
    startSession, waitForAnimationFrames, waitForDraws, waitForEndOrDraws, waitForEndOrDrawsAfterInput, waitForLine,
    waitForReload, waitUntil, withPage, within,
} from './page_helpers.mjs';
import { CONFIG } from './test_config.mjs';
import { ctestCoversTheRun } from './time_limits.mjs';

before(startSession);
after(endSession);

ctestCoversTheRun(`the run in ${BROWSER}`, LAUNCH_TIMEOUT);

describe(`the page in ${BROWSER}`, () => {
    for (const c of VIEWPORTS) {
        test(`fits ${c.name} (${c.viewport.width} x ${c.viewport.height})`,
            { skip: (c.touch && !TOUCH && !framed(c.viewport) && `${BROWSER} cannot emulate a touch screen`) ||
                (c.touchPoints && BROWSER === 'webkit' && 'WebKitGTK runs no script of the test\'s before the page\'s'),
                ...within(LOAD_TIMEOUT, LOAD_TIMEOUT) }, async () => {
                await withPage('/page/index.html', { viewport: c.viewport, touchPoints: c.touchPoints }, async ({ page }) => {
                    // The line once it no longer says that the demo loads or starts (those lines
                    // end in an ellipsis); in a frame, WebKitGTK has no touch screen.
                    await waitUntil(page, 'the line to say what ends the demo', LOAD_TIMEOUT,
                        () => !document.getElementById('line').textContent.endsWith('…'));
                    assert.equal(await lineOf(page), framed(c.viewport) ? RUNNING : c.ends, 'the line once it runs');
                    await settled(page);
                    const box = await page.evaluate(() => {
                        const canvas = document.getElementById('canvas').getBoundingClientRect();
                        const stage = document.getElementById('stage').getBoundingClientRect();
                        const line = document.getElementById('line').getBoundingClientRect();
                        const buffer = document.getElementById('canvas');
                        return { canvas: canvas.toJSON(), stage: stage.toJSON(), lineBottom: line.bottom,
                            buffer: [buffer.width, buffer.height], scrollWidth: document.documentElement.scrollWidth,
                            innerWidth, innerHeight };
                    });
                    const { canvas, stage } = box;
                    assert.deepEqual(box.buffer, [800, 600], 'the drawing buffer stays 800 x 600');
                    // A phone lays out a page without a viewport of its own 980 px wide.
                    assert.equal(box.innerWidth, c.viewport.width, 'laid out at the device\'s own width');
                    assert.ok(box.scrollWidth <= box.innerWidth, `nothing scrolls sideways: ${box.scrollWidth} px wide`);
                    assert.ok(box.lineBottom <= box.innerHeight, `the line is on screen: its bottom at ${box.lineBottom}`);
                    assert.ok(Math.abs(canvas.width * 3 - canvas.height * 4) <= 4, `4:3: ${canvas.width} x ${canvas.height}`);
                    const largest = Math.min(stage.width, stage.height * 4 / 3);
                    assert.ok(canvas.width >= largest - 1 && canvas.width <= largest + 0.01,
                        `the largest 4:3 size in ${stage.width} x ${stage.height}: ${canvas.width} wide`);
                    assert.ok(Math.abs((canvas.left - stage.left) - (stage.right - canvas.right)) <= 1, 'centred across');
                    assert.ok(Math.abs((canvas.top - stage.top) - (stage.bottom - canvas.bottom)) <= 1, 'centred down');
                });
            });
    }

    // 400 % zoom on a 1280 x 800 screen leaves 320 x 200 CSS pixels.
    test('at 400 % zoom keeps a canvas of 150 x 112 or more, before and after the end, and scrolls',
        within(LOAD_TIMEOUT, KEY_TIMEOUT), async () => {
            // WebKitGTK's frame keeps the screen's own scale: the layout in CSS pixels is the same.
            await withPage('/page/index.html', { viewport: { width: 320, height: 200, deviceScaleFactor: FRAMES_SMALL_VIEWPORTS ? 1 : 4 } }, async ({ page }) => {
                await waitForLine(page, RUNNING, LOAD_TIMEOUT);
                const measure = () => page.evaluate(() => {
                    const canvas = document.getElementById('canvas').getBoundingClientRect();
                    window.scrollTo(0, document.documentElement.scrollHeight);  // as far down as it goes
                    const scrolled = window.scrollY;
                    window.scrollTo(0, 0);
                    return { width: canvas.width, height: canvas.height, scrollWidth: document.documentElement.scrollWidth,
                        innerWidth, scrolled, scrollHeight: document.documentElement.scrollHeight, innerHeight };
                });
                for (const when of ['running', 'ended']) {
                    if (when === 'ended') {
                        await page.keyboard.press('q');
                        await waitForLine(page, ENDED, KEY_TIMEOUT);
                    }
                    await settled(page);
                    const box = await measure();
                    assert.ok(box.width >= 150 && box.height >= 112, `${when}: the canvas is ${box.width} x ${box.height}`);
                    assert.ok(box.scrollWidth <= box.innerWidth, `${when}: nothing scrolls sideways: ${box.scrollWidth} px wide`);
                    // WebKitGTK's stand-in for so small a window is a frame, which takes the small frame's
                    // layout instead: all of it for the canvas and the line, nothing to scroll.
                    assert.ok(box.scrolled > 0 || FRAMES_SMALL_VIEWPORTS,
                        `${when}: the page scrolls down: ${box.scrollHeight} px tall in ${box.innerHeight}`);
                }
            });
        });

    // The browser's own accessibility tree, as a screen reader gets it: only Chromium's remote
    // protocol gives it.
    test('names its landmark and its picture for a screen reader', {
        skip: BROWSER !== 'chromium' && `${BROWSER}'s remote protocol gives no accessibility tree`,
        ...within(LOAD_TIMEOUT) }, async () => {
        await withPage('/page/index.html', {}, async ({ page }) => {
            await waitForLine(page, RUNNING, LOAD_TIMEOUT);
            const nodes = [];
            const walk = (node) => { nodes.push(node); (node.children || []).forEach(walk); };
            walk(await page.accessibility.snapshot({ interestingOnly: false }));
            assert.ok(nodes.some((node) => node.role === 'main'), 'a main landmark');
            const picture = nodes.find((node) => node.role === 'image' || node.role === 'img');
            assert.match(picture?.name ?? '', /sprites/, 'the canvas is an image with a name');
            // The line is a live status, which a screen reader speaks as it changes.
            const status = nodes.find((node) => node.role === 'status');
            assert.ok(status, 'a status');
            assert.ok(nodes.some((node) => node.name === RUNNING) || status.name === RUNNING,
                `the status says ${JSON.stringify(RUNNING)}`);
            assert.equal(await page.evaluate(() => getComputedStyle(document.documentElement).colorScheme), 'dark');
            assert.ok((await page.$eval('meta[name=description]', (meta) => meta.content)).length > 50, 'a description');
        });
    });

    test('takes the program\'s caption as its title, over a neutral one, and says what it loads',
        within(LOAD_TIMEOUT, STILL_TIMEOUT), async () => {
            const html = readFileSync(path.join(PAGE_FOLDER, 'index.html'), 'utf8');
            assert.equal(html.match(/<title>(.*)<\/title>/)[1], 'spriteburst');
            await withPage('/page/index.html?frames=3', {}, async ({ page }) => {
                await waitForLine(page, ENDED, STILL_TIMEOUT);
                assert.equal(await page.title(), CAPTION);
                assert.deepEqual((await page.evaluate(() => window.lines)).slice(0, 2), [
                    'Loading the demo: its script, its program and its picture…',
                    'Loading the demo: its program and its picture…',
                ], 'the line while the page loads');
            });
        });

    test('animates until a key, keeps the last frame, then gives the keys back',
        within(LOAD_TIMEOUT, STILL_TIMEOUT, 3 * FRAME_TIMEOUT, KEY_TIMEOUT, FRAME_TIMEOUT, 2 * LOAD_TIMEOUT), async () => {
            await withPage('/page/index.html', {}, async ({ page }) => {
                await waitForDraws(page, 3, STILL_TIMEOUT + 2 * FRAME_TIMEOUT);
                const first = await canvasPixels(page);
                await waitForDraws(page, await drawsOf(page) + 3, 3 * FRAME_TIMEOUT);
                assert.ok(compare(first, await canvasPixels(page)).mean > 0.5, 'the canvas animates');

                // Heard after SDL's own listener, on the document, has seen the key.
                await page.evaluate(() => window.addEventListener('keydown', (event) => {
                    window.keyPrevented = event.defaultPrevented;
                }));
                await page.keyboard.press('q');
                await waitForLine(page, ENDED, KEY_TIMEOUT);
                assert.equal(await page.evaluate(() => window.keyPrevented), false, 'the key\'s default is the browser\'s');
                const afterKey = await canvasPixels(page);
                await waitForAnimationFrames(page, FRAME_TIMEOUT);
                assert.equal(compare(afterKey, await canvasPixels(page)).mean, 0, 'the last frame stays');
                // After the end no key reaches SDL: it is not heard there, or its default is left.
                await page.evaluate(() => { window.keyPrevented = undefined; });
                await page.keyboard.press('Shift');
                assert.notEqual(await page.evaluate(() => window.keyPrevented), true, 'a key\'s default after the end');

                // The focus goes to the offer to run the demo again, which Enter takes.
                assert.equal(await page.$eval('#again', (button) => button.hidden), false);
                assert.equal(await page.evaluate(() => document.activeElement.id), 'again');
                await page.evaluate(() => { window.beforeReload = true; });
                await page.keyboard.press('Enter');
                await waitForReload(page, RUNNING, 2 * LOAD_TIMEOUT);
            });
        });

    // A pen's tap comes through Chromium's protocol as a mouse event of a pen.
    const taps = {
        finger: (page) => page.touchscreen.tap(150, 300),
        pen: async (page) => {
            const client = await page.createCDPSession();
            for (const type of ['mousePressed', 'mouseReleased']) {
                await client.send('Input.dispatchMouseEvent',
                    { type, x: 150, y: 300, button: 'left', clickCount: 1, pointerType: 'pen' });
            }
        },
    };
    for (const [by, tap] of Object.entries(taps)) {
        test(`on a phone, a tap by ${by} ends it`, { skip: !TOUCH && `${BROWSER} cannot synthesize a touch or a pen`,
            ...within(LOAD_TIMEOUT, STILL_TIMEOUT, 2 * KEY_TIMEOUT) }, async () => {
            await withPage('/page/index.html', { viewport: VIEWPORTS[0].viewport }, async ({ page }) => {
                await waitForDraws(page, 1, STILL_TIMEOUT);
                await forgetInputs(page);
                await tap(page);
                // The next frame ends it: two more frames drawn mean that the tap was missed.
                await waitForEndOrDrawsAfterInput(page, 2, 2 * KEY_TIMEOUT);
                assert.equal(await lineOf(page), ENDED, `the line after a tap by ${by}`);
            });
        });
    }

    test('goes on after a mouse click on the canvas', within(LOAD_TIMEOUT, STILL_TIMEOUT, 3 * FRAME_TIMEOUT + KEY_TIMEOUT),
        async () => {
            await withPage('/page/index.html', {}, async ({ page }) => {
                await waitForDraws(page, 1, STILL_TIMEOUT);
                const box = await page.$eval('#canvas', (canvas) => canvas.getBoundingClientRect().toJSON());
                await forgetInputs(page);
                await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
                // Three more frames after the page heard it, or the end that a click must not bring.
                await waitForEndOrDrawsAfterInput(page, 3, 3 * FRAME_TIMEOUT + KEY_TIMEOUT);
                assert.equal(await lineOf(page), RUNNING, 'the line after a click');
            });
        });

    test('ends on its stop button, the page\'s close request', within(LOAD_TIMEOUT, STILL_TIMEOUT, 2 * KEY_TIMEOUT),
        async () => {
            await withPage('/page/index.html', {}, async ({ page }) => {
                await waitForDraws(page, 1, STILL_TIMEOUT);
                const box = await page.$eval('#stop', (button) => button.getBoundingClientRect().toJSON());
                assert.ok(box.width > 0 && box.bottom <= DESKTOP.height, 'the stop button is on screen');
                await forgetInputs(page);
                await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
                // The next frame ends it: two more frames drawn after the page heard the click
                // mean that the request was missed.
                await waitForEndOrDrawsAfterInput(page, 2, 2 * KEY_TIMEOUT);
                assert.equal(await lineOf(page), ENDED, 'the line after the stop button');
                assert.equal(await page.$eval('#stop', (button) => button.hidden), true, 'no stop button after the end');
                assert.equal(await page.evaluate(() => document.activeElement.id), 'again');
            });
        });

    // The page listens for no unload, which keeps a page out of the back/forward cache: a page
    // put away for good ends the demo as a close request, and a page kept for the back button
    // keeps it running.
    test('ends when it is put away for good, and goes on when it is kept for the back button',
        within(LOAD_TIMEOUT, STILL_TIMEOUT, 3 * FRAME_TIMEOUT, KEY_TIMEOUT), async () => {
            await withPage('/page/index.html', {}, async ({ page }) => {
                await waitForDraws(page, 1, STILL_TIMEOUT);
                assert.equal(await page.evaluate(() => window.unloadListeners), 0, 'unload listeners on the window');
                const hide = (persisted) => page.evaluate((kept) => {
                    window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: kept }));
                }, persisted);
                await hide(true);
                await waitForEndOrDraws(page, await drawsOf(page) + 2, 3 * FRAME_TIMEOUT);
                assert.equal(await lineOf(page), RUNNING, 'the line once the page is kept for the back button');
                await hide(false);
                await waitForLine(page, ENDED, KEY_TIMEOUT);
            });
        });

    // Over a slow network, Chromium's emulated one: the line says that the page loads from its
    // first paint, the program and the picture come while the script does, and a key pressed
    // while it loads ends the demo after its first frame, saying so.
    test('on a slow network says it loads, fetches side by side, and keeps a key pressed meanwhile', {
        skip: BROWSER !== 'chromium' && `${BROWSER}'s remote protocol cannot slow the network`,
        ...within(4 * LOAD_TIMEOUT, KEY_TIMEOUT) }, async () => {
            await closing(await newPageOf(DESKTOP), async (page) => {
                const client = await page.createCDPSession();
                await client.send('Network.enable');
                await client.send('Network.emulateNetworkConditions',
                    { offline: false, latency: 200, downloadThroughput: 100 * 1024, uploadThroughput: 100 * 1024 });
                const started = new Map();
                const finished = new Map();
                const fileOf = (request) => path.basename(new URL(request.url()).pathname);  // without its version
                page.on('request', (request) => started.set(fileOf(request), Date.now()));
                page.on('requestfinished', (request) => finished.set(fileOf(request), Date.now()));
                const requests = [];
                page.on('request', (request) => requests.push(fileOf(request)));

                await page.goto(`${base}/page/index.html`, { waitUntil: 'domcontentloaded', timeout: 2 * LOAD_TIMEOUT });
                assert.match(await lineOf(page), /^Loading the demo: its (script, its )?program and its picture…$/,
                    'the line at first, which says what it loads');
                await page.keyboard.press('q');
                assert.equal(await lineOf(page), 'A key was pressed while the demo loaded: it ends after its first frame.');
                await waitForEndOrDraws(page, 3, 2 * LOAD_TIMEOUT);
                assert.equal(await lineOf(page), ENDED, 'the line after the first frame');
                assert.equal(await drawsOf(page), 1, 'the first frame, then the end');
                assert.ok(!requests.includes('noscript.css'), 'noscript.css, fetched with JavaScript on');
                for (const name of ['spriteburst.wasm', 'particle.bmp']) {
                    assert.ok(started.get(name) < finished.get('spriteburst.js'), `${name} is fetched while the script is`);
                    assert.equal(requests.filter((r) => r === name).length, 1, `${name} is fetched once`);
                }
    assert.deepEqual(await page.evaluate(() => window.pageErrors), [], 'the errors that the page recorded');
            });
        });

    test('shows a still of the burst spread out when reduced motion is asked for, then animates on request',
        { skip: BROWSER !== 'chromium' && `${BROWSER}'s remote protocol cannot emulate media features`, ...within(LOAD_TIMEOUT, STILL_TIMEOUT, FRAME_TIMEOUT, LOAD_TIMEOUT, STILL_TIMEOUT,
            3 * FRAME_TIMEOUT, DESKTOP_FRAME_TIMEOUT) }, async () => {
            await withPage('/page/index.html', { mediaFeatures: [{ name: 'prefers-reduced-motion', value: 'reduce' }] }, async ({ page }) => {
                await waitForDraws(page, 1, STILL_TIMEOUT);
                await waitForAnimationFrames(page, FRAME_TIMEOUT);
                assert.equal(await lineOf(page), 'A still of the burst, as this device asks for reduced motion.');
                assert.equal(await drawsOf(page), 1, 'one frame drawn, and no more');
                const frame = await page.evaluate(() => Module.endedAtFrame);
                assert.equal(frame, 150, 'the still is frame 150, the burst spread out, as the README says');
                const folder = mkdtempSync(path.join(os.tmpdir(), 'spriteburst-still-'));
                try {
                    const desktopFile = path.join(folder, `desktop-${frame}.ppm`);
                    drawDesktopFrame(DESKTOP_FRAME, PICTURE_FOLDER, frame, desktopFile);
                    const still = await canvasPixels(page);
                    expectDesktopFrame(still, desktopFile, `the still, frame ${frame}`);
                    // Spread out: lit (brighter than 5 % grey) over most of the canvas.
                    let lit = 0;
                    for (let i = 0; i < still.rgb.length; i += 3) {
                        lit += Math.max(still.rgb[i], still.rgb[i + 1], still.rgb[i + 2]) > 13 ? 1 : 0;
                    }
                    const share = lit / (still.rgb.length / 3);
                    assert.ok(share >= 0.6, `frame ${frame} lights ${(100 * share).toFixed(1)} % of the canvas`);
                    console.log(`${BROWSER}: the reduced-motion still, frame ${frame}, lights ${(100 * share).toFixed(1)} %`);
                } finally {
                    rmSync(folder, { recursive: true, force: true });
                }

                await page.evaluate(() => { window.beforeReload = true; });
                await page.click('#animate');
                await waitForReload(page, RUNNING, STILL_TIMEOUT);
                await waitForDraws(page, 3, 2 * FRAME_TIMEOUT);
            });
        });

    test('draws its last frame again when a context lost after the end comes back', within(LOAD_TIMEOUT, STILL_TIMEOUT,
        KEY_TIMEOUT, FRAME_TIMEOUT), async () => {
        await withPage(`/page/index.html?frames=${FRAMES[0]}`, {}, async ({ page }) => {
            await waitForLine(page, ENDED, STILL_TIMEOUT);
            await page.evaluate(() => {
                window.loseContext = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
                window.loseContext.loseContext();
            });
            await waitUntil(page, 'the line on the lost context', KEY_TIMEOUT,
                () => document.getElementById('line').textContent.includes('took the graphics'));
            await page.evaluate(() => window.loseContext.restoreContext());
            await waitForLine(page, ENDED, FRAME_TIMEOUT);
            assert.equal(await drawsOf(page), 2, 'the still, and the same frame once the context is back');
            expectDesktopFrame(await canvasPixels(page), path.join(DESKTOP_FRAMES, `desktop-${FRAMES[0]}.ppm`),
                `frame ${FRAMES[0]} after the context came back`);
        });
    });

    // The page draws every frame until a key here: the context is lost while frames are drawn,
    // and the frame left on the canvas once the burst has gone on is the desktop's frame of
    // the same number, drawn then.
    test('survives a lost WebGL context: paused while lost, then on from the same frame',
        within(LOAD_TIMEOUT, STILL_TIMEOUT + 4 * FRAME_TIMEOUT, KEY_TIMEOUT, FRAME_TIMEOUT, 3 * FRAME_TIMEOUT,
            KEY_TIMEOUT, STILL_TIMEOUT, DESKTOP_FRAME_TIMEOUT),
        async () => {
            await withPage('/page/index.html', {}, async ({ page }) => {
                await waitForDraws(page, 5, STILL_TIMEOUT + 4 * FRAME_TIMEOUT);
                await page.evaluate(() => {
                    window.loseContext = document.getElementById('canvas').getContext('webgl')
                        .getExtension('WEBGL_lose_context');
                    window.loseContext.loseContext();
                });
                await waitUntil(page, 'the line on the lost context', KEY_TIMEOUT,
                    () => document.getElementById('line').textContent.includes('took the graphics'));
                const whileLost = await drawsOf(page);
                await waitForAnimationFrames(page, FRAME_TIMEOUT);
                assert.equal(await drawsOf(page), whileLost, 'no drawing while the context is lost');
                await page.evaluate(() => window.loseContext.restoreContext());
                // The frame drawn again once the context is back, then two more.
                await waitForDraws(page, whileLost + 3, 3 * FRAME_TIMEOUT);
                await page.keyboard.press('q');
                await waitForLine(page, ENDED, KEY_TIMEOUT);
                const frame = await page.evaluate(() => Module.endedAtFrame);
                const folder = mkdtempSync(path.join(os.tmpdir(), 'spriteburst-lost-'));
                try {
                    const desktopFile = path.join(folder, `desktop-${frame}.ppm`);
                    drawDesktopFrame(DESKTOP_FRAME, PICTURE_FOLDER, frame, desktopFile);
                    expectDesktopFrame(await canvasPixels(page), desktopFile,
                        `frame ${frame}, the context lost after frame ${whileLost}`);
                } finally {
                    rmSync(folder, { recursive: true, force: true });
                }
            });
        });

    for (const n of FRAMES) {
        test(`draws frame ${n} as the desktop program does`, within(LOAD_TIMEOUT, STILL_TIMEOUT), async () => {
            await withPage(`/page/index.html?frames=${n}`, {}, async ({ page }) => {
                await waitForLine(page, ENDED, STILL_TIMEOUT);
                assert.equal(await drawsOf(page), 1, 'a still draws one frame');
                expectDesktopFrame(await canvasPixels(page), path.join(DESKTOP_FRAMES, `desktop-${n}.ppm`), `frame ${n}`);
            });
        });
    }

    // As any static host serves the folder: Python's own server, with no compression, no
    // caching rules and its own MIME types. The test server's prelude is not there, so only
    // the errors that the browser reports are checked, where its protocol reports them.
    test('draws a still served by a plain static server', within(LOAD_TIMEOUT, STILL_TIMEOUT), async () => {
        const python = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory',
            PAGE_FOLDER], { stdio: ['ignore', 'pipe', 'ignore'] });
        try {
            const port = await new Promise((resolve, reject) => {
                let said = '';
                python.stdout.on('data', (chunk) => {
                    said += chunk;
                    const found = said.match(/port (\d+)/);
                    if (found) {
                        resolve(found[1]);
                    }
                });
                python.on('exit', (status) => reject(new Error(`python3 -m http.server ended with ${status}: ${said}`)));
            });
            await closing(await newPageOf(DESKTOP), async (page) => {
                const reported = [];
                if (BROWSER !== 'webkit') {  // WebDriver reports no page errors
                    page.on('pageerror', (error) => reported.push(error.message));
                }
                await page.goto(`http://127.0.0.1:${port}/index.html?frames=${FRAMES[0]}`,
                    { waitUntil: 'load', timeout: LOAD_TIMEOUT });
                await waitForLine(page, ENDED, STILL_TIMEOUT);
                expectDesktopFrame(await canvasPixels(page), path.join(DESKTOP_FRAMES, `desktop-${FRAMES[0]}.ppm`),
                    `frame ${FRAMES[0]} from a plain server`);
                assert.deepEqual(reported, []);
            });
        } finally {
            python.kill();
        }
    });

    for (const { variant, what, frame } of PICTURE_VARIANTS) {
        test(`draws ${what} as the desktop program does (frame ${frame})`, within(LOAD_TIMEOUT, STILL_TIMEOUT),
            async () => {
                await withPage(`/${variant}/index.html?frames=${frame}`, {}, async ({ page }) => {
                    await waitForLine(page, ENDED, STILL_TIMEOUT);
                    expectDesktopFrame(await canvasPixels(page), path.join(DESKTOP_FRAMES, `${variant}-${frame}.ppm`), what);
                });
            });
    }

    const faults = [
        ['missing', /^The page could not fetch particle\.bmp: the server answered 404 Not Found\. Failed to open DIB file particle\.bmp: No such file or directory\.$/],
        ['damaged', /^particle\.bmp: Unknown DIB file format: header size 544501614\.$/],
        // The browser's own words for a connection closed unanswered differ from one to another.
        ['unanswered', /^The page could not fetch particle\.bmp \(.+\)\. Failed to open DIB file particle\.bmp: No such file or directory\.$/],
        ['page-for-picture', /^The page could not fetch particle\.bmp: the server answered with a web page \(text\/html\) instead\. Failed to open DIB file particle\.bmp: No such file or directory\.$/,
            'a web page'],
    ];
    // The browser reports a failed request on its console, as Chromium does.
    const failedRequest = /^console error: Failed to load resource: /;
    for (const [variant, message, what = variant] of faults) {
        test(`says what is wrong when the picture is ${what}, then gives the keys back`,
            within(LOAD_TIMEOUT, LOAD_TIMEOUT), async () => {
                await withPage(`/${variant}/index.html`, { errorsExpected: failedRequest }, async ({ page }) => {
                    await waitUntil(page, 'the page to give up', LOAD_TIMEOUT, () => window.state === 'failed');
                    assert.match(await lineOf(page), message);
                    // SDL listened for keys before the picture was refused, and would prevent their
                    // defaults: the key is not heard there, or its default is left.
                    await page.evaluate(() => window.addEventListener('keydown', (event) => {
                        window.keyPrevented = event.defaultPrevented;
                    }));
                    await page.keyboard.press('q');
                    assert.notEqual(await page.evaluate(() => window.keyPrevented), true, 'a key\'s default after the failure');
                });
            });
    }

    // The script and the program, which the page fetches itself, named with the cause when they
    // cannot be had; the browsers' words for a request closed unanswered differ.
    // A host may also answer for a file it lacks with a web page of its own.
    const missingFiles = [
        ['missing-script', 'the missing script cannot be fetched', /^The page could not fetch spriteburst\.js: the server answered 404 Not Found\.$/],
        ['unanswered-script', 'the unanswered script cannot be fetched', /^The page could not fetch spriteburst\.js \(.+\)\.$/],
        ['page-for-script', 'the server gives a page instead of the script',
            /^The page could not fetch spriteburst\.js: the server answered with a web page \(text\/html\) instead\.$/],
        ['missing-program', 'the missing program cannot be fetched', /^The page could not fetch spriteburst\.wasm: the server answered 404 Not Found\.$/],
        ['unanswered-program', 'the unanswered program cannot be fetched', /^The page could not fetch spriteburst\.wasm \(.+\)\.$/],
        ['page-for-program', 'the server gives a page instead of the program',
            /^The page could not fetch spriteburst\.wasm: the server answered with a web page \(text\/html\) instead\.$/],
    ];
    // What the browser and Emscripten's runtime report on their consoles of a failed fetch,
    // and of a page run as a script.
    const fetchErrors = /^(console error: Failed to load resource: |page error: (RuntimeError: )?Aborted|page error: .*(wasm|fetch)|page error: TypeError: Load failed$|page error: .*(SyntaxError|Unexpected token))/i;
    // A file refused or dropped is known once the page has loaded, whose load waits for the
    // script; the page gives up at once, then asks the server why, on this machine.
    const GIVE_UP_TIMEOUT = 20000;
    const ASKED_TIMEOUT = 10000;
    for (const [variant, what, message] of missingFiles) {
        test(`names its file and the cause when ${what}`,
            within(LOAD_TIMEOUT, GIVE_UP_TIMEOUT, ASKED_TIMEOUT), async () => {
                await withPage(`/${variant}/index.html`, { errorsExpected: fetchErrors }, async ({ page }) => {
                    await waitUntil(page, 'the page to give up', GIVE_UP_TIMEOUT, () => window.state === 'failed');
                    await waitUntil(page, `the line to match ${message}`, ASKED_TIMEOUT,
                        (source) => new RegExp(source).test(document.getElementById('line').textContent), message.source);
                });
            });
    }

    // A page opened as a file, its archive unpacked and index.html double-clicked: Firefox keeps
    // its own file policy here (browser.mjs), which refuses the page's fetches.
    test('opened as a file, says that it must be served over http, and how', within(LOAD_TIMEOUT, GIVE_UP_TIMEOUT),
        async () => {
            await closing(await newPageOf(DESKTOP), async (page) => {
                await page.goto(`file://${PAGE_FOLDER}/index.html`, { waitUntil: 'load', timeout: LOAD_TIMEOUT });
                await waitUntil(page, 'the page to give up', GIVE_UP_TIMEOUT, () => window.state === 'failed');
                assert.match(await lineOf(page), /must be served over http.*python3 -m http\.server/);
            });
        });

    test('without JavaScript, says that the demo needs it', {
        skip: BROWSER !== 'chromium' && `${BROWSER}'s remote protocol cannot turn JavaScript off for a page`,
        ...within(LOAD_TIMEOUT) }, async () => {
        await closing(await newPageOf(DESKTOP), async (page) => {
            await page.setJavaScriptEnabled(false);
            await page.goto(`${base}/page/index.html`, { waitUntil: 'load', timeout: LOAD_TIMEOUT });
            const shown = await page.evaluate(() => document.body.innerText);
            assert.match(shown, /The demo needs JavaScript/);
            assert.doesNotMatch(shown, /Loading/, 'a line that promises a demo that cannot load');
        });
    });

    // Published deeper down a host's folders: at the folder's address, and at the same without
    // the trailing slash, which a host may answer without a redirect. There the page's own files
    // resolve against the folder above and none can be had: the page, unstyled, says what to do.
    const UNREACHED = /could not load its own files .* If the\s+address does not end with "\/", add one/;
    test('draws when published in a folder deeper down', within(LOAD_TIMEOUT, STILL_TIMEOUT), async () => {
        await withPage(`${SUB_PATH}/?frames=3`, {}, async ({ page }) => {
            await waitForLine(page, ENDED, STILL_TIMEOUT);
            assert.doesNotMatch(await page.evaluate(() => document.body.innerText), UNREACHED);
        });
    });
    test('there, without the trailing slash, says to add it', within(LOAD_TIMEOUT), async () => {
        const small = VIEWPORTS.find((v) => v.name === 'a small window').viewport;
        await withPage(SUB_PATH, { viewport: small, errorsExpected: failedRequest }, async ({ page }) => {
            assert.match(await page.evaluate(() => document.body.innerText), UNREACHED);
            assert.ok(await page.$eval('#unreached', (p) => p.getBoundingClientRect().bottom <= innerHeight),
                'the line that says to add the slash is in view without scrolling');
        });
    });

    // Published, then updated, where every file but the page may be kept for a year. Version B
    // is A with every file the page fetches changed as a release would change it, but for the
    // picture, its page written by the build's own stamp_versions.cmake. Each file the page
    // fetches must be named with its version. A returning visitor then asks for every changed
    // file anew, and for the picture not: it comes from the cache, which shows that the
    // year-long policy holds. A first visit weighs no more than 55.7 KB
    // over the wire: every file the browser asked for, compressed.
    test('a returning visitor gets an update whole, though files are cached for a year', {
        skip: BROWSER === 'webkit' && 'WebKitGTK\'s automation session keeps no file for the next page, cached or not',
        ...within(LOAD_TIMEOUT, STILL_TIMEOUT, LOAD_TIMEOUT, STILL_TIMEOUT) }, async () => {
            const root = mkdtempSync(path.join(os.tmpdir(), 'spriteburst-versions-'));
            const [a, b] = [path.join(root, 'a'), path.join(root, 'b')];
            cpSync(PAGE_FOLDER, a, { recursive: true });
            cpSync(PAGE_FOLDER, b, { recursive: true });
            const changes = { 'page.js': '\n// B\n', 'page.css': '\n/* B */\n', 'spriteburst.js': '\n// B\n',
                // a custom section named "B", which a wasm may end with
                'spriteburst.wasm': Buffer.from([0, 2, 1, 0x42]) };
            for (const [name, addition] of Object.entries(changes)) {
                appendFileSync(path.join(b, name), addition);
            }
            execFileSync(CONFIG.cmake, [`-DSITE=${b}`, '-P', CONFIG.stampVersions]);
            const cached = await serve(a, { withPrelude: true, cachedFor: 365 * 24 * 3600 });
            const visit = async () => {
                const asked = cached.requested.length;
                await closing(await newPageOf(DESKTOP), async (page) => {
                    await page.goto(`http://127.0.0.1:${cached.address().port}/page/index.html?frames=3`,
                        { waitUntil: 'load', timeout: LOAD_TIMEOUT });
                    await waitForLine(page, ENDED, STILL_TIMEOUT);
                    assert.deepEqual(await page.evaluate(() => window.pageErrors), [], 'the errors that the page recorded');
                });
                const addresses = cached.addresses.slice(asked).filter((a) => a.startsWith('/page/') &&
                    !a.startsWith('/page/index.html'));
                for (const address of addresses) {
                    assert.match(address, /\?v=[0-9a-f]+$/, 'each file the page fetches is named with its version');
                }
                return ['index.html', ...addresses.map((a) => path.basename(a.split('?')[0]))];
            };
            try {
                const first = await visit();
                const weight = [...new Set(first)].reduce(
                    (sum, name) => sum + gzipSync(readFileSync(path.join(a, name)), { level: 9 }).length, 0);
                assert.ok(weight <= 55700, `a first visit fetches ${first.join(', ')}: ${weight} bytes compressed`);
                cached.folder = b;
                const second = await visit();
                for (const name of ['index.html', ...Object.keys(changes)]) {
                    assert.ok(second.includes(name), `${name} came from the cache: the visitor asked for ${second.join(', ')}`);
                }
                assert.ok(first.includes('particle.bmp') && !second.includes('particle.bmp'),
                    'the unchanged picture was asked for again: no cache kept it');
            } finally {
                cached.close();
                rmSync(root, { recursive: true, force: true });
            }
        });

    // Embedded in a host page's frame of 400 x 300 (host.html), from the host's own origin and
    // from another: the same server reached as localhost, which a browser takes for another site.
    // WebKit's adapter reaches into one frame (enterFrame) and reads no host page beside it.
    const embeddings = [['the same origin', () => base], ['another origin', () => base.replace('127.0.0.1', 'localhost')]];
    const notInWebKit = BROWSER === 'webkit' && 'the WebKit adapter drives no host page and its frame at once';
    async function withHost(query, body, viewport = DESKTOP) {
        await closing(await newPageOf(viewport), async (page) => {
            await page.goto(`${base}/host.html?${query}`, { waitUntil: 'load', timeout: LOAD_TIMEOUT });
            await page.waitForSelector('iframe', { timeout: LOAD_TIMEOUT });
            let frame;
            const deadline = Date.now() + LOAD_TIMEOUT;
            while (!(frame = page.frames().find((f) => f.url().includes('/page/index.html')))) {
                assert.ok(Date.now() < deadline, 'the demo\'s frame never loaded');
                await sleep(100);
            }
            await body(page, frame);
        });
    }
    const demoIn = (frameBase, search = '') => `src=${encodeURIComponent(`${frameBase()}/page/index.html${search}`)}`;
    // The canvas's share of the frame, with the line whole and readable: a small frame's layout.
    async function expectSmallFrameLayout(frame) {
        const [canvas, line, viewport, fontSize] = await frame.evaluate(() => {
            const box = (element) => {
                const r = element.getBoundingClientRect();
                return { top: r.top, bottom: r.bottom, width: r.width, height: r.height };
            };
            const text = document.getElementById('line');
            return [box(document.getElementById('canvas')), box(text), { width: innerWidth, height: innerHeight },
                parseFloat(getComputedStyle(text).fontSize)];
        });
        const share = (canvas.width * canvas.height) / (viewport.width * viewport.height);
        assert.ok(share >= 0.55, `the canvas takes ${Math.round(100 * share)} % of the 400 x 300 frame`);
        assert.ok(line.top >= 0 && line.bottom <= viewport.height, `the line runs from ${line.top} to ${line.bottom} px`);
        assert.ok(fontSize >= 14, `the line's text is ${fontSize} px`);
    }
    for (const [origin, frameBase] of embeddings) {
        test(`in a frame from ${origin}, the wheel over the canvas scrolls the host, and a click on it gives it the ` +
            'keys, so a key then ends it', {
            skip: notInWebKit, ...within(LOAD_TIMEOUT, LOAD_TIMEOUT, STILL_TIMEOUT, 3 * KEY_TIMEOUT) }, async () => {
            await withHost(demoIn(frameBase), async (page, frame) => {
                await waitUntil(frame, 'the first frame', STILL_TIMEOUT, () => window.draws > 0);
                const centre = async () => {
                    const box = await (await page.$('iframe')).boundingBox();
                    return [box.x + box.width / 2, box.y + box.height / 2];
                };
                await page.mouse.move(...await centre());
                await page.mouse.wheel({ deltaY: 100 });  // the frame stays in view, for the click
                await waitUntil(page, 'the host page to scroll', KEY_TIMEOUT, () => window.scrollY > 0);
                await page.mouse.click(...await centre());
                // A frame of another origin runs in a process of its own, which hears of the focus
                // a moment after the click: the key is pressed once it has.
                await waitUntil(frame, 'the frame to have the focus', KEY_TIMEOUT, () => document.hasFocus());
                await page.keyboard.press('q');
                await waitUntil(frame, 'the key to end the demo', KEY_TIMEOUT, () => window.state === 'ended');
            });
        });

        test(`in a frame from ${origin} below the fold, a still takes neither the host's focus nor its scroll, ` +
            'and the canvas takes most of the small frame', {
            skip: notInWebKit, ...within(LOAD_TIMEOUT, LOAD_TIMEOUT, STILL_TIMEOUT) }, async () => {
            await withHost(`below&${demoIn(frameBase, `?frames=${FRAMES[0]}`)}`, async (page, frame) => {
                await waitUntil(frame, 'the still', STILL_TIMEOUT, () => window.state === 'ended');
                await settled(page);
                assert.deepEqual(await page.evaluate(() => [document.activeElement.id, window.scrollY]), ['host-input', 0],
                    'the host\'s focused element and scroll after the still');
                await expectSmallFrameLayout(frame);
            });
        });
    }

    // A tap ends a running demo, as on a phone, and gives the frame the keys, as a click does: in
    // a frame from another origin, the harder case, as it runs in a process of its own.
    test('in a frame from another origin, a tap on the canvas ends it and gives it the keys', {
        skip: !TOUCH && `${BROWSER} cannot synthesize a touch`, ...within(LOAD_TIMEOUT, LOAD_TIMEOUT, STILL_TIMEOUT,
            2 * KEY_TIMEOUT) }, async () => {
        await withHost(demoIn(embeddings[1][1]), async (page, frame) => {
            await waitUntil(frame, 'the first frame', STILL_TIMEOUT, () => window.draws > 0);
            const box = await (await page.$('iframe')).boundingBox();
            await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
            await waitUntil(frame, 'the tap to end the demo', KEY_TIMEOUT, () => window.state === 'ended');
            await waitUntil(frame, 'the frame to have the focus', KEY_TIMEOUT, () => document.hasFocus());
        }, { ...DESKTOP, hasTouch: true });
    });

    test('goes on through a notice of the browser, which is no error', within(LOAD_TIMEOUT, STILL_TIMEOUT, KEY_TIMEOUT,
        3 * FRAME_TIMEOUT), async () => {
        await withPage('/page/index.html', {}, async ({ page }) => {
            await waitForDraws(page, 1, STILL_TIMEOUT);
            // A ResizeObserver that resizes what it observes: the browser reports the loop it makes
            // as an error event without an error.
            await page.evaluate(() => {
                window.addEventListener('error', (event) => {
                    if (event.error == null) {
                        window.noticed = event.message;
                    }
                });
                const box = document.createElement('div');
                document.body.append(box);
                let n = 0;
                new ResizeObserver(() => { box.style.width = `${(n += 1) % 2 ? 10 : 20}px`; }).observe(box);
            });
            await waitUntil(page, 'the browser\'s notice', KEY_TIMEOUT, () => window.noticed !== undefined);
            await waitForDraws(page, await drawsOf(page) + 2, 3 * FRAME_TIMEOUT);
            assert.equal(await lineOf(page), RUNNING, `the line after "${await page.evaluate(() => window.noticed)}"`);
        });
    });

    test('shows an uncaught error on its line', within(LOAD_TIMEOUT, STILL_TIMEOUT, KEY_TIMEOUT), async () => {
        await withPage('/page/index.html', { errorsUnchecked: 'it throws one on purpose' }, async ({ page }) => {
            await waitForDraws(page, 1, STILL_TIMEOUT);
            // The error's listeners run as it leaves the timer, before the page can be read again.
            await page.evaluate(() => {
                const script = document.createElement('script');
                script.src = '/throws.js';
                document.head.append(script);
            });
            await waitUntil(page, 'the error to be thrown', KEY_TIMEOUT, () => window.thrown === true);
            assert.match(await lineOf(page), /^The demo stopped on an error: .*something broke/);
        });
    });
});

// The folder to publish holds the page's files and nothing of the build's: no other file, and
// no file that names the build's folder or the sources' (a cache, a path in a script), and none
// marked executable.
// What a published page carries, each from the site folder: our icon as its favicon, a link to
// its licence, a description, and a preview for a shared link, the README's still.
test('carries its icon, a link to its licence, a description and a preview', () => {
    const html = readFileSync(path.join(PAGE_FOLDER, 'index.html'), 'utf8');
    const attribute = (pattern, what) => {
        const found = html.match(pattern);
        assert.ok(found, `index.html has no ${what}`);
        return found[1];
    };
    const sameFile = (name, original, what) => assert.ok(
        readFileSync(path.join(PAGE_FOLDER, name)).equals(readFileSync(new URL(original, import.meta.url))),
        `${what}, ${name}, is not ${original}`);
    sameFile(attribute(/<link rel="icon" href="([^"?]+)(?:\?v=\w+)?" type="image\/svg\+xml">/, 'favicon'),
        '../../packaging/org.example.spriteburst.svg', 'the favicon');
    sameFile(attribute(/<meta property="og:image" content="([^"?]+)(?:\?v=\w+)?">/, 'Open Graph preview'),
        '../../docs/preview.jpg', 'the preview');
    assert.equal(attribute(/<a href="([^"?]+)(?:\?v=\w+)?">Licence/, 'link to the licence'), 'LICENSE.txt');
    assert.match(attribute(/<meta name="description" content="([^"]+)">/, 'description'), /point sprites/);
    assert.match(attribute(/<meta property="og:description" content="([^"]+)">/, 'Open Graph description'),
        /point sprites/);
});

test('the site holds only what a static host publishes', () => {
    const published = ['LICENSE.txt', 'favicon.svg', 'index.html', 'noscript.css', 'page.css', 'page.js', 'particle.bmp',
        'preview.jpg', 'spriteburst.js', 'spriteburst.wasm'];
    assert.deepEqual(readdirSync(PAGE_FOLDER).sort(), published);
    const sources = realpathSync(new URL('../..', import.meta.url));
    const build = realpathSync(path.dirname(PAGE_FOLDER));
    for (const name of published) {
        assert.equal(statSync(path.join(PAGE_FOLDER, name)).mode & 0o111, 0, `${name} is marked executable`);
        const bytes = readFileSync(path.join(PAGE_FOLDER, name));
        for (const folder of [build, sources]) {
            assert.equal(bytes.indexOf(folder), -1, `${name} names ${folder}`);
        }
    }
    assert.match(readFileSync(path.join(PAGE_FOLDER, 'LICENSE.txt'), 'utf8'), /^Copyright \(c\) 2026 the spriteburst developers[^]*The Emscripten Authors[^]*Rich Felker/,
        'our licence, then the notices of the code of others');
    assert.match(readFileSync(path.join(PAGE_FOLDER, 'spriteburst.js'), 'utf8'), /^\/\*\*\s*\*\s*@license/,
        'the runtime\'s licence heads the script');
});

// Chromium is told which driver to draw WebGL on; were it to fall back to another, such as its
// SwiftShader, every test would still pass, slower.
test(`${BROWSER} draws WebGL on llvmpipe`, {
    skip: BROWSER !== 'chromium' && 'the other browsers draw on the X server\'s driver, as they are not told another',
    ...within(),  // a blank page, loading nothing
}, async () => {
    const page = await newPageOf(DESKTOP);
    try {
        const renderer = await page.evaluate(() => {
            const gl = document.createElement('canvas').getContext('webgl');
            const names = gl?.getExtension('WEBGL_debug_renderer_info');
            return names ? gl.getParameter(names.UNMASKED_RENDERER_WEBGL) : String(gl && gl.getParameter(gl.RENDERER));
        });
        assert.match(renderer, /\bllvmpipe\b/, 'the WebGL renderer');
    } finally {
        await page.close();
    }
});

test(`without WebGL, ${BROWSER} gets a sentence`, within(LAUNCH_TIMEOUT, LOAD_TIMEOUT), async () => {
    const plain = await launch(BROWSER, { webgl: false });
    try {
        const page = await plain.newPage();
        const asked = server.requested.length;
        await page.goto(`${base}/page/index.html`, { waitUntil: 'load', timeout: LOAD_TIMEOUT });
        assert.match(await lineOf(page), /has no WebGL/);
        assert.deepEqual(server.requested.slice(asked).filter((p) => p.endsWith('particle.bmp')), [],
            'a picture fetched for nothing');
        assert.deepEqual(await page.evaluate(() => window.pageErrors), [], 'the errors that the page recorded');
    } finally {
        await plain.close();
    }
});
