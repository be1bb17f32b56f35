// One running game per user: a lock file in the user's runtime folder, with a socket
// beside it through which a second start asks the first to come to the front.
#pragma once

#include <string>

namespace plat {

// $XDG_RUNTIME_DIR/quorvel, else /tmp/quorvel-<uid>, unless set otherwise.
const std::string& runtimeFolder();
void setRuntimeFolder(const std::string& folder);

// Takes the lock called name. Returns true when another instance holds it; that instance
// has then been asked to raise its window. Returns false when this process now holds it.
bool anotherInstanceRuns(const std::string& name);

// Called by the back ends while pumping: true once for each raise request that arrived.
bool takeRaiseRequest();

// Lets the lock go (tests; the process end does it otherwise).
void releaseInstanceLock();

}  // namespace plat
