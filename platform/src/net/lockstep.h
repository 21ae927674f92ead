// The journal of a peer in an online session: the game reads the inputs every peer sent for
// the frame, a clock that only its waits move, and the host's settings file; its own devices
// only feed this peer's slot.
#pragma once

#include <memory>
#include <string>

#include "journal.h"

namespace platform_detail {

// Opens the session the options ask for (listening, or starting to connect); the lobby runs at
// the game's first read. nullptr with the message in error when it cannot.
std::unique_ptr<Journal> MakeLockstepJournal(Backend& backend, const PlatformOptions& options,
                                             std::string& error);

}  // namespace platform_detail
