// The headless state dump: JSON text of single values, of a whole object, and of every
// module's globals.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "common/StateDump.h"
#include "fighters/FighterRecord.h"
#include "shell/Modules.h"
#include "state/MenuState.h"

// Two modules in one namespace, as the menus and the option markers are.
namespace fixture_module {
// Each X entry gives type, name, array suffix (empty for a scalar) and initial values; the last
// test shows the globals are the instance's fields and take these values on reset.
#define FIXTURE_LAMP(X)   \
    X(int16_t, Glow, , 7) \
    X(uint8_t, Bulbs, [3], 1, 2, 3)
MODULE_STATE(LampState, Lamp, FIXTURE_LAMP);
#define FIXTURE_DOOR(X) X(int32_t, Hinge, , -1)
MODULE_STATE(DoorState, Door, FIXTURE_DOOR);
}  // namespace fixture_module

namespace {

using Main2::StateJson;

// A strict reader of the JSON the dump writes. Parse is true when the text is one JSON value
// and nothing else; it keeps the decoded string and the names of a top-level object.
class JsonReader {
public:
    explicit JsonReader(const std::string& text) : s_(text) {}
    // The comma expression skips trailing whitespace before demanding the end of the text, so "1
    // x" or "{}{}" fails.
    bool Parse() { return Value(0) && (Space(), i_ == s_.size()); }
    std::string text;                // the last string read, decoded
    std::vector<std::string> names;  // of the top-level object, in order

private:
    bool At(char c) const { return i_ < s_.size() && s_[i_] == c; }
    void Space() {
        while (i_ < s_.size() && std::strchr(" \t\r\n", s_[i_])) ++i_;
    }
    bool Eat(char c) {
        Space();
        return At(c) ? (++i_, true) : false;
    }
    // Dispatches on the first non-space character; null, true and false are matched as prefixes,
    // and anything else must parse as a number, so a bare word fails in Number.
    bool Value(int depth) {
        Space();
        if (At('{')) return Object(depth);
        if (At('[')) return Array(depth);
        if (At('"')) return String();
        for (const char* word : {"null", "true", "false"})
            if (s_.compare(i_, std::strlen(word), word) == 0) return i_ += std::strlen(word), true;
        return Number();
    }
    // The opening brace was seen by Value and is skipped here; only names at depth 0 are recorded,
    // so keys of nested objects stay out of names.
    bool Object(int depth) {
        ++i_;
        if (Eat('}')) return true;
        do {
            Space();
            if (!String()) return false;
            if (depth == 0) names.push_back(text);
            if (!Eat(':') || !Value(depth + 1)) return false;
        } while (Eat(','));
        return Eat('}');
    }
    bool Array(int depth) {
        ++i_;
        if (Eat(']')) return true;
        do {
            if (!Value(depth + 1)) return false;
        } while (Eat(','));
        return Eat(']');
    }
    bool String() {
        text.clear();
        for (++i_; i_ < s_.size(); ++i_) {
            const unsigned char c = static_cast<unsigned char>(s_[i_]);
            if (c == '"') return ++i_, true;
            if (c < 0x20) return false;
            if (c != '\\') {
                text += static_cast<char>(c);
                continue;
            }
            if (++i_ == s_.size()) return false;
            const char e = s_[i_];
            if (e == '"' || e == '\\' || e == '/') {
                text += e;
            } else if (e == 'u') {
                // Requires the four hex digits plus at least one more character after them, so the
                // substr is always four characters long.
                if (i_ + 4 >= s_.size()) return false;
                const std::string hex = s_.substr(i_ + 1, 4);
                if (!std::all_of(hex.begin(), hex.end(), [](char h) {
                        return std::isxdigit(static_cast<unsigned char>(h));
                    }))
                    return false;
                text += static_cast<char>(
                    std::stoi(hex, nullptr, 16));  // the dump escapes bytes below 0x20 only
                i_ += 4;
            } else if (!std::strchr("bfnrt", e)) {
                return false;
            } else {
                text += '?';
            }
        }
        return false;
    }
    bool Digits() {
        const size_t from = i_;
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
        return i_ > from;
    }
    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool Number() {
        if (At('-')) ++i_;
        if (At('0')) ++i_;
        else if (!Digits()) return false;
        if (At('.') && (++i_, !Digits())) return false;
        if (At('e') || At('E')) {
            ++i_;
            if (At('+') || At('-')) ++i_;
            if (!Digits()) return false;
        }
        return true;
    }
    const std::string s_;
    size_t i_ = 0;
};

TEST(StateJson, QuoteEscapesQuotesBackslashesAndControlBytesOnly) {
    struct Case {
        std::string in, quoted;
    };
    const Case cases[] = {
        {"", R"("")"},
        {"Aerotussle", R"("Aerotussle")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"C:\\dir\\", R"("C:\\dir\\")"},
        {"\n\t\r", R"("\u000a\u0009\u000d")"},
        {std::string("\0\x1f ", 3), R"("\u0000\u001f ")"},
        {"\x7f", "\"\x7f\""},                            // DEL needs no escape
        {"\xC3\xA9t\xC3\xA9", "\"\xC3\xA9t\xC3\xA9\""},  // UTF-8 bytes pass unchanged
        {"\"\\\x01", R"("\"\\\u0001")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoted);
        EXPECT_EQ(StateJson::Quote(c.in), c.quoted);
        JsonReader json(StateJson::Quote(c.in));
        ASSERT_TRUE(json.Parse());
        EXPECT_EQ(json.text, c.in) << "read back as written";
    }
}

// Whole values print without a decimal point even beyond 32 bits; 1e15 and 1e-7 switch to exponent
// form, and a float argument prints the nine digits that give back the same float.
TEST(StateJson, NumbersAreWholeWithoutDecimalsAndNonFiniteAsNull) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {310, "310"},
        {-32768, "-32768"},
        {4294967295.0, "4294967295"},  // beyond any 32-bit int
        {123456789012345.0, "123456789012345"},
        {0.5, "0.5"},
        {-2.25, "-2.25"},
        {13.5f, "13.5"},
        {0.9f, "0.899999976"},  // a float keeps the nine digits that bring it back
        {1e15, "1e+15"},
        {1e-7, "1e-07"},
        {std::nan(""), "null"},
        {kInf, "null"},
        {-kInf, "null"},
    };
    for (auto [value, text] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(StateJson::Format(value), text);
        EXPECT_TRUE(JsonReader(StateJson::Format(value)).Parse());
    }
}

// Names come out sorted whatever order they were added in. A two-dimensional table nests as arrays
// of arrays, a true Flag writes -1, and float NaN and -infinity become null.
TEST(StateJson, ObjectHasItsNamesSortedAndTablesOfTablesNested) {
    StateJson out;
    EXPECT_EQ(out.Text(), "{}");
    const int16_t trail[2][3] = {{1, -2, 3}, {4, 5, 6}};
    const float speeds[3] = {0.5f, NAN, -INFINITY};
    out.Field("Trail", trail);
    out.Field("Speeds", speeds);
    out.Field("On", Flag{True});
    out.Num("Zoom", 1.5);
    out.Str("Caption", "a \"b\"\n");
    out.Num("Apple", 1);
    out.Num("Apple", 2);  // the last value of a name stands
    const std::string text = out.Text();
    EXPECT_EQ(text, R"({"Apple":2,"Caption":"a \"b\"\u000a","On":-1,"Speeds":[0.5,null,null],)"
                    R"("Trail":[[1,-2,3],[4,5,6]],"Zoom":1.5})");
    EXPECT_TRUE(JsonReader(text).Parse()) << text;
}

using StateDump = game_test::GameHarness;

// Non-finite values are planted first so the whole dump must still parse; after is_sorted,
// adjacent_find finding nothing proves no name repeats.
TEST_F(StateDump, EveryModuleInOneValidObjectUnderSortedUniqueNames) {
    PlayerModule::VelY[2] = NAN;
    PlayerModule::Gauge[0] = INFINITY;
    PlayerModule::TrailX[1][3] = -7;
    const std::string dump = Main2::DumpAllState();
    JsonReader json(dump);
    ASSERT_TRUE(json.Parse()) << dump;
    EXPECT_TRUE(std::is_sorted(json.names.begin(), json.names.end()));
    EXPECT_EQ(std::adjacent_find(json.names.begin(), json.names.end()), json.names.end());

    // KeyA is expected as the numeric codes of vk::Slash and 'C', built at run time rather than
    // written out.
    const std::string keyA =
        "\"KeyA\":[" + std::to_string(vk::Slash) + "," + std::to_string('C') + "]";
    for (const std::string& field : {
             std::string("\"MenuCursorY\":310"),               // menu state
             std::string("\"StockSetting\":3"),                // settings
             std::string("\"MusicOn\":-1"),                    // a flag is -1 or 0
             std::string("\"GaugeRateSetting\":0.899999976"),  // a float
             std::string(
                 "\"TrailX\":[[0,0,0,0],[0,0,0,-7],[0,0,0,0],[0,0,0,0]]"),  // slots of tables
             std::string("\"Stock\":[0,0,0,0]"),                            // one per slot
             std::string("\"VelY\":[0,0,null,0]"),                          // not finite
             std::string("\"Gauge\":[null,0,0,0]"),
             std::string("\"MouseX\":0"),  // the cursor readings
             keyA,                         // the key layout
         }) {
        // Each expected name:value pair is found as a substring, so its value must be written
        // exactly as shown.
        EXPECT_NE(dump.find(field), std::string::npos) << field;
    }
    for (const char* name :
         {"CoinTaken", "CreatureY", "SoundBuf", "StageCount", "SurfStage", "TitleFrame"})
        EXPECT_TRUE(std::binary_search(json.names.begin(), json.names.end(), name)) << name;

    // A second dump shows the changed value, so the dump reads the globals as they are at the time
    // of the call.
    Main_Module::MenuCursorY = 363;
    EXPECT_NE(Main2::DumpAllState().find("\"MenuCursorY\":363"), std::string::npos);
}

TEST(ModuleState, GlobalsAreTheInstanceFieldsAndTheDumpNamesEveryOne) {
    using namespace fixture_module;
    EXPECT_EQ(&Glow, &Lamp.Glow);
    EXPECT_EQ(&Bulbs, &Lamp.Bulbs);
    EXPECT_EQ(&fixture_module::Hinge, &Door.Hinge);

    Glow = 9;
    Bulbs[2] = 30;
    Hinge = 4;
    StateJson out;
    Lamp.Dump(out);
    Door.Dump(out);
    // Both modules write into one object, and their names come out sorted together rather than
    // grouped by module.
    EXPECT_EQ(out.Text(), "{\"Bulbs\":[1,2,30],\"Glow\":9,\"Hinge\":4}");

    // Assigning a default LampState restores Glow to 7 and Bulbs to 1 2 3 through the globals;
    // Hinge keeps 4 because Door is untouched.
    Lamp = LampState{};  // a reset shows through the globals
    EXPECT_EQ(Glow, 7);
    EXPECT_EQ(Bulbs[2], 3);
    EXPECT_EQ(Hinge, 4);
}

}  // namespace
