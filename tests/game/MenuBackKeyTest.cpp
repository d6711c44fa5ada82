// Escape on the menu: it asks whether to quit, "No" stays, and a second Escape quits.
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "ui/dialogs/DialogQuit.h"

TEST(MenuBackKey, AsksFirstStaysOnNoAndQuitsOnASecondPress) {
    test::Harness h;
    ASSERT_TRUE(h.loadScene("MainMenu"));
    h.pressKey(engine::Key::Back);
    ASSERT_TRUE(DialogQuit::Instance->isVisible());
    EXPECT_FALSE(h.engine().quitRequested());

    h.seconds(0.5);
    h.tap("QuitNo");
    h.seconds(0.5);
    EXPECT_FALSE(DialogQuit::Instance->isVisible());
    EXPECT_FALSE(h.engine().quitRequested());
    EXPECT_EQ(h.backend().silentAudio().playsOf("tick"), 1);

    h.pressKey(engine::Key::Back);
    h.pressKey(engine::Key::Back);
    EXPECT_TRUE(h.engine().quitRequested());
}
