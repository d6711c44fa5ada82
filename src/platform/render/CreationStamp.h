#pragma once
// A number that grows with every stamp made: ties in draw order go to what was created first,
// as in a scene's component list, without looking the component up there.
#include <cstdint>

namespace engine {

class CreationStamp {
public:
    CreationStamp() : value_(next()) {}
    CreationStamp(const CreationStamp&) = delete;
    CreationStamp& operator=(const CreationStamp&) = delete;
    std::uint64_t value() const { return value_; }

private:
    static std::uint64_t next() {
        static std::uint64_t counter = 0;
        return ++counter;
    }
    std::uint64_t value_;
};

}  // namespace engine
