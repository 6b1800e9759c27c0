// Runs inside the module before main. The save directory lives in memory and is mirrored to
// the page's IndexedDB: one record a file or folder, keyed by its path, in the form the page
// has always stored ({timestamp, mode, contents}), so that a player's progress carries over.
//
// The records are read into plain script objects while the module compiles and the data
// arrives; they become files only once the module's memory exists (preRun), and the store is
// never written before that read has succeeded, since a write mirrors the whole folder and
// would replace the progress it could not read.
var tfStore = (function () {
  var NAME = '/save';
  var STORE = 'FILE_DATA';
  var VERSION = 21;
  var DIR = 0x4000, FILE = 0x8000, KIND = 0xf000;

  var state = {
    db: null,
    // Path to the mtime (ms) each record has in the store; NaN for one to be written again.
    known: new Map(),
    read: null,        // the promise of the records
    readError: null,   // why they could not be read; nothing is written then
    writing: false,
    again: false,
  };

  function idb() {
    return typeof indexedDB !== 'undefined' ? indexedDB : null;
  }

  // Opens the database with its object store and index, making what is missing: a store that
  // has lost its object store is upgraded to a version that has one again.
  function open(version) {
    return new Promise(function (resolve, reject) {
      var request;
      try {
        request = version ? idb().open(NAME, version) : idb().open(NAME);
      } catch (e) {
        reject(e);
        return;
      }
      request.onupgradeneeded = function () {
        var db = request.result;
        var store = db.objectStoreNames.contains(STORE) ? request.transaction.objectStore(STORE)
                                                          : db.createObjectStore(STORE);
        if (!store.indexNames.contains('timestamp'))
          store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = function () {
        var db = request.result;
        var whole = db.objectStoreNames.contains(STORE);
        if (whole) {
          try {
            whole = db.transaction([STORE], 'readonly').objectStore(STORE).indexNames.contains('timestamp');
          } catch (e) {
            whole = false;
          }
        }
        if (whole) {
          // Another tab upgrading the database: let it, and open again at the next write.
          db.onversionchange = function () {
            db.close();
            if (state.db === db) state.db = null;
          };
          resolve(db);
          return;
        }
        var next = db.version + 1;
        db.close();
        open(next).then(resolve, reject);
      };
      request.onerror = function (event) {
        var error = request.error;
        event.preventDefault();
        // A database already past our version (made again after a loss) opens at its own.
        if (version && error && error.name === 'VersionError') open(0).then(resolve, reject);
        else reject(error || new Error('the database did not open'));
      };
      request.onblocked = function () {};
    });
  }

  function utf8(text) {
    return new TextEncoder().encode(text);
  }

  // The bytes of a stored value that is not a file's record in its usual form, where it has
  // any; a value that has none reads as its text.
  function bytesOf(value) {
    if (value instanceof Uint8Array) return value;
    if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
    if (value instanceof ArrayBuffer) return new Uint8Array(value);
    if (typeof Blob !== 'undefined' && value instanceof Blob)
      return value.arrayBuffer().then(function (b) { return new Uint8Array(b); });
    if (value === undefined || value === null) return new Uint8Array(0);
    if (typeof value === 'string') return utf8(value);
    if (typeof value === 'object') {
      try {
        return utf8(JSON.stringify(value));
      } catch (e) {
        return utf8(String(value));
      }
    }
    return utf8(String(value));
  }

  function time(value) {
    var t = value instanceof Date ? value.getTime() : typeof value === 'number' ? value : NaN;
    return isFinite(t) ? t : NaN;
  }

  // Each record as a folder or a file's bytes. One in its usual form keeps its time; any other
  // is read where it can be and written again in the usual form at the first write.
  function entryOf(path, value) {
    var mode = value && typeof value === 'object' && typeof value.mode === 'number' ? value.mode : 0;
    if ((mode & KIND) === DIR) return { path: path, dir: true, time: time(value.timestamp) };
    var usual = (mode & KIND) === FILE && value.contents instanceof Uint8Array;
    var bytes = bytesOf((mode & KIND) === FILE ? value.contents : value);
    var done = function (b) {
      return { path: path, bytes: b, time: usual ? time(value.timestamp) : NaN };
    };
    return bytes instanceof Promise ? bytes.then(done) : done(bytes);
  }

  function readAll(db) {
    return new Promise(function (resolve, reject) {
      var found = [];
      var tx = db.transaction([STORE], 'readonly');
      // Every record, not the time index: one without a time is seen too.
      tx.objectStore(STORE).openCursor().onsuccess = function (event) {
        var cursor = event.target.result;
        if (!cursor) return;
        if (typeof cursor.key === 'string' && cursor.key.indexOf(NAME + '/') === 0)
          found.push(entryOf(cursor.key, cursor.value));
        cursor.continue();
      };
      tx.oncomplete = function () {
        Promise.all(found).then(resolve, reject);
      };
      tx.onabort = tx.onerror = function () {
        reject(tx.error || new Error('the read was cut short'));
      };
    });
  }

  // Starts reading at once, before the module's memory exists.
  function start() {
    if (!idb()) {
      state.readError = new Error('this browser keeps no storage for the page');
      state.read = Promise.resolve([]);
      return;
    }
    state.read = open(VERSION).then(function (db) {
      state.db = db;
      return readAll(db);
    }).catch(function (error) {
      state.readError = error || new Error('unknown');
      return [];
    }).then(function (entries) {
      performance.mark('tf saves read');
      return entries;
    });
  }

  function writeBytes(path, bytes) {
    var stream = FS.open(path, 'w');
    try {
      FS.write(stream, bytes, 0, bytes.length, 0);
    } finally {
      FS.close(stream);
    }
  }

  // The records as files, now that the module's memory exists. A file or folder that cannot be
  // made where its record says keeps its bytes beside it as ".bad", as a damaged save does.
  function restore(entries) {
    FS.mkdir(NAME);
    var now = Date.now();
    var mend = false;
    entries.sort(function (a, b) { return a.path < b.path ? -1 : a.path > b.path ? 1 : 0; });
    entries.forEach(function (entry) {
      var at = entry.path;
      try {
        FS.mkdirTree(PATH.dirname(at));
        if (entry.dir) FS.mkdirTree(at);
        else writeBytes(at, entry.bytes);
      } catch (e) {
        if (entry.dir) return;
        try {
          at = entry.path + '.bad';
          writeBytes(at, entry.bytes);
          console.warn('toyfactory: saved record ' + entry.path + ' could not be restored (' + e +
                       '); its bytes are kept in ' + at);
        } catch (e2) {
          console.warn('toyfactory: saved record ' + entry.path + ' could not be restored: ' + e2);
        }
        state.known.set(entry.path, NaN);
        mend = true;
        return;
      }
      var t = isFinite(entry.time) ? entry.time : now;
      FS.utime(at, t, t);
      state.known.set(at, entry.time);
      if (!isFinite(entry.time)) mend = true;
    });
    return mend;
  }

  // Every file and folder under the save directory as the record the store keeps.
  function localSet() {
    var found = new Map();
    var check = [NAME];
    while (check.length) {
      var dir = check.pop();
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        var stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
          check.push(path);
          found.set(path, { timestamp: stat.mtime, mode: stat.mode });
        } else if (FS.isFile(stat.mode)) {
          found.set(path, { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) });
        }
      });
    }
    return found;
  }

  function notRead() {
    var error = new Error('the saved progress could not be read (' + state.readError + '), so it is not replaced');
    error.notRetried = true;
    return error;
  }

  function report(error) {
    if (Module.onSavesPersisted) Module.onSavesPersisted(error);
  }

  // Mirrors the folder to the store in one transaction. A write that fails (the origin's quota
  // full, the store gone) changes nothing known, so the next save writes it all again.
  function persist() {
    if (state.writing) {
      state.again = true;
      return;
    }
    if (state.readError) {
      report(notRead());
      return;
    }
    state.writing = true;
    var finished = function (error) {
      state.writing = false;
      if (error) console.warn('toyfactory: progress could not be stored: ' + error);
      report(error);
      if (state.again) {
        state.again = false;
        persist();
      }
    };
    var local = localSet();
    var db = state.db ? Promise.resolve(state.db) : open(VERSION).then(function (d) { return (state.db = d); });
    db.then(function (db) {
      return new Promise(function (resolve, reject) {
        var tx = db.transaction([STORE], 'readwrite');
        var store = tx.objectStore(STORE);
        var written = new Map();
        local.forEach(function (record, path) {
          var t = record.timestamp.getTime();
          if (state.known.get(path) === t) return;
          store.put(record, path);
          written.set(path, t);
        });
        var removed = [];
        state.known.forEach(function (t, path) {
          if (!local.has(path)) {
            store.delete(path);
            removed.push(path);
          }
        });
        tx.oncomplete = function () {
          written.forEach(function (t, path) { state.known.set(path, t); });
          removed.forEach(function (path) { state.known.delete(path); });
          resolve();
        };
        // The quota's refusal and every other failure end the transaction here.
        tx.onabort = function () {
          reject(tx.error || new Error('the write was cut short'));
        };
      });
    }).then(function () { finished(null); }, function (error) {
      // A closed or damaged connection is opened afresh at the next save.
      state.db = null;
      finished(error || new Error('unknown'));
    });
  }

  return { start: start, state: state, restore: restore, persist: persist, notRead: notRead };
})();

Module.preInit = Module.preInit || [];
Module.preInit.push(tfStore.start);
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  addRunDependency('save-load');
  tfStore.state.read.then(function (entries) {
    var mend = false;
    try {
      mend = tfStore.restore(entries);
    } catch (e) {
      tfStore.state.readError = e;
    }
    if (tfStore.state.readError) {
      console.warn('toyfactory: saved progress could not be read: ' + tfStore.state.readError);
      if (Module.onSavesPersisted) Module.onSavesPersisted(tfStore.notRead());
    }
    removeRunDependency('save-load');
    // Records read from another form are written again in the usual one.
    if (mend) tfStore.persist();
  });
});
Module.persistSaves = tfStore.persist;
