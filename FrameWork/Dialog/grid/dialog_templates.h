// The dialog templates of the library, compiled from data_control.rc and
// registered under the library's module handle on first need.
#pragma once
#include "Platform/win_types.h"

namespace dialog_templates {

// The library's module handle, its templates registered.
HINSTANCE module();

}  // namespace dialog_templates
