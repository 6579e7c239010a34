// Registers the stock windows with the window registry under their names.
#pragma once

namespace stock {
void registerStockWindows();
}
