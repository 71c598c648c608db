#pragma once
// What the printer must receive, built from what the test knows about the disk and what it
// typed: the label stock's geometry and capacities, the file-name layout and the Epson
// sequences, all written out here from the label format itself and not taken from the
// program's print code.

#include <cstdint>
#include <string>
#include <vector>

namespace tabry::e2e {

// Epson control codes by name.
namespace epson {
inline const std::string ESC = "\x1b";
inline const std::string SI = "\x0f";   // condensed
inline const std::string SO = "\x0e";   // double width for the line
inline const std::string DC4 = "\x14";  // double width off
inline const std::string FF = "\x0c";
inline const std::string CRLF = "\r\n";

inline const std::string Initialise = ESC + "@";
inline const std::string SkipPerforationOff = ESC + "O";
inline const std::string PaperOutOff = ESC + "8";
inline const std::string LineSpacingEighth = ESC + "0";
inline const std::string PageLength = ESC + "C";  // followed by the length in lines
inline const std::string Spacing2 = ESC + "3" + "\x02";
inline const std::string Spacing8 = ESC + "3" + "\x08";
inline const std::string Spacing12 = ESC + "3" + "\x0c";
inline const std::string Spacing18 = ESC + "3" + "\x12";
inline const std::string Subscript = ESC + "S" + "1";
inline const std::string ScriptOff = ESC + "T";
inline const std::string DoubleStrike = ESC + "G";
inline const std::string SelectColour = ESC + "r";  // followed by the colour byte
}  // namespace epson

enum class Printer { Fx, Lq };

// Colour bytes of an LQ printer: 0 black, 1 red, 2 blue, 3 violet, 4 yellow, 5 orange, 6 green.
struct InkColours {
    int logo = 0;
    int title = 0;
    int rest = 0;
};

// What a disk holds, as the label reports it.
struct DiskFacts {
    int dirs = 0;
    std::vector<std::string> names;  // DOS names in the order the label lists them
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0;
};

struct LabelJob {
    Printer printer = Printer::Fx;
    int size = 2;       // 1 to 4
    int type = 1;       // 1 to 6
    std::string title;  // as confirmed in the title dialog
    std::string code;   // library code; empty when the label has none
    bool master = false;
    int count = 1;
    bool continuation = false;
    bool date = true;
    std::string dateText;            // MM-DD-YYYY
    std::vector<std::string> notes;  // note lines from the first
    std::vector<std::string> logo;   // logo items from the first
    DiskFacts disk;
    bool stacked = true;
    char horizontalRule = '\xc4';
    char verticalRule = '\xb3';
    InkColours colours;
};

// Capacities of one label, by printer, size and type.
int LogoLines(Printer printer, int size, int type);
int NoteLines(Printer printer, int size, int type);
int FileRows(Printer printer, int size, int type);
int FilesPerRow(int size);
int LabelWidth(int size);
// What the label-count dialog reports the label holds.
std::string CapacityText(Printer printer, int size, int type);

// The files a label's continuation labels (when asked for) have no room for.
int FilesLeftOff(const LabelJob& job);
// The laid-out file-list line `k` (from 1) of the disk for a label size.
std::string FileLine(const LabelJob& job, int k);

// Printer output by the moment it is sent.
std::string StartUpBytes();  // every start and restart
std::string SizeChosenBytes(int size, bool driveMenuLeftWithEsc = false);
std::string ReadyPromptBytes();                                        // readiness prompt shown
std::string AlignmentFeedBytes(int size);                              // F8 at the readiness prompt
std::string GoAheadBytes(Printer printer, const InkColours& colours);  // the prompt answered
std::string ExitBytes();
// The labels of one run, each with its continuation labels.
std::string RunBytes(const LabelJob& job);
// One label of the run (from 1), with its continuation labels; `withFormFeed` false ends it
// where a run abandoned before the form feed ends it.
std::string LabelBytes(const LabelJob& job, int index, bool withFormFeed = true);
// Everything from start-up to the end of the run, for a run reached through the menus.
std::string SessionBytes(const LabelJob& job);

// Today's date as the label prints it, for a program that runs with TZ=UTC0.
std::string TodayText();

}  // namespace tabry::e2e
