// The desktop program's frames for the web tests: desktop_frame's still of frame N, drawn on
// Mesa in the X display, and read back from its PPM, with the pixels that a conformant
// browser may draw or leave (those of sprites centred outside the window) beside it.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

// A still takes the program's start-up and one frame: seconds, even on two busy cores.
export const DESKTOP_FRAME_TIMEOUT = 120000;

// The file beside the frame `file` that marks its undecided pixels.
const undecidedFileOf = (file) => file.replace(/\.ppm$/, '-undecided.pgm');

// Draws frame `n` with desktop_frame (`tool`) in `pictureFolder`, beside its particle.bmp,
// into the PPM `file`, and its undecided pixels beside it.
export function drawDesktopFrame(tool, pictureFolder, n, file) {
    execFileSync(tool, [String(n), file, undecidedFileOf(file)], {
        cwd: pictureFolder, stdio: 'inherit', timeout: DESKTOP_FRAME_TIMEOUT, killSignal: 'SIGKILL',
        env: { ...process.env, SDL_VIDEODRIVER: 'x11' },
    });
}

// A binary PPM (P6) or PGM (P5) as rows of pixels, top row first: `rgb` or `grey`.
function readPnm(file, magic) {
    const bytes = readFileSync(file);
    const header = bytes.toString('latin1', 0, 20).match(new RegExp(`^${magic}\\s+(\\d+)\\s+(\\d+)\\s+255\\s`));
    if (header === null) {
        throw new Error(`${file} is no binary ${magic === 'P6' ? 'PPM' : 'PGM'}`);
    }
    return { width: Number(header[1]), height: Number(header[2]), pixels: bytes.subarray(header[0].length) };
}

// A desktop frame drawn by drawDesktopFrame: its RGB rows, top row first, and `undecided`,
// a byte a pixel, not 0 where a conformant browser may draw or leave the pixel.
export function readDesktopFrame(file) {
    const frame = readPnm(file, 'P6');
    const undecided = readPnm(undecidedFileOf(file), 'P5');
    return { width: frame.width, height: frame.height, rgb: frame.pixels, undecided: undecided.pixels };
}
