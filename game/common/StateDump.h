// The headless state dump: one flat JSON object of the game's globals under their own names,
// and the field lists that module state is declared from.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>

namespace Main2 {

// A flat JSON object under construction: per-slot fields are arrays of four, tables of
// tables nested arrays.
class StateJson {
public:
    void Num(const std::string& name, double value) { fields_[name] = Format(value); }
    void Str(const std::string& name, const std::string& value) { fields_[name] = Quote(value); }
    template <typename T>
    void Field(const std::string& name, const T& value) {
        fields_[name] = Value(value);
    }
    std::string Text() const;  // {"a":1,"b":[1,2,3,4],...} with names sorted
    static std::string Format(double value);
    static std::string Quote(const std::string& s);

private:
    template <typename T>
    static std::string Value(const T& value) {
        if constexpr (std::is_array_v<T>) {
            std::string s = "[";
            for (std::size_t i = 0; i < std::extent_v<T>; ++i)
                s += (i ? "," : "") + Value(value[i]);
            return s + "]";
        } else {
            return Format(static_cast<double>(value));
        }
    }
    std::map<std::string, std::string> fields_;
};

}  // namespace Main2

// A module's state is declared from one list of fields, X(type, name, dims, start...), where
// dims is empty or array bounds such as [kSlots]:
//     MODULE_STATE(MatchState, Match, MATCH_STATE);
// gives the struct MatchState with its start values and its dump, its one instance Match, and
// every field as a global under its own name (a reference into Match), so a field cannot be
// added without being dumped and reset.
#define MODULE_STATE_MEMBER(type, name, dims, ...) type name dims{__VA_ARGS__};
#define MODULE_STATE_DUMP(type, name, dims, ...) out.Field(#name, name);
#define MODULE_STATE_ALIAS(type, name, dims, ...) inline auto& name = module_state_object.name;
#define MODULE_STATE_STRUCT(Struct, FIELDS)                                    \
    struct Struct {                                                            \
        FIELDS(MODULE_STATE_MEMBER)                                            \
        void Dump(::Main2::StateJson& out) const { FIELDS(MODULE_STATE_DUMP) } \
    }
// The aliases live in an inline namespace of their own, so each sees its own instance as
// module_state_object and the enclosing namespace sees them as its own names.
#define MODULE_STATE(Struct, Obj, FIELDS)                 \
    MODULE_STATE_STRUCT(Struct, FIELDS);                  \
    inline Struct Obj;                                    \
    inline namespace Obj##_fields {                       \
        inline constexpr auto& module_state_object = Obj; \
        FIELDS(MODULE_STATE_ALIAS)                        \
    }                                                     \
    static_assert(true, "MODULE_STATE takes a semicolon")
