// Stand-in until the sale result list lands (listed in docs/stand-ins.md): the list is not
// drawn.
#include "screens/Services.h"

namespace qv {

void SaleResultWindow::openSaleResults(const std::uint16_t*, const std::uint32_t*, std::uint32_t, std::uint32_t,
                                       std::uint32_t) {}

void SaleResultWindow::closeSaleResults() {
    if (isWindowOpen()) hide();
}

}  // namespace qv
