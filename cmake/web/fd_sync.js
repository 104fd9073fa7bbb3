// The web build's fsync: the file system's own, never a wait. With ASYNCIFY on, emscripten's
// fd_sync copies the whole IndexedDB mount out on every fsync and suspends the program until
// the copy is done: SQLite fsyncs several times in one commit, so the browser's storage would
// get the save folder half way through a commit, and every caller of fsync would need ASYNCIFY's
// instrumentation (a third bigger and a fifth slower program). The page copies the folder out
// itself after each save step's flush (web/glue.js), whole, once the commit is done.
mergeInto(LibraryManager.library, {
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    if (stream.stream_ops && stream.stream_ops.fsync) return -stream.stream_ops.fsync(stream);
    return 0;  // the in-memory files are the files; the page copies them out
  },
});
