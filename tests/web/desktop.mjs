// The desktop program's frames for the web tests: desktop_frame's still of frame N, drawn on
// Mesa in the X display, and read back from its PPM.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

// A still takes the program's start-up and one frame: seconds, even on two busy cores.
const STILL_TIMEOUT = 120000;

// Draws frame `n` with desktop_frame (`tool`) in `pictureFolder`, beside its particle.bmp,
// into the PPM `file`.
export function drawDesktopFrame(tool, pictureFolder, n, file) {
    execFileSync(tool, [String(n), file], {
        cwd: pictureFolder, stdio: 'inherit', timeout: STILL_TIMEOUT, killSignal: 'SIGKILL',
        env: { ...process.env, SDL_VIDEODRIVER: 'x11' },
    });
}

// A binary PPM as RGB rows, top row first.
export function readPpm(file) {
    const bytes = readFileSync(file);
    const header = bytes.toString('latin1', 0, 20).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
    return { width: Number(header[1]), height: Number(header[2]), rgb: bytes.subarray(header[0].length) };
}
