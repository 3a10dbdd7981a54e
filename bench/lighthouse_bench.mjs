// Lighthouse's performance score of the built page, on a phone and on a desktop (its
// simulated throttling), for scripts/bench's table: node lighthouse_bench.mjs PAGE_FOLDER OUT.json
import { writeFileSync } from 'node:fs';

import { score, startLighthouse } from '../tests/web/lighthouse.mjs';

const [pageFolder, out] = process.argv.slice(2);
const lighthouse = await startLighthouse(pageFolder);
try {
    const result = {};
    for (const formFactor of ['mobile', 'desktop']) {
        result[formFactor] = score(await lighthouse.audit(formFactor), 'performance');
    }
    writeFileSync(out, JSON.stringify(result, null, 2));
} finally {
    await lighthouse.close();
}
