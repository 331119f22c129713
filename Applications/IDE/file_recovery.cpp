// File recovery after a crash: the "File Recovery" dialog lists the
// documents whose journals survived, the checked ones are brought back in
// text edit windows, and every journal is deleted afterwards.
#include <cstdio>
#include <string>
#include <vector>

#include "Applications/IDE/app_root.h"
#include "Applications/IDE/ide_host.h"
#include "Applications/IDE/ide_open.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/TextEdit/module/text_view_control.h"

namespace ide {

namespace {

constexpr int VIEW_TYPE_TEXT_EDIT = 7;
constexpr int RECOVERY_GRID = 201;
constexpr int LAST_SAVE_FORMAT = 0x02000000;
constexpr int CHECK_BOX_CELL = 2;
const int RECOVERY_POSITIONS[] = {10, 50, 100, 160, 260, 300, 0};
const char* const RECOVERY_HEADINGS[] = {"  ", "Type", "Status", "Last Save Time", "File", "Path", " ", nullptr};

recovery_dialog_runner recovery_dialog = nullptr;

void split_name(const std::string& path, std::string* folder, std::string* name) {
  size_t cut = path.find_last_of("/\\");
  if (cut == std::string::npos) {
    folder->clear();
    *name = path;
  } else {
    *folder = path.substr(0, cut + 1);
    *name = path.substr(cut + 1);
  }
}

class recovery_page : public dialog_page {
 public:
  explicit recovery_page(std::vector<recovery_entry_s>* listed) : entries(listed) {
    std::snprintf(template_name, sizeof template_name, "%s", "FileRecovery01Dlg");
    module = ide::module();
  }
  int load() override {
    dc_ctrl::set_column_positions(hw_page, RECOVERY_GRID, RECOVERY_POSITIONS, 0);
    dc_ctrl::set_column_headings(hw_page, RECOVERY_GRID, RECOVERY_HEADINGS);
    for (const recovery_entry_s& entry : *entries) {
      std::string text;
      for (const std::string& cell : recovery_row(entry)) text += (text.empty() ? "" : "\t") + cell;
      int row = dc_ctrl::add_string(hw_page, RECOVERY_GRID, text.c_str(), 0);
      if (row >= 0) dc_ctrl::set_cell_type(hw_page, RECOVERY_GRID, row, 0, CHECK_BOX_CELL);
    }
    return 1;
  }
  int validate() override {
    for (size_t row = 0; row < entries->size(); row++) {
      char cell[64] = "";
      dc_ctrl::get_cell_text(hw_page, RECOVERY_GRID, static_cast<int>(row), 0, cell);
      (*entries)[row].selected = std::string(cell) == "1" ? 1 : 0;
    }
    return 0;
  }

  std::vector<recovery_entry_s>* entries;
};

void keep_page(dialog_page*) {}

int run_recovery_dialog(std::vector<recovery_entry_s>* entries) {
  dialog_module::register_window_classes();
  recovery_page page(entries);
  page.release = keep_page;
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = page.module;
  std::snprintf(box.caption, sizeof box.caption, "%s", "File Recovery");
  box.pages[0] = &page;
  int result = box.open();
  box.pages[0] = nullptr;
  if (result < 0) return result;
  return result == 2 ? 2 : 1;
}

}  // namespace

void set_recovery_dialog(recovery_dialog_runner runner) { recovery_dialog = runner; }

std::vector<recovery_entry_s> recovery_entries() {
  std::vector<recovery_entry_s> entries;
  for (const md_recovery_record_s& record : ide_root().recovery_list) {
    recovery_entry_s entry;
    entry.document_name = record.document_name;
    entry.journal_name = record.journal_name;
    entry.side_file_name = record.side_file_name;
    // A journal with entries holds changes the file does not have.
    entry.modified = record.entry_count > 0 ? 1 : 0;
    // Only text edit windows keep journals.
    entry.view_type = VIEW_TYPE_TEXT_EDIT;
    entry.last_save.dwLowDateTime = static_cast<DWORD>(record.source_modified_time);
    entry.last_save.dwHighDateTime = static_cast<DWORD>(record.source_modified_time >> 32);
    entries.push_back(entry);
  }
  return entries;
}

std::vector<std::string> recovery_row(const recovery_entry_s& entry) {
  char type[256] = "";
  edit_manager::get_view_type_description(entry.view_type, type);
  std::string status = entry.modified ? "Modified" : "No Change";
  if (!entry.document_name.empty()) {
    int open = file::get_file_open_status(entry.document_name.c_str(), 0);
    if (open < 0) {
      char text[32];
      std::snprintf(text, sizeof text, "ERROR %d", open & 0xFFFF);
      status = text;
    }
  }
  char when[128] = "--";
  if (entry.last_save.dwLowDateTime != 0 || entry.last_save.dwHighDateTime != 0)
    date::file_time_to_string(entry.last_save, when, LAST_SAVE_FORMAT);
  std::string folder, name;
  split_name(entry.document_name, &folder, &name);
  return {"1", type, status, when, name.empty() ? "(untitled)" : name, folder.empty() ? "--" : folder};
}

int recover_entries(std::vector<recovery_entry_s>* entries) {
  for (const recovery_entry_s& entry : *entries) {
    if (!entry.selected) continue;
    // A document that is open already stays as it is: opening it twice
    // would leave two windows on one file.
    if (!entry.document_name.empty() && ide_root().edits.find_entry(entry.document_name.c_str()) >= 0) continue;
    int result = entry.view_type == VIEW_TYPE_TEXT_EDIT
                     ? text_view_control::mdi_recover_file(entry.journal_name.c_str())
                     : ERROR_SOFT;
    if (result < 0) {
      std::string folder, name;
      split_name(entry.document_name, &folder, &name);
      mb::ok(module(), MESSAGE_RECOVER_FAILED, name.c_str(), static_cast<uint32_t>(result));
    }
  }
  return 0;
}

int recover_files() {
  std::vector<recovery_entry_s> entries = recovery_entries();
  int answer = recovery_dialog ? recovery_dialog(&entries) : run_recovery_dialog(&entries);
  if (answer != 1) return answer;
  return recover_entries(&entries);
}

int delete_recovery_files() {
  for (const md_recovery_record_s& record : ide_root().recovery_list) {
    if (record.journal_name[0] != 0) file::delete_file(record.journal_name);
    if (record.side_file_name[0] != 0) file::delete_file(record.side_file_name);
  }
  ide_root().recovery_list.clear();
  return 0;
}

}  // namespace ide
