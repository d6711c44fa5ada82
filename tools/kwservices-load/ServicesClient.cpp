/*
 * Takes one connection through its set-up and then through measured requests, one at a time.
 * Set-up makes an account and, when the board is read, posts a score and makes extra players while
 * the shared count lasts. After startMeasuring, each answer schedules the next request until
 * stopMeasuring. step_ decides which handler gets an answer, and request_ is kept until then, so
 * that it can be sent again after a wait or on a new connection. fail ends the client for good.
 */
#include "ServicesClient.h"

#include <netinet/in.h>

#include <algorithm>
#include <random>

#include <boost/asio/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include "ServicesWorker.h"

namespace svload {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

constexpr auto kRequestTimeout = std::chrono::seconds(10);
constexpr int kMaxRetryAfterSeconds = 60;
constexpr std::int64_t kPlayPerCommitMs = 1000;

std::uint64_t microsBetween(ServicesClient::Clock::time_point from, ServicesClient::Clock::time_point to) {
    // A negative span is cut to 0 before the cast, which would otherwise wrap it to a huge number.
    return static_cast<std::uint64_t>(
        std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::microseconds>(to - from).count()));
}

// The seconds a 429 asks to wait, 1 when it says nothing readable.
int retryAfterSeconds(const http::response<http::string_body>& response) {
    const auto value = response[http::field::retry_after];
    int seconds = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') return 1;
        // Capping at each digit also keeps a long number from overflowing: "120" goes 1, 12, then
        // 60. A missing header leaves 0, which the last line raises to 1, and a date gives 1 at
        // its first character that is no digit.
        seconds = std::min(kMaxRetryAfterSeconds, seconds * 10 + (c - '0'));
    }
    return std::max(1, seconds);
}

}  // namespace

ServicesClient::ServicesClient(ServicesWorker& worker, int index, const asio::ip::address_v4& source)
    : worker_(worker),
      index_(index),
      source_(source),
      stream_(worker.io()),
      timer_(worker.io()),
      kind_(worker.options().workload == Workload::Reads || (worker.options().workload == Workload::Mixed && index % 2)
                ? RequestKind::LeaderboardRead
                : RequestKind::Save) {
    // The rate is shared by all connections: 200 connections at 50 requests per second give each a
    // period of 4 s. A zero period means that the next request follows the answer at once.
    if (worker.options().rate > 0)
        period_ = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(worker.options().connections / worker.options().rate));
}

void ServicesClient::start() {
    request_ = accountRequest(accountName(worker_.runTag(), index_), worker_.password());
    connect();
}

void ServicesClient::connect() {
    Error error;
    auto& socket = stream_.socket();
    // The stream is reused for every reconnection, and binding a source address needs a newly
    // opened socket.
    if (socket.is_open()) socket.close(error);
    socket.open(asio::ip::tcp::v4(), error);
    if (!error) {
        // The kernel picks the source port by the whole address pair at connect time.
        const int on = 1;
        ::setsockopt(socket.native_handle(), IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
        // The option above must be set before this call, or port 0 would already reserve a port
        // here.
        socket.bind(asio::ip::tcp::endpoint(source_, 0), error);
    }
    if (error) return fail("bind " + source_.to_string() + ": " + error.message());
    stream_.expires_after(kRequestTimeout);
    stream_.async_connect(worker_.server(), [this](const Error& e) { onConnect(e); });
}

void ServicesClient::onConnect(const Error& error) {
    if (error) return fail("connect: " + error.message());
    stream_.socket().set_option(asio::ip::tcp::no_delay(true));
    send();
}

void ServicesClient::send() {
    if (reconnectFirst_) {
        // Cleared before connecting, because onConnect calls send again and would otherwise
        // reconnect without end. Bytes left from the old connection must not be read as part of
        // the next answer.
        reconnectFirst_ = false;
        ++worker_.counters().reconnects;
        buffer_.clear();
        return connect();
    }
    request_.set(http::field::host, worker_.hostHeader());
    // One limit covers both writing the request and reading its answer, as the read does not renew
    // it.
    stream_.expires_after(kRequestTimeout);
    http::async_write(stream_, request_, [this](const Error& error, std::size_t) {
        if (error) {
            if (!reconnected(error)) fail("write: " + error.message());
            return;
        }
        // The read needs an empty message to fill, not the previous answer.
        response_ = {};
        http::async_read(stream_, buffer_, response_, [this](const Error& e, std::size_t) { onRead(e); });
    });
}

bool ServicesClient::reconnected(const Error& error) {
    const bool closedByServer = error == http::error::end_of_stream || error == asio::error::eof ||
                                error == asio::error::connection_reset || error == asio::error::broken_pipe;
    // The pending request is sent again at most once until an answer arrives, and only for a
    // client that finished its set-up; earlier, a dropped connection is a failure. due_ is not
    // moved, so the time lost counts in the latency.
    if (!closedByServer || resent_ || !ready_) return false;
    resent_ = true;
    ++worker_.counters().reconnects;
    buffer_.clear();
    connect();
    return true;
}

void ServicesClient::onRead(const Error& error) {
    if (error) {
        if (!reconnected(error)) fail("read: " + error.message());
        return;
    }
    resent_ = false;
    // Only noted here: the new connection is made when the next request is sent.
    reconnectFirst_ = !response_.keep_alive();
    if (step_ == Step::Measured) return onMeasuredAnswer();
    onSetupAnswer();
}

std::string ServicesClient::setupRequestName() const {
    return std::string(request_.method_string()) + " " + std::string(request_.target());
}

void ServicesClient::onSetupAnswer() {
    const int status = static_cast<int>(response_.result_int());
    worker_.countSetupStatus(status);
    // Comes before the check for 2xx, which would end the client on an answer that only asks it to
    // wait.
    if (status == 429) return retryLater();
    if (status / 100 != 2)
        return fail("set-up: " + setupRequestName() + " answered " + std::to_string(status) + " " + response_.body());
    switch (step_) {
    case Step::Account:
    case Step::PlayerAccount: {
        const std::optional<std::string> token = tokenOf(response_.body());
        if (!token) return fail("set-up: an account's answer holds no token");
        ++worker_.counters().accounts;
        (step_ == Step::Account ? token_ : playerToken_) = *token;
        if (step_ == Step::Account && !worker_.options().readsBoard()) return becomeReady();
        // step_ moves on first, since the next line picks the token by the new step: the client's
        // own for OwnScore, the extra player's for PlayerScore.
        step_ = step_ == Step::Account ? Step::OwnScore : Step::PlayerScore;
        request_ = scoreRequest(step_ == Step::OwnScore ? token_ : playerToken_, worker_.randomScore());
        return send();
    }
    case Step::OwnScore:
    case Step::PlayerScore: ++worker_.counters().scores; return takeExtraPlayer();
    case Step::Measured: return;
    }
}

void ServicesClient::takeExtraPlayer() {
    // fetch_sub returns the value before the subtraction, so each client draws a different one.
    // With 100 connections and 3 left, the draws 3, 2 and 1 give players 102, 101 and 100. The
    // next draw is 0 and ends the set-up; the count goes on below zero, hence the test for 0 or
    // less.
    const int left = worker_.counters().extraPlayers.fetch_sub(1);
    if (left <= 0) return becomeReady();
    step_ = Step::PlayerAccount;
    const int player = worker_.options().connections + left - 1;
    request_ = accountRequest(accountName(worker_.runTag(), player), worker_.password());
    send();
}

void ServicesClient::becomeReady() {
    step_ = Step::Measured;
    ready_ = true;
    ++worker_.counters().ready;
    worker_.setupEnded();
}

void ServicesClient::retryLater() {
    timer_.expires_after(std::chrono::seconds(retryAfterSeconds(response_)));
    timer_.async_wait([this](const Error& error) {
        // request_ and step_ are unchanged, so the same request goes out again. closed_ is checked
        // too, because a handler already queued is not stopped by cancelling the timer.
        if (!error && !closed_) send();
    });
}

void ServicesClient::startMeasuring(Clock::time_point start) {
    if (!ready_ || closed_) return;
    measuring_ = true;
    std::uniform_real_distribution<double> phase(0.0, 1.0);
    // A random part of the period spreads the first requests, which would otherwise leave all
    // connections together. A period of 4 s and a phase of 0.25 give a first request 1 s after the
    // start.
    due_ = start + std::chrono::duration_cast<Clock::duration>(period_ * phase(worker_.random()));
    scheduleNext();
}

void ServicesClient::scheduleNext() {
    if (!measuring_ || closed_) return;
    // A request that is already late goes out at once.
    if (period_ == Clock::duration::zero() || due_ <= Clock::now()) return fire();
    timer_.expires_at(due_);
    timer_.async_wait([this](const Error& error) {
        if (!error) fire();
    });
}

void ServicesClient::fire() {
    if (!measuring_ || closed_) return;
    // Without a period there is no schedule to be late for, so the latency starts at the sending.
    if (period_ == Clock::duration::zero()) due_ = Clock::now();
    if (kind_ == RequestKind::Save) {
        // Counted before use, so the first save carries commit 1 and 1000 ms of play, the third
        // commit 3 and 3000 ms.
        ++commits_;
        request_ = saveRequest(token_, version_, kPlayPerCommitMs * commits_,
                               loadRecord(static_cast<std::uint32_t>(index_), commits_));
    } else {
        request_ = leaderboardRequest(token_);
    }
    send();
}

void ServicesClient::onMeasuredAnswer() {
    const int status = static_cast<int>(response_.result_int());
    // Measured from when the request was due, not from when it was sent. Due at 10.0 s, held back
    // by a slow answer until 10.4 s and answered at 10.5 s, it counts as 500 ms.
    worker_.recordAnswer(kind_, status, microsBetween(due_, Clock::now()));
    if (kind_ == RequestKind::Save && status == 200) {
        if (const std::optional<CommitAnswer> answer = commitAnswerOf(response_.body())) {
            // The next save is built on this version. After an answer other than 200 the old one
            // is kept.
            version_ = answer->version;
            if (answer->keptStored) ++worker_.counters().keptStored;
        } else {
            worker_.tally("a commit's answer holds no save.version");
        }
    }
    if (worker_.options().workload == Workload::Mixed)
        kind_ = kind_ == RequestKind::Save ? RequestKind::LeaderboardRead : RequestKind::Save;
    // Counted from the due time, not from now, so a late client keeps its schedule and sends the
    // overdue requests one after another.
    due_ += period_;
    scheduleNext();
}

// A request already sent is not cancelled: its answer is still recorded, and scheduleNext then
// stops the loop.
void ServicesClient::stopMeasuring() {
    measuring_ = false;
    timer_.cancel();
}

void ServicesClient::fail(const std::string& what) {
    if (closed_) return;
    // Set before the socket is closed, since closing ends a pending operation with an error that
    // leads back here. Only the first failure is tallied.
    closed_ = true;
    worker_.tally(what);
    timer_.cancel();
    // setupEnded is called only for a client that was not ready, as becomeReady has already called
    // it for the others.
    if (ready_) {
        ++worker_.counters().closedEarly;
    } else {
        ++worker_.counters().setupFailed;
        worker_.setupEnded();
    }
    Error ignored;
    stream_.socket().close(ignored);
}

}  // namespace svload
