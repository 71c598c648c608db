/*
 * Builds the default path from the environment: an absolute XDG_DATA_HOME wins, then HOME. No
 * directory is made or looked for here.
 */
#include "collection/database_location.h"

#include <cstdlib>

namespace tabry::collection {

namespace {

constexpr const char* FileBelowData = "/tabry/catalogue.sqlite";

std::optional<std::string> AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    // This also turns away an empty value, whose first character is the NUL.
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return std::string(value);
}

}  // namespace

std::optional<std::string> DefaultDatabase() {
    if (const auto data = AbsoluteVariable("XDG_DATA_HOME")) return *data + FileBelowData;
    if (const auto home = AbsoluteVariable("HOME")) return *home + "/.local/share" + FileBelowData;
    return std::nullopt;
}

}  // namespace tabry::collection
