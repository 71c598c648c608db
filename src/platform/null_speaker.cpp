/*
 * Passes each tone's duration to the clock and draws random numbers from a generator seeded at
 * construction.
 */
#include "platform/null_speaker.h"

namespace tabry {

NullSpeaker::NullSpeaker(Clock& clock) : clock_(clock), random_(std::random_device{}()) {}

void NullSpeaker::Tone(double, double seconds) {
    clock_.Sleep(seconds);
}

double NullSpeaker::Random() {
    return unit_(random_);
}

}  // namespace tabry
