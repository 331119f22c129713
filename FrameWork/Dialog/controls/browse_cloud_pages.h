// The small pages of the cloud browser's file operations and the gathered
// selection they work on.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "FrameWork/Support/ui/dialog_page.h"

class folder;
class progress;
class vfc_browse_page;
struct folder_overwrite_s;

// The grid's selected entries as a listing of their own; folders with what
// they hold when asked (those entries carry the inner mark).
struct vfc_gathered {
  std::unique_ptr<folder> list;
  std::unique_ptr<progress> meter;
  std::string location;  // the browser's location, with its delimiter
  int selected_rows = 0;
  int first_entry = -1;  // in the browser's listing
  int kind = -1;         // one row: 2 folder, 1 file; several: 1 all files, else 0
  int files = 0, folders = 0, read_only = 0, hidden = 0, hidden_folders = 0;
  uint64_t total_size = 0;

  int gather(vfc_browse_page* page, bool contents);
  // With contents and counted; nothing selected shows 5110.
  int gather_some(vfc_browse_page* page);
  void count_up();
  std::string full_name(int index) const;
  std::string common_type() const;
};

// Validation failures keep the small pages open with this result.
constexpr int STAY = static_cast<int>(0x800000CAu);

class vfc_delete_page : public dialog_page {
 public:
  ~vfc_delete_page() override;
  int load() override;
  int action() override { return 0; }
  int validate() override;

  std::string question_text, type_text, location, size_text, counts;
  bool recycle = false, has_read_only = false, has_hidden = false;
  bool delete_read_only = false, delete_hidden = false;
  win::HBITMAP bitmap = nullptr;
};

class vfc_props_page : public dialog_page {
 public:
  int load() override;
  int action() override;
  int validate() override;
  // A three-state box's next state: round through indeterminate only when
  // it started there.
  static int next_state(int state, int started);

  std::string name, counts, type_text, location, size_text, attributes;
  int start_read_only = 0, start_hidden = 0;
  bool start_hidden_folder = false, folder_page = false;
  bool supports_read_only = true, supports_hidden = true;
  int read_only = 0, hidden = 0;
  bool hidden_folder = false;
};

class vfc_rename_query : public dialog_page {
 public:
  int load() override;
  int validate() override;

  std::string old_name, new_name, location;
  bool folder_rename = false;
};

class vfc_name_query : public dialog_page {
 public:
  int load() override;
  int validate() override;

  std::string location, name;
};

class vfc_overwrite_query : public dialog_page {
 public:
  int load() override;
  int action() override;
  int validate() override;
  static bool is_older(const folder_overwrite_s& record);

  folder_overwrite_s* records = nullptr;
  int count = 0;
};
