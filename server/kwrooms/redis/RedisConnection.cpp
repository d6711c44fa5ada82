/*
 * Wraps a hiredis context that exists only while the connection is usable. open() creates it; a
 * failed exchange in command() destroys it, after which commands return null until open() is
 * called again.
 */
#include "kwrooms/redis/RedisConnection.h"

#include <sys/time.h>

#include <utility>

namespace kwrooms {

namespace {

// Splits into seconds and microseconds: 2500 ms gives 2 s and 500,000 µs.
timeval toTimeval(std::chrono::milliseconds duration) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(duration.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((duration.count() % 1000) * 1000);
    return tv;
}

}  // namespace

RedisConnection::RedisConnection(RedisEndpoint endpoint, std::chrono::milliseconds timeout)
    : endpoint_(std::move(endpoint)), timeout_(timeout) {}

bool RedisConnection::open() {
    if (context_) return true;
    context_.reset(redisConnectWithTimeout(endpoint_.host.c_str(), endpoint_.port, toTimeval(timeout_)));
    // hiredis returns null only when it cannot allocate; other failures come back in the context's
    // `err`.
    if (!context_) {
        error_ = "out of memory";
        return false;
    }
    if (context_->err != 0 || redisSetTimeout(context_.get(), toTimeval(timeout_)) != REDIS_OK) {
        // Copied before the reset, as the text lives inside the context.
        error_ = context_->errstr;
        context_.reset();
        return false;
    }
    return true;
}

RedisReply RedisConnection::command(const std::vector<std::string>& args) {
    if (!context_) return nullptr;
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    argv.reserve(args.size());
    lengths.reserve(args.size());
    for (const std::string& arg : args) {
        argv.push_back(arg.data());
        // Explicit lengths let arguments hold any bytes, zeros included. The pointers refer to
        // `args`, which outlives the call.
        lengths.push_back(arg.size());
    }
    RedisReply reply(static_cast<redisReply*>(
        redisCommandArgv(context_.get(), static_cast<int>(argv.size()), argv.data(), lengths.data())));
    if (!reply) {
        // hiredis leaves the context unusable after a failed exchange (time-out, reset, EOF).
        error_ = context_->err != 0 ? context_->errstr : "no reply";
        context_.reset();
    }
    return reply;
}

}  // namespace kwrooms
