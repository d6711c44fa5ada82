/*
 * Turns tickets into authenticated text and back. Signing joins the fields with newlines, then
 * encodes the payload and its MAC separately on either side of a dot. Opening decodes both halves
 * and compares the MAC before it splits the payload or reads a field, so the parsing below it only
 * sees text signed with the same key.
 */
#include "kwrooms/redis/TicketSigner.h"

#include <sodium.h>

#include <array>
#include <charconv>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kwrooms {

namespace {

constexpr int kBase64 = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
constexpr std::size_t kMaxTicketBytes = 1024;  // far above any ticket this signer makes
constexpr const char* kVersion = "1";

const unsigned char* bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

std::string toBase64(const std::string& binary) {
    // The length from libsodium includes the terminating zero: a 32-byte MAC takes 43 characters,
    // so 44 here.
    std::string text(sodium_base64_encoded_len(binary.size(), kBase64), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes(binary), binary.size(), kBase64);
    text.resize(text.size() - 1);  // the terminating zero
    return text;
}

std::optional<std::string> fromBase64(const std::string& text) {
    // Decoded data is never longer than its base64 text, so this buffer is large enough; it is cut
    // to the real length afterwards.
    std::string binary(text.size(), '\0');
    std::size_t length = 0;
    // With no characters to ignore and no end pointer, the call fails on any foreign or left-over
    // character instead of stopping there.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(binary.data()), binary.size(), text.data(), text.size(),
                          nullptr, &length, nullptr, kBase64) != 0)
        return std::nullopt;
    binary.resize(length);
    return binary;
}

// Splits "a\nb\nc..." into its first `count` - 1 lines and the rest, which may hold newlines.
std::vector<std::string> fields(const std::string& text, std::size_t count) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // With a count of 5, "1\nn1\n1700\nab\nx\ny" gives "1", "n1", "1700", "ab" and "x\ny". Too few
    // newlines give an empty list, which the caller sees by its size.
    while (parts.size() + 1 < count) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) return {};
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::optional<std::int64_t> number(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one positive number: "12x" stops early, an overflow sets the error,
    // and zero is refused.
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

}  // namespace

TicketSigner::TicketSigner(std::string key) : key_(std::move(key)) {
    // libsodium returns 1 when it is already started, so several signers can exist; only a
    // negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

// Unlike a plain fill of memory about to be freed, sodium_memzero is not optimised away.
TicketSigner::~TicketSigner() { sodium_memzero(key_.data(), key_.size()); }

// Node and nonce must hold no newline, because open() cuts the payload at its first four.
std::string TicketSigner::sign(const Ticket& ticket) const {
    // The room comes last: it is the one field that may hold a newline.
    const std::string payload = std::string(kVersion) + "\n" + ticket.node + "\n" + std::to_string(ticket.expiresMs) +
                                "\n" + ticket.nonce + "\n" + ticket.room;
    return toBase64(payload) + "." + toBase64(mac(payload));
}

std::optional<Ticket> TicketSigner::open(const std::string& text) const {
    if (text.size() > kMaxTicketBytes) return std::nullopt;
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos) return std::nullopt;
    const auto payload = fromBase64(text.substr(0, dot));
    const auto tag = fromBase64(text.substr(dot + 1));
    // The size must be checked first, as crypto_verify_32 reads exactly 32 bytes from each side.
    if (!payload || !tag || tag->size() != crypto_auth_hmacsha256_BYTES) return std::nullopt;
    if (crypto_verify_32(bytes(*tag), bytes(mac(*payload))) != 0) return std::nullopt;
    const std::vector<std::string> parts = fields(*payload, 5);
    if (parts.size() != 5 || parts[0] != kVersion) return std::nullopt;
    const auto expires = number(parts[2]);
    if (!expires || parts[1].empty() || parts[3].empty() || parts[4].empty()) return std::nullopt;
    return Ticket{parts[4], parts[1], *expires, parts[3]};
}

std::string TicketSigner::newNonce() {
    std::array<unsigned char, 16> random{};
    randombytes_buf(random.data(), random.size());
    // Two digits for each of 16 bytes and a terminating zero make 33; the zero is popped below.
    std::string hex(random.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), random.data(), random.size());
    hex.pop_back();
    return hex;
}

std::string TicketSigner::mac(const std::string& payload) const {
    crypto_auth_hmacsha256_state state;
    std::string tag(crypto_auth_hmacsha256_BYTES, '\0');
    // The multi-part calls accept a key of any length, where the one-shot crypto_auth_hmacsha256
    // takes exactly 32 bytes.
    crypto_auth_hmacsha256_init(&state, bytes(key_), key_.size());
    crypto_auth_hmacsha256_update(&state, bytes(payload), payload.size());
    crypto_auth_hmacsha256_final(&state, reinterpret_cast<unsigned char*>(tag.data()));
    // The state is derived from the key, so it is wiped too.
    sodium_memzero(&state, sizeof state);
    return tag;
}

}  // namespace kwrooms
