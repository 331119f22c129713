// What the help files share inside the library: the module of their
// resources.
#pragma once
#include "Platform/win_types.h"

HINSTANCE help_tools_instance();
