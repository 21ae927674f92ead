// The browser edition has no online sessions: a page cannot open UDP sockets.
#include "net/lockstep.h"

namespace platform_detail {

std::unique_ptr<Journal> MakeLockstepJournal(Backend&, const PlatformOptions&, std::string& error) {
    error = "online play is not in the browser edition";
    return nullptr;
}

}  // namespace platform_detail
