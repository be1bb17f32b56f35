// The player's profile at a new game: his name, birthday, sex, crown names, secretary and the
// form of address the secretary uses, asked one after another in the dialogue window with the
// first friend speaking, while a panel at the top right shows the answers so far. Each answer
// is confirmed and asked again on No; a last confirmation accepts the whole profile, undoes
// the changes since the last acceptance or picks an item to change; then the player designs
// his racing colours. The crown-name questions also serve the club's founding, with the
// answers given to the club.
#pragma once

#include <cstdint>

namespace qv {

class MessageWindow;

// The answers being edited.
struct ProfileAnswers {
    std::uint16_t secretary = 0;
    char familyName[9] = {};
    char givenName[9] = {};
    char addressForm[17] = {};
    char crownNames[2][11] = {};
    std::uint8_t birthMonth = 0;  // 0-11
    std::uint8_t birthDay = 0;    // day of the month less one
    std::uint8_t sex = 0;         // 0 男, 1 女
    std::uint8_t crownNameCount = 0;
    std::uint8_t crownNameRule = 0;          // 0 none, 1 by sex, 2 home-bred
    std::uint8_t crownNamePositions[2] = {};  // 0 none, 1 before the horse name, 2 after, 3 either
};

ProfileAnswers& profileAnswers();
// From the player's record, and back into it.
void loadProfileAnswers();
void commitProfileAnswers();
void clearProfileCrownNames();

// The whole dialogue; writes the accepted profile into the player's record.
void askPlayerProfile();
// The crown-name questions for the club (owner 39), in the given dialogue window, starting
// from the player's crown names and leaving the player's own unchanged.
void reaskCrownNames(MessageWindow& window);

// The steps: first is 1 in the first run, 0 when the player changes the item afterwards.
void askPlayerName(int first);
void askBirthday(int first);
void askPlayerSex(int first);
void askCrownNames(int first);
void askSecretary(int first);
void askAddressForm(int first);
void confirmProfile();

// The panel at the top right that shows the answers.
void openProfilePanel();
void closeProfilePanel();
void drawProfileRows();
bool isProfilePanelOpen();

// The star sign of a birthday (day of the month less one).
const char* starSignName(std::uint32_t month, std::uint32_t day);
// Row 0-5 of the forms of address filled with the answers' names for the answers' sex; row 6
// and above "その他". The text lives until the next call.
const char* addressFormText(std::uint32_t row);
// Days of a month 0-11, February with 29.
std::uint32_t daysInMonth(std::uint32_t month);

}  // namespace qv
