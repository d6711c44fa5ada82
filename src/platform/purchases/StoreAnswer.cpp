/*
 * Converts store answers to their lower-case names and back. Parsing compares against the strings
 * that nameOf returns, so both directions share the same spellings.
 */
#include "platform/purchases/StoreAnswer.h"

#include <array>

namespace engine {

const char* StoreAnswers::nameOf(StoreAnswer answer) {
    switch (answer) {
    case StoreAnswer::Success: return "success";
    case StoreAnswer::Cancelled: return "cancelled";
    case StoreAnswer::Failed: return "failed";
    case StoreAnswer::Pending: return "pending";
    }
    return "success";
}

std::optional<StoreAnswer> StoreAnswers::named(const std::string& name) {
    constexpr std::array<StoreAnswer, 4> all{StoreAnswer::Success, StoreAnswer::Cancelled, StoreAnswer::Failed,
                                             StoreAnswer::Pending};
    // The match is exact, so "Success" gives nullopt. A new answer must join this array to be
    // recognised.
    for (StoreAnswer a : all)
        if (name == nameOf(a)) return a;
    return std::nullopt;
}

}  // namespace engine
