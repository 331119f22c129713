// The find commands of the text view: Find, Find Next (F3), Replace and the
// find popup, over the shared find state.
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/TextEdit/commands/tv_command_frame.h"
#include "FrameWork/TextEdit/commands/tv_find.h"
#include "FrameWork/TextEdit/commands/tv_go_to.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/text_view.h"

int text_view::edit_find(char*, win::POINT*) { return tv_open_find_dialog(this, false, nullptr); }

int text_view::edit_find_again() { return find_again(this, &tv_shared_find_state()); }

int text_view::edit_find_and_replace(char* text, char* other) {
  // From a script with both strings: not served.
  if (text != nullptr && other != nullptr) {
    mb::ok("Function not complete");
    return 0;
  }
  return tv_open_find_dialog(this, true, nullptr);
}

int text_view::edit_find_popup(win::POINT* point) {
  tv_register_find_resources();
  dll_control_s* record = textview::app();
  const bool beta = record != nullptr && (record->dev_flag || record->ebf_flag);
  const int type = document != nullptr ? document->file_type : 0;
  const char* menu = type != 6401 && beta ? "FindTextPopup_Beta" : "FindTextPopup";
  return menu_support::present_popup_menu(textview::instance(), menu, point, 0);
}
