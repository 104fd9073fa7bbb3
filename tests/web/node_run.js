// Runs the page's program (PAGE/beamfall.js, as served) under node with a host folder mounted at
// /host in its file system, so a test reads what the game wrote there (its save, its analytics).
// The page's own file system is memory only; this changes nothing in the program, it only lends
// it a folder.
//
//   node --no-experimental-fetch tests/web/node_run.js PAGE HOST [GAME ARGUMENTS...]
//
// The exit code is the game's. The script runs in node's global scope (vm.runInThisContext), as
// in a page, so that the Module given here is the one it reads and its FS is reachable at preRun.
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const [page, host, ...args] = process.argv.slice(2);
if (!page || !host) {
  console.error('usage: node --no-experimental-fetch node_run.js PAGE_FOLDER HOST_FOLDER [GAME ARGUMENTS...]');
  process.exit(2);
}
const script = path.resolve(page, 'beamfall.js');
globalThis.require = require;
globalThis.__dirname = path.dirname(script);
globalThis.__filename = script;
globalThis.Module = {
  arguments: args,
  locateFile: (file) => path.join(path.dirname(script), file),  // beamfall.wasm and beamfall.data
  preRun: [() => {
    FS.mkdir('/host');
    FS.mount(NODEFS, { root: path.resolve(host) }, '/host');
  }],
};
vm.runInThisContext(fs.readFileSync(script, 'utf8'), { filename: script });
