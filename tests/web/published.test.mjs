// The README's examples of publishing the page, with nginx and with Apache (in the server's
// configuration, and in the folder's .htaccess), each run as it stands on the built page at
// /demos/spriteburst/, Debian's servers in a folder of their own (web_tests.json names
// them). Each must give every file the type a browser needs, compress
// what it should, let a cache keep a file named with its version for a year and revalidate
// the rest, send the page's strict policy with every answer, and redirect the folder's
// address without its slash to the one with it. And scripts/run-web, which serves the built
// page on 127.0.0.1 alone, on the port given or on 8000, compressed, under the same policy.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { chmodSync, cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { gunzipSync } from 'node:zlib';

import { CONTENT_SECURITY_POLICY } from './browser.mjs';
import { CONFIG } from './test_config.mjs';
import { ctestCoversTheRun, within } from './time_limits.mjs';
import { freePort } from './webkit.mjs';

const README = readFileSync(new URL('../../README.md', import.meta.url), 'utf8');
const FOLDER = '/demos/spriteburst';
const YEAR = 365 * 24 * 3600;
// What a browser needs of each file: its type, and whether it comes compressed.
const TYPES = {
    '.html': ['text/html', true], '.css': ['text/css', true], '.js': ['text/javascript', true],
    '.wasm': ['application/wasm', true], '.bmp': ['image/bmp', true], '.svg': ['image/svg+xml', true],
    '.txt': ['text/plain', true], '.jpg': ['image/jpeg', false],
};

// The README's one example in a ```LANGUAGE block.
function example(language) {
    const blocks = [...README.matchAll(new RegExp(`^\`\`\`${language}\\n([^]*?)^\`\`\`$`, 'gm'))];
    assert.equal(blocks.length, 1, `the README has one ${language} example`);
    return blocks[0][1];
}
// `text` with `from` replaced by `to`, which must be there to replace.
function replacing(text, from, to) {
    assert.ok(text.includes(from), `the example has no ${JSON.stringify(from)}`);
    return text.replace(from, to);
}

// GET `url`, saying that gzip is welcome: its status, headers and body, unpacked. Each on a
// connection of its own, closed after it: Apache in one process (-X) serves one connection at
// a time, and would keep each open for its keep-alive timeout.
function get(url) {
    return new Promise((resolve, reject) => {
        http.get(url, { agent: false, headers: { 'Accept-Encoding': 'gzip', Connection: 'close' } }, (response) => {
            const chunks = [];
            response.on('data', (chunk) => chunks.push(chunk));
            response.on('end', () => {
                const raw = Buffer.concat(chunks);
                const gzipped = response.headers['content-encoding'] === 'gzip';
                resolve({ status: response.statusCode, headers: response.headers, gzipped,
                    body: gzipped ? gunzipSync(raw) : raw });
            });
        }).on('error', reject);
    });
}

// Whether `port` of `address` takes a connection.
const takes = (address, port) => new Promise((resolve) => {
    const socket = net.connect(port, address, () => {
        socket.end();
        resolve(true);
    }).on('error', () => resolve(false));
});
// Waits up to ANSWER_TIMEOUT for `port` to take a connection, or for `server` to end, which
// fails.
const ANSWER_TIMEOUT = 20000;
async function answering(server, port, said) {
    const deadline = Date.now() + ANSWER_TIMEOUT;
    while (Date.now() < deadline) {
        assert.equal(server.exitCode, null, `the server ended: ${said()}`);
        if (await takes('127.0.0.1', port)) {
            return;
        }
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.fail(`the server took no connection in ${ANSWER_TIMEOUT / 1000} s: ${said()}`);
}

// Apache in one process, serving the site's folder with `directory` as its <Directory> block.
function apache(root, port, directory) {
    const modules = ['mpm_prefork', 'authz_core', 'mime', 'dir', 'headers', 'filter', 'deflate']
        .map((name) => `LoadModule ${name}_module /usr/lib/apache2/modules/mod_${name}.so`).join('\n');
    const user = process.getuid() === 0 ? 'User nobody\nGroup nogroup\n' : '';
    writeFileSync(`${root}/apache.conf`, `ServerRoot ${root}\nServerName localhost\nPidFile ${root}/apache.pid\n` +
        `Mutex file:${root}\nListen 127.0.0.1:${port}\nErrorLog ${root}/error.log\n${modules}\n${user}` +
        `TypesConfig /etc/mime.types\nDocumentRoot ${root}/www\nDirectoryIndex index.html\n` +
        `<Directory "${root}/www${FOLDER}">\n${directory}</Directory>\n`);
    return [CONFIG.apache, ['-X', '-f', `${root}/apache.conf`], `${root}/error.log`];
}
// How each server runs the example: its configuration around it, its command, and the file
// of its errors, when they do not go to its standard error.
const SERVERS = {
    nginx: (root, port) => {
        const site = replacing(replacing(example('nginx'), 'listen 80;', `listen 127.0.0.1:${port};`),
            'root /var/www;', `root ${root}/www;`);
        const temporary = ['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi']
            .map((kind) => `${kind}_temp_path ${root}/${kind};`).join('\n');
        writeFileSync(`${root}/nginx.conf`, `daemon off;\nmaster_process off;\npid ${root}/nginx.pid;\n` +
            `error_log stderr;\nevents {}\nhttp {\naccess_log off;\n${temporary}\n${site}\n}\n`);
        return [CONFIG.nginx, ['-e', 'stderr', '-p', root, '-c', `${root}/nginx.conf`]];
    },
    apache: (root, port) => apache(root, port, example('apache')),
    // The same lines in the folder's .htaccess, where the server's own configuration allows
    // them (AllowOverride FileInfo), as the README offers.
    'apache .htaccess': (root, port) => {
        writeFileSync(`${root}/www${FOLDER}/.htaccess`, example('apache'));
        return apache(root, port, 'AllowOverride FileInfo\n');
    },
};

ctestCoversTheRun('the servers\' run');

// Whether nothing listens on `port` of 127.0.0.1.
const isFree = (port) => new Promise((resolve) => {
    const probe = net.createServer().once('error', () => resolve(false));
    probe.listen(port, '127.0.0.1', () => probe.close(() => resolve(true)));
});
// The machine's addresses other than its loopback, where the server must not be found.
const OTHER_ADDRESSES = Object.values(os.networkInterfaces()).flat()
    .filter((a) => a.family === 'IPv4' && !a.internal).map((a) => a.address);

// scripts/run-web [PORT]: it builds the page (nothing to do after the test build's own) and
// serves the site folder on 127.0.0.1 only, saying where, until it is ended; on port 8000
// unless told, which the test can try only when nothing else has it.
const RUN_WEB_TIMEOUT = 100000;
const RUNS_OF_RUN_WEB = [
    ['on the port given', async () => String(await freePort()), () => false],
    ['on port 8000 unless told', async () => undefined,
        async () => !await isFree(8000) && 'something else listens on port 8000 here'],
];
for (const [how, portGiven, busy] of RUNS_OF_RUN_WEB) {
    test(`scripts/run-web serves the built page ${how}`, within(RUN_WEB_TIMEOUT), async (t) => {
        const skip = await busy();
        if (skip) {
            t.skip(skip);
            return;
        }
        const given = await portGiven();
        const port = given ?? '8000';
        const script = new URL('../../scripts/run-web', import.meta.url).pathname;
        const server = spawn(script, given ? [given] : [], { stdio: ['ignore', 'pipe', 'pipe'], detached: true });
        let said = '';
        server.stdout.on('data', (chunk) => { said += chunk; });
        server.stderr.on('data', (chunk) => { said += chunk; });
        try {
            const deadline = Date.now() + RUN_WEB_TIMEOUT;
            while (!/Serving .* at /.test(said)) {
                assert.equal(server.exitCode, null, `scripts/run-web ended: ${said}`);
                assert.ok(Date.now() < deadline, `scripts/run-web named no address in ${RUN_WEB_TIMEOUT / 1000} s: ${said}`);
                await new Promise((resolve) => setTimeout(resolve, 200));
            }
            assert.match(said, new RegExp(`Serving .* at http://127\\.0\\.0\\.1:${port}/`), 'the address it serves at');
            const page = await get(`http://127.0.0.1:${port}/`);
            assert.equal(page.status, 200);
            assert.ok(page.body.equals(readFileSync(path.join(CONFIG.page, 'index.html'))), 'the built index.html');
            assert.equal(page.headers['content-security-policy'], CONTENT_SECURITY_POLICY);
            const program = page.body.toString('utf8').match(/"(spriteburst\.wasm\?v=[0-9a-f]+)"/)[1];
            const wasm = await get(`http://127.0.0.1:${port}/${program}`);
            assert.equal(wasm.headers['content-type'], 'application/wasm');
            assert.ok(wasm.gzipped, 'the program comes compressed');
            assert.ok(wasm.body.equals(readFileSync(path.join(CONFIG.page, 'spriteburst.wasm'))), 'the built program');
            for (const address of OTHER_ADDRESSES) {
                assert.equal(await takes(address, Number(port)), false, `served on ${address} too, not on 127.0.0.1 alone`);
            }
        } finally {
            process.kill(-server.pid, 'SIGTERM');  // the script and the server it became
        }
    });
}

for (const [name, configure] of Object.entries(SERVERS)) {
    describe(`the README's ${name} example`, () => {
        let root;
        let server;
        let base;
        let said = '';
        before(async () => {
            const program = name.split(' ')[0];  // nginx or apache
            assert.ok(CONFIG[program] && existsSync(CONFIG[program]),
                `no ${program} (${CONFIG[program]}): scripts/test-web gets Debian's and names it to the test build`);
            root = mkdtempSync(path.join(os.tmpdir(), `spriteburst-${name.replace(/\W+/g, '-')}-`));
            chmodSync(root, 0o755);  // for the user a server started as root serves as
            cpSync(CONFIG.page, `${root}/www${FOLDER}`, { recursive: true });
            const port = await freePort();
            const [command, args, log] = configure(root, port);
            server = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
            server.stdout.on('data', (chunk) => { said += chunk; });
            server.stderr.on('data', (chunk) => { said += chunk; });
            await answering(server, port, () => said + (log && existsSync(log) ? readFileSync(log, 'utf8') : ''));
            base = `http://127.0.0.1:${port}`;
        }, within(ANSWER_TIMEOUT));
        after(() => {
            server?.kill();
            rmSync(root, { recursive: true, force: true });
        });

        test('redirects the folder\'s address without its slash to the one with it', within(), async () => {
            const { status, headers } = await get(`${base}${FOLDER}`);
            assert.equal(status, 301);
            assert.match(headers.location, new RegExp(`${FOLDER}/$`));
        });

        test('serves every file the page names with its type, compressed, cached by its version', within(),
            async () => {
            const page = await get(`${base}${FOLDER}/`);
            const files = [...page.body.toString('utf8').matchAll(/"([\w.-]+)\?v=[0-9a-f]{16}"/g)].map((m) => m[0].slice(1, -1));
            assert.ok(files.length >= 6, `the page names ${files.join(', ')}`);
            const answers = [['index.html', '', page], ...await Promise.all(files.map(async (file) =>
                [file.split('?')[0], `?${file.split('?')[1]}`, await get(`${base}${FOLDER}/${file}`)]))];
            for (const [file, version, { status, headers, gzipped, body }] of answers) {
                const [type, compressed] = TYPES[path.extname(file)];
                assert.equal(status, 200, file);
                assert.equal(headers['content-type'].split(';')[0], type, `${file}'s type`);
                assert.equal(gzipped, compressed, `whether ${file} comes compressed`);
                assert.ok(body.equals(readFileSync(path.join(CONFIG.page, file))), `${file}'s bytes`);
                assert.equal(headers['content-security-policy'], CONTENT_SECURITY_POLICY, `${file}'s policy`);
                if (version === '') {
                    assert.equal(headers['cache-control'], 'no-cache', `${file}, unversioned, is revalidated`);
                } else {
                    assert.match(headers['cache-control'], new RegExp(`max-age=${YEAR}\\b.*immutable`),
                        `${file}${version} is kept for a year`);
                    assert.equal(version, `?v=${createHash('sha256').update(body).digest('hex').slice(0, 16)}`,
                        `${file}'s version, the first 16 hex digits of its SHA-256`);
                }
            }
            assert.match(page.headers['content-type'], /charset=utf-8/i, 'the page\'s character set');
            const unversioned = await get(`${base}${FOLDER}/page.js`);
            assert.equal(unversioned.headers['cache-control'], 'no-cache', 'page.js asked for without its version');
        });
    });
}
