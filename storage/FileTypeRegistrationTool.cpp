// flipfield-register PROGRAM: registers the saved-game type for PROGRAM in
// $XDG_DATA_HOME, as the program does at its start. The installation runs it
// to put the same desktop entry, MIME package and icons under <prefix>/share.

#include "storage/FileTypeRegistration.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM\n", argv[0]);
        return 2;
    }
    if (!RegisterFileType(argv[1])) {
        std::fprintf(stderr, "flipfield-register: cannot write the registration for %s\n", argv[1]);
        return 1;
    }
    return 0;
}
