#pragma once
// A replay file that cannot be played: not one of ours, damaged or of another version.
#include <stdexcept>
#include <string>

class ReplayError : public std::runtime_error {
public:
    explicit ReplayError(const std::string& what) : std::runtime_error(what) {}
};
