// The battle scene's data file: every key required, and unusable data named by file and key.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "scenes/MainMenuDefinition.h"
#include "scenes/SceneData.h"
#include "scenes/SoloGameDefinition.h"
#include "support/Harness.h"

namespace fs = std::filesystem;
using scenedata::SceneDataError;

namespace {

// The tests read the shipped files through this folder and never write to it: AssetFolder links to
// its art and phrases, and puts its own data file elsewhere.
const fs::path kAssets = KW_DEFAULT_ASSET_DIR;
const std::string kFile = "solo_game.json";

// Each call parses the file again and returns a fresh document, so a test may damage its copy
// without touching the next one. A file that cannot be opened reads as empty text, which makes the
// parse throw.
nlohmann::json shippedData(const std::string& file = kFile) {
    std::ifstream in(kAssets / "data" / file);
    return nlohmann::json::parse(in);
}

// The message of the error reading `text`, or "" when it reads.
std::string errorOf(const std::string& text) {
    try {
        // The definition is thrown away; what matters is whether reading it throws. Any exception
        // other than SceneDataError passes through and fails the test, so a raw error of the JSON
        // library cannot pass for a proper message.
        scenedata::parseText<SoloGameDefinition>(text, kFile);
    } catch (const SceneDataError& e) {
        return e.what();
    }
    return "";
}

TEST(SceneData, ShippedFilesHoldEveryKey) {
    EXPECT_NO_THROW(scenedata::parseText<MainMenuDefinition>(shippedData("main_menu.json").dump(), "main_menu.json"));
    // Comparing the message with "" first puts the offending key in the failure output, which an
    // exception from the parse below would not do as plainly.
    EXPECT_EQ(errorOf(shippedData().dump()), "");
    const auto definition = scenedata::parseText<SoloGameDefinition>(shippedData().dump(), kFile);
    // This has to be fatal: back() on an empty vector is undefined.
    ASSERT_EQ(definition.units.size(), 6u);
    EXPECT_EQ(definition.units.back().kind, "VBL");  // the unit the two lower levels remove
}

TEST(SceneData, DamagedDataNamesTheFileAndTheKey) {
    struct Case {
        const char* what;
        const char* pointer;  // the value replaced, or removed when `replacement` is null
        // Null means removal here, so the table has no way to put a JSON null in place of a value.
        nlohmann::json replacement;
        const char* message;
    };
    // Pointers use slashes while messages use dots and brackets: "/units/2/cells" is reported as
    // units[2].cells. The numbers sit just outside what each key takes: 256 is one past a colour
    // byte, 3000000000 is above the int limit of 2147483647, 1e300 fits a double but not a float,
    // and 0 and 65 lie on either side of 1 to 64.
    const Case cases[] = {
        {"missing key", "/camera/orthographicSize", nullptr, "key 'camera.orthographicSize': missing"},
        {"text for a number", "/camera/orthographicSize", "7.6", "key 'camera.orthographicSize': expected a number"},
        {"short vector", "/camera/start", {0, 0}, "key 'camera.start': expected an array of 3 numbers"},
        {"text in a vector", "/launchPoints/depart_j1/1", "up", "key 'launchPoints.depart_j1[1]': expected a number"},
        {"colour past 255", "/camera/background/3", 256,
         "key 'camera.background[3]': expected an array of 4 whole numbers from 0 to 255 (red, green, blue, alpha)"},
        {"int past the int range", "/units/2/cells", 3000000000LL, "key 'units[2].cells': 3000000000 is out of range"},
        {"int below the int range", "/units/2/cells", -3000000000LL,
         "key 'units[2].cells': -3000000000 is out of range"},
        {"fraction for a count", "/units/0/cells", 2.5, "key 'units[0].cells': expected a whole number"},
        {"float past the float range", "/projectile/speed", 1e300, "key 'projectile.speed': 1e+300 is out of range"},
        {"object for a list", "/units", nlohmann::json::object(), "key 'units': expected an array"},
        {"number for a placement", "/dialogs/DialogWinLose/ok", 3,
         "key 'dialogs.DialogWinLose.ok': expected an object"},
        {"missing placement part", "/tutorial/closeAlone/size", nullptr, "key 'tutorial.closeAlone.size': missing"},
        {"no sparks", "/dialogs/RankChange/sparks/count", 0, "key 'dialogs.RankChange.sparks.count': must be 1 to 64"},
        {"too many sparks", "/dialogs/RankChange/sparks/count", 65,
         "key 'dialogs.RankChange.sparks.count': must be 1 to 64"},
        {"sparks that never live", "/dialogs/RankChange/sparks/lifetime", 0,
         "key 'dialogs.RankChange.sparks.lifetime': must be above 0"},
        {"popup without its button", "/dialogs/RankChange/close", nullptr, "key 'dialogs.RankChange.close': missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json data = shippedData();
        const nlohmann::json::json_pointer at(c.pointer);
        // A key is erased through its parent: "/camera/orthographicSize" splits into the object at
        // "/camera" and the name orthographicSize. Erasing by name works on objects, so a removal
        // case must point at an object member, not at an array element.
        if (c.replacement.is_null())
            data[at.parent_pointer()].erase(at.back());
        else
            data[at] = c.replacement;
        // The whole message is compared, so extra or missing text fails too.
        EXPECT_EQ(errorOf(data.dump()), kFile + ": " + c.message);
    }
}

// Searching backwards from position 0 can match at index 0 and nowhere else, so this does not scan
// the rest of a long message.
bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

TEST(SceneData, DocumentThatIsNotAnObjectIsRefused) {
    // The JSON library adds its own details after the column, so the start alone is compared. The
    // text is 11 characters long, and the error falls at column 12, where the input ends.
    EXPECT_PRED2(startsWith, errorOf("{\"camera\": "), kFile + ": is not valid JSON: parse error at line 1, column 12");
    EXPECT_PRED2(startsWith, errorOf(""), kFile + ": is not valid JSON: parse error at line 1, column 1");
    // 1e999 is well-formed but too large for a double. The library reports that with a different
    // exception type than a syntax error, and both must come out as a SceneDataError.
    EXPECT_PRED2(startsWith, errorOf("{\"camera\": 1e999}"), kFile + ": is not valid JSON: number overflow");
    EXPECT_EQ(errorOf("[1, 2]"), kFile + ": expected an object");
}

// An asset folder with the game's art and phrases, and a data folder of the test's own.
struct AssetFolder {
    // The process id keeps test programs running side by side apart. Within one process the path
    // is the same each time, so two of these folders must not be alive together: the second would
    // delete the first.
    fs::path root = fs::temp_directory_path() / ("kw-assets-" + std::to_string(::getpid()));
    AssetFolder() {
        fs::remove_all(root);
        fs::create_directories(root / "data");
        // remove_all deletes a symbolic link without following it, so clearing this folder leaves
        // the shipped art and phrases alone. A relative kAssets would be resolved from the link's
        // own folder and break it.
        fs::create_directory_symlink(kAssets / "art", root / "art");
        fs::create_directory_symlink(kAssets / "locale", root / "locale");
    }
    ~AssetFolder() {
        // With an error code remove_all reports failure instead of throwing; an exception leaving
        // a destructor would end the program.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // scene reads it.
    void write(const std::string& text) { std::ofstream(root / "data" / kFile) << text; }
};

TEST(SceneData, BattleSceneRefusesToBuildOnUnusableData) {
    struct Case {
        const char* what;
        bool present;
        std::string text;
        std::string problem;
    };
    nlohmann::json noCamera = shippedData();
    noCamera.erase("camera");
    const Case cases[] = {
        {"missing file", false, "", ": cannot be read"},
        {"damaged file", true, "{\"camera\": {", ": is not valid JSON: parse error at line 1, column 13"},
        {"missing key", true, noCamera.dump(), ": key 'camera': missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the harness, the folder is destroyed after it and outlives whatever the
        // harness reads from it.
        AssetFolder assets;
        if (c.present) assets.write(c.text);
        test::HarnessOptions options;
        options.assetDir = assets.root;
        test::Harness h(options);
        const std::string file = (assets.root / "data" / kFile).string();
        try {
            h.loadScene("SoloGame");
            ADD_FAILURE() << "the scene was built";
        } catch (const SceneDataError& e) {
            EXPECT_PRED2(startsWith, std::string(e.what()), file + c.problem);
            // Here the error carries the full path, where the parseText tests pass a bare file
            // name.
            EXPECT_EQ(e.file(), file);
        }
        EXPECT_EQ(h.find("GameManager"), nullptr);  // nothing half-built
    }
}

}  // namespace
