// Lighthouse on the built page, as the project's own server serves it, in Debian's Chromium,
// on a phone and on a desktop: accessibility, best practices and SEO must each score 100.
// Performance is reported, not required: SwiftShader's fill rate, not the page, sets it here
// (scripts/bench's table has it). SPRITEBURST_PAGE names the built page's folder.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { score, startLighthouse } from './lighthouse.mjs';

const REQUIRED = ['accessibility', 'best-practices', 'seo'];
// One Lighthouse run on two busy cores: it loads the page some three times, with throttling.
const RUN_TIMEOUT = 5 * 60 * 1000;

let lighthouse;
before(async () => {
    assert.ok(process.env.SPRITEBURST_PAGE,
        'SPRITEBURST_PAGE names no page: configure with -DSPRITEBURST_WEB_PAGE=FOLDER, as scripts/test-web does');
    lighthouse = await startLighthouse(process.env.SPRITEBURST_PAGE);
});
after(async () => { await lighthouse?.close(); });

for (const formFactor of ['mobile', 'desktop']) {
    test(`scores 100 in ${REQUIRED.join(', ')} on ${formFactor}`, { timeout: RUN_TIMEOUT }, async () => {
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
