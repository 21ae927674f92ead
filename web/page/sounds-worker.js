// Synthesizes some of the game's sounds (00.wav .. 36.wav) from their songs with soundgen, off the
// page's thread: given {slots: [n, ...]}, posts back {files: {name: bytes}} (or {error}).
'use strict';
importScripts('soundgen.js');
var ready = Soundgen({print: function () {}, printErr: function (t) { postMessage({error: t}); }});
onmessage = function (e) {
  ready.then(function (m) {
    try { m.FS.mkdir('/out'); } catch (err) { /* there already */ }
    var files = {}, buffers = [];
    for (var i = 0; i < e.data.slots.length; ++i) {
      var slot = e.data.slots[i];
      var code = m.callMain(['/songs', '/out', String(slot)]);
      var name = (slot < 10 ? '0' : '') + slot + '.wav';
      if (code) {
        postMessage({error: 'soundgen failed on ' + name + ' (' + code + ')'});
        return;
      }
      var bytes = m.FS.readFile('/out/' + name);
      files[name] = bytes;
      buffers.push(bytes.buffer);
    }
    postMessage({files: files}, buffers);
  });
};
