// A racehorse at full gallop with its jockey, seen from the side and facing right, for the
// opening movie: a body that rises and pitches with the stride, four legs that each land,
// push off, fold and reach in the order of a real gallop, a neck that nods, a streaming mane
// and tail, and a crouched rider in his silks. One stride is phase 0 to 1; the body travels
// kStrideLength units over it, as far as a hoof on the ground is carried back, so that no hoof
// slides over the turf.
#pragma once

#include <cstdint>

#include "tools/kit/VectorArt.h"

namespace kit {

// Units: 100 is the length of the horse's body from chest to buttock; the withers stand about
// 95 high.
inline constexpr double kStrideLength = 166.7;

struct Galloper {
    Colourf coat = rgb(126, 70, 38);   // the body
    Colourf points = rgb(34, 26, 24);  // mane, tail and lower legs
    Colourf silks = rgb(200, 40, 50);
    Colourf sleeves = rgb(250, 250, 250);
    Colourf cap = rgb(250, 250, 250);
    int socks = 0;       // bit i: leg i (near fore, far fore, near hind, far hind) wears a white sock
    bool blaze = false;  // a white stripe down the face
    bool star = false;   // a white star on the forehead
    int number = 0;      // on the saddle cloth when 1-18
    // The gait: a gallop, or the four-beat walk of the parade (the body level, the neck raised,
    // the ears forward).
    bool walking = false;
    // The rider: crouched over the withers, sitting up (the walk, the lead horses' outriders),
    // or standing in the irons with a fist raised (the winner's close-up).
    enum class Pose { Crouched, Upright, Victory };
    Pose pose = Pose::Crouched;
    bool mirroredNumber = false;  // for a picture that is mirrored afterwards: it then reads right
    // Race gear, bit k for kind k + 1: the ear hood, leg wraps on all four cannons, cheek
    // pieces, blinkers and the noseband roll, all in gearColour.
    int gear = 0;
    Colourf gearColour = rgb(236, 236, 232);
    // The silks' patterns 1-4 (0 plain) in patternColour: on the jacket hoops, checks, a sash
    // and stripes; on the sleeves hoops, an armlet, the forearms and the upper arms.
    int jacketPattern = 0;
    int sleevePattern = 0;
    Colourf patternColour = rgb(250, 250, 250);
};

// How the runner is lit: by day (lit from the upper left, shaded below), or against a low sun
// as a dark figure with a rim of light (the title's runners).
struct GallopLight {
    bool backlit = false;
    Colourf rim = rgb(255, 196, 120);
    Colourf sky = rgb(255, 250, 240);  // tints the lit side by day
};

// Draws the runner with the ground under its girth at (x, groundY); scale is pixels per unit.
void drawGalloper(Raster& r, const Galloper& runner, double x, double groundY, double scale, double phase,
                  const GallopLight& light);

}  // namespace kit
