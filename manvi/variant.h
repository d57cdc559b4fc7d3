#pragma once
// MANVI's entries in the tables of the shared anisotropy shell, and its settings item map.

#include "arvik/variant.h"
#include "link/link_variant.h"

namespace manvi {

extern const arvik::ShellVariant MANVI_VARIANT;
extern const bridge_link::LinkVariant MANVI_LINK_VARIANT;

// MANVI.SAV items.
inline constexpr int ITEM_COM_PORT = 1;
inline constexpr int ITEM_ETAL = 2;
inline constexpr int ITEM_GAIN = 3;
inline constexpr int ITEM_HOLDER = 4;
inline constexpr int ITEM_ACT_VOL = 5;
inline constexpr int ITEM_NO_BRIDGE = 6;
inline constexpr int ITEM_RANGE_SCALE = 7;
inline constexpr int MANVI_ITEM_COUNT = 7;

// NoBridgeFlag: -1 means no bridge is connected.
inline constexpr int NO_BRIDGE = -1;

}  // namespace manvi
