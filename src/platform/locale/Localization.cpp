/*
 * Loads one JSON phrase table per shipped language and answers lookups from memory. load fills the
 * tables, setLanguage picks the one that get tries first, and format builds on get. A lookup
 * before load, or for an unknown phrase, still yields a string, because get ends by returning the
 * phrase name.
 */
#include "platform/locale/Localization.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

const std::vector<std::string>& Localization::languages() {
    static const std::vector<std::string> codes{"en", "fr", "es"};
    return codes;
}

// The result may be a language that is not shipped, such as "de"; setLanguage then turns it into
// English.
std::string Localization::systemLanguage() {
    // POSIX precedence; an empty variable does not count as set.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        const std::string locale(value);
        // Two letters count as a code only if no third letter follows: "fr_CA.UTF-8" gives "fr",
        // while "POSIX" fails on its "S". A non-empty variable settles the answer, so LC_ALL=C
        // gives English even when LANG names French.
        if (locale.size() >= 2 && std::isalpha(static_cast<unsigned char>(locale[0])) &&
            std::isalpha(static_cast<unsigned char>(locale[1])) &&
            (locale.size() == 2 || !std::isalpha(static_cast<unsigned char>(locale[2]))))
            return lowered(locale.substr(0, 2));
        return "en";  // "C", "POSIX" and the like name no language
    }
    return "en";
}

bool Localization::load(const std::string& folder) {
    // Old tables go first, so after a failed reload a language has no table rather than a stale
    // one.
    tables_.clear();
    bool complete = true;
    for (const std::string& code : languages()) {
        const std::filesystem::path file = std::filesystem::path(folder) / (code + ".json");
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            spdlog::warn("Phrase table {} cannot be read; its phrases fall back to English", file.string());
            complete = false;
            continue;
        }
        // The last argument turns exceptions off; a syntax error comes back as a discarded value,
        // tested below.
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            spdlog::warn("Phrase table {} is damaged (not a JSON object of texts); skipped", file.string());
            complete = false;
            continue;
        }
        Table& table = tables_[code];
        for (const auto& [phrase, text] : doc.items()) {
            // A single entry of the wrong type costs just that phrase and leaves the return value
            // as it was.
            if (text.is_string())
                table[phrase] = text.get<std::string>();
            else
                spdlog::warn("Phrase '{}' in {} is not a text; skipped", phrase, file.string());
        }
    }
    return complete;
}

void Localization::setLanguage(const std::string& code) {
    const std::string wanted = lowered(code);
    const auto& known = languages();
    if (std::find(known.begin(), known.end(), wanted) != known.end()) {
        language_ = wanted;
        return;
    }
    spdlog::info("Language '{}' is not available; using English", code);
    language_ = "en";
}

// The pointer refers into tables_, so it must not be kept across a load.
const std::string* Localization::find(const std::string& language, const std::string& phrase) const {
    const auto table = tables_.find(language);
    if (table == tables_.end()) return nullptr;
    const auto text = table->second.find(phrase);
    return text == table->second.end() ? nullptr : &text->second;
}

std::string Localization::get(const std::string& phrase) const {
    if (const std::string* text = find(language_, phrase)) return *text;
    if (const std::string* text = find("en", phrase)) return *text;
    spdlog::debug("Phrase '{}' has no text; showing its name", phrase);
    return phrase;
}

std::string Localization::format(const std::string& phrase, std::initializer_list<std::string> args) const {
    const std::string pattern = get(phrase);
    const std::vector<std::string> values(args);
    std::string out;
    out.reserve(pattern.size());
    // One pass, so an argument that itself contains "{1}" is not substituted again.
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i + 1);
            // For "{12}" at position 0, close is 3 and digits is 2. A missing brace gives 0, which
            // the next test refuses, as it does "{}".
            const std::size_t digits = close == std::string::npos ? 0 : close - i - 1;
            if (digits > 0 && digits <= 3 &&
                std::all_of(pattern.begin() + static_cast<std::ptrdiff_t>(i + 1),
                            pattern.begin() + static_cast<std::ptrdiff_t>(close),
                            [](unsigned char c) { return std::isdigit(c); })) {
                // At most three digits get here, so stoul cannot overflow.
                const std::size_t index = std::stoul(pattern.substr(i + 1, digits));
                // An index without an argument stays visible: "{7}" with two arguments is copied
                // as written.
                if (index < values.size()) {
                    out += values[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        // Copies just one character, so a placeholder after a stray brace is still found: "{a{0}"
        // keeps "{a" and then replaces "{0}".
        out += pattern[i++];
    }
    return out;
}

}  // namespace engine
