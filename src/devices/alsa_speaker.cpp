#include "devices/alsa_speaker.h"

#include <chrono>
#include <thread>

#if TABRY_HAVE_ALSA
#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <vector>
#endif

#include "platform/loaded_library.h"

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

// The ALSA library, loaded at the first tone rather than with the program: loading it costs a
// start-up as much as drawing the first screen.
constexpr const char* AlsaLibraryName = "libasound.so.2";

struct Alsa {
    decltype(&snd_pcm_open) pcmOpen = nullptr;
    decltype(&snd_pcm_close) pcmClose = nullptr;
    decltype(&snd_pcm_set_params) setParams = nullptr;
    decltype(&snd_pcm_hw_params_malloc) hwMalloc = nullptr;
    decltype(&snd_pcm_hw_params_free) hwFree = nullptr;
    decltype(&snd_pcm_hw_params_current) hwCurrent = nullptr;
    decltype(&snd_pcm_hw_params_get_rate) hwGetRate = nullptr;
    decltype(&snd_pcm_sw_params_malloc) swMalloc = nullptr;
    decltype(&snd_pcm_sw_params_free) swFree = nullptr;
    decltype(&snd_pcm_sw_params_current) swCurrent = nullptr;
    decltype(&snd_pcm_sw_params_set_start_threshold) swSetStartThreshold = nullptr;
    decltype(&snd_pcm_sw_params) swParams = nullptr;
    decltype(&snd_pcm_writei) writei = nullptr;
    decltype(&snd_pcm_wait) wait = nullptr;
    decltype(&snd_pcm_recover) recover = nullptr;
    decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
    decltype(&snd_config_update_free_global) freeConfiguration = nullptr;
};

// The library's functions, or nothing when it is not there; loaded once, kept loaded.
const Alsa* AlsaLibrary() {
    static const Alsa* const alsa = []() -> const Alsa* {
        void* library = LoadLibrary(AlsaLibraryName);
        if (library == nullptr) return nullptr;
        static Alsa a;
        const bool all =
            BindSymbol(library, "snd_pcm_open", a.pcmOpen) &&
            BindSymbol(library, "snd_pcm_close", a.pcmClose) &&
            BindSymbol(library, "snd_pcm_set_params", a.setParams) &&
            BindSymbol(library, "snd_pcm_hw_params_malloc", a.hwMalloc) &&
            BindSymbol(library, "snd_pcm_hw_params_free", a.hwFree) &&
            BindSymbol(library, "snd_pcm_hw_params_current", a.hwCurrent) &&
            BindSymbol(library, "snd_pcm_hw_params_get_rate", a.hwGetRate) &&
            BindSymbol(library, "snd_pcm_sw_params_malloc", a.swMalloc) &&
            BindSymbol(library, "snd_pcm_sw_params_free", a.swFree) &&
            BindSymbol(library, "snd_pcm_sw_params_current", a.swCurrent) &&
            BindSymbol(library, "snd_pcm_sw_params_set_start_threshold", a.swSetStartThreshold) &&
            BindSymbol(library, "snd_pcm_sw_params", a.swParams) &&
            BindSymbol(library, "snd_pcm_writei", a.writei) &&
            BindSymbol(library, "snd_pcm_wait", a.wait) &&
            BindSymbol(library, "snd_pcm_recover", a.recover) &&
            BindSymbol(library, "snd_lib_error_set_handler", a.setErrorHandler) &&
            BindSymbol(library, "snd_config_update_free_global", a.freeConfiguration);
        return all ? &a : nullptr;
    }();
    return alsa;
}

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
void ReleaseAlsaConfiguration(const Alsa& alsa) {
    alsa.freeConfiguration();
}

}  // namespace

struct AlsaSpeaker::Pcm {
    const Alsa* alsa = nullptr;
    snd_pcm_t* handle = nullptr;
    unsigned rate = WantedRate;
    ~Pcm() {
        alsa->pcmClose(handle);
        ReleaseAlsaConfiguration(*alsa);
    }
};

namespace {

// Mono 16-bit playback that starts with the first frame written (a tone may be shorter than
// the buffer), in non-blocking mode so that a stalled device can never hold the program.
bool Configure(const Alsa& alsa, snd_pcm_t* handle, unsigned& rate) {
    if (alsa.setParams(handle, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, WantedRate, 1,
                       LatencyMicroseconds) < 0)
        return false;
    snd_pcm_hw_params_t* hw = nullptr;
    if (alsa.hwMalloc(&hw) < 0) return false;
    int dir = 0;
    const bool rated =
        alsa.hwCurrent(handle, hw) >= 0 && alsa.hwGetRate(hw, &rate, &dir) >= 0 && rate > 0;
    alsa.hwFree(hw);
    if (!rated) return false;
    snd_pcm_sw_params_t* sw = nullptr;
    if (alsa.swMalloc(&sw) < 0) return false;
    const bool started = alsa.swCurrent(handle, sw) >= 0 &&
                         alsa.swSetStartThreshold(handle, sw, 1) >= 0 &&
                         alsa.swParams(handle, sw) >= 0;
    alsa.swFree(sw);
    return started;
}

// Writes the frames until they are all in the buffer or the deadline has passed.
void WriteFrames(const Alsa& alsa, snd_pcm_t* handle, const std::vector<std::int16_t>& frames,
                 SteadyClock::time_point deadline) {
    const std::int16_t* next = frames.data();
    auto left = static_cast<snd_pcm_uframes_t>(frames.size());
    while (left > 0 && SteadyClock::now() < deadline) {
        const snd_pcm_sframes_t n = alsa.writei(handle, next, left);
        if (n == -EAGAIN) {
            alsa.wait(handle, WriteWaitMilliseconds);
        } else if (n < 0) {
            // An underrun between two tones is normal; anything that cannot be recovered ends
            // this tone.
            if (alsa.recover(handle, static_cast<int>(n), 1) < 0) return;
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
    const Alsa* alsa = AlsaLibrary();
    if (alsa == nullptr) return;
    alsa->setErrorHandler(IgnoreAlsaError);
    StderrMuted muted;
    snd_pcm_t* handle = nullptr;
    if (alsa->pcmOpen(&handle, device_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        ReleaseAlsaConfiguration(*alsa);
        return;
    }
    auto pcm = std::make_unique<Pcm>();
    pcm->alsa = alsa;
    pcm->handle = handle;
    if (Configure(*alsa, handle, pcm->rate)) pcm_ = std::move(pcm);
}

void AlsaSpeaker::Tone(double hz, double seconds) {
    // The tone's time starts before the device opens, so the first tone keeps the pace too.
    const auto start = SteadyClock::now();
    const auto end = After(start, seconds);
    if (seconds > 0) OpenOnce();
    if (pcm_ && seconds > 0)
        WriteFrames(*pcm_->alsa, pcm_->handle, SquareWave(hz, seconds, pcm_->rate),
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

AlsaSpeaker::AlsaSpeaker(std::string device) : device_(std::move(device)) {}

AlsaSpeaker::~AlsaSpeaker() = default;

bool AlsaSpeaker::Audible() {
    OpenOnce();
    return pcm_ != nullptr;
}

double AlsaSpeaker::Random() {
    // The top 53 bits as a fraction: always below 1, which a distribution over doubles does not
    // promise.
    if (!seeded_) {
        random_.seed(std::random_device{}());
        seeded_ = true;
    }
    return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

std::unique_ptr<Speaker> MakeSpeaker() {
    return std::make_unique<AlsaSpeaker>("default");
}

}  // namespace tabry
