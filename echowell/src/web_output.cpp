// Web Audio as the output device: a script processor on the page's thread pulls the mix while
// the game waits. Browsers let a page's sound start only once it has had a key or a click, so
// the first of those starts it.
#include <emscripten.h>

#include "output.h"

// The page's rate: whatever the browser's audio runs at (0: no Web Audio).
// clang-format off
EM_JS(int, PageOpenAudio, (), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
        Module.audio = {context : new Context(), node : null};
    } catch (e) {
        return 0;
    }
    return Module.audio.context.sampleRate;
});
EM_JS(void, PageStartAudio, (int frames), {
    var audio = Module.audio;
    var node = audio.context.createScriptProcessor(frames, 0, 2);
    var mix = _malloc(frames * 4);
    node.onaudioprocess = function(e) {
        _echowell_web_mix(mix, frames);
        var samples = HEAP16.subarray(mix >> 1, (mix >> 1) + frames * 2);
        var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
        for (var i = 0; i < frames; ++i) {
            left[i] = samples[2 * i] / 32768;
            right[i] = samples[2 * i + 1] / 32768;
        }
    };
    node.connect(audio.context.destination);
    audio.node = node;
    audio.mix = mix;
    audio.unlock = function() {
        if (audio.context.state === 'suspended' && !audio.muted) audio.context.resume();
    };
    ['keydown', 'mousedown', 'touchstart'].forEach(function(type) {
        window.addEventListener(type, audio.unlock, true);
    });
    audio.unlock();
});
EM_JS(void, PageCloseAudio, (), {
    var audio = Module.audio;
    if (!audio) return;
    ['keydown', 'mousedown', 'touchstart'].forEach(function(type) {
        if (audio.unlock) window.removeEventListener(type, audio.unlock, true);
    });
    if (audio.node) {
        audio.node.onaudioprocess = null;
        audio.node.disconnect();
        _free(audio.mix);
    }
    audio.context.close();
    Module.audio = null;
});
// clang-format on

namespace echowell {

namespace {
// 1024 frames: about 21 ms at 48 kHz, the shortest a script processor keeps up with reliably.
constexpr int kFrames = 1024;
}  // namespace

bool OpenOutput(uint32_t& rate) {
    const int r = PageOpenAudio();
    if (r < 8000 || r > 192000) {
        if (r) PageCloseAudio();
        return false;
    }
    rate = static_cast<uint32_t>(r);
    return true;
}

void StartOutput() { PageStartAudio(kFrames); }

void CloseOutput() { PageCloseAudio(); }

}  // namespace echowell

extern "C" EMSCRIPTEN_KEEPALIVE void echowell_web_mix(int16_t* out, int frames) {
    if (frames > 0) echowell::MixOutput(out, static_cast<uint32_t>(frames));
}
