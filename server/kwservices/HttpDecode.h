#pragma once
// HTTP as kwservices reads it: the parser's limits, the Beast request turned into an ApiRequest,
// the answer to a request that does not parse, and the whole of it for one request in a buffer
// (decodeRequest), which the fuzz targets drive without a socket.
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/system/error_code.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "kwservices/Api.h"

namespace kwservices {

inline constexpr std::size_t kMaxHeaderBytes = 8 * 1024;
inline constexpr std::size_t kMaxBodyBytes = 16 * 1024;

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;
using HttpParser = boost::beast::http::request_parser<boost::beast::http::string_body>;

// Sets the header and body limits on a fresh parser.
void limitParser(HttpParser& parser);

// `peer` is the connection's address. From a loopback peer (the TLS proxy in front), the last
// address of X-Forwarded-For, the one the proxy saw, stands for the client instead.
ApiRequest toApiRequest(const HttpRequest& message, std::string peer);

// 413 past the body limit, 431 past the header limit, 400 for anything else that does not parse.
ApiResponse parseErrorResponse(const boost::system::error_code& error);

// The first request in `bytes`, or the error response when it does not parse or is incomplete.
std::variant<ApiRequest, ApiResponse> decodeRequest(std::string_view bytes, std::string peer);

}  // namespace kwservices
