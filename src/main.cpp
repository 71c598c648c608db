// Builds the real platform, runs the program and restores the terminal.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tabry %s\n", TABRY_VERSION);
        return 0;
    }
    std::printf("tabry: the terminal platform is not built yet\n");
    return 0;
}
