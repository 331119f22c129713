// The Project Properties pages: the project's information items, its
// distribution list (shown only), its five server slots and its base path.
// The Project page writes the database when it validates; the Server and
// Base Path pages work on copies that the caller writes back after OK.
#pragma once
#include <cstdint>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win_types.h"

namespace project_properties {

// Messages of the pages.
enum : int {
  NO_DEFAULTS = 2013,
  NO_ROOM = 2085,
  UPDATE_RECORD = 2111,
  NO_SLOTS = 2113,
  BASE_PATH_NOTE = 2280,
};

// The module that holds the pages' templates and messages.
HINSTANCE instance();

}  // namespace project_properties

class pv_project_props_a : public dialog_page {
 public:
  explicit pv_project_props_a(pdb_class* project);
  int load() override;
  int action() override;
  int validate() override;

 private:
  void fill_from_defaults();
  pdb_class* project;
};

class pv_project_props_b : public dialog_page {
 public:
  pv_project_props_b();
};

class pv_project_props_c : public dialog_page {
 public:
  explicit pv_project_props_c(const pdb_server_s* servers);
  int load() override;
  int action() override;

  // The copy the page edits, written back by the caller after OK.
  pdb_server_s servers[PDB_SERVER_COUNT];
  int selected = -1;
  bool edited = false;

 private:
  int read_fields(pdb_server_s* out);
  void show_record(int slot);
  void set_row_text(int row, const pdb_server_s& record);
  int select_changed();
  int add_record();
  int apply_record();
  int remove_record();
  int manage();
  void field_edited();
  bool showing = false;  // field changes made by the page itself
};

class pv_project_props_d : public dialog_page {
 public:
  pv_project_props_d(const char* base_path, const char* project_file);
  int load() override;
  int action() override;
  int validate() override;

  // The copy the page edits, written back by the caller after OK.
  char base_path[PDB_PATH_SIZE] = {};
  char project_file[PDB_PATH_SIZE] = {};
  bool track = false;

 private:
  void enable_path(bool on);
};
