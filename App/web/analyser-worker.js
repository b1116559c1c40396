// The page's analyser thread: loads the analyser's module (tamsine-analyser.js), then analyses
// each song file the page posts ({seq, path, bytes}) in turn. The module answers with messages
// of its own (see AnalyserWorker.cpp).
'use strict';
var waiting = [];
var ready = false;

// The file goes to the same path as in the page's file system, so that a message naming it
// names the player's file.
function analyse(job) {
  var folder = job.path.slice(0, job.path.lastIndexOf('/'));
  if (folder) FS.mkdirTree(folder);
  FS.writeFile(job.path, job.bytes);
  try {
    Module.ccall('tamsine_analyse', null, ['number', 'string'], [job.seq, job.path]);
  } finally {
    FS.unlink(job.path);
  }
}

var Module = {
  print: function (text) { console.log(text); },
  printErr: function (text) { console.log(text); },
  onRuntimeInitialized: function () {
    ready = true;
    waiting.splice(0).forEach(analyse);
  },
};

onmessage = function (e) {
  if (ready) analyse(e.data);
  else waiting.push(e.data);
};

importScripts('tamsine-analyser.js');
