// Text crossing into Qt and back.

#include "platform/ui/qt_text.h"

#include <gtest/gtest.h>

TEST(QtText, Windows1252RoundTrip) {
    std::string every;
    for (int byte = 1; byte < 256; ++byte)
        every += static_cast<char>(byte);
    EXPECT_EQ(win::FromQt(win::ToQt(every)), every);
}

TEST(QtText, KnownCharacters) {
    EXPECT_EQ(win::ToQt("\x80 \xE9 \x9F"), QString::fromUtf8("\u20ac \u00e9 \u0178"));
    EXPECT_EQ(win::FromQt(QString::fromUtf8("\u20ac\u00e9")), "\x80\xE9");
    // A character Windows-1252 cannot hold becomes '?', as the ANSI calls do.
    EXPECT_EQ(win::FromQt(QString::fromUtf8("\u4e2d")), "?");
}
