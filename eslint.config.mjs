// ESLint's recommended rules for the browser tests' scripts (tests/web/) and the benchmarks'
// (bench/), which run in Node.js and, in the functions they hand to page.evaluate, in the page,
// where the Emscripten runtime is Module.
import js from '@eslint/js';
import globals from 'globals';

export default [
    { ignores: ['**/node_modules/', 'build*/'] },
    {
        files: ['tests/web/**/*.mjs', 'bench/**/*.mjs'],
        ...js.configs.recommended,
        languageOptions: {
            ecmaVersion: 2024,
            sourceType: 'module',
            globals: { ...globals.node, ...globals.browser, Module: 'readonly' },
        },
    },
];
