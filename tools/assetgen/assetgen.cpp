// assetgen.cpp -- writes the program's pictures, basetex.bmp and bump.bmp,
// into a folder (by default the working directory). `make assets` runs it on
// assets/. Usage: relievo_assetgen [folder]
#include <cstdio>
#include <string>

#include "tests/support/pictures.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        fprintf(stderr, "usage: %s [folder]\n", argv[0]);
        return 2;
    }
    const std::string dir = argc == 2 ? std::string(argv[1]) + "/" : std::string();
    const struct {
        const char* name;
        bmp::File file;
    } outputs[] = {{"basetex.bmp", pictures::BaseTexture()}, {"bump.bmp", pictures::BumpMap()}};
    for (const auto& out : outputs) {
        const std::string path = dir + out.name;
        if (!bmp::Write(path, out.file)) {
            fprintf(stderr, "relievo_assetgen: cannot write %s\n", path.c_str());
            return 1;
        }
        printf("wrote %s\n", path.c_str());
    }
    return 0;
}
