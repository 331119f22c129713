// Start-up of the libraries CadrelIDE links before they exist: each one's
// file here checks the record, puts the module's descriptor into the module
// table and answers 0, until its own library replaces the file.
#pragma once

struct dll_control_s;
class dll_control;

namespace ide {

// The record check and the descriptor every stand-in shares: 0, or the
// record check's error after its box.
int start_stand_in(dll_control_s* record, dll_control* descriptor, const char* display_name);

}  // namespace ide

namespace dragdrop { int set_app_data(dll_control_s* record); }
namespace images { int set_app_data(dll_control_s* record); }
namespace tools { int set_app_data(dll_control_s* record); }
// The help files and the validators of the tools library: the stand-ins
// keep nothing and answer 0 (a validator: "not supported").
namespace help_tools {
int set_help_file(const char* file);
int set_help_sdk_file(const char* file);
}  // namespace help_tools
namespace html_tools { int html_validator(void* document); }
namespace php_tools { int php_validator(void* document); }
// Projects: the validators by file type. The stand-in keeps the table; a
// validation answers "not supported" while no validator exists.
namespace project {
typedef int (*validator)(void* document);
int register_validator(int file_type, validator check, const char* text, int flags);
// The registered entry of a file type: its validator and text; false when
// the type has none.
bool registered_validator(int file_type, validator* check, const char** text);
int validate_file(void* file_name);
int validate_mapped_data(void* document);
}  // namespace project
