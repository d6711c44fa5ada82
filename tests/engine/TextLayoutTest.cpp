/*
 * Checks how text is fitted into a box by choosing a font size and wrapping, and that a Text keeps
 * its layout until something it depends on changes. The first three tests measure with a
 * fixed-width class, so the expected sizes and breaks are plain arithmetic. The last one checks
 * the estimated metrics, where width goes by characters and bold is wider.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/render/EstimatedTextMetrics.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

using engine::FittedText;
using engine::TextLayout;

namespace {

// Every character half an em wide, lines one em apart: sizes and breaks that can be worked out
// by hand.
class MonospaceMetrics : public engine::TextMetrics {
public:
    // Counts lineWidth calls, so a test can tell a kept layout from one that was worked out again.
    int measured = 0;
    float lineWidth(std::string_view line, int pixelSize, bool) override {
        ++measured;
        return static_cast<float>(line.size()) * static_cast<float>(pixelSize) * 0.5f;
    }
    float lineHeight(int pixelSize, bool) override { return static_cast<float>(pixelSize); }
};

struct FitCase {
    const char* what;
    const char* text;
    engine::Vec2 box;
    int maxPixels, minPixels;
    const char* lines;
    int pixelSize;
    bool fits;
};

TEST(TextLayoutTest, TakesTheLargestSizeDownToTheMinimumOnOneLineOrWrapped) {
    // Ten characters at size 20 are 10 * 20 * 0.5 = 100 wide. "aaaa bbbb" would fit a width of 50
    // on one line at size 11, but two lines at 20 take only 40 of the 50 in height, so wrapping
    // wins. Three lines in a height of 45 come down to 15.
    const FitCase cases[] = {
        {"fits as it is", "abcd", {100, 30}, 20, 10, "abcd", 20, true},
        {"shrinks to the width", "abcdefghij", {100, 30}, 40, 10, "abcdefghij", 20, true},
        {"shrinks to the height", "ab", {100, 15}, 40, 10, "ab", 15, true},
        {"wraps at the largest size once the minimum is not enough",
         "aaaa bbbb cccc",
         {40, 100},
         20,
         6,
         "aaaa\nbbbb\ncccc",
         20,
         true},
        {"wraps smaller when the lines are too tall", "aaaa bbbb cccc", {40, 45}, 20, 6, "aaaa\nbbbb\ncccc", 15, true},
        {"a box tall enough for two lines wraps before it shrinks",
         "aaaa bbbb",
         {50, 50},
         20,
         5,
         "aaaa\nbbbb",
         20,
         true},
        {"keeps its own line breaks", "ab\ncd", {100, 100}, 20, 10, "ab\ncd", 20, true},
        {"a word wider than the box does not fit", "abcdefghij", {20, 100}, 20, 10, "abcdefghij", 10, false},
        {"too many lines do not fit", "aa bb cc dd", {10, 20}, 20, 10, "aa\nbb\ncc\ndd", 10, false},
        {"a minimum above the size is the size", "abcdefghij", {20, 100}, 8, 12, "abcdefghij", 8, false},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        MonospaceMetrics metrics;
        const FittedText fit = TextLayout::fit(c.text, c.box, c.maxPixels, c.minPixels, false, metrics);
        EXPECT_EQ(fit.lines, c.lines);
        EXPECT_EQ(fit.pixelSize, c.pixelSize);
        EXPECT_EQ(fit.fits, c.fits);
    }
}

TEST(TextLayoutTest, WrapsGreedilyAndKeepsEmptyParagraphs) {
    MonospaceMetrics metrics;
    // A width of 50 at size 20 holds five characters: "a bb" is four, and adding " ccc" would make
    // eight.
    EXPECT_EQ(TextLayout::wrap("a bb ccc dddd", 50, 20, false, metrics), "a bb\nccc\ndddd");
    EXPECT_EQ(TextLayout::wrap("a\n\nb", 50, 20, false, metrics), "a\n\nb");
    EXPECT_EQ(TextLayout::wrap("", 50, 20, false, metrics), "");
}

TEST(TextLayoutTest, TextLaysOutOnceUntilTextBoxOrScaleChange) {
    MonospaceMetrics metrics;
    engine::Text label;
    label.text = "abcdefghij";
    label.fontSize = 40;
    label.minFontScale = 0.25f;
    // The smallest size allowed is 40 * 0.25 = 10, and ten characters fit a width of 100 at 20.
    EXPECT_EQ(label.fitted(metrics, {100, 50}, 1.0f).pixelSize, 20);
    const int afterFirst = metrics.measured;
    EXPECT_EQ(label.fitted(metrics, {100, 50}, 1.0f).pixelSize, 20);
    EXPECT_EQ(metrics.measured, afterFirst);
    label.text = "abcde";
    EXPECT_EQ(label.fitted(metrics, {100, 50}, 1.0f).pixelSize, 40);
    // The scale halves the largest size to 20 and leaves the box as it is. Five characters need 50
    // at that size, so a width of 40 brings them down to 16.
    EXPECT_EQ(label.fitted(metrics, {100, 50}, 0.5f).pixelSize, 20);
    EXPECT_EQ(label.fitted(metrics, {50, 50}, 0.5f).pixelSize, 20);
    EXPECT_EQ(label.fitted(metrics, {40, 50}, 0.5f).pixelSize, 16);
}

TEST(TextLayoutTest, EstimateCountsCharactersNotBytesAndWidensBold) {
    engine::EstimatedTextMetrics estimate;
    // é is two bytes in UTF-8 but has to be as wide as e.
    EXPECT_FLOAT_EQ(estimate.lineWidth("é", 100, false), estimate.lineWidth("e", 100, false));
    EXPECT_GT(estimate.lineWidth("Mm", 100, false), estimate.lineWidth("il", 100, false));
    EXPECT_GT(estimate.lineWidth("abc", 100, true), estimate.lineWidth("abc", 100, false));
    EXPECT_EQ(estimate.lineWidth("", 100, false), 0);
}

}  // namespace
