/*
 * Builds the picture as text rows: a header, one row for each cylinder, then a legend. Header and
 * cylinder rows share the same column widths, which keeps each side's title above its sectors. The
 * surface's sectors lie in one flat list, ordered by cylinder, then side, then sector, and the
 * position of a mark is worked out from that order.
 */
#include "health/surface_picture.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tabry {

namespace {

constexpr std::string_view Reset = "\x1b[0m";
// The colour of each status, by its stored value (SectorStatus).
constexpr std::array<std::string_view, SectorStatusCount> StatusColours = {
    "\x1b[35m",    // missing: magenta
    "\x1b[32m",    // read: green
    "\x1b[1;31m",  // unreadable: bright red
    "\x1b[33m",    // filled: yellow
    "\x1b[36m",    // deleted data: cyan
};
constexpr int CylinderWidth = 4;
constexpr std::string_view SideGap = "  ";

// Aligns to the right: cylinder 7 becomes three spaces and "7". Longer text is kept whole, never
// cut.
std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string Mark(SectorStatus status, bool colour) {
    const char mark = StatusMark(status);
    if (!colour) return std::string(1, mark);
    return std::string(StatusColours[static_cast<std::size_t>(status) % StatusColours.size()]) +
           mark + std::string(Reset);
}

std::string SideTitle(std::uint32_t side) {
    return "side " + std::to_string(side);
}

// The columns of a side: its sectors, or its title when that is wider.
std::size_t SideWidth(const SectorSurface& surface) {
    // The highest side number gives the longest title. With 9 sectors a track "side 1" (6
    // characters) yields 9 columns, with 4 sectors it yields 6. The subtraction needs at least one
    // head.
    return std::max<std::size_t>(SideTitle(surface.heads - 1).size(), surface.sectorsPerTrack);
}

std::string Header(const SectorSurface& surface) {
    std::string row = Padded("cyl", CylinderWidth);
    for (std::uint32_t side = 0; side < surface.heads; ++side) {
        std::string title = SideTitle(side);
        if (side + 1 < surface.heads) title.resize(SideWidth(surface), ' ');
        row += std::string(SideGap) + title;
    }
    return row;
}

std::string Legend(bool colour) {
    std::string row = "    ";
    for (const SectorStatus s : ReportOrder) {
        if (s != ReportOrder.front()) row += "  ";
        row += Mark(s, colour) + " " + std::string(StatusName(s));
    }
    return row;
}

}  // namespace

std::vector<std::string> SurfacePicture(const SectorSurface& surface, bool colour) {
    std::vector<std::string> rows;
    // Returns before SideWidth subtracts 1 from the number of heads.
    if (surface.sectorsPerTrack == 0 || surface.heads == 0) return rows;
    rows.push_back(Header(surface));
    const std::size_t perCylinder = std::size_t{surface.sectorsPerTrack} * surface.heads;
    for (std::uint32_t c = 0; c < surface.Cylinders(); ++c) {
        std::string row = Padded(std::to_string(c), CylinderWidth);
        for (std::uint32_t side = 0; side < surface.heads; ++side) {
            row += SideGap;
            // With 9 sectors a track and 2 heads, cylinder 3 side 1 starts at 3 * 18 + 9 = 63.
            const std::size_t first = c * perCylinder + std::size_t{side} * surface.sectorsPerTrack;
            std::size_t shown = 0;
            for (std::size_t s = first;
                 s < first + surface.sectorsPerTrack && s < surface.sectors.size(); ++s, ++shown)
                row += Mark(surface.sectors[s], colour);
            // `shown` counts marks, not characters, because colour sequences lengthen the string
            // without taking up columns. The last side gets no padding.
            if (side + 1 < surface.heads) row.append(SideWidth(surface) - shown, ' ');
        }
        rows.push_back(std::move(row));
    }
    rows.push_back(Legend(colour));
    return rows;
}

}  // namespace tabry
