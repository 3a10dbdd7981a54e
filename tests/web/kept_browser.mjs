// A Chromium started as the page tests start theirs, for runs of them one after another that
// connect to it (SPRITEBURST_KEPT_CHROMIUM): scripts/mutate's, where a start of its own would
// cost each run more than many of its tests. Prints the address of its remote protocol, then
// keeps it until this process is told to end (SIGTERM or SIGINT) or the one that started it
// ends, or the browser ends.
import { launch } from './browser.mjs';

const browser = await launch('chromium');
const end = async () => {
    await browser.close().catch(() => {});
    process.exit(0);
};
process.on('SIGTERM', end);
process.on('SIGINT', end);
const parent = process.ppid;
setInterval(() => process.ppid !== parent && end(), 1000);
browser.on('disconnected', () => process.exit(1));
console.log(browser.wsEndpoint());
