// Answers --help and --version, or takes the terminal and runs the program.
#include <clocale>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/real_platform.h"

namespace {

// Status when the program cannot run at all (no usable terminal).
constexpr int CannotRun = 2;

constexpr const char* HelpText =
    "Usage: tabry [/OPTIONS]\n"
    "       tabry --help | --version\n"
    "\n"
    "Prints labels for 5.25-inch floppy disks on an Epson FX or LQ dot-matrix printer.\n"
    "Runs full screen in a terminal of at least 80 x 25 and is driven by the keyboard.\n"
    "\n"
    "OPTIONS is one string after a slash; each place holds one setting:\n"
    "  1st  Q: LQ printer (default FX); R: plain rules (- and |)\n"
    "  2nd  label size 1 to 4, 0 to ask; 5 to 9: the same as 0 to 4, without sound\n"
    "  3rd  drive A or B to read without asking\n"
    "  4th  U: neither sort nor stack the files; X: do not sort; Z: do not stack\n"
    "  5th  label type 1 to 7, 0 to ask\n"
    "  Example: tabry /Q2A.5\n"
    "\n"
    "Keys: F1 help, F2 status, F3 monochrome, F4 EGA colours, F5 sound, F6 date,\n"
    "      F7 sort, F8 tune, F9 restart, F10 quit.\n"
    "\n"
    "Environment:\n"
    "  TABRY_DRIVE_A, TABRY_DRIVE_B  disk image, block device or directory of the drives\n"
    "                                (default /dev/fd0 and /dev/fd1)\n"
    "  TABRY_LPT1  the printer: a device, a file, or |command (default /dev/lp0 or\n"
    "              /dev/usb/lp0 when present, else the file tabry-lpt1.prn)\n"
    "  NO_COLOR    when set, no colours are shown\n";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && arguments[0] == "--help") {
        std::fputs(HelpText, stdout);
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        std::printf("tabry %s\n", TABRY_VERSION);
        return 0;
    }
    // Only the character set comes from the locale: nothing else of it is used (the screens,
    // numbers and dates are the program's own), and loading the rest would cost the start a
    // dozen files.
    std::setlocale(LC_CTYPE, "");
    try {
        tabry::RealPlatform real(arguments);
        return tabry::RunProgram(real.Get());
    } catch (const tabry::QuitAtSizeNotice&) {
        return 0;
    } catch (const std::exception& error) {
        // The terminal is given back by now: the platform is gone.
        std::fprintf(stderr, "tabry: %s\n", error.what());
        return CannotRun;
    } catch (...) {
        std::fputs("tabry: stopped by an unexpected error\n", stderr);
        return CannotRun;
    }
}
