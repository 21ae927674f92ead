// The page around the game: its arguments, its settings kept in the browser's local storage,
// message boxes, the buttons, and what the tests read (window.aerotussle).
//
// Address parameters:
//   ?replay=URL    plays the recording at URL and reports "replay matched N checkpoints"
//   &fast=1        ... on the virtual clock, without showing it (as --headless does)
//   &capture=N,M   keeps the pictures of frames N and M as shown (window.aerotussle.captures)
//   ?record=0      keeps no recording (otherwise one is kept for "Save recording")
'use strict';

(function () {
  var params = new URLSearchParams(location.search);
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');

  // The settings folder the game writes (XDG_CONFIG_HOME is /settings) and what of it is kept.
  var kept = ['/settings/aerotussle/Config.UAC', '/settings/aerotussle/port.cfg'];
  var storagePrefix = 'aerotussle:';
  var recordingPath = '/tmp/aerotussle.rec';
  var replayPath = '/tmp/replay.rec';

  // What the tests read: every line the game printed, frames shown, the exit code.
  // times: milliseconds from the page's start to the sounds made, the game started, its first frame.
  var state = window.aerotussle = {log: [], frames: 0, exitCode: null, started: false, captures: {}, times: {}};
  var captureFrames = (params.get('capture') || '').split(',').filter(Boolean).map(Number);
  // The game's globals (as `state FILE.json` writes them natively).
  state.globals = function () {
    return JSON.parse(Module.UTF8ToString(Module._web_state_json()));
  };

  function print(text) {
    state.log.push(text);
    console.log(text);
  }

  function toBase64(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; ++i) s += String.fromCharCode(bytes[i]);
    return btoa(s);
  }
  function fromBase64(text) {
    var s = atob(text);
    var bytes = new Uint8Array(s.length);
    for (var i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i);
    return bytes;
  }

  // The settings files into the browser's storage, when they changed.
  function keepSettings() {
    if (!Module.FS) return;
    kept.forEach(function (path) {
      var bytes;
      try {
        bytes = Module.FS.readFile(path);
      } catch (e) {
        return;  // not written yet
      }
      var text = toBase64(bytes);
      if (localStorage.getItem(storagePrefix + path) !== text) localStorage.setItem(storagePrefix + path, text);
    });
  }

  function restoreSettings() {
    Module.FS.mkdirTree('/settings/aerotussle');
    kept.forEach(function (path) {
      var text = localStorage.getItem(storagePrefix + path);
      if (text !== null) Module.FS.writeFile(path, fromBase64(text));
    });
  }

  function download(blob, name) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
  }

  // aerotussle-YYYY-MM-DD_HH-MM-SS by local time.
  function stamp() {
    var d = new Date();
    var two = function (n) { return (n < 10 ? '0' : '') + n; };
    return 'aerotussle-' + d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) + '_' +
           two(d.getHours()) + '-' + two(d.getMinutes()) + '-' + two(d.getSeconds());
  }

  // The sounds are synthesized while the game's script downloads, in workers: the three long
  // pieces of music (3, 14, 15) spread over as many as the machine has cores for, up to four.
  function synthesize(slots) {
    return new Promise(function (resolve, reject) {
      var worker = new Worker('sounds-worker.js');
      worker.onmessage = function (e) {
        if (e.data.error) print(e.data.error);
        if (e.data.files) resolve(e.data.files);
        worker.terminate();
      };
      worker.onerror = function (e) {
        reject(new Error(e.message));
      };
      worker.postMessage({slots: slots});
    });
  }
  var slots = [];
  for (var slot = 0; slot < 37; ++slot) slots.push(slot);
  var rest = slots.filter(function (n) { return [3, 14, 15].indexOf(n) < 0; });
  var cores = navigator.hardwareConcurrency || 1;
  var groups = cores >= 4 ? [[14], [3], [15, 0, 1, 2], rest.slice(3)] : cores >= 2 ? [[14, 15], [3].concat(rest)] : [slots];
  var sounds = Promise.all(groups.map(synthesize)).then(function (parts) {
    state.times.sounds = performance.now();
    return Object.assign.apply(null, [{}].concat(parts));
  });

  var args = [];
  var replay = params.get('replay');
  if (replay) {
    if (params.get('fast') === '1') args.push('--headless');
    args.push('--replay', replayPath);
  } else if (params.get('record') !== '0') {
    args.push('--record', recordingPath);
  }

  var Module = window.Module = {
    arguments: args,
    print: print,
    printErr: print,
    canvas: canvas,
    preRun: [function () {
      restoreSettings();
      Module.addRunDependency('sounds');
      sounds.then(function (files) {
        Object.keys(files).forEach(function (name) { Module.FS.writeFile('/game/' + name, files[name]); });
      }).catch(function (e) {
        print('no sounds: ' + e.message);
      }).then(function () {
        Module.removeRunDependency('sounds');
      });
      if (!replay) return;
      Module.addRunDependency('replay');
      fetch(replay).then(function (r) {
        if (!r.ok) throw new Error(replay + ': ' + r.status);
        return r.arrayBuffer();
      }).then(function (buffer) {
        Module.FS.writeFile(replayPath, new Uint8Array(buffer));
        Module.removeRunDependency('replay');
      }).catch(function (e) {
        print('replay: cannot fetch ' + e.message);
      });
    }],
    onRuntimeInitialized: function () {
      state.started = true;
      state.times.started = performance.now();
      status.textContent = replay && params.get('fast') === '1' ? 'Replaying…' : '';
    },
    onFramePresented: function () {
      if (++state.frames === 1) state.times.firstFrame = performance.now();
      if (captureFrames.indexOf(state.frames) >= 0) {
        var pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        state.captures[state.frames] = new Uint8ClampedArray(pixels);
      }
    },
    onExit: function (code) {
      state.exitCode = code;
      keepSettings();
      status.textContent = replay ? state.log[state.log.length - 1] || '' : 'The game has ended. Reload the page to play again.';
    },
    showMessage: function (text, caption, warning, done) {
      var box = document.getElementById('message');
      document.getElementById('message-caption').textContent = caption;
      document.getElementById('message-text').textContent = text;
      box.querySelector('.box').classList.toggle('warning', !!warning);
      box.hidden = false;
      var ok = document.getElementById('message-ok');
      var finish = function (e) {
        if (e.type === 'keydown' && e.key !== 'Enter' && e.key !== 'Escape' && e.key !== ' ') return;
        e.preventDefault();
        box.hidden = true;
        ok.removeEventListener('click', finish);
        window.removeEventListener('keydown', finish, true);
        done();
      };
      ok.addEventListener('click', finish);
      window.addEventListener('keydown', finish, true);
      ok.focus();
    },
    saveScreenshot: function () {
      canvas.toBlob(function (blob) { download(blob, stamp() + '.png'); }, 'image/png');
    },
  };

  document.getElementById('fullscreen').addEventListener('click', function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch(function () {});
  });
  document.getElementById('scale').addEventListener('click', function () {
    if (Module._web_window_command) Module._web_window_command(1);
  });
  document.getElementById('screenshot').addEventListener('click', function () {
    Module.saveScreenshot();
  });
  var sound = document.getElementById('sound');
  sound.addEventListener('click', function () {
    var on = sound.getAttribute('aria-pressed') !== 'true';
    sound.setAttribute('aria-pressed', on ? 'true' : 'false');
    sound.textContent = on ? 'Sound on' : 'Sound off';
    var audio = Module.audio;
    if (!audio) return;
    audio.muted = !on;
    if (on) audio.context.resume();
    else audio.context.suspend();
  });
  document.getElementById('save-recording').addEventListener('click', function () {
    var bytes;
    try {
      bytes = Module.FS.readFile(recordingPath);
    } catch (e) {
      print('no recording is being kept');
      return;
    }
    download(new Blob([bytes], {type: 'text/plain'}), stamp() + '.rec');
  });
  // Buttons keep no focus, so Space and Enter go to the game rather than to them.
  document.querySelectorAll('nav button').forEach(function (b) {
    b.addEventListener('mouseup', function () { b.blur(); });
  });

  // Leaving the page closes the game's window: the game saves its settings, kept right away.
  window.addEventListener('pagehide', function () {
    if (state.started && state.exitCode === null && Module._web_page_hide) Module._web_page_hide();
    keepSettings();
  });
  setInterval(keepSettings, 2000);
})();
