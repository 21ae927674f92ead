// Handles: slot index in the low 20 bits (plus one), a reuse generation (1..2047) above it, bit
// 31 clear. A slot whose generations are used up is retired, so a released handle never names
// a later object.
#include <deque>

#include "internal.h"
#include "lumablit_diag.h"

namespace lb {
namespace {

constexpr int kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kGenerations = 1u << (31 - kIndexBits);  // keeps handles positive

struct Slot {
    Kind kind = Kind::Free;
    uint32_t generation = 1;
    std::unique_ptr<Object> object;
};

struct Table {
    std::vector<Slot> slots;
    std::deque<uint32_t> freeSlots;  // oldest first, so reuse is spread out
};

uint32_t gLookups = 0;

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

int32_t NewHandle(Kind kind, std::unique_ptr<Object> object) {
    Table& t = TheTable();
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.front();
        t.freeSlots.pop_front();
    } else {
        if (t.slots.size() >= kIndexMask) return 0;
        index = uint32_t(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& s = t.slots[index];
    s.kind = kind;
    s.object = std::move(object);
    return int32_t(s.generation << kIndexBits | (index + 1));
}

Object* LookupHandle(int32_t handle, Kind kind) {
    ++gLookups;
    if (handle <= 0) return nullptr;
    const uint32_t h = uint32_t(handle);
    const uint32_t index = (h & kIndexMask) - 1;
    Table& t = TheTable();
    if ((h & kIndexMask) == 0 || index >= t.slots.size()) return nullptr;
    Slot& s = t.slots[index];
    if (s.kind != kind || s.generation != (h >> kIndexBits)) return nullptr;
    return s.object.get();
}

void FreeHandle(int32_t handle) {
    if (handle <= 0) return;
    const uint32_t h = uint32_t(handle);
    const uint32_t index = (h & kIndexMask) - 1;
    Table& t = TheTable();
    if ((h & kIndexMask) == 0 || index >= t.slots.size()) return;
    Slot& s = t.slots[index];
    if (s.kind == Kind::Free || s.generation != (h >> kIndexBits)) return;
    std::unique_ptr<Object> dead = std::move(s.object);
    s.kind = Kind::Free;
    if (s.generation + 1 >= kGenerations) return;  // retired: costs one slot per 2047 objects
    ++s.generation;
    t.freeSlots.push_back(index);
}

bool RetagHandle(int32_t handle, Kind from, Kind to) {
    if (!LookupHandle(handle, from)) return false;
    TheTable().slots[(uint32_t(handle) & kIndexMask) - 1].kind = to;
    return true;
}

}  // namespace lb

int32_t lumablitLiveObjects(void) {
    const auto& slots = lb::TheTable().slots;
    int32_t n = 0;
    for (const auto& s : slots) n += s.kind != lb::Kind::Free;
    return n;
}

int32_t lumablitHandleLookups(void) { return int32_t(lb::gLookups & 0x7FFFFFFF); }

int32_t lumablitPrimaryCopies(void) { return lb::State().primaryCopies; }
