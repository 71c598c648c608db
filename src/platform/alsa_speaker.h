#pragma once
// The PC speaker on Linux: square-wave tones through an ALSA playback device when one opens,
// silence otherwise. Either way a tone lasts its full duration, so the animations keep their
// pace. Nothing ALSA (or a sound server behind it) has to say reaches the terminal.

#include <memory>
#include <random>
#include <string>

#include "platform/platform.h"

namespace tabry {

class AlsaSpeaker : public Speaker {
  public:
    // Opens the named PCM device ("default" for the user's sound setup); when it does not
    // open, or the program was built without ALSA, the speaker is silent.
    explicit AlsaSpeaker(const std::string& device = "default");
    ~AlsaSpeaker() override;
    AlsaSpeaker(const AlsaSpeaker&) = delete;
    AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

    void Tone(double hz, double seconds) override;
    double Random() override;

    // True when a playback device is open and tones are heard.
    bool Audible() const { return pcm_ != nullptr; }

    // The sound library's functions, found when a speaker is made.
    struct Library;

  private:
    struct Pcm;
    std::unique_ptr<Pcm> pcm_;
    std::mt19937_64 random_;
};

// The speaker of the real platform.
std::unique_ptr<Speaker> MakeSpeaker();

}  // namespace tabry
