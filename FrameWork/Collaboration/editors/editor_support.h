// What the collaboration editors share: the library's module with its
// dialog templates, a page run as a plain modal dialog, the task settings
// file, and the storing of a control's text into a record's area.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Collaboration/core/record_forms.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/ui/dialog_page.h"

namespace collab_editors {

constexpr int FAILED_CONTROL = static_cast<int>(0x80000000u);
constexpr int CONTROL_TEXT_SIZE = 4096;

// The library's module, its string table and dialog templates registered.
HINSTANCE module();

// Runs one page as a modal dialog of the library's template; the caption is
// kept from the template when title is null or empty. The page belongs to
// the call. The dialog's result (0 after OK).
int run_page(dialog_page* page, const char* template_name, const char* title);

// "Task Settings.ini" of the template folder, section "Task Defaults". Without
// the file every list load fails with ERROR_EOD.
class task_settings {
 public:
  explicit task_settings(HWND page);
  // Fills the combo box from the comma-separated list of key.
  int load_list(int control_id, const char* key);

 private:
  ini file_;
  bool present_ = false;
};

// A field's text converted from escape form for display (shown as stored
// when it holds an escape the conversion does not know).
std::string from_escape(const char* text);

// Reads a control (at most 4,096 bytes), converts it to escape form and puts
// it into the area: the offset. An empty Subject shows message 1021, a text
// that does not fit 1022; both fail with 0x80000000 | the control's id.
int store_control(dialog_page* page, record_forms::area_pool& pool, int id, const char* label, int32_t* offset);
// Puts a given text (no conversion); 1022 and `failure` when it does not fit.
int put_text(record_forms::area_pool& pool, const char* text, int failure, int32_t* offset);

}  // namespace collab_editors
