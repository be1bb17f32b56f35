// The check that code names the message and picture ids it uses (msg::AskJockeyComments, from
// the names on the @ lines of data/messages; pic::OkButton, from the tables of data/pictures)
// instead of writing their numbers. It reads the sources as text,
// without comments and string literals, and reports:
//   - a call of a message-taking function whose message argument is a bare number
//     (messageText(7011)) or holds a number of four digits or more (messageText(45000 + kind));
//     an offset from a name stays allowed (msg::BigRaceTitles + kind);
//   - a variable or field named ...message / ...Message / ...MessageNumber, or declared as a
//     MessageNumber, that is compared with, set to or initialised with a number of three digits
//     or more (line2Message == 5195, constexpr MessageNumber kNoMoney = 2004);
//   - a picture or key that holds a number but no name (findBarePictureIds says where it looks:
//     declarations, returns, drawing calls, buttons).
// The message-taking functions are those of kMessageFunctions (with the place of their message
// argument) and every function that declares a parameter named message or messageNumber, or of
// the type MessageNumber: found in a header, it counts for the whole tree, in a .cpp file for
// that file.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qvtest {

// The folders whose message numbers are not named yet. The check skips them (and their
// subfolders); each is taken off this list when its code uses names, and the list ends empty.
inline const std::vector<std::string> kFoldersNotYetNamed = {};

// The folders whose picture numbers are not named yet, skipped by the check of pictures alone.
inline const std::vector<std::string> kFoldersWithPictureNumbers = {};

struct BareId {
    std::string file;  // path from the root
    int line = 0;
    std::string what;      // the call or comparison as written, on one line
    bool picture = false;  // a picture number, else a message number
};

// Function name -> the places (from 0) of its message arguments.
using MessageFunctions = std::map<std::string, std::set<int>, std::less<>>;

// The source without comments, and with the characters of string and character literals blanked;
// line breaks stay where they were.
std::string codeOnly(std::string_view source);

// The functions a source declares with a message parameter (named message or messageNumber, or
// of the type MessageNumber), added to found.
void addDeclaredMessageFunctions(std::string_view code, MessageFunctions& found);

// The message functions every source knows, before those it declares.
const MessageFunctions& knownMessageFunctions();

// The bare message ids of one source (already through codeOnly), given the message functions
// it can call.
std::vector<BareId> findBareIds(std::string_view code, const std::string& file, const MessageFunctions& functions);

// The functions a source declares with a picture parameter (typed PictureId or
// GroupPictureKey), added to found; a name declared again with its pictures in other places (an
// overload) keeps no place.
void addDeclaredPictureFunctions(std::string_view code, MessageFunctions& found);

// The drawing calls every source knows (drawGroupPicture, drawCachedPicture, tilePicture ...),
// with the places of their picture arguments.
const MessageFunctions& knownPictureFunctions();

// The bare picture ids of one source (already through codeOnly), given the picture functions it
// can call. A picture is bare where it holds a number of 2 or more and no name (pic::...): a
// PictureId or GroupPictureKey declared with one (a table, element by element), returned by a
// function of that type, or given as a picture argument; and a button picture (850-1330) given
// to a button (PushButton, PictureRadioButton, by new or make_unique).
std::vector<BareId> findBarePictureIds(std::string_view code, const std::string& file, const MessageFunctions& functions);

// Every bare message and picture id of the game's code under root: the folders of the table of
// layers except the kit's (tools/kit) and those listed in skipped, for pictures in
// skippedForPictures (each with its subfolders).
std::vector<BareId> findBareIdsInTree(const std::filesystem::path& root, const std::vector<std::string>& skipped,
                                      const std::vector<std::string>& skippedForPictures);

// "file:line: what: ..."
std::string describe(const BareId& id);

}  // namespace qvtest
