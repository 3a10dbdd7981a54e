// The event drain on a real SDL event queue, with events pushed as SDL would queue them.
#include <gtest/gtest.h>

#include "SDL.h"

#include "app/events.h"
#include "tests/support/gl_window.h"

namespace {

class EventDrain : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // Whatever is queued before the test starts, such as events from opening a window, would
        // be counted by queued() or could end a drain early, so each test begins with an empty
        // queue.
        SDL_Event discard;
        while (SDL_PollEvent(&discard)) {
        }
    }

    static void push(Uint8 type)
    {
        SDL_Event event = {};
        event.type = type;
        if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = SDLK_a;
        } else if (type == SDL_ACTIVEEVENT) {
            // Gain 0 with the input-focus state is the window losing keyboard focus.
            event.active.gain = 0;
            event.active.state = SDL_APPINPUTFOCUS;
        }
        // A failed assertion returns from push() only: the test is marked as failed but runs on.
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

    // Counts the waiting events that match `mask`, up to 16, and leaves them in the queue.
    static int queued(Uint32 mask)
    {
        SDL_Event events[16];
        return SDL_PeepEvents(events, 16, SDL_PEEKEVENT, mask);
    }
};

TEST_F(EventDrain, EndsOnAKeyPressOrACloseRequest)
{
    for (const Uint8 type : {SDL_KEYDOWN, SDL_QUIT}) {
        push(type);
        EXPECT_TRUE(quitRequested()) << "event type " << int(type);
    }
}

TEST_F(EventDrain, OtherEventsAreDiscarded)
{
    for (const Uint8 type :
         {SDL_KEYUP, SDL_MOUSEMOTION, SDL_ACTIVEEVENT, SDL_MOUSEBUTTONDOWN, SDL_VIDEOEXPOSE}) {
        push(type);
        EXPECT_FALSE(quitRequested()) << "event type " << int(type);
        // An empty queue shows that the event was taken out, not merely passed over.
        EXPECT_EQ(queued(SDL_ALLEVENTS), 0) << "event type " << int(type);
    }
}

TEST_F(EventDrain, KeyPressBehindOtherEventsEndsTheSameDrain)
{
    push(SDL_MOUSEMOTION);
    push(SDL_KEYUP);
    push(SDL_ACTIVEEVENT);
    push(SDL_KEYDOWN);
    EXPECT_TRUE(quitRequested());
}

TEST_F(EventDrain, EventsBehindTheEndAreNotLookedAt)
{
    push(SDL_QUIT);
    push(SDL_MOUSEMOTION);
    push(SDL_KEYUP);
    EXPECT_TRUE(quitRequested());
    // One of each still waiting means that the drain stopped at the close request.
    EXPECT_EQ(queued(SDL_MOUSEMOTIONMASK), 1);
    EXPECT_EQ(queued(SDL_KEYUPMASK), 1);
}

}  // namespace
