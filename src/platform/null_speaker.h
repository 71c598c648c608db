#pragma once
// A speaker that makes no sound: each tone still takes its time, so the program keeps its pace.

#include <random>

#include "platform/platform.h"

namespace tabry {

class NullSpeaker : public Speaker {
  public:
    explicit NullSpeaker(Clock& clock);

    void Tone(double hz, double seconds) override;
    double Random() override;

  private:
    Clock& clock_;
    std::mt19937 random_;
    std::uniform_real_distribution<double> unit_{0.0, 1.0};
};

}  // namespace tabry
