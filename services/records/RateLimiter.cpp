// Token buckets per client address.
#include "services/records/RateLimiter.h"

#include <algorithm>

namespace records {

bool RateLimiter::allow(const std::string& client, Clock::time_point now) {
    if (perSecond_ <= 0) return true;
    std::lock_guard<std::mutex> lock(mutex_);
    // Forget clients idle long enough to be full again (at most once a minute).
    if (now - lastSweep_ > std::chrono::minutes(1)) {
        const auto refill = std::chrono::duration<double>(burst_ / perSecond_);
        for (auto it = buckets_.begin(); it != buckets_.end();) {
            it = now - it->second.last > refill ? buckets_.erase(it) : std::next(it);
        }
        lastSweep_ = now;
    }
    auto [it, fresh] = buckets_.try_emplace(client);
    Bucket& b = it->second;
    if (fresh) {
        b.tokens = burst_;
    } else {
        const double elapsed = std::chrono::duration<double>(now - b.last).count();
        b.tokens = std::min(burst_, b.tokens + std::max(0.0, elapsed) * perSecond_);
    }
    b.last = now;
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

}  // namespace records
