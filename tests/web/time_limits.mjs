// What one file of tests, run by node --test under ctest, may take, against the limit that
// ctest gives the run. Each test or hook takes its own limit from within(...waits): its waits
// and a minute for the rest, which is kept. ctestCoversTheRun() registers the run's first
// test, which checks that ctest's limit (SPRITEBURST_CTEST_TIMEOUT, seconds) is at least the
// start-up's and every limit kept, so that ctest never ends a test before its own limit does:
// a test always ends on a limit that says what it waited for.
import assert from 'node:assert/strict';
import { test } from 'node:test';

const LIMITS = [];

// Test options with the limit of these waits (ms) and a minute besides.
export function within(...waits) {
    const timeout = waits.reduce((sum, wait) => sum + wait, 60000);
    LIMITS.push(timeout);
    return { timeout };
}

// The run's first test: ctestCoversTheRun(WHAT, START_UP), where START_UP (ms) is what the run
// may take besides its tests and hooks, such as a browser's start.
export function ctestCoversTheRun(what, startUp = 0) {
    test(`ctest gives ${what} longer than all its tests may take`, {
        skip: process.env.SPRITEBURST_CTEST_TIMEOUT ? false : 'outside ctest, which alone limits the whole run',
    }, () => {
        // Read now, once every test of the file has been declared with its limit.
        const total = startUp + LIMITS.reduce((sum, limit) => sum + limit, 0);
        const ctestLimit = Number(process.env.SPRITEBURST_CTEST_TIMEOUT) * 1000;
        assert.ok(total <= ctestLimit, `${what} may take ${Math.ceil(total / 1000)} s (${LIMITS.length} limits), ` +
            `ctest gives it ${ctestLimit / 1000} s: raise its TIMEOUT in tests/CMakeLists.txt`);
    });
}
