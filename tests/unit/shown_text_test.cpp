// The filter of what the command line prints: control characters become '?', letters stay.
#include "common/shown_text.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(ShownText, ControlCharactersBecomePlaceholdersAndLettersStay) {
    const struct {
        const char* what;
        // Held as std::string so that the NUL case, built with its length of 3, keeps the byte and
        // what follows it. Some literals are split because a hex escape takes in every hex digit
        // after it: "\x9b" followed directly by 31 would be read as one number.
        std::string text, shown;
    } cases[] = {
        {"plain text", "SOILS/DEEPLOAM.SOL: no depth", "SOILS/DEEPLOAM.SOL: no depth"},
        {"escape sequence", "a\x1b[2Jb", "a?[2Jb"},
        {"BEL, TAB, CR, DEL",
         "a\x07\t\r\x7f"
         "b",
         "a????b"},
        {"a NUL", std::string("a\0b", 3), "a?b"},
        {"C1 byte alone (CSI)",
         "a\x9b"
         "31mb",
         "a?31mb"},
        {"every C1 byte alone", "\x80\x8f\x9f", "???"},
        {"C1 written in UTF-8",
         "a\xc2\x9b"
         "b\xc2\x80",
         "a?b?"},
        {"UTF-8 letters with 0x80-0x9F as second byte", "Moine\xc5\x9b \xc4\x9b",
         "Moine\xc5\x9b \xc4\x9b"},
        {"three- and four-byte characters", "\xe2\x82\xac \xf0\x9f\x8c\xbe",
         "\xe2\x82\xac \xf0\x9f\x8c\xbe"},
        {"Latin-1 letters stay", "Bogot\xe1", "Bogot\xe1"},
        {"a lead byte cut short before a C1 byte", "\xc5", "\xc5"},
        {"an overlong form is no character", "\xe0\x80\x9b", "\xe0??"},
        {"a surrogate is no character", "\xed\xa0\x80", "\xed\xa0?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A C1 character written in two bytes yields one '?', whereas stray bytes are replaced one
        // by one.
        EXPECT_EQ(ShownText(c.text), c.shown);
        // The predicate must be true exactly when the filter changes the text.
        EXPECT_EQ(HoldsControlCharacter(c.text), c.text != c.shown);
    }
}

}  // namespace
}  // namespace tav
