// The services' screens drawn for real (SDL offscreen) over the home screen, in a landscape window
// and an upright phone's: every control stands inside the window, the panel is drawn, and the
// pictures are written (to $KW_SCREENSHOT_DIR when set, to look at; else to a temporary folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/gameservices/LeaderboardScreen.h"
#include "platform/gameservices/SavedGamesScreen.h"
#include "platform/gameservices/SignInSheet.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameScenes.h"
#include "support/TempFolder.h"
#include "support/TestAssets.h"

namespace {

// Seconds handed to the engine for one frame, so frames(120) plays two seconds of engine time
// however long the machine takes to draw them.
constexpr double kFrame = 1.0 / 60.0;
// The title band's colour as the screens draw it. check() compares a pixel with it exactly, all
// four channels, so a change of that colour in the screens must be made here too.
const engine::Color kBand{74, 70, 40, 255};

// The name does double duty: check() appends "Frame" to it to find the panel object, so it must be
// the exact prefix the screen gives its objects.
struct Shot {
    const char* name;
    std::vector<const char*> controls;  // what must stand inside the window
};

// One engine with its window at one size. The constructor brings the home screen up and samples it
// before any screen is opened. check() then judges every later picture against that sample, so the
// object must be built before the first screen opens.
class ScreensShots {
public:
    ScreensShots(int width, int height) {
        // The last argument of 0 leaves a driver already set in the environment alone. It is set
        // before the backend is built because SDL reads the variable when its audio starts, and
        // the dummy driver needs no sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::SdlBackendOptions options;
        options.width = width;
        options.height = height;
        options.offscreen = true;
        engine_ =
            std::make_unique<engine::Engine>(std::make_unique<engine::SdlBackend>(options), test::checkoutAssets());
        // A returning player who signed out: no first-run dialogs nor sign-in over the home screen.
        engine_->prefs().setInt("nepl", 400);
        engine_->prefs().setInt("adsConsent", 0);
        engine_->prefs().setInt("GPGpref", 0);
        registerGameScenes(engine_->scenes());
        engine_->scenes().loadSceneNow("MainMenu");
        frames(120);
        // The undimmed reference, read at the left edge halfway down. check() reads the same kind
        // of point again and wants it darker, so the home screen must not be black there: a sum of
        // 0 leaves nothing lower.
        bare_ = renderer().readPixel(kEdgePoint, height / 2);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) engine_->frame(kFrame);
    }
    engine::Engine& engine() { return *engine_; }
    engine::Renderer& renderer() { return *engine_->backend().renderer(); }
    // A missing object is recorded as a failure and answered with an empty rectangle, so the
    // remaining controls are still checked. An object that is found must carry a RectTransform.
    engine::Rect rectOf(const char* name) {
        engine::GameObject* o = engine::GameObject::find(name);
        EXPECT_TRUE(o) << name;
        return o ? o->getComponent<engine::RectTransform>()->screenRect() : engine::Rect{};
    }

    // The controls inside the window, the title band drawn, and the picture saved.
    void check(const Shot& shot, const std::filesystem::path& file) {
        // What the test did just before (open, show, a click) has to be laid out and drawn before
        // rectangles and pixels are read.
        frames(3);
        const engine::Vec2 window = engine_->backend().screenSize();
        for (const char* control : shot.controls) {
            const engine::Rect r = rectOf(control);
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= window.x && r.y + r.h <= window.y)
                << control << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
        // Brightness is the plain sum of the channels: a pixel of 60, 90, 120 counts 270 and
        // passes only if it now sums to 269 or less. The column lies beside the panel, so it shows
        // the scene and not the screen.
        const engine::Color dimmed = renderer().readPixel(kEdgePoint, static_cast<int>(window.y / 2));
        EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, bare_.r + bare_.g + bare_.b) << "the scene behind is dimmed";
        // For the shot "ServicesSignIn" this looks up "ServicesSignInFrame". The pixel read next
        // lies three in from that panel's top left corner, which is inside the title band.
        const engine::Rect frame = rectOf((std::string(shot.name) + "Frame").c_str());
        EXPECT_EQ(renderer().readPixel(static_cast<int>(frame.x + 3), static_cast<int>(frame.y + 3)), kBand);
        EXPECT_TRUE(renderer().saveScreenshot(file.string()));
        EXPECT_GT(std::filesystem::file_size(file), 0u);
    }

private:
    static constexpr int kEdgePoint = 4;  // a pixel column at the window's left edge, beside every panel
    std::unique_ptr<engine::Engine> engine_;
    engine::Color bare_;
};

// Calls the button's handler directly, with no hit test and no frame. The button must exist, since
// nothing checks the lookup, and the change shows only once frames have run, as check() does
// first.
void click(const char* button) { engine::GameObject::find(button)->getComponent<engine::Button>()->onClick.invoke(); }

engine::SavedGameMetadata saved(const std::string& name, std::int64_t playedMs, const std::string& description) {
    engine::SavedGameMetadata g;
    g.filename = name;
    g.description = description;
    g.totalPlayedTimeMs = playedMs;
    g.version = 3;
    g.lastModifiedUnixMs = 1798200000000;
    return g;
}

// Ten rows with falling scores, from 98,000 down to 98,000 - 7,321 * 9 = 32,111. The last name has
// 23 characters, a near worst case for the column's width. The player's rank of 57 lies outside
// the ten, so the separate row for the player is drawn, which the shot asks for.
engine::LeaderboardPage page() {
    engine::LeaderboardPage p;
    const char* names[] = {"Grace",   "Linus", "Ada Lovelace", "Margaret", "Dennis",
                           "Barbara", "Ken",   "Edsger",       "Frances",  "Alan_T-1234567890123456"};
    for (int i = 0; i < 10; ++i) p.top.push_back({i + 1, names[i], 98'000 - 7'321 * i});
    p.me = engine::LeaderboardEntry{57, "Zed", 1'250};
    return p;
}

TEST(GameServicesScreensShots, EachScreenFitsALandscapeAndAnUprightWindow) {
    const test::TempFolder temp("kw-services-shots");
    const char* kept = std::getenv("KW_SCREENSHOT_DIR");
    const std::filesystem::path folder = kept ? std::filesystem::path(kept) : temp.path();
    struct Size {
        int width, height;
        const char* tag;
    };
    for (const Size size : {Size{1280, 720, "1280x720"}, Size{720, 1280, "720x1280"}}) {
        SCOPED_TRACE(size.tag);
        // Declared before the screens, so it is destroyed after them and they never outlive the
        // engine that holds their objects.
        ScreensShots s(size.width, size.height);
        auto file = [&](const char* screen) { return folder / (std::string(screen) + "-" + size.tag + ".png"); };

        engine::SignInSheet sheet;
        sheet.open([](const std::string&, const std::string&, bool) {}, [] {});
        s.frames(1);
        engine::GameObject::find("ServicesSignInName")->getComponent<engine::InputField>()->setText("Ada Lovelace");
        engine::GameObject::find("ServicesSignInPassword")->getComponent<engine::InputField>()->setText("hunter22");
        sheet.showError("Wrong name or password");
        s.check({"ServicesSignIn",
                 {"ServicesSignInName", "ServicesSignInPassword", "ServicesSignInSubmit", "ServicesSignInCreate",
                  "ServicesSignInCancel", "ServicesSignInMessage"}},
                file("signin"));
        sheet.close();

        engine::LeaderboardScreen leaderboard;
        leaderboard.open("Leaderboard", [] {});
        leaderboard.show(page());
        s.check({"ServicesLeaderboard", {"LeaderboardRow0", "LeaderboardRow9", "LeaderboardMe", "LeaderboardClose"}},
                file("leaderboard"));
        leaderboard.close();

        engine::SavedGamesScreen saves;
        // Two saves under a limit of three leave room for another, so the create button is shown
        // and can be checked. The handlers may stay empty because the steps below stop before a
        // delete or a create is confirmed.
        saves.open({"Ada Lovelace's saves", 3, true, true}, {});
        saves.show({saved("QUILLMOORKWGAME", 3'725'000, "Sergeant, 41 matches"), saved("Spare", 600'000, "")});
        s.check({"ServicesSavedGames", {"SavedGameRow0", "SavedGameDelete1", "SavedGamesCreate", "SavedGamesClose"}},
                file("savedgames"));
        click("SavedGameDelete1");
        s.check({"SavedGamesConfirm", {"SavedGamesConfirmYes", "SavedGamesConfirmNo"}}, file("savedgames-delete"));
        // The question is answered before the name dialog opens, so each picture holds a single
        // dialog over the list.
        click("SavedGamesConfirmNo");
        click("SavedGamesCreate");
        s.check({"SavedGamesNew", {"SavedGamesNewName", "SavedGamesNewOk", "SavedGamesNewCancel"}},
                file("savedgames-create"));
        saves.close();
    }
}

}  // namespace
