// demo_picture [--overwrite] DESIGN PICTURE.png: draws a design (the README's demo board:
// demo/designs/demo_board.pcb) as the viewer shows it, through the viewer core, into a 1920 x 1080 PNG.
// Progress lines of the read go to the standard output. A design that cannot be read, a picture that
// may not be written (the design itself, a folder, a link or another file that is not a regular one, a
// file that is not a PNG unless --overwrite is given), or one written without every figure (memory ran
// out while they were prepared) is reported in words on the error stream and the program exits with 1;
// wrong arguments exit with 2. The picture replaces an old one only once it is written whole.
#include "demo/design_picture.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    DesignPicture request;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--overwrite") == 0) {
        request.overwrite = true;
        first = 2;
    }
    if (argc - first != 2) {
        std::fprintf(stderr, "usage: demo_picture [--overwrite] DESIGN PICTURE.png\n");
        return 2;
    }
    request.design = argv[first];
    request.picture = argv[first + 1];
    request.progress = [](const char* line) { std::printf("%s\n", line); };
    std::string error;
    if (!WriteDesignPicture(request, &error)) {
        std::fprintf(stderr, "demo_picture: %s\n", error.c_str());
        return 1;
    }
    std::printf("HB-Viewer: %s drawn into %s\n", request.design.c_str(), request.picture.c_str());
    return 0;
}
