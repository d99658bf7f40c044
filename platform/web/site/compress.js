// Writes FILE.br and FILE.gz beside each FILE given, for a server that sends
// them to a browser that takes them (README: serving the page). The same
// bytes from the same file: no time or name in the gzip header.
//
//   node compress.js FILE...
'use strict';
const fs = require('fs');
const zlib = require('zlib');
const {promisify} = require('util');
const brotli = promisify(zlib.brotliCompress), gzip = promisify(zlib.gzip);

async function write(path, bytes) {
    const tmp = `${path}.tmp`;
    await fs.promises.writeFile(tmp, bytes);
    await fs.promises.rename(tmp, path);
}

async function compress(file) {
    const bytes = await fs.promises.readFile(file);
    const br = brotli(bytes, {
        params: {
            [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
            [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
            [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length
        }
    });
    const gz = gzip(bytes, {level: 9});
    await write(`${file}.br`, await br);
    await write(`${file}.gz`, await gz);
}

Promise.all(process.argv.slice(2).map(compress)).catch((err) => {
    console.error(`compress.js: ${err.message}`);
    process.exit(1);
});
