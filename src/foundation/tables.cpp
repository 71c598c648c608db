/*
 * Assigns each constant table whole to its member of the caller's BuiltInTables, whose
 * value-initialised arrays of texts hold only empty views until this has run.
 */
#include "foundation/tables.h"

#include "foundation/menu_items.h"

namespace tabry {

void LoadTables(BuiltInTables& tables) {
    tables.printerCodes = PrinterCodeBytes;
    tables.sizeNames = SizeNameTexts;
    tables.summaryFormats = SummaryFormatTexts;
    tables.driveItems = DriveItemTexts;
    tables.typeItems = TypeItemTexts;
    tables.colourNames = ColourNameTable;
    tables.logoTable = LogoTableData;
    tables.noteTable = NoteTableData;
    tables.fileRowTable = FileRowTableData;
}

}  // namespace tabry
