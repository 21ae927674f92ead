/*
 * Loads one buffer per sound slot from the numbered WAVE files of a folder into SoundBuf and frees
 * them later. It plays or stops them by slot through Echowave and tells the test watcher of each
 * play, loop or stop first.
 */
#include "sound/SoundBank.h"

#include <cstdio>

#include "common/SuperModule.h"
#include "sound/Echowave.h"

namespace Main2 {

void LoadSounds(const std::string& directory) {
    for (int n = 0; n < Main_Module::kSoundSlots; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "/%02d.wav", n);
        Main_Module::SoundBuf[n] =
            Echowave::LoadSound(directory + name, Main_Module::SoundLoadFlag(n));
    }
}

void FreeSounds() {
    for (int n = 0; n < Main_Module::kSoundSlots; ++n) Echowave::dsFree(SoundBuf[n]);
    SUPER_MODULE::HideCursor(False);
}

}  // namespace Main2

namespace Main_Module {

namespace {
// A slot outside 0..kSoundSlots-1 gives handle 0, which plays nothing.
int32_t Buf(int slot) { return slot >= 0 && slot < kSoundSlots ? SoundBuf[slot] : 0; }
}  // namespace

void PlaySound(int slot) {
    if (SoundWatcher) SoundWatcher('p', slot);
    Echowave::dsPlay(Buf(slot));
}

void PlaySoundLooping(int slot) {
    if (SoundWatcher) SoundWatcher('l', slot);
    Echowave::dsPlayLooping(Buf(slot));
}

void StopSound(int slot) {
    if (SoundWatcher) SoundWatcher('s', slot);
    Echowave::dsStop(Buf(slot));
}

}  // namespace Main_Module
