#pragma once
// A request refused on its way through a route: thrown by the checks deep in a handler so that the
// handler itself reads as the path that succeeds; Api::handle turns it into the error response.
#include <string>
#include <utility>
#include <vector>

namespace kwservices {

struct ApiError {
    int status;
    std::string message;
    std::vector<std::pair<std::string, std::string>> headers{};
};

}  // namespace kwservices
