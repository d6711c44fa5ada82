#include "kwservices/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace kwservices {
namespace {

// How often the table drops the keys whose buckets have refilled: rarely enough to cost nothing
// per attempt, often enough that an idle key does not stay for long.
constexpr std::size_t kForgetEvery = 4096;

}  // namespace

RateLimiter::RateLimiter(int perMinute, std::size_t maxKeys)
    : capacity_(perMinute), perSecond_(perMinute / 60.0), maxKeys_(maxKeys) {}

double RateLimiter::level(const Bucket& bucket, double nowSeconds) const {
    return std::min(capacity_, bucket.tokens + std::max(0.0, nowSeconds - bucket.last) * perSecond_);
}

void RateLimiter::forgetFull(double nowSeconds) {
    sinceForget_ = 0;
    for (auto it = buckets_.begin(); it != buckets_.end();)
        it = level(it->second, nowSeconds) >= capacity_ ? buckets_.erase(it) : std::next(it);
}

std::optional<int> RateLimiter::take(const std::string& key, double nowSeconds) {
    if (capacity_ <= 0) return std::nullopt;
    const std::lock_guard lock(mutex_);
    if (++sinceForget_ >= kForgetEvery) forgetFull(nowSeconds);
    auto found = buckets_.find(key);
    if (found == buckets_.end()) {
        if (buckets_.size() >= maxKeys_) forgetFull(nowSeconds);
        if (buckets_.size() >= maxKeys_) return static_cast<int>(std::ceil(1.0 / perSecond_));
        found = buckets_.emplace(key, Bucket{capacity_, nowSeconds}).first;
    }
    Bucket& bucket = found->second;
    bucket.tokens = level(bucket, nowSeconds);
    bucket.last = nowSeconds;
    if (bucket.tokens < 1.0) return std::max(1, static_cast<int>(std::ceil((1.0 - bucket.tokens) / perSecond_)));
    bucket.tokens -= 1.0;
    return std::nullopt;
}

}  // namespace kwservices
