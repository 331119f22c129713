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

namespace pc_control { int set_app_data(dll_control_s* record); }
namespace dragdrop { int set_app_data(dll_control_s* record); }
namespace images { int set_app_data(dll_control_s* record); }
namespace copy_paste { int set_app_data(dll_control_s* record); }
namespace editing { int set_app_data(dll_control_s* record); }
namespace format { int set_app_data(dll_control_s* record); }
namespace review { int set_app_data(dll_control_s* record); }
namespace tools { int set_app_data(dll_control_s* record); }
namespace text_view_control {
int set_app_data(dll_control_s* record);
// Opens a document in a text edit window; the stand-in opens none and
// answers 0.
int mdi_open_file(const char* file_name, int file_type, int flags);
}  // namespace text_view_control
namespace qvxedgar_man { int set_app_data(dll_control_s* record, int mode); }
