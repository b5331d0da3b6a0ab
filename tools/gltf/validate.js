// Validates .glb files with the Khronos glTF validator: prints each file's errors and warnings
// and exits 1 when any file has an error (warnings and hints are printed, not fatal).
//   node tools/gltf/validate.js FILE.glb...
'use strict';
const fs = require('fs');
const path = require('path');
const validator = require('gltf-validator');

async function main(files) {
  if (files.length === 0) {
    console.error('usage: validate.js FILE.glb...');
    return 2;
  }
  let failed = 0;
  for (const file of files) {
    const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
      uri: path.basename(file),
      maxIssues: 100,
      // A .glb of ours has no external files: any reference to one is an error.
      externalResourceFunction: (uri) => Promise.reject(new Error('external file ' + uri)),
    });
    const { numErrors, numWarnings, messages } = report.issues;
    for (const m of messages) {
      if (m.severity <= 1) {
        const level = m.severity === 0 ? 'error' : 'warning';
        console.log(`${file}: ${level} ${m.code} at ${m.pointer || '-'}: ${m.message}`);
      }
    }
    if (numErrors > 0)
      failed++;
    console.log(`${file}: ${numErrors} errors, ${numWarnings} warnings`);
  }
  return failed > 0 ? 1 : 0;
}

main(process.argv.slice(2)).then((code) => process.exit(code), (e) => {
  console.error(e.message);
  process.exit(2);
});
