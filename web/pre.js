// Runs inside the module before main: the save directory is an IndexedDB-backed file system,
// read in before the game starts and written back after every save. It is read while the
// module compiles and the data arrives, not after.
Module.preInit = Module.preInit || [];
Module.preInit.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('save-load');
  FS.syncfs(true, function (error) {
    if (error) console.warn('toyfactory: saved progress could not be read: ' + error);
    removeRunDependency('save-load');
  });
});

// One write-back at a time; a save made during one is written by the next.
var tfPersisting = false;
var tfPersistAgain = false;
Module.persistSaves = function () {
  if (tfPersisting) {
    tfPersistAgain = true;
    return;
  }
  tfPersisting = true;
  FS.syncfs(false, function (error) {
    tfPersisting = false;
    if (error) console.warn('toyfactory: progress could not be stored: ' + error);
    if (Module.onSavesPersisted) Module.onSavesPersisted(error);
    if (tfPersistAgain) {
      tfPersistAgain = false;
      Module.persistSaves();
    }
  });
};
