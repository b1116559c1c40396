// The page around the game: places the canvas (the whole height of a portrait screen, a 9:16
// frame between bars on wider ones), waits for the first tap to start the sound and go full
// screen, turns pointer, touch, keyboard and gamepad events into the engine's input calls with
// their event times, pauses the game in a hidden tab, and loads the game's module.
// Address options: ?args=<program options, space-separated> (e.g. "--autoplay"),
// ?size=WxH (an exact drawing buffer, for tests), ?keepframes (frames stay readable).
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var canvas = document.getElementById('canvas');
  var startEl = document.getElementById('start');
  var progressEl = document.getElementById('progress');
  var messageEl = document.getElementById('message');
  var noticeEl = document.getElementById('notice');

  var sizeMatch = /^(\d+)x(\d+)$/.exec(params.get('size') || '');
  var fixedSize = sizeMatch ? [Number(sizeMatch[1]), Number(sizeMatch[2])] : null;

  function layout() {
    var vw = window.innerWidth, vh = window.innerHeight, w, h;
    if (fixedSize) {
      w = Math.min(vw, vh * fixedSize[0] / fixedSize[1]);
      h = w * fixedSize[1] / fixedSize[0];
    } else {
      w = Math.min(vw, vh * 9 / 16);
      h = vh;
    }
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = (vw - w) / 2 + 'px';
    canvas.style.top = (vh - h) / 2 + 'px';
  }
  window.addEventListener('resize', layout);
  layout();

  function showMessage(text) {
    messageEl.textContent = text;
    messageEl.classList.remove('hidden');
    startEl.classList.add('hidden');
  }
  var noticeTimer = 0;
  function showNotice(text) {
    noticeEl.textContent = text;
    noticeEl.classList.remove('hidden');
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () { noticeEl.classList.add('hidden'); }, 6000);
  }

  var ready = false;  // the module runs
  var started = false;  // the first tap came

  var Module = {
    canvas: canvas,
    arguments: (params.get('args') || '').split(/\s+/).filter(Boolean),
    tamsineFixedSize: fixedSize,
    tamsineKeepFrames: params.has('keepframes') || fixedSize !== null,
    print: function (text) {
      if (text.indexOf('summary:') === 0) window.tamsineSummary = text;  // what a test reads
      console.log(text);
    },
    printErr: function (text) {
      if (/^\[error\]/.test(text)) console.error(text);
      else if (/^\[warning\]/.test(text)) console.warn(text);
      else console.log(text);
    },
    setStatus: function (text) {
      if (!started) progressEl.textContent = text ? 'Loading…' : '';
    },
    onRuntimeInitialized: function () {
      ready = true;
      // Sound is rendered between frames too, so that it keeps flowing while frames are slow.
      setInterval(function () { Module._tamsine_web_pump_audio(); }, 10);
    },
    onAbort: function (what) { showMessage('The game stopped: ' + what); },
    tamsineMessage: showMessage,
    tamsineNotice: showNotice,
    tamsineStorageLost: function () {
      showNotice('Scores will not be kept: this browser does not let the game store them.');
    },
    tamsineFirstFrame: function (ms) {
      window.tamsineFirstFrameMs = ms;
      if (!started) progressEl.textContent = '';
    },
  };
  window.Module = Module;

  // ---- the first tap: sound (browsers want a gesture for it) and full screen ----
  function start(e) {
    if (e) e.preventDefault();
    if (started) return;
    started = true;
    startEl.classList.add('hidden');
    showAddSong();
    var a = Module.tamsineAudio;
    if (a && a.ctx && a.ctx.state !== 'running') a.ctx.resume();
    var root = document.documentElement;
    if (!fixedSize && root.requestFullscreen && !document.fullscreenElement) {
      root.requestFullscreen({navigationUI: 'hide'}).then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('portrait');
      }).catch(function () {});
    }
    canvas.focus();
  }
  startEl.addEventListener('pointerdown', start);
  startEl.addEventListener('keydown', start);

  // ---- pointers: mouse, pen and every finger ----
  function toBuffer(e) {
    var r = canvas.getBoundingClientRect();
    var x = (e.clientX - r.left) * canvas.width / r.width;
    var y = canvas.height - (e.clientY - r.top) * canvas.height / r.height;
    return [x, y];
  }
  // Browser buttons 0 left, 1 middle, 2 right; the engine's 0 primary, 1 secondary, 2 middle.
  var engineButton = [0, 2, 1];
  function pointer(phase) {
    return function (e) {
      if (!ready || !started) return;
      e.preventDefault();
      if (phase === 0 && e.pointerType !== 'mouse') canvas.setPointerCapture(e.pointerId);
      var p = toBuffer(e);
      var button = engineButton[e.button] !== undefined ? engineButton[e.button] : 0;
      Module._tamsine_web_pointer(phase, e.pointerId, e.pointerType === 'touch' ? 1 : 0, button, p[0], p[1],
                                  e.timeStamp / 1000);
    };
  }
  canvas.addEventListener('pointerdown', pointer(0));
  canvas.addEventListener('pointermove', pointer(1));
  canvas.addEventListener('pointerup', pointer(2));
  canvas.addEventListener('pointercancel', pointer(3));
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // ---- keys, by the engine's key names ----
  var keyNames = {
    Space: 'space', Escape: 'escape', Enter: 'return', NumpadEnter: 'keypad enter', Backspace: 'backspace',
    Tab: 'tab', ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'up', ArrowDown: 'down',
    ShiftLeft: 'left shift', ShiftRight: 'right shift', ControlLeft: 'left ctrl', ControlRight: 'right ctrl',
    AltLeft: 'left alt', AltRight: 'right alt', Delete: 'delete', Home: 'home', End: 'end',
  };
  function keyName(e) {
    var code = e.code || '';
    if (/^Key[A-Z]$/.test(code)) return code.slice(3).toLowerCase();
    if (/^Digit[0-9]$/.test(code)) return code.slice(5);
    if (keyNames[code]) return keyNames[code];
    return (e.key || '').toLowerCase();
  }
  function key(down) {
    return function (e) {
      if (!ready) return;
      if (!started) {
        if (down) start(e);
        return;
      }
      if (e.ctrlKey || e.metaKey) return;  // the browser's own shortcuts
      var name = keyName(e);
      if (/^(space|up|down|left|right|tab|backspace)$/.test(name)) e.preventDefault();
      if (!e.repeat && name) Module.ccall('tamsine_web_key', null, ['string', 'number', 'number'],
                                           [name, down ? 1 : 0, e.timeStamp / 1000]);
      if (down && e.key && e.key.length === 1 && !e.altKey)
        Module.ccall('tamsine_web_text', null, ['string'], [e.key]);
    };
  }
  window.addEventListener('keydown', key(true));
  window.addEventListener('keyup', key(false));

  // ---- gamepads: buttons become the keys the game already knows ----
  var padKeys = {0: 'space', 1: 'k', 2: 'k', 3: 'space', 8: 'escape', 9: 'escape', 12: 'up', 13: 'down',
                 14: 'left', 15: 'right'};
  var padHeld = {};
  function pollPads() {
    if (ready && started && navigator.getGamepads) {
      var pads = navigator.getGamepads();
      for (var i = 0; i < pads.length; ++i) {
        var pad = pads[i];
        if (!pad) continue;
        for (var b in padKeys) {
          var button = pad.buttons[b];
          var down = !!(button && button.pressed);
          var id = i + ':' + b;
          if (down !== !!padHeld[id]) {
            padHeld[id] = down;
            Module.ccall('tamsine_web_key', null, ['string', 'number', 'number'],
                         [padKeys[b], down ? 1 : 0, performance.now() / 1000]);
          }
        }
      }
    }
    requestAnimationFrame(pollPads);
  }
  requestAnimationFrame(pollPads);

  // ---- a hidden tab pauses: the game's own pause, and the sound's clock stops ----
  document.addEventListener('visibilitychange', function () {
    var a = Module.tamsineAudio;
    if (document.hidden) {
      if (ready) Module._tamsine_web_hidden();
      if (a && a.ctx && a.ctx.state === 'running') a.ctx.suspend();
    } else if (started && a && a.ctx && a.ctx.state === 'suspended') {
      a.ctx.resume();
    }
  });

  // ---- a song of the player's own: picked or dropped, decoded by the browser ----
  // The browser's decoder reads what the page's own decoder cannot (MP3, AAC, FLAC, ...); the
  // song reaches the game as a 16-bit WAV file, the way a file dropped on the desktop's window
  // does, and the game's song list takes it from there (analysis included).
  var addSongEl = document.getElementById('add-song');
  // Offered on the title screen only, where the song list is; elsewhere it would sit on the game.
  var scene = '';
  function showAddSong() {
    addSongEl.classList.toggle('hidden', !(started && scene === 'Tamsine'));
  }
  Module.tamsineScene = function (name) {
    scene = name;
    showAddSong();
  };
  var songFileEl = document.getElementById('song-file');
  function wav16(audio) {
    var channels = Math.min(2, audio.numberOfChannels), frames = audio.length, rate = audio.sampleRate;
    var bytes = new DataView(new ArrayBuffer(44 + frames * channels * 2));
    var text = function (at, s) { for (var i = 0; i < 4; ++i) bytes.setUint8(at + i, s.charCodeAt(i)); };
    text(0, 'RIFF'); bytes.setUint32(4, 36 + frames * channels * 2, true); text(8, 'WAVE');
    text(12, 'fmt '); bytes.setUint32(16, 16, true); bytes.setUint16(20, 1, true);
    bytes.setUint16(22, channels, true); bytes.setUint32(24, rate, true);
    bytes.setUint32(28, rate * channels * 2, true); bytes.setUint16(32, channels * 2, true);
    bytes.setUint16(34, 16, true); text(36, 'data'); bytes.setUint32(40, frames * channels * 2, true);
    var data = [];
    for (var c = 0; c < channels; ++c) data.push(audio.getChannelData(c));
    for (var i = 0, at = 44; i < frames; ++i)
      for (var ch = 0; ch < channels; ++ch, at += 2) {
        var v = Math.max(-1, Math.min(1, data[ch][i]));
        bytes.setInt16(at, v < 0 ? v * 32768 : v * 32767, true);
      }
    return new Uint8Array(bytes.buffer);
  }
  function addSong(file) {
    var a = Module.tamsineAudio;
    if (!ready || !a || !a.ctx) return;
    var name = file.name.replace(/\.[^.]*$/, '').replace(/[\/\\\0]/g, '_').slice(0, 80) || 'song';
    showNotice('Reading "' + file.name + '"…');
    file.arrayBuffer().then(function (buffer) {
      return a.ctx.decodeAudioData(buffer);
    }).then(function (audio) {
      try { Module.FS.mkdir('/songs'); } catch (e) {}
      var path = '/songs/' + name + '.wav';
      Module.FS.writeFile(path, wav16(audio));
      Module.ccall('tamsine_web_file', null, ['string'], [path]);
      showNotice('"' + file.name + '" is in your songs.');
    }, function () {
      showNotice('Cannot play "' + file.name + '": this browser cannot decode it.');
    });
  }
  addSongEl.addEventListener('click', function () { songFileEl.click(); });
  songFileEl.addEventListener('change', function () {
    if (songFileEl.files && songFileEl.files[0]) addSong(songFileEl.files[0]);
    songFileEl.value = '';
  });
  window.addEventListener('dragover', function (e) {
    e.preventDefault();
    document.body.classList.add('drop-target');
  });
  window.addEventListener('dragleave', function () { document.body.classList.remove('drop-target'); });
  window.addEventListener('drop', function (e) {
    e.preventDefault();
    document.body.classList.remove('drop-target');
    var files = e.dataTransfer && e.dataTransfer.files;
    if (files && files.length) addSong(files[0]);
  });

  var script = document.createElement('script');
  script.src = 'tamsine.js';
  script.async = true;
  script.onerror = function () { showMessage('The game could not be loaded.'); };
  document.body.appendChild(script);
})();
