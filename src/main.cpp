// Answers --help and --version, runs one of the front ends that need no terminal (--batch,
// --list), or takes the terminal and runs the program.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/command_line.h"
#include "app/drive_notice.h"
#include "app/health_command.h"
#include "app/listing.h"
#include "app/printer_notices.h"
#include "app/program.h"
#include "codepage/terminal_text.h"
#include "devices/printer_reach.h"
#include "machine/real_platform.h"

namespace {

// Status when the program cannot run at all (no usable terminal), and for a usage error.
constexpr int CannotRun = 2;

constexpr const char* HelpText =
    "Usage: tabry [/OPTIONS] [SOURCE_A [SOURCE_B]]\n"
    "       tabry --batch[=/OPTIONS] [--count=N] [--continuation] [--mark-damaged]\n"
    "             [--map=FILE] SOURCE...\n"
    "       tabry --list [--map=FILE] SOURCE...\n"
    "       tabry --health [--map=FILE] SOURCE...\n"
    "       tabry --help | -h | --version\n"
    "\n"
    "Prints labels for 5.25-inch floppy disks on an Epson FX or LQ dot-matrix printer.\n"
    "Runs full screen in a terminal of at least 80 x 25 and is driven by the keyboard.\n"
    "SOURCE_A and SOURCE_B (a disk image, a block device or a directory) are drives A and B,\n"
    "in place of TABRY_DRIVE_A and TABRY_DRIVE_B. Example: tabry disk.img\n"
    "\n"
    "OPTIONS is one string after a slash; each place holds one setting:\n"
    "  1st  Q: LQ printer (default FX); R: plain rules (- and |)\n"
    "  2nd  label size 1 to 4, 0 to ask; 5 to 9: the same as 0 to 4, without sound\n"
    "  3rd  drive A or B to read without asking\n"
    "  4th  U: neither sort nor stack the files; X: do not sort; Z: do not stack\n"
    "  5th  label type 1 to 7, 0 to ask\n"
    "  Example: tabry /Q2A.5\n"
    "  An argument of a slash and up to 5 characters is always the option string: a file\n"
    "  or folder of such a name in the root is given as //NAME.\n"
    "\n"
    "Keys: F1 help, F2 status, F3 monochrome, F4 EGA colours, F5 sound, F6 date,\n"
    "      F7 sort, F8 tune, F9 restart, F10 quit.\n"
    "\n"
    "Without a terminal, for a whole collection (a SOURCE is a disk image, a block device\n"
    "or a directory, as a drive can be):\n"
    "  --batch[=/OPTIONS]  print labels for every SOURCE in turn. OPTIONS as above (the\n"
    "                      drive is ignored); without a size or type: 3.5 x 1.5, type 1.\n"
    "                      The title is the volume label, else the file name; the library\n"
    "                      code and the notes come from the disk's THIS525.TXT.\n"
    "  --count=N           N labels per disk (1 to 99, default 1), no master label\n"
    "  --continuation      continuation labels for the files that do not fit\n"
    "  --mark-damaged      a damaged file's name gets ! in place of the dot before its\n"
    "                      extension on the label (ALPHA   !DAT)\n"
    "  --list              one JSON object a line on standard output for each SOURCE:\n"
    "                      volume label, counts, sizes, notes and every file; on a disk\n"
    "                      with bad sectors also its health and each file's damage\n"
    "  --health            for each SOURCE the sectors that could not be read: a map of\n"
    "                      its tracks by sides, then the damaged directories and files\n"
    "  --map=FILE          the GNU ddrescue mapfile of the one SOURCE, a raw image (else\n"
    "                      NAME.map or NAME.img.map beside each is read when there is one)\n"
    "  Progress and problems go to standard error. Exit status: 0 every source done,\n"
    "  1 a source skipped or the printer failed, 2 a usage error or a printer that\n"
    "  would write into a source.\n"
    "  Examples: tabry --batch=/.2 --count=2 archive/*.imd\n"
    "            TABRY_LPT1='|tabry-preview --pdf --sheet=a4 -o labels.pdf -' \\\n"
    "              tabry --batch archive/*.img\n"
    "            tabry --list archive/*.img > catalogue.jsonl\n"
    "\n"
    "Environment:\n"
    "  TABRY_DRIVE_A, TABRY_DRIVE_B  disk image, block device or directory of the drives\n"
    "                                (default /dev/fd0 and /dev/fd1)\n"
    "  TABRY_LPT1  the printer: a device, a file (appended to), or |command (default\n"
    "              /dev/lp0 or /dev/usb/lp0 when present, else the file tabry-lpt1.prn);\n"
    "              never a drive or a file inside one\n"
    "  NO_COLOR    when set, no colours are shown\n"
    "\n"
    "Exit status: 0 done; 1 the logo file is missing (full screen), a source skipped or the\n"
    "printer failed (--batch, --list); 2 a usage error, no usable terminal or a printer that\n"
    "would write into a drive or a source; 128 + N ended by signal N.\n";

// The sources of the command line name the drives as TABRY_DRIVE_A and TABRY_DRIVE_B do, and
// in their place: everything that reads the drives' configuration sees them.
void NameDrives(const std::vector<std::string>& sources) {
    constexpr const char* Variables[] = {"TABRY_DRIVE_A", "TABRY_DRIVE_B"};
    for (std::size_t i = 0; i < sources.size() && i < std::size(Variables); ++i) {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::absolute(sources[i], error);
        ::setenv(Variables[i], error ? sources[i].c_str() : path.c_str(), 1);
    }
}

void Tell(const std::string& note) {
    std::fprintf(stderr, "tabry: %s\n", note.c_str());
}

// After the terminal is given back: where the printer output went, when it went to a file.
void TellWherePrinted(const std::optional<std::string>& printer) {
    if (!printer) return;
    if (const auto notice = tabry::PrinterFileNotice(*printer)) Tell(*notice);
}

int FullScreen(const tabry::CommandLine& line) {
    NameDrives(line.sources);
    std::vector<std::string> notes;
    std::optional<std::string> printer;  // known once the port is open
    int status = 0;
    try {
        {
            tabry::RealPlatform real({line.optionString});
            printer = real.Printer();
            const tabry::ProgramEnd end = tabry::RunProgram(real.Get());
            status = end.status;
            if (!end.note.empty()) notes.push_back(end.note);
            for (const auto& drive : real.UnopenedDrives()) {
                if (drive.letter == 'A' || drive.letter == 'B')
                    notes.push_back(
                        tabry::UnopenedDriveNote(drive.letter, drive.path, drive.error));
            }
        }
        // The terminal is given back by now: the platform is gone.
        for (const std::string& note : notes) Tell(note);
    } catch (const tabry::QuitAtSizeNotice&) {
        status = 0;
    } catch (const tabry::PrinterOnDrive& refusal) {
        Tell(tabry::PrinterOnDriveText(refusal));
        return CannotRun;
    } catch (const std::exception& error) {
        Tell(tabry::TerminalSafe(error.what(), tabry::LocaleIsUtf8()));
        status = CannotRun;
    } catch (...) {
        std::fputs("tabry: stopped by an unexpected error\n", stderr);
        status = CannotRun;
    }
    TellWherePrinted(printer);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    tabry::CommandLine line = tabry::ParseCommandLine(arguments);
    // The two answers that need nothing of the locale come before it is read.
    if (line.frontEnd == tabry::FrontEnd::Help) {
        std::fputs(HelpText, stdout);
        return 0;
    }
    if (line.frontEnd == tabry::FrontEnd::Version) {
        std::printf("tabry %s\n", TABRY_VERSION);
        return 0;
    }
    // Only the character set comes from the locale: nothing else of it is used (the screens,
    // numbers and dates are the program's own), and loading the rest would cost every start a
    // dozen files. A usage error quotes the arguments in it, so it is told as parsed again.
    std::setlocale(LC_CTYPE, "");
    if (line.frontEnd == tabry::FrontEnd::UsageError) line = tabry::ParseCommandLine(arguments);
    switch (line.frontEnd) {
        case tabry::FrontEnd::Help:
        case tabry::FrontEnd::Version:
            return 0;  // answered above
        case tabry::FrontEnd::UsageError:
            std::fprintf(stderr, "tabry: %s\nTry 'tabry --help'.\n", line.error.c_str());
            return CannotRun;
        case tabry::FrontEnd::Batch:
            return tabry::RunBatch(line);
        case tabry::FrontEnd::List:
            return tabry::RunListing(line);
        case tabry::FrontEnd::Health:
            return tabry::RunHealth(line);
        case tabry::FrontEnd::FullScreen:
            break;
    }
    return FullScreen(line);
}
