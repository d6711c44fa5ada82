#pragma once
// One client's connection: reads one request at a time under the parser's limits and the
// time-outs, runs it on the server's workers, writes the answer and, with keep-alive, reads the
// next. A connection past the server's cap is answered 503 without reaching the API.
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <memory>
#include <optional>
#include <string>

#include "kwservices/Api.h"
#include "kwservices/HttpDecode.h"

namespace kwservices {

class HttpServer;

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(boost::asio::ip::tcp::socket socket, HttpServer& server, bool refused);
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    void start();

private:
    void readRequest();
    void readSome();
    void onRead(const boost::system::error_code& error);
    bool wantsContinue() const;
    void sendContinue();
    void dispatch();
    void respond(ApiResponse response, bool keepAlive);
    void onWrite(const boost::system::error_code& error, bool keepAlive);
    // Ends the connection: the answer already written goes out, what the client still sends is
    // read and dropped for a moment, then the socket closes.
    void close();
    void drain();

    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<HttpParser> parser_;
    std::optional<boost::beast::http::response<boost::beast::http::string_body>> response_;
    HttpServer& server_;
    std::string peer_;
    bool refused_;
    bool started_ = false;    // bytes of this request have come: it runs on the shorter deadline
    bool continued_ = false;  // "100 Continue" has gone out for this request
};

}  // namespace kwservices
