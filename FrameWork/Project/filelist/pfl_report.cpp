// Reports of the files a list could not reach: the modal dialog
// "PFLFileError01Dlg", the same rows as text lines in a pool or a file, and
// the diagnostic dump.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Project/filelist/pfl_class.h"
#include "FrameWork/Project/filelist/pfl_strings.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/controls.h"

int register_pfl_class_resources(HINSTANCE module);

namespace {

const char report_pfl_module_mark = 0;
constexpr int REPORT_MESSAGE_CONTROL = 201;
constexpr int REPORT_GRID_CONTROL = 202;
constexpr uint32_t REPORT_TIME_FORMAT = 0x05010028;

std::string report_report_line(const pfl_entry_s& entry, bool text_form) {
  char condition[600];
  pfl_class::condition_text(entry, text_form, condition, sizeof condition);
  std::string line = condition;
  line += '\t';
  line += entry.name ? entry.name : "";
  line += '\t';
  line += entry.path ? entry.path : "";
  return line;
}

class report_pfl_query : public dialog_page {
 public:
  report_pfl_query(pfl_class* list, const char* message) : list(list), message(message) {
    std::snprintf(template_name, sizeof template_name, "%s", "PFLFileError01Dlg");
    module = pfl_strings::module();
  }
  int load() override {
    HWND page = hw_page;
    if (message != nullptr) win::SetDlgItemTextA(page, REPORT_MESSAGE_CONTROL, message);
    static const int positions[] = {100, 170, 800, 0};
    static const char* const headings[] = {"Error/Condition", "Name", "Path", ""};
    dc_ctrl::set_column_positions(page, REPORT_GRID_CONTROL, positions, 0);
    dc_ctrl::set_column_headings(page, REPORT_GRID_CONTROL, headings);
    for (int i = 0; i < list->entry_count(); ++i) {
      const pfl_entry_s& entry = list->entries[i];
      if (entry.open_status == 0) continue;
      const int row = dc_ctrl::add_string(page, REPORT_GRID_CONTROL, report_report_line(entry, false).c_str(), 0);
      if (row >= 0) dc_ctrl::set_row_data(page, REPORT_GRID_CONTROL, row, static_cast<unsigned long>(i));
    }
    return 0;
  }
  pfl_class* list;
  const char* message;
};

// The page lives on the caller's stack: the dialog must not free it.
void report_keep_page(dialog_page*) {}

}  // namespace

namespace pfl_strings {

HINSTANCE module() {
  static const HINSTANCE instance = [] {
    HINSTANCE mark = reinterpret_cast<HINSTANCE>(const_cast<char*>(&report_pfl_module_mark));
    register_pfl_class_resources(mark);
    return mark;
  }();
  return instance;
}

}  // namespace pfl_strings

const char* pfl_class::condition_text(const pfl_entry_s& entry, bool text_form, char* buffer, int size) {
  const char* text = nullptr;
  if (entry.open_status & PFL_OPEN_DESKTOP) {
    text = text_form ? "Open Local" : "Open";
  } else {
    switch (entry.file_status & 0xFF) {
      case 0: text = "Unknown Error"; break;
      case 2: text = "File Not Found"; break;
      case 3: text = "Path Not Found"; break;
      case 32: text = "Open by Another Process"; break;
      default: {
        char described[1024] = "";
        support::translate_windows_error(static_cast<int>(entry.file_status & 0xFF), described, 1);
        std::snprintf(buffer, static_cast<size_t>(size), "%s", described);
        return buffer;
      }
    }
  }
  std::snprintf(buffer, static_cast<size_t>(size), "%s", text);
  return buffer;
}

int pfl_class::report_open_files(const char* message, const char* caption) {
  dialog_module::register_window_classes();
  report_pfl_query page(this, message);
  page.release = report_keep_page;
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = pfl_strings::module();
  if (caption != nullptr) std::snprintf(box.caption, sizeof box.caption, "%s", caption);
  box.pages[0] = &page;
  box.open();
  box.pages[0] = nullptr;
  return 0;
}

int pfl_class::report_open_files(xStringPool* pool, const char* prefix) {
  if (pool == nullptr) return ERROR_PARAMETER;
  for (int i = 0; i < entry_block.used; ++i) {
    const pfl_entry_s& entry = entries[i];
    if (entry.open_status == 0) continue;
    std::string line = prefix != nullptr ? prefix : "";
    line += report_report_line(entry, true);
    if (const int result = pool->append_string(line.c_str(), static_cast<int>(line.size())); result < 0)
      return result;
    if (const int result = pool->append_string_line_ending(); result < 0) return result;
  }
  return 0;
}

int pfl_class::report_open_files(HANDLE handle, const char* prefix) {
  xStringPool pool{"pfl_class::report_open_files"};
  pool.set_new_lines_flag(1);
  if (const int result = report_open_files(&pool, prefix); result < 0) return result;
  if (pool.get_pool_size() == 0) return 0;
  return pool.write_to_file(handle, 0, 0);
}

int pfl_class::pfl_dump() {
  auto time_text = [](FILETIME time, char* out) {
    out[0] = 0;
    date::file_time_to_string(time, out, static_cast<int>(REPORT_TIME_FORMAT));
    return out;
  };
  auto text = [](const char* t) { return t != nullptr ? t : ""; };
  support::adm_printf("PFL Dump:");
  support::adm_printf("  FL Array:");
  for (int i = 0; i < entry_block.used; ++i) {
    const pfl_entry_s& e = entries[i];
    char modified[128], upload[128], server[128];
    support::adm_printf(
        "\t%3d -> %-32s %20s %6d  %08X  flags %08X status %08X%-16s ~ %-32s ~ %-32s ~ %-12s %08X - %-8s (Upload: %6d "
        "%20s %20s) :: %s",
        i, text(e.name), time_text(e.modified, modified), e.size, e.file_type, e.file_status, e.open_status,
        text(e.document_type), text(e.description), text(e.comment), text(e.edit_status), e.member_flags,
        text(e.switches), static_cast<int>(e.upload_size), time_text(e.upload_modified, upload),
        time_text(e.server_time, server), text(e.path));
  }
  return 0;
}
