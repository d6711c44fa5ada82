/*
 * Converts HTTP into the ApiRequest that the API takes, and parse failures into error responses.
 * The conversion is shared by the socket session, which feeds its own parser, and by
 * decodeRequest, which runs a parser over a buffer; both apply limitParser first so that they
 * accept the same sizes.
 */
#include "kwservices/HttpDecode.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/beast/http/error.hpp>
#include <nlohmann/json.hpp>

#include <utility>

#include "kwservices/ApiContext.h"

namespace kwservices {
namespace {

namespace http = boost::beast::http;

bool isLoopback(const std::string& address) {
    boost::system::error_code bad;
    const auto parsed = boost::asio::ip::make_address(address, bad);
    // Text that is not an address, such as the "unknown" a session uses when it cannot read its
    // peer, counts as not loopback.
    return !bad && parsed.is_loopback();
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The client's address: the proxy's last X-Forwarded-For entry when the proxy is on loopback and
// the entry is an address, else the connection's peer.
std::string clientAddress(const HttpRequest& message, std::string peer) {
    const auto forwarded = message.find("X-Forwarded-For");
    // The header is believed only from a loopback peer, since a client connecting directly could
    // write anything in it.
    if (forwarded == message.end() || !isLoopback(peer)) return peer;
    const std::string_view list(forwarded->value().data(), forwarded->value().size());
    // A list "a, b, c" gives "c"; without a comma the whole value is the entry.
    const std::size_t comma = list.rfind(',');
    const std::string last(trimmed(comma == std::string_view::npos ? list : list.substr(comma + 1)));
    boost::system::error_code bad;
    const auto address = boost::asio::ip::make_address(last, bad);
    // Printing the parsed address gives different spellings of one address the same text, so they
    // share one rate-limit key.
    return bad ? peer : address.to_string();
}

}  // namespace

void limitParser(HttpParser& parser) {
    parser.header_limit(static_cast<std::uint32_t>(kMaxHeaderBytes));
    parser.body_limit(kMaxBodyBytes);
}

ApiRequest toApiRequest(const HttpRequest& message, std::string peer) {
    ApiRequest request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    // Beast gives an empty value for an absent field, so a missing header arrives as an empty
    // string.
    request.authorization = std::string(message[http::field::authorization]);
    request.contentType = std::string(message[http::field::content_type]);
    request.body = message.body();
    request.peer = clientAddress(message, std::move(peer));
    return request;
}

ApiResponse parseErrorResponse(const boost::system::error_code& error) {
    if (error == http::error::body_limit) return errorResponse(413, "the body is too big");
    if (error == http::error::header_limit) return errorResponse(431, "the header is too big");
    return errorResponse(400, "malformed HTTP request");
}

std::variant<ApiRequest, ApiResponse> decodeRequest(std::string_view bytes, std::string peer) {
    HttpParser parser;
    limitParser(parser);
    // Without eager, put stops once the header is parsed instead of going on into the body.
    parser.eager(true);
    boost::system::error_code error;
    while (!parser.is_done() && !bytes.empty()) {
        const std::size_t used = parser.put(boost::asio::buffer(bytes.data(), bytes.size()), error);
        // Running out of input is no parse error here; the check after the loop answers it as
        // incomplete.
        if (error == http::error::need_more) break;
        if (error) return parseErrorResponse(error);
        // Guards against looping forever when the parser takes nothing.
        if (used == 0) break;
        bytes.remove_prefix(used);
    }
    if (!parser.is_done()) return errorResponse(400, "incomplete HTTP request");
    return toApiRequest(parser.get(), std::move(peer));
}

}  // namespace kwservices
