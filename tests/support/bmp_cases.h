// Small BMP files, written byte by byte, for each variant the decoder reads and for hostile
// headers it must refuse. The decoder's tests check them; the fuzzer starts from them.
#pragma once

#include <string>
#include <vector>

#include "bmp_builder.h"

// Pictures are 3 x 2 unless a case needs more, so that rows need padding at every bit count.
const int BMP_CASE_WIDTH = 3;
const int BMP_CASE_HEIGHT = 2;

struct DecodeCase {
    std::string name;
    std::vector<uint8_t> bytes;
    std::vector<Rgb8> expected;  // bottom row first
    int width = BMP_CASE_WIDTH;
    int height = BMP_CASE_HEIGHT;
};

struct RefusalCase {
    const char *name;
    std::vector<uint8_t> bytes;
    const char *reason;  // the whole one-line message
};

std::vector<DecodeCase> decodeCases();
std::vector<RefusalCase> refusalCases();

// Offsets of header fields in a file that has the 14-byte file header.
const size_t BMP_OFF_BITS = 10;
const size_t BMP_HEADER_SIZE = 14;

// The bytes with a 32-bit little-endian value written at `at`.
std::vector<uint8_t> withU32(std::vector<uint8_t> bytes, size_t at, uint32_t value);

// The 24-bit 3 x 2 picture that many cases start from.
std::vector<uint8_t> rgb24Picture();
