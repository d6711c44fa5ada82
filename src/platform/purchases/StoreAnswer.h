#pragma once
// How the sandbox store answers a Buy: as a real payment would succeed, be cancelled, fail, or
// wait a few seconds for approval and then succeed. Set by the preference "storeAnswer" or, for
// one run, by the command line.
#include <optional>
#include <string>

namespace engine {

enum class StoreAnswer { Success, Cancelled, Failed, Pending };

struct StoreAnswers {
    // "success", "cancelled", "failed" or "pending"; anything else is none.
    static std::optional<StoreAnswer> named(const std::string& name);
    static const char* nameOf(StoreAnswer answer);
};

}  // namespace engine
