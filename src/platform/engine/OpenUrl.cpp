/*
 * Decides whether a string is a web address and, if so, passes it to the current engine's backend.
 * The check works on raw bytes, without decoding or changing the address.
 */
#include "platform/engine/OpenUrl.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include <spdlog/spdlog.h>

#include "platform/backend/Backend.h"
#include "platform/engine/Engine.h"

namespace engine {

namespace {

constexpr std::size_t kMaxUrlBytes = 2048;

// The address past its scheme, or nothing when the scheme is not a web one.
std::string_view afterScheme(std::string_view url) {
    for (std::string_view scheme : {"https://", "http://"})
        if (url.starts_with(scheme)) return url.substr(scheme.size());
    return {};
}

bool plainCharacter(char c) {
    // Where char is signed, bytes from 0x80 up would be negative and fail; as unsigned they pass,
    // which admits UTF-8 text.
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte != 0x7f;
}

}  // namespace

bool isWebAddress(const std::string& url) {
    if (url.size() > kMaxUrlBytes || !std::all_of(url.begin(), url.end(), plainCharacter)) return false;
    const std::string_view rest = afterScheme(url);
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    return !host.empty();
}

bool openUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        spdlog::warn("Not opened, not a web address: '{}'", url.substr(0, 200));
        return false;
    }
    if (Engine::current().backend().openUrl(url)) {
        spdlog::info("Opened {} in the browser", url);
        return true;
    }
    spdlog::info("No browser to open {}", url);
    return false;
}

}  // namespace engine
