// Every phrase of every language, in every text element it can appear in, fits its box in the
// battle and on the menu, in a landscape and a portrait window. The your-turn panel reads well.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/locale/Localization.h"
#include "platform/render/EstimatedTextMetrics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "support/Harness.h"

namespace {

// Phrases shown in an element after the scene is built, by the element's object name; the
// other elements show what they were built with.
const std::map<std::string, std::vector<std::string>> kShownLater = {
    {"gameStateText", {"placeUnits", "player1turn", "player2turn"}},
    {"Message", {"playerWins", "playerLoses"}},  // the win/lose dialog's
    {"xpLoseAmount", {"#100000"}},
    {"rewardText", {"#59 min 59 s", "#4H 30min"}},  // the coin chest's countdown
    {"rewardTxt", {"#+99999"}},
    {"rewardTxt2", {"#+99999"}},
    {"rewardTxt3", {"#+9999"}},
    {"rewardTxt4", {"#+99"}},
    {"keyRewardText", {"#999"}},
    {"rewardTxtGo", {"#+100000"}},  // the shop's reward pop-up
    {"tooltipText", {"yourRank", "enemyRank", "radarYourTurn", "radarEnemyTurn", "yourUnitsTip", "enemyUnitsTip"}},
};

std::string shownText(const std::string& entry, const engine::Localization& locale) {
    return entry.starts_with('#') ? entry.substr(1) : locale.get(entry);
}

std::vector<std::string> textsOf(const engine::Text& text, const engine::Localization& locale) {
    std::vector<std::string> texts;
    if (!text.text.empty()) texts.push_back(text.text);
    const auto later = kShownLater.find(text.gameObject().name());
    if (later != kShownLater.end())
        for (const std::string& entry : later->second) texts.push_back(shownText(entry, locale));
    return texts;
}

// A text of a scrolling list is read where the list brings it into view.
void scrollIntoView(const engine::RectTransform& rt) {
    for (const engine::GameObject* o = rt.gameObject().parent(); o; o = o->parent())
        if (auto* scroll = o->getComponent<engine::ScrollRect>()) scroll->scrollIntoView(rt);
}

// The names of the texts that do not fit, with their language and what they say.
std::vector<std::string> overflowing(test::Harness& h, const std::string& scene) {
    engine::EstimatedTextMetrics metrics;
    std::vector<std::string> faults;
    const engine::Localization& locale = h.engine().locale();
    for (const auto& object : h.engine().scenes().activeScene().objects()) {
        auto* text = object->getComponent<engine::Text>();
        const auto* rt = object->getComponent<engine::RectTransform>();
        if (!text || !rt || !rt->canvas()) continue;
        scrollIntoView(*rt);
        const engine::Rect box = engine::TextLayout::visibleBox(rt->screenRect(), h.backend().screenSize());
        const float scale = rt->canvas()->scaleFactor() * rt->canvasScale().y;
        const std::string built = text->text;
        for (const std::string& shown : textsOf(*text, locale)) {
            text->text = shown;
            if (!text->fitted(metrics, {box.w, box.h}, scale).fits)
                faults.push_back(scene + "/" + object->name() + " [" + locale.language() + "]: " + shown);
        }
        text->text = built;
    }
    return faults;
}

TEST(TextFitTest, EveryPhraseOfEveryLanguageFitsEveryElementItAppearsIn) {
    std::vector<std::string> faults;
    for (const engine::Vec2 screen : {engine::Vec2{1280, 720}, engine::Vec2{720, 1280}}) {
        for (const std::string& language : engine::Localization::languages()) {
            for (const char* scene : {"SoloGame", "MainMenu", "Shop"}) {
                test::HarnessOptions options;
                options.screen = screen;
                options.language = language;
                test::Harness h(options);
                // A Saturday: the weekend's offer and panels are there to read too.
                h.wallClock().setLocal(engine::DateTime::fromCivil(2025, 9, 13, 10));
                ASSERT_TRUE(h.loadScene(scene));
                h.frame();
                for (std::string& fault : overflowing(h, scene)) faults.push_back(std::move(fault));
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

}  // namespace
