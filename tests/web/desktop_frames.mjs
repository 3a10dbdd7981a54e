// Draws the desktop program's frames that the web tests compare the page's stills with, on
// Mesa in the X display: frames 30, 100 and 450 with the shipped picture, and frame 30 with
// the 3 x 2 picture the test server serves at /small/.
//   node desktop_frames.mjs DESKTOP_FRAME PICTURE_FOLDER OUT_FOLDER
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { FRAMES, SMALL_FRAME, smallPicture } from './browser.mjs';
import { drawDesktopFrame } from './desktop.mjs';

const [tool, pictureFolder, out] = process.argv.slice(2).map((p) => path.resolve(p));
mkdirSync(out, { recursive: true });
for (const n of FRAMES) {
    drawDesktopFrame(tool, pictureFolder, n, path.join(out, `desktop-${n}.ppm`));
}
const small = mkdtempSync(path.join(os.tmpdir(), 'spriteburst-small-'));
try {
    writeFileSync(path.join(small, 'particle.bmp'), smallPicture());
    drawDesktopFrame(tool, small, SMALL_FRAME, path.join(out, `small-${SMALL_FRAME}.ppm`));
} finally {
    rmSync(small, { recursive: true, force: true });
}
console.log(`Drew the desktop frames ${FRAMES.join(', ')} and the small picture's frame ${SMALL_FRAME} in ${out}`);
