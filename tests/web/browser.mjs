// Serving the built page and starting a browser for it (Debian's Chromium, headless, WebGL
// through ANGLE on llvmpipe; Debian's Firefox ESR on the X display, WebGL on llvmpipe; or
// WebKitGTK's MiniBrowser on the X display, WebGL on llvmpipe), for the web tests and the web
// frame benchmark.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

import { launchWebKit } from './webkit.mjs';

// The frames the page is compared at with the desktop program.
export const FRAMES = [30, 100, 450];

// How long one request to the browser may take, longer than any wait of the tests and the
// benchmark: puppeteer's own default (three minutes) would otherwise end a longer wait early.
const PROTOCOL_TIMEOUT = 30 * 60 * 1000;
// How long a browser may take to start, on two busy cores (puppeteer's default is 30 s).
export const LAUNCH_TIMEOUT = 120000;

// A 24-bit BMP of `width` x `height` whose pixel (x, y), y counted from the bottom row as a
// BMP stores them, is colourAt(x, y): [red, green, blue].
function bmp24(width, height, colourAt) {
    const stride = Math.ceil((width * 3) / 4) * 4;
    const bytes = Buffer.alloc(14 + 40 + stride * height);
    bytes.write('BM', 0, 'latin1');
    bytes.writeUInt32LE(bytes.length, 2);
    bytes.writeUInt32LE(14 + 40, 10);
    bytes.writeUInt32LE(40, 14);
    bytes.writeInt32LE(width, 18);
    bytes.writeInt32LE(height, 22);
    bytes.writeUInt16LE(1, 26);
    bytes.writeUInt16LE(24, 28);
    for (let y = 0; y < height; y += 1) {
        for (let x = 0; x < width; x += 1) {
            Buffer.from(colourAt(x, y).reverse()).copy(bytes, 54 + y * stride + x * 3);
        }
    }
    return bytes;
}

// The pictures other than the shipped one that the page's frames are compared in, each
// served in place of particle.bmp at /VARIANT/:
// - 3 x 2: red, green, blue along the bottom row, white, yellow, cyan along the top. Its
//   sides are not powers of two, which WebGL 1 neither repeats nor filters linearly, so the
//   page's shader does both, as the desktop's OpenGL does;
// - 512 x 256: a glow in the top left quarter, striped every two columns in green. It is
//   neither symmetric, which shows the picture's orientation on the sprites, nor as small as
//   any sprite (255 px at most), which shows the filter that shrinks it.
export const PICTURE_VARIANTS = [
    { variant: 'small', what: 'a 3 x 2 picture', frame: 30, bytes: bmp24(3, 2, (x, y) => [
        [[255, 0, 0], [0, 255, 0], [0, 0, 255]], [[255, 255, 255], [255, 255, 0], [0, 255, 255]]][y][x]) },
    { variant: 'wide', what: 'a 512 x 256 picture with its glow in a corner', frame: 150, bytes: bmp24(512, 256,
        (x, y) => {
            const glow = Math.max(0, 1 - Math.hypot((x - 128) / 128, (y - 192) / 64));
            const v = Math.round(160 * glow);
            return [v, (x >> 1) % 2 ? v : 0, Math.round(v / 2)];
        }) },
];

// The tests' own script, which the test server puts first in the page, so that it runs before
// the page's scripts in every browser: it counts the page's drawArrays calls, one a frame, in
// window.draws, records the page's uncaught errors, console errors and violations of the
// content security policy in window.pageErrors,
// counts the unload listeners added to the window in window.unloadListeners, and counts the
// key and pointer releases the page hears in window.inputs, before any listener of its own,
// noting in window.drawsWhenHeard how many frames were drawn when it heard the last one, and
// keeps every text that the page's line shows, in order, in window.lines.
export function prelude() {
    window.draws = 0;
    window.unloadListeners = 0;
    window.inputs = 0;
    window.drawsWhenHeard = null;
    const addEventListener = window.addEventListener;
    window.addEventListener = function (type, ...rest) {
        window.unloadListeners += type === 'unload' ? 1 : 0;
        return addEventListener.call(this, type, ...rest);
    };
    for (const type of ['keyup', 'pointerup']) {
        window.addEventListener(type, () => {
            window.inputs += 1;
            window.drawsWhenHeard = window.draws;
        }, true);
    }
    if (typeof WebGLRenderingContext === 'function') {  // a browser without WebGL has none
        const drawArrays = WebGLRenderingContext.prototype.drawArrays;
        WebGLRenderingContext.prototype.drawArrays = function (...args) {
            window.draws += 1;
            return drawArrays.apply(this, args);
        };
    }
    window.lines = [];
    new MutationObserver(() => {
        const text = document.getElementById('line')?.textContent;
        if (text !== undefined && text !== window.lines.at(-1)) {
            window.lines.push(text);
        }
    }).observe(document, { childList: true, subtree: true, characterData: true });
    window.pageErrors = [];
    window.addEventListener('error', (event) => {
        if (event.error != null) {  // a browser's notice, such as ResizeObserver's, has none
            window.pageErrors.push(`page error: ${event.message}`);
        }
    });
    window.addEventListener('unhandledrejection', (event) => window.pageErrors.push(`page error: ${event.reason}`));
    document.addEventListener('securitypolicyviolation', (event) => window.pageErrors.push(
        `policy violation: ${event.violatedDirective} refuses ${event.blockedURI || 'an inline one'}`));
    const consoleError = console.error;
    console.error = (...args) => {
        window.pageErrors.push(`console error: ${args.join(' ')}`);
        consoleError.apply(console, args);
    };
}

// What a host that answers every missing file with a page of its own gives instead.
const A_PAGE_INSTEAD = { type: 'text/html', bytes: Buffer.from('<!DOCTYPE html>\n<title>Not found</title>\n') };
// The test server's folders, each the page as built but for the files named: none of one (null:
// 404), a request closed unanswered ('unanswered', as from a network that failed), the bytes
// given, or the bytes given with their type.
const FOLDERS = {
    page: {},
    missing: { 'particle.bmp': null },
    unanswered: { 'particle.bmp': 'unanswered' },
    damaged: { 'particle.bmp': Buffer.from('not a picture at all\n') },
    'missing-script': { 'spriteburst.js': null },
    'unanswered-script': { 'spriteburst.js': 'unanswered' },
    'missing-program': { 'spriteburst.wasm': null },
    'unanswered-program': { 'spriteburst.wasm': 'unanswered' },
    'page-for-script': { 'spriteburst.js': A_PAGE_INSTEAD },
    'page-for-program': { 'spriteburst.wasm': A_PAGE_INSTEAD },
    'page-for-picture': { 'particle.bmp': A_PAGE_INSTEAD },
    ...Object.fromEntries(PICTURE_VARIANTS.map(({ variant, bytes }) => [variant, { 'particle.bmp': bytes }])),
};
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
    '.svg': 'image/svg+xml', '.jpg': 'image/jpeg', '.txt': 'text/plain; charset=utf-8' };
// The strict policy a careful publisher serves the page with: nothing inline, nothing from
// elsewhere, and WebAssembly compiled but no script evaluated from a string.
// scripts/lib/serve.py sends the same one, read from the same file.
export const CONTENT_SECURITY_POLICY = readFileSync(
    new URL('../../scripts/lib/content_security_policy.txt', import.meta.url), 'utf8').trim();
const CHARSET = '<meta charset="utf-8">';
const PRELUDE_PATH = '/prelude.js';  // a script of its own, as the policy forbids inline ones
function addPrelude(html) {
    const text = html.toString('utf8');
    if (!text.includes(CHARSET)) {
        throw new Error(`the page has no ${CHARSET} to put the tests' prelude after`);
    }
    return Buffer.from(text.replace(CHARSET, `${CHARSET}\n<script src="${PRELUDE_PATH}"></script>`));
}
// Where a host publishes the page deeper down, at SUB_PATH/ and, with no redirect, at SUB_PATH.
export const SUB_PATH = '/demos/spriteburst';
// The page's files, served from 127.0.0.1 on a free port, in each of the FOLDERS above, as
// /FOLDER/NAME, and as built under SUB_PATH. With `withPrelude` true each page gets the prelude
// above; `extra` maps more paths to files, such as the benchmark's peer page. With
// `cachedFor` (seconds) every answer but a page may be kept that long, and a page must be
// revalidated. server.folder is the built page's folder, which a test may change;
// server.requested lists the paths asked for, and server.addresses the same with their queries.
export function serve(pageFolder, { extra = {}, withPrelude = false, cachedFor } = {}) {
    const server = http.createServer((request, response) => {
        const pathname = new URL(request.url, 'http://localhost').pathname;
        server.requested.push(pathname);
        server.addresses.push(request.url);
        const [, folder, name = ''] = pathname === SUB_PATH || pathname.startsWith(`${SUB_PATH}/`)
            ? ['', 'page', pathname.slice(SUB_PATH.length + 1) || 'index.html'] : pathname.split('/');
        const served = Object.hasOwn(FOLDERS, folder) ? FOLDERS[folder] : null;
        let body = null;
        let type = TYPES[path.extname(name) || path.extname(pathname)] || 'application/octet-stream';
        if (pathname in extra) {
            body = readFileSync(extra[pathname]);
        } else if (withPrelude && pathname === PRELUDE_PATH) {
            body = Buffer.from(`(${prelude})();\n`);
        } else if (served !== null && Object.hasOwn(served, name)) {
            if (served[name] === 'unanswered') {
                request.socket.destroy();
                return;
            }
            body = served[name];
            if (body?.type) {
                type = body.type;
                body = body.bytes;
            }
        } else if (served !== null && /^[\w.]+$/.test(name)) {
            try {
                body = readFileSync(path.join(server.folder, name));
            } catch {
                body = null;
            }
            if (body !== null && withPrelude && path.extname(name) === '.html') {
                body = addPrelude(body);
            }
        }
        if (body === null) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {
            'Content-Type': type,
            // The page's own files under the policy; the tests' helper pages (extra) are not the page.
            ...(pathname in extra ? {} : { 'Content-Security-Policy': CONTENT_SECURITY_POLICY }),
            ...(cachedFor === undefined ? {}
                : { 'Cache-Control': path.extname(name) === '.html' ? 'no-cache' : `max-age=${cachedFor}` }),
        });
        response.end(body);
    });
    server.requested = [];  // every path asked for, in order
    server.addresses = [];  // the same with their queries
    server.folder = pageFolder;
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A browser's executable: the one the environment variable `setting` names, or `name` on the
// PATH.
function installed(name, setting) {
    if (process.env[setting]) {
        return process.env[setting];
    }
    return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
}

// Debian's Chromium as the tests, Lighthouse and the benchmarks start it (CHROMIUM names
// another): WebGL through ANGLE on the machine's OpenGL ES, by EGL, which needs no display,
// as Chromium draws on a Linux desktop's driver: here Mesa's llvmpipe, which it would refuse
// as a software driver but for --ignore-gpu-blocklist; nothing fetched in the background; and
// as root without the sandbox, which it will not start in otherwise. (Its SwiftShader, which
// no visitor's Chromium uses for WebGL unless told to, takes a half longer for the page tests
// on two busy cores.)
export const chromiumPath = () => installed('chromium', 'CHROMIUM');
export function chromiumFlags() {
    return ['--use-gl=angle', '--use-angle=gl-egl', '--ignore-gpu-blocklist',
        '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
        ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])];
}

// Starts `browser`: 'chromium', 'firefox' or 'webkit'. `webgl` false starts it with WebGL
// turned off.
export async function launch(browser = 'chromium', { webgl = true } = {}) {
    if (browser === 'webkit') {
        return launchWebKit({ webgl, timeout: LAUNCH_TIMEOUT });
    }
    if (browser === 'firefox') {
        // Firefox's WebGL needs a display: it runs on the X server in DISPLAY, not headless.
        return puppeteer.launch({
            browser: 'firefox',
            executablePath: installed('firefox-esr', 'FIREFOX'),
            headless: false,
            protocolTimeout: PROTOCOL_TIMEOUT,
            timeout: LAUNCH_TIMEOUT,
            // Puppeteer's profile lets a page opened as a file fetch files; a user's Firefox does not.
            extraPrefsFirefox: { 'security.fileuri.strict_origin_policy': true, ...(webgl ? {} : { 'webgl.disabled': true }) },
        });
    }
    return puppeteer.launch({
        executablePath: chromiumPath(), headless: true, protocolTimeout: PROTOCOL_TIMEOUT, timeout: LAUNCH_TIMEOUT,
        args: [...chromiumFlags(), ...(webgl ? [] : ['--disable-webgl', '--disable-3d-apis'])],
    });
}
