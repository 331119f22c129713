// Start-up of the libraries CadrelIDE links before they exist: each one's
// file here checks the record, puts the module's descriptor into the module
// table and answers 0, until its own library replaces the file.
#pragma once

#include "FrameWork/Tools/help/help_tools.h"
#include "FrameWork/Tools/html/html_tools.h"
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
// Projects: the validators by file type live in the projects library's
// registry; the record's two callbacks and the look-up the start-up test
// reads are here until the project module starts the library itself.
namespace project {
typedef validator_fn validator;
// The first slot of a file type: its validator and message; false when the
// type has none.
bool registered_validator(int file_type, validator* check, const char** text);
// The record's callbacks: a file name (its type taken from the name), and
// an open document.
int validate_file(void* file_name);
int validate_mapped_data(void* document);
}  // namespace project
