// The palette's named-colour table, kept in its own source.
#pragma once
#include "FrameWork/Support/ui/color_palette.h"

extern color_name_s color_palette_names[];
