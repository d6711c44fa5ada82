/*
 * Splits a request target into path segments and query parameters with one shared cutter. The
 * pieces are views while cutting and are copied into strings when kept, so the object does not
 * depend on the text it was built from.
 */
#include "kwservices/RequestTarget.h"

namespace kwservices {
namespace {

// `text` cut at every `separator`.
std::vector<std::string_view> pieces(std::string_view text, char separator) {
    // Empty pieces are kept: "a//b" gives "a", "" and "b", and an empty text gives one empty
    // piece.
    std::vector<std::string_view> out;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        out.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

}  // namespace

RequestTarget::RequestTarget(std::string_view target) {
    const std::size_t queryAt = target.find('?');
    // Without a '?' queryAt is npos, and substr then takes the whole target.
    const std::string_view path = target.substr(0, queryAt);
    if (path.empty() || path.front() != '/') return;
    // "/" gives one empty segment and "/v1/" gives "v1" and "", so a trailing slash makes a
    // different path.
    for (const std::string_view segment : pieces(path.substr(1), '/')) segments_.emplace_back(segment);
    if (queryAt == std::string_view::npos) return;
    for (const std::string_view pair : pieces(target.substr(queryAt + 1), '&')) {
        const std::size_t equals = pair.find('=');
        // A pair without '=' is dropped, so "?top" counts as not given while "?top=" gives an
        // empty value. Only the first '=' cuts: "a=b=c" is "a" with "b=c".
        if (equals == std::string_view::npos) continue;
        parameters_.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
    }
}

std::optional<std::string> RequestTarget::parameter(std::string_view name) const {
    // Searched from the back so that the last value wins: "top=5&top=7" gives 7.
    for (auto it = parameters_.rbegin(); it != parameters_.rend(); ++it)
        if (it->first == name) return it->second;
    return std::nullopt;
}

}  // namespace kwservices
