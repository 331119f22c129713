// The series and class library's dialogs: the reader ("SCReaderDlg"), a
// tree of trusts, series and classes with check boxes whose ticked classes
// a submission takes; the manager ("SCDatabaseDlg"), the same tree with
// editable fields, Add, Apply, Remove and the Tools menu; the new-entry
// dialogs of the manager's Add menu and the search text ("SCDLocateDlg").
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/ui/dialog_page.h"
#include "Modules/EDGAR/shell/libraries/sc_tree.h"
#include "Platform/win/image_list.h"

class sc_library;
class mem_object;

class sc_rdr_dlg : public dialog_page {
 public:
  sc_rdr_dlg();
  ~sc_rdr_dlg() override;

  int load() override;
  int ok() override;
  int action() override;
  int notify() override;
  int dialog_get_min_max_size(MINMAXINFO* info) override;
  int dialog_sized() override;

  sc_library* library = nullptr;
  win::HIMAGELIST images = nullptr;
  win::HIMAGELIST states = nullptr;
  HWND tree = nullptr;
  const char* filer_cik = nullptr;
  const char* subject_cik = nullptr;
  mem_object* co_registrants = nullptr;
  int32_t filter_choice = 0;
  int32_t sort_setting = -1;
  int32_t first_width = -1, first_height = -1;
  // Taken at the first sizing: every control's place then and how it
  // follows the edges (stretching right, moving right, moving down).
  struct placed_s {
    HWND control;
    win::RECT at;
    bool stretch_right, stretch_down, move_right, move_down;
  };
  std::vector<placed_s> layout;

 private:
  void fill_tree();
  sc_tree::filter_s filter() const;
  void size_controls();
};

class sc_man_dlg : public dialog_page {
 public:
  sc_man_dlg();
  ~sc_man_dlg() override;

  int load() override;
  int ok() override;
  int cancel() override;
  int action() override;
  int notify() override;

  sc_library* library = nullptr;
  win::HIMAGELIST images = nullptr;
  HWND tree = nullptr;
  int32_t changed = 0;
  int32_t previous_sros[13];

 private:
  void set_fields_and_buttons();
  void set_buttons();
  int add_menu();
  int add_entry(uint32_t kind);
  void remove_entry();
  int apply_entry();
  int tools();
  int run_tool(int command);
  int import_from(void* handle, int replace, int summary_off);
  int retrieve_from_sec();
  void sros_changed();
};

class scdb_new_dlg : public dialog_page {
 public:
  // The new entry's owners and slot: trust, series and class indexes.
  struct position_s {
    int32_t trust = -1, series = -1, klass = -1;
  };

  explicit scdb_new_dlg(uint32_t kind);
  ~scdb_new_dlg() override = default;

  int load() override;
  int action() override;
  int validate() override;

  position_s position;
  sc_library* library = nullptr;
  uint32_t kind = sc_tree::KIND_TRUST;
  int32_t previous_sros[13];
  // The entry being made (one of the three, by kind).
  sc_trust_s trust{};
  sc_series_s series{};
  sc_class_s klass{};
};

class scdb_locate_dlg : public dialog_page {
 public:
  static constexpr int TEXT_SIZE = 512;
  explicit scdb_locate_dlg(char* text);
  ~scdb_locate_dlg() override = default;

  int ok() override;

  char* text = nullptr;
};
