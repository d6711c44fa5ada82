#pragma once
// The pools (one per region and version) that clients and rooms are in, by small number, each kept
// while something uses it: a client may name any region and version, so names nobody uses any
// more must not pile up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kwrooms {

class PoolTable {
public:
    static constexpr std::uint32_t kNone = 0;  // a client before hello

    PoolTable();

    // The pool's number, with one more user.
    std::uint32_t acquire(const std::string& region, const std::string& version);
    void acquire(std::uint32_t pool);
    void release(std::uint32_t pool);
    // The pool's name as the directory knows it.
    const std::string& name(std::uint32_t pool) const { return pools_[pool].name; }
    std::size_t inUse() const { return ids_.size(); }

private:
    struct Pool {
        std::string name;
        std::size_t users = 0;
    };
    std::vector<Pool> pools_;
    std::unordered_map<std::string, std::uint32_t> ids_;
    std::vector<std::uint32_t> free_;
};

}  // namespace kwrooms
