#pragma once

// String constants shared by every part of the plug-in: parameter identifiers,
// their host names, and the attribute names of the state document.

#include <cmath>

namespace tolwisp
{
// Parameter identifiers, in the order the host sees them.
inline constexpr const char* INPUT_ID       = "INPUT_ID";
inline constexpr const char* OUTPUT_ID      = "OUTPUT_ID";
inline constexpr const char* THRESHOLD_ID   = "THRESHOLD_ID";
inline constexpr const char* RATIO_ID       = "RATIO_ID";
inline constexpr const char* KNEE_ID        = "KNEE_ID";
inline constexpr const char* ATTACK_ID      = "ATTACK_ID";
inline constexpr const char* RELEASE_ID     = "RELEASE_ID";
inline constexpr const char* HOLD_ID        = "HOLD_ID";
inline constexpr const char* DIODE_ID       = "DIODE_ID";
inline constexpr const char* FILTER_FREQ_ID = "FILTER_FREQ_ID";
inline constexpr const char* FEEDBACK_ID    = "FEEDBACK_ID";
inline constexpr const char* DRYWET_ID      = "DRYWET_ID";
inline constexpr const char* MASTER_ID      = "MASTER_ID";
inline constexpr const char* ON_OFF_ID      = "ON_OFF_ID";

// Host display names.
inline constexpr const char* INPUT_NAME       = "01. Input";
inline constexpr const char* OUTPUT_NAME      = "02. Output";
inline constexpr const char* THRESHOLD_NAME   = "03. Threshold";
inline constexpr const char* RATIO_NAME       = "04. Ratio";
inline constexpr const char* KNEE_NAME        = "05. Knee";
inline constexpr const char* ATTACK_NAME      = "06. Attack";
inline constexpr const char* RELEASE_NAME     = "07. Release";
inline constexpr const char* HOLD_NAME        = "08. Lock time";
inline constexpr const char* DIODE_NAME       = "09. Diode";
inline constexpr const char* FILTER_FREQ_NAME = "10. SC filter freq.";
inline constexpr const char* FEEDBACK_NAME    = "11. Feedback compression";
inline constexpr const char* DRYWET_NAME      = "12. Dry/Wet";
inline constexpr const char* MASTER_NAME      = "13. Master";
inline constexpr const char* ON_OFF_NAME      = "14. On/Off";

// Non-automated state keys (attributes of the state document).
inline constexpr const char* INP_SLIDER_ID              = "INP_SLIDER_ID";
inline constexpr const char* SIDECHAIN_SET_ID           = "SIDECHAIN_SET_ID";
inline constexpr const char* AUDITION_ID                = "AUDITION_ID";
inline constexpr const char* AHE_ON_OFF_ID              = "AHE_ON_OFF_ID";
inline constexpr const char* AHE_ID                     = "AHE_ID";
inline constexpr const char* IS_ALL_PRESET_VALUES_ID    = "IS_ALL_PRESET_VALUES_ID";
inline constexpr const char* INDEX_OF_CHOOSEN_PRESET_ID = "INDEX_OF_CHOOSEN_PRESET_ID";
inline constexpr const char* zoomID                     = "zoomID";
inline constexpr const char* fZoomID                    = "fZoomID";
inline constexpr const char* zoomOffset                 = "zoomOffset";
inline constexpr const char* catchThresh                = "catchThresh";
inline constexpr const char* inpMonitorForSC            = "inpMonitorForSC";
inline constexpr const char* PlugNameAtt                = "PlugNameAtt";
inline constexpr const char* IsPresetOutOfChooser       = "IsPresetOutOfChooser";
inline constexpr const char* PresetFile                 = "PresetFile";

// The value of PlugNameAtt in every document of this product.
inline constexpr const char* plugNameValue = "tolWispQor";

// Tag of the state tree and of every preset document.
inline constexpr const char* savedParamsTag = "SavedParams";
inline constexpr const char* parametersStateId = "PARAMETERS";
inline constexpr const char* paramTag = "PARAM";

// Joins the per-user sub paths (spelled with backslashes; see userDataPath).
inline constexpr const char* pathSeparator = "\\";

// -96 dB as a linear level: the lowest level the gain computer resolves.
inline const float levelFloor = std::pow (10.0f, -4.8f);
} // namespace tolwisp
