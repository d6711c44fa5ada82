#pragma once
// The replay file: a JSON text (docs/replay-format.md). Reading takes outside input, so every
// field is checked and anything unusable is refused with a ReplayError saying what and where.
#include <filesystem>
#include <string>

#include "battle/ReplayRecord.h"

class ReplayFile {
public:
    // Files far larger than a long battle's are refused unread.
    static constexpr std::uintmax_t kMaxBytes = 4u << 20;

    static std::string encode(const ReplayRecord& record);
    static ReplayRecord decode(const std::string& text);
    static ReplayRecord read(const std::filesystem::path& path);
    // False when the file could not be written whole.
    static bool write(const std::filesystem::path& path, const ReplayRecord& record);
};
