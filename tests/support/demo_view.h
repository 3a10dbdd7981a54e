// A fixture for tests that draw sprites: the test window with the demo's view, render state
// and point parameters, as its start-up leaves them. For tests that link the app and render
// libraries.
#pragma once

#include <gtest/gtest.h>

#include "app/view.h"
#include "render/point_parameters.h"
#include "tests/support/gl_window.h"

class DemoViewTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        resizeView(TEST_WINDOW_WIDTH, TEST_WINDOW_HEIGHT);
        setupRenderState();
        initPointParameters();
        ASSERT_TRUE(pointParametersAvailable);
    }
};
