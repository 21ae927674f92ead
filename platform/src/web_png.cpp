// The browser edition has no PNG encoder: the page saves screenshots from its canvas (which
// holds the game's picture pixel for pixel), so only a headless capture would need one.
#include "core.h"

namespace platform_detail {

bool EncodePng(const CapturedFrame&, std::string& out, std::string* error) {
    out.clear();
    if (error) *error = "PNG files are written by the page in the browser edition";
    return false;
}

}  // namespace platform_detail

bool PlatformWritePng(const std::string&, const CapturedFrame& frame, std::string* error) {
    std::string bytes;
    return platform_detail::EncodePng(frame, bytes, error);
}
