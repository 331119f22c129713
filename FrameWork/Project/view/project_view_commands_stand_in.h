// What the stand-in entry operations of the project view were asked, for
// the view's tests until the operations themselves are built.
#pragma once
#include <string>

namespace project_view_stand_in {

struct calls_s {
  int open_entries = 0;
  int popup_menus = 0;
  int popup_row = -1;
  int open_next_id = 0;
  // The commands: how often each was asked, and the last `which`.
  int entry_add = 0, entry_remove = 0, entry_delete = 0, entry_edit = 0;
  int last_which = 0;
  // The files of the last drop: their names, joined by "|", and the folder.
  std::string dropped_names, dropped_folder;
};
calls_s& calls();

}  // namespace project_view_stand_in
