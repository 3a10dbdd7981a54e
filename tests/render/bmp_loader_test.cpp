// The BMP decoder on small files, one for each variant it reads, and on hostile ones that
// it must refuse with a reason; then the file wrapper around it.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bmp_cases.h"
#include "platform_bmp_loader.h"

// Found by GoogleTest next to the case types, so that test names show the case's name.
void PrintTo(const DecodeCase &c, std::ostream *out)
{
    *out << c.name;
}

void PrintTo(const RefusalCase &c, std::ostream *out)
{
    *out << c.name;
}

namespace {

const int W = BMP_CASE_WIDTH;
const int H = BMP_CASE_HEIGHT;

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, GivesTheExpectedPixels)
{
    const DecodeCase &c = GetParam();
    char error[256] = "";
    RgbImage *image = decodeBmp(c.bytes.data(), c.bytes.size(), error, sizeof error);
    ASSERT_NE(image, nullptr) << error;
    EXPECT_EQ(image->width, W);
    EXPECT_EQ(image->height, H);
    for (int i = 0; i < W * H && image->width == W && image->height == H; ++i) {
        const Rgb8 got = {image->pixels[i * 3], image->pixels[i * 3 + 1], image->pixels[i * 3 + 2]};
        EXPECT_TRUE(got == c.expected[i]) << "pixel " << i % W << "," << i / W << ": got " << int(got.r) << " "
                                          << int(got.g) << " " << int(got.b) << ", expected " << int(c.expected[i].r)
                                          << " " << int(c.expected[i].g) << " " << int(c.expected[i].b);
    }
    freeRgbImage(image);
}

INSTANTIATE_TEST_SUITE_P(Variants, Decode, ::testing::ValuesIn(decodeCases()),
                         [](const ::testing::TestParamInfo<DecodeCase> &info) { return std::string(info.param.name); });

class Refuse : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refuse, WithItsReason)
{
    const RefusalCase &c = GetParam();
    char error[256] = "";
    RgbImage *image = decodeBmp(c.bytes.data(), c.bytes.size(), error, sizeof error);
    EXPECT_EQ(image, nullptr);
    freeRgbImage(image);
    EXPECT_NE(std::string(error).find(c.reason), std::string::npos) << "message: " << error;
    EXPECT_EQ(std::string(error).find('\n'), std::string::npos) << "one line: " << error;
}

INSTANTIATE_TEST_SUITE_P(Hostile, Refuse, ::testing::ValuesIn(refusalCases()),
                         [](const ::testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

TEST(Decode, NullBufferIsRefused)
{
    char error[256] = "";
    EXPECT_EQ(decodeBmp(nullptr, 100, error, sizeof error), nullptr);
    EXPECT_NE(std::string(error).find("too short"), std::string::npos) << error;
}

TEST(Decode, MessageIsCutToTheCallersBuffer)
{
    const std::vector<uint8_t> bytes = withU32(rgb24Picture(), BMP_HEADER_SIZE, 1000);
    char error[8];
    EXPECT_EQ(decodeBmp(bytes.data(), bytes.size(), error, sizeof error), nullptr);
    EXPECT_STREQ(error, "Unknown");
}

class LoadFile : public ::testing::Test {
protected:
    std::string write(const char *name, const std::vector<uint8_t> &bytes)
    {
        const std::string path = ::testing::TempDir() + name;
        FILE *file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }
};

TEST_F(LoadFile, ReadsAFile)
{
    const std::string path = write("loader-good.bmp", rgb24Picture());
    char error[256] = "";
    RgbImage *image = loadBmpFile(path.c_str(), error, sizeof error);
    ASSERT_NE(image, nullptr) << error;
    EXPECT_EQ(image->width, W);
    EXPECT_EQ(image->pixels[0], 255);
    freeRgbImage(image);
}

TEST_F(LoadFile, MissingFileNamesTheFile)
{
    char error[256] = "";
    EXPECT_EQ(loadBmpFile("no-such-picture.bmp", error, sizeof error), nullptr);
    EXPECT_STREQ(error, "Failed to open DIB file no-such-picture.bmp: No such file or directory.");
}

TEST_F(LoadFile, DirectoryIsRefused)
{
    char error[256] = "";
    EXPECT_EQ(loadBmpFile(::testing::TempDir().c_str(), error, sizeof error), nullptr);
    EXPECT_EQ(std::string(error).rfind("Failed to open DIB file ", 0), 0u) << error;
}

TEST_F(LoadFile, DamagedFileNamesTheFileAndTheReason)
{
    const std::string path = write("loader-damaged.bmp", withU32(rgb24Picture(), BMP_HEADER_SIZE, 1000));
    char error[512] = "";
    EXPECT_EQ(loadBmpFile(path.c_str(), error, sizeof error), nullptr);
    EXPECT_EQ(std::string(error), path + ": Unknown DIB file format: header size 1000.");
}

}  // namespace
