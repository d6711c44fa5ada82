/*
 * Parses a request body once, in the constructor, and hands out its fields checked and converted.
 * The typed readers go through field(), so a missing key gets the same refusal from each, and they
 * test the JSON type before converting, so bad input surfaces as an ApiError and not as an
 * exception of nlohmann's.
 */
#include "kwservices/JsonBody.h"

#include <limits>

#include "kwservices/ApiError.h"

namespace kwservices {

// The `false` turns parse exceptions off: malformed text gives a discarded value, tested first
// below so that it gets its own message. Keep the parentheses, since braces could wrap the parsed
// value in an array.
JsonBody::JsonBody(const std::string& body) : object_(nlohmann::json::parse(body, nullptr, false)) {
    if (object_.is_discarded()) throw ApiError{400, "the body is not JSON"};
    if (!object_.is_object()) throw ApiError{400, "the body is not a JSON object"};
}

const nlohmann::json& JsonBody::field(const char* key) const {
    const auto found = object_.find(key);
    if (found == object_.end()) throw ApiError{400, std::string("\"") + key + "\" is missing"};
    return *found;
}

std::string JsonBody::text(const char* key) const {
    const nlohmann::json& value = field(key);
    if (!value.is_string()) throw ApiError{400, std::string("\"") + key + "\" is not a string"};
    return value.get<std::string>();
}

// Only a missing key gives `absent`; a key present with null or a number is still refused.
std::string JsonBody::text(const char* key, const std::string& absent) const {
    return object_.contains(key) ? text(key) : absent;
}

std::int64_t JsonBody::count(const char* key) const {
    const nlohmann::json& value = field(key);
    // The parser stores non-negative integers as unsigned, so those are compared as uint64:
    // 9223372036854775808 is one too many and fails. -1 is a signed integer and fails the >= 0
    // test; 1.0 is a float and fails both.
    const bool inRange =
        value.is_number_unsigned()
            ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
            : value.is_number_integer() && value.get<std::int64_t>() >= 0;
    if (!inRange) throw ApiError{400, std::string("\"") + key + "\" is not an integer from 0 to 2^63-1"};
    return value.get<std::int64_t>();
}

}  // namespace kwservices
