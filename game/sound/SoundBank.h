// The 37 sound buffers of the game, loaded from 00.wav .. 36.wav at start-up, and the calls
// that play them by sound slot.
#pragma once

#include <cstdint>
#include <string>

#include "common/StateDump.h"
#include "sound/SoundSlots.h"

namespace Main_Module {
inline constexpr int kSoundSlots = kSoundSlotCount;
// Buffer handle per slot (slot n = file "nn.wav"); 0 = not loaded, and plays nothing.
#define SOUND_BANK_STATE(X) X(int32_t, SoundBuf, [kSoundSlots], 0)
MODULE_STATE(SoundBankState, SoundBank, SOUND_BANK_STATE);
// Load flag of a slot: 1 for the music tracks (3, 14, 15, started looping), 2 for effects.
constexpr int32_t SoundLoadFlag(int slot) {
    return slot == kMusicBattle || slot == kMusicTitle || slot == kMusicCourse ? 1 : 2;
}

void PlaySound(int slot);         // one-shot
void PlaySoundLooping(int slot);  // music
void StopSound(int slot);

// Tests watch the calls through this: op is 'p' (play), 'l' (looping) or 's' (stop).
inline void (*SoundWatcher)(char op, int slot) = nullptr;
}  // namespace Main_Module

namespace Main2 {
using Main_Module::SoundBuf;
// SoundBuf(n) = LoadSound(directory/nn.wav, flag) for n = 0 to 36 in order.
void LoadSounds(const std::string& directory);
// dsFree of every slot, 0 to 36 in order, then gives the mouse cursor back (HideCursor(False)).
void FreeSounds();
}  // namespace Main2
