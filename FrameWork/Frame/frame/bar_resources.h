// The command bars' and permission prompts' resources (pictures and dialog
// templates), put into the frame module's tables on first use.
#pragma once
#include "Platform/win_types.h"

// The frame module, with those resources registered.
HINSTANCE bar_resources();
