// The online session's message reader (platform/src/net/protocol.cpp). A message it accepts
// holds only values in range and writes back to bytes that read back the same; anything else is
// refused without a trace.
#include <cstdlib>
#include <string>

#include "net/protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    net::Message m;
    if (!net::Decode(data, size, m)) return 0;
    const std::string bytes = net::Encode(m);
    net::Message again;
    if (!net::Decode(bytes, again) || net::Encode(again) != bytes) std::abort();
    if (const net::Start* s = std::get_if<net::Start>(&m)) {
        if (s->delay < 1 || s->delay > net::kMaxDelay || !(s->active & (1u << s->hostSlot)))
            std::abort();
    } else if (const net::Frame* f = std::get_if<net::Frame>(&m)) {
        for (int slot = 0; slot < net::kSlots; ++slot)
            if (!(f->active & (1u << slot)) && f->bits[slot] != 0) std::abort();
        if (f->frame > net::kMaxFrame) std::abort();
    } else if (const net::Hello* h = std::get_if<net::Hello>(&m)) {
        if (!net::PlainText(h->build, net::kMaxBuild) || !net::PlainText(h->name, net::kMaxName) ||
            h->slot < -1 || h->slot >= net::kSlots)
            std::abort();
    }
    return 0;
}
