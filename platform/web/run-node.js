// Runs the web build's program under node, headless, on the host's files in
// the current directory, as the native program runs: for tests and demos.
//
//   node run-node.js SITE_DIR     (KORVELIN_VIDEO=headless, KORVELIN_SCRIPT=...)
//
// The exit status is the program's.
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');
const site = path.resolve(process.argv[2] || path.join(__dirname));
globalThis.Module = {
    // The program beside it, read from the disk rather than fetched.
    wasmBinary: fs.readFileSync(path.join(site, 'korvelin.wasm')),
    locateFile: (name) => path.join(site, name),
    arguments: process.argv.slice(3),
};
// In the global scope, as in a page: the program's JS reads a global Module.
globalThis.require = require;
globalThis.__dirname = site;
const js = path.join(site, 'korvelin.js');
vm.runInThisContext(fs.readFileSync(js, 'utf8'), {filename: js});
