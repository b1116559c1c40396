// The browser side of the web host: what the engine's C++ calls in the page (Emscripten
// library functions). The page script (App/web/page.js) owns the elements and the events; this
// file reads and drives the canvas, the audio context and the storage on the engine's behalf.
mergeInto(LibraryManager.library, {
  // Seconds on the page's monotonic clock (the time base of event time stamps).
  tamsine_web_now: function () {
    return performance.now() / 1000;
  },

  // Sizes the canvas's drawing buffer to its shown size in device pixels; returns w * 65536 + h.
  tamsine_web_canvas_size: function () {
    var c = Module.canvas;
    if (!c) return 0;
    var dpr = window.devicePixelRatio || 1;
    var r = c.getBoundingClientRect();
    var fixed = Module.tamsineFixedSize;  // a test asks for exact pixels
    var w = fixed ? fixed[0] : Math.max(1, Math.round(r.width * dpr));
    var h = fixed ? fixed[1] : Math.max(1, Math.round(r.height * dpr));
    if (c.width !== w) c.width = w;
    if (c.height !== h) c.height = h;
    return w * 65536 + h;
  },

  // The drawing buffer's pixels per CSS pixel, for pointer positions.
  tamsine_web_canvas_rect: function (out) {
    var c = Module.canvas;
    var r = c.getBoundingClientRect();
    HEAPF64[(out >> 3) + 0] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
  },

  tamsine_web_message: function (text) {
    if (Module.tamsineMessage) Module.tamsineMessage(UTF8ToString(text));
  },

  // ---- sound: a Web Audio context fed with scheduled buffers ----

  // Makes (once) the page's audio context, asking for `rate`; returns the rate it runs at.
  tamsine_audio_open: function (rate) {
    var a = Module.tamsineAudio || (Module.tamsineAudio = {});
    if (!a.ctx) {
      var Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return 0;
      try {
        a.ctx = new Ctx({sampleRate: rate, latencyHint: 'interactive'});
      } catch (e) {
        a.ctx = new Ctx();
      }
      a.sources = [];
    }
    return a.ctx.sampleRate;
  },

  // 1 when the context is running (after the first tap), else 0.
  tamsine_audio_running: function () {
    var a = Module.tamsineAudio;
    return a && a.ctx && a.ctx.state === 'running' ? 1 : 0;
  },

  // The context's time of the next frame it will render (seconds).
  tamsine_audio_context_time: function () {
    var a = Module.tamsineAudio;
    return a && a.ctx ? a.ctx.currentTime : 0;
  },

  // The context time of the sample leaving the speaker now: the output timestamp carried
  // forward by the page clock, or, where the browser gives none, the render time less the
  // reported latencies.
  tamsine_audio_output_time: function () {
    var a = Module.tamsineAudio;
    if (!a || !a.ctx) return 0;
    var ctx = a.ctx;
    var t;
    var ts = ctx.getOutputTimestamp ? ctx.getOutputTimestamp() : null;
    if (ts && ts.performanceTime > 0 && ts.contextTime > 0) {
      t = ts.contextTime;
      if (ctx.state === 'running') t += Math.max(0, (performance.now() - ts.performanceTime) / 1000);
      t = Math.min(t, ctx.currentTime);
    } else {
      t = ctx.currentTime - (ctx.baseLatency || 0) - (ctx.outputLatency || 0);
    }
    return Math.max(0, t);
  },

  // Seconds between a frame being rendered and being heard.
  tamsine_audio_latency: function () {
    var a = Module.tamsineAudio;
    if (!a || !a.ctx) return 0;
    return (a.ctx.baseLatency || 0) + (a.ctx.outputLatency || 0);
  },

  // Plays `frames` interleaved frames from the wasm heap at context time `when`.
  tamsine_audio_queue: function (ptr, frames, channels, when) {
    var a = Module.tamsineAudio;
    if (!a || !a.ctx) return;
    var ctx = a.ctx;
    var buffer = ctx.createBuffer(channels, frames, ctx.sampleRate);
    var base = ptr >> 2;
    for (var c = 0; c < channels; ++c) {
      var data = buffer.getChannelData(c);
      for (var i = 0, j = base + c; i < frames; ++i, j += channels) data[i] = HEAPF32[j];
    }
    var src = ctx.createBufferSource();
    src.buffer = buffer;
    src.connect(ctx.destination);
    src.start(when);
  },

  // ---- a song's analysis in a Web Worker (App/web/analyser-worker.js) ----

  // Posts the file at `path` to the analyser's worker for the job `key`; 0 when the browser has
  // no workers (the job then runs the analysis itself).
  tamsine_analysis_start__deps: ['$FS', '$tamsineAnalyser'],
  tamsine_analysis_start: function (key, path) {
    var bytes;
    try {
      bytes = FS.readFile(UTF8ToString(path));
    } catch (e) {
      bytes = new Uint8Array(0);  // the analyser names the missing file
    }
    return tamsineAnalyser.start(key, UTF8ToString(path), bytes) ? 1 : 0;
  },

  // Drops the job `key`: its worker stops, and the other jobs go to a fresh one.
  tamsine_analysis_cancel__deps: ['$tamsineAnalyser'],
  tamsine_analysis_cancel: function (key) {
    tamsineAnalyser.cancel(key);
  },

  // The worker and its jobs by their sequence number; a message of a job that is no longer
  // here (cancelled) is dropped.
  $tamsineAnalyser: {
    worker: null,
    jobs: {},
    next: 1,
    post: function (seq) {
      var job = tamsineAnalyser.jobs[seq];
      tamsineAnalyser.worker.postMessage({seq: seq, path: job.path, bytes: job.bytes});
    },
    open: function () {
      if (tamsineAnalyser.worker) return true;
      if (typeof Worker === 'undefined') return false;
      var w;
      try {
        w = new Worker('analyser-worker.js');
      } catch (e) {
        return false;
      }
      w.onmessage = function (e) {
        var m = e.data, job = tamsineAnalyser.jobs[m.seq];
        if (!job) return;
        if (m.progress !== undefined) {
          // What reached the page, for a test to read (a percent at most a hundred times a job).
          (Module.tamsineAnalysisProgress = Module.tamsineAnalysisProgress || []).push(m.progress);
          Module._tamsine_web_analysis_progress(job.key, m.progress);
          return;
        }
        delete tamsineAnalyser.jobs[m.seq];
        Module.ccall('tamsine_web_analysis_done', null, ['number', 'string', 'string', 'string'],
                     [job.key, m.json || '', m.error || '', m.warning || '']);
      };
      w.onerror = function (e) {
        e.preventDefault();
        // The worker could not run (its files missing, no memory): every job ends with the reason.
        var jobs = tamsineAnalyser.jobs;
        tamsineAnalyser.jobs = {};
        tamsineAnalyser.worker = null;
        w.terminate();
        for (var seq in jobs)
          Module.ccall('tamsine_web_analysis_done', null, ['number', 'string', 'string', 'string'],
                       [jobs[seq].key, '', 'the analyser did not run: ' + (e.message || 'worker error'), '']);
      };
      tamsineAnalyser.worker = w;
      return true;
    },
    start: function (key, path, bytes) {
      if (!tamsineAnalyser.open()) return false;
      var seq = tamsineAnalyser.next++;
      tamsineAnalyser.jobs[seq] = {key: key, path: path, bytes: bytes};
      tamsineAnalyser.post(seq);
      return true;
    },
    cancel: function (key) {
      var found = false;
      for (var seq in tamsineAnalyser.jobs)
        if (tamsineAnalyser.jobs[seq].key === key) {
          delete tamsineAnalyser.jobs[seq];
          found = true;
        }
      if (!found || !tamsineAnalyser.worker) return;
      tamsineAnalyser.worker.terminate();
      tamsineAnalyser.worker = null;
      var rest = Object.keys(tamsineAnalyser.jobs);
      if (rest.length && tamsineAnalyser.open()) rest.forEach(function (seq) { tamsineAnalyser.post(seq); });
    },
  },

  // ---- the persistent folder in the browser's storage ----

  // Mounts `folder` on IndexedDB and loads what an earlier visit kept there. Where the browser
  // refuses storage (private windows, blocked cookies) the folder stays in memory only.
  tamsine_storage_mount__deps: ['$FS', '$IDBFS'],
  tamsine_storage_mount: function (folder) {
    var path = UTF8ToString(folder);
    var s = Module.tamsineStorage = {state: 0, mounted: false, busy: false, warned: false};
    var lost = function () {
      s.state = 2;
      if (!s.warned) {
        s.warned = true;
        if (Module.tamsineStorageLost) Module.tamsineStorageLost();
      }
    };
    try {
      FS.mkdir(path);
    } catch (e) {
    }
    try {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, path);
    } catch (e) {
      lost();
      return;
    }
    FS.syncfs(true, function (err) {
      if (err) {
        lost();
        return;
      }
      s.mounted = true;
      s.state = 1;
    });
  },

  // 0 while the folder loads, 1 kept in the browser's storage, 2 in memory only.
  tamsine_storage_state: function () {
    var s = Module.tamsineStorage;
    return s ? s.state : 0;
  },

  // Writes the folder's changes to IndexedDB in one transaction; reports a failure once.
  tamsine_storage_flush: function () {
    var s = Module.tamsineStorage;
    if (!s || !s.mounted || s.busy) return;
    s.busy = true;
    FS.syncfs(false, function (err) {
      s.busy = false;
      if (err) {
        s.state = 2;
        if (!s.warned) {
          s.warned = true;
          if (Module.tamsineStorageLost) Module.tamsineStorageLost();
        }
      }
    });
  },
});
