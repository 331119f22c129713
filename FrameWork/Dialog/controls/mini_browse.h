// The mini browse page: a base class for dialog pages that let the user
// pick a file below a base location from a combo box of the current
// folder's sub-folders ("[name]", "[..]" to go up) and files matching a
// pattern, with a Browse button for the open dialog. A derived page names
// its controls and texts and shows what was picked in `preview`.
#pragma once
#include <cstdint>

#include "FrameWork/Support/ui/dialog_page.h"

class mini_browse_dp : public dialog_page {
 public:
  // Option word.
  static constexpr uint32_t CANNOT_BROWSE = 0x1, ALLOW_URI_BASE = 0x2, OFFER_DEFAULT = 0x4, NO_FOLDERS = 0x8,
                            URI_BASE = 0x10000;
  static constexpr int PATH_SIZE = 4096, PATTERN_SIZE = 32;

  mini_browse_dp();
  mini_browse_dp(const mini_browse_dp&) = default;
  mini_browse_dp& operator=(const mini_browse_dp&) = default;
  ~mini_browse_dp() override = default;

  int load() override;
  int action() override;
  // Called after the value changed (typed: a name typed on a page that
  // cannot browse); the derived page shows it. 0.
  virtual int preview(int typed);
  // The open dialog below the base: 0, its cancel or error, or ERROR_EOD
  // (message 5131) without a local base.
  virtual int browse();

  // 0, or ERROR_CANCEL when there is nothing to list.
  int load_list();
  int file_change(const char* entry);
  // The position of the first "*", or ERROR_EOD.
  static int check_wildcards(const char* text);

  // Set by the derived page before loading; -1 for none.
  int folder_text_id = -1, file_combo_id = -1, button_id = -1, filter_text_id = -1;
  int extra_items_id = -1, filter_list_id = -1, title_id = -1;
  const char* browse_title = nullptr;   // null: title_id, else "Browse for File..."
  const char* browse_filter = nullptr;  // a filter list; null: filter_list_id, else every file
  const char* file_path = nullptr;      // the page's value: a path or a name; required
  const char* base_path = nullptr;      // the document the paths are relative to
  const char* default_item = nullptr;
  uint32_t options = 0;

  // State.
  char pattern[PATTERN_SIZE] = "*.*";  // patterns separated by ","
  int button_state = 0;                // 0 "&Browse", 1 "&Open"
  char base[PATH_SIZE] = {};
  char current[PATH_SIZE] = {};
  char relative[PATH_SIZE] = {};
  char file_name[PATH_SIZE] = {};

 private:
  bool can_browse() const { return !(options & CANNOT_BROWSE); }
  void set_button(int state);
  void select_or_show(const char* text);
  void add_once(const char* text);
  void list_folders();
  void list_files();
  void insert_extra_items();
};
