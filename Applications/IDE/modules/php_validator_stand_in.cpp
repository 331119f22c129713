// The PHP validator of the tools library, until its own takes this file's
// place: it checks nothing and answers "not supported".
#include "Applications/IDE/modules/stand_in.h"
#include "FrameWork/Support/core/result_codes.h"

namespace php_tools {

int php_validator(int, void*, void*, progress*, unsigned long) { return static_cast<int>(ERROR_FUNCTION_NOT_SUPPORTED); }

}  // namespace php_tools
