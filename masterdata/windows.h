// The windows of the master data, registered by name in the window
// registry: the four master-data windows, the price list, the barcode
// chooser and the two hang-tag windows.
#pragma once

namespace masterdata {
void registerMasterDataWindows();
}
