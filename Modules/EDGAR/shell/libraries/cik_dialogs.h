// The CIK library's dialogs: the reader ("CIKReaderDlg"), which lets the
// user pick an entry, over the library opened for reading.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/ui/dialog_page.h"

class cik_library;
struct cik_entry_s;

class cik_rdr_dlg : public dialog_page {
 public:
  cik_rdr_dlg();
  ~cik_rdr_dlg() override = default;

  int load() override;
  int ok() override;
  int cancel() override;
  int action() override;
  int validate() override;

  cik_library* library = nullptr;
};

class cik_man_dlg : public dialog_page {
 public:
  cik_man_dlg();
  ~cik_man_dlg() override = default;

  int load() override;
  int ok() override;
  int cancel() override;
  int action() override;
  int validate() override;

  cik_library* library = nullptr;
  int changed = 0;
  int32_t previous_sros[13];

 private:
  void set_buttons();
  // The tools menu below the Tools button, and one of its commands.
  int tools();
  int run_tool(int command);
  // The SEC's data for the entry controls ("Retrieve SEC Data").
  int retrieve_sec_data();
  // The record of the controls into `entry`: 0, a check's refusal, or 1
  // when no text control holds anything.
  int entry_from_controls(cik_entry_s* entry);
  int add_entry();
  int apply_entry();
  void clear_controls();
  void sros_changed();
  // Another entry (not deleted, not `except`) with the same CIK and file
  // number ignoring case, or -1.
  int duplicate_of(const cik_entry_s& entry, int except);
};

namespace cik_dialogs {

// The field check of one value in a dialog: a complaint is a question
// (Yes keeps the value, cut to its limit when `cut` is 1); false when the
// user refused it. `value` as the check leaves it.
bool check_value(uint32_t token, const char* label, std::string* value, int cut);

// The grid's sort state, shared by the CIK dialogs for the whole process.
struct sort_state_s {
  int column = 0;
  int direction = 0;
};
sort_state_s& sort_state();

// The grid (one row per entry not deleted, its data the entry's position)
// and the lists of the entry controls.
void fill_grid(dialog_page* page, cik_library* library);
void load_lists(dialog_page* page);
// The entry controls from an entry (null: emptied).
void fill_controls(dialog_page* page, cik_library* library, const cik_entry_s* entry);
// The entry of the grid's selected row, or null.
const cik_entry_s* selected_entry(dialog_page* page, cik_library* library);

}  // namespace cik_dialogs
