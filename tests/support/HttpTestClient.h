#pragma once
// A small blocking HTTP/1.1 client for tests of kwservices: one keep-alive connection to a
// loopback port, opened again when the server has closed it, and a time-out on every exchange.
#include <boost/asio/io_context.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test {

struct HttpReply {
    int status = 0;  // 0: no answer (the error is in `body`)
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool closed = false;  // the server ended the connection after this answer

    // The body as JSON; a discarded value when it is not JSON.
    nlohmann::json json() const;
    // The value of the first header of that name (case-insensitive), "" when there is none.
    std::string header(const std::string& name) const;
};

class HttpTestClient {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    explicit HttpTestClient(std::uint16_t port, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    HttpReply send(const std::string& method, const std::string& target, const std::string& body = {},
                   const Headers& headers = {});
    // With "Authorization: Bearer <token>" when `token` is not empty and a JSON body when there is one.
    HttpReply get(const std::string& target, const std::string& token = {});
    HttpReply post(const std::string& target, const nlohmann::json& body, const std::string& token = {});
    HttpReply put(const std::string& target, const nlohmann::json& body, const std::string& token = {});
    HttpReply remove(const std::string& target, const std::string& token = {});
    // Bytes written as they are, then one answer read.
    HttpReply raw(const std::string& bytes);
    // True once a connection is open (the server accepts).
    bool connect();

private:
    HttpReply exchange(const std::string& bytes, bool retry = true);
    void runFor();

    std::uint16_t port_;
    std::chrono::milliseconds timeout_;
    boost::asio::io_context io_;
    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
};

}  // namespace test
