'use strict';
// The page's side of Beamfall: what the game's program (beamfall.js, loaded after this) needs
// from the page before it starts, and what the page does around it.
//
// Before the game starts (emscripten's preRun, with a run dependency that holds main back):
//   1. the save's lock: one tab of this site plays, as one copy of the game plays natively. The
//      Web Locks API gives the lock to the first tab and holds it for the page's life; a tab that
//      does not get it says the game is open elsewhere and touches nothing (not even a read);
//   2. the save's folder: the game's data home (/home/web_user/.local/share, where the save, its
//      last-good copy and the analytics live) is an IndexedDB file system, read in before main.
// While it plays: after each save step's flush the game calls beamfallSaveFlushed, and the folder
// is copied out to IndexedDB (one copy at a time; a save during a copy queues one more).
// The player can take the save out as text (a download) and bring one in (a file put on the
// game's clipboard, where the settings' IMPORT SAVE reads it, checks it and asks first).
var BeamfallPage = (function () {
  const saveRoot = '/home/web_user/.local/share';
  const lockName = 'beamfall-save';
  const version = document.documentElement.dataset.version || 'dev';
  const body = document.body;
  const statusLine = document.getElementById('status');
  const progress = document.getElementById('progress');

  // What the page knows, for the player and for the browser tests.
  const page = {
    state: 'loading',  // loading, playing, elsewhere, failed, ended
    lock: 'waiting',   // waiting, held, refused, unsupported
    saveCopies: 0,     // copies of the save folder finished
    saveCopyErrors: 0,
    firstFrameMs: null,  // from navigation to the game's first frame
    problems: [],      // the game's stderr
    version: version,
  };

  function show(state, words) {
    page.state = state;
    body.dataset.state = state;
    if (words !== undefined) statusLine.textContent = words;
  }

  function failed(why) {
    if (page.state === 'failed' || page.state === 'elsewhere') return;
    const told = page.problems.length ? ' (' + page.problems[page.problems.length - 1] + ')' : '';
    show('failed', 'Beamfall cannot start here: ' + why + told + '. Reload to try again.');
  }

  // ---- the save: lock, read in, copy out ----

  function readSaveIn() {
    FS.mkdirTree(saveRoot);
    FS.mount(IDBFS, {}, saveRoot);
    FS.syncfs(true, function (error) {
      if (error) {
        // Playing on would copy an empty folder over the player's save at the first save step.
        failed('the save cannot be read from this browser\'s storage (' + error + ')');
        return;
      }
      show('loading', 'Starting…');
      removeRunDependency('beamfall-save');
    });
  }

  function takeLockThenRead() {
    addRunDependency('beamfall-save');
    if (!navigator.locks) {
      page.lock = 'unsupported';
      console.warn('[page] no Web Locks here: a second tab could play the same save');
      readSaveIn();
      return;
    }
    navigator.locks.request(lockName, {ifAvailable: true}, function (lock) {
      if (!lock) {
        page.lock = 'refused';
        show('elsewhere', 'Beamfall is already open in another tab or window. Play there, or close it and reload this page.');
        return undefined;
      }
      page.lock = 'held';
      readSaveIn();
      return new Promise(function () {});  // held until the page goes
    });
  }

  let copying = false;
  let copyAgain = false;
  const copyWaiters = [];

  function copySaveOut() {
    if (copying) {
      copyAgain = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) {
        page.saveCopyErrors++;
        note('The game could not be stored in this browser (' + error + '): keep this tab open.');
      } else {
        page.saveCopies++;
      }
      if (copyAgain) {
        copyAgain = false;
        copySaveOut();
        return;
      }
      while (copyWaiters.length) copyWaiters.shift()();
    });
  }

  function nextSaveCopied() {
    return new Promise(function (resolve) { copyWaiters.push(resolve); });
  }

  // ---- moving the save as text ----

  const saveNote = document.getElementById('save-note');
  function note(words) { saveNote.textContent = words; }

  async function exportSave() {
    note('Saving…');
    if (Module._beamfall_ask_save() !== 0) return note('The game has not started yet.');
    await nextSaveCopied();
    if (Module._beamfall_write_save_text() !== 0) return note('The save could not be written out.');
    const text = FS.readFile('/tmp/beamfall-save.txt', {encoding: 'utf8'});
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], {type: 'text/plain'}));
    link.download = 'beamfall-save.txt';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    let copied = false;
    try {
      await navigator.clipboard.writeText(text.trim());
      copied = true;
    } catch (e) { /* a download is enough */ }
    note('The save is in beamfall-save.txt' + (copied ? ' and on the clipboard.' : '.'));
  }

  async function importSave(file) {
    const text = await file.text();
    FS.writeFile('/tmp/beamfall-import.txt', text);
    if (Module._beamfall_clipboard_from_file() !== 0) return note('That file could not be read.');
    note('Now open the settings and press IMPORT SAVE: the game checks the save and asks before it replaces yours.');
  }

  function connectSaveTools() {
    const menu = document.getElementById('save-menu');
    const panel = document.getElementById('save-panel');
    menu.addEventListener('click', function () {
      panel.hidden = !panel.hidden;
      menu.setAttribute('aria-expanded', String(!panel.hidden));
      if (panel.hidden) note('');
    });
    document.getElementById('export-save').addEventListener('click', exportSave);
    const input = document.getElementById('import-file');
    input.addEventListener('change', function () {
      if (input.files.length) importSave(input.files[0]);
      input.value = '';
    });
  }

  // ---- the start ----

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    failed('this browser does not run WebAssembly');
    window.Module = {noInitialRun: true, preRun: [function () { throw new Error('no WebAssembly'); }]};
    return {page: page, failed: failed};
  }

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('[page] no offline copy: ' + e);
      });
    });
  }

  // Words in the query (?arg=--seed&arg=7) are the game's command line.
  const args = new URLSearchParams(location.search).getAll('arg');

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    preRun: [takeLockThenRead],
    locateFile: function (path) { return path + '?v=' + version; },
    print: function (text) { console.log(text); },
    printErr: function (text) {
      console.warn(text);
      page.problems.push(text);
      if (page.problems.length > 20) page.problems.shift();
    },
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) progress.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
      if (text && page.state === 'loading') statusLine.textContent = text.replace(/\s*\(.*\)$/, '…');
    },
    onAbort: function (what) { failed('the game stopped (' + what + ')'); },
    beamfallStarted: function () {
      // The first frame is drawn in the next animation frame.
      requestAnimationFrame(function () {
        requestAnimationFrame(function () { page.firstFrameMs = performance.now(); });
      });
      show('playing', '');
      connectSaveTools();
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
    },
    beamfallSaveFlushed: copySaveOut,
    beamfallEnded: function (code) {
      show('ended', code === 0 ? 'The game has ended. Reload to play on.' : 'The game stopped (' + (page.problems.slice(-1)[0] || 'code ' + code) + '). Reload to try again.');
    },
  };
  window.addEventListener('unhandledrejection', function (e) {
    console.error('[page] ' + ((e.reason && e.reason.stack) || e.reason));
    failed(String(e.reason));
  });
  window.addEventListener('error', function (e) {
    if (e.error && e.error.stack) console.error('[page] ' + e.error.stack);
    if (page.state === 'loading') failed(String(e.message || e));
  });

  return {page: page, failed: failed};
})();
