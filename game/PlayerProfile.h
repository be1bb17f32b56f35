// The player's profile at a new game: his name, birthday, sex, crown names, secretary and the
// form of address the secretary uses, asked one after another in the dialogue window while a
// panel at the top right shows the answers so far; then his racing colours. The crown-name
// questions also serve the club's founding, with the answers given to the club.
#pragma once

namespace qv {

class MessageWindow;

// The whole dialogue; writes the accepted profile into the player's record.
void askPlayerProfile();
// The crown-name questions for the club (owner 39), starting from the player's crown names
// and leaving the player's own unchanged.
void reaskCrownNames(MessageWindow& window);

}  // namespace qv
