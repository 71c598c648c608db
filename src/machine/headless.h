#pragma once
// The machine of a run without a terminal (the batch labels and the listing): a display that
// shows nothing, a keyboard nobody types on, a clock that does not wait, a silent speaker, the
// disk services of one source after another, and the printer port it is given. The core runs
// on it unchanged; only its printer bytes and what the front end reports leave the program.

#include <memory>
#include <string>
#include <vector>

#include "disk/source_disk.h"
#include "platform/platform.h"
#include "platform/real_system.h"

namespace tabry {

class NullDisplay : public Display {
  public:
    void Present(const Screen&) override {}
    bool IsMonochrome() const override { return false; }
};

// No key is ever typed. A wait for a key without a time limit would never end, so it is
// answered once with Enter, as if someone had pressed it: a headless run never hangs on a
// screen that asks (the scan's blank-disk notice then restarts, which the front end takes as
// an empty source).
class HeadlessKeyboard : public Keyboard {
  public:
    std::optional<Key> Poll() override;
    void WaitForInput(double seconds) override;

  private:
    bool answer_ = false;
};

// Pauses and animation waits take no time.
class InstantClock : public Clock {
  public:
    void Sleep(double) override {}
};

// Tones are neither heard nor waited for.
class SilentSpeaker : public Speaker {
  public:
    void Tone(double, double) override {}
    double Random() override { return 0; }
};

// A port that takes nothing: for a run that never prints.
class NoPrinterPort : public PrinterPort {
  public:
    std::size_t Write(std::string_view) override { return 0; }
};

class HeadlessPlatform {
  public:
    // `printer`: where the labels go (a port that takes nothing when the run never prints).
    explicit HeadlessPlatform(std::unique_ptr<PrinterPort> printer);
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    Platform& Get() { return platform_; }
    SourceDisk& Disk() { return disk_; }

  private:
    NullDisplay display_;
    HeadlessKeyboard keyboard_;
    InstantClock clock_;
    SilentSpeaker speaker_;
    SourceDisk disk_;
    std::unique_ptr<PrinterPort> printer_;
    RealSystem system_;
    Platform platform_;
};

}  // namespace tabry
