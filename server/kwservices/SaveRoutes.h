#pragma once
// An account's saved games: list, read, commit (with the conflict rule of a stale version), delete.
// Every route works on the token's account only, so a name never reaches another account's save.
#include "kwservices/ApiContext.h"

namespace kwservices::save_routes {

// Descriptions longer than this are refused; the game's are a few words.
inline constexpr std::size_t kMaxDescriptionBytes = 256;

ApiResponse list(ApiContext& context, const RouteCall& call);
ApiResponse load(ApiContext& context, const RouteCall& call);
ApiResponse commit(ApiContext& context, const RouteCall& call);
ApiResponse remove(ApiContext& context, const RouteCall& call);

}  // namespace kwservices::save_routes
