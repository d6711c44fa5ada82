/*
 * Sends HTTP requests over one TCP connection and waits for each answer. The verb methods build a
 * body and headers for send(), which writes the request text; exchange() connects if needed,
 * writes the bytes and parses one reply. Each step starts an asynchronous operation with a
 * deadline on the stream and then runs the io_context until its handler has been called. A failure
 * comes back as a reply with status 0 instead of an exception.
 */
#include "support/HttpTestClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>

namespace test {
namespace {

namespace http = boost::beast::http;

// Null means no body at all, not the JSON text "null"; send() then leaves out the content type.
std::string jsonBody(const nlohmann::json& body) { return body.is_null() ? std::string() : body.dump(); }

HttpTestClient::Headers bearer(const std::string& token) {
    if (token.empty()) return {};
    return {{"Authorization", "Bearer " + token}};
}

}  // namespace

nlohmann::json HttpReply::json() const { return nlohmann::json::parse(body, nullptr, false); }

std::string HttpReply::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (boost::beast::iequals(key, name)) return value;
    return {};
}

HttpTestClient::HttpTestClient(std::uint16_t port, std::chrono::milliseconds timeout)
    : port_(port), timeout_(timeout), stream_(io_) {}

// A context that has run out of work stays stopped, and run() would return at once without
// restart(). The time limit comes from the expires_after() that callers set beforehand.
void HttpTestClient::runFor() {
    io_.restart();
    io_.run();
}

bool HttpTestClient::connect() {
    if (stream_.socket().is_open()) return true;
    // Bytes left over from an earlier connection would otherwise be parsed as the start of the
    // next answer.
    buffer_.clear();
    boost::system::error_code result = boost::asio::error::timed_out;
    stream_.expires_after(timeout_);
    stream_.async_connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), port_),
                          [&](const boost::system::error_code& error) { result = error; });
    runFor();
    // Closing makes is_open() false again, so the next call makes a new attempt instead of
    // reporting success.
    if (result) stream_.close();
    return !result;
}

HttpReply HttpTestClient::exchange(const std::string& bytes, bool retry) {
    // A kept-alive connection the server has since closed fails at once: try a new one, once.
    const bool reused = stream_.socket().is_open();
    HttpReply reply;
    if (!connect()) return {0, "cannot connect", {}, true};
    boost::system::error_code result;
    stream_.expires_after(timeout_);
    boost::asio::async_write(stream_, boost::asio::buffer(bytes),
                             [&](const boost::system::error_code& error, std::size_t) { result = error; });
    runFor();
    http::response_parser<http::string_body> parser;
    // Caps an answer's body at 16 MiB (1 << 24 = 16,777,216 bytes); a longer one ends in a read
    // error.
    parser.body_limit(std::size_t{1} << 24);
    if (!result) {
        // The read gets a full time-out of its own, whatever the write has used up.
        stream_.expires_after(timeout_);
        http::async_read(stream_, buffer_, parser,
                         [&](const boost::system::error_code& error, std::size_t) { result = error; });
        runFor();
    }
    if (result) {
        stream_.close();
        // Sends again only if the connection was an old one and not a byte of an answer arrived.
        // Passing false stops a second repeat.
        if (reused && retry && !parser.got_some()) return exchange(bytes, false);
        return {0, result.message(), {}, true};
    }
    const auto& message = parser.get();
    reply.status = static_cast<int>(message.result_int());
    reply.body = message.body();
    for (const auto& field : message) reply.headers.emplace_back(field.name_string(), field.value());
    // When the answer rules out keep-alive, closing our end makes the next exchange connect anew.
    reply.closed = !message.keep_alive();
    if (reply.closed) stream_.close();
    return reply;
}

HttpReply HttpTestClient::send(const std::string& method, const std::string& target, const std::string& body,
                               const Headers& headers) {
    std::string bytes = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const auto& [name, value] : headers) bytes += name + ": " + value + "\r\n";
    if (!body.empty()) bytes += "Content-Type: application/json\r\n";
    // A POST or PUT without a body still states a length of 0, while an empty GET or DELETE has no
    // such header. The body {"a":1} gives a length of 7.
    if (!body.empty() || method == "POST" || method == "PUT")
        bytes += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    bytes += "\r\n" + body;
    return exchange(bytes);
}

HttpReply HttpTestClient::get(const std::string& target, const std::string& token) {
    return send("GET", target, {}, bearer(token));
}

HttpReply HttpTestClient::post(const std::string& target, const nlohmann::json& body, const std::string& token) {
    return send("POST", target, jsonBody(body), bearer(token));
}

HttpReply HttpTestClient::put(const std::string& target, const nlohmann::json& body, const std::string& token) {
    return send("PUT", target, jsonBody(body), bearer(token));
}

HttpReply HttpTestClient::remove(const std::string& target, const std::string& token) {
    return send("DELETE", target, {}, bearer(token));
}

// The bytes skip send(), so the caller supplies the headers and blank line, but the single repeat
// on a stale connection still applies.
HttpReply HttpTestClient::raw(const std::string& bytes) { return exchange(bytes); }

}  // namespace test
