// Phrase files come from the data folder, which a player or a mod may edit: any bytes as the
// English phrase file must load (or be skipped) and look up without fault.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/locale/Localization.h"
#include "support/TempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    spdlog::set_level(spdlog::level::off);  // a damaged file logs a line per run otherwise
    const test::TempFolder folder("kw-locale-fuzz");
    {
        std::ofstream out(folder.path() / "en.json", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Localization locale;
    locale.load(folder.path().string());
    for (const char* language : {"en", "fr"}) {
        locale.setLanguage(language);
        for (const char* phrase : {"placeUnits", "playerWins", "crateNotif", ""}) {
            locale.get(phrase);
            locale.format(phrase, {"1", "{0}", ""});
        }
    }
    return 0;
}
