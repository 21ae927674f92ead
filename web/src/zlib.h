// The browser edition's zlib: only what the picture loader calls, for pictures stored without
// compression (artgen --level 0). Debian's emscripten has no zlib port.
#pragma once

#include <cstdint>

using Bytef = unsigned char;
using uLong = unsigned long;
using uLongf = unsigned long;

constexpr int Z_OK = 0;
constexpr int Z_BUF_ERROR = -5;
constexpr int Z_DATA_ERROR = -3;

// A zlib stream of stored blocks into dest (capacity *destLen); *destLen becomes the bytes
// written. Z_DATA_ERROR for anything but stored blocks or a wrong checksum.
int uncompress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen);
