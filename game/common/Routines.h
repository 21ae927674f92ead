// Tables of routines that a lower floor calls and a higher floor fills in at start-up. Declared
// from a list, as the module state is:
//     #define SHELL_ROUTINES(X) X(void, StaffRoll) X(bool, WriteSettings) X(void, Flash, int32_t)
//     ROUTINE_TABLE(ShellRoutineTable, ShellRoutines, SHELL_ROUTINES);
// Each entry starts out unfilled: calling it stops the program with its name, and Missing()
// names every entry still unfilled ("ShellRoutines.StaffRoll"), which the start-up check reports.
#pragma once

#include <string>
#include <vector>

namespace Main2 {

// Prints "routine TABLE.NAME called before start-up filled it in" and aborts.
[[noreturn]] void UnfilledRoutineCalled(const char* table, const char* name);

template <class Table, class Entry, class Fn>
struct UnfilledRoutine;
template <class Table, class Entry, class R, class... A>
struct UnfilledRoutine<Table, Entry, R (*)(A...)> {
    static R Call(A...) { UnfilledRoutineCalled(Table::kName, Entry::kName); }
};

}  // namespace Main2

#define ROUTINE_TABLE_ENTRY(R, name, ...)           \
    struct name##_entry {                           \
        static constexpr const char* kName = #name; \
    };                                              \
    using name##_type = R (*)(__VA_ARGS__);         \
    name##_type name = &::Main2::UnfilledRoutine<Self, name##_entry, name##_type>::Call;
#define ROUTINE_TABLE_MISSING(R, name, ...)                                       \
    if (name == &::Main2::UnfilledRoutine<Self, name##_entry, name##_type>::Call) \
        out.push_back(std::string(kName) + "." #name);
#define ROUTINE_TABLE(Struct, Object, ENTRIES)        \
    struct Struct {                                   \
        using Self = Struct;                          \
        static constexpr const char* kName = #Object; \
        ENTRIES(ROUTINE_TABLE_ENTRY)                  \
        std::vector<std::string> Missing() const {    \
            std::vector<std::string> out;             \
            ENTRIES(ROUTINE_TABLE_MISSING)            \
            return out;                               \
        }                                             \
    };                                                \
    inline Struct Object
