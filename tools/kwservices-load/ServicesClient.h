#pragma once
// One simulated player on one keep-alive HTTP connection: it connects from its source address,
// creates its account (and, for a run that reads the board, posts its score and those of the
// extra players it takes on), then sends its measured requests one at a time, each as soon as the
// last is answered or on the run's schedule. It runs on its worker's thread only.
#include <chrono>
#include <cstdint>
#include <string>

#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include "ServicesRequests.h"

namespace svload {

class ServicesWorker;

class ServicesClient {
public:
    using Clock = std::chrono::steady_clock;

    ServicesClient(ServicesWorker& worker, int index, const boost::asio::ip::address_v4& source);

    void start();
    // The first request goes at a random point of the first period after `start`, so that paced
    // connections spread over the period instead of sending in waves.
    void startMeasuring(Clock::time_point start);
    void stopMeasuring();

private:
    using Error = boost::system::error_code;
    enum class Step { Account, OwnScore, PlayerAccount, PlayerScore, Measured };

    void connect();
    void onConnect(const Error& error);
    void send();
    void onRead(const Error& error);
    void onSetupAnswer();
    void takeExtraPlayer();
    void becomeReady();
    void retryLater();
    void fire();
    void onMeasuredAnswer();
    void scheduleNext();
    void fail(const std::string& what);
    // Whether a failed request was sent again on a new connection: a server may close a
    // keep-alive connection that waited idle through a long set-up, as any client then expects.
    bool reconnected(const Error& error);
    std::string setupRequestName() const;

    ServicesWorker& worker_;
    int index_;
    boost::asio::ip::address_v4 source_;
    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    Request request_;
    boost::beast::http::response<boost::beast::http::string_body> response_;
    boost::asio::steady_timer timer_;
    Step step_ = Step::Account;
    std::string token_;
    std::string playerToken_;
    std::int64_t version_ = 0;
    std::uint32_t commits_ = 0;
    RequestKind kind_ = RequestKind::Save;
    Clock::duration period_{};
    Clock::time_point due_{};  // when the request in flight was due: its latency starts there
    bool ready_ = false;
    bool measuring_ = false;
    bool resent_ = false;
    bool reconnectFirst_ = false;  // the last answer closed the connection
    bool closed_ = false;
};

}  // namespace svload
