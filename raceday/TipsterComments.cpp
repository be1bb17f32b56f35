// Stand-in until the forecasts' comments land (listed in docs/stand-ins.md): each of the
// three prediction panels says that its comment is not there yet.
#include "raceday/RaceDayViews.h"

#include "platform/SjisLiteral.h"

namespace qv {

using namespace plat::literals;

namespace {

const char* notYetPlayable() { return "この機能はまだ遊べません。"_sj.c_str(); }

}  // namespace

const char* tipsterComment0(const TipsterPicks&) { return notYetPlayable(); }
const char* tipsterComment1(const TipsterPicks&) { return notYetPlayable(); }
const char* tipsterComment2(const TipsterPicks&) { return notYetPlayable(); }

}  // namespace qv
