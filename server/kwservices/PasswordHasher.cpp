/*
 * Hashes and checks passwords with libsodium at a cost fixed by the constructor. The constructor
 * starts the library, picks the limits and then hashes random bytes into dummy_, which verifyNone
 * sends through the same verify as a real hash. An encoded hash carries its own salt and cost, so
 * verify needs no limits and hashes made at another cost level still check.
 */
#include "kwservices/PasswordHasher.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace kwservices {

PasswordHasher::PasswordHasher(const std::string& cost) {
    // sodium_init returns 1 when the library is already running, so only a negative result is a
    // failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium does not start");
    if (cost == "min") {
        opsLimit_ = crypto_pwhash_OPSLIMIT_MIN;
        memLimit_ = crypto_pwhash_MEMLIMIT_MIN;
    } else if (cost == "interactive") {
        opsLimit_ = crypto_pwhash_OPSLIMIT_INTERACTIVE;
        memLimit_ = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    } else if (cost == "moderate") {
        opsLimit_ = crypto_pwhash_OPSLIMIT_MODERATE;
        memLimit_ = crypto_pwhash_MEMLIMIT_MODERATE;
    } else {
        throw std::invalid_argument("unknown hash cost \"" + cost + "\" (min, interactive or moderate)");
    }
    std::array<char, 32> random{};
    randombytes_buf(random.data(), random.size());
    // hash() reads both limits, so this has to follow the choice of cost above.
    dummy_ = hash({random.data(), random.size()});
}

std::string PasswordHasher::hash(std::string_view password) const {
    std::array<char, crypto_pwhash_STRBYTES> encoded{};
    if (crypto_pwhash_str_alg(encoded.data(), password.data(), password.size(), opsLimit_, memLimit_,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory for a password hash");
    // The encoded form ends at a NUL within the array, and the string is built up to it, without
    // the padding.
    return encoded.data();
}

bool PasswordHasher::verify(const std::string& encodedHash, std::string_view password) const {
    return crypto_pwhash_str_verify(encodedHash.c_str(), password.data(), password.size()) == 0;
}

void PasswordHasher::verifyNone(std::string_view password) const { (void)verify(dummy_, password); }

}  // namespace kwservices
