// The blood-line dominance ranking is not there yet (listed in docs/stand-ins.md): the
// newspaper's side button says so and the paper returns to its front page.
#include "breeding/Services.h"
#include "ui/MessageBox.h"

namespace qv {

int runBloodLineRanking() {
    showNotYetPlayable("runBloodLineRanking");
    return 1;
}

}  // namespace qv
