// Start-up of the libraries CadrelIDE links before they exist: each one's
// file here checks the record, puts the module's descriptor into the module
// table and answers 0, until its own library replaces the file.
#pragma once

#include "FrameWork/Tools/help/help_tools.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Project/module/project_module.h"
#include "FrameWork/Project/validation/project_validation.h"
#include "FrameWork/Tools/html/validator_fn.h"
#include "FrameWork/Tools/module/tools_module.h"
#include "FrameWork/Tools/php/php_tools.h"

struct dll_control_s;
class dll_control;

namespace ide {

// The record check and the descriptor every stand-in shares: 0, or the
// record check's error after its box.
int start_stand_in(dll_control_s* record, dll_control* descriptor, const char* display_name);

}  // namespace ide

namespace dragdrop { int set_app_data(dll_control_s* record); }
// The tools library starts through its own tools::set_app_data; its help
// tools and its HTML and PHP validators are the real ones.
// The project library starts through its own project::set_app_data; its
// validation callbacks and validator look-up come with it.
