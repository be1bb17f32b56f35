// The race commentary's text box under the race view: a line of RACEMSG.QVL is expanded with
// the race's names, numbers and times and typed out one character a frame while the speaking
// announcer's or guest's mouth moves; pauses, clearing, a highlight colour and scrolling by a
// line in four steps come from control bytes in the text.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Geometry.h"
#include "engine/NumberedId.h"
#include "engine/Surface.h"
#include "programme/world/RaceKey.h"

namespace qv {

class PackFile;
class RunnerTable;
class TextCanvas;

inline constexpr std::uint32_t kCommentaryTextSize = 302;
inline constexpr std::uint16_t kCommentaryColour = kNearBlack;
// A deep red, which reads at 4.5:1 and more on the paper and its ruled lines.

struct CommentaryWindow {
    RunnerTable* runnerTable = nullptr;
    std::int32_t ordinal = 0;
    std::int32_t subject = 0;
    std::int32_t runnerA = 0;
    std::int32_t runnerB = 0;
    std::uint32_t time1 = 0;
    std::uint32_t time2 = 0;
    std::int32_t lengths1 = 0;
    std::int32_t lengths2 = 0;
    std::int32_t value = 0;
    std::int32_t commentator = 3;
    std::uint16_t raceId = 0;
    TextCanvas* canvas = nullptr;
    Rect box{};
    Point markerPoint[2]{};
    Rect mouthRect[2]{};
    const std::uint8_t* markerPicture[2]{};
    Colour* mouthFrames[2]{};
    Colour* markerBackground[2]{};
    std::uint8_t mouthCounter = 0;
    std::uint16_t colour = kCommentaryColour;
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::int32_t position = 0;
    std::int32_t length = 0;
    std::int32_t scrollStep = 0;
    std::int32_t speaker = 2;
    std::int32_t scrolling = 0;
    std::int32_t clearPending = 0;
    std::uint8_t pause = 0;
    std::uint8_t holdOff = 0;
    char text[kCommentaryTextSize]{};
    // The box's pixels as the window last drew them (white while it holds no line), to draw the
    // box again over the lower panel, whose picture covers it.
    std::vector<Colour> boxPixels;
};

// Reads RACEMSG.QVL's entry 0 into PackMem; a missing or damaged file ends the game with the
// fatal file message. 1 on success.
int loadRaceMessages();
// The lines of an open archive into buffer: their length, or 0 when the archive is not whole
// (PackFile::isWholeArchive) or its entry 0 does not fit capacity or is not a table of lines
// (a count above 0, and each line's start after the table and inside the entry).
std::uint32_t readRaceMessages(PackFile& pack, std::uint8_t* buffer, std::uint32_t capacity);
// Lines as bytes held by the caller (tests): entry 0 of the archive, its length.
void setRaceMessagesForTest(const std::uint8_t* bytes, std::uint32_t length);

void initCommentaryWindow(CommentaryWindow& w, RunnerTable* table, TextCanvas* canvas, const Rect& box,
                          std::int32_t commentator);
void setCommentarySpeakerPictures(CommentaryWindow& w, int index, int x, int y, const std::uint8_t* marker,
                                  const Rect& mouth, Colour* mouthFrames);
void setCommentarySpeaker(CommentaryWindow& w, int index);
int commentarySayMessage(CommentaryWindow& w, int speaker, CommentaryPhrase phrase, int clearFirst, int pauseFrames);
int commentarySayText(CommentaryWindow& w, int speaker, const char* text, int clearFirst, int pauseFrames);
bool isCommentaryIdle(const CommentaryWindow& w);
// Drops the line being typed (positions, scrolling, pauses, a pending clear) and takes the
// plain colour again. The box keeps what it shows until the lower panel is drawn again, which
// shows it empty. The parade's skip and end and the close-ups start here.
void resetCommentaryWindow(CommentaryWindow& w);
// Draws the window again as it stands, over the lower panel drawn anew (at a view change),
// whose picture covers it: the box as the window last drew it, so that the lines keep their
// rows and the one being typed goes on where it stood, and the current speaker's marker.
void redrawCommentaryWindow(CommentaryWindow& w);
void commentaryWindowTick(CommentaryWindow& w);
// The phrase expanded into w.text (301 bytes at most, cut between characters); empty for a
// phrase the lines do not hold, none among them.
const char* expandCommentaryText(CommentaryWindow& w, CommentaryPhrase phrase);
int commentaryNewLine(CommentaryWindow& w);

inline void setCommentarySubject(CommentaryWindow& w, std::int32_t v) { w.subject = v; }
inline void setCommentaryRunnerA(CommentaryWindow& w, std::int32_t v) { w.runnerA = v; }
inline void setCommentaryRunnerB(CommentaryWindow& w, std::int32_t v) { w.runnerB = v; }
inline void setCommentaryOrdinal(CommentaryWindow& w, std::int32_t v) { w.ordinal = v; }
inline void setCommentaryValue(CommentaryWindow& w, std::int32_t v) { w.value = v; }
inline void setCommentaryTimes(CommentaryWindow& w, std::uint32_t a, std::uint32_t b) { w.time1 = a, w.time2 = b; }
inline void setCommentaryLengths(CommentaryWindow& w, std::int32_t a, std::int32_t b) {
    w.lengths1 = a, w.lengths2 = b;
}
inline void setCommentaryRaceId(CommentaryWindow& w, RaceId race) { w.raceId = race.word(); }
inline void setCommentaryHoldOff(CommentaryWindow& w, std::uint8_t v) { w.holdOff = v; }

}  // namespace qv
