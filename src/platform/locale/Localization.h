#pragma once
// Phrase tables of the shipped languages, looked up by phrase name with a fallback to English.
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Localization {
public:
    // The language codes the game ships, English first.
    static const std::vector<std::string>& languages();
    // The two-letter code of LC_ALL, LC_MESSAGES or LANG (the first set), "en" when none is.
    static std::string systemLanguage();

    // Reads <folder>/<code>.json for each shipped language, replacing the tables held before.
    // A missing or damaged file is logged and skipped; false if any was.
    bool load(const std::string& folder);

    // An unknown code logs a line and selects English.
    void setLanguage(const std::string& code);
    const std::string& language() const { return language_; }

    // The phrase in the current language, else in English, else the phrase name itself.
    std::string get(const std::string& phrase) const;
    // get(phrase) with {0}, {1}, ... replaced by the arguments; other braces are left as written.
    std::string format(const std::string& phrase, std::initializer_list<std::string> args) const;

private:
    using Table = std::unordered_map<std::string, std::string>;
    const std::string* find(const std::string& language, const std::string& phrase) const;

    std::unordered_map<std::string, Table> tables_;
    std::string language_ = "en";
};

}  // namespace engine
