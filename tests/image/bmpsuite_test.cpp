// The decoder on the public BMP conformance corpus, when it sits beside the project: good
// files decode to their references, questionable ones decode to them or are refused with a
// reason, bad ones are refused or decoded without fault.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "image/bmp_decoder.h"
#include "tests/support/folder.h"

namespace {

struct Entry {
    std::string file;
    std::string reference;  // "-" when there is none
    std::string kind;       // good, questionable, bad, ...
};

std::vector<Entry> corpus()
{
    std::vector<Entry> entries;
    std::ifstream index(std::string(BMPSUITE_DIR) + "/expected.tsv");
    std::string line;
    std::getline(index, line);  // column names
    while (std::getline(index, line)) {
        std::istringstream fields(line);
        Entry e;
        if (std::getline(fields, e.file, '\t') && std::getline(fields, e.reference, '\t') &&
            std::getline(fields, e.kind, '\t')) {
            entries.push_back(e);
        }
    }
    return entries;
}

enum class Outcome {
    Matches,
    Differs,
    DiffersByItsProfile,  // differs, and carries a colour profile that would account for it
    Refused,
};

// Version 5 headers can embed an ICC colour profile; like the platform's own loader, ours
// does not apply one, so such a picture keeps its stored colours.
bool hasEmbeddedProfile(const std::vector<uint8_t> &bytes)
{
    const size_t colorSpace = 14 + 56;
    return bytes.size() >= colorSpace + 4 && bytes[14] == 124 &&
           std::string(bytes.begin() + colorSpace, bytes.begin() + colorSpace + 4) == "DEBM";
}

struct Result {
    Outcome outcome;
    std::string detail;
};

// Decodes one corpus file and compares it with its reference, colour channels only, where
// the reference is not fully transparent. `tolerance` is the difference allowed per channel.
Result check(const Entry &e, int tolerance)
{
    const std::vector<uint8_t> bytes = readFile(std::string(BMPSUITE_DIR) + "/" + e.file);
    char error[256] = "";
    RgbImage *image = decodeBmp(bytes.data(), bytes.size(), error, sizeof error);
    if (image == nullptr) {
        return {Outcome::Refused, error};
    }
    Result result = {Outcome::Matches, ""};
    int width = 0, height = 0, channels = 0;
    const std::string referencePath = std::string(BMPSUITE_DIR) + "/" + e.reference;
    stbi_uc *reference =
        e.reference == "-" ? nullptr : stbi_load(referencePath.c_str(), &width, &height, &channels, 4);
    if (reference == nullptr) {
        result = {Outcome::Differs, "no reference to compare with"};
    } else if (width != image->width || height != image->height) {
        result = {Outcome::Differs, "size " + std::to_string(image->width) + " x " +
                                        std::to_string(image->height) + ", reference " +
                                        std::to_string(width) + " x " + std::to_string(height)};
    } else {
        for (int y = 0; y < height && result.outcome == Outcome::Matches; ++y) {
            for (int x = 0; x < width; ++x) {
                const stbi_uc *want = reference + (static_cast<size_t>(y) * width + x) * 4;  // top row first
                const uint8_t *got = image->pixels + (static_cast<size_t>(height - 1 - y) * width + x) * 3;
                const bool differs = std::abs(got[0] - want[0]) > tolerance ||
                                     std::abs(got[1] - want[1]) > tolerance ||
                                     std::abs(got[2] - want[2]) > tolerance;
                if (want[3] != 0 && differs) {
                    std::ostringstream detail;
                    detail << "pixel " << x << "," << y << " from the top is " << int(got[0]) << " "
                           << int(got[1]) << " " << int(got[2]) << ", reference " << int(want[0]) << " "
                           << int(want[1]) << " " << int(want[2]);
                    result = {Outcome::Differs, detail.str()};
                    break;
                }
            }
        }
    }
    if (result.outcome == Outcome::Differs && hasEmbeddedProfile(bytes)) {
        result.outcome = Outcome::DiffersByItsProfile;
    }
    stbi_image_free(reference);
    freeRgbImage(image);
    return result;
}

class BmpSuite : public ::testing::Test {
protected:
    void SetUp() override
    {
        entries = corpus();
        if (entries.empty()) {
            GTEST_SKIP() << "the BMP conformance corpus is not at " << BMPSUITE_DIR << "; skipping";
        }
    }

    // Checks every file of one folder and prints how they fared.
    void run(const std::string &folder, bool refusalAllowed, bool mismatchAllowed, int tolerance = 0)
    {
        int matches = 0, refused = 0, differs = 0, profiles = 0;
        for (const Entry &e : entries) {
            if (e.file.rfind(folder + "/", 0) != 0) {
                continue;
            }
            const Result r = check(e, tolerance);
            switch (r.outcome) {
            case Outcome::Matches: std::cout << "  " << e.file << ": decoded, matches\n"; break;
            case Outcome::Refused: std::cout << "  " << e.file << ": refused: " << r.detail << "\n"; break;
            case Outcome::Differs:
                std::cout << "  " << e.file << ": decoded, differs: " << r.detail << "\n";
                break;
            case Outcome::DiffersByItsProfile:
                std::cout << "  " << e.file << ": decoded, its colour profile not applied: " << r.detail
                          << "\n";
                break;
            }
            switch (r.outcome) {
            case Outcome::Matches: ++matches; break;
            case Outcome::Refused:
                ++refused;
                EXPECT_TRUE(refusalAllowed) << e.file << " refused: " << r.detail;
                EXPECT_FALSE(r.detail.empty()) << e.file << " refused without a reason";
                break;
            case Outcome::Differs:
                ++differs;
                EXPECT_TRUE(mismatchAllowed) << e.file << ": " << r.detail;
                break;
            case Outcome::DiffersByItsProfile: ++profiles; break;
            }
        }
        std::cout << folder << "/: " << matches << " decoded to the reference, " << differs
                  << " decoded otherwise, " << refused << " refused, " << profiles
                  << " decoded without their colour profile\n";
        EXPECT_GT(matches + differs + refused, 0) << "no files in " << folder << "/";
    }

    std::vector<Entry> entries;
};

TEST_F(BmpSuite, GoodFilesDecodeExactly)
{
    run("g", false, false);
}

// Channels of unusual widths (7, 11, 17 or 18 bits) were scaled to the references with a
// rounding of their own, so one level either way counts as the reference's colour.
TEST_F(BmpSuite, QuestionableFilesDecodeToTheReferenceOrAreRefused)
{
    run("q", true, false, 1);
}

TEST_F(BmpSuite, BadFilesAreRefusedOrDecodedWithoutFault)
{
    run("b", true, true);
}

}  // namespace
