// The line the player types on the desktop: SDL's text input and the input
// method's words still being chosen.
#include <cstring>

#include "kit_fixture.h"

namespace {

void pushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(kit::sdl::screen.window);
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
}

void pushComposing(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTEDITING;
    event.edit.windowID = SDL_GetWindowID(kit::sdl::screen.window);
    std::strncpy(event.edit.text, text, sizeof event.edit.text - 1);
    event.edit.length = static_cast<Sint32>(std::strlen(text));
    SDL_PushEvent(&event);
}

}  // namespace

TEST_F(KitTest, TypingTakesTheInputMethodsWordsBackspaceAndReturnUpToTheLongestLine) {
    kit::beginTyping("ab", 4, 200, 230, 400, 50);
    pushComposing("\xE3\x81\xAD");       // ね, still being chosen
    pushKeyTap(SDL_SCANCODE_BACKSPACE);  // the input method's own while it composes
    ASSERT_TRUE(kit::pumpEvents());
    kit::Typed typed = kit::typedText();
    EXPECT_EQ(typed.text, "ab");
    EXPECT_EQ(typed.composing, "\xE3\x81\xAD");

    pushText("\xE3\x83\x8D\xE3\x83\xA2\xE3\x83\xAA");  // ネモリ: one more than the line takes
    ASSERT_TRUE(kit::pumpEvents());
    typed = kit::typedText();
    EXPECT_EQ(typed.text, "ab\xE3\x83\x8D\xE3\x83\xA2");
    EXPECT_EQ(typed.composing, "");
    EXPECT_FALSE(typed.entered);

    pushKeyTap(SDL_SCANCODE_BACKSPACE);  // a whole character, not a byte
    pushKeyTap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(kit::pumpEvents());
    typed = kit::typedText();
    EXPECT_EQ(typed.text, "ab\xE3\x83\x8D");
    EXPECT_TRUE(typed.entered);
    EXPECT_FALSE(kit::typedText().entered) << "Return seen twice";
    kit::endTyping();
}

// M typed into a name must not mute the game, nor R watch a replay; Return
// and Esc still reach the game's keys.
TEST_F(KitTest, KeysThatTypeAreTheLinesWhileTypingAndTheGamesAfter) {
    std::uint8_t keys[256];
    kit::beginTyping("", 16, 200, 230, 400, 50);
    pushKeyTap(SDL_SCANCODE_M);
    pushKeyTap(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(kit::pumpEvents());
    kit::readKeyboard(keys);
    EXPECT_EQ(keys[kit::kKeyM], 0);
    EXPECT_EQ(keys[kit::kKeyEscape], 1);
    kit::endTyping();

    pushKeyTap(SDL_SCANCODE_M);
    ASSERT_TRUE(kit::pumpEvents());
    kit::readKeyboard(keys);
    EXPECT_EQ(keys[kit::kKeyM], 1);
}
