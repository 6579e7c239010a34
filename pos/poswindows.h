// Registers the windows of the till link and the VIP customers.
#pragma once

namespace pos {
void registerPosWindows();
}
