#pragma once
// Accounts and sessions: create an account, sign in, sign out, who am I.
#include "kwservices/ApiContext.h"

namespace kwservices::account_routes {

ApiResponse createAccount(ApiContext& context, const RouteCall& call);
ApiResponse signIn(ApiContext& context, const RouteCall& call);
ApiResponse signOut(ApiContext& context, const RouteCall& call);
ApiResponse me(ApiContext& context, const RouteCall& call);

}  // namespace kwservices::account_routes
