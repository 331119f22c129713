// The start-up of the modules linked into CadrelBasic. Each module's own
// library replaces its file here; until then a start-up checks the record
// and puts the module's descriptor into the module table.
#pragma once
#include <cstdint>

#include "FrameWork/Comm/script/comm_script.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Font/script/font_script.h"
#include "FrameWork/Graphics/script/graphics.h"
#include "FrameWork/JPEG/codec/jpeg_codec.h"
#include "FrameWork/PageControl/view/pc_control.h"
#include "FrameWork/SGML/script/sgml_script.h"
#include "Modules/EDGAR/shell/edgar_script.h"

struct dll_control_s;
class dll_control;

namespace console_host {

// The record check and the descriptor every linked module shares: the
// display name, the program file (the modules start before the module
// handle is known), a null handle and the version word. 0, or the record
// check's error after its box (the module is then skipped).
int start_linked_module(dll_control_s* record, dll_control* descriptor, const char* display_name);

}  // namespace console_host

namespace theme { int initialize(void* theme_object); }

// The script groups the linked modules bring (group code, display name), in
// registration order; the extension registry takes them when it exists.
struct linked_script_group {
  uint32_t code;
  const char* name;
};
namespace console_host {
int linked_script_group_count();
const linked_script_group* linked_script_groups();
void add_linked_script_group(uint32_t code, const char* name);
}  // namespace console_host
