// The setup overlay's reach into the graphics and sound libraries (platform/overlay.h): the last
// frame to draw over, a picture shown without presenting it, the volumes, calmer flashes and the
// window's view.
#pragma once

#include <string>

namespace Main2 {

// Installs the overlay's host with port.cfg at portPath, applying the volumes and calmer flashes
// it holds.
void ConnectOverlay(const std::string& portPath);

}  // namespace Main2
