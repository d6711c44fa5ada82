#pragma once
// Argon2id password hashes in libsodium's encoded form, at one of its cost levels. An unknown
// name is checked against a dummy hash of the same cost, so that a wrong name and a wrong
// password take the same time and cannot be told apart.
#include <cstddef>
#include <string>
#include <string_view>

namespace kwservices {

class PasswordHasher {
public:
    // `cost`: "min" (tests only), "interactive" or "moderate"; throws std::invalid_argument on
    // anything else.
    explicit PasswordHasher(const std::string& cost);

    // Throws std::runtime_error when the system has not the memory the cost asks for.
    std::string hash(std::string_view password) const;
    bool verify(const std::string& encodedHash, std::string_view password) const;
    // Costs one verification and fails.
    void verifyNone(std::string_view password) const;

private:
    unsigned long long opsLimit_ = 0;
    std::size_t memLimit_ = 0;
    std::string dummy_;
};

}  // namespace kwservices
