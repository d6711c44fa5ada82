// SDL's mouse, touch and key events become one pointer stream and the engine's keys.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "platform/sdl/SdlEventTranslator.h"

namespace {

using engine::PointerInput;
using engine::PointerPhase;

// Collects what a test's events turn into. send() passes the same four members on each call, so
// the lists grow in the order the events arrive and a test can compare the whole run at its end.
struct Translated {
    std::vector<PointerInput> pointers;
    std::vector<engine::KeyInput> keys;
    std::vector<engine::TextEdit> edits;
    bool quit = false;
};

class SdlInputTest : public ::testing::Test {
protected:
    engine::SdlEventTranslator translator;
    Translated out;

    // Mouse positions are multiplied by the first pair and finger positions, which SDL gives as
    // fractions of the window, by the second. Mouse (5, 5) is expected at (10, 10) and finger
    // (0.5, 0.5) at (400, 300).
    void SetUp() override { translator.setScale({2, 2}, {800, 600}); }
    void send(const SDL_Event& e) { translator.translate(e, out.pointers, out.keys, out.edits, out.quit); }

    // SDL_Event is a union, so the type decides which member is filled. Passing SDL_TOUCH_MOUSEID
    // as which marks the event as an echo of a touch.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        send(e);
    }
    // x and y are fractions from 0 to 1, and id is SDL's own finger number, not the pointer id the
    // translator hands out.
    void finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        send(e);
    }
    // Modifiers stay zero here; tests that need Alt or Shift build the event themselves. key.state
    // is left at zero too, which is SDL_RELEASED, so the expected down flags have to come from the
    // event type.
    void key(Uint32 type, SDL_Keycode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.repeat = repeat ? 1 : 0;
        send(e);
    }

    void expectPointers(const std::vector<PointerInput>& expected) {
        // Asserted first so the loop can't index past the end. A failed ASSERT leaves this helper,
        // not the test that called it.
        ASSERT_EQ(out.pointers.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(out.pointers[i].id, expected[i].id) << i;
            EXPECT_EQ(out.pointers[i].phase, expected[i].phase) << i;
            EXPECT_EQ(out.pointers[i].screen, expected[i].screen) << i;
        }
    }
};

TEST_F(SdlInputTest, MouseIsFingerZeroInOutputPixelsAndHoversWithoutAPress) {
    mouse(SDL_MOUSEMOTION, 5, 5);
    mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    mouse(SDL_MOUSEMOTION, 15, 20);
    mouse(SDL_MOUSEBUTTONUP, 15, 25);
    mouse(SDL_MOUSEMOTION, 30, 30);
    // The moves before the press and after the release are reported as Moved too, so that phase
    // alone doesn't tell whether the button is held.
    expectPointers({{0, PointerPhase::Moved, {10, 10}},
                    {0, PointerPhase::Began, {20, 40}},
                    {0, PointerPhase::Moved, {30, 40}},
                    {0, PointerPhase::Ended, {30, 50}},
                    {0, PointerPhase::Moved, {60, 60}}});
}

TEST_F(SdlInputTest, FingersTakeTheLowestFreeIdAndTheirEchoesAreDropped) {
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    mouse(SDL_MOUSEBUTTONDOWN, 200, 150, SDL_TOUCH_MOUSEID);  // SDL's mouse copy of the touch
    finger(SDL_FINGERDOWN, 78, 0.25f, 0.25f);
    // Lifting finger 77 frees id 0 while finger 78 keeps id 1, so finger 79 below takes 0 again.
    finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 79, 0, 1);
    finger(SDL_FINGERMOTION, 78, 0.5f, 0.25f);
    finger(SDL_FINGERMOTION, 80, 0.5f, 0.5f);                  // never went down
    finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID);  // SDL's touch copy of the mouse
    // Eight events leave five pointers: both echoes and finger 80, which has no id, add nothing.
    // Finger 79 at (0, 1) lands on (0, 600).
    expectPointers({{0, PointerPhase::Began, {400, 300}},
                    {1, PointerPhase::Began, {200, 150}},
                    {0, PointerPhase::Ended, {400, 300}},
                    {0, PointerPhase::Began, {0, 600}},
                    {1, PointerPhase::Moved, {400, 150}}});
}

TEST_F(SdlInputTest, F11AndAltEnterAskForFullscreenAndEnterAloneStaysReturn) {
    key(SDL_KEYDOWN, SDLK_F11);
    SDL_Event altEnter{};
    altEnter.type = SDL_KEYDOWN;
    altEnter.key.keysym.sym = SDLK_RETURN;
    altEnter.key.keysym.mod = KMOD_LALT;
    send(altEnter);
    // key() sends no modifiers, so this Enter has to come out as Return even right after an
    // Alt+Enter.
    key(SDL_KEYDOWN, SDLK_RETURN);
    ASSERT_EQ(out.keys.size(), 3u);
    EXPECT_EQ(out.keys[0].key, engine::Key::Fullscreen);
    EXPECT_EQ(out.keys[1].key, engine::Key::Fullscreen);
    EXPECT_EQ(out.keys[2].key, engine::Key::Return);
}

TEST_F(SdlInputTest, KeysTextAndQuit) {
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYUP, SDLK_AC_BACK);
    key(SDL_KEYDOWN, SDLK_RETURN, true);  // auto-repeat
    key(SDL_KEYDOWN, SDLK_KP_ENTER);
    key(SDL_KEYDOWN, SDLK_SPACE);
    key(SDL_KEYDOWN, SDLK_a);
    key(SDL_KEYDOWN, SDLK_BACKSPACE, true);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "\xc3\xa9", sizeof text.text.text);
    send(text);
    // Checked before SDL_QUIT is sent, so the last check proves that this event sets the flag and
    // not an earlier key.
    EXPECT_FALSE(out.quit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    send(quit);

    using engine::Key;
    // Escape and SDLK_AC_BACK both become Back. The repeated Return, the letter a and Backspace
    // leave no entry here; Backspace arrives as an edit instead.
    const std::vector<std::pair<Key, bool>> expected{
        {Key::Back, true}, {Key::Back, false}, {Key::Return, true}, {Key::Space, true}};
    ASSERT_EQ(out.keys.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(out.keys[i].key, expected[i].first) << i;
        EXPECT_EQ(out.keys[i].down, expected[i].second) << i;
    }
    // Backspace gets through although it is a repeat, and the two UTF-8 bytes of é arrive together
    // in one edit.
    ASSERT_EQ(out.edits.size(), 2u);
    EXPECT_TRUE(out.edits[0].backspace);
    EXPECT_EQ(out.edits[1].typed, "\xc3\xa9");
    EXPECT_TRUE(out.quit);
}

TEST_F(SdlInputTest, TabShiftTabArrowsAndRKeepTheirRepeatsExceptR) {
    SDL_Event shiftTab{};
    shiftTab.type = SDL_KEYDOWN;
    shiftTab.key.keysym.sym = SDLK_TAB;
    shiftTab.key.keysym.mod = KMOD_RSHIFT;
    send(shiftTab);
    key(SDL_KEYDOWN, SDLK_TAB, true);  // held: the focus keeps moving
    key(SDL_KEYDOWN, SDLK_LEFT, true);
    key(SDL_KEYUP, SDLK_RIGHT);
    key(SDL_KEYDOWN, SDLK_UP);
    key(SDL_KEYDOWN, SDLK_DOWN);
    key(SDL_KEYDOWN, SDLK_r);
    key(SDL_KEYDOWN, SDLK_r, true);  // a turn per press, not per repeat

    using engine::Key;
    // Eight events give seven entries, as only the repeated R is dropped. Right comes from a key
    // up, so its down flag is false.
    const std::vector<std::pair<Key, bool>> expected{{Key::ShiftTab, true}, {Key::Tab, true}, {Key::Left, true},
                                                     {Key::Right, false},   {Key::Up, true},  {Key::Down, true},
                                                     {Key::R, true}};
    ASSERT_EQ(out.keys.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(out.keys[i].key, expected[i].first) << i;
        EXPECT_EQ(out.keys[i].down, expected[i].second) << i;
    }
}

}  // namespace
