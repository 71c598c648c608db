#pragma once
// The built-in tables, loaded at start-up from constant data in a fixed order. All are 1-based
// (index 0 unused).

#include <array>
#include <string_view>

#include "printing/colour_names.h"
#include "printing/printer_tables.h"

namespace tabry {

struct BuiltInTables {
    std::array<std::string_view, PrinterCodeCount + 1> PrinterCodes{};
    std::array<std::string_view, 5> SizeNames{};
    std::array<std::string_view, 5> SummaryFormats{};
    std::array<std::string_view, 5> DriveItems{};
    std::array<std::string_view, 8> TypeItems{};
    std::array<ColourName, 8> ColourNames{};
    CapacityTable LogoTable{};
    CapacityTable NoteTable{};
    CapacityTable FileRowTable{};
};

// Fills every table, in the order PrinterCodes, SizeNames, SummaryFormats, DriveItems,
// TypeItems, ColourNames, LogoTable, NoteTable, FileRowTable.
void LoadTables(BuiltInTables& tables);

}  // namespace tabry
