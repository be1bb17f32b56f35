// Names of the ids that code uses, written once where their data is written: a message's
// name on its @ line in data/messages ("@26000 AskJockeyComments"), a commentary phrase's on its
// @ line in data/race/commentary.msg ("@12 Off"), a picture's in the column "name" of its table
// under data/pictures, a race key's and its race's in data/races/keys.tsv. The kit checks them,
// and the small program qv-id-headers turns them into the headers the game includes
// (MessageIds.h: namespace msg; RacePhrases.h: namespace race_phrase; PictureIds.h: namespace
// pic; RaceKeys.h: namespaces race_key and race_id), so that code writes msg::AskJockeyComments,
// never 26000.
//
// This file needs only the kit's source reader and the race key's layout: the header program
// links nothing of the world, the rules or the screens, which include what it writes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The message sections, sectionNN.msg, and the numbers they hold (N belongs to section N / 1000).
inline constexpr std::uint32_t kMessageSections = 52;
inline constexpr std::uint32_t kLastMessageNumber = 51999;

// An id's name: UpperCamelCase, an ASCII capital letter then letters and digits.
bool isIdName(std::string_view name);

// The @ line that starts a message: "@N" or "@N Name", trimmed, comments already cut.
struct MessageHead {
    std::uint32_t number = 0;
    std::string name;  // empty when the message has none
};

// Reads an @ line; false with problem (what is wrong, without the place).
bool parseMessageHead(std::string_view line, MessageHead& head, std::string& problem);

// The phrases of the race commentary, data/race/commentary.msg: 0-428, each started by an @
// line that may name it as a message's does ("@12 Off").
inline constexpr std::uint32_t kLastRacePhrase = 428;
// Reads an @ line of the commentary; false with problem (what is wrong, without the place).
bool parsePhraseHead(std::string_view line, MessageHead& head, std::string& problem);

struct NamedId {
    std::string name;
    std::uint32_t number = 0;
};

// The names of one id space as they are read: each name once and each id named once at most.
class IdNameTable {
public:
    // Adds a name given at where ("file:line"); false with problem naming both places when
    // the name, or another name of the same id, was given before.
    bool add(const std::string& name, std::uint32_t number, const std::string& where, std::string& problem);
    // Every name, by id.
    std::vector<NamedId> byNumber() const;

private:
    struct Given {
        std::uint32_t number;
        std::string where;
    };
    std::map<std::string, Given, std::less<>> names_;
    std::map<std::uint32_t, std::string> numbers_;  // id -> its name
};

// The message sources under dataDir/messages by section; false with error on a missing folder
// or a file named otherwise than section00.msg .. section51.msg.
bool messageSourceFiles(const std::string& dataDir, std::map<std::uint32_t, std::string>& files,
                        std::string& error);

// Every message name of the sources under dataDir/messages, by number; false with error
// ("file:line: ...") at a malformed @ line or a name given twice.
bool readMessageNames(const std::string& dataDir, std::vector<NamedId>& names, std::string& error);

// Every phrase name of dataDir/race/commentary.msg, by number; false with error
// ("file:line: ...") at a malformed @ line or a name given twice.
bool readRacePhraseNames(const std::string& dataDir, std::vector<NamedId>& names, std::string& error);

// The names of the pictures that code uses, written in a column "name" of the picture tables
// under data/pictures ("-" for none). A row's name names its first picture; a row of
// buttons.tsv names its normal picture, and Name + "Pressed" its pressed one. The four picture
// packs (MAINGRP, TRACKGRP, BUTTON, ANIME) share one space of ids, the pictures of code's
// PictureId, named in namespace pic; each window-group file has its own space of keys, of a type
// of its own (MainWindowKey, HorseGroupKey, RaceWindowKey, FaceKey), named in pic::mainwin,
// pic::horsegrp, pic::rcwingrp and pic::facegrp.
struct IdGroup {
    std::string nameSpace;  // nested in the header's namespace; empty for the header's own
    std::string type;       // the C++ type of the constants
    std::vector<NamedId> names;
};

// A cell of a "name" column: "-" or an id name.
bool isIdNameCell(std::string_view cell);

// The picture names of the tables under dataDir/pictures, one group a space of ids; false with
// error ("file:line: ...") at a bad cell or a name given twice in one space.
bool readPictureNames(const std::string& dataDir, std::vector<IdGroup>& groups, std::string& error);

// The names of the race keys that code uses (race_key::JulyGrandPrix), one row each in
// data/races/keys.tsv: the name, the calendar position (CalendarPosition.h: month, week, area,
// day, race) and the race id the calendar holds there, which the calendar's checks hold it to.
// The same name names that race id (race_id::JulyGrandPrix). Every name is given once, and
// every key and every race id named once.
struct NamedRaceKey {
    std::string name;
    std::uint16_t key = 0;
    std::uint32_t race = 0;
    std::string where;  // "file:line"
};

// The race key names under dataDir/races, by key; false with error ("file:line: ...") at a bad
// row or a name or key given twice.
bool readRaceKeyNames(const std::string& dataDir, std::vector<NamedRaceKey>& names, std::string& error);

// RaceKeys.h: namespace race_key, each name a qv::RaceKey (programme/world/RaceKey.h), then
// namespace race_id, each name its race, a qv::RaceId.
std::string raceKeyHeaderText(const std::vector<NamedRaceKey>& names);

// The text of a generated header: a comment naming the source, the include of the id types
// (engine/NumberedId.h), then
// "namespace ns { inline constexpr TYPE Name = TYPE::fromData(N); ... namespace inner { ... } }".
std::string idHeaderText(std::string_view nameSpace, std::string_view source, const std::vector<IdGroup>& groups);
// The same of one space of ids of the type given (MessageIds.h, RacePhrases.h).
std::string idHeaderText(std::string_view nameSpace, std::string_view source, const std::vector<NamedId>& names,
                         std::string_view type = "qv::MessageNumber");

// Writes text to path unless the file already holds exactly that text, so that a change of a
// source that leaves the names as they were rebuilds nothing that includes the header.
bool writeIfChanged(const std::string& path, const std::string& text, std::string& error);

}  // namespace kit
