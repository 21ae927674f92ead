// The device the mixed sound goes out to: SDL audio (output_sdl.cpp), or Web Audio in the
// browser edition (web_output.cpp). One device at a time.
#pragma once

#include <cstdint>

namespace echowell {

// Opens the device, paused, in stereo 16-bit near 48 kHz; false when there is none. rate: the
// device's own rate.
bool OpenOutput(uint32_t& rate);
// From now on the device pulls its sound through MixOutput, from its own thread or callback.
void StartOutput();
// Closes the device; a pull under way finishes first.
void CloseOutput();

// Mixes frames stereo frames into out (the library's; takes its lock).
void MixOutput(int16_t* out, uint32_t frames);

}  // namespace echowell
