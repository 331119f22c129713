// The clipboard library's classes as the text edit window creates them for
// one command: copy_paste (plain text, the temporary resource files), and the
// insert hook of the HTML paste; the library's record and start-up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Support/ui/clipboard.h"
#include "Platform/win_types.h"

struct dll_control_s;
struct eii_options_s;
struct hth_options_s;
struct rpi_options_s;
class dll_control;
class edit_data_exchange;
class log;
class progress;

namespace clip {

constexpr const char* LIBRARY_FILE_NAME = "qvxclip.dll";
constexpr const char* MODULE_NAME = "Clipboard";
constexpr uint32_t MODULE_VERSION = 0x00620006;  // 6.0b

// The record the library reads: its own default record until set_app_data
// hands over the program's.
dll_control_s* default_record();
dll_control_s* app();
// The module descriptor (a plain dll_control).
dll_control& module_object();
// What the library does when it is unloaded: the temporary resource files go.
void process_detach();
// Texts compared with ASCII letters folded (no locale); the prefix form
// compares the first `length` bytes.
bool equal_no_case(const char* a, const char* b);
bool equal_no_case(const char* a, const char* b, size_t length);

}  // namespace clip

// One temporary resource: a copied object's file and the temporary copy.
constexpr int CB_ARM_NAME_SIZE = 4096;
struct cb_arm_entry_s {
  char source[CB_ARM_NAME_SIZE];
  char temp_name[CB_ARM_NAME_SIZE];  // empty: a free slot
  uint8_t flag;                      // 1 for the copies of html_post
  HWND owner;                        // null: no owner window
};

class copy_paste : public clipboard {
 public:
  copy_paste();
  virtual ~copy_paste();

  static int set_app_data(dll_control_s* record);

  // The paste types offered for a target file type and the clipboard's
  // formats (the map gives the source code): a list ended by 0 with room
  // for clip::PASTE_TYPE_LIST_SIZE entries. Always 0.
  virtual int cps_get_formats(int target, cb_enum_data_s* map, int* list, int preferred_only);
  // The same after reading the clipboard map; the clipboard stays open.
  int cps_load_list(int target, int* list, char* source_name, int preferred_only);
  // The paste-to-window table, resolved once with the object's format ids.
  static int load_ptx_list(clipboard* object);
  // The view, command and file type for pasting into a new window.
  static int get_paste_to_window_format(int* view_type, int* function, unsigned* file_type, int flag);

  // The option sets Paste Special may override for the rest of the process.
  int get_hth_options(hth_options_s* out);
  int get_rpi_options(rpi_options_s* out);
  int get_eii_options(eii_options_s* out);
  int get_rta_options(int* out);
  int perform_option_compare();
  static int has_options_changed();
  // Paste Special: the chosen paste type, ERROR_SOFT when plain text will
  // do, ERROR_CANCEL when cancelled. Mode 0 returns a remembered pick (or
  // ERROR_SOFT for data of no known source) without a dialog.
  int paste_special(edit_data_exchange* edx, int mode, cb_enum_data_s* map);
  static HICON paste_special_get_icon();
  // Points the module's image name at the first free numbered file for a
  // picture dropped at path, in the format of the paste type.
  static int prep_drag_drop_image(char* path, int paste_type);

  // Plain text: the selection out as text with the control record, and
  // clipboard text in at the caret or over the selection, as running text
  // or as a column block. column and line receive the caret after a paste.
  int copy_ansi(edit_data_exchange* edx, progress* progress_object);
  int paste_ansi(edit_data_exchange* edx, int* column, int* line, int reserved);
  // The same for UNICODE text, narrowed to the document's 8-bit form; tabs
  // always become spaces; selection modes 0 and 1 only.
  int paste_unicode(edit_data_exchange* edx, int* column, int* line, int reserved);
  int clear_select(edit_data_exchange* edx);
  // The clipboard's CF_HTML block as it is (the clipboard open for reading).
  int read_html_block(std::string* out);

  // The process-wide table of temporary resource files.
  int arm_add_file(cb_arm_entry_s* entry, int* index);
  int arm_find_file(HWND owner, const char* source_name, int* index);
  int arm_find_temp_name(const char* temp_name, int* index);
  int arm_get_entry(int index, cb_arm_entry_s* out);
  int arm_entry_to_string(const cb_arm_entry_s* entry, char* out, int size);
  int arm_entry_to_string(int index, char* out, int size);
  int arm_delete_owner(HWND owner);
  int arm_release_orphans();
  int arm_test_for_orphans();
  int arm_string_to_entry(const char* text, cb_arm_entry_s* entry);
  static int arm_destroy();
};

// A client's look at every block of code an html_paste is about to insert.
class html_paste_cb {
 public:
  html_paste_cb();
  virtual ~html_paste_cb();
  // The hook may replace the exchange's segment text pointer; its result is
  // not read.
  virtual int pre_insert_data(edit_data_exchange* edx, class log* paste_log, char* reserved);
};
