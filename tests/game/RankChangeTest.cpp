// The rank-change popup's timeline, its early close, and the profile screen.
#include <gtest/gtest.h>
#include <unistd.h>  // declares a function named profil: the profile class must stay usable

#include <string>

#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/RankChange.h"
#include "progression/profil.h"
#include "progression/scoreManager.h"
#include "scenes/PlayerStoreDefinition.h"
#include "support/Harness.h"
#include "support/LogCapture.h"

namespace {

// Made inactive so that an object found active later must have been switched on by the popup.
engine::GameObject& hidden(const std::string& name) {
    engine::GameObject& object = engine::createGameObject(name);
    object.setActive(false);
    return object;
}

// The popup is wired by hand to bare objects, with the game's scenes left unregistered, so its
// timing is tested apart from any real layout. The fields are public, so tests can look at the
// parts directly.
struct RankChangeTest : ::testing::Test {
    test::Harness h{[] {
        test::HarnessOptions o;
        o.registerGameScenes = false;
        return o;
    }()};
    // Must stay below h: members are initialized in the order they are declared, and creating a
    // game object needs the harness's engine to be there already.
    RankChange& popup = engine::createGameObject("RankChange").addComponent<RankChange>();
    RankChangeTest() {
        popup.popup.reset(&hidden("popup"));
        popup.rkImgSlider.reset(&hidden("slider"));
        popup.upArrowImg.reset(&hidden("up"));
        popup.downArrowImg.reset(&hidden("down"));
        popup.particuleUp.reset(&hidden("particlesUp"));
        popup.particuleDown.reset(&hidden("particlesDown"));
        popup.oldRank.reset(&engine::createGameObject("old").addComponent<engine::Image>());
        popup.newRank.reset(&engine::createGameObject("new").addComponent<engine::Image>());
        // Names the sprites "rank_0", "rank_1" and so on, so a test can tell from the name which
        // rank an image was given.
        for (int c = 0; c < RankChange::kRankCount; ++c)
            popup.rankImages[static_cast<std::size_t>(c)].name = "rank_" + std::to_string(c);
        // Runs a first frame only once the fields are wired, so the component does not start with
        // empty references.
        h.frame();
    }
    bool shown(const engine::Ref<engine::GameObject>& o) { return o->activeSelf(); }
};

TEST_F(RankChangeTest, UpgradeFollowsItsTimelineAndClosesItself) {
    test::LogCapture log;
    popup.upRank(1, 2);
    EXPECT_EQ(log.count("oldrank: 1 | newrank: 2"), 1);
    EXPECT_TRUE(shown(popup.popup));
    EXPECT_EQ(popup.oldRank->sprite.name, "rank_1");
    EXPECT_EQ(popup.newRank->sprite.name, "rank_2");
    EXPECT_EQ(popup.ShowAnimation, rankAnimationEnum::rankUpgrade);
    // The waits add up, so the checks fall at 0.7, 0.8, 1.3, 6.2 and 6.3 s. The slider must appear
    // between the first two, the arrow and particles between 0.8 and 1.3, and the popup must close
    // between the last two.
    h.seconds(0.7);
    EXPECT_FALSE(shown(popup.rkImgSlider));
    h.seconds(0.1);
    EXPECT_TRUE(shown(popup.rkImgSlider));
    EXPECT_FALSE(shown(popup.upArrowImg));
    h.seconds(0.5);
    EXPECT_TRUE(shown(popup.upArrowImg));
    EXPECT_TRUE(shown(popup.particuleUp));
    EXPECT_FALSE(shown(popup.particuleDown));
    h.seconds(4.9);
    EXPECT_TRUE(shown(popup.popup));
    h.seconds(0.1);
    EXPECT_FALSE(shown(popup.popup));
    EXPECT_FALSE(shown(popup.particuleUp));
}

TEST_F(RankChangeTest, DowngradePutsTheLowerRankLeftAndTheSliderAtItsEnd) {
    // Going from 3 to 2, the lower rank 2 still goes to oldRank, although it is the new one. The
    // slider therefore starts at -410 instead of at its usual start, so that it can move the
    // opposite way.
    popup.downRank(3, 2);
    EXPECT_EQ(popup.oldRank->sprite.name, "rank_2");
    EXPECT_EQ(popup.newRank->sprite.name, "rank_3");
    EXPECT_FLOAT_EQ(popup.rkImgSlider->transform().localPosition().x, -410);
    h.seconds(1.3);
    EXPECT_TRUE(shown(popup.downArrowImg));
    EXPECT_TRUE(shown(popup.particuleDown));
    EXPECT_FALSE(shown(popup.upArrowImg));
}

TEST_F(RankChangeTest, ClosingEarlyCancelsWhatWasPending) {
    popup.upRank(0, 1);
    // 1.0 s lies between the slider and the arrow, so the arrow, the particles and the automatic
    // close are all still to come. Six more seconds pass the time of each, and a step that was not
    // cancelled would switch its object on.
    h.seconds(1.0);
    popup.closeRankAnim();
    h.seconds(6);
    EXPECT_FALSE(shown(popup.popup));
    EXPECT_FALSE(shown(popup.upArrowImg));
    EXPECT_FALSE(shown(popup.particuleUp));
    EXPECT_FALSE(shown(popup.rkImgSlider));
}

TEST_F(RankChangeTest, ProfileShowsRankStatisticsAndNickname) {
    auto& store = engine::createGameObject("scoreManager").addComponent<scoreManager>();
    PlayerStoreDefinition::load().applyTo(store);
    // 2500 XP must come out as coefficient 2 below.
    store.AddExper(2500);
    // Written before the profile screen exists, since its labels are filled during the first
    // frame. The games played are not stored here: 3 victories and 2 defeats must give 5.
    h.prefs().setInt("vctr", 3);
    h.prefs().setInt("dftsom", 2);
    h.prefs().setString("kWUserNkName", "Ada");
    auto& screen = engine::createGameObject("profil").addComponent<progression::profil>();
    const auto label = [](const char* name) { return &engine::createGameObject(name).addComponent<engine::Text>(); };
    screen.Victoires.reset(label("Victoires"));
    screen.DefaitesMO.reset(label("DefaitesMO"));
    screen.PartiesJouees.reset(label("PartiesJouees"));
    screen.nickNameAffiche.reset(label("nick"));
    screen.GradeActuel.reset(label("grade"));
    h.frame();
    EXPECT_EQ(screen.coef, 2);
    EXPECT_EQ(screen.Victoires->text, "3");
    EXPECT_EQ(screen.DefaitesMO->text, "2");
    EXPECT_EQ(screen.PartiesJouees->text, "5");
    EXPECT_EQ(screen.nickNameAffiche->text, "Ada");
    screen.setGrade();
    // Only asks for some text, so the test does not depend on the wording of the rank.
    EXPECT_FALSE(screen.GradeActuel->text.empty());

    screen.ApplyNickName();  // no input field: a name made of the date and time
    const std::string name = h.prefString("kWUserNkName");
    // rfind with position 0 can match at the start only, so a result of 0 means that the name
    // begins with "KW-". The 15 characters are these three and twelve more.
    EXPECT_EQ(name.rfind("KW-", 0), 0u);
    EXPECT_EQ(name.size(), 15u);
    // The stored name and the one on screen must be the same, so the label has to be refreshed as
    // part of the change.
    EXPECT_EQ(screen.nickNameAffiche->text, name);
}

}  // namespace
