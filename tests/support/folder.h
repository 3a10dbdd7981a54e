// A temporary folder for a test, such as a working directory of its own, removed with
// everything in it. Portable, so the tests that run on other CPUs under an emulator take it too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Folder {
public:
    Folder();
    ~Folder();
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    const std::string &path() const { return path_; }
    void write(const char *name, const std::string &bytes) const;
    std::string read(const char *name) const;  // "" when there is no such file

private:
    std::string path_;
};

// The bytes of the file at `path`: none when it cannot be read.
std::vector<uint8_t> readFile(const std::string &path);
