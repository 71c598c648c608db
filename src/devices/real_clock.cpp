/*
 * Fixes the wake-up moment first, then sleeps until it; zero or negative seconds return at once,
 * and fractions such as 0.25 count.
 */
#include "devices/real_clock.h"

#include <chrono>
#include <thread>

namespace tabry {

void RealClock::Sleep(double seconds) {
    if (seconds <= 0) return;
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(seconds));
    std::this_thread::sleep_until(until);
}

}  // namespace tabry
