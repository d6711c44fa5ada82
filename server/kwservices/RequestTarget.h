#pragma once
// A request's target split into its path's segments and its query's parameters. Nothing is
// percent-decoded: no name of the API needs an escape, so an escaped one is simply out of form.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kwservices {

class RequestTarget {
public:
    explicit RequestTarget(std::string_view target);

    // "/v1/saves/slot" → {"v1", "saves", "slot"}; empty when the target is not a path.
    const std::vector<std::string>& segments() const { return segments_; }
    // The last value given for `name`, if any.
    std::optional<std::string> parameter(std::string_view name) const;

private:
    std::vector<std::string> segments_;
    std::vector<std::pair<std::string, std::string>> parameters_;
};

}  // namespace kwservices
