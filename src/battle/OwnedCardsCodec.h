#pragma once
// The stored form of the owned cards ("poca"): one entry per card id, card 0 first, joined with
// the character '5'. An entry owns its card only when it is that card's marker, so a damaged or
// edited string can lose cards but never grant one that was not bought.
#include <array>
#include <string>

namespace ownedcards {

constexpr int kCardCount = 16;
constexpr char kSeparator = '5';
using Entries = std::array<std::string, kCardCount>;

// What a stored string held: the entry of each card id, and whether it had the expected shape
// (sixteen entries, each a marker or "0" or empty). An entry of any other form reads as "0" (not
// owned), and entries past the sixteenth are dropped without being read, so a huge string costs
// no more than its first sixteen entries.
struct Decoded {
    Entries entries{};
    bool wellFormed = true;
};

// The marker that owns card `id`: "1" for card 0, else the decimal id x multiplier.
std::string markerOf(int id, int multiplier);
// The card id a marker value stands for (its value / multiplier), -1 when it stands for none.
int cardOfMarkerValue(int markerValue, int multiplier);
Decoded decode(const std::string& stored, int multiplier);
std::string encode(const Entries& entries);
// The stored form of a first run: sixteen entries "0".
std::string noneOwned();

}  // namespace ownedcards
