#include "folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stdlib.h>  // mkdtemp

Folder::Folder()
{
    char path[] = "/tmp/spriteburst-test-XXXXXX";
    if (mkdtemp(path) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = path;
}

Folder::~Folder()
{
    std::system(("rm -rf '" + path_ + "'").c_str());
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
