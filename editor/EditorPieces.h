#pragma once

// The scales, zoom widgets, meter panel and preset bar come from their own
// sources; while one of them is not in the tree the window leaves its place empty.

#if __has_include("DbScales.h") && __has_include("ZoomWidgets.h")
 #define TOLWISP_HAVE_SCALES 1
 #include "DbScales.h"
 #include "ZoomWidgets.h"
#else
 #define TOLWISP_HAVE_SCALES 0
#endif

#if TOLWISP_HAVE_SCALES && __has_include("Meters.h")
 #define TOLWISP_HAVE_METERS 1
 #include "Meters.h"
#else
 #define TOLWISP_HAVE_METERS 0
#endif

#if __has_include("PresetComboBox.h")
 #define TOLWISP_HAVE_PRESET_BAR 1
 #include "PresetComboBox.h"
#else
 #define TOLWISP_HAVE_PRESET_BAR 0
#endif
