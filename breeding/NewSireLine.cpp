// The year end's new sire line: when a branch has grown into a line of its own, the other
// secretary announces it over the founder's card and the chronicle records it. The founding
// itself is game/rules/NewSireLine.
#include "game/rules/NewSireLine.h"

#include <string>

#include "MessageIds.h"
#include "breeding/Services.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "events/Services.h"
#include "honours/world/Chronicle.h"
#include "screens/Services.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/BloodLines.h"
#include "world/IdTests.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"

namespace qv {

namespace {

// The first new line of a game has been explained.
constexpr EventId kFlagNewLineExplained{kFlagRow, 3};
constexpr std::uint32_t kCardFlagsFounder = 2;

// The words of the line's character.
std::string heredityWord(std::uint32_t line) {
    return bloodLineFlagA(line) != 0 ? messageText(msg::SireLineStrongHeredity) : "";
}

std::string strengthWord(std::uint32_t line) {
    const std::uint32_t flags =
        bloodLineFinishKickFlag(line) + bloodLineTravelFlag(line) + bloodLineEarlySpeedFlag(line);
    return messageText(flags == 0 ? msg::SireLineNew : flags == 1 ? msg::SireLineStrong : msg::SireLineVeryStrong);
}

std::string distanceWord(std::uint32_t line) {
    switch (bloodLineSpeedStaminaBias(line)) {
        case 1: return messageText(msg::SireLineSprinting);
        case 2: return messageText(msg::SireLineStaying);
        default: return "";
    }
}

void announceSireLine(std::uint32_t founder, std::uint32_t line) {
    // The first new line of a game is the one explained, whether or not a window shows it.
    const bool explain = isEventDone(kFlagNewLineExplained) == 0;
    setEventDone(kFlagNewLineExplained, 1);
    const plat::WindowHandle screen = mainWindowHandle();
    if (screen == 0) return;
    const FaceKey face = otherSecretaryFace();
    setMessageStallion(founder, 0);
    showMessageOnce(face, messageText(msg::NewSireLineNews).c_str(), screen);

    openMessageWindow(face, nullptr, screen);
    printMessage(formatMessage(msg::NewSireLineBranch, bloodLineName(bloodLineRoot(line))).c_str(), ClearFirst::Yes,
                 WaitClick::Yes);
    printMessage(formatMessage(msg::NewSireLineCharacter, heredityWord(line).c_str(), strengthWord(line).c_str(),
                               distanceWord(line).c_str())
                     .c_str(),
                 ClearFirst::Yes, WaitClick::Yes);
    printMessage(messageText(msg::NewSireLineProspects).c_str(), ClearFirst::Yes, WaitClick::Yes);
    if (explain && !isPlayerFarmSire(founder))
        printMessage(messageText(msg::NewSireLineValue).c_str(), ClearFirst::Yes, WaitClick::Yes);
    closeMessageWindow();
    showStallionCard(founder, kCardFlagsFounder);
}

}  // namespace

void checkNewSireLine() {
    const std::uint32_t founder = findSireLineFounder();
    if (!isValidSireId(founder)) return;
    const std::uint32_t line = foundSireLine(founder);
    if (!isValidBloodLine(line)) return;
    announceSireLine(founder, line);
    addChronicleEntry(formatMessage(msg::ChronicleNewSireLine, bloodLineName(line)).data());
}

}  // namespace qv
