// The secretary's word on the week's topic horses: the topic rules set a flag and keep the
// horse when the player's horse made the news, and she remarks on the first such flag now
// and then, once a week at most.
#include "game/HorseWeekly.h"
#include "game/Services.h"

namespace qv {

void secretaryTopicRemark() { remarkOnStoryHorse(); }

}  // namespace qv
