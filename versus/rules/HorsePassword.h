// Horse passwords: a horse of the versus roster written as 36 full-width characters, and read
// back.
#pragma once

namespace qv {

// The race simulation's profile of one runner, which a password carries.
struct RunnerProfile;

// 1 when the 72-byte text is a valid horse password; the profile, when one is given, is then
// filled. 0 otherwise.
int decodeHorsePassword(RunnerProfile* profile, const char* text);

}  // namespace qv
