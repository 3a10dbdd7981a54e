// The web page in Debian's Chromium (headless, WebGL on SwiftShader), driven through the
// DevTools protocol with puppeteer-core: it loads cleanly, animates, stops on a key, says why
// when its picture is missing or refused, and its frame N is the desktop program's frame N.
//   node web_test.mjs PAGE_FOLDER DESKTOP_FRAMES_FOLDER N...
// PAGE_FOLDER holds the built page; DESKTOP_FRAMES_FOLDER holds desktop-N.ppm for each N.
import { readFileSync } from 'node:fs';
import path from 'node:path';

import { PNG } from 'pngjs';

import { launch, serve } from './browser.mjs';

const [pageFolder, desktopFolder, ...frameArgs] = process.argv.slice(2);
const FRAMES = frameArgs.map(Number);
const WIDTH = 800;
const HEIGHT = 600;
// Blend rounding differs between llvmpipe and SwiftShader; a frame off by one step does not
// come near these (its mean difference is about 4.5).
const MEAN_LIMIT = 0.5;
const FAR_LIMIT = 32;
const FAR_SHARE_LIMIT = 0.001;
const ENDED = 'The demo has ended.';
const CAPTION = readFileSync(new URL('../support/window_caption.txt', import.meta.url), 'utf8').trim();

let failures = 0;
function check(ok, what, detail = '') {
    console.log(`${ok ? 'passed' : 'FAILED'}: ${what}${detail ? ` (${detail})` : ''}`);
    if (!ok) {
        failures += 1;
    }
}

// Opens a page and records its errors: uncaught exceptions and console errors.
async function open(browser, url) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 800, deviceScaleFactor: 1 });
    const errors = [];
    page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
    page.on('console', (message) => {
        if (message.type() === 'error') {
            errors.push(`console error: ${message.text()}`);
        }
    });
    await page.goto(url, { waitUntil: 'load' });
    return { page, errors };
}

const lineOf = (page) => page.$eval('#line', (line) => line.textContent);

async function waitForLine(page, text, timeout) {
    await page.waitForFunction((want) => document.getElementById('line').textContent === want,
        { timeout, polling: 100 }, text);
}

// The canvas as the page shows it, as RGB rows, top row first.
async function canvasPixels(page) {
    const canvas = await page.$('#canvas');
    const png = PNG.sync.read(Buffer.from(await canvas.screenshot({ type: 'png' })));
    const rgb = Buffer.alloc(png.width * png.height * 3);
    for (let i = 0; i < png.width * png.height; i += 1) {
        png.data.copy(rgb, i * 3, i * 4, i * 4 + 3);
    }
    return { width: png.width, height: png.height, rgb };
}

function readPpm(file) {
    const bytes = readFileSync(file);
    const header = bytes.toString('latin1', 0, 20).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
    return { width: Number(header[1]), height: Number(header[2]), rgb: bytes.subarray(header[0].length) };
}

function compare(a, b) {
    let sum = 0;
    let far = 0;
    let largest = 0;
    for (let i = 0; i < a.rgb.length; i += 3) {
        let pixelFar = false;
        for (let c = 0; c < 3; c += 1) {
            const difference = Math.abs(a.rgb[i + c] - b.rgb[i + c]);
            sum += difference;
            largest = Math.max(largest, difference);
            pixelFar ||= difference > FAR_LIMIT;
        }
        far += pixelFar ? 1 : 0;
    }
    return { mean: sum / a.rgb.length, farShare: far / (a.rgb.length / 3), largest };
}

const started = Date.now();
const server = await serve(pageFolder);
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await launch();
try {
    // Running until a key.
    const { page, errors } = await open(browser, `${base}/page/index.html`);
    check(await page.title() === CAPTION, 'the page has the caption as its title', await page.title());
    const size = await page.$eval('#canvas', (canvas) => [canvas.width, canvas.height, canvas.clientWidth,
        canvas.clientHeight]);
    check(size.join() === [WIDTH, HEIGHT, WIDTH, HEIGHT].join(), 'the canvas is 800 x 600', size.join(' '));
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const first = await canvasPixels(page);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const second = await canvasPixels(page);
    check(compare(first, second).mean > 0.5, 'the canvas animates', `mean change ${compare(first, second).mean.toFixed(2)}`);
    await page.keyboard.press('q');
    let stopped = true;
    try {
        await waitForLine(page, ENDED, 10000);
    } catch {
        stopped = false;
    }
    check(stopped, 'a key press ends the demo, and the page says so', await lineOf(page));
    const afterKey = await canvasPixels(page);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const later = await canvasPixels(page);
    check(compare(afterKey, later).mean === 0 && compare(afterKey, first).mean > 0,
        'the last frame stays on the canvas');
    check(errors.length === 0, 'no page or console errors', errors.join('; '));
    await page.close();

    // Frame N, against the desktop program's frame N on llvmpipe.
    for (const n of FRAMES) {
        const run = await open(browser, `${base}/page/index.html?frames=${n}`);
        await waitForLine(run.page, ENDED, 600000);
        const web = await canvasPixels(run.page);
        const desktop = readPpm(path.join(desktopFolder, `desktop-${n}.ppm`));
        const result = compare(web, desktop);
        check(web.width === desktop.width && web.height === desktop.height &&
              result.mean <= MEAN_LIMIT && result.farShare <= FAR_SHARE_LIMIT,
        `frame ${n} is the desktop program's frame ${n}`,
        `mean difference ${result.mean.toFixed(3)}, ${(100 * result.farShare).toFixed(3)} % of pixels off by more ` +
            `than ${FAR_LIMIT}, largest difference ${result.largest}`);
        check(run.errors.length === 0, `no errors while drawing ${n} frames`, run.errors.join('; '));
        await run.page.close();
    }

    // The picture's faults, in the page's own words.
    const faults = [
        ['missing', 'Failed to open DIB file particle.bmp: No such file or directory.'],
        ['damaged', 'particle.bmp: Unknown DIB file format: header size 544501614.'],
    ];
    for (const [variant, message] of faults) {
        const { page: faulty } = await open(browser, `${base}/${variant}/index.html`);
        let shown = true;
        try {
            await waitForLine(faulty, message, 20000);
        } catch {
            shown = false;
        }
        check(shown, `a ${variant} picture is named on the page`, await lineOf(faulty));
        await faulty.close();
    }
} finally {
    await browser.close();
}

// A browser without WebGL gets a sentence, not a blank canvas.
const plain = await launch(['--disable-webgl', '--disable-3d-apis']);
try {
    const { page } = await open(plain, `${base}/page/index.html`);
    check((await lineOf(page)).includes('has no WebGL'), 'without WebGL the page says so', await lineOf(page));
} finally {
    await plain.close();
}
server.close();

console.log(`${failures === 0 ? 'All passed' : `${failures} FAILED`} in ${((Date.now() - started) / 1000).toFixed(0)} s`);
process.exit(failures === 0 ? 0 : 1);
