// One running game per user: a lock file in the user's runtime folder, with a socket
// beside it through which a second start asks the first to come to the front.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// $XDG_RUNTIME_DIR/quorvel, else /tmp/quorvel-<uid>, unless set otherwise.
const std::string& runtimeFolder();
void setRuntimeFolder(const std::string& folder);

// Takes the lock called name. Returns true when another instance holds it; that instance
// has then been asked to raise its window. Returns false when this process now holds it.
bool anotherInstanceRuns(const std::string& name);

// True once for each raise request that arrived; looks at the socket now.
bool takeRaiseRequest();

// How often, in milliseconds of a back end's clock, pumping looks at the socket. A player
// waits that long at most for the window to come forward; looking at every idle poll cost
// most of a headless run's time.
constexpr std::uint32_t kRaiseCheckInterval = 200;

// Called by the back ends while pumping, with their clock: as takeRaiseRequest, but the
// socket is looked at once every kRaiseCheckInterval (at the first call at once).
bool pollRaiseRequest(std::uint32_t now);

// The same as count calls of pollRaiseRequest, at last + 1, last + 2, ... last + count: how
// many of them would have answered true. Idle time passed at once costs a call per look at the
// socket rather than one per millisecond.
std::uint32_t pollRaiseRequests(std::uint32_t last, std::uint32_t count);

// How many milliseconds past now the first call of pollRaiseRequest may come that can answer
// true, its calls coming once a millisecond: 1 while a request waits to be taken or the next
// look at a socket that may hold one (no signal is set up, or it came) is due at once; the
// time to that look otherwise; UINT32_MAX while nothing has come (only a connection still to
// come can make a look find one).
std::uint32_t raiseQuietTime(std::uint32_t now);

// Lets the lock go (tests; the process end does it otherwise).
void releaseInstanceLock();

}  // namespace plat
