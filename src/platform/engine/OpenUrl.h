#pragma once
// Opening a web page from the game (the store page, the privacy policy): only plain web addresses
// leave the game, so that a damaged configuration can never make the device open a file or run
// something.
#include <string>

namespace engine {

// An "http://" or "https://" address with a host, no spaces or control characters, at most 2048
// bytes.
bool isWebAddress(const std::string& url);

// Hands the address to the current engine's backend; every outcome is logged. False when it was
// refused or no browser took it.
bool openUrl(const std::string& url);

}  // namespace engine
