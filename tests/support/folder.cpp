/*
 * Makes a uniquely named directory under /tmp, writes and reads files in it by name, and deletes
 * the whole tree with the object. Files are opened in binary mode, so bytes pass unchanged, and
 * one that cannot be opened reads as empty.
 */
#include "folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <stdlib.h>  // mkdtemp

Folder::Folder()
{
    // mkdtemp() overwrites the six X's in place, so the template has to be a writable array.
    char path[] = "/tmp/spriteburst-test-XXXXXX";
    if (mkdtemp(path) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = path;
}

Folder::~Folder()
{
    std::error_code ignored;  // a destructor cannot fail; what is left stays in /tmp
    std::filesystem::remove_all(path_, ignored);
}

void Folder::write(const char *name, const std::string &bytes) const
{
    std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
}

std::string Folder::read(const char *name) const
{
    std::ifstream in(path_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
