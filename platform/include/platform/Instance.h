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

// Lets the lock go (tests; the process end does it otherwise).
void releaseInstanceLock();

}  // namespace plat
