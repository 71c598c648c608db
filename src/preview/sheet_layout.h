#pragma once
// Where the labels go on A4 and Letter sheets: rows from the top left, within a margin that
// common printers print, a gap between labels for the cut marks, and never a label split
// across two sheets. A label larger than the space within the margins is shrunk to fit.

namespace tabry::preview {

inline constexpr double PointsPerInch = 72;

struct PaperSize {
    double width = 0, height = 0;  // in points
};
inline constexpr PaperSize A4Paper = {595, 842};
inline constexpr PaperSize LetterPaper = {612, 792};

// Half an inch: most printers cannot print the outer quarter inch of a sheet.
inline constexpr double SheetMarginPoints = 36;
inline constexpr double LabelGapPoints = 18;

struct Placement {
    bool newSheet = false;  // the label starts a sheet
    double x = 0, y = 0;    // its top left corner, in points from the sheet's
    double scale = 1;       // below 1 for a label that does not fit the sheet
};

class SheetLayout {
  public:
    explicit SheetLayout(PaperSize paper) : paper_(paper) {}

    // The place of the next label of this size (in points).
    Placement Place(double width, double height);

  private:
    PaperSize paper_;
    bool started_ = false;
    double x_ = 0, y_ = 0, rowHeight_ = 0;
};

}  // namespace tabry::preview
