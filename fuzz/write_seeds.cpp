// Writes the decoder tests' small BMP files into a folder, as seeds for the fuzzer.
#include <cstdio>
#include <string>

#include "tests/support/bmp_cases.h"

namespace {

bool writeFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write. It also flushes
    // buffered bytes, so a full disk may only show up here.
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char *argv[])
{
    // Exit status 2 means wrong usage, 1 that some file could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    int count = 0;
    bool ok = true;
    for (const DecodeCase &c : decodeCases()) {
        // writeFile stands left of && so that later seeds are still written after a failure, while
        // `ok` stays false once it has become so.
        ok = writeFile(folder + "/decode-" + c.name + ".bmp", c.bytes) && ok;
        ++count;
    }
    for (const RefusalCase &c : refusalCases()) {
        ok = writeFile(folder + "/refuse-" + c.name + ".bmp", c.bytes) && ok;
        ++count;
    }
    if (!ok) {
        std::perror(folder.c_str());
        return 1;
    }
    std::printf("wrote %d seeds to %s\n", count, folder.c_str());
    return 0;
}
