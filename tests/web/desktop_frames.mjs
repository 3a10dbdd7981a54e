// Draws the desktop program's frames that the web tests compare the page's stills with, on
// Mesa in the X display: frames 30, 100 and 450 with the shipped picture, and each of the
// test server's other pictures at its own frame.
//   node desktop_frames.mjs DESKTOP_FRAME PICTURE_FOLDER OUT_FOLDER
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { FRAMES, PICTURE_VARIANTS } from './browser.mjs';
import { DESKTOP_FRAME_TIMEOUT, drawDesktopFrame } from './desktop.mjs';

// Each still within its own limit, so all of them within the one ctest gives the run
// (SPRITEBURST_CTEST_TIMEOUT, seconds).
const stills = FRAMES.length + PICTURE_VARIANTS.length;
const ctestLimit = Number(process.env.SPRITEBURST_CTEST_TIMEOUT ?? Infinity) * 1000;
if (stills * DESKTOP_FRAME_TIMEOUT > ctestLimit) {
    console.error(`${stills} stills may take ${stills * DESKTOP_FRAME_TIMEOUT / 1000} s, ` +
        `ctest gives them ${ctestLimit / 1000} s: raise Web.DesktopFrames' TIMEOUT in tests/CMakeLists.txt`);
    process.exit(1);
}
const [tool, pictureFolder, out] = process.argv.slice(2).map((p) => path.resolve(p));
mkdirSync(out, { recursive: true });
for (const n of FRAMES) {
    drawDesktopFrame(tool, pictureFolder, n, path.join(out, `desktop-${n}.ppm`));
}
for (const { variant, frame, bytes } of PICTURE_VARIANTS) {
    const folder = mkdtempSync(path.join(os.tmpdir(), `spriteburst-${variant}-`));
    try {
        writeFileSync(path.join(folder, 'particle.bmp'), bytes);
        drawDesktopFrame(tool, folder, frame, path.join(out, `${variant}-${frame}.ppm`));
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}
console.log(`Drew the desktop frames ${FRAMES.join(', ')} and ` +
    `${PICTURE_VARIANTS.map(({ what, frame }) => `${what}'s frame ${frame}`).join(', ')} in ${out}`);
