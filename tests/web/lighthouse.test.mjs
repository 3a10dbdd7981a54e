// Lighthouse on the built page, as the project's own server serves it, in Debian's Chromium,
// on a phone and on a desktop: accessibility, best practices and SEO must each score 100.
// Performance is reported, not required: llvmpipe's fill rate, not the page, sets it here
// (scripts/bench's table has it). The test build's web_tests.json names the built page's
// folder (test_config.mjs).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { LAUNCH_TIMEOUT } from './browser.mjs';
import { score, startLighthouse } from './lighthouse.mjs';
import { CONFIG } from './test_config.mjs';
import { ctestCoversTheRun, within } from './time_limits.mjs';

const REQUIRED = ['accessibility', 'best-practices', 'seo'];
// One Lighthouse run on two busy cores: it loads the page some three times, with throttling.
const RUN_TIMEOUT = 4 * 60 * 1000;

const FORM_FACTORS = ['mobile', 'desktop'];

// Chromium's start, then each run within its own limit.
ctestCoversTheRun('Lighthouse', LAUNCH_TIMEOUT);

let lighthouse;
before(async () => {
    assert.ok(CONFIG.page,
        'the test build names no page: configure it with -DSPRITEBURST_WEB_PAGE=FOLDER, as scripts/test-web does');
    lighthouse = await startLighthouse(CONFIG.page);
});
after(async () => { await lighthouse?.close(); });

for (const formFactor of FORM_FACTORS) {
    test(`scores 100 in ${REQUIRED.join(', ')} on ${formFactor}`, within(RUN_TIMEOUT), async () => {
        const lhr = await lighthouse.audit(formFactor);
        // What keeps a category from 100: its audits that fall short.
        const failing = (category) => category.auditRefs
            .map((ref) => lhr.audits[ref.id])
            .filter((audit) => audit.score !== null && audit.score < 1 && audit.scoreDisplayMode !== 'informative')
            .map((audit) => `${audit.id} (${audit.title})`);
        for (const id of REQUIRED) {
            const category = lhr.categories[id];
            assert.equal(score(lhr, id), 100, `${formFactor} ${category.title}: failing ${failing(category).join(', ')}`);
        }
        console.log(`lighthouse ${formFactor}: performance ${score(lhr, 'performance')}, ` +
            REQUIRED.map((id) => `${id} ${score(lhr, id)}`).join(', '));
    });
}
