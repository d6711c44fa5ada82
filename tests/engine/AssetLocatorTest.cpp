// Where the game finds its assets: beside the program, in an installed prefix, in the checkout.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/AssetLocator.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetLocator;

// Lays out a made-up installation in which bin stands for the program's folder. The process id
// keeps test processes running at the same time out of each other's folders.
class AssetLocatorTest : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("kw-assets-" + std::to_string(::getpid()));
    fs::path bin = root / "prefix" / "bin";

    void SetUp() override { fs::create_directories(bin); }
    void TearDown() override { fs::remove_all(root); }

    // Builds the least these tests treat as a set of assets: three folders and a manifest. The art
    // folder must exist first, since opening a stream doesn't create folders.
    static void makeAssets(const fs::path& folder) {
        fs::create_directories(folder / "art");
        fs::create_directories(folder / "data");
        fs::create_directories(folder / "locale");
        std::ofstream(folder / "art" / "manifest.json") << "{}";
    }
    // The empty first argument means that no folder was asked for, so the usual places are
    // searched.
    std::string locate() const { return AssetLocator::locate("", bin.string(), "kwbattle").folder; }
};

TEST_F(AssetLocatorTest, PrefersBesideTheProgramThenTheInstalledPrefixThenTheCheckout) {
    const fs::path beside = bin / "assets";
    const fs::path installed = root / "prefix" / "share" / "kwbattle" / "assets";
    const fs::path checkout = root / "assets";
    EXPECT_EQ(locate(), "");
    // Assets are added from the least preferred place to the most, and earlier ones stay, so each
    // new find has to win over those below it.
    makeAssets(checkout);
    EXPECT_EQ(locate(), checkout.string());
    makeAssets(installed);
    EXPECT_EQ(locate(), installed.string());
    makeAssets(beside);
    EXPECT_EQ(locate(), beside.string());
}

TEST_F(AssetLocatorTest, NamesEveryFolderTriedWhenNoneHoldsTheAssets) {
    fs::create_directories(bin / "assets" / "art");  // a folder of that name is not enough
    // The trailing slash must not show up in the paths reported.
    const engine::AssetSearch search = AssetLocator::locate("", bin.string() + "/", "kwbattle");
    EXPECT_EQ(search.folder, "");
    EXPECT_EQ(search.tried, (std::vector<std::string>{(bin / "assets").string(),
                                                      (root / "prefix" / "share" / "kwbattle" / "assets").string(),
                                                      (root / "assets").string()}));
}

TEST_F(AssetLocatorTest, AnExplicitFolderIsTheOnlyOneTried) {
    makeAssets(bin / "assets");
    // Usable assets lie beside the program, yet the search must not fall back to them.
    const engine::AssetSearch missing = AssetLocator::locate((root / "elsewhere").string(), bin.string(), "kwbattle");
    EXPECT_EQ(missing.folder, "");
    EXPECT_EQ(missing.tried, std::vector<std::string>{(root / "elsewhere").string()});

    makeAssets(root / "elsewhere");
    EXPECT_EQ(AssetLocator::locate((root / "elsewhere").string(), bin.string(), "kwbattle").folder,
              (root / "elsewhere").string());
}

}  // namespace
