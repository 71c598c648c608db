#pragma once
// The PC speaker on Linux: square-wave tones through an ALSA playback device when one opens,
// silence otherwise. Either way a tone lasts its full duration, so the animations keep their
// pace. The library is loaded and the device opened at the first tone, not before: a run that
// plays none (sound prompts off) never opens it, and a start-up never waits for it. Nothing ALSA
// (or a sound server behind it) has to say reaches the terminal.

#include <memory>
#include <random>
#include <string>

#include "platform/platform.h"

namespace tabry {

class AlsaSpeaker : public Speaker {
  public:
    // The named PCM device ("default" for the user's sound setup), opened at the first tone;
    // when it does not open, or the program was built without ALSA, the speaker is silent.
    explicit AlsaSpeaker(std::string device = "default");
    ~AlsaSpeaker() override;
    AlsaSpeaker(const AlsaSpeaker&) = delete;
    AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

    void Tone(double hz, double seconds) override;
    double Random() override;

    // True when the playback device opens and tones are heard (it is opened now if no tone
    // has opened it yet).
    bool Audible();

  private:
    struct Pcm;
    // Opens the device the first time only; a device that did not open is not tried again.
    void OpenOnce();

    std::string device_;
    bool tried_ = false;
    std::unique_ptr<Pcm> pcm_;
    std::mt19937_64 random_;
    bool seeded_ = false;  // seeded at the first Random(), not at start-up
};

// The speaker of the real platform.
std::unique_ptr<Speaker> MakeSpeaker();

}  // namespace tabry
