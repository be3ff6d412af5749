// Runs the Khronos glTF validator over every .glb under a folder and prints its findings.
//   mkdir /tmp/gltf-validator && cd /tmp/gltf-validator && npm install gltf-validator
//   NODE_PATH=/tmp/gltf-validator/node_modules node content/tools/validate_models.js build/content
// Exits 1 when any model has an error.
const fs = require('fs');
const path = require('path');
const validator = require('gltf-validator');

function glbFiles(dir) {
  let out = [];
  for (const e of fs.readdirSync(dir, {withFileTypes: true})) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) out = out.concat(glbFiles(p));
    else if (e.name.endsWith('.glb')) out.push(p);
  }
  return out.sort();
}

(async () => {
  const root = process.argv[2];
  if (!root) {
    console.error('usage: node validate_models.js FOLDER');
    process.exit(2);
  }
  const totals = {errors: 0, warnings: 0, infos: 0, hints: 0};
  const codes = {};
  const files = glbFiles(root);
  for (const file of files) {
    const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
      uri: file,
      maxIssues: 1000,
    });
    const n = report.issues;
    totals.errors += n.numErrors;
    totals.warnings += n.numWarnings;
    totals.infos += n.numInfos;
    totals.hints += n.numHints;
    for (const m of n.messages) {
      const key = ['Error', 'Warning', 'Info', 'Hint'][m.severity] + ' ' + m.code;
      codes[key] = (codes[key] || 0) + 1;
      if (m.severity <= 1) console.log(`${file}: ${key} ${m.pointer || ''} ${m.message}`);
    }
  }
  console.log(`${files.length} models: ${totals.errors} errors, ${totals.warnings} warnings, ` +
              `${totals.infos} infos, ${totals.hints} hints`);
  for (const [k, v] of Object.entries(codes).sort()) console.log(`  ${k}: ${v}`);
  process.exit(totals.errors > 0 ? 1 : 0);
})();
