#include "platform/alsa_speaker.h"

#include <chrono>
#include <thread>

#if TABRY_HAVE_ALSA
#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <vector>
#endif

namespace tabry {

namespace {

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point After(SteadyClock::time_point start, double seconds) {
    return start + std::chrono::duration_cast<SteadyClock::duration>(
                       std::chrono::duration<double>(seconds > 0 ? seconds : 0));
}

}  // namespace

#if TABRY_HAVE_ALSA

namespace {

constexpr unsigned WantedRate = 48000;
// The device buffer: short, so that a tone is heard while its picture is on the screen.
constexpr unsigned LatencyMicroseconds = 30000;
// A square wave at full scale is harsh; this is loud enough.
constexpr std::int16_t Amplitude = 6000;
// How long a write may wait for room in the buffer before the rest of a tone is dropped.
constexpr int WriteWaitMilliseconds = 10;
constexpr double WriteGraceSeconds = 2.0 * LatencyMicroseconds / 1e6;

// ALSA reports its errors through this handler; the default one prints them on stderr, which
// is the terminal the screen is drawn on.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Sound servers behind the ALSA plugins may print on their own while a device opens; stderr
// points to /dev/null meanwhile.
class StderrMuted {
  public:
    StderrMuted() : saved_(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {
        if (saved_ < 0) return;
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0) return;
        dup2(null, STDERR_FILENO);
        close(null);
    }
    ~StderrMuted() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    StderrMuted(const StderrMuted&) = delete;
    StderrMuted& operator=(const StderrMuted&) = delete;

  private:
    int saved_;
};

// Opening a device makes ALSA read its configuration files into a tree it keeps for the
// process; with the device closed (or never opened) nothing needs it any more.
void ReleaseAlsaConfiguration() {
    snd_config_update_free_global();
}

}  // namespace

struct AlsaSpeaker::Pcm {
    snd_pcm_t* handle = nullptr;
    unsigned rate = WantedRate;
    ~Pcm() {
        snd_pcm_close(handle);
        ReleaseAlsaConfiguration();
    }
};

namespace {

// Mono 16-bit playback that starts with the first frame written (a tone may be shorter than
// the buffer), in non-blocking mode so that a stalled device can never hold the program.
bool Configure(snd_pcm_t* handle, unsigned& rate) {
    if (snd_pcm_set_params(handle, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, WantedRate,
                           1, LatencyMicroseconds) < 0)
        return false;
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    int dir = 0;
    if (snd_pcm_hw_params_current(handle, hw) < 0 ||
        snd_pcm_hw_params_get_rate(hw, &rate, &dir) < 0)
        return false;
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    return snd_pcm_sw_params_current(handle, sw) >= 0 &&
           snd_pcm_sw_params_set_start_threshold(handle, sw, 1) >= 0 &&
           snd_pcm_sw_params(handle, sw) >= 0 && rate > 0;
}

// Writes the frames until they are all in the buffer or the deadline has passed.
void WriteFrames(snd_pcm_t* handle, const std::vector<std::int16_t>& frames,
                 SteadyClock::time_point deadline) {
    const std::int16_t* next = frames.data();
    auto left = static_cast<snd_pcm_uframes_t>(frames.size());
    while (left > 0 && SteadyClock::now() < deadline) {
        const snd_pcm_sframes_t n = snd_pcm_writei(handle, next, left);
        if (n == -EAGAIN) {
            snd_pcm_wait(handle, WriteWaitMilliseconds);
        } else if (n < 0) {
            // An underrun between two tones is normal; anything that cannot be recovered ends
            // this tone.
            if (snd_pcm_recover(handle, static_cast<int>(n), 1) < 0) return;
        } else {
            next += n;
            left -= static_cast<snd_pcm_uframes_t>(n);
        }
    }
}

// A square wave of hz (silence for 0 or less) lasting `seconds`.
std::vector<std::int16_t> SquareWave(double hz, double seconds, unsigned rate) {
    std::vector<std::int16_t> frames(static_cast<std::size_t>(std::lround(seconds * rate)), 0);
    if (hz <= 0) return frames;
    // The phase from the frame number itself: exact for whole frequencies, no drift.
    const double halfPeriod = rate / 2.0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const bool high = std::fmod(static_cast<double>(i) * hz, rate) < halfPeriod;
        frames[i] = high ? Amplitude : static_cast<std::int16_t>(-Amplitude);
    }
    return frames;
}

}  // namespace

void AlsaSpeaker::OpenOnce() {
    if (tried_) return;
    tried_ = true;
    snd_lib_error_set_handler(IgnoreAlsaError);
    StderrMuted muted;
    snd_pcm_t* handle = nullptr;
    if (snd_pcm_open(&handle, device_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        ReleaseAlsaConfiguration();
        return;
    }
    auto pcm = std::make_unique<Pcm>();
    pcm->handle = handle;
    if (Configure(handle, pcm->rate)) pcm_ = std::move(pcm);
}

void AlsaSpeaker::Tone(double hz, double seconds) {
    // The tone's time starts before the device opens, so the first tone keeps the pace too.
    const auto start = SteadyClock::now();
    const auto end = After(start, seconds);
    if (seconds > 0) OpenOnce();
    if (pcm_ && seconds > 0)
        WriteFrames(pcm_->handle, SquareWave(hz, seconds, pcm_->rate),
                    After(end, WriteGraceSeconds));
    std::this_thread::sleep_until(end);
}

#else

struct AlsaSpeaker::Pcm {};

void AlsaSpeaker::OpenOnce() {
    tried_ = true;
}

void AlsaSpeaker::Tone(double, double seconds) {
    std::this_thread::sleep_until(After(SteadyClock::now(), seconds));
}

#endif

AlsaSpeaker::AlsaSpeaker(std::string device)
    : device_(std::move(device)), random_(std::random_device{}()) {}

AlsaSpeaker::~AlsaSpeaker() = default;

bool AlsaSpeaker::Audible() {
    OpenOnce();
    return pcm_ != nullptr;
}

double AlsaSpeaker::Random() {
    // The top 53 bits as a fraction: always below 1, which a distribution over doubles does not
    // promise.
    return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

std::unique_ptr<Speaker> MakeSpeaker() {
    return std::make_unique<AlsaSpeaker>("default");
}

}  // namespace tabry
