// The ID manager: every ID attribute of the document in one list, the IDs
// that collide with another name marked, and selecting, marking for
// deletion, editing and renaming IDs before all changes are written back
// at once (html_core::id_manager). Its pages: the manager, "Select by
// Wildcard" and "Edit ID".
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/ui/dialog_page.h"

class sgml_access;

// Function ids of the command and its menus.
constexpr int HTML_ID_MANAGER = 11852;
constexpr int HTML_ID_MANAGER_DELETE_ALL = 11853;
constexpr int HTML_ID_MANAGER_DELETE_CLEAR = 11854;
constexpr int HTML_ID_MANAGER_DELETE_ERRORS = 11855;
constexpr int HTML_ID_MANAGER_DELETE_SELECTED = 11856;
constexpr int HTML_ID_MANAGER_SELECT_ALL = 11857;
constexpr int HTML_ID_MANAGER_SELECT_CLEAR = 11858;
constexpr int HTML_ID_MANAGER_SELECT_WILDCARD = 11859;
constexpr int HTML_ID_MANAGER_TOOL_SERIAL = 11860;
constexpr int HTML_ID_MANAGER_TOOL_UNIQUE = 11861;

// Flags of a namespace entry.
constexpr uint32_t NAME_DUPLICATE = 0x1;
constexpr uint32_t NAME_ERROR_BITS = 0xF;
constexpr uint32_t NAME_DELETE = 0x04000000;
constexpr uint32_t NAME_EDITED = 0x08000000;
constexpr uint32_t NAME_CHANGED = 0x0F000000;

// Messages of the text edit window the manager sends.
constexpr UINT WM_EDIT_GET_VIEW_POSITION = 2330;
constexpr UINT WM_EDIT_SET_CARET = 2436;
constexpr UINT WM_EDIT_SET_VIEW_POSITION = 2440;
constexpr UINT WM_EDIT_EXCHANGE_UPDATE = 2450;

class id_manager_page : public dialog_page {
 public:
  enum { GRID = 201, SELECT = 301, EDIT = 302, MARK = 303, TOOLS = 304, STATUS = 305 };
  // Sizes of the pool for new names, by its first use.
  static constexpr size_t EDIT_POOL_SIZE = 65536;
  static constexpr size_t TOOL_POOL_SIZE = 262144;

  id_manager_page(cfs_name_s* names, int count, sgml_access* access, HWND window);
  ~id_manager_page() override;

  int load() override;
  int action() override;
  int notify() override;
  int validate() override { return 0; }

  // The choices of the menus and buttons, as the user makes them.
  int menu_command(int id);
  int mark_pressed();
  int select_by_wildcard();
  int select_matching(const char* pattern, bool case_sensitive);
  int edit_selected();
  // Stores an edited name for an entry (an empty one marks it for delete).
  int set_entry_name(int index, const char* name);
  // Make Serial (0) or Make Unique (1): the count of entries renamed or an error.
  int make_id_unique(int code_mode);
  int tools_command(int id);

  // The status line, and an entry's status cell.
  std::string status_line();
  static std::string status_text(uint32_t flags);
  void refresh();
  // The ID entry (other than `except`) whose current name is `name`, or -1.
  int id_named(const char* name, int except) const;
  std::vector<int> selected_rows();
  int entry_of_row(int row);

  // Fields, in order.
  cfs_name_s* names;
  int count;
  sgml_access* access;
  HWND window;

 private:
  int store(const char* name, size_t first_size, char** out);
  void show_row(int row);
  int row_of_entry(int index);
  void set_mark(int row, bool on);
  // The names given in this run: one block of fixed size, so that names
  // already handed out never move (message 4012 when it is full).
  std::unique_ptr<char[]> pool;
  size_t pool_size = 0;
  size_t pool_used = 0;
};

class id_manager_sel_page : public dialog_page {
 public:
  enum { PATTERN = 201, CASE_SENSITIVE = 202 };
  id_manager_sel_page();
  int validate() override;
  char pattern[256] = "";
  int32_t case_sensitive = 0;
};

class id_manager_edit_page : public dialog_page {
 public:
  enum { ELEMENT = 201, ID = 202 };
  id_manager_edit_page(id_manager_page* owner, int index);
  int load() override;
  int validate() override;
  id_manager_page* owner;
  int index;
  char element[512] = "";
  char id[4096] = "";
};
