// The folder request and its dialog "FolderBrowseDlg": the places the
// application may use (Desktop and the documents folder after
// xdg-user-dirs, the mounted volumes as drives, "Network Neighborhood",
// which lists nothing here), shown as a list that is entered level by
// level, only where the request's scope allows; and "NewFolderDlg", which
// makes a folder under the one selected.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/controls/browse_detail.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/files/file_directory.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/user_folders.h"
#include "Platform/volumes.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using namespace browse_detail;
namespace fs = std::filesystem;

namespace dialog_strings {
void register_table();
}

namespace {

enum : int { ID_NEW_FOLDER = 201, ID_TREE = 301, ID_LOCATION = 302, ID_PARENT = 202, ID_NAME = 203 };
constexpr int REMEMBERED_FOLDER_LIMIT = 1024;
constexpr char UP_ROW[] = "[..]";

// One row of the list: its text, the folder it stands for (empty for a
// place that cannot be chosen) and whether its folder could be listed.
struct folder_row {
  std::string text;
  std::string path;
  bool enters = true;
};

std::string without_closing_delimiter(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The desktop and documents folders as xdg-user-dir names them: without
// a setting, the desktop is ~/Desktop and the documents folder the home.
std::string desktop_folder() { return without_closing_delimiter(platform::user_dir("DESKTOP", "Desktop")); }
std::string documents_folder() { return without_closing_delimiter(platform::user_dir("DOCUMENTS", "")); }

// The drive rows: mounted volumes of the kinds a drive list shows
// (removable, fixed, remote, CD/DVD, RAM disk), each "/" for "C:". A remote
// drive shows its source at once; the others get their labels later, from
// the label thread (`volumes` keeps each row's volume for it).
std::vector<folder_row> drive_rows(std::vector<platform::volume_info>* labelled = nullptr) {
  std::vector<folder_row> rows;
  std::vector<platform::volume_info> volumes;
  platform::volume_list(&volumes);
  for (const auto& volume : volumes) {
    const int type = platform::volume_drive_type(volume);
    if (type < platform::DRIVE_REMOVABLE || type > platform::DRIVE_RAMDISK) continue;
    std::string text = volume.mount_point;
    if (type == platform::DRIVE_REMOTE) text += " (" + (volume.source.empty() ? "Remote Disk" : volume.source) + ")";
    rows.push_back({text, volume.mount_point, true});
    if (labelled) labelled->push_back(type == platform::DRIVE_REMOTE ? platform::volume_info{} : volume);
  }
  return rows;
}

// ---- Volume labels, read off the user-interface thread ----
//
// One queue for the process: the drives of the latest filling of the list
// wait there, each with the generation of the filling; a refilled list
// starts a new generation, and a label read for an older one is dropped,
// so a row never receives another drive's label.

constexpr UINT WM_LABEL_READ = WM_APP + 0x122;
constexpr size_t LABEL_QUEUE_LIMIT = 127;

struct label_entry {
  int generation;
  int row;
  platform::volume_info volume;
};
struct label_result {
  int generation;
  int row;
  std::string label;
};

struct label_queue {
  std::mutex lock;
  std::deque<label_entry> pending;
  std::vector<label_result> done;
  int generation = 0;
  std::thread thread;
  std::atomic<bool> running{false};
  std::atomic<HWND> dialog{nullptr};  // the folder dialog now open
};

label_queue& labels() {
  static label_queue queue;
  return queue;
}

browse::volume_label_reader label_reader = nullptr;

bool read_label(const platform::volume_info& volume, std::string* label) {
  if (label_reader) return label_reader(volume.mount_point.c_str(), label);
  return platform::volume_label(volume, label);
}

void label_loop(HWND dialog) {
  label_queue& q = labels();
  while (q.dialog.load() == dialog) {
    label_entry entry;
    {
      std::lock_guard<std::mutex> hold(q.lock);
      if (q.pending.empty()) {
        entry.generation = -1;
      } else {
        entry = q.pending.front();
        q.pending.pop_front();
      }
      if (entry.generation != -1 && entry.generation != q.generation) continue;
    }
    if (entry.generation == -1) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      continue;
    }
    std::string label;
    if (!read_label(entry.volume, &label) || label.empty()) continue;
    std::lock_guard<std::mutex> hold(q.lock);
    if (entry.generation != q.generation) continue;
    q.done.push_back({entry.generation, entry.row, label});
    PostMessageA(dialog, WM_LABEL_READ, 0, 0);
  }
  std::lock_guard<std::mutex> hold(q.lock);
  q.pending.clear();
  q.done.clear();
  q.running.store(false);
}

// A new filling of the list: earlier labels no longer apply.
void next_label_generation() {
  label_queue& q = labels();
  std::lock_guard<std::mutex> hold(q.lock);
  ++q.generation;
  q.done.clear();
}

// Queues a drive row of the current filling; false when the queue is full
// of entries of this filling (the row keeps its bare text).
bool queue_label(HWND dialog, int row, const platform::volume_info& volume) {
  label_queue& q = labels();
  std::lock_guard<std::mutex> hold(q.lock);
  while (q.pending.size() >= LABEL_QUEUE_LIMIT && q.pending.front().generation != q.generation) q.pending.pop_front();
  if (q.pending.size() >= LABEL_QUEUE_LIMIT) return false;
  q.pending.push_back({q.generation, row, volume});
  q.dialog.store(dialog);
  if (!q.running.load()) {
    if (q.thread.joinable()) q.thread.join();
    q.running.store(true);
    q.thread = std::thread(label_loop, dialog);
  }
  return true;
}

// The folder dialog closes: its label thread ends and is joined here, as
// there is no frame window to close it.
void stop_labels(HWND dialog) {
  label_queue& q = labels();
  HWND mine = dialog;
  q.dialog.compare_exchange_strong(mine, nullptr);
  if (q.thread.joinable()) q.thread.join();
}

// F5 in the list fills it again.
WNDPROC list_procedure = nullptr;
constexpr UINT COMMAND_REFILL = 0xF5F5;
constexpr WPARAM F5_KEY = 0x74;

LRESULT refill_key(HWND list, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_KEYDOWN && wparam == F5_KEY) {
    PostMessageA(GetParent(list), WM_COMMAND, COMMAND_REFILL, 0);
    return 0;
  }
  return CallWindowProcA(list_procedure, list, message, wparam, lparam);
}

class browse_folder_page : public dialog_page {
 public:
  file_browse_s* request = nullptr;
  // Empty at the top, where the places are; else the folder listed.
  std::string location;
  std::vector<folder_row> rows;

  ~browse_folder_page() override { stop_labels(hw_page); }

  int load() override {
    if (HWND list = GetDlgItem(hw_page, ID_TREE)) {
      list_procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(list, GWLP_WNDPROC));
      SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(refill_key));
    }
    if (request->title) set_caption(request->title);
    std::string start = request->path;
    std::replace(start.begin(), start.end(), '\\', '/');
    std::error_code error;
    if (!start.empty() && fs::is_directory(start, error) && allowed(start)) {
      show_folder(without_closing_delimiter(start));
    } else {
      show_places();
    }
    return 1;
  }

  int64_t pre_message() override {
    if (message != WM_LABEL_READ) return 0;
    std::vector<label_result> done;
    {
      label_queue& q = labels();
      std::lock_guard<std::mutex> hold(q.lock);
      for (const label_result& result : q.done)
        if (result.generation == q.generation) done.push_back(result);
      q.done.clear();
    }
    for (const label_result& result : done) {
      if (!location.empty() || result.row < 0 || result.row >= static_cast<int>(rows.size())) continue;
      folder_row& row = rows[static_cast<size_t>(result.row)];
      row.text += " (" + result.label + ")";
      const int selected = lb_get_current_selection(ID_TREE);
      SendDlgItemMessageA(hw_page, ID_TREE, LB_DELETESTRING, static_cast<WPARAM>(result.row), 0);
      SendDlgItemMessageA(hw_page, ID_TREE, LB_INSERTSTRING, static_cast<WPARAM>(result.row),
                          reinterpret_cast<LPARAM>(row.text.c_str()));
      if (selected >= 0) SendDlgItemMessageA(hw_page, ID_TREE, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    }
    return 1;
  }

  int action() override {
    if (c_id == COMMAND_REFILL) {
      if (location.empty()) show_places();
      else show_folder(location);
      return 0;
    }
    if (c_id == ID_NEW_FOLDER) return new_folder();
    if (c_id != ID_TREE) return 0;
    if (c_ac == LBN_SELCHANGE) selection_changed();
    if (c_ac == LBN_DBLCLK) enter_selected();
    return 0;
  }

  int validate() override {
    if (request->path[0]) return 0;
    // Nothing selected: OK enters the selected row instead.
    enter_selected();
    return 1;
  }

  // The row's candidate is shown when the scope allows it: it lies in a
  // scope folder or holds one.
  bool allowed(const std::string& path) const {
    return browse::is_scope_node_allowed(path.c_str(), static_cast<int>(request->scope_mode));
  }

  void show_places() {
    location.clear();
    rows.clear();
    const std::string desktop = desktop_folder();
    const std::string documents = documents_folder();
    if (allowed(desktop)) rows.push_back({"Desktop", desktop, true});
    if (allowed(documents)) rows.push_back({"My Documents", documents, true});
    std::vector<platform::volume_info> volumes;
    std::vector<folder_row> drives = drive_rows(&volumes);
    std::vector<std::pair<int, platform::volume_info>> to_label;
    for (size_t i = 0; i < drives.size(); ++i) {
      if (!allowed(drives[i].path)) continue;
      if (!volumes[i].mount_point.empty()) to_label.emplace_back(static_cast<int>(rows.size()), volumes[i]);
      rows.push_back(drives[i]);
    }
    if (allowed("\\\\%NetworkBrowse%\\")) rows.push_back({"Network Neighborhood", "", false});
    fill("");
    for (const auto& [row, volume] : to_label)
      if (!queue_label(hw_page, row, volume)) break;
  }

  void show_folder(const std::string& folder) {
    location = folder;
    rows.clear();
    rows.push_back({UP_ROW, "", true});
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
      std::error_code kind;
      if (it->is_directory(kind)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
      const std::string path = (folder == "/" ? "" : folder) + "/" + name;
      if (allowed(path)) rows.push_back({name, path, true});
    }
    fill(folder);
  }

  void fill(const std::string& shown) {
    next_label_generation();
    lb_reset(ID_TREE);
    for (const auto& row : rows) lb_add_string(ID_TREE, row.text.c_str());
    SetDlgItemTextA(hw_page, ID_LOCATION, shown.c_str());
    // The folder listed is the choice until a row is selected.
    std::snprintf(request->path, FB_PATH_SIZE, "%s", shown.c_str());
    set_buttons(!shown.empty());
  }

  void set_buttons(bool on) {
    if (on) {
      ctrl_enable(IDOK);
      ctrl_enable(ID_NEW_FOLDER);
    } else {
      ctrl_disable(IDOK);
      ctrl_disable(ID_NEW_FOLDER);
    }
  }

  const folder_row* selected_row() {
    const int row = lb_get_current_selection(ID_TREE);
    return row >= 0 && row < static_cast<int>(rows.size()) ? &rows[static_cast<size_t>(row)] : nullptr;
  }

  void selection_changed() {
    const folder_row* row = selected_row();
    if (!row) return;
    if (row->text == UP_ROW) {
      std::snprintf(request->path, FB_PATH_SIZE, "%s", location.c_str());
      set_buttons(true);
      return;
    }
    std::error_code error;
    const bool usable = !row->path.empty() && row->enters && fs::is_directory(row->path, error);
    std::snprintf(request->path, FB_PATH_SIZE, "%s", usable ? row->path.c_str() : "");
    set_buttons(usable);
  }

  void enter_selected() {
    const folder_row* row = selected_row();
    if (!row) return;
    if (row->text == UP_ROW) {
      const std::string parent = fs::path(location).parent_path().string();
      const bool top = location == "/" || parent.empty() || !allowed(parent) || is_place(location);
      if (top) show_places();
      else show_folder(parent);
      return;
    }
    if (row->path.empty()) return;
    std::error_code error;
    fs::directory_iterator probe(row->path, error);
    if (error) {
      // A folder that cannot be listed cannot be chosen either.
      rows[static_cast<size_t>(lb_get_current_selection(ID_TREE))].enters = false;
      selection_changed();
      return;
    }
    show_folder(row->path);
  }

  // Whether a folder is one of the places at the top (its "[..]" goes back there).
  bool is_place(const std::string& folder) {
    if (folder == desktop_folder() || folder == documents_folder()) return true;
    for (const auto& row : drive_rows())
      if (row.path == folder) return true;
    return false;
  }

  int lb_reset(int id) { return static_cast<int>(SendDlgItemMessageA(hw_page, id, LB_RESETCONTENT, 0, 0)); }

  int new_folder();
};

class new_folder_page : public dialog_page {
 public:
  char parent[FB_PATH_SIZE] = {};
  char name[FB_PATH_SIZE] = {};

  int load() override {
    tc_set(ID_PARENT, parent);
    tc_set(ID_NAME, "");
    return 1;
  }

  int validate() override {
    GetDlgItemTextA(hw_page, ID_NAME, name, sizeof name);
    int message = 0;
    if (!name[0]) message = 5067;
    else if (std::strpbrk(name, "\\/:*?<>|")) message = 5066;
    if (!message) return 0;
    mb::ok(dialog_module::instance(), message);
    ctrl_focus(ID_NAME);
    return 1;
  }
};

int browse_folder_page::new_folder() {
  if (!request->path[0]) return 0;
  auto* page = new new_folder_page;
  std::snprintf(page->parent, sizeof page->parent, "%s", request->path);
  std::snprintf(page->template_name, sizeof page->template_name, "%s", "NewFolderDlg");
  page->module = dialog_templates::module();
  ::dialog d;
  d.mode = ::dialog::MODAL;
  d.parent = hw_page;
  d.pages[0] = page;
  if (d.open() < 0) return 0;
  const std::string parent_folder = page->parent;
  const std::string made = without_closing_delimiter(parent_folder) + "/" + page->name;
  const int result = file::create_directory_path(made.c_str());
  if (result < 0) {
    char reason[support::WINDOWS_ERROR_TEXT_SIZE] = {};
    support::translate_windows_error(result, reason, 1);
    mb::ok(dialog_module::instance(), 5065, page->name, reason);
    return 0;
  }
  // The folder the new one was made in is listed, with the new one selected.
  show_folder(without_closing_delimiter(parent_folder));
  const int row = lb_find_string(ID_TREE, page->name);
  SendDlgItemMessageA(hw_page, ID_TREE, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  selection_changed();
  SetFocus(GetDlgItem(hw_page, ID_TREE));
  SetDlgItemTextA(hw_page, IDCANCEL, "Close");
  return 0;
}

}  // namespace

void browse::set_volume_label_reader(volume_label_reader reader) { label_reader = reader; }

int browse::open_folder(file_browse_s* request) {
  if (!request) return ERROR_PARAMETER;
  dialog_strings::register_table();
  // 1.
  std::string title;
  if (request->title) {
    title = request->title;
  } else if (request->title_id) {
    const char* text = support::load_module_string(request->instance, static_cast<int>(request->title_id));
    if (!text) return ERROR_RESOURCE | static_cast<int>(request->title_id & 0xFFFF);
    title = text;
  }
  // 2.
  int result = read_remembered(title.c_str(), BROWSE_LAST_OPEN_PATH, request->path, REMEMBERED_FOLDER_LIMIT,
                               BROWSE_LAST_OPEN_FILTER, &request->filter_index);
  if (result < 0) return result;
  // 3.
  auto* page = new browse_folder_page;
  page->request = request;
  std::snprintf(page->template_name, sizeof page->template_name, "%s", "FolderBrowseDlg");
  page->module = dialog_templates::module();
  ::dialog d;
  d.mode = ::dialog::MODAL;
  d.parent = request->owner;
  d.pages[0] = page;
  result = d.open();
  if (result < 0) return result;
  // 4.
  if (test_and_report_path_scope(request->path, static_cast<int>(request->scope_mode)) < 0) return OUTSIDE_SCOPE;
  return 0;
}

int browse::open_folder(char* path, const char* title, int scope_mode) {
  if (!path) return ERROR_PARAMETER;
  auto request = std::make_unique<file_browse_s>();
  request->instance = dialog_module::instance();
  request->owner = GetActiveWindow();
  request->title = const_cast<char*>(title);
  request->scope_mode = static_cast<uint32_t>(scope_mode);
  std::string folder = path;
  const size_t cut = folder.find_last_of("/\\");
  folder = cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
  std::snprintf(request->path, FB_PATH_SIZE, "%s", folder.c_str());
  const int result = open_folder(request.get());
  if (result < 0) return result;
  std::snprintf(path, FB_PATH_SIZE, "%s", request->path);
  return 0;
}
