// Synthesizes the game's sounds (00.wav .. 36.wav) from their songs with soundgen, off the page's
// thread, and posts them back as {name: bytes}.
'use strict';
importScripts('soundgen.js');
Soundgen({print: function () {}, printErr: function (t) { postMessage({error: t}); }}).then(function (m) {
  m.FS.mkdir('/out');
  var code = m.callMain(['/songs', '/out']);
  if (code) {
    postMessage({error: 'soundgen failed (' + code + ')'});
    return;
  }
  var files = {}, buffers = [];
  m.FS.readdir('/out').forEach(function (name) {
    if (!/\.wav$/.test(name)) return;
    var bytes = m.FS.readFile('/out/' + name);
    files[name] = bytes;
    buffers.push(bytes.buffer);
  });
  postMessage({files: files}, buffers);
});
