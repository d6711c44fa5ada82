#pragma once
// A check of option values that says what was expected and what was given. CLI11's own range
// checks let nan through and word a word poorly ("not in range" for 'abc').
#include <charconv>
#include <sstream>
#include <string>
#include <system_error>

#include <CLI/CLI.hpp>

namespace optionChecks {

// A number from min to max, written plainly (no sign, no spaces); nan, inf and values too large
// for Number are refused with "expected <what> from <min> to <max>, got '<text>'".
template <class Number>
CLI::Validator within(Number min, Number max, const std::string& what) {
    std::ostringstream from, range;
    from << what << " from " << min << " to " << max;
    range << min << ".." << max;
    return CLI::Validator(
        [min, max, expected = from.str()](std::string& text) {
            Number value{};
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            const bool ok = error == std::errc() && stop == end && value >= min && value <= max;
            return ok ? std::string() : "expected " + expected + ", got '" + text + "'";
        },
        range.str());
}

}  // namespace optionChecks
