// The game services' own screens through the harness, as a player meets them: over any scene and
// across scene loads, by taps, typed text and keys; the sign-in sheet's checks and its password,
// the leaderboard's rows and the player's own row, the saved games' rows, delete and create.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "UiTestObjects.h"
#include "platform/core/Scene.h"
#include "platform/gameservices/LeaderboardScreen.h"
#include "platform/gameservices/SavedGamesScreen.h"
#include "platform/gameservices/SignInSheet.h"
#include "platform/input/Input.h"
#include "platform/locale/Localization.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/Harness.h"
#include "support/ScopedEnv.h"

namespace {

using engine::Key;
using engine::LeaderboardEntry;
using engine::LeaderboardPage;
using engine::SavedGameMetadata;

// What a scene under the screens sees of the pointer and the back key.
class SceneInput : public engine::Component {
public:
    // Raised in each frame in which the scene itself sees the back key go down. It stays at 0
    // while an open screen takes the key for itself.
    int backPresses = 0;
    // The full-window button made in buildScene counts into this field, so the component and the
    // button must live in the same scene.
    int clicks = 0;
    void update() override { backPresses += engine::Input::getKeyDown(Key::Back) ? 1 : 0; }
};

// Registered under two names, and run anew for each load, so every loaded scene starts with both
// of its counters at 0. The button is centred at 960, 540 and measures 1920 by 1080, which covers
// the whole canvas.
void buildScene(engine::Scene&) {
    auto& input = engine::createGameObject("SceneInput").addComponent<SceneInput>();
    auto& canvas = test::makeCanvas();
    // A button over the whole window: any tap that gets past a screen lands on it.
    test::makeButton(canvas, "SceneButton", {960, 540}, {1920, 1080}, input.clicks);
}

// One call of the sheet's submit handler, kept in the order the calls came.
struct Submitted {
    std::string name, password;
    bool create = false;
};

class GameServicesScreens : public ::testing::Test {
protected:
    // Declared before the three screens, so it is destroyed after them: the screens go while the
    // engine they drew into still exists.
    test::Harness h{test::withoutGameScenes()};
    engine::SignInSheet sheet;
    engine::LeaderboardScreen leaderboard;
    engine::SavedGamesScreen saves;
    std::vector<Submitted> submitted;
    // The leaderboard and the saved games share the closed counter, while cancelled belongs to the
    // sheet. A test that closes both kinds has to compare with the earlier count.
    int cancelled = 0, closed = 0;
    std::vector<std::string> selected, deleted, created;

    void SetUp() override {
        h.registerScene("Scene", buildScene);
        h.registerScene("Other", buildScene);
        ASSERT_TRUE(h.loadScene("Scene"));
    }

    // Looked up afresh on each call, because a scene load replaces the component. A reference kept
    // across loadScene() would point to a destroyed object.
    SceneInput& scene() { return *h.component<SceneInput>("SceneInput"); }
    std::string phrase(const std::string& name) { return h.engine().locale().get(name); }
    std::string text(const std::string& object) { return h.get(object).getComponent<engine::Text>()->text; }
    std::string column(const std::string& row, const char* name) {
        return h.get(row).findChild(name)->getComponent<engine::Text>()->text;
    }
    // False both for an object that was never built and for one that is hidden, itself or through
    // a parent. Where the difference matters, a test asks h.find() for a null pointer instead.
    bool shown(const std::string& object) {
        engine::GameObject* o = h.find(object);
        return o && o->activeInHierarchy();
    }
    float panelHeight() {
        return h.get("ServicesSavedGamesFrame").getComponent<engine::RectTransform>()->canvasRect().h;
    }
    engine::InputField& field(const std::string& name) { return *h.component<engine::InputField>(name); }
    // The text goes to whichever field has the focus, so a tap or Tab must come first. The frame
    // afterwards lets the field take it in.
    void type(const std::string& s) {
        h.engine().injectText({s, false});
        h.frame();
    }

    void openSheet() {
        sheet.open(
            [this](const std::string& n, const std::string& p, bool c) {
                submitted.push_back({n, p, c});
            },
            [this] { ++cancelled; });
        h.frame();
    }
    void openLeaderboard() {
        leaderboard.open("Experience", [this] { ++closed; });
        h.frame();
    }
    // By default the limit is three rows, with both creating and deleting allowed. Each handler
    // only records its call; the list never changes by itself, so a test plays the owner's part
    // and calls show() with the outcome.
    void openSaves(engine::SavedGamesScreen::Options options = {"Ada's saves", 3, true, true}) {
        engine::SavedGamesScreen::Handlers handlers;
        handlers.onSelect = [this](const SavedGameMetadata& g) { selected.push_back(g.filename); };
        handlers.onDelete = [this](const SavedGameMetadata& g) { deleted.push_back(g.filename); };
        handlers.onCreate = [this](const std::string& n) { created.push_back(n); };
        handlers.onClose = [this] { ++closed; };
        saves.open(options, std::move(handlers));
        h.frame();
    }

    // Every Text of both scenes, hidden ones too.
    std::vector<std::string> allTexts() {
        std::vector<std::string> out;
        h.engine().scenes().forEachScene([&out](engine::Scene& s) {
            for (engine::Component* c : s.components())
                if (auto* t = dynamic_cast<engine::Text*>(c)) out.push_back(t->text);
        });
        return out;
    }
};

// The version follows from the time: a modification time of 0 means a game that was opened but
// never saved and gets version 0, anything later gets version 1.
SavedGameMetadata game(const std::string& name, std::int64_t playedMs, std::int64_t modifiedMs,
                       const std::string& description = "") {
    SavedGameMetadata g;
    g.filename = name;
    g.description = description;
    g.totalPlayedTimeMs = playedMs;
    g.version = modifiedMs > 0 ? 1 : 0;
    g.lastModifiedUnixMs = modifiedMs;
    return g;
}

// Counts copies of the string and not bytes. Thirteen bullets come to 39 bytes of UTF-8, since
// each bullet takes three.
std::string repeat(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

LeaderboardEntry entry(std::int64_t rank, const std::string& name, std::int64_t score) { return {rank, name, score}; }

// Runs the same steps over all three screens: taps stay on the screen, a scene load leaves it
// open, one back key closes it, and the next back key and tap belong to the scene.
TEST_F(GameServicesScreens, EachScreenCoversTheSceneSurvivesALoadAndClosesByTheBackKeyAlone) {
    struct Case {
        const char* root;
        std::function<void()> open;
        std::function<bool()> isOpen;
        int* told;  // the handler the player's closing calls
    };
    const Case cases[] = {
        {"ServicesSignIn", [this] { openSheet(); }, [this] { return sheet.isOpen(); }, &cancelled},
        {"ServicesLeaderboard", [this] { openLeaderboard(); }, [this] { return leaderboard.isOpen(); }, &closed},
        {"ServicesSavedGames", [this] { openSaves(); }, [this] { return saves.isOpen(); }, &closed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        // The count is compared with its value before the case, since two cases share the closed
        // counter: it already stands at 1 when the saved games' turn comes, and must then become
        // 2.
        const int toldBefore = *c.told;
        c.open();
        ASSERT_TRUE(c.isOpen());
        // Objects in the persistent scene are not torn down with the scene under them, which is
        // what lets the screen live through the load below.
        EXPECT_EQ(&h.get(c.root).scene(), &h.engine().scenes().persistentScene());
        h.tap("SceneButton");
        // A point near the corner, beside the panel. The tap before aims at the middle of the
        // window, so panel and backdrop are both tried.
        h.tapScreen({20, 20});
        EXPECT_EQ(scene().clicks, 0) << "the backdrop takes every hit";

        // The new scene brings its own SceneInput with counters at 0, and from here on scene()
        // reads that one.
        ASSERT_TRUE(h.loadScene("Other"));
        EXPECT_TRUE(c.isOpen());
        EXPECT_TRUE(shown(c.root));
        h.pressKey(Key::Back);
        EXPECT_FALSE(c.isOpen());
        EXPECT_EQ(*c.told, toldBefore + 1);
        EXPECT_EQ(scene().backPresses, 0) << "the key never reaches the scene under the screen";
        // The same key must now be counted. This also proves that the 0 above came from the screen
        // taking the key and not from a scene that is deaf to it.
        h.pressKey(Key::Back);
        EXPECT_EQ(scene().backPresses, 1) << "with the screen closed the key is the scene's again";
        h.tap("SceneButton");
        EXPECT_EQ(scene().clicks, 1);
        // Going back to the first scene gives the next case fresh counters. Without it the click
        // made here would still be counted there.
        ASSERT_TRUE(h.loadScene("Scene"));
    }
}

// Follows one sheet through a whole exchange: typed input, a submission by Return, the wait for an
// answer, a refusal, then a second submission that creates an account. A reopened sheet must hold
// nothing of it.
TEST_F(GameServicesScreens, TheSheetSubmitsWhatWasTypedAndThePasswordIsNeverShown) {
    openSheet();
    EXPECT_EQ(text("ServicesSignInMessage"), "");
    h.tap("ServicesSignInName");
    type(" Ada Lovelace ");
    h.pressKey(Key::Tab);
    ASSERT_TRUE(field("ServicesSignInPassword").isFocused()) << "Tab moves to the password";
    type("correct horse");
    // Looks at every Text there is, hidden ones included, so the password must not sit even in a
    // label that is not drawn. "correct" occurs in the password alone.
    for (const std::string& t : allTexts()) EXPECT_EQ(t.find("correct"), std::string::npos) << t;
    // One bullet for each typed character: "correct horse" has 7 + 1 + 5 = 13, the space included.
    EXPECT_EQ(text("ServicesSignInPasswordText"), repeat("\u2022", 13));

    // The focus is on the password field and not on a button, so Return stands for signing in and
    // the create flag stays false.
    h.pressKey(Key::Return);
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0].name, "Ada Lovelace") << "the spaces at the ends go";
    EXPECT_EQ(submitted[0].password, "correct horse");
    EXPECT_FALSE(submitted[0].create);
    EXPECT_EQ(text("ServicesSignInMessage"), phrase("servicesSignInWaiting"));
    h.tap("ServicesSignInSubmit");
    h.tap("ServicesSignInCreate");
    EXPECT_EQ(submitted.size(), 1u) << "the buttons wait for the answer";

    // The answer ends the wait. The sheet stays open with the message, and its buttons act again,
    // which the next tap relies on.
    sheet.showError("Wrong name or password");
    h.frame();
    EXPECT_EQ(text("ServicesSignInMessage"), "Wrong name or password");
    EXPECT_TRUE(sheet.isOpen());
    h.tap("ServicesSignInCreate");
    ASSERT_EQ(submitted.size(), 2u);
    EXPECT_TRUE(submitted[1].create);
    EXPECT_EQ(text("ServicesSignInMessage"), phrase("servicesSignInCreating"));

    sheet.close();
    openSheet();
    EXPECT_EQ(field("ServicesSignInName").text(), "") << "a new sheet starts empty";
    EXPECT_EQ(field("ServicesSignInPassword").text(), "");
    h.tap("ServicesSignInCancel");
    EXPECT_FALSE(sheet.isOpen());
    // Only the tap on Cancel is counted. The sheet was also closed by the code's own close()
    // above, and that one does not call the handler.
    EXPECT_EQ(cancelled, 1);
    for (const std::string& t : allTexts()) EXPECT_EQ(t.find("correct"), std::string::npos) << t;
}

TEST_F(GameServicesScreens, ReturnIsAFocusedButtonsClickAndOtherwiseSignsIn) {
    openSheet();
    h.tap("ServicesSignInName");
    type("Ada");
    h.pressKey(Key::Tab);
    type("12345678");
    // Two steps of Tab lead from the password to the create button, with one stop between them.
    // Adding a control to the sheet's focus order would change how many steps are needed here.
    h.pressKey(Key::Tab);
    h.pressKey(Key::Tab);
    ASSERT_EQ(h.engine().focus().focused(), &h.get("ServicesSignInCreate"));
    h.pressKey(Key::Return);
    // Return could be taken twice, once by the focused button and once by the sheet as a sign-in.
    // Exactly one submission with the create flag set shows that the button alone took it.
    ASSERT_EQ(submitted.size(), 1u) << "one submission, by the focused button";
    EXPECT_TRUE(submitted[0].create);
}

TEST_F(GameServicesScreens, TheBackKeyClosesOnlyTheTopmostScreen) {
    openSaves();
    // The sheet is opened last and therefore lies on top. Each press must close one screen and
    // call that screen's handler only, so the order of the two calls decides what the checks below
    // expect.
    openSheet();
    h.pressKey(Key::Back);
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_TRUE(saves.isOpen());
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(closed, 0);
    h.pressKey(Key::Back);
    EXPECT_FALSE(saves.isOpen());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(scene().backPresses, 0);
}

TEST_F(GameServicesScreens, TheSheetRefusesANameOrPasswordOutsideTheRulesInThePlayersWords) {
    const std::string longPassword = repeat("é", 65);  // 65 characters, 130 bytes
    struct Case {
        std::string name, password, problem;  // problem: "" when it is submitted
    };
    // Length is judged after trimming: "  Ad  " has six characters but counts as two. "Zoé" is
    // long enough and fails on its letter. The password limit counts bytes: 65 times "é" is 130
    // bytes and refused, while 128 plain letters pass. A name of 24 and a password of 8 are
    // accepted as they stand.
    const Case cases[] = {
        {"Ad", "password", "servicesNameTooShort"},
        {"  Ad  ", "password", "servicesNameTooShort"},
        {"Zoé", "password", "servicesNameCharacters"},
        {"Ada!", "password", "servicesNameCharacters"},
        {"Ada", "1234567", "servicesPasswordTooShort"},
        {"Ada", longPassword, "servicesPasswordTooLong"},
        {"Ada", "12345678", ""},
        {"A_b-9 x", std::string(128, 'p'), ""},
        {"123456789012345678901234", "12345678", ""},
    };
    openSheet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " / " + c.password);
        // One sheet serves all the cases, so what an earlier case submitted must not be counted
        // for this one.
        submitted.clear();
        field("ServicesSignInName").setText(c.name);
        field("ServicesSignInPassword").setText(c.password);
        h.tap("ServicesSignInSubmit");
        if (c.problem.empty()) {
            EXPECT_EQ(submitted.size(), 1u);
            // An accepted submission leaves the sheet waiting, and it ignores its buttons
            // meanwhile. The empty error is the answer that frees them; without it the tap of the
            // next case would do nothing.
            sheet.showError("");
        } else {
            // A refusal is made inside the sheet: the handler is not called and no wait begins, so
            // the next case can submit straight away.
            EXPECT_TRUE(submitted.empty());
            EXPECT_EQ(text("ServicesSignInMessage"), phrase(c.problem));
            // If a lookup merely handed the key back, both sides of the comparison above would be
            // equal and it would prove nothing. The phrase must therefore differ from its key.
            EXPECT_NE(phrase(c.problem), c.problem) << "a phrase of the game's language";
        }
    }
    // Twenty-five characters go in and 24 remain: the field cuts the text itself, so a name that
    // is too long never reaches the sheet's checks.
    field("ServicesSignInName").setText("1234567890123456789012345");
    EXPECT_EQ(field("ServicesSignInName").text().size(), 24u) << "the field takes no more than a name can have";
}

TEST_F(GameServicesScreens, TheLeaderboardShowsTheTopRowsAndThePlayersOwnRowBelowThem) {
    openLeaderboard();
    EXPECT_EQ(text("ServicesLeaderboardTitle"), "Experience");
    // Between open() and the first show() the screen has only its title and the loading message.
    // Rows appear once a page is given.
    EXPECT_EQ(text("LeaderboardMessage"), phrase("servicesLeaderboardLoading"));
    EXPECT_FALSE(shown("LeaderboardRow0"));
    EXPECT_FALSE(shown("LeaderboardMe"));

    LeaderboardPage among;
    // Here the player is among the top rows, at rank 2, which is row 1 since rows count from 0.
    // That row is marked by its colour and bold name.
    among.top = {entry(1, "Grace", 900), entry(2, "Ada", 750), entry(3, "Linus", 20)};
    among.me = entry(2, "Ada", 750);
    leaderboard.show(among);
    h.frame();
    EXPECT_FALSE(shown("LeaderboardMessage"));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(shown("LeaderboardRow" + std::to_string(i)));
    EXPECT_FALSE(shown("LeaderboardRow3"));
    EXPECT_EQ(column("LeaderboardRow1", "Rank"), "2");
    EXPECT_EQ(column("LeaderboardRow1", "Name"), "Ada");
    EXPECT_EQ(column("LeaderboardRow1", "Score"), "750");
    const engine::Color rowColour = h.component<engine::Image>("LeaderboardRow0")->color;
    EXPECT_NE(h.component<engine::Image>("LeaderboardRow1")->color, rowColour) << "the player's row stands out";
    EXPECT_TRUE(h.get("LeaderboardRow1").findChild("Name")->getComponent<engine::Text>()->bold);
    EXPECT_FALSE(h.get("LeaderboardRow0").findChild("Name")->getComponent<engine::Text>()->bold);

    LeaderboardPage below;
    // Twelve entries for ten rows: the last two are dropped, so row 9 holds "Player9" and a row 10
    // does not even exist.
    for (int i = 0; i < 12; ++i) below.top.push_back(entry(i + 1, "Player" + std::to_string(i), 1000 - i));
    // Rank 57 is not among the rows, so the player gets the separate row below them.
    below.me = entry(57, "Ada", 12);
    leaderboard.show(below);
    h.frame();
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(shown("LeaderboardRow" + std::to_string(i)));
    EXPECT_EQ(h.find("LeaderboardRow10"), nullptr) << "ten rows at most";
    EXPECT_EQ(column("LeaderboardRow9", "Name"), "Player9");
    EXPECT_TRUE(shown("LeaderboardMe"));
    EXPECT_EQ(column("LeaderboardMe", "Rank"), "57");
    EXPECT_EQ(column("LeaderboardMe", "Score"), "12");
    // Row 1 was the marked one on the page before, while row 3 has never been marked. Equal
    // colours show that each page sets the colour again and does not inherit it.
    EXPECT_EQ(h.component<engine::Image>("LeaderboardRow1")->color,
              h.component<engine::Image>("LeaderboardRow3")->color)
        << "no highlight left over from the last page";

    // An empty page is an answer too. It has its own message, different from the loading one, and
    // takes away the rows and the player's own row.
    leaderboard.show({});
    h.frame();
    EXPECT_EQ(text("LeaderboardMessage"), phrase("servicesLeaderboardEmpty"));
    EXPECT_FALSE(shown("LeaderboardRow0"));
    EXPECT_FALSE(shown("LeaderboardMe"));

    leaderboard.show(below);
    // No frame runs between the page and the error, so the later call decides. An error on the
    // leaderboard removes the rows, unlike one on the saved games, which leaves them.
    leaderboard.showError("The scores could not be loaded.");
    h.frame();
    EXPECT_EQ(text("LeaderboardMessage"), "The scores could not be loaded.");
    EXPECT_FALSE(shown("LeaderboardRow0"));
    h.tap("LeaderboardClose");
    EXPECT_FALSE(leaderboard.isOpen());
    EXPECT_EQ(closed, 1);
}

TEST_F(GameServicesScreens, SavedGamesShowAtMostMaxDisplayedRowsWithTheirDetailsAndATapSelects) {
    // The rows print the time of saving in local time. With the zone fixed to UTC the expected
    // text is the same on every machine; tzset() makes the C library read the changed variable.
    const test::ScopedEnv utc("TZ", "UTC");
    tzset();
    const std::int64_t christmas = 1798200000000;  // 2026-12-25 12:00 UTC
    openSaves();
    EXPECT_EQ(text("ServicesSavedGamesTitle"), "Ada's saves");
    EXPECT_EQ(text("SavedGamesMessage"), phrase("servicesSavedLoading"));
    EXPECT_FALSE(shown("SavedGamesCreate")) << "nothing to create into before the list is known";

    // Four games for three rows, so "Fourth" is left out. 3,725,000 ms are 62 minutes and 5
    // seconds, shown as 1:02 with the seconds dropped, and 59,999 ms still count as 0:00. A
    // modification time of 0 reads as not saved yet, and an empty description leaves no separator
    // behind.
    saves.show({game("Main", 3'725'000, christmas, "Sergeant, 12 wins"), game("Spare", 59'999, 0), game("Third", 0, 0),
                game("Fourth", 0, 0)});
    h.frame();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(shown("SavedGameRow" + std::to_string(i)));
    EXPECT_FALSE(shown("SavedGameRow3"));
    EXPECT_FALSE(shown("SavedGamesCreate")) << "no room for another";
    EXPECT_EQ(column("SavedGameRow0", "Name"), "Main");
    EXPECT_EQ(column("SavedGameRow0", "Details"), "Sergeant, 12 wins \u00b7 played 1:02 \u00b7 saved 2026-12-25 12:00");
    EXPECT_EQ(column("SavedGameRow1", "Details"), "played 0:00 \u00b7 not saved yet");
    h.tap("SavedGameRow2");
    EXPECT_EQ(selected, (std::vector<std::string>{"Third"}));

    // A new list replaces the old one entirely. One game under a limit of three leaves room, so
    // the create button comes back.
    saves.show({game("Main", 0, christmas)});
    h.frame();
    EXPECT_FALSE(shown("SavedGameRow1"));
    EXPECT_TRUE(shown("SavedGamesCreate"));
    EXPECT_TRUE(shown("SavedGameDelete0"));
    saves.showError("The saved games could not be loaded.");
    h.frame();
    EXPECT_EQ(text("SavedGamesMessage"), "The saved games could not be loaded.");
    EXPECT_TRUE(shown("SavedGameRow0")) << "what was shown stays";

    // Taken with one game shown under a limit of three. The heights compared with it are read
    // before any list has arrived, so it is the limit (1, 3 or 5) that decides the height and not
    // the number of games.
    const float threeRows = panelHeight();
    saves.close();
    openSaves({"Ada's saves", 1, true, true});
    EXPECT_GT(panelHeight(), 0);
    EXPECT_LT(panelHeight(), threeRows) << "the panel is as tall as its rows need";
    saves.close();
    // One game under a limit of five would leave room to create, yet both buttons stay hidden: the
    // two options rule them out whatever the list holds.
    openSaves({"Ada's saves", 5, false, false});
    EXPECT_GT(panelHeight(), threeRows);
    saves.show({game("Main", 0, christmas)});
    h.frame();
    EXPECT_FALSE(shown("SavedGamesCreate"));
    EXPECT_FALSE(shown("SavedGameDelete0"));
    saves.show({});
    h.frame();
    EXPECT_EQ(text("SavedGamesMessage"), phrase("servicesSavedEmpty"));
    h.tap("SavedGamesClose");
    EXPECT_FALSE(saves.isOpen());
    // The two calls of saves.close() above tell the handler nothing. Only the player's tap on the
    // close button does.
    EXPECT_EQ(closed, 1);
}

// No, the back key and Yes are tried in turn on the same game. Only Yes may reach the delete
// handler.
TEST_F(GameServicesScreens, ADeleteWaitsForTheConfirmation) {
    openSaves();
    saves.show({game("Main", 0, 0), game("Spare", 0, 0)});
    h.frame();
    h.tap("SavedGameDelete1");
    ASSERT_TRUE(shown("SavedGamesConfirm"));
    // The question names the game it is about. With two games in the list, this shows that the
    // button of row 1 asked for row 1.
    EXPECT_NE(text("SavedGamesConfirmText").find("Spare"), std::string::npos);
    h.tap("SavedGameRow0");
    EXPECT_TRUE(selected.empty()) << "the question covers the rows";
    h.tap("SavedGamesConfirmNo");
    EXPECT_FALSE(shown("SavedGamesConfirm"));
    h.tap("SavedGameDelete1");
    h.pressKey(Key::Back);
    EXPECT_FALSE(shown("SavedGamesConfirm"));
    EXPECT_TRUE(saves.isOpen()) << "the back key answers the question, not the screen";
    EXPECT_TRUE(deleted.empty());

    h.tap("SavedGameDelete1");
    h.tap("SavedGamesConfirmYes");
    // The two questions answered with no have left nothing behind: the list holds one name and not
    // three.
    EXPECT_EQ(deleted, (std::vector<std::string>{"Spare"}));
    EXPECT_EQ(text("SavedGamesMessage"), phrase("servicesSavedDeleting"));
    // The screen only reports the wish and says that it is deleting. The owner then hands over the
    // list as it is afterwards, which removes the row and clears the message.
    saves.show({game("Main", 0, 0)});
    h.frame();
    EXPECT_FALSE(shown("SavedGameRow1"));
    EXPECT_EQ(text("SavedGamesMessage"), "");
}

TEST_F(GameServicesScreens, CreateAsksForANameOfTheRightForm) {
    openSaves();
    saves.show({game("Main", 0, 0)});
    h.frame();
    h.tap("SavedGamesCreate");
    ASSERT_TRUE(shown("SavedGamesNew"));
    ASSERT_TRUE(field("SavedGamesNewName").isFocused()) << "ready for typing";
    struct Case {
        const char* name;
        const char* problem;
    };
    // Each entry breaks one rule: no name, a space, a letter outside the plain ones, and a name
    // already in the list. The last one depends on "Main" having been shown above.
    const Case refused[] = {
        {"", "servicesSavedNameEmpty"},
        {"my save", "servicesSavedNameCharacters"},
        {"sauvegarde_é", "servicesSavedNameCharacters"},
        {"Main", "servicesSavedNameTaken"},
    };
    for (const Case& c : refused) {
        field("SavedGamesNewName").setText(c.name);
        h.tap("SavedGamesNewOk");
        EXPECT_EQ(text("SavedGamesNewMessage"), phrase(c.problem)) << c.name;
        // A refused name leaves the dialog open for another try, which is also why the loop can go
        // on without opening it again.
        EXPECT_TRUE(shown("SavedGamesNew"));
    }
    EXPECT_TRUE(created.empty());
    h.pressKey(Key::Back);
    EXPECT_FALSE(shown("SavedGamesNew"));
    // As with the delete question, the back key closes the dialog and leaves the list under it
    // open.
    EXPECT_TRUE(saves.isOpen());

    h.tap("SavedGamesCreate");
    // The last refused name was "Main". The reopened dialog must not bring it back, or the typed
    // text would be added to it.
    EXPECT_EQ(field("SavedGamesNewName").text(), "");
    type("Slot_2-b");
    // Return in the name field does what the OK button does. The name mixes capitals, digits, an
    // underscore and a hyphen, all of which are allowed.
    h.pressKey(Key::Return);
    EXPECT_EQ(created, (std::vector<std::string>{"Slot_2-b"}));
    EXPECT_FALSE(shown("SavedGamesNew"));
    EXPECT_EQ(text("SavedGamesMessage"), phrase("servicesSavedCreating"));
    // Seventy characters are cut to 64 by the field itself. It keeps this limit with the dialog
    // already hidden, so nothing has to be opened for the check.
    field("SavedGamesNewName").setText(std::string(70, 'x'));
    EXPECT_EQ(field("SavedGamesNewName").text().size(), 64u);
}

}  // namespace
