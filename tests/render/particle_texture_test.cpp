// The particle texture on real GL: texture object 0 gets the file's own size and rows.
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "SDL_opengl.h"

#include "render/particle_texture.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/gl_window.h"
#include "tests/support/program_runner.h"  // Folder

namespace {

// Each test runs in a folder of its own, where the program looks for its picture.
class ParticleTexture : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        ASSERT_EQ(getcwd(previous_, sizeof previous_), previous_);
        ASSERT_EQ(chdir(folder_.path().c_str()), 0);
    }

    void TearDown() override
    {
        EXPECT_EQ(chdir(previous_), 0);
        GlTest::TearDown();
    }

    void writePicture(const std::vector<uint8_t> &bytes)
    {
        folder_.write(TEXTURE_FILE, std::string(bytes.begin(), bytes.end()));
    }

    static GLint level0(GLenum parameter)
    {
        GLint value = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &value);
        return value;
    }

    Folder folder_;
    char previous_[4096] = "";
};

// A 24-bit picture whose every pixel is its own colour: (x * 40, y * 60, x + y), bottom row first.
std::vector<uint8_t> gradient(int width, int height)
{
    BmpContents spec;
    spec.width = width;
    spec.height = height;
    for (int y = 0; y < height; ++y) {
        std::vector<uint8_t> row;
        for (int x = 0; x < width; ++x) {
            row.push_back(static_cast<uint8_t>(x + y));
            row.push_back(static_cast<uint8_t>(y * 60));
            row.push_back(static_cast<uint8_t>(x * 40));
        }
        spec.rows.push_back(row);
    }
    return buildBmp(spec);
}

TEST_F(ParticleTexture, HasTheFilesSizeAndRows)
{
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{5, 3}, Size{4, 4}, Size{1, 1}, Size{7, 2}}) {
        writePicture(gradient(size.width, size.height));
        char error[512] = "";
        ASSERT_TRUE(loadParticleTexture(error, sizeof error)) << error;
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, 0);
        EXPECT_EQ(level0(GL_TEXTURE_WIDTH), size.width);
        EXPECT_EQ(level0(GL_TEXTURE_HEIGHT), size.height);

        std::vector<uint8_t> texels(static_cast<size_t>(size.width) * size.height * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                const uint8_t *texel = &texels[(static_cast<size_t>(y) * size.width + x) * 3];
                EXPECT_TRUE(rgbIs(texel, x, y, {x * 40, y * 60, x + y}))
                    << size.width << " x " << size.height;
            }
        }
    }
}

TEST_F(ParticleTexture, FiltersLinearlyWithoutMipmaps)
{
    writePicture(gradient(4, 4));
    char error[512] = "";
    ASSERT_TRUE(loadParticleTexture(error, sizeof error)) << error;
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    EXPECT_EQ(glIsTexture(1), GL_FALSE) << "no texture names are generated";
}

TEST_F(ParticleTexture, MissingFileIsReportedAndRefused)
{
    char error[512] = "";
    EXPECT_FALSE(loadParticleTexture(error, sizeof error));
    EXPECT_STREQ(error, "Failed to open DIB file particle.bmp: No such file or directory.");
}

TEST_F(ParticleTexture, DamagedFileIsReportedAndRefused)
{
    std::vector<uint8_t> bytes = gradient(4, 4);
    bytes.resize(bytes.size() - 10);
    writePicture(bytes);
    char error[512] = "";
    EXPECT_FALSE(loadParticleTexture(error, sizeof error));
    EXPECT_STREQ(
        error,
        "particle.bmp: Image file conversion error: pixel data is cut off: 48 bytes needed, 38 present.");
}

}  // namespace
