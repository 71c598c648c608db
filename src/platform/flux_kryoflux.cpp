/*
 * Answers every path with a null container and reads nothing.
 */
#include "platform/flux_container.h"

namespace tabry {

std::unique_ptr<FluxContainer> OpenKryoFlux(const std::string&) {
    return nullptr;
}

}  // namespace tabry
