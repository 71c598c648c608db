#pragma once
// Real time: sleeps on the steady clock.

#include "platform/platform.h"

namespace tabry {

class RealClock : public Clock {
  public:
    void Sleep(double seconds) override;
};

}  // namespace tabry
