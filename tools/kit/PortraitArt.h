// The faces of FACEGRP.QVL: friendly illustrated head-and-shoulders portraits, 240 x 240,
// transparent round the figure. Who wears a face (a jockey in his helmet and silks, a trainer,
// an owner in a suit, a farm manager, a friend, a secretary in the clothes of the season) is
// read from the world's people lists under data/world; a face nobody wears gets a person of
// its own. Every face is made from its key, so the same build always draws the same people.
#pragma once

#include <map>
#include <string>

#include "tools/kit/PictureArt.h"
#include "tools/kit/WorldInputs.h"

namespace kit {

inline constexpr int kFaceCount = 408;
inline constexpr int kFaceSize = 240;

enum class FaceRole { Jockey, Trainer, Owner, FarmManager, Friend, Secretary, Anyone };

struct FaceTraits {
    FaceRole role = FaceRole::Anyone;
    int sex = 0;           // 0 a man, 1 a woman
    bool abroad = false;   // from a racing country abroad
    int person = -1;       // the key that seeds the person (the first of a secretary's four)
    // A secretary's portrait: 1 summer, 3 winter, 0 and 2 her plain face and her spring and
    // autumn portrait, both in the clothes she wears in the office; her own clothes are those
    // of the secretary she is (0 or 1).
    int season = 0;
    int wardrobe = 0;
};

using FaceCast = std::map<int, FaceTraits>;

// The faces the world's people lists give out.
FaceCast faceCastOf(const WorldInputs& world);
// The traits of a key: from the cast, else a person made from the key.
FaceTraits faceTraits(int key, const FaceCast& cast);
KitPicture facePicture(int key, const FaceCast& cast);

}  // namespace kit
