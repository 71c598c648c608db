/*
 * Builds the one-line message from the drive's letter, its escaped path and the system's text for
 * the errno.
 */
#include "app/drive_notice.h"

#include <cstring>

#include "codepage/terminal_text.h"

namespace tabry {

std::string UnopenedDriveNote(char letter, const std::string& path, int error) {
    const bool utf8 = LocaleIsUtf8();
    const std::string drive(1, letter);
    // Sources fill drive A first, so naming B's takes two.
    const std::string example = letter == 'B' ? "tabry a.img b.img" : "tabry disk.img";
    return "drive " + drive + ": could not open '" + TerminalSafe(path, utf8) + "' (" +
           std::strerror(error) + "); name a disk image, device or folder with '" + example +
           "' or TABRY_DRIVE_" + drive;
}

}  // namespace tabry
