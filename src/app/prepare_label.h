#pragma once
// The type step's preparation of a label, once its type is chosen: what the label holds, the
// volume label, and the title and library code the dialogs start from.

#include <string_view>

namespace tabry {

struct Context;

// The title of a disk without a volume label.
inline constexpr std::string_view UnnamedDisk = "<- Unnamed Disk ->";

// Looks up what the chosen type holds, reads the volume label and sets the title and code.
void PrepareLabel(Context& ctx);

}  // namespace tabry
