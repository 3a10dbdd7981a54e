// Serving the built page and starting a browser for it (Debian's Chromium, headless, WebGL on
// SwiftShader; or Debian's Firefox ESR on the X display, WebGL on llvmpipe), for the web
// tests and the web frame benchmark.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

// The frames the page is compared at with the desktop program, and the small picture's frame.
export const FRAMES = [30, 100, 450];
export const SMALL_FRAME = 30;

// How long one request to the browser may take, longer than any wait of the tests and the
// benchmark: puppeteer's own default (three minutes) would otherwise end a longer wait early.
const PROTOCOL_TIMEOUT = 30 * 60 * 1000;
// How long a browser may take to start, on two busy cores (puppeteer's default is 30 s).
export const LAUNCH_TIMEOUT = 120000;

// A 3 x 2, 24-bit BMP: red, green, blue along the bottom row, white, yellow, cyan along the
// top, each row padded to 12 bytes. Its sides are not powers of two, which WebGL 1 draws
// only clamped to the edge and without mipmaps, as the desktop program draws it.
export function smallPicture() {
    const rows = [[[0, 0, 255], [0, 255, 0], [255, 0, 0]], [[255, 255, 255], [0, 255, 255], [255, 255, 0]]];
    const bytes = Buffer.alloc(14 + 40 + 24);
    bytes.write('BM', 0, 'latin1');
    bytes.writeUInt32LE(bytes.length, 2);
    bytes.writeUInt32LE(14 + 40, 10);
    bytes.writeUInt32LE(40, 14);
    bytes.writeInt32LE(3, 18);
    bytes.writeInt32LE(2, 22);
    bytes.writeUInt16LE(1, 26);
    bytes.writeUInt16LE(24, 28);
    rows.forEach((row, y) => row.forEach((bgr, x) => Buffer.from(bgr).copy(bytes, 54 + y * 12 + x * 3)));
    return bytes;
}

// The page's files, served from 127.0.0.1 on a free port. /page/ is the page as built;
// /missing/ is the page without its picture, /damaged/ with a picture that is not a BMP, and
// /small/ with the 3 x 2 picture above.
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const PICTURES = { damaged: Buffer.from('not a picture at all\n'), small: smallPicture() };
// `extra` maps more paths to files, such as the benchmark's peer page.
export function serve(pageFolder, extra = {}) {
    const server = http.createServer((request, response) => {
        const pathname = new URL(request.url, 'http://localhost').pathname;
        const [, variant, name] = pathname.split('/');
        let body = null;
        if (pathname in extra) {
            body = readFileSync(extra[pathname]);
        } else if (name === 'particle.bmp' && variant in PICTURES) {
            body = PICTURES[variant];
        } else if (['page', 'missing', 'damaged', 'small'].includes(variant) && /^[\w.]+$/.test(name || '') &&
                   !(variant === 'missing' && name === 'particle.bmp')) {
            try {
                body = readFileSync(path.join(pageFolder, name));
            } catch {
                body = null;
            }
        }
        if (body === null) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream' });
        response.end(body);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function installed(name, setting) {
    if (process.env[setting]) {
        return process.env[setting];
    }
    return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
}

// Starts `browser`: 'chromium' or 'firefox'. `webgl` false starts it with WebGL turned off.
export async function launch(browser = 'chromium', { webgl = true } = {}) {
    if (browser === 'firefox') {
        // Firefox's WebGL needs a display: it runs on the X server in DISPLAY, not headless.
        return puppeteer.launch({
            browser: 'firefox',
            executablePath: installed('firefox-esr', 'FIREFOX'),
            headless: false,
            protocolTimeout: PROTOCOL_TIMEOUT,
            timeout: LAUNCH_TIMEOUT,
            extraPrefsFirefox: webgl ? {} : { 'webgl.disabled': true },
        });
    }
    const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
        '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];
    if (!webgl) {
        args.push('--disable-webgl', '--disable-3d-apis');
    }
    if (process.getuid?.() === 0) {
        args.push('--no-sandbox');  // Chromium will not start as root otherwise
    }
    return puppeteer.launch({
        executablePath: installed('chromium', 'CHROMIUM'), headless: true, args,
        protocolTimeout: PROTOCOL_TIMEOUT, timeout: LAUNCH_TIMEOUT,
    });
}
