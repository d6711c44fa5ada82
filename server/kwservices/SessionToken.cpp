/*
 * Makes session tokens, tests their form and derives the hash they are stored under. Token and
 * hash are both 32 bytes written by hexOf as 64 digits, so a hash passes isSessionTokenForm too
 * and callers must keep the two apart.
 */
#include "kwservices/SessionToken.h"

#include <sodium.h>

#include <algorithm>
#include <array>

namespace kwservices {
namespace {

constexpr std::size_t kTokenBytes = 32;

std::string hexOf(const std::array<unsigned char, kTokenBytes>& bytes) {
    // sodium_bin2hex also writes a terminating NUL, hence the extra character; the returned string
    // leaves it out.
    std::array<char, kTokenBytes * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    return {hex.data(), kTokenBytes * 2};
}

}  // namespace

std::string newSessionToken() {
    std::array<unsigned char, kTokenBytes> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return hexOf(bytes);
}

bool isSessionTokenForm(std::string_view token) {
    // Uppercase digits are refused because the hash is taken over the text: the same bytes in
    // another case would hash differently.
    return token.size() == kTokenBytes * 2 && std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string sessionTokenHash(std::string_view token) {
    std::array<unsigned char, kTokenBytes> digest{};
    // Hashes the 64 digits as sent, not the 32 bytes they encode. No key or salt goes in, so a
    // token gives the same hash each time and can be looked up by it; changing this would leave
    // stored sessions unreachable.
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return hexOf(digest);
}

}  // namespace kwservices
