// The BMP decoder on small files, one for each variant it reads, and on hostile ones that
// it must refuse with a reason; then the file wrapper around it, on files and on non-files.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "image/bmp_decoder.h"
#include "tests/support/bmp_cases.h"
#include "tests/support/folder.h"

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
    // Checked before the loop, which indexes `expected` by the same width times height.
    ASSERT_EQ(c.expected.size(), static_cast<size_t>(c.width * c.height)) << "the case's own pixel count";
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    const int w = c.width;
    // The size checks above do not stop the test, so the loop repeats them: with any other size,
    // `i` would address the wrong pixel or run past the image.
    for (int i = 0; i < w * c.height && image->width == w && image->height == c.height; ++i) {
        // Pixels are three bytes each, red first, with no padding between rows: pixel 5 starts at
        // byte 15.
        const Rgb8 got = {image->pixels[i * 3], image->pixels[i * 3 + 1], image->pixels[i * 3 + 2]};
        EXPECT_TRUE(got == c.expected[i])
            << "pixel " << i % w << "," << i / w << ": got " << int(got.r) << " " << int(got.g) << " "
            << int(got.b) << ", expected " << int(c.expected[i].r) << " " << int(c.expected[i].g) << " "
            << int(c.expected[i].b);
    }
    freeRgbImage(image);
}

// The last argument names each test after its case in place of an index. GoogleTest takes only
// letters, digits and underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(Variants, Decode, ::testing::ValuesIn(decodeCases()),
                         [](const ::testing::TestParamInfo<DecodeCase> &test) {
                             return std::string(test.param.name);
                         });

class Refuse : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refuse, WithItsReason)
{
    const RefusalCase &c = GetParam();
    char error[256] = "";
    RgbImage *image = decodeBmp(c.bytes.data(), c.bytes.size(), error, sizeof error);
    EXPECT_EQ(image, nullptr);
    // Null when the case passes; an image returned by mistake is released here, since the check
    // above lets the test go on.
    freeRgbImage(image);
    EXPECT_EQ(std::string(error), c.reason);  // the whole line: a part could be another refusal's
}

INSTANTIATE_TEST_SUITE_P(Hostile, Refuse, ::testing::ValuesIn(refusalCases()),
                         [](const ::testing::TestParamInfo<RefusalCase> &test) {
                             return std::string(test.param.name);
                         });

TEST(Decode, NullBufferIsRefused)
{
    char error[256] = "";
    // The size claims 100 bytes, more than the two usual BMP headers take, so the refusal has to
    // come from the null pointer.
    EXPECT_EQ(decodeBmp(nullptr, 100, error, sizeof error), nullptr);
    EXPECT_NE(std::string(error).find("too short"), std::string::npos) << error;
}

TEST(Decode, MessageIsCutToTheCallersBuffer)
{
    // An otherwise good picture whose info header gives its own size as 1000, which the decoder
    // refuses with "Unknown DIB file format".
    const std::vector<uint8_t> bytes = withU32(rgb24Picture(), BMP_HEADER_SIZE, 1000);
    char error[8];
    EXPECT_EQ(decodeBmp(bytes.data(), bytes.size(), error, sizeof error), nullptr);
    // Eight bytes hold the first seven letters and the terminating null.
    EXPECT_STREQ(error, "Unknown");
}

// Pictures at the limits, which must be read whole: a side of MAX_IMAGE_SIDE, either way, and
// MAX_IMAGE_PIXELS in all (at 1 bit a pixel, so that the file stays at 8 MiB). Each pixel's
// colour follows from where it is, so that a row lost, repeated or cut short shows.
TEST(Decode, PicturesAtTheLimitsAreReadWhole)
{
    struct Limit {
        const char *name;
        int32_t width, height;
        uint16_t bitCount;
    };
    const Limit limits[] = {
        {"the widest", MAX_IMAGE_SIDE, 1, 24},
        {"the tallest", 1, MAX_IMAGE_SIDE, 24},
        {"the most pixels", MAX_IMAGE_SIDE, static_cast<int32_t>(MAX_IMAGE_PIXELS / MAX_IMAGE_SIDE), 1},
    };
    const Rgb8 black = {0, 0, 0}, white = {255, 255, 255};
    // 7 and 13 both leave 1 when divided by 3, so the lit pixels are those where x + y is a
    // multiple of 3. Each row is the one below it shifted by one pixel, so two neighbouring rows
    // are never alike.
    const auto lit = [](int x, int y) { return (x * 7 + y * 13) % 3 == 0; };
    // Red and green hold the low bytes of x and y, and blue tells apart the positions where those
    // repeat: x = 44 and x = 300 in row 0 both have red 44, but blue 0 and 1.
    const auto colour = [](int x, int y) {
        return Rgb8{uint8_t(x), uint8_t(y), uint8_t(x / 256 + y / 256 * 3)};
    };
    for (const Limit &limit : limits) {
        BmpContents spec;
        spec.width = limit.width;
        spec.height = limit.height;
        spec.bitCount = limit.bitCount;
        if (limit.bitCount == 1) {
            // Index 0 is black and index 1 white, so a set bit is a lit pixel.
            spec.palette = {black, white};
        }
        for (int y = 0; y < limit.height; ++y) {  // bottom up, as the image keeps them
            std::vector<uint8_t> row;
            for (int x = 0; x < limit.width; ++x) {
                if (limit.bitCount == 1) {
                    // Eight pixels share a byte, the leftmost in its highest bit. Pixel 10 is in
                    // the second byte, as 0x80 >> 2 = 0x20.
                    if (x % 8 == 0) {
                        row.push_back(0);
                    }
                    row.back() = uint8_t(row.back() | (lit(x, y) ? 0x80 >> (x % 8) : 0));
                } else {
                    const Rgb8 c = colour(x, y);
                    // BMP files store 24-bit pixels blue first; the decoded image has red first.
                    row.insert(row.end(), {c.b, c.g, c.r});
                }
            }
            spec.rows.push_back(std::move(row));
        }
        const std::vector<uint8_t> bytes = buildBmp(spec);
        char error[256] = "";
        RgbImage *image = decodeBmp(bytes.data(), bytes.size(), error, sizeof error);
        ASSERT_NE(image, nullptr) << limit.name << ": " << error;
        EXPECT_EQ(image->width, limit.width) << limit.name;
        EXPECT_EQ(image->height, limit.height) << limit.name;
        // Mismatches are counted and reported once per picture, because a check on each pixel
        // could print millions of failures.
        int64_t wrong = 0, firstWrong = -1;
        for (int64_t i = 0; image->width == limit.width && image->height == limit.height &&
                            i < int64_t(limit.width) * limit.height;
             ++i) {
            // Row 0 is the bottom row both in the file built above and in the decoded image, so
            // `i` converts to x and y with no flip.
            const int x = int(i % limit.width), y = int(i / limit.width);
            const Rgb8 expected = limit.bitCount == 1 ? (lit(x, y) ? white : black) : colour(x, y);
            const Rgb8 got = {image->pixels[i * 3], image->pixels[i * 3 + 1], image->pixels[i * 3 + 2]};
            // The count goes up only on a mismatch, and its old value is 0 only at the first one,
            // so `firstWrong` is set once.
            if (!(got == expected) && wrong++ == 0) {
                firstWrong = i;
            }
        }
        EXPECT_EQ(wrong, 0) << limit.name << ": " << wrong << " pixels wrong, the first at "
                            << firstWrong % limit.width << "," << firstWrong / limit.width;
        freeRgbImage(image);
    }
}

// Gives each test a folder to put its files in; GoogleTest builds a new fixture object, and so a
// new Folder, for every test.
class LoadFile : public ::testing::Test {
protected:
    std::string write(const char *name, const std::vector<uint8_t> &bytes)
    {
        // Built from a pair of iterators, the string keeps the zero bytes that a BMP is full of; a
        // C string would end at the first.
        folder_.write(name, std::string(bytes.begin(), bytes.end()));
        return pathOf(name);
    }

    std::string pathOf(const char *name) const { return folder_.path() + "/" + name; }

    Folder folder_;
};

TEST_F(LoadFile, ReadsAFile)
{
    const std::string path = write("good.bmp", rgb24Picture());
    char error[256] = "";
    RgbImage *image = loadBmpFile(path.c_str(), error, sizeof error);
    ASSERT_NE(image, nullptr) << error;
    EXPECT_EQ(image->width, W);
    EXPECT_EQ(image->height, H);
    EXPECT_EQ(image->pixels[0], 255);
    freeRgbImage(image);
}

TEST_F(LoadFile, MissingFileNamesTheFile)
{
    char error[256] = "";
    // The name is relative, so the test counts on the working directory having no such file.
    EXPECT_EQ(loadBmpFile("no-such-picture.bmp", error, sizeof error), nullptr);
    EXPECT_STREQ(error, "Failed to open DIB file no-such-picture.bmp: No such file or directory.");
}

TEST_F(LoadFile, DamagedFileNamesTheFileAndTheReason)
{
    const std::string path = write("damaged.bmp", withU32(rgb24Picture(), BMP_HEADER_SIZE, 1000));
    // Larger than the other buffers because the message starts with the whole path, which would
    // otherwise risk being cut before the comparison.
    char error[512] = "";
    EXPECT_EQ(loadBmpFile(path.c_str(), error, sizeof error), nullptr);
    EXPECT_EQ(std::string(error), path + ": Unknown DIB file format: header size 1000.");
}

// A file over the size limit is refused by its size alone: this one is sparse, and reading
// it would take seconds and a gigabyte.
TEST_F(LoadFile, FileOverTheSizeLimitIsRefusedUnread)
{
    const std::string path = write("huge.bmp", rgb24Picture());
    // Extends the file without writing data, to 2^30 + 1 = 1073741825 bytes: one more than the
    // limit.
    ASSERT_EQ(truncate(path.c_str(), (off_t(1) << 30) + 1), 0);
    char error[512] = "";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(loadBmpFile(path.c_str(), error, sizeof error), nullptr);
    // The message alone would not show whether the file had been read first; the time does.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(std::string(error),
              path + ": the file of 1073741825 bytes is over the size limit of 1073741824 bytes.");
}

// What stands at the picture's path when it is not a regular file, and how to make it there.
struct NonFileCase {
    const char *name;
    // The words the loader's message must use for it, article included.
    const char *kind;
    // Returns false when the thing could not be made. A plain function pointer is enough, as
    // lambdas that capture nothing convert to one.
    bool (*make)(const std::string &path);
};

// Stands in the same namespace as NonFileCase, since GoogleTest finds it by the type of its
// argument.
void PrintTo(const NonFileCase &c, std::ostream *out)
{
    *out << c.name;
}

// Binding a Unix-domain socket to a path is what creates the socket file, so nothing needs to
// listen on it.
bool makeSocket(const std::string &path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    // When no socket could be opened, `fd` is negative and bind() is skipped.
    const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0) {
        close(fd);  // the socket file stays
    }
    return bound;
}

const NonFileCase NON_FILE_CASES[] = {
    {"Directory", "a directory", [](const std::string &path) { return mkdir(path.c_str(), 0700) == 0; }},
    // With no writer, a FIFO opened for reading the usual way would block for ever.
    {"FifoWithNoWriter", "a FIFO", [](const std::string &path) { return mkfifo(path.c_str(), 0600) == 0; }},
    {"LinkToDevZero", "a character device",
     [](const std::string &path) { return symlink("/dev/zero", path.c_str()) == 0; }},
    {"Socket", "a socket", makeSocket},
};

// LoadFile already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LoadNonFile : public LoadFile, public ::testing::WithParamInterface<NonFileCase> {};

TEST_P(LoadNonFile, IsRefusedAtOnceSayingWhatItIs)
{
    const NonFileCase &c = GetParam();
    // Only the path is formed here: the calls that make these things fail when something already
    // exists at the path.
    const std::string path = pathOf("particle.bmp");
    ASSERT_TRUE(c.make(path)) << "could not make " << c.kind << " at " << path;
    char error[512] = "";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(loadBmpFile(path.c_str(), error, sizeof error), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    // For the link this expects "a character device", so the loader must judge what the link leads
    // to, not the link itself.
    EXPECT_EQ(std::string(error),
              "Failed to open DIB file " + path + ": it is " + c.kind + ", not a regular file.");
}

INSTANTIATE_TEST_SUITE_P(Kinds, LoadNonFile, ::testing::ValuesIn(NON_FILE_CASES),
                         [](const ::testing::TestParamInfo<NonFileCase> &test) {
                             return std::string(test.param.name);
                         });

}  // namespace
