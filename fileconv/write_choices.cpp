// Writes the choices of a conversion as JSON (ChoicesDescription) to the file named by its one
// argument; run at build time.
#include <cstdio>
#include <string>

#include "fileconv/choices_description.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: quelbex_choices OUTPUT.json\n", stderr);
        return 2;
    }
    const std::string json = quelbex::ChoicesDescription();
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(json.data(), 1, json.size(), out) == json.size();
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
