/*
 * Checks two small lookups, each from a table or a few direct calls: the character that a key code
 * gives under a set of modifiers, and the help page that a help command opens. Neither needs a
 * window.
 */
#include <gtest/gtest.h>

#include "platform/WindowSystem.h"

namespace {

using plat::KeyModifiers;

TEST(KeyCharacter, KeysTypeWhatTheUsLayoutPrints) {
    struct Case {
        int key;
        KeyModifiers modifiers;
        int character;
    };
    // The flags are given in the order shift, ctrl, alt, caps lock.
    const KeyModifiers none, shift{true, false, false, false}, ctrl{false, true, false, false},
        alt{false, false, true, false}, caps{false, false, false, true}, capsShift{true, false, false, true};
    // 0 means that the key types nothing. Shift and caps lock cancel out on a letter, and ctrl
    // turns a letter into its place in the alphabet, A into 1 and Z into 26, but gives nothing on
    // a digit.
    const Case cases[] = {
        {'A', none, 'a'},           {'A', shift, 'A'},          {'A', caps, 'A'},
        {'A', capsShift, 'a'},      {'A', ctrl, 1},             {'Z', ctrl, 26},
        {'A', alt, 0},              {'1', none, '1'},           {'1', shift, '!'},
        {'0', shift, ')'},          {'1', ctrl, 0},             {plat::VK_RETURN, none, 13},
        {plat::VK_RETURN, ctrl, 13}, {plat::VK_ESCAPE, none, 27}, {plat::VK_BACK, none, 8},
        {plat::VK_TAB, none, 9},    {plat::VK_SPACE, none, ' '}, {plat::VK_NUMPAD0 + 7, none, '7'},
        {plat::VK_DECIMAL, none, '.'}, {0xBD, none, '-'},       {0xBD, shift, '_'},
        {0xDE, shift, '"'},         {plat::VK_F1, none, 0},     {plat::VK_LEFT, none, 0},
        {plat::VK_SHIFT, shift, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::characterOfKey(c.key, c.modifiers), c.character)
            << "key " << c.key << " shift " << c.modifiers.shift << " ctrl " << c.modifiers.ctrl
            << " alt " << c.modifiers.alt << " caps " << c.modifiers.capsLock;
    }
}

TEST(KeyCharacter, HelpPagesByCommand) {
    // The number counts only for Context, where 535 names the page; the other two ignore the 7.
    EXPECT_EQ(plat::helpPageName(plat::HelpCommand::Contents, 7), "help/index.html");
    EXPECT_EQ(plat::helpPageName(plat::HelpCommand::KeywordSearch, 7), "help/search.html");
    EXPECT_EQ(plat::helpPageName(plat::HelpCommand::Context, 535), "help/535.html");
}

}  // namespace
