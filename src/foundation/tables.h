#pragma once
// The built-in tables, loaded at start-up from constant data in a fixed order. All are 1-based
// (index 0 unused).

#include <array>
#include <string_view>

#include "escp/printer_codes.h"
#include "foundation/colour_names.h"
#include "foundation/printer_tables.h"

namespace tabry {

struct BuiltInTables {
    std::array<std::string_view, PrinterCodeCount> PrinterCodes{};
    std::array<std::string_view, 5> SizeNames{};
    std::array<std::string_view, 5> SummaryFormats{};
    std::array<std::string_view, 5> DriveItems{};
    std::array<std::string_view, 8> TypeItems{};
    std::array<ColourName, 8> ColourNames{};
    CapacityTable LogoTable{};
    CapacityTable NoteTable{};
    CapacityTable FileRowTable{};

    std::string_view Code(PrinterCode code) const {
        return PrinterCodes[static_cast<std::size_t>(code) - 1];
    }
};

// Fills every table, in the order PrinterCodes, SizeNames, SummaryFormats, DriveItems,
// TypeItems, ColourNames, LogoTable, NoteTable, FileRowTable.
void LoadTables(BuiltInTables& tables);

}  // namespace tabry
