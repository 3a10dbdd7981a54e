// The web page's frame time in Debian's Chromium (WebGL on SwiftShader): draws FRAMES frames
// with ?frames= and writes the time per frame as JSON, for scripts/bench's table.
//   node web_frame_bench.mjs PAGE_FOLDER FRAMES OUT.json
import { writeFileSync } from 'node:fs';

import { launch, serve } from '../tests/web/browser.mjs';

const [pageFolder, framesArg, outFile] = process.argv.slice(2);
const frames = Number(framesArg);
const server = await serve(pageFolder);
const browser = await launch();
try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 800, deviceScaleFactor: 1 });
    await page.goto(`http://127.0.0.1:${server.address().port}/page/index.html?frames=${frames}`);
    await page.waitForFunction(() => window.Module && Module.endedAt !== undefined, { timeout: 900000, polling: 200 });
    const elapsed = await page.evaluate(() => Module.endedAt - Module.startedAt);
    const renderer = await page.evaluate(() => {
        const gl = document.createElement('canvas').getContext('webgl');
        const info = gl.getExtension('WEBGL_debug_renderer_info');
        return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
    });
    writeFileSync(outFile, JSON.stringify({ frames, frame_ms: elapsed / frames, renderer }, null, 2));
    console.log(`${frames} frames in ${(elapsed / 1000).toFixed(1)} s: ${(elapsed / frames).toFixed(1)} ms a frame on ${renderer}`);
} finally {
    await browser.close();
    server.close();
}
