// The page's side run as a page would run it, on a stand-in for the
// browser and the file system: what the page's address can set, and what a
// test's page can.
//
//   node pre_address.js PRE_JS
'use strict';
const fs = require('fs');
const vm = require('vm');
const source = fs.readFileSync(process.argv[2], 'utf8');

// The environment the program would start with.
function start(search, module) {
    const env = {};
    const box = {
        Module: module, ENV: env, location: {search: search},
        document: {addEventListener() {}, getElementById() { return null; }},
        URLSearchParams: URLSearchParams, performance: performance,
        FS: {mkdir() {}, chdir() {}, close() {}, rename() {}, readFile() {}},
    };
    vm.runInNewContext(source, box);
    for (const f of box.Module.preRun) f();
    return env;
}

let failed = 0;
function expect(what, got, want) {
    if (got === want) return;
    console.log('FAIL: ' + what + ': ' + JSON.stringify(got) + ', not ' + JSON.stringify(want));
    failed++;
}
for (const search of ['?script=/korvelin/walk', '?x=1&script=walk', '?KORVELIN_SCRIPT=walk'])
    expect('the address ' + search, start(search, {}).KORVELIN_SCRIPT, undefined);
expect('a test page', start('', {korvelinTestScript: '/korvelin/walk'}).KORVELIN_SCRIPT,
       '/korvelin/walk');
process.exit(failed ? 1 : 0);
