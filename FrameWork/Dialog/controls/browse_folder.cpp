// The folder request and its dialog "FolderBrowseDlg": a tree of the
// places the application may use (Desktop and the documents folder after
// xdg-user-dirs, the mounted volumes as drives, "Network Neighborhood",
// which lists nothing here), each folder listed when it is first opened,
// only where the request's scope allows; and "NewFolderDlg", which makes a
// folder under the one selected.
#include <algorithm>
#include <atomic>
#include <cctype>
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
#include "Platform/win/tree_view.h"
#include "Platform/win/window.h"

using namespace win;
using namespace browse_detail;
namespace fs = std::filesystem;

namespace dialog_strings {
void register_table();
}

namespace {

enum : int { ID_NEW_FOLDER = 201, ID_TREE = 301, ID_PARENT = 202, ID_NAME = 203 };
constexpr int REMEMBERED_FOLDER_LIMIT = 1024;
std::string without_closing_delimiter(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The desktop and documents folders as xdg-user-dir names them: without
// a setting, the desktop is ~/Desktop and the documents folder the home.
std::string desktop_folder() { return without_closing_delimiter(platform::user_dir("DESKTOP", "Desktop")); }
std::string documents_folder() { return without_closing_delimiter(platform::user_dir("DOCUMENTS", "")); }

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
  intptr_t item;  // the drive's tree item
  platform::volume_info volume;
};
struct label_result {
  int generation;
  intptr_t item;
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
    q.done.push_back({entry.generation, entry.item, label});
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
bool queue_label(HWND dialog, intptr_t item, const platform::volume_info& volume) {
  label_queue& q = labels();
  std::lock_guard<std::mutex> hold(q.lock);
  while (q.pending.size() >= LABEL_QUEUE_LIMIT && q.pending.front().generation != q.generation) q.pending.pop_front();
  if (q.pending.size() >= LABEL_QUEUE_LIMIT) return false;
  q.pending.push_back({q.generation, item, volume});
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

// The item value of nodes without a network entry. The network is not
// browsed here, so no node carries an entry.
constexpr LPARAM NO_NETWORK_ENTRY = -1;
// The image of a folder that cannot be listed: it cannot be chosen.
constexpr int UNLISTED_IMAGE = 16;
constexpr WPARAM F5_KEY = 0x74;

enum : int {
  IMAGE_FOLDER_OPEN = 0, IMAGE_FOLDER = 1, IMAGE_REMOVABLE = 2, IMAGE_FIXED = 3, IMAGE_REMOTE = 4,
  IMAGE_CD = 5, IMAGE_RAM = 6, IMAGE_NETWORK = 7, IMAGE_FLOPPY = 15, IMAGE_DESKTOP = 17, IMAGE_DOCUMENTS = 18,
};

int drive_image(int type) {
  switch (type) {
    case platform::DRIVE_REMOVABLE: return IMAGE_REMOVABLE;
    case platform::DRIVE_REMOTE: return IMAGE_REMOTE;
    case platform::DRIVE_CDROM: return IMAGE_CD;
    case platform::DRIVE_RAMDISK: return IMAGE_RAM;
    default: return IMAGE_FIXED;
  }
}

// Whether `path` is `folder` or lies inside it.
bool path_under(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  if (folder == "/") return !path.empty() && path[0] == '/';
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                            path[folder.size()] == '/');
}

bool same_without_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Whether a folder holds at least one folder (which gives its node a button).
bool has_sub_folder(const std::string& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    std::error_code kind;
    if (it->is_directory(kind)) return true;
  }
  return false;
}

class browse_folder_page : public dialog_page {
 public:
  file_browse_s* request = nullptr;
  HWND tree = nullptr;
  HTREEITEM desktop_item = nullptr, documents_item = nullptr, network_item = nullptr;
  // The places at the top and the folders they stand for (a drive's text
  // gains its label, so the path is kept beside it).
  std::vector<std::pair<HTREEITEM, std::string>> places;

  ~browse_folder_page() override { stop_labels(hw_page); }

  int load() override {
    tree = GetDlgItem(hw_page, ID_TREE);
    if (request->title) set_caption(request->title);
    fill_tree();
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
      auto item = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(result.item));
      const std::string text = item_text(item);
      if (text.empty()) continue;  // the item is gone
      set_item_text(item, text + " (" + result.label + ")");
    }
    return 1;
  }

  int action() override {
    if (c_id == ID_NEW_FOLDER) return new_folder();
    return 0;
  }

  int notify() override {
    if (c_id != ID_TREE || !c_hdr) return 0;
    switch (static_cast<UINT>(c_ac)) {
      case TVN_SELCHANGEDA:
        selection_changed(reinterpret_cast<NMTREEVIEWA*>(c_hdr)->itemNew.hItem);
        return 0;
      case TVN_ITEMEXPANDINGA: {
        auto* info = reinterpret_cast<NMTREEVIEWA*>(c_hdr);
        if (!(info->action & TVE_EXPAND)) return 0;
        HTREEITEM item = info->itemNew.hItem;
        if (!child_of(item)) fill_node(item);
        if (selected() != item) SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        return 0;
      }
      case TVN_KEYDOWN:
        if (reinterpret_cast<NMTVKEYDOWN*>(c_hdr)->wVKey == F5_KEY) fill_tree();
        return 0;
      case NM_DBLCLK:
        if (selected()) PostMessageA(hw_page, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return 0;
      default: return 0;
    }
  }

  int validate() override { return request->path[0] ? 0 : 1; }

  // The node's candidate is shown when the scope allows it: it lies in a
  // scope folder or holds one.
  bool allowed(const std::string& path) const {
    return browse::is_scope_node_allowed(path.c_str(), static_cast<int>(request->scope_mode));
  }

  // ---- The tree's items ----

  HTREEITEM insert(HTREEITEM parent, const std::string& text, int image, int selected_image, bool children,
                   HTREEITEM after = TVI_LAST) {
    TVINSERTSTRUCTA item{parent, after, {}};
    item.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
    item.item.pszText = const_cast<char*>(text.c_str());
    item.item.iImage = image;
    item.item.iSelectedImage = selected_image;
    item.item.cChildren = children ? 1 : 0;
    item.item.lParam = NO_NETWORK_ENTRY;
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  }

  HTREEITEM selected() const {
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  }
  HTREEITEM child_of(HTREEITEM item) const {
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
  }
  HTREEITEM next_of(HTREEITEM item) const {
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
  }
  HTREEITEM parent_of(HTREEITEM item) const {
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));
  }

  std::string item_text(HTREEITEM item) const {
    char text[FB_PATH_SIZE] = {};
    TVITEMA info{};
    info.mask = TVIF_TEXT;
    info.hItem = item;
    info.pszText = text;
    info.cchTextMax = sizeof text;
    if (!item || !SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info))) return "";
    return text;
  }
  void set_item_text(HTREEITEM item, const std::string& text) {
    TVITEMA info{};
    info.mask = TVIF_TEXT;
    info.hItem = item;
    info.pszText = const_cast<char*>(text.c_str());
    SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&info));
  }
  int item_image(HTREEITEM item) const {
    TVITEMA info{};
    info.mask = TVIF_IMAGE;
    info.hItem = item;
    return SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info)) ? info.iImage : -1;
  }
  void set_children(HTREEITEM item, bool children) {
    TVITEMA info{};
    info.mask = TVIF_CHILDREN;
    info.hItem = item;
    info.cChildren = children ? 1 : 0;
    SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&info));
  }
  void set_unlisted(HTREEITEM item) {
    TVITEMA info{};
    info.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    info.hItem = item;
    info.iImage = info.iSelectedImage = UNLISTED_IMAGE;
    info.cChildren = 0;
    SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&info));
  }

  // The folder a node stands for: its place's folder, then the texts of
  // the folders down to it; empty for the network.
  std::string node_path(HTREEITEM item) const {
    std::vector<std::string> parts;
    for (HTREEITEM at = item; at; at = parent_of(at)) {
      if (at == network_item) return "";
      auto place = std::find_if(places.begin(), places.end(), [&](const auto& p) { return p.first == at; });
      if (place != places.end()) {
        std::string path = place->second;
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += (path == "/" ? "" : "/") + *it;
        return path;
      }
      parts.push_back(item_text(at));
    }
    return "";
  }

  // ---- Filling ----

  void fill_tree() {
    next_label_generation();
    SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    places.clear();
    desktop_item = documents_item = network_item = nullptr;
    const std::string desktop = desktop_folder();
    const std::string documents = documents_folder();
    if (allowed(desktop)) {
      desktop_item = insert(TVI_ROOT, "Desktop", IMAGE_DESKTOP, IMAGE_DESKTOP, true);
      places.emplace_back(desktop_item, desktop);
    }
    if (allowed(documents)) {
      documents_item = insert(TVI_ROOT, "My Documents", IMAGE_DOCUMENTS, IMAGE_DOCUMENTS, true);
      places.emplace_back(documents_item, documents);
    }
    std::vector<platform::volume_info> volumes;
    platform::volume_list(&volumes);
    std::vector<std::pair<HTREEITEM, platform::volume_info>> to_label;
    for (const auto& volume : volumes) {
      const int type = platform::volume_drive_type(volume);
      if (type < platform::DRIVE_REMOVABLE || type > platform::DRIVE_RAMDISK || !allowed(volume.mount_point)) continue;
      std::string text = volume.mount_point;
      if (type == platform::DRIVE_REMOTE) text += " (" + (volume.source.empty() ? "Remote Disk" : volume.source) + ")";
      const int image = drive_image(type);
      HTREEITEM item = insert(TVI_ROOT, text, image, image, true);
      places.emplace_back(item, volume.mount_point);
      if (type != platform::DRIVE_REMOTE) to_label.emplace_back(item, volume);
    }
    if (allowed("\\\\%NetworkBrowse%\\")) network_item = insert(TVI_ROOT, "Network Neighborhood", IMAGE_NETWORK, IMAGE_NETWORK, true);
    for (const auto& [item, volume] : to_label)
      if (!queue_label(hw_page, reinterpret_cast<intptr_t>(item), volume)) break;
    std::string start = request->path;
    std::replace(start.begin(), start.end(), '\\', '/');
    request->path[0] = 0;
    set_buttons(false);
    select_path(without_closing_delimiter(start));
  }

  // Lists a folder node's folders under it, in name order; a folder that
  // cannot be listed keeps its node, greyed out of choice (image 16). The
  // network has nothing to list here and loses its button.
  void fill_node(HTREEITEM item) {
    const std::string folder = node_path(item);
    if (folder.empty()) {
      set_children(item, false);
      return;
    }
    HCURSOR old_cursor = SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_WAIT)));
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    if (error) {
      set_unlisted(item);
      SetCursor(old_cursor);
      return;
    }
    for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
      std::error_code kind;
      if (it->is_directory(kind)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    bool any = false;
    for (const auto& name : names) {
      const std::string path = (folder == "/" ? "" : folder) + "/" + name;
      if (!allowed(path)) continue;
      insert(item, name, IMAGE_FOLDER, IMAGE_FOLDER_OPEN, has_sub_folder(path));
      any = true;
    }
    if (!any) set_children(item, false);
    SetCursor(old_cursor);
  }

  // Opens the tree down to a folder: from the place it begins with (the
  // desktop, the documents folder, else the drive holding it), then each
  // component among the children of the node reached (its exact name
  // first, else one that differs in case). The last node reached is selected.
  void select_path(const std::string& path) {
    if (path.empty()) return;
    HTREEITEM node = nullptr;
    std::string base;
    auto starts = [&](HTREEITEM item, const std::string& folder) {
      if (!item || !path_under(path, folder)) return false;
      node = item;
      base = folder;
      return true;
    };
    if (!starts(desktop_item, desktop_folder()) && !starts(documents_item, documents_folder())) {
      for (const auto& [item, folder] : places)
        if (item != desktop_item && item != documents_item && path_under(path, folder) && folder.size() >= base.size()) {
          node = item;
          base = folder;
        }
    }
    if (!node) return;
    std::string rest = path.substr(std::min(path.size(), base.size()));
    size_t at = 0;
    while (at < rest.size()) {
      while (at < rest.size() && rest[at] == '/') ++at;
      size_t cut = rest.find('/', at);
      std::string component = rest.substr(at, cut == std::string::npos ? std::string::npos : cut - at);
      at = cut == std::string::npos ? rest.size() : cut;
      if (component.empty()) break;
      SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(node));
      HTREEITEM exact = nullptr, folded = nullptr;
      for (HTREEITEM child = child_of(node); child; child = next_of(child)) {
        const std::string text = item_text(child);
        if (text == component) exact = child;
        else if (!folded && same_without_case(text, component)) folded = child;
      }
      HTREEITEM found = exact ? exact : folded;
      if (!found) break;
      node = found;
    }
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node));
    SendMessageA(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(node));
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

  void selection_changed(HTREEITEM item) {
    const bool usable = item && item != network_item && item_image(item) != UNLISTED_IMAGE;
    const std::string path = usable ? node_path(item) : std::string();
    std::snprintf(request->path, FB_PATH_SIZE, "%s", path.c_str());
    set_buttons(!path.empty());
  }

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
  // The parent gains the new folder in its sorted place, selected; a parent
  // never opened is listed first, the new folder among the rest.
  HTREEITEM parent = selected();
  if (!parent) return 0;
  if (!(SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(parent), TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE)) {
    set_children(parent, true);
    SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
  }
  HTREEITEM made_item = nullptr;
  for (HTREEITEM child = child_of(parent); child; child = next_of(child))
    if (item_text(child) == page->name) made_item = child;
  if (!made_item) {
    set_children(parent, true);
    made_item = insert(parent, page->name, IMAGE_FOLDER, IMAGE_FOLDER_OPEN, false, TVI_SORT);
    SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
  }
  SetFocus(tree);
  SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(made_item));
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
