// The dialogs of the error report: "Report Error Information" with its
// files, "View File" and "Report Error Options".
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Tools/report/error_report.h"
#include "FrameWork/Tools/report/error_report_detail.h"

namespace {

// Shows the error report's modal dialogs over an error_report that the caller owns.
// error_report_dialog runs the main page through red_open; the page fills its controls from the
// report's fields, and its validate copies the texts back. The file list and the options do not
// wait for that: Add and Remove change the report at once, and accepted options are written at
// once, so both stay when the main dialog is cancelled. View and Options call red_open again while
// the main dialog is still open.
constexpr int RED_INFORMATION = 201, RED_REASON = 202, RED_COMMENT = 203, RED_CONTACT = 204, RED_FILES = 205,
              RED_ADD = 206, RED_VIEW = 207, RED_REMOVE = 208, RED_OPTIONS = 209;
// The ids start at 201 again because they belong to another template: 202 is the reason in the
// main dialog but a check box here.
constexpr int RED_LOG_MODE = 201, RED_AUTO_EXCEPTION = 202, RED_AUTO_INTERNAL = 203, RED_AUTO_SUBMIT = 204,
              RED_CLEAR = 205;
// Counts item 0 as well, so only "[1]" to "[4]" choose an item of their own.
constexpr int RED_REASON_COUNT = 5;
constexpr uint32_t RED_TEXT_TYPE = 0x800;

// The pages are local variables of their callers, so releasing one must not free it; red_open
// installs this empty function for that.
void red_keep(dialog_page*) {}

int red_open(dialog_page* page, const char* caption) {
  page->release = red_keep;
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = error_report::instance();
  std::snprintf(box.caption, sizeof box.caption, "%s", caption);
  box.pages[0] = page;
  const int result = box.open();
  // The page outlives the box, so the box gives up its pointer before it is destroyed on return.
  box.pages[0] = nullptr;
  return result;
}

// One list row, folder and name split at the last slash: a user's "/home/a/notes.txt" becomes
// "/home/a", a tab and "notes.txt". A generated file shows "--" as its folder, and a path without
// a slash leaves a user's folder empty.
std::string red_row(const error_report_file_s& f) {
  const size_t slash = f.path.find_last_of('/');
  const std::string name = slash == std::string::npos ? f.path : f.path.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? std::string() : f.path.substr(0, slash);
  return (f.user ? folder : std::string("--")) + "\t" + name;
}

class red_view_page : public dialog_page {
 public:
  explicit red_view_page(std::string text) : text(std::move(text)) {
    std::snprintf(template_name, sizeof template_name, "%s", "ErrorReport02Dlg");
    module = error_report::instance();
  }
  int load() override {
    ctrl_console_font(201);
    tc_set(201, text.c_str());
    return 1;
  }

 private:
  std::string text;
};

class red_options_page : public dialog_page {
 public:
  // Keeps the caller's pointer, so the options must outlive the page; they change only in
  // validate.
  explicit red_options_page(error_report_options_s* options) : options(options) {
    std::snprintf(template_name, sizeof template_name, "%s", "ErrorReport03Dlg");
    module = error_report::instance();
  }
  int load() override {
    cb_load_list(error_report::instance(), RED_LOG_MODE, error_report_messages::LOG_MODES);
    // A stored mode outside 0 to 2 is shown as 2, the default; validate applies the same rule when
    // nothing is selected.
    cb_select_lb_item(RED_LOG_MODE, options->log_mode >= 0 && options->log_mode <= 2 ? options->log_mode : 2);
    bc_set(RED_AUTO_EXCEPTION, options->auto_exception ? 1 : 0);
    bc_set(RED_AUTO_INTERNAL, options->auto_internal ? 1 : 0);
    bc_set(RED_AUTO_SUBMIT, options->auto_submit ? 1 : 0);
    return 1;
  }
  int action() override {
    // Clear acts at once, so cancelling the options afterwards does not bring the log back.
    if (c_id == RED_CLEAR) error_report::clear_log();
    return 0;
  }
  int validate() override {
    const int mode = cb_get_lb_current_selection(RED_LOG_MODE);
    options->log_mode = mode >= 0 && mode <= 2 ? mode : 2;
    options->auto_exception = bc_get(RED_AUTO_EXCEPTION) ? 1 : 0;
    options->auto_internal = bc_get(RED_AUTO_INTERNAL) ? 1 : 0;
    options->auto_submit = bc_get(RED_AUTO_SUBMIT) ? 1 : 0;
    return 0;
  }

 private:
  error_report_options_s* options;
};

// The file grid is a list box of two tab-separated columns here.
class red_main_page : public dialog_page {
 public:
  explicit red_main_page(error_report* report) : report(report) {
    std::snprintf(template_name, sizeof template_name, "%s", "ErrorReport01Dlg");
    module = error_report::instance();
  }
  int load() override {
    tc_set(RED_INFORMATION, support_text(error_report_messages::INFORMATION));
    cb_load_list(error_report::instance(), RED_REASON, error_report_messages::REASONS);
    const std::string& reason = report->reason;
    int item = -1;
    // A bracketed number picks a list item: "[3]" gives 3, while "[7]" and "[x]" fall back to item
    // 0, as an empty reason does. Other text leaves item at -1 and goes into the edit field as it
    // is.
    if (reason.size() >= 3 && reason.front() == '[' && reason.back() == ']') {
      const int n = std::atoi(reason.c_str() + 1);
      item = n > 0 && n < RED_REASON_COUNT ? n : 0;
    } else if (reason.empty()) {
      item = 0;
    }
    if (item >= 0) {
      cb_select_lb_item(RED_REASON, item);
    } else {
      cb_set_edit_text(RED_REASON, reason.c_str());
    }
    tc_set(RED_COMMENT, report->comment.c_str());
    tc_set(RED_CONTACT, report->contact.c_str());
    const int stops[] = {1, 80};
    lb_set_tab_stops(RED_FILES, stops);
    // Rows are added in the order of report->files, because view and remove use the row number as
    // the index into it.
    for (const error_report_file_s& f : report->files) lb_add_string(RED_FILES, red_row(f).c_str());
    enable();
    return 1;
  }
  int action() override {
    switch (c_id) {
      case RED_FILES: enable(); break;
      case RED_ADD: add(); break;
      case RED_VIEW: view(); break;
      case RED_REMOVE: remove(); break;
      case RED_OPTIONS: options(); break;
      default: break;
    }
    return 0;
  }
  int validate() override {
    // One buffer serves all three fields, so it has the size of the largest limit, 1025.
    std::vector<char> text(1025, 0);
    cb_get_edit_text(RED_REASON, text.data(), 129);
    report->reason = text.data();
    tc_get(RED_COMMENT, text.data(), 1025);
    report->comment = text.data();
    tc_get(RED_CONTACT, text.data(), 257);
    report->contact = text.data();
    return 0;
  }

 private:
  static const char* support_text(int id);
  // View and Remove need a selected row, so this runs after loading and after each change of the
  // selection or the list.
  void enable() {
    const bool chosen = lb_get_current_selection(RED_FILES) >= 0;
    chosen ? ctrl_enable(RED_VIEW) : ctrl_disable(RED_VIEW);
    chosen ? ctrl_enable(RED_REMOVE) : ctrl_disable(RED_REMOVE);
  }
  void add() {
    std::vector<char> list(0xFFFF, 0);
    if (browse::open_multuple_files(list.data(), "Append Files to Report") < 0) return;
    const std::string folder = list.data();
    // The list holds strings that each end in a zero, with an empty one last. "/a", "b.txt",
    // "c.txt" means a folder and two names, giving "/a/b.txt" and "/a/c.txt"; a single "/a/b.txt"
    // is already a whole path.
    const char* name = list.data() + folder.size() + 1;
    if (*name == 0) {
      report->files.push_back({folder, 1});
      lb_add_string(RED_FILES, red_row(report->files.back()).c_str());
    }
    for (; *name != 0; name += std::strlen(name) + 1) {
      report->files.push_back({folder + (folder.empty() || folder.back() == '/' ? "" : "/") + name, 1});
      lb_add_string(RED_FILES, red_row(report->files.back()).c_str());
    }
    enable();
  }
  void view() {
    const int row = lb_get_current_selection(RED_FILES);
    if (row < 0 || row >= static_cast<int>(report->files.size())) return;
    const std::string& path = report->files[static_cast<size_t>(row)].path;
    std::string text = "Cannot View This File Type Here";
    const int type = file_types::get_file_type_by_extension(path.c_str());
    // Only types with the text bit are loaded; for others the message set above stays as the text.
    if (type > 0 && (static_cast<uint32_t>(type) & RED_TEXT_TYPE) != 0) {
      std::ifstream in(path, std::ios::binary);
      if (in) {
        std::stringstream all;
        all << in.rdbuf();
        text = all.str();
      } else {
        char error[64];
        std::snprintf(error, sizeof error, "Error %08X loading file", static_cast<unsigned>(ERROR_FILE | 2));
        text = error;
      }
    }
    red_view_page page(text);
    red_open(&page, "View File");
  }
  void remove() {
    const int row = lb_get_current_selection(RED_FILES);
    if (row < 0 || row >= static_cast<int>(report->files.size())) return;
    // Erases the entry and its row together to keep both in step; the file on disk is left alone.
    report->files.erase(report->files.begin() + row);
    lb_delete_string(RED_FILES, row);
    enable();
  }
  void options() {
    error_report_options_s values;
    error_report::read_options(&values);
    red_options_page page(&values);
    if (red_open(&page, "Report Error Options") == 0) error_report::write_options(values);
  }
  error_report* report;
};

}  // namespace

#include "FrameWork/Support/core/string_table.h"

// Turns a missing string into an empty one, so the control is never given a null pointer.
const char* red_main_page::support_text(int id) {
  const char* text = support::load_module_string(error_report::instance(), id);
  return text != nullptr ? text : "";
}

int error_report_dialog(error_report* report) {
  red_main_page page(report);
  return red_open(&page, "Report Error Information");
}
