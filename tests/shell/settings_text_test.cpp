// Config.UAC's numbers as text, without files: the same cases run against both ways the reader
// has of reading and writing them (the C++ library's from_chars and to_chars here, and the C
// library's fallback in settings_text_c_tests, which C++ libraries without them build).
#include <gtest/gtest.h>

#include <string>

#include "shell/Settings.h"

namespace {

using Main_Module::GaugeRateSetting;

float GaugeOf(const std::string& line) {
    GaugeRateSetting = 0.9f;
    Main2::ParseSettings("3\r\n" + line + "\r\n");
    return GaugeRateSetting;
}

TEST(SettingsText, GaugeRateLinesReadAsFromChars) {
    // 0.9 is the default: the line was refused. (A line starting with a point gets a 0 first.)
    const std::pair<const char*, float> cases[] = {
        {"1.5", 1.5f},   {"+2", 2.0f},       {".25", 0.25f},
        {"3.", 3.0f},    {"1e+01", 10.0f},   {"2E1", 20.0f},
        {"0", 0.0f},     {"0.000", 0.0f},    {"12345.678", 12345.678f},
        {"1e999", 0.9f}, {"nan", 0.9f},      {"inf", 0.9f},
        {"-inf", 0.9f},  {"infinity", 0.9f}, {"1,5", 0.9f},
        {"1.5x", 0.9f},  {"1e", 0.9f},       {"1e+", 0.9f},
        {"0x10", 0.9f},  {".", 0.0f},        {"-", 0.9f},
        {".", 0.0f},     {"", 0.9f},         {"--1", 0.9f},
        {"+-1", 0.9f},   {"-0.5", 0.9f},     {"1 2", 0.9f},
        {"e5", 0.9f},
    };
    for (const auto& [line, gauge] : cases) EXPECT_EQ(GaugeOf(line), gauge) << '"' << line << '"';
}

TEST(SettingsText, GaugeRatesAreWrittenShortAndReadBackTheSame) {
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},
        {1.5f, "1.5"},
        {2.0f, "2"},
        {0.9f, "0.9"},
        {1.2345678f, "1.234568"},
        {1e10f, "10000000000"},
        {0.0001f, "0.0001"},
        {123456.7f, "123456.7"},
        {0.0f, "0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(Main2::FormatGaugeRate(value), text);
    for (float rate : {1e-6f, 0.0035f, 9.999f, 99.5f, 1234567.0f, 1e12f, 3.4e38f}) {
        const std::string text = Main2::FormatGaugeRate(rate);
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        EXPECT_EQ(GaugeOf(text), rate) << text;
    }
}

}  // namespace
