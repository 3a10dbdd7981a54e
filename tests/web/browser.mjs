// Serving the built page and starting Debian's Chromium for it, for the web test and the
// web frame benchmark.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

// The page's files, served from 127.0.0.1 on a free port. /page/ is the page as built;
// /missing/ is the page without its picture, /damaged/ with a picture that is not a BMP.
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
export function serve(pageFolder) {
    const server = http.createServer((request, response) => {
        const [, variant, name] = new URL(request.url, 'http://localhost').pathname.split('/');
        let body = null;
        if (variant === 'damaged' && name === 'particle.bmp') {
            body = Buffer.from('not a picture at all\n');
        } else if (['page', 'missing', 'damaged'].includes(variant) && /^[\w.]+$/.test(name || '') &&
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

function chromiumPath() {
    if (process.env.CHROMIUM) {
        return process.env.CHROMIUM;
    }
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

export async function launch(extraArgs = []) {
    const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
        '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
        ...extraArgs];
    if (process.getuid?.() === 0) {
        args.push('--no-sandbox');  // Chromium will not start as root otherwise
    }
    return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args });
}
