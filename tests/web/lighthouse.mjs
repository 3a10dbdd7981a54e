// Lighthouse on the built page, as the project's own server (scripts/lib/serve.py) serves it,
// in Debian's Chromium (headless, WebGL through ANGLE on llvmpipe), for the Lighthouse test and the
// benchmark table.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import readline from 'node:readline';

import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';

import { chromiumFlags, chromiumPath } from './browser.mjs';

const CONFIGS = { mobile: undefined, desktop: desktopConfig };

// Serves `pageFolder` and starts Chromium. audit(formFactor), 'mobile' or 'desktop', returns
// Lighthouse's result (its lhr); close() ends the server and the browser.
export async function startLighthouse(pageFolder) {
    const script = new URL('../../scripts/lib/serve.py', import.meta.url).pathname;
    const server = spawn('python3', [script, pageFolder, '0'], { stdio: ['ignore', 'pipe', 'ignore'] });  // no request log
    const [first] = await once(readline.createInterface({ input: server.stdout }), 'line');
    const url = `${first.match(/http:\/\/127\.0\.0\.1:\d+\//)[0]}index.html`;
    const chrome = await chromeLauncher.launch({
        chromePath: chromiumPath(),
        chromeFlags: ['--headless=new', ...chromiumFlags()],
    });
    return {
        async audit(formFactor) {
            // Waits for the load and the first paint as long as two busy cores may need.
            const { lhr } = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error',
                maxWaitForLoad: 180000, maxWaitForFcp: 120000 }, CONFIGS[formFactor]);
            if (lhr.runtimeError) {
                throw new Error(`Lighthouse could not audit ${url} on ${formFactor}: ${lhr.runtimeError.message}`);
            }
            return lhr;
        },
        async close() {
            await chrome.kill();
            server.kill();
        },
    };
}

export const score = (lhr, category) => Math.round(lhr.categories[category].score * 100);
