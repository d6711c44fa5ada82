// Two game processes play a local-network battle on this machine, offscreen, each playing by
// itself: they end agreeing on the winner, and when one is killed the other is told and wins.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/PreferencesStore.h"
#include "support/ChildProcess.h"
#include "support/FreePort.h"
#include "support/TempFolderName.h"

namespace {

using namespace std::chrono_literals;

// Runs the program at KW_APP_PATH as separate child processes, so the tests see the games from
// outside: by exit code, by captured output and by the preferences each one leaves in its own
// folder under dir.
class LanProcessTest : public ::testing::Test {
protected:
    // gtest builds a new fixture per test, so the folder name and both ports are asked for afresh
    // before either game starts.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / test::tempFolderName("kw-lan");
    const std::string gamePort = std::to_string(test::freeUdpPort());
    const std::string discoveryPort = std::to_string(test::freeUdpPort());

    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Both games get the same two ports but a data folder of their own, which is where pref() and
    // prefInt() later look. The role arguments go last, and the caller owns the process. The
    // broadcast address is the loopback one, which keeps discovery on this machine.
    std::unique_ptr<test::ChildProcess> game(const std::string& name, std::vector<std::string> role) {
        std::vector<std::string> args{
            "--offscreen", "--autoplay",      "--quit-after-battle", "--width",    "640",    "--height",
            "360",         "--data-dir",      (dir / name).string(), "--lan-port", gamePort, "--lan-discovery-port",
            discoveryPort, "--lan-broadcast", "127.255.255.255"};
        args.insert(args.end(), role.begin(), role.end());
        const std::vector<std::string> environment{"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=offscreen",
                                                   "SDL_RENDER_DRIVER=software",
                                                   "XDG_CACHE_HOME=" + (dir / "cache").string()};
        return std::make_unique<test::ChildProcess>(KW_APP_PATH, args, (dir / (name + ".log")).string(), environment);
    }

    std::string pref(const std::string& name, const std::string& key) {
        auto store = engine::PreferencesStore::open((dir / name / "prefs.sqlite").string());
        return store ? store->getString(key, "") : "";
    }
    // Unlike pref(), this tells a store that cannot be opened (-1) from a missing key (0).
    int prefInt(const std::string& name, const std::string& key) {
        auto store = engine::PreferencesStore::open((dir / name / "prefs.sqlite").string());
        return store ? store->getInt(key, 0) : -1;
    }
};

TEST_F(LanProcessTest, TwoGamesPlayABattleToTheEndAndAgreeOnTheWinner) {
    auto host = game("host", {"--host"});
    auto joiner = game("joiner", {"--join", "127.0.0.1:" + gamePort});
    // The long wait covers the whole battle; the joiner ends the same battle, so it gets just 30
    // seconds more.
    const int hostExit = host->waitFor(240s);
    const int joinerExit = joiner->waitFor(30s);
    ASSERT_EQ(hostExit, 0) << host->output();
    ASSERT_EQ(joinerExit, 0) << joiner->output();
    const std::string hostWinner = pref("host", "lastWinner"), joinerWinner = pref("joiner", "lastWinner");
    // Each game names the winner from its own side, its own player being Player1, so agreement
    // shows as two different names.
    EXPECT_TRUE((hostWinner == "Player1" && joinerWinner == "oppoPlayer") ||
                (hostWinner == "oppoPlayer" && joinerWinner == "Player1"))
        << hostWinner << " / " << joinerWinner;
}

TEST_F(LanProcessTest, WhenOneGameIsKilledTheOtherIsToldAndWins) {
    auto host = game("host", {"--host"});
    auto joiner = game("joiner", {"--join", "127.0.0.1:" + gamePort});
    // Let the battle begin, then kill the joining game without a word.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // The captured output is how the test follows the joiner's progress. At the deadline the loop
    // simply ends and the test goes on.
    while (joiner->output().find("LAN: connected to the host") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(3s);
    const auto killed = std::chrono::steady_clock::now();
    joiner->kill();
    // The 10 ms step limits how finely the printed delay is measured; no assertion depends on that
    // delay.
    while (host->output().find("LAN: the other player has left") == std::string::npos &&
           std::chrono::steady_clock::now() < killed + 30s)
        std::this_thread::sleep_for(10ms);
    const auto told = std::chrono::steady_clock::now() - killed;
    std::printf("departure told %lld ms after the kill\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(told).count()));
    ASSERT_EQ(host->waitFor(60s), 0) << host->output();
    EXPECT_EQ(pref("host", "lastWinner"), "Player1");
    EXPECT_EQ(prefInt("host", "vctrlm"), 1);
    EXPECT_EQ(prefInt("host", "vctr"), 0);
}

}  // namespace
