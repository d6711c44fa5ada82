#pragma once
// A request's JSON object and the checks of its fields; each refusal is an ApiError 400 that
// names the field and never repeats its value.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace kwservices {

class JsonBody {
public:
    // Throws ApiError 400 unless `body` is a JSON object.
    explicit JsonBody(const std::string& body);

    // A string field; throws when it is missing or not a string.
    std::string text(const char* key) const;
    // A string field that may be left out (`absent` then).
    std::string text(const char* key, const std::string& absent) const;
    // An integer field from 0 to 2^63 - 1; throws when it is missing, not an integer or out of range.
    std::int64_t count(const char* key) const;

private:
    const nlohmann::json& field(const char* key) const;

    nlohmann::json object_;
};

}  // namespace kwservices
