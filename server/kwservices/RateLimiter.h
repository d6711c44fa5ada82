#pragma once
// Attempts per key and minute (a name, an address): a token bucket per key that holds a minute's
// allowance and refills evenly, so a burst of the whole allowance passes and then one attempt per
// 60/limit seconds. In memory, per node; safe from several threads.
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace kwservices {

class RateLimiter {
public:
    // `perMinute` 0 admits everything. Past `maxKeys` keys at once (after forgetting the idle
    // ones), a new key is refused rather than the table grown without end.
    explicit RateLimiter(int perMinute, std::size_t maxKeys = 200000);

    // Takes one attempt for `key` at `nowSeconds` (a steady clock): nullopt when admitted, else
    // the whole seconds to wait before the next one is.
    std::optional<int> take(const std::string& key, double nowSeconds);

private:
    struct Bucket {
        double tokens;
        double last;
    };

    double level(const Bucket& bucket, double nowSeconds) const;
    void forgetFull(double nowSeconds);

    double capacity_;
    double perSecond_;
    std::size_t maxKeys_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::size_t sinceForget_ = 0;
};

}  // namespace kwservices
