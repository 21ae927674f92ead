// SDL audio as the output device.
#include <SDL.h>

#include "output.h"

namespace echowell {
namespace {

SDL_AudioDeviceID gDevice = 0;

void AudioCallback(void*, Uint8* stream, int len) {
    // SDL gives len in bytes; a stereo 16-bit frame is 4 bytes, so 2048 bytes mix 512 frames.
    MixOutput(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len) / 4);
}

}  // namespace

bool OpenOutput(uint32_t& rate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = AudioCallback;
    SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0 || have.freq < 8000 || have.freq > 192000) {
        if (id) SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    gDevice = id;
    rate = static_cast<uint32_t>(have.freq);
    return true;
}

void StartOutput() { SDL_PauseAudioDevice(gDevice, 0); }

void CloseOutput() {
    if (!gDevice) return;
    SDL_CloseAudioDevice(gDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Clearing gDevice makes a second close do nothing.
    gDevice = 0;
}

}  // namespace echowell
