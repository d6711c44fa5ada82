// The cloud record on the home screen without a server: the record a device writes, the restore
// offer's rule, the restore itself with the counters running to the restored values, and the
// refusal of records not of the form.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/CloudFixture.h"
#include "platform/ui/Text.h"
#include "services/CloudRecord.h"
#include "support/Harness.h"
#include "support/LogCapture.h"
#include "ui/dialogs/DialogGPGSaveload.h"
#include "ui/dialogs/DialogGPGloadError.h"

namespace {

using cloud_test::Progression;

Progression played() {
    Progression p;
    p.coins = 1234;
    p.exper = 567;
    p.mp = 0;
    p.results = {3, 2, 1, 0, 4, 5};
    return p;
}

struct CloudRestoreTest : ::testing::Test {
    test::Harness h;

    // A returning player who signed out earlier, so that no sign-in starts.
    void SetUp() override {
        h.returningPlayer();
        h.prefs().setInt(GameServicesScript::kSignInKey, 0);
        ASSERT_TRUE(h.loadScene("MainMenu"));
        ASSERT_TRUE(GameServicesScript::Instance);
    }
    GameServicesScript& script() { return *GameServicesScript::Instance; }

    // Every key the record carries, as stored on this device.
    std::map<std::string, std::string> recordKeys() {
        std::map<std::string, std::string> keys;
        for (const cloud_record::Field& field : cloud_record::fields()) {
            if (*field.key == '\0') continue;
            keys[field.key] = field.kind == cloud_record::FieldKind::Int ? std::to_string(h.prefInt(field.key))
                                                                         : h.prefString(field.key);
        }
        return keys;
    }

    // The record received and the offer accepted, as the player does.
    void receiveAndAccept(const std::string& record) {
        script().MergeWith(record);
        ASSERT_TRUE(DialogGPGSaveload::Instance->isVisible());
        h.seconds(0.5);
        h.tap("cloudKeepCloud");
    }
};

TEST_F(CloudRestoreTest, TheRecordHoldsTheNineteenFieldsOfThisDevice) {
    {
        test::Harness fresh(test::withoutGameScenes());
        const std::string empty =
            engine::createGameObject("GameServices").addComponent<GameServicesScript>().DonneesActuelles();
        EXPECT_EQ(empty, "0&0&0&0&0&0&0&0&&0&&0&0&&&&&&") << "absent keys: 0 and empty";
    }
    cloud_test::play(h, played());
    const std::string record = script().DonneesActuelles();
    EXPECT_EQ(cloud_record::formError(record), std::nullopt) << record;
    const std::vector<std::string_view> fields = cloud_record::split(record);
    ASSERT_EQ(fields.size(), 19u);
    EXPECT_EQ(fields[0], "15");
    EXPECT_EQ(fields[5], "4");
    EXPECT_EQ(fields[7], std::to_string(h.prefInt("tune")));
    EXPECT_EQ(fields[8], h.prefString("masar"));
    EXPECT_EQ(fields[12], std::to_string(h.prefInt("mohem")));
    EXPECT_EQ(fields[13], "5-7-9");
    EXPECT_EQ(fields[16], "0|1");
    EXPECT_EQ(fields[18], "20270102083000");
}

TEST_F(CloudRestoreTest, TheRestoreIsOfferedOnlyWhenTheCloudHasPlayedMore) {
    h.prefs().setInt("vctr", 4);
    struct Case {
        std::string record;
        bool offered;
    };
    const std::vector<Case> cases = {
        {cloud_test::recordOf(played()), true},  // 15 matches against 4
        {"4&4&0&0&0&0&0&0&&0&&0&0&&&&&&", false},
        {"3&3&0&0&0&0&0&0&&0&&0&0&&&&&&", false},
        {"many&40&0&0&0&0&0&0&&0&&0&0&&&&&&", false},  // counts 0
    };
    for (const Case& c : cases) {
        script().MergeWith(c.record);
        EXPECT_EQ(DialogGPGSaveload::Instance->isVisible(), c.offered) << c.record;
        EXPECT_EQ(script().loadString, c.record);
        DialogGPGSaveload::Instance->Close();
        h.seconds(0.6);
    }
}

TEST_F(CloudRestoreTest, AcceptingRestoresEveryFieldAndRunsTheCounters) {
    const std::string record = cloud_test::recordOf(played());
    h.prefs().setInt("vctr", 1);
    h.prefs().setString("poca", "1");
    receiveAndAccept(record);
    EXPECT_FALSE(DialogGPGSaveload::Instance->isVisible());
    const int seen = h.prefInt("neplg");
    EXPECT_GE(seen, 15);
    EXPECT_LE(seen, 1350);

    h.seconds(4);  // the counters count to the restored values
    scoreManager& store = *scoreManager::Instance;
    EXPECT_EQ(store.Coins(), 1234);
    EXPECT_EQ(store.Exper(), 567);
    EXPECT_EQ(store.Mpoints(), 1) << "a restored 0 ends at 1 by the pair of counter moves";
    // The counters ran from the old values to the restored ones; the pair's removal count shows
    // its last step after the addition's, so a display may end one below.
    EXPECT_NEAR(std::stoi(h.component<engine::Text>("tunBarTxt")->text), 1234, 1);
    EXPECT_NEAR(std::stoi(h.component<engine::Text>("mpBarTxt")->text), 1, 1);
    // Apart from the MP's one, the device now holds the other device's record.
    const std::string restored = script().DonneesActuelles();
    const std::vector<std::string_view> want = cloud_record::split(record), got = cloud_record::split(restored);
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (i == 11 || i == 12) continue;
        EXPECT_EQ(got[i], want[i]) << "field " << i;
    }
}

TEST_F(CloudRestoreTest, ARecordNotOfTheFormIsRefusedAndTheProgressionKept) {
    cloud_test::play(h, played());
    const std::map<std::string, std::string> before = recordKeys();
    const int seen = h.prefInt("neplg");
    const std::string good = "20&20&0&0&0&0&0&7&7&9&9&4&4&&&&&&";
    const std::vector<std::string> bad = {
        "20&20&0&0&0&0&0&7&7&9&9&4&4&&&&&",       // 18 fields
        "20&20&0&0&0&0&0&7&7&9&9&4&4&&&&&&&",     // 20 fields
        "20&20&0&0&0&0&0&seven&7&9&9&4&4&&&&&&",  // an int that is no number
        "20&20&0&0&0&0&0&7&7&9&XYZ&4&4&&&&&&",    // a second form that is not hexadecimal
    };
    ASSERT_EQ(cloud_record::formError(good), std::nullopt);
    for (const std::string& record : bad) {
        test::LogCapture log(spdlog::level::warn);
        receiveAndAccept(record);
        EXPECT_FALSE(DialogGPGSaveload::Instance->isVisible()) << record;
        EXPECT_TRUE(DialogGPGloadError::Instance->isVisible()) << record;
        EXPECT_EQ(log.count("The cloud record is not restored: "), 1) << record;
        EXPECT_EQ(recordKeys(), before) << record;
        EXPECT_EQ(h.prefInt("neplg"), seen) << record;
        h.seconds(0.5);
        h.tap("cloudErrorOk");
        h.seconds(0.6);
    }
}

}  // namespace
