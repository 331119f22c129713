// The entry operations that the view's clicks, keys and messages lead to
// (opening the selected entries, the pop-up menu, stepping to the next or
// previous entry, adding, removing,
// deleting and editing entries). A stand-in until the view's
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

int project_view::open_entries() {
  ++stand_in_calls.open_entries;
  return 0;
}

int project_view::display_popup_menu(const dc_click_pos_s* click) {
  ++stand_in_calls.popup_menus;
  if (click != nullptr) stand_in_calls.popup_row = click->r_x;
  return 0;
}

int project_view::open_next(int function_id) {
  stand_in_calls.open_next_id = function_id;
  return 0;
}

int project_view::project_entry_add(char*) {
  ++stand_in_calls.entry_add;
  return 0;
}

int project_view::project_entry_remove(int which) {
  ++stand_in_calls.entry_remove;
  stand_in_calls.last_which = which;
  return 0;
}

int project_view::project_entry_delete(int which) {
  ++stand_in_calls.entry_delete;
  stand_in_calls.last_which = which;
  return 0;
}

int project_view::project_entry_edit(int which) {
  ++stand_in_calls.entry_edit;
  stand_in_calls.last_which = which;
  return 0;
}

int project_view::add_dropped_files(xStringPool* names, const char* source_folder) {
  stand_in_calls.dropped_names.clear();
  for (uint32_t at = 0; names != nullptr && static_cast<int>(at) < names->get_pool_size();) {
    const char* name = names->get_string_pointer(at);
    if (name == nullptr) break;
    if (!stand_in_calls.dropped_names.empty()) stand_in_calls.dropped_names += '|';
    stand_in_calls.dropped_names += name;
    at += static_cast<uint32_t>(std::strlen(name)) + 1;
  }
  stand_in_calls.dropped_folder = source_folder != nullptr ? source_folder : "";
  return 0;
}
