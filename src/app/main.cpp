// varn: the game's single executable (play, sim, replay, level tools).
#include <cstdio>
#include <string>

#include "app/Version.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--version") {
        std::puts(varn::VersionString());
        return 0;
    }
    std::fprintf(stderr, "varn: nothing to play yet\n");
    return 2;
}
