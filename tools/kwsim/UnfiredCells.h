#pragma once
// The cells of the board not fired at yet, with a seeded uniform draw among them.
#include <random>
#include <vector>

class UnfiredCells {
public:
    explicit UnfiredCells(unsigned seed);
    bool contains(int cell) const;
    void remove(int cell);
    // One of the cells left, at random; -1 when none is left.
    int draw();
    std::mt19937& rng() { return rng_; }

private:
    std::vector<int> cells_;
    std::mt19937 rng_;
};
