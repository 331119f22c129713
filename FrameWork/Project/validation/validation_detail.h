// Shared inside the validation folder: a copy of the used registry slots
// for one run, and the classes of validator results.
#pragma once
#include <vector>

#include "FrameWork/Project/validation/project_validation.h"

namespace validation_detail {

std::vector<validator_entry_s> snapshot();
// 0xC0000000 class: the run ends.
bool is_severe(int result);
// The ERROR_CANCEL class or exactly 2: the file's validators end.
bool ends_file(int result);

}  // namespace validation_detail
