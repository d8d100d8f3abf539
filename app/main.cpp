#include <cstdio>
#include <cstring>

#include "app/DIdudeviRer.h"

int main(int argc, char** argv) {
    // Answered before any window system is touched, so it works without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("orvdiff " ORVDIFF_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    DIdudeviRer app(argc, argv);
    return app.InitInstance();
}
