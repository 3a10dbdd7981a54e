// The web page's figures in Debian's Chromium (WebGL through ANGLE on llvmpipe), written as JSON for
// scripts/bench's table: its time per frame against a hand-written WebGL page that draws the
// same sprites in one drawArrays (webgl_peer.html), as many as the program's pool holds, in
// turns in the same browser; its
// time from navigation to its first drawn frame; and its weight, raw and gzipped.
//   node web_frame_bench.mjs PAGE_FOLDER FRAMES OUT.json
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { launch, serve } from '../tests/web/browser.mjs';

const [pageFolder, framesArg, outFile] = process.argv.slice(2);
const frames = Number(framesArg);
const ROUNDS = 2;
// The pool's size, as the program's code defines it, for the peer to draw as many.
const PARTICLES = Number(readFileSync(new URL('../src/particles/particles.h', import.meta.url), 'utf8')
    .match(/^const int PARTICLE_COUNT = (\d+);/m)[1]);
// What a visitor's browser fetches: the page, its script and style, the program's script and
// wasm, the picture and the icon (not noscript.css, fetched only without JavaScript).
const PAGE_FILES = ['index.html', 'page.js', 'page.css', 'spriteburst.js', 'spriteburst.wasm', 'particle.bmp',
    'favicon.svg'];
const server = await serve(pageFolder, { extra: { '/peer/index.html': new URL('webgl_peer.html', import.meta.url).pathname } });
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await launch();

// Opens `url` and times its first `frames` frames after the first: the times of its
// drawArrays calls, one a frame on both pages, in ms since navigation began. The page runs
// until a key; the peer is told how many frames to draw.
async function run(url) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 800, deviceScaleFactor: 1 });
    await page.evaluateOnNewDocument(() => {
        const drawArrays = WebGLRenderingContext.prototype.drawArrays;
        window.drawTimes = [];
        WebGLRenderingContext.prototype.drawArrays = function (...args) {
            window.drawTimes.push(performance.now());
            return drawArrays.apply(this, args);
        };
    });
    await page.goto(`${base}${url}`);
    await page.waitForFunction((n) => window.drawTimes.length > n, { timeout: 900000, polling: 200 }, frames);
    const times = await page.evaluate(() => window.drawTimes);
    await page.close();
    return { elapsed: times[frames] - times[0], firstDraw: times[0] };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
try {
    const ours = [];
    const peer = [];
    for (let round = 0; round < ROUNDS; round += 1) {
        ours.push(await run('/page/index.html'));
        peer.push(await run(`/peer/index.html?frames=${frames + 1}&count=${PARTICLES}`));
    }
    const renderer = await (async () => {
        const page = await browser.newPage();
        const name = await page.evaluate(() => {
            const gl = document.createElement('canvas').getContext('webgl');
            const info = gl.getExtension('WEBGL_debug_renderer_info');
            return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
        });
        await page.close();
        return name;
    })();
    const bytes = PAGE_FILES.map((name) => readFileSync(path.join(pageFolder, name)));
    const result = {
        frames,
        rounds: ROUNDS,
        frame_ms: median(ours.map((r) => r.elapsed / frames)),
        peer_frame_ms: median(peer.map((r) => r.elapsed / frames)),
        first_frame_ms: median(ours.map((r) => r.firstDraw)),
        bytes: bytes.reduce((sum, b) => sum + b.length, 0),
        gzipped_bytes: bytes.reduce((sum, b) => sum + gzipSync(b, { level: 9 }).length, 0),
        renderer,
    };
    writeFileSync(outFile, JSON.stringify(result, null, 2));
    console.log(`${frames} frames, median of ${ROUNDS}: ${result.frame_ms.toFixed(1)} ms a frame, the one-drawArrays ` +
        `peer ${result.peer_frame_ms.toFixed(1)} ms; first frame after ${result.first_frame_ms.toFixed(0)} ms; ` +
        `${result.bytes} bytes, ${result.gzipped_bytes} gzipped; on ${renderer}`);
} finally {
    await browser.close();
    server.close();
}
