#pragma once
// The type step's preparation of a label, once its type is chosen: what the label holds, the
// volume label, and the title and library code the dialogs start from.

#include <string_view>

namespace tabry {

struct Context;
struct DiskCatalogue;
struct ProgramState;
struct BuiltInTables;
class DiskServices;

// The title of a disk without a volume label.
inline constexpr std::string_view UnnamedDisk = "<- Unnamed Disk ->";

// Looks up what the chosen type holds, reads the volume label of the catalogue's drive and
// sets the title and library code from it and the notes.
void PrepareLabelContent(ProgramState& s, const BuiltInTables& tables, DiskServices& disk,
                         const DiskCatalogue& catalogue);
// The same for the full-screen program, which then arms the help key for the dialogs.
void PrepareLabel(Context& ctx);

}  // namespace tabry
