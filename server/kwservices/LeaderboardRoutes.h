#pragma once
// Leaderboards by identifier (only the boards the server is configured with): one best score per
// account, the top of the board, and the caller's own rank with its neighbours.
#include "kwservices/ApiContext.h"

namespace kwservices::leaderboard_routes {

ApiResponse submit(ApiContext& context, const RouteCall& call);
ApiResponse show(ApiContext& context, const RouteCall& call);

}  // namespace kwservices::leaderboard_routes
