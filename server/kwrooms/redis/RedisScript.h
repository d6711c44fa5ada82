#pragma once
// A Lua script run atomically by Redis: by its digest once loaded, by its body when Redis has
// lost it (a restart or SCRIPT FLUSH), so that no caller ever sees NOSCRIPT.
#include <string>
#include <vector>

#include "kwrooms/redis/RedisConnection.h"

namespace kwrooms {

class RedisScript {
public:
    explicit RedisScript(std::string body);

    // The script's reply; null when the connection failed. The script takes no KEYS: its
    // arguments are ARGV and it derives its keys from them.
    RedisReply run(RedisConnection& connection, const std::vector<std::string>& args);

private:
    RedisReply evaluate(RedisConnection& connection, const std::string& how, const std::string& script,
                        const std::vector<std::string>& args);

    std::string body_;
    std::string sha_;
};

}  // namespace kwrooms
