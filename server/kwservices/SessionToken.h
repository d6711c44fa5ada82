#pragma once
// Session tokens: 256 random bits sent as 64 lowercase hex digits. The server keeps only their
// BLAKE2b hash, so a copy of the store signs no one in.
#include <string>
#include <string_view>

namespace kwservices {

// A fresh token from the system's random source.
std::string newSessionToken();
// 64 lowercase hex digits, nothing else.
bool isSessionTokenForm(std::string_view token);
// The hash the store knows the session by: 32 bytes of BLAKE2b, as 64 hex digits.
std::string sessionTokenHash(std::string_view token);

}  // namespace kwservices
