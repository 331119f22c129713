// The entry operations that the view's clicks, keys and messages lead to
// (opening the selected entries, the pop-up menu, stepping to the next or
// previous entry, adding, removing,
// deleting and editing entries, the project properties). A stand-in until the view's
// commands are built: each keeps its name and signature, records that it
// was asked (see project_view_commands_stand_in.h) and answers plainly.
#include "FrameWork/Project/view/project_view_commands_stand_in.h"

#include <cstring>

#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

project_view_stand_in::calls_s stand_in_calls;

}  // namespace

namespace project_view_stand_in {

calls_s& calls() { return stand_in_calls; }

}  // namespace project_view_stand_in

int project_view::display_popup_menu(const dc_click_pos_s* click) {
  ++stand_in_calls.popup_menus;
  if (click != nullptr) stand_in_calls.popup_row = click->r_x;
  return 0;
}

int project_view::project_properties() {
  ++stand_in_calls.properties;
  return 0;
}
