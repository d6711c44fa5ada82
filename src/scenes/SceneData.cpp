/*
 * Converts JSON nodes to typed values and builds error messages that lead to the exact spot in the
 * data. Each value overload checks the type and range before it writes its result, and reports a
 * problem as a KeyError that has no key yet. As the error passes up through fields and array
 * elements, each level puts its own key or index in front, until the template parse in the header
 * turns it into a SceneDataError with the file name. Text that is not JSON at all skips this path
 * and becomes a SceneDataError at once.
 */
#include "scenes/SceneData.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace scenedata {

namespace {

// An empty key means the problem concerns the whole document, so the message leaves the key out.
std::string describe(const std::string& file, const std::string& key, const std::string& problem) {
    if (key.empty()) return file + ": " + problem;
    return file + ": key '" + key + "': " + problem;
}

std::string shown(const nlohmann::json& node) {
    std::string text = node.dump();
    constexpr std::size_t kLongest = 40;
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

// The caller's array must have room for count floats. A bad element is reported under its index,
// as in "[1]", while a wrong length is reported for the array itself.
void numbers(const nlohmann::json& node, float* out, std::size_t count, const char* expected) {
    if (!node.is_array() || node.size() != count) fail(expected);
    for (std::size_t i = 0; i < count; ++i) {
        try {
            value(node[i], out[i]);
        } catch (const KeyError& e) {
            rethrowUnder("[" + std::to_string(i) + "]", e);
        }
    }
}

}  // namespace

SceneDataError::SceneDataError(const std::string& file, const std::string& key, const std::string& problem)
    : std::runtime_error(describe(file, key, problem)), file_(file), key_(key) {}

void rethrowUnder(const std::string& key, const KeyError& inner) {
    std::string path = key;
    // An index joins without a dot: "units" and "[2].art" give "units[2].art", while "camera" and
    // "size" give "camera.size".
    if (!inner.key.empty() && inner.key.front() != '[') path += '.';
    throw KeyError{path + inner.key, inner.problem};
}

void fail(const std::string& problem) { throw KeyError{"", problem}; }

void requireObject(const nlohmann::json& node) {
    if (!node.is_object()) fail("expected an object");
}

// Whole numbers are accepted too. The range is checked on the double, because converting a value
// beyond the float range is undefined.
void value(const nlohmann::json& node, float& out) {
    if (!node.is_number()) fail("expected a number");
    const double v = node.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        fail(shown(node) + " is out of range");
    out = static_cast<float>(v);
}

void value(const nlohmann::json& node, int& out) {
    // A number written with a fraction is refused even when it is whole, such as 3.0.
    if (!node.is_number_integer()) fail("expected a whole number");
    constexpr auto kMax = static_cast<std::int64_t>(std::numeric_limits<int>::max());
    constexpr auto kMin = static_cast<std::int64_t>(std::numeric_limits<int>::min());
    // Must come before the signed read: 18446744073709551615 would turn into -1 there and pass the
    // range check below.
    if (node.is_number_unsigned() && node.get<std::uint64_t>() > static_cast<std::uint64_t>(kMax))
        fail(shown(node) + " is out of range");
    const std::int64_t v = node.get<std::int64_t>();
    if (v < kMin || v > kMax) fail(shown(node) + " is out of range");
    out = static_cast<int>(v);
}

void value(const nlohmann::json& node, std::string& out) {
    if (!node.is_string()) fail("expected a string");
    out = node.get<std::string>();
}

void value(const nlohmann::json& node, engine::Vec2& out) {
    // Read into a local array first, so out keeps its old value when either number is bad.
    float v[2];
    numbers(node, v, 2, "expected an array of 2 numbers");
    out = {v[0], v[1]};
}

void value(const nlohmann::json& node, engine::Vec3& out) {
    float v[3];
    numbers(node, v, 3, "expected an array of 3 numbers");
    out = {v[0], v[1], v[2]};
}

void value(const nlohmann::json& node, engine::Color& out) {
    constexpr const char* kExpected = "expected an array of 4 whole numbers from 0 to 255 (red, green, blue, alpha)";
    if (!node.is_array() || node.size() != 4) fail(kExpected);
    std::uint8_t c[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const nlohmann::json& component = node[i];
        // JSON reads every non-negative whole number as unsigned.
        if (!component.is_number_unsigned() || component.get<std::uint64_t>() > 255)
            rethrowUnder("[" + std::to_string(i) + "]", KeyError{"", kExpected});
        // The check above has limited the component to 0 to 255, so the narrowing loses nothing.
        c[i] = static_cast<std::uint8_t>(component.get<std::uint64_t>());
    }
    out = {c[0], c[1], c[2], c[3]};
}

nlohmann::json parseDocument(const std::string& text, const std::string& file) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number too large for a double. The library's message says where;
        // its "[json.exception.parse_error.101] " tag says nothing to the author of the file.
        const std::string detail = e.what();
        // Cuts after the first "] ", which closes the library's tag; a message without one is kept
        // whole.
        const std::size_t tagEnd = detail.find("] ");
        const std::string where = tagEnd == std::string::npos ? detail : detail.substr(tagEnd + 2);
        throw SceneDataError(file, "", "is not valid JSON: " + where);
    }
}

}  // namespace scenedata

namespace kit {

// All three keys are required, so the defaults in Place never fill a gap in the data. It lives in
// Place's own namespace so that the generic value template finds it by argument lookup.
void from_json(const nlohmann::json& node, Place& place) {
    scenedata::field(node, "anchor", place.anchor);
    scenedata::field(node, "position", place.position);
    scenedata::field(node, "size", place.size);
}

}  // namespace kit
