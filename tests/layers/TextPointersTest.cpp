// No pointer into a text a call returns outlives the expression that called for it, in the
// game's code; and the search itself on lines of each kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/layers/IncludeLayers.h"
#include "tests/layers/TextPointers.h"

namespace {

TEST(TextPointers, TheGamesCodePassesTheTextsItIsGivenOnlyToCalls) {
    // Without a sound table of layers an empty list of finds would prove nothing, so the test
    // stops here.
    ASSERT_EQ(qvtest::gameLayersProblem(), "");
    const std::vector<qvtest::TextPointer> found = qvtest::findKeptTextPointers(QV_SOURCE_DIR, qvtest::gameLayers());
    // Built before the check so that a failure names every place at once.
    std::string listed;
    for (const qvtest::TextPointer& f : found) listed += "\n  " + f.file + ":" + std::to_string(f.line) + ": " + f.text;
    EXPECT_TRUE(found.empty()) << found.size()
                               << " pointer(s) into a returned text kept past their expression (keep the text):"
                               << listed;
}

TEST(TextPointers, EachPointerKeptPastItsExpressionIsFound) {
    struct Case {
        const char* what;
        const char* line;
        bool found;
    };
    // The cases without a find fall into three groups: the pointer goes to a call, the text
    // belongs to a variable or a literal, or the words stand in a comment or string and are
    // blanked. The finds end the walk back at different places. The lambda and the braced value
    // stop at their own brace, the plain assignments at the brace of g, and the condition at a
    // parenthesis whose name is the keyword if.
    const Case cases[] = {
        {"an argument", "printMessage(messageText(msg::A).c_str(), ClearFirst::Yes, WaitClick::Yes);", false},
        {"an argument of a member call", "window->say(n, formatMessage(msg::A, 5u).c_str(), 1);", false},
        {"an argument of a nested call", "show(face, (all ? messageText(a) : messageText(b)).c_str(), screen());",
         false},
        {"an argument beside a braced value", "printArticle(Rect{1, 2, 3, 4}, ink, bodyText(t, k).c_str());", false},
        {"a kept text's pointer", "const char* p = kept.c_str();", false},
        {"a literal's pointer", "return \"text\"_sj.c_str();", false},
        {"in a comment", "// const char* p = messageText(a).c_str();", false},
        {"in a string", "log(\"p = messageText(a).c_str();\");", false},
        {"a variable made of it", "const char* text = messageText(msg::A).c_str();", true},
        {"a variable given it later", "text = formatMessage(msg::A, k).c_str();", true},
        {"a pointer returned", "const char* f() { return messageText(msg::A).c_str(); }", true},
        {"a lambda's result", "auto row = [](int i) { return countMessageText(m, i).c_str(); };", true},
        {"a member of a braced value", "const Call call{.message = messageText(msg::A).c_str()};", true},
        {"one side of a choice kept", "const char* t = all ? messageText(a).c_str() : \"\";", true},
        {"a bracketed choice kept", "const char* t = (all ? messageText(a) : name).c_str();", true},
        {"a condition", "if (messageText(a).c_str()[0] != 0) go();", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int> lines = qvtest::keptTextPointerLines(std::string("void g() {\n") + c.line + "\n}\n");
        // Checked with ASSERT because lines[0] is read next. The count also shows that a line with
        // one pointer is reported once.
        ASSERT_EQ(lines.size(), c.found ? 1u : 0u);
        if (c.found) {
            EXPECT_EQ(lines[0], 2);
        }
    }
}

}  // namespace
