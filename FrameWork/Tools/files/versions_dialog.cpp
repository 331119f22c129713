// The Saved Versions dialog "FileVersions01Dlg": the document's name,
// folder, size and time, its backups in a grid used as a list, and
// "Recover", which asks 7102 first when the window has unsaved changes.
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "FrameWork/Tools/files/versions.h"
#include "Platform/file_system.h"

namespace {

constexpr int FV_ID_NAME = 201;
constexpr int FV_ID_PATH = 202;
constexpr int FV_ID_SIZE = 203;
constexpr int FV_ID_MODIFIED = 204;
constexpr int FV_ID_GRID = 205;
constexpr int FV_DATE_TIME = 0x2000000;
const int FV_POSITIONS[] = {60, 101, 200, 0};
const char* const FV_HEADINGS[] = {"Date", "Size", "Backup Name", ""};

class fv_dialog_page : public dialog_page {
 public:
  fv_dialog_page(const char* path, const std::vector<version_entry_s>& entries, int modified)
      : document_path(path ? path : ""), list(entries), document_modified(modified) {
    std::snprintf(template_name, sizeof template_name, "%s", "FileVersions01Dlg");
    module = file_tools::instance();
  }
  int load() override {
    const size_t cut = document_path.find_last_of("/\\");
    tc_set(FV_ID_NAME, cut == std::string::npos ? document_path.c_str() : document_path.c_str() + cut + 1);
    tc_set(FV_ID_PATH, cut == std::string::npos ? "" : document_path.substr(0, cut + 1).c_str());
    platform::file_status status;
    const bool known = platform::fs_status(document_path.c_str(), &status);
    tc_set(FV_ID_SIZE, versions_size_text(known ? static_cast<int64_t>(status.size) : -1).c_str());
    std::string modified = "(n/a)";
    if (known) {
      FILETIME time{static_cast<DWORD>(status.modified), static_cast<DWORD>(status.modified >> 32)};
      char text[128] = "";
      if (date::file_time_to_string(time, text, FV_DATE_TIME) >= 0) modified = text;
    }
    tc_set(FV_ID_MODIFIED, modified.c_str());
    dc_ctrl::set_column_positions(hw_page, FV_ID_GRID, FV_POSITIONS, 0);
    dc_ctrl::set_column_headings(hw_page, FV_ID_GRID, FV_HEADINGS);
    if (list.empty()) {
      dc_ctrl::add_string(hw_page, FV_ID_GRID, versions_row_text(nullptr).c_str());
      ctrl_disable(FV_ID_GRID);
    } else {
      for (const version_entry_s& entry : list) dc_ctrl::add_string(hw_page, FV_ID_GRID, versions_row_text(&entry).c_str());
    }
    ctrl_disable(1);
    return 1;
  }
  int action() override {
    if (c_id != FV_ID_GRID || list.empty()) return 0;
    if (c_ac == DCN_SELECT_CHANGE && dc_ctrl::get_row_selection(hw_page, FV_ID_GRID) >= 0) ctrl_enable(1);
    if (c_ac == DCN_DOUBLE_CLICK_SELECT) post_ok();
    return 0;
  }
  int validate() override {
    const int row = list.empty() ? -1 : dc_ctrl::get_row_selection(hw_page, FV_ID_GRID);
    if (row < 0 || row >= static_cast<int>(list.size())) return ERROR_SOFT | FV_ID_GRID;
    if (document_modified && mb::ok_cancel(file_tools::instance(), versions_messages::MODIFIED) != mb::IDOK)
      return ERROR_SOFT | FV_ID_GRID;
    chosen = row;
    return 0;
  }
  int chosen = -1;

 private:
  std::string document_path;
  const std::vector<version_entry_s>& list;
  int document_modified;
};

void fv_keep(dialog_page*) {}

int fv_run(const char* document_path, const std::vector<version_entry_s>& list, int modified) {
  dialog_module::register_window_classes();
  fv_dialog_page page(document_path, list, modified);
  page.release = fv_keep;
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = file_tools::instance();
  std::snprintf(box.caption, sizeof box.caption, "%s", "Saved Versions");
  box.pages[0] = &page;
  const int result = box.open();
  box.pages[0] = nullptr;
  if (result < 0) return result;
  return page.chosen >= 0 ? page.chosen : ERROR_CANCEL;
}

}  // namespace

versions_runner versions_default_dialog_runner() { return fv_run; }
