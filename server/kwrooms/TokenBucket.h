#pragma once
// A per-connection rate limit: `rate` frames a second sustained, bursts up to `burst`. The two
// settings live with the caller so that each connection carries only its level and last time.
#include <algorithm>

namespace kwrooms {

class TokenBucket {
public:
    TokenBucket(double now, double burst) : tokens_(static_cast<float>(burst)), last_(now) {}

    // Takes one token at time `now` (seconds); false when none is left.
    bool take(double now, double rate, double burst) {
        const double refilled = tokens_ + std::max(0.0, now - last_) * rate;
        tokens_ = static_cast<float>(std::min(burst, refilled));
        last_ = now;
        if (tokens_ < 1.0F) return false;
        tokens_ -= 1.0F;
        return true;
    }

private:
    float tokens_;
    double last_;
};

}  // namespace kwrooms
