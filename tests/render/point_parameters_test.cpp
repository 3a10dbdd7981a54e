// The extension loader's decision, fed extension strings and look-ups of our own, and the
// real platform look-up on Mesa.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "render/gl_lookup.h"
#include "render/point_parameters.h"
#include "tests/support/gl_window.h"

namespace {

void APIENTRY fakePointParameterf(GLenum, GLfloat)
{
}
void APIENTRY fakePointParameterfv(GLenum, const GLfloat *)
{
}

std::set<std::string> knownNames;
int lookupCalls = 0;

void *fakeLookup(const char *name)
{
    ++lookupCalls;
    if (knownNames.count(name) == 0) {
        return nullptr;
    }
    return std::string(name) == "glPointParameterfARB" ? reinterpret_cast<void *>(fakePointParameterf)
                                                       : reinterpret_cast<void *>(fakePointParameterfv);
}

struct LoaderCase {
    const char *name;
    const char *extensions;
    std::set<std::string> known;
    bool available;
    bool scalarSet;
    bool vectorSet;
    int lookups;
};

void PrintTo(const LoaderCase &c, std::ostream *out)
{
    *out << c.name;
}

const char *const BOTH = "glPointParameterfARB";
const char *const VECTOR = "glPointParameterfvARB";

class Loader : public ::testing::TestWithParam<LoaderCase> {};

TEST_P(Loader, SetsThePointersAndTheFlag)
{
    const LoaderCase &c = GetParam();
    knownNames = c.known;
    lookupCalls = 0;
    choosePointParameters(c.extensions, fakeLookup);
    EXPECT_EQ(pointParametersAvailable, c.available);
    EXPECT_EQ(glPointParameterfARB != nullptr, c.scalarSet);
    EXPECT_EQ(glPointParameterfvARB != nullptr, c.vectorSet);
    if (c.scalarSet) {
        EXPECT_EQ(glPointParameterfARB, fakePointParameterf);
    }
    if (c.vectorSet) {
        EXPECT_EQ(glPointParameterfvARB, fakePointParameterfv);
    }
    EXPECT_EQ(lookupCalls, c.lookups);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Loader,
    ::testing::Values(
        LoaderCase{"ListedAndBothFound",
                   "GL_ARB_multitexture GL_ARB_point_parameters GL_ARB_point_sprite",
                   {BOTH, VECTOR},
                   true,
                   true,
                   true,
                   2},
        LoaderCase{
            "ListedWithoutTheVectorFunction", "GL_ARB_point_parameters", {BOTH}, false, true, false, 2},
        LoaderCase{
            "ListedWithoutTheScalarFunction", "GL_ARB_point_parameters", {VECTOR}, false, false, true, 2},
        LoaderCase{"NotListed",
                   "GL_ARB_multitexture GL_EXT_point_parameters",
                   {BOTH, VECTOR},
                   false,
                   false,
                   false,
                   0},
        LoaderCase{"LongerNameContainingIt",
                   "GL_ARB_point_parameters_extended",
                   {BOTH, VECTOR},
                   true,
                   true,
                   true,
                   2},
        LoaderCase{"EmptyString", "", {BOTH, VECTOR}, false, false, false, 0},
        LoaderCase{"NoString", nullptr, {BOTH, VECTOR}, false, false, false, 0}),
    [](const ::testing::TestParamInfo<LoaderCase> &test) { return std::string(test.param.name); });

TEST(Loader, ForgetsAnEarlierResult)
{
    knownNames = {BOTH, VECTOR};
    choosePointParameters("GL_ARB_point_parameters", fakeLookup);
    ASSERT_TRUE(pointParametersAvailable);
    choosePointParameters("GL_EXT_other", fakeLookup);
    EXPECT_FALSE(pointParametersAvailable);
    EXPECT_EQ(glPointParameterfARB, nullptr);
    EXPECT_EQ(glPointParameterfvARB, nullptr);
}

class PlatformLookup : public GlTest {};

TEST_F(PlatformLookup, MadeUpNameGivesNull)
{
    EXPECT_EQ(lookupGlFunction("glSpriteburstMadeUpFunctionARB"), nullptr);
    EXPECT_EQ(lookupGlFunction(""), nullptr);
}

TEST_F(PlatformLookup, RealNamesAreFound)
{
    EXPECT_NE(lookupGlFunction("glPointParameterfARB"), nullptr);
    EXPECT_NE(lookupGlFunction("glPointParameterfvARB"), nullptr);
}

TEST_F(PlatformLookup, MesaOffersTheExtension)
{
    initPointParameters();
    EXPECT_TRUE(pointParametersAvailable);
    EXPECT_NE(glPointParameterfARB, nullptr);
    EXPECT_NE(glPointParameterfvARB, nullptr);
}

}  // namespace
