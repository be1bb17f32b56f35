// qv-id-headers --data DIR --out DIR: writes the headers of the names of ids that code uses
// into the folder given by --out, from the kit's sources in the folder given by --data:
// MessageIds.h (namespace msg) from the names on the @ lines of data/messages, RacePhrases.h
// (namespace race_phrase) from those of data/race/commentary.msg, PictureIds.h (namespace pic)
// from the column "name" of the picture tables in data/pictures, RaceKeys.h (namespaces
// race_key and race_id) from data/races/keys.tsv. A header is rewritten only when its text
// changes. The build runs it before compiling the libraries that include the headers; it links
// only the kit's source reader (IdNames.h).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/kit/IdNames.h"

int main(int argc, char** argv) {
    std::string data;
    std::string out;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--data") == 0) {
            data = argv[i + 1];
        } else if (std::strcmp(argv[i], "--out") == 0) {
            out = argv[i + 1];
        }
    }
    if (data.empty() || out.empty() || argc != 5) {
        std::fprintf(stderr, "usage: qv-id-headers --data DIR --out DIR\n");
        return 2;
    }
    std::error_code code;
    std::filesystem::create_directories(out, code);
    std::string error;
    std::vector<kit::NamedId> messages;
    std::vector<kit::NamedId> phrases;
    std::vector<kit::IdGroup> pictures;
    std::vector<kit::NamedRaceKey> raceKeys;
    if (!kit::readMessageNames(data, messages, error) ||
        !kit::writeIfChanged((std::filesystem::path(out) / "MessageIds.h").string(),
                             kit::idHeaderText("msg", "data/messages", messages), error) ||
        !kit::readRacePhraseNames(data, phrases, error) ||
        !kit::writeIfChanged((std::filesystem::path(out) / "RacePhrases.h").string(),
                             kit::idHeaderText("race_phrase", "data/race/commentary.msg", phrases,
                                               "qv::CommentaryPhrase"),
                             error) ||
        !kit::readPictureNames(data, pictures, error) ||
        !kit::writeIfChanged((std::filesystem::path(out) / "PictureIds.h").string(),
                             kit::idHeaderText("pic", "data/pictures", pictures), error) ||
        !kit::readRaceKeyNames(data, raceKeys, error) ||
        !kit::writeIfChanged((std::filesystem::path(out) / "RaceKeys.h").string(), kit::raceKeyHeaderText(raceKeys),
                             error)) {
        std::fprintf(stderr, "qv-id-headers: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
