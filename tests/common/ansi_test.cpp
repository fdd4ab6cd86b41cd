// Windows-1252 text and UTF-8 host text.

#include "platform/ansi.h"

#include <gtest/gtest.h>

namespace {

TEST(Ansi, KnownCharactersBothWays) {
    struct Case {
        const char* ansi;
        const char* utf8;
    } const cases[] = {
        {"plain", "plain"},
        {"Caf\xE9", "Caf\xC3\xA9"},
        {"\x80", "\xE2\x82\xAC"},         // euro sign
        {"\x8C\x9C", "\xC5\x92\xC5\x93"}, // OE oe
        {"\x9F\xFF", "\xC5\xB8\xC3\xBF"}, // Y and y with diaeresis
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"}, // undefined: C1
        {"\xA0\xD7", "\xC2\xA0\xC3\x97"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(win::AnsiToUtf8(c.ansi), c.utf8);
        EXPECT_EQ(win::Utf8ToAnsi(c.utf8), c.ansi);
    }
}

TEST(Ansi, EveryByteSurvivesTheRoundTrip) {
    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        every += static_cast<char>(byte);
    EXPECT_EQ(win::Utf8ToAnsi(win::AnsiToUtf8(every)), every);
}

TEST(Ansi, WhatWindows1252CannotHoldBecomesQuestionMark) {
    struct Case {
        std::string utf8;
        const char* ansi;
    } const cases[] = {
        {"\xE4\xB8\xAD", "?"}, // a CJK character
        {"a\xF0\x9F\x98\x80"
         "b",
         "a?b"},                      // beyond the basic plane
        {"\xC3", "?"},                // cut-off sequence
        {"\xC3(", "?("},              // bad continuation
        {"\xC0\xAF", "??"},           // overlong form
        {"\xED\xA0\x80", "?"},        // lone surrogate
        {"\xF4\x90\x80\x80", "????"}, // beyond U+10FFFF: each byte
        {"\xBF", "?"},                // stray continuation byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ansi);
        EXPECT_EQ(win::Utf8ToAnsi(c.utf8), c.ansi);
    }
}

} // namespace
