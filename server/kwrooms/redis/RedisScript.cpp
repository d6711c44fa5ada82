/*
 * Runs a script by digest where it can and by full text where it must. The digest is fetched on
 * the first run and kept for later ones.
 */
#include "kwrooms/redis/RedisScript.h"

#include <string_view>
#include <utility>

namespace kwrooms {

namespace {

bool isNoScript(const redisReply& reply) {
    return reply.type == REDIS_REPLY_ERROR && std::string_view(reply.str, reply.len).starts_with("NOSCRIPT");
}

}  // namespace

RedisScript::RedisScript(std::string body) : body_(std::move(body)) {}

RedisReply RedisScript::run(RedisConnection& connection, const std::vector<std::string>& args) {
    if (sha_.empty()) {
        RedisReply loaded = connection.command({"SCRIPT", "LOAD", body_});
        if (!loaded) return nullptr;
        // If Redis refuses the load, the digest stays empty: this run sends the body, and the next
        // one tries loading again.
        if (loaded->type == REDIS_REPLY_STRING) sha_.assign(loaded->str, loaded->len);
    }
    if (!sha_.empty()) {
        RedisReply reply = evaluate(connection, "EVALSHA", sha_, args);
        // A null reply is returned at once, not retried. After NOSCRIPT the EVAL below also caches
        // the body in Redis, so the kept digest works again.
        if (!reply || !isNoScript(*reply)) return reply;
    }
    return evaluate(connection, "EVAL", body_, args);
}

RedisReply RedisScript::evaluate(RedisConnection& connection, const std::string& how, const std::string& script,
                                 const std::vector<std::string>& args) {
    std::vector<std::string> command{how, script, "0"};
    command.insert(command.end(), args.begin(), args.end());
    return connection.command(command);
}

}  // namespace kwrooms
