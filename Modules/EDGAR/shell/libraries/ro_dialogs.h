// The reporting-owner library's dialogs: the reader ("RoReaderDlg"), a tree
// of issuers and their owners with tri-state check boxes from which the
// user picks owners for an ownership form; the manager ("RoLibraryManDlg")
// and the relations dialog ("RoRelationManDlg") that edit the library.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/tree_view.h"

class ro_library;
struct ro_owner_s;
struct ro_relation_s;

class ro_rdr_dlg : public dialog_page {
 public:
  ro_rdr_dlg();
  ~ro_rdr_dlg() override;

  int load() override;
  int ok() override;
  int cancel() override;
  int action() override;
  int notify() override;
  int validate() override;

  // A click on an item: its check toggles, the items below follow and
  // its issuer takes the state of its owners.
  void toggle_item(win::HTREEITEM item);
  // The owner items of an issuer item, made once.
  void fill_owners(win::HTREEITEM issuer_item);
  // The selection text from the ticks (0, or 1 when nothing is chosen).
  int build_selection();

  ro_library* library = nullptr;
  win::HIMAGELIST normal_images = nullptr;
  win::HIMAGELIST state_images = nullptr;
  char* issuer_cik = nullptr;  // in and out; may be null
  char* ticker = nullptr;      // out; may be null
  HWND tree = nullptr;
  std::string chosen_issuer_cik;
  std::string chosen_ticker;
  int32_t mismatch = 0;

 private:
  void show_fields();
  void add_record(const ro_owner_s& owner, const ro_relation_s* relation);
  size_t selection_length = 0;
};

class ro_rel_dlg;

class ro_man_dlg : public dialog_page {
 public:
  ro_man_dlg();
  ~ro_man_dlg() override = default;

  int load() override;
  int ok() override;
  int action() override;
  int validate() override;

  // The position in the owner table of the selected row, or -1.
  int selected_owner();
  int run_tool(int command);

  ro_library* library = nullptr;
  int32_t changed = 0;
  int32_t edited = 0;

 private:
  void fill_grid();
  void set_buttons();
  void show_owner(int position);
  void select_owner(int position);
  std::string row_text(int position);
  // The eight fields into `owner` (texts in the library's pool): 0, 1 when
  // every field is empty, ERROR_CANCEL when a check was refused.
  int owner_from_fields(ro_owner_s* owner);
  int add_owner();
  int apply_owner();
  int tools();
  void relations();
  void copy_relations();
  void paste_relations();
  // Fills the eight fields from the SEC's data for a CIK.
  int retrieve_sec_data();
};

class ro_rel_dlg : public dialog_page {
 public:
  ro_rel_dlg();
  ~ro_rel_dlg() override = default;

  int load() override;
  int cancel() override;
  int action() override;
  int validate() override;

  int selected_relation();
  int run_tool(int command);

  ro_library* library = nullptr;
  int32_t changed = 0;
  int32_t edited = 0;
  ro_owner_s* owner = nullptr;

 private:
  void fill_list();
  void fill_issuers();
  void set_buttons();
  void show_relation(int k);
  std::string row_text(int k);
  // The relation's fields: 0, 1 when all are empty, ERROR_CANCEL refused.
  int relation_from_fields(ro_relation_s* relation);
  int add_relation();
  int apply_relation();
  int tools();
};

namespace ro_dialogs {

// The manager grid's sort state for the whole process.
struct sort_state_s {
  int column = 0;
  int direction = 0;
};
sort_state_s& sort_state();

// The "Retrieve SEC Data" step of the manager and relations dialogs: the
// SEC's data of the CIK in `cik` (may be empty: the dialog asks) into the
// eight owner texts (cik, ccc, name, street 1, street 2, city, state, zip;
// and the ticker in ninth place). 0 after OK, ERROR_CANCEL, or the
// dialog's error ("Retrieve Data from SEC...", sec_data::run).
int retrieve_sec_data(HWND owner_window, const char* cik, std::string fields[9]);

// The Tools menu `menu_name` of the module under the button `button_id` of
// `page`: its item states set and tracked by the application's menu support
// when there is one (else tracked plainly). The chosen id, 0 for none, or
// 0xC5000000 with the system error when the menu cannot be loaded
// (internal error `failing`, step 1 or 2).
int track_tools(HWND page, int button_id, const char* menu_name, const char* failing);

}  // namespace ro_dialogs
