// tabry-preview: draws the labels of a Tabry printer stream as PNG pictures or PDF pages.
#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include "preview/preview_run.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // A reader that went away, or a file past the size limit, is a write error to report, not
    // a reason to die.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return tabry::preview::RunPreview(args, {std::cin, std::cout, std::cerr});
}
