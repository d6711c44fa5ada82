/*
 * Exercises Localization against small JSON tables written to a temporary folder, then holds the
 * shipped tables to the same rules. The fixture tests write one file per language code, load the
 * folder, switch language and look phrases up by name, which shows the order of lookup and what
 * survives a damaged or missing file. System language detection is driven through environment
 * variables and needs no tables. The last test parses the shipped files directly and compares them
 * with each other and with what Localization returns.
 */
#include "platform/locale/Localization.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <set>

#include "support/ScopedEnv.h"

namespace fs = std::filesystem;
using engine::Localization;

namespace {

using test::ScopedEnv;

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // The process id and two random numbers make the folder name differ between test processes
        // running at the same time, so none reads or removes another's tables.
        dir_ = fs::temp_directory_path() /
               ("kw-locale-" + std::to_string(getpid()) + "-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error code remove_all reports a failure instead of throwing, so a folder that
        // cannot be removed does not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void writeTable(const std::string& code, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before a test calls load().
        std::ofstream(dir_ / (code + ".json"), std::ios::binary) << text;
    }

    fs::path dir_;
};

TEST_F(LocalizationTest, CurrentLanguageThenEnglishThenThePhraseName) {
    writeTable("en", R"({"placeUnits": "Place your units", "onlyEnglish": "English text"})");
    writeTable("fr", R"({"placeUnits": "Placez vos unités"})");
    // The empty table still has to exist: load() returns false when a language's file is missing.
    writeTable("es", R"({})");
    Localization loc;
    EXPECT_TRUE(loc.load(dir_.string()));
    EXPECT_EQ(loc.language(), "en");
    EXPECT_EQ(loc.get("placeUnits"), "Place your units");

    loc.setLanguage("fr");
    EXPECT_EQ(loc.language(), "fr");
    EXPECT_EQ(loc.get("placeUnits"), "Placez vos unités");
    EXPECT_EQ(loc.get("onlyEnglish"), "English text");
    EXPECT_EQ(loc.get("noSuchPhrase"), "noSuchPhrase");

    // Codes match whatever their case, and language() gives the lower-case form. The Spanish table
    // is empty, so the phrase comes from English.
    loc.setLanguage("ES");
    EXPECT_EQ(loc.language(), "es");
    EXPECT_EQ(loc.get("placeUnits"), "Place your units");
}

TEST_F(LocalizationTest, UnknownLanguageFallsBackToEnglish) {
    Localization loc;
    loc.setLanguage("fr");
    // "french" and "f" show that the whole code must match, not just its beginning.
    for (const char* code : {"de", "", "french", "f"}) {
        SCOPED_TRACE(code);
        // Starting from French each time proves that the unknown code caused the switch to
        // English, and that "en" was not left over from the previous round.
        loc.setLanguage("fr");
        loc.setLanguage(code);
        EXPECT_EQ(loc.language(), "en");
    }
}

TEST_F(LocalizationTest, DamagedTablesAreSkippedAndTheRestIsUsed) {
    writeTable("en", R"({"yes": "Yes", "no": "No", "count": 3})");
    writeTable("fr", R"({"yes": "Oui", "no": )");  // cut short
    writeTable("es", R"(["Sí", "No"])");           // valid JSON, not a table
    Localization loc;
    // False reports that some table was unusable, but the good ones are in place all the same.
    EXPECT_FALSE(loc.load(dir_.string()));
    EXPECT_EQ(loc.get("yes"), "Yes");
    EXPECT_EQ(loc.get("count"), "count");  // a non-text entry is dropped, not the file
    for (const char* code : {"fr", "es"}) {
        SCOPED_TRACE(code);
        loc.setLanguage(code);
        // The language is selected even though its table was dropped. "Oui" stands before the cut
        // in the French file, yet the lookup gives the English "Yes": a damaged file contributes
        // nothing.
        EXPECT_EQ(loc.language(), code);
        EXPECT_EQ(loc.get("yes"), "Yes");
    }
}

TEST_F(LocalizationTest, ReloadDropsTablesThatAreNowMissing) {
    writeTable("en", R"({"ok": "OK"})");
    writeTable("fr", R"({"ok": "D'accord"})");
    Localization loc;
    EXPECT_FALSE(loc.load(dir_.string()));  // es.json is missing
    loc.setLanguage("fr");
    EXPECT_EQ(loc.get("ok"), "D'accord");
    fs::remove(dir_ / "fr.json");
    // The language stays French across the reload, so "OK" can only come from the English
    // fallback. Merging new tables into the old ones would still give "D'accord".
    loc.load(dir_.string());
    EXPECT_EQ(loc.get("ok"), "OK");
}

TEST_F(LocalizationTest, FormatReplacesNumberedPlaceholdersOnce) {
    writeTable("en", R"({
        "duel": "{0} beats {1}",
        "twice": "{0}-{0}",
        "beyond": "{0} and {2}",
        "odd": "{x} {} {0",
        "unicode": "{0} a gagné\u00a0!"
    })");
    Localization loc;
    loc.load(dir_.string());
    // A placeholder whose index has no argument stays as written: "beyond" with two arguments
    // fills {0} and keeps {2}. Braces without a complete number inside are plain text, and an
    // unknown phrase formats to its own name.
    const struct {
        const char* phrase;
        std::initializer_list<std::string> args;
        std::string expected;
    } cases[] = {
        {"duel", {"Ann", "Bob"}, "Ann beats Bob"},
        {"duel", {"{1}", "Bob"}, "{1} beats Bob"},  // an argument is not substituted again
        {"twice", {"7"}, "7-7"},
        {"beyond", {"a", "b"}, "a and {2}"},
        {"odd", {"a"}, "{x} {} {0"},
        {"unicode", {"Zoé"}, "Zoé a gagné\u00a0!"},
        {"missingPhrase", {"a"}, "missingPhrase"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phrase);
        EXPECT_EQ(loc.format(c.phrase, c.args), c.expected);
    }
}

// LC_ALL wins over LC_MESSAGES, which wins over LANG, and the part before the underscore is the
// result: "fr_FR.UTF-8" gives "fr". "de" is returned although setLanguage() would turn it into
// English, so this call does not limit itself to the supported languages.
TEST(LocalizationSystemLanguage, ReadsTheFirstSetLocaleVariable) {
    using Env = std::optional<std::string>;
    const struct {
        Env lcAll, lcMessages, lang;
        std::string expected;
    } cases[] = {
        {"fr_FR.UTF-8", Env{}, "es_ES.UTF-8", "fr"},
        {"", Env{}, "es_ES.UTF-8", "es"},  // empty counts as unset
        {Env{}, "de_DE", "fr_FR", "de"},
        {Env{}, Env{}, "FR", "fr"},
        {Env{}, Env{}, "C.UTF-8", "en"},
        {Env{}, Env{}, "POSIX", "en"},
        {Env{}, Env{}, Env{}, "en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lcAll.value_or("-") + " " + c.lcMessages.value_or("-") + " " + c.lang.value_or("-"));
        // Every case controls all three variables; otherwise the locale of the machine running the
        // test could decide the result.
        ScopedEnv all("LC_ALL", c.lcAll);
        ScopedEnv messages("LC_MESSAGES", c.lcMessages);
        ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(Localization::systemLanguage(), c.expected);
    }
}

// The shipped tables: the same phrases in every language, with the same placeholders.
TEST(LocalizationAssets, EveryLanguageHasEveryPhrase) {
    const fs::path folder = fs::path(KW_DEFAULT_ASSET_DIR) / "locale";
    Localization loc;
    ASSERT_TRUE(loc.load(folder.string()));

    // Reads the file without Localization, so the comparison below has an independent source.
    // Malformed JSON throws, which fails the test.
    auto readTable = [&](const std::string& code) {
        std::ifstream in(folder / (code + ".json"));
        return nlohmann::json::parse(in);
    };
    auto placeholders = [](const std::string& text) {
        static const std::regex pattern(R"(\{\d+\})");
        // A multiset ignores order but counts repeats: a translation may turn "{0} {1}" into "{1}
        // {0}", but "{0}-{0}" does not match a single "{0}".
        std::multiset<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
            found.insert(it->str());
        return found;
    };

    const nlohmann::json english = readTable("en");
    // The tables are compared only with each other further down, so a phrase deleted from all of
    // them at once would go unnoticed without this fixed list.
    for (const char* phrase : {"placeUnits",
                               "player2turn",
                               "player1turn",
                               "playerWins",
                               "playerLoses",
                               "AI_Easy",
                               "AI_Normal",
                               "AI_Hard",
                               "crateNotif",
                               "rank0",
                               "rank1",
                               "rank2",
                               "rank3",
                               "rank4",
                               "rank5",
                               "incompleteLayout",
                               "saveLayout",
                               "layoutSaved",
                               "restoreLayout",
                               "noSavedLayout",
                               "quitGame",
                               "backToMenu",
                               "yes",
                               "no",
                               "ok",
                               "save",
                               "restore",
                               "start",
                               "back",
                               "aiPlacing",
                               "yourTurnBanner",
                               "tutorial1",
                               "tutorial2",
                               "tutorial3",
                               "tutorial4",
                               "tutorial5",
                               "next",
                               "close",
                               "victory",
                               "defeat",
                               "loading"})
        EXPECT_TRUE(english.contains(phrase)) << phrase;

    for (const std::string& code : Localization::languages()) {
        SCOPED_TRACE(code);
        const nlohmann::json table = readTable(code);
        std::set<std::string> keys, englishKeys;
        for (const auto& [k, v] : table.items()) keys.insert(k);
        for (const auto& [k, v] : english.items()) englishKeys.insert(k);
        // Comparing whole key sets catches extra phrases as well as missing ones.
        EXPECT_EQ(keys, englishKeys);

        loc.setLanguage(code);
        for (const auto& [phrase, text] : table.items()) {
            // Stops here because get<std::string>() below throws on a value that is not text.
            ASSERT_TRUE(text.is_string()) << phrase;
            const std::string value = text.get<std::string>();
            EXPECT_FALSE(value.empty()) << phrase;
            // Equality with the language's own table shows that the lookup found the entry there.
            EXPECT_EQ(loc.get(phrase), value) << phrase;
            EXPECT_EQ(placeholders(value), placeholders(english[phrase].get<std::string>())) << phrase;
        }
    }
}

}  // namespace
