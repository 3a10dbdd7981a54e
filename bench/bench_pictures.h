// The pictures the decoders are timed on: 1024 x 1024 in four common encodings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

const int BENCH_SIDE = 1024;

struct BenchPicture {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<BenchPicture> benchPictures();
