// The nickname check: what it trims, what it refuses and why, and that every nickname the font
// can draw is kept byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "progression/NicknameRules.h"

namespace {

// Runs a table of typed nicknames through checkNickname and compares the whole answer: accepted or
// not, the name kept and the key of the reason. Surrounding blanks are trimmed first, and a name
// that is empty after that is still accepted, with an empty result. A refusal returns an empty
// name and one reason, so the two texts are never both filled.
struct Case {
    const char* what;
    std::string typed;
    bool accepted;
    std::string kept;    // when accepted; empty: the default name
    std::string reason;  // when refused
};

// The limit of 16 counts characters after trimming, not bytes: sixteen é take 32 bytes and pass.
// Broken UTF-8 is refused as undrawable, such as F4 90 80 80, which would be U+110000. The control
// character is written as two joined literals because "\x01cd" would be read as one long hex
// escape.
const Case kCases[] = {
    {"empty", "", true, "", ""},
    {"spaces only", "   ", true, "", ""},
    {"wide and no-break spaces only", "\u00A0\u3000 ", true, "", ""},
    {"spaces and a pasted line break around", "  Ana \n", true, "Ana", ""},
    {"inner spaces kept", "Le  Chef", true, "Le  Chef", ""},
    {"16 letters", "abcdefghijklmnop", true, "abcdefghijklmnop", ""},
    {"17 letters", "abcdefghijklmnopq", false, "", "nickTooLong"},
    {"16 accented letters are 32 bytes", "éééééééééééééééé", true, "éééééééééééééééé", ""},
    {"17 after trimming the spaces counted out", "  abcdefghijklmnopq  ", false, "", "nickTooLong"},
    {"a control character", "ab\x01" "cd", false, "", "nickControl"},
    {"a tab inside", "ab\tcd", false, "", "nickControl"},
    {"delete", "ab\x7F", false, "", "nickControl"},
    {"a C1 control", "ab\u0085", false, "", "nickControl"},
    {"a right-to-left override", "ab\u202Ecd", false, "", "nickControl"},
    {"a zero-width space", "ab\u200Bcd", false, "", "nickControl"},
    {"a tag", "<b>Bob</b>", false, "", "nickMarkup"},
    {"a lone bracket", "a>b", false, "", "nickMarkup"},
    {"Spanish", "Ñandú_99", true, "Ñandú_99", ""},
    {"Greek", "Ελένη", true, "Ελένη", ""},
    {"Cyrillic", "Юрий", true, "Юрий", ""},
    {"Hebrew", "עמית", true, "עמית", ""},
    {"a combining accent", "Zoe\u0308", true, "Zoe\u0308", ""},
    {"a face the font draws", "\U0001F600Tom", true, "\U0001F600Tom", ""},
    {"an animal the font lacks", "\U0001F98AFox", false, "", "nickUnshown"},
    {"Chinese, which the font lacks", "李明", false, "", "nickUnshown"},
    {"private use", "a\uE000", false, "", "nickUnshown"},
    {"a cut sequence", "ab\xC3", false, "", "nickUnshown"},
    {"an overlong slash", "a\xC0\xAF", false, "", "nickUnshown"},
    {"an encoded surrogate", "a\xED\xA0\x80", false, "", "nickUnshown"},
    {"past U+10FFFF", "a\xF4\x90\x80\x80", false, "", "nickUnshown"},
};

}  // namespace

// The three fields are compared for refused names too, so a refusal that still hands back a name
// would fail.
TEST(NicknameRules, TrimsRefusesWithAReasonAndKeepsWhatTheFontDrawsExactly) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const NicknameCheck check = checkNickname(c.typed);
        EXPECT_EQ(check.accepted, c.accepted);
        EXPECT_EQ(check.name, c.kept);
        EXPECT_EQ(check.reasonKey, c.reason);
    }
}
