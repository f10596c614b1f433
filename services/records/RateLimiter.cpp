// Token buckets per client address.
#include "services/records/RateLimiter.h"

#include <algorithm>

namespace records {

bool RateLimiter::allow(const std::string& client, Clock::time_point now) {
    if (m_perSecond <= 0) {
        return true;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Forget clients idle long enough to be full again (at most once a minute).
    if (now - m_lastSweep > std::chrono::minutes(1)) {
        const auto refill = std::chrono::duration<double>(m_burst / m_perSecond);
        for (auto it = m_buckets.begin(); it != m_buckets.end();) {
            it = now - it->second.last > refill ? m_buckets.erase(it) : std::next(it);
        }
        m_lastSweep = now;
    }
    auto [it, fresh] = m_buckets.try_emplace(client);
    Bucket& b = it->second;
    if (fresh) {
        b.tokens = m_burst;
    } else {
        const double elapsed = std::chrono::duration<double>(now - b.last).count();
        b.tokens = std::min(m_burst, b.tokens + std::max(0.0, elapsed) * m_perSecond);
    }
    b.last = now;
    if (b.tokens < 1.0) {
        return false;
    }
    b.tokens -= 1.0;
    return true;
}

}  // namespace records
