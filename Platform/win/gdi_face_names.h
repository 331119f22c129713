// The common Windows face names the layer serves through its face table of
// metric twins, for code that asks whether a face such as "Arial" is there.
#pragma once
#include "Platform/win/win_defs.h"

namespace win {

// TRUE when the layer draws `face` (case ignored) in an installed twin of its
// face table; the twin's family name is copied into `drawn` (when not null,
// at most size - 1 characters). FALSE for a name the table does not hold or
// whose twin is not installed.
BOOL face_table_twin(const char* face, char* drawn, int size);

}  // namespace win
