#pragma once
// One blocking connection to Redis with connect and command time-outs, so that a dead or
// unreachable Redis costs a bounded wait and never a hang. Used by the worker thread only.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <hiredis/hiredis.h>

#include "kwrooms/redis/RedisEndpoint.h"

namespace kwrooms {

struct RedisReplyDeleter {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using RedisReply = std::unique_ptr<redisReply, RedisReplyDeleter>;

class RedisConnection {
public:
    RedisConnection(RedisEndpoint endpoint, std::chrono::milliseconds timeout);

    // Connects when not connected; false (the reason in `error()`) when Redis cannot be reached.
    bool open();
    void close() { context_.reset(); }
    bool connected() const { return context_ != nullptr; }
    // The reply, or null when the connection failed (it is then closed). A Redis error reply is
    // a reply: the connection still works.
    RedisReply command(const std::vector<std::string>& args);
    const std::string& error() const { return error_; }
    const RedisEndpoint& endpoint() const { return endpoint_; }

private:
    struct ContextDeleter {
        void operator()(redisContext* context) const { redisFree(context); }
    };
    RedisEndpoint endpoint_;
    std::chrono::milliseconds timeout_;
    std::unique_ptr<redisContext, ContextDeleter> context_;
    std::string error_;
};

}  // namespace kwrooms
