/*
 * Copies the constant tables into the caller's record by whole-array assignment; the menu and
 * summary texts are views, so only pointers and lengths are copied.
 */
#include "foundation/tables.h"

#include "foundation/menu_items.h"

namespace tabry {

void LoadTables(BuiltInTables& tables) {
    tables.PrinterCodes = PrinterCodeBytes;
    tables.SizeNames = SizeNameTexts;
    tables.SummaryFormats = SummaryFormatTexts;
    tables.DriveItems = DriveItemTexts;
    tables.TypeItems = TypeItemTexts;
    tables.ColourNames = ColourNameTable;
    tables.LogoTable = LogoTableData;
    tables.NoteTable = NoteTableData;
    tables.FileRowTable = FileRowTableData;
}

}  // namespace tabry
