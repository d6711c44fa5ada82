#include "kwservices/Api.h"

namespace kwservices {

struct Api::State {};

Api::Api(Store&, ApiOptions) : state_(std::make_unique<State>()) {}
Api::~Api() = default;

ApiResponse Api::handle(const ApiRequest&) { return {503, R"({"error":"not built yet"})", {}}; }

}  // namespace kwservices
