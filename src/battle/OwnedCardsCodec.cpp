/*
 * Converts between the stored card string and a fixed array with one entry per card id. decode()
 * walks the string by separator, accepts an entry only when it is empty, "0" or that id's own
 * marker, and replaces others by "0" while clearing wellFormed; encode() joins the array
 * unchanged.
 */
#include "battle/OwnedCardsCodec.h"

#include <cstddef>

namespace ownedcards {

namespace {

// No marker is longer; a longer entry is not copied.
constexpr std::size_t kLongestEntry = 12;

bool isKnownEntry(const std::string& entry, int id, int multiplier) {
    return entry.empty() || entry == "0" || entry == markerOf(id, multiplier);
}

}  // namespace

// Card 0 times the multiplier would be "0", the entry noneOwned() writes, so it gets "1" instead;
// with multiplier 7, card 3 gets "21".
std::string markerOf(int id, int multiplier) { return id == 0 ? "1" : std::to_string(id * multiplier); }

int cardOfMarkerValue(int markerValue, int multiplier) {
    // Testing the multiplier first keeps the remainder from dividing by zero.
    if (multiplier <= 0 || markerValue < 0 || markerValue % multiplier != 0) return -1;
    const int id = markerValue / multiplier;
    return id < kCardCount ? id : -1;
}

Decoded decode(const std::string& stored, int multiplier) {
    Decoded out;
    std::size_t begin = 0;
    int id = 0;
    for (; id < kCardCount; ++id) {
        const std::size_t end = stored.find(kSeparator, begin);
        const std::size_t length = (end == std::string::npos ? stored.size() : end) - begin;
        std::string& entry = out.entries[static_cast<std::size_t>(id)];
        if (length <= kLongestEntry) entry.assign(stored, begin, length);
        if (length > kLongestEntry || !isKnownEntry(entry, id, multiplier)) {
            entry.assign(1, '0');
            out.wellFormed = false;
        }
        // Exactly sixteen entries leave here with id 15; with more, the loop runs on to 16.
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    // Fewer than sixteen entries, or more: the string was not written by this game.
    if (id != kCardCount - 1) out.wellFormed = false;
    return out;
}

std::string encode(const Entries& entries) {
    std::string out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out += kSeparator;
        out += entries[i];
    }
    return out;
}

std::string noneOwned() {
    Entries zeros;
    zeros.fill("0");
    return encode(zeros);
}

}  // namespace ownedcards
