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
// dims is empty or array bounds such as [kSlots]. The list gives the struct with its start
// values, the dump, and (with MODULE_STATE_ALIAS) the globals under their own names, so a field
// cannot be added without being dumped and reset.
#define MODULE_STATE_MEMBER(type, name, dims, ...) type name dims{__VA_ARGS__};
#define MODULE_STATE_DUMP(type, name, dims, ...) out.Field(#name, name);
#define MODULE_STATE_STRUCT(Struct, FIELDS)                                    \
    struct Struct {                                                            \
        FIELDS(MODULE_STATE_MEMBER)                                            \
        void Dump(::Main2::StateJson& out) const { FIELDS(MODULE_STATE_DUMP) } \
    }
