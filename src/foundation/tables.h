#pragma once
// The built-in tables, loaded at start-up from constant data in a fixed order. The program
// numbers their entries from 1; they are stored from index 0 and read through the accessors.

#include <array>
#include <string_view>

#include "escp/printer_codes.h"
#include "foundation/colour_names.h"
#include "foundation/printer_tables.h"

namespace tabry {

struct BuiltInTables {
    std::array<std::string_view, PrinterCodeCount> printerCodes{};
    std::array<std::string_view, LabelSizeCount> sizeNames{};
    std::array<std::string_view, LabelSizeCount> summaryFormats{};
    std::array<std::string_view, DriveItemCount> driveItems{};
    std::array<std::string_view, LabelTypeCount> typeItems{};
    std::array<ColourName, ColourNameCount> colourNames{};
    CapacityTable logoTable{};
    CapacityTable noteTable{};
    CapacityTable fileRowTable{};

    std::string_view Code(PrinterCode code) const {
        return NumberedEntry(printerCodes, static_cast<int>(code));
    }
    std::string_view SizeName(LabelSize size) const {
        return NumberedEntry(sizeNames, Number(size));
    }
    std::string_view SummaryFormat(LabelSize size) const {
        return NumberedEntry(summaryFormats, Number(size));
    }
    std::string_view DriveItem(DriveChoice drive) const {
        return NumberedEntry(driveItems, Number(drive));
    }
    std::string_view TypeItem(LabelType type) const {
        return NumberedEntry(typeItems, Number(type));
    }
    // Colour 1..7 of the picker; an empty entry for any other number.
    ColourName Colour(int number) const { return NumberedEntry(colourNames, number); }
};

// Fills every table, in the order PrinterCodes, SizeNames, SummaryFormats, DriveItems,
// TypeItems, ColourNames, LogoTable, NoteTable, FileRowTable.
void LoadTables(BuiltInTables& tables);

}  // namespace tabry
