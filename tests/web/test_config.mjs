// What the page tests run on, as the test build describes it: tests/CMakeLists.txt writes
// build-test/web_tests.json (the built page's folder, the desktop program's frames, desktop_frame
// and the folder of its picture, cmake and the build's stamp_versions.cmake, nginx and Apache,
// and the browsers), so that ctest, scripts/mutate and a contributor's `node --test` run the
// same tests on the same files; the browser is the one setting of a run, SPRITEBURST_BROWSER
// (chromium unless told).
import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const file = fileURLToPath(new URL('../../build-test/web_tests.json', import.meta.url));
if (!existsSync(file)) {
    throw new Error(`no ${file}: configure the test preset with the built page, as scripts/test-web does ` +
        '(cmake --preset test -DSPRITEBURST_WEB_PAGE=$PWD/build-web/site)');
}
export const CONFIG = JSON.parse(readFileSync(file, 'utf8'));
export const BROWSER = process.env.SPRITEBURST_BROWSER || 'chromium';
if (!CONFIG.browsers.includes(BROWSER)) {
    throw new Error(`SPRITEBURST_BROWSER is ${BROWSER}; the page tests run in ${CONFIG.browsers.join(', ')}`);
}
