// The SDL back end's text input: SDL's typed and edited text become the game's characters and
// composition, and the editing keys belong to the input method while it composes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/Cp932.h"
#include "tests/platform/SdlFixture.h"
#include "tests/platform/WindowRecorder.h"

namespace {

using namespace plat;
using qvtest::seenOf;

class SdlTextInputTest : public qvtest::SdlFixture {
protected:
    void SetUp() override {
        SdlFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the window would be made with no back end installed.
        if (IsSkipped()) return;
        window_ = qvtest::makeMainWindow();
        pump();
        // Making the window records messages of its own; dropping them lets the tests compare the
        // whole record with what they pushed.
        qvtest::seenMessages().clear();
    }

    // Queues the event only; the back end sees it at the next pump. The event starts zeroed and
    // the copy leaves the last byte alone, so longer text is cut but still ends in a null.
    static void pushText(Uint32 type, const char* utf8) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_TEXTINPUT) {
            e.text.windowID = sdlWindowId();
            std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        } else {
            e.edit.windowID = sdlWindowId();
            std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
        }
        SDL_PushEvent(&e);
    }
    // Joins every WM_CHAR since the record was last cleared, one CP932 byte per message: ハヤテ takes
    // six.
    static std::string typed() {
        std::string out;
        for (const auto& m : seenOf(WM_CHAR)) out.push_back(static_cast<char>(m.wParam));
        return out;
    }
    // A failed conversion fails the test but still returns, as ASSERT cannot be used in a function
    // with a result.
    static std::string sj(const char* utf8) {
        std::string out;
        EXPECT_TRUE(utf8ToCp932(utf8, out));
        return out;
    }

    WindowHandle window_ = 0;
};

TEST_F(SdlTextInputTest, TextInputFollowsTheFieldAndItsTextBecomesCharacters) {
    EXPECT_EQ(SDL_IsTextInputActive(), SDL_FALSE) << "off until a field opens";
    // With true the hiragana pushed below arrives as katakana; the composition test passes false
    // and gets its kana unchanged.
    backend().startTextInput(window_, true);
    EXPECT_EQ(SDL_IsTextInputActive(), SDL_TRUE);
    EXPECT_TRUE(backend().isTextInputOn());
    pushText(SDL_TEXTINPUT, "はやて😀");
    pump();
    EXPECT_EQ(typed(), sj("ハヤテ")) << "katakana for a katakana field, the emoji refused";
    backend().stopTextInput();
    EXPECT_EQ(SDL_IsTextInputActive(), SDL_FALSE);
}

TEST_F(SdlTextInputTest, CompositionKeepsTheEditingKeysUntilItEnds) {
    // The input method is asked to send its composition rather than keep it to itself.
    ASSERT_NE(SDL_GetHint(SDL_HINT_IME_INTERNAL_EDITING), nullptr);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_IME_INTERNAL_EDITING), "0");
    backend().startTextInput(window_, false);
    pushText(SDL_TEXTEDITING, "やま");
    pump();
    EXPECT_EQ(backend().compositionText(), sj("やま"));
    pushKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    pump();
    EXPECT_TRUE(seenOf(WM_KEYDOWN).empty()) << "Enter finishes the composition, it presses nothing";
    // Committed text alone ends the composition; no empty SDL_TEXTEDITING is pushed first.
    pushText(SDL_TEXTINPUT, "山");
    pump();
    EXPECT_EQ(backend().compositionText(), "");
    // Just 山: the composed やま never came through as characters.
    EXPECT_EQ(typed(), sj("山"));
    pushKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    pump();
    // The record was not cleared after the first Enter, so a count of one also shows that it was
    // not delivered late.
    ASSERT_EQ(seenOf(WM_KEYDOWN).size(), 1u) << "with nothing composed Enter is a key again";
    EXPECT_EQ(seenOf(WM_KEYDOWN)[0].wParam, static_cast<std::uintptr_t>(VK_RETURN));
    backend().stopTextInput();
}

}  // namespace
