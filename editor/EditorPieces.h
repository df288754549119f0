#pragma once

// The meter panel, scales, zoom widgets and the preset bar come from their own
// sources; while one of them is not in the tree the window leaves its place empty.

#if __has_include("AllMonitors.h")
 #define TOLWISP_HAVE_METERS 1
#else
 #define TOLWISP_HAVE_METERS 0
#endif

#if __has_include("PresetComboBox.h")
 #define TOLWISP_HAVE_PRESET_BAR 1
 #include "PresetComboBox.h"
#else
 #define TOLWISP_HAVE_PRESET_BAR 0
#endif
