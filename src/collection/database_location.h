#pragma once
// Where the catalogue lies when --db does not say: $XDG_DATA_HOME/tabry/catalogue.sqlite, or
// ~/.local/share/tabry/catalogue.sqlite without it.

#include <optional>
#include <string>

namespace tabry::collection {

// Nothing when neither XDG_DATA_HOME nor HOME is set to an absolute path.
[[nodiscard]] std::optional<std::string> DefaultDatabase();

}  // namespace tabry::collection
