// tabry-preview: draws the labels of a Tabry printer stream as PNG pictures.
#include <iostream>
#include <string_view>
#include <vector>

#include "preview/preview_run.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return tabry::preview::RunPreview(args, {std::cin, std::cout, std::cerr});
}
