// PNG output of canvases, for looking at the art.
#pragma once

#include <string>

#include "canvas.h"

namespace art {

// Writes c as an RGB PNG, each pixel scaled up by `scale`; with a key (>= 0) the PNG is RGBA and
// pixels of that colour are transparent. Returns false on failure.
bool WritePng(const Canvas& c, const std::string& path, int scale = 1, int key = -1);

}  // namespace art
