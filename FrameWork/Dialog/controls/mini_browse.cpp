// The mini browse page: the base, current and relative folders, the combo
// box of folders and files that is reloaded as the user moves, and the
// open dialog started below the base.
#include "FrameWork/Dialog/controls/mini_browse.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/grid_text.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"

using namespace win;
namespace fs = std::filesystem;

namespace dialog_strings {
void register_table();
}

namespace {

constexpr char NO_BROWSE_PATH[] = "|no browse path|", CANNOT_BROWSE_TEXT[] = "|cannot browse|";
constexpr char DEFAULT_ITEM[] = "(default)", MIXED_ITEM[] = "(mixed)", UP_ITEM[] = "[..]";
constexpr int TYPED_LIMIT = 255;

void copy(char* out, const std::string& text) { std::snprintf(out, mini_browse_dp::PATH_SIZE, "%s", text.c_str()); }

std::string with_closing(std::string folder, char delimiter) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += delimiter;
  return folder;
}

bool same_no_case(const char* a, const char* b) {
  return std::strlen(a) == std::strlen(b) && grid_text::compare_no_case(a, b) == 0;
}

bool only_dots(const char* text) {
  for (const char* at = text; *at; ++at)
    if (*at != '.') return false;
  return true;
}

}  // namespace

mini_browse_dp::mini_browse_dp() = default;

int mini_browse_dp::preview(int) { return 0; }

int mini_browse_dp::check_wildcards(const char* text) {
  const char* star = text ? std::strchr(text, '*') : nullptr;
  return star ? static_cast<int>(star - text) : ERROR_EOD;
}

void mini_browse_dp::set_button(int state) {
  button_state = state;
  if (button_id >= 0) SetDlgItemTextA(hw_page, button_id, state ? "&Open" : "&Browse");
}

void mini_browse_dp::add_once(const char* text) {
  if (cb_find_string(file_combo_id, text) < 0 ||
      SendDlgItemMessageA(hw_page, file_combo_id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>(text)) == CB_ERR)
    cb_add_string(file_combo_id, text);
}

// The entry's row when the list holds it, else the combo's own text.
void mini_browse_dp::select_or_show(const char* text) {
  const LRESULT row = SendDlgItemMessageA(hw_page, file_combo_id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(text));
  if (row != CB_ERR) SendDlgItemMessageA(hw_page, file_combo_id, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
  else SetDlgItemTextA(hw_page, file_combo_id, text);
}

int mini_browse_dp::load() {
  dialog_strings::register_table();
  // 1, 3. Without a base nothing can be browsed.
  auto without_base = [this](bool report) {
    add_once(NO_BROWSE_PATH);
    if (!file_path) {
      if (report) mb::internal("mini_browse_dp::load", 1, -1);
      return ERROR_CONDITION;
    }
    if (*file_path) SetDlgItemTextA(hw_page, file_combo_id, file_path);
    else SendDlgItemMessageA(hw_page, file_combo_id, CB_SETCURSEL, 0, 0);
    options |= CANNOT_BROWSE;
    if (button_id >= 0) ctrl_disable(button_id);
    return 0;
  };
  if (!base_path || !*base_path) return without_base(true);
  if (!file_path) {
    mb::internal("mini_browse_dp::load", 1, -1);
    return ERROR_CONDITION;
  }
  // 2.
  char part[PATH_SIZE] = {};
  file::get_path(file_path, part, PATH_SIZE);
  copy(relative, part);
  file::get_filename(file_path, part, PATH_SIZE);
  file::clip_query_or_id(part);
  copy(file_name, part);
  uri_components_s components{};
  file::get_uri_components(base_path, &components);
  const int scheme = components.scheme_type;
  std::string folder;
  if (scheme == URI_SCHEME_HTTP || scheme == URI_SCHEME_HTTPS) {
    folder = base_path;
    folder = folder.substr(0, folder.find_last_of('/') + 1);
    options |= URI_BASE;
  } else {
    file::get_path(base_path, part, PATH_SIZE);
    folder = part;
  }
  if (!folder.empty()) folder = with_closing(folder, '/');
  copy(base, folder);
  const std::string joined = folder + relative;
  if (joined.size() < PATH_SIZE) {
    copy(current, joined);
  } else {
    copy(current, folder);
    relative[0] = 0;
  }
  // 3.
  if (!base[0]) return without_base(false);
  // 4.
  if (scheme != URI_SCHEME_NONE && scheme != URI_SCHEME_VFC && !(options & ALLOW_URI_BASE)) {
    options |= CANNOT_BROWSE;
    add_once(NO_BROWSE_PATH);
    set_button(1);
  }
  // 5.
  load_list();
  if (file::is_path_web_root(file_path)) {
    SetDlgItemTextA(hw_page, file_combo_id, file_path);
    copy(file_name, file_path);
  } else if (relative[0] || file_name[0]) {
    select_or_show(file_name);
  } else {
    SendDlgItemMessageA(hw_page, file_combo_id, CB_SETCURSEL, 0, 0);
  }
  preview(0);
  return 0;
}

void mini_browse_dp::list_folders() {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(current, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    std::error_code kind;
    if (it->is_directory(kind)) names.push_back("[" + it->path().filename().string() + "]");
  }
  std::sort(names.begin(), names.end());
  // "[..]" goes up to the folder above, never above the top of the volume.
  const std::string here = current;
  if (here != "/" && !here.empty()) cb_add_string(file_combo_id, UP_ITEM);
  for (const auto& name : names) cb_add_string(file_combo_id, name.c_str());
}

void mini_browse_dp::list_files() {
  std::vector<std::string> names;
  std::string patterns = pattern;
  std::error_code error;
  for (fs::directory_iterator it(current, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    std::error_code kind;
    if (it->is_directory(kind)) continue;
    const std::string name = it->path().filename().string();
    size_t at = 0;
    while (at <= patterns.size()) {
      size_t cut = patterns.find(',', at);
      if (cut == std::string::npos) cut = patterns.size();
      // "*.gif, *.jpg": the blanks around each pattern are no part of it.
      size_t first = at, last = cut;
      while (first < last && (patterns[first] == ' ' || patterns[first] == '\t')) ++first;
      while (last > first && (patterns[last - 1] == ' ' || patterns[last - 1] == '\t')) --last;
      const std::string one = patterns.substr(first, last - first);
      if (one == "*.*" || (!one.empty() && xString::is_wild_match_nc(name.c_str(), one.c_str()) == 0)) {
        names.push_back(name);
        break;
      }
      at = cut + 1;
    }
  }
  std::sort(names.begin(), names.end());
  for (const auto& name : names) cb_add_string(file_combo_id, name.c_str());
}

void mini_browse_dp::insert_extra_items() {
  if (extra_items_id >= 0) {
    int at = 0;
    for (int id = extra_items_id;; ++id) {
      const char* text = support::load_module_string(module ? module : dialog_module::instance(), id);
      if (!text || !*text || *text == '-') break;
      cb_insert_string(file_combo_id, at++, text);
    }
  }
  if ((options & OFFER_DEFAULT) && cb_find_string(file_combo_id, DEFAULT_ITEM) < 0)
    cb_insert_string(file_combo_id, 0, DEFAULT_ITEM);
}

int mini_browse_dp::load_list() {
  // 1.
  if (!pattern[0]) std::snprintf(pattern, sizeof pattern, "%s", "*.*");
  if (folder_text_id >= 0) {
    std::string shown = relative[0] ? with_closing(relative, '/') : std::string("(local)");
    std::replace(shown.begin(), shown.end(), '\\', '/');
    SetDlgItemTextA(hw_page, folder_text_id, shown.c_str());
  }
  // 2, 3.
  cb_reset(file_combo_id);
  if (!base[0]) return ERROR_CANCEL;
  if (!can_browse()) {
    cb_add_string(file_combo_id, CANNOT_BROWSE_TEXT);
    if ((options & OFFER_DEFAULT) && std::strcmp(file_name, DEFAULT_ITEM) != 0) cb_add_string(file_combo_id, DEFAULT_ITEM);
    if (file_name[0]) cb_add_string(file_combo_id, file_name);
    return ERROR_CANCEL;
  }
  // 4 to 6.
  if (!(options & NO_FOLDERS)) list_folders();
  list_files();
  insert_extra_items();
  // 7.
  if (filter_text_id >= 0) SetDlgItemTextA(hw_page, filter_text_id, (std::string("Filter: ") + pattern).c_str());
  return 0;
}

int mini_browse_dp::file_change(const char* entry) {
  if (!entry) return 0;
  // 1.
  if (std::strcmp(entry, DEFAULT_ITEM) == 0 || std::strcmp(entry, MIXED_ITEM) == 0) {
    file_name[0] = relative[0] = 0;
    copy(current, base);
    load_list();
    const LRESULT row = SendDlgItemMessageA(hw_page, file_combo_id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(entry));
    SendDlgItemMessageA(hw_page, file_combo_id, CB_SETCURSEL, row == CB_ERR ? 0 : static_cast<WPARAM>(row), 0);
    preview(0);
    return 0;
  }
  // 2.
  if (std::strchr(entry, '*')) {
    copy(file_name, " ");
    std::string kept;
    for (const char* at = entry; *at && *at != '(' && kept.size() < PATTERN_SIZE - 1; ++at)
      if (*at != ' ') kept += *at;
    std::snprintf(pattern, sizeof pattern, "%s", kept.c_str());
    load_list();
    SendDlgItemMessageA(hw_page, file_combo_id, CB_SHOWDROPDOWN, TRUE, 0);
    return 0;
  }
  // 3.
  if (entry[0] != '[') {
    copy(file_name, entry);
    preview(0);
    return 0;
  }
  // 4.
  copy(file_name, " ");
  std::string name(entry + 1);
  const size_t close = name.find(']');
  if (close != std::string::npos) name.resize(close);
  std::string folder = current;
  if (name == "..") {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const size_t cut = folder.find_last_of("/\\:");
    folder = cut == std::string::npos ? folder : folder.substr(0, cut + 1);
  } else if (folder.size() + name.size() + 1 < PATH_SIZE) {
    folder = with_closing(folder, '/') + name;
  }
  copy(current, with_closing(folder, '/'));
  char way[PATH_SIZE] = {};
  if (file::create_relative_path(base, current, way) >= 0) copy(relative, way);
  load_list();
  SendDlgItemMessageA(hw_page, file_combo_id, CB_SHOWDROPDOWN, TRUE, 0);
  return 0;
}

int mini_browse_dp::action() {
  if (c_id == file_combo_id && c_ac == CBN_SELCHANGE) {
    if (button_state == 1 && can_browse()) set_button(0);
    char text[PATH_SIZE] = {};
    LRESULT row = SendDlgItemMessageA(hw_page, file_combo_id, CB_GETCURSEL, 0, 0);
    if (row != CB_ERR) {
      SendDlgItemMessageA(hw_page, file_combo_id, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
      if (only_dots(text)) {
        SendDlgItemMessageA(hw_page, file_combo_id, CB_SETCURSEL, static_cast<WPARAM>(++row), 0);
        text[0] = 0;
        SendDlgItemMessageA(hw_page, file_combo_id, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
      }
      SetDlgItemTextA(hw_page, file_combo_id, text);
    }
    file_change(text);
  } else if (c_id == file_combo_id && c_ac == CBN_EDITCHANGE) {
    set_button(1);
    char text[TYPED_LIMIT + 1] = {};
    GetDlgItemTextA(hw_page, file_combo_id, text, sizeof text);
    if (!can_browse()) {
      preview(1);
    } else if (!std::strchr(text, '*') && text[0] != '[') {
      file_change(text);
    }
  } else if (c_id == button_id && button_id >= 0) {
    if (button_state == 0) {
      browse();
    } else {
      if (can_browse()) set_button(0);
      char text[TYPED_LIMIT + 1] = {};
      GetDlgItemTextA(hw_page, file_combo_id, text, sizeof text);
      const std::string folder = std::string("[") + text + "]";
      const bool is_folder = SendDlgItemMessageA(hw_page, file_combo_id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(folder.c_str())) != CB_ERR;
      file_change(is_folder ? folder.c_str() : text);
    }
  }
  return 0;
}

int mini_browse_dp::browse() {
  dialog_strings::register_table();
  if (!base[0] || file::is_uri_scheme(base)) {
    mb::ok(dialog_module::instance(), 5131);
    return ERROR_EOD;
  }
  // 1.
  auto request = std::make_unique<file_browse_s>();
  std::snprintf(request->path, FB_PATH_SIZE, "%s", current);
  char name[PATH_SIZE] = {};
  GetDlgItemTextA(hw_page, file_combo_id, name, sizeof name);
  char first[PATH_SIZE] = {};
  SendDlgItemMessageA(hw_page, file_combo_id, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
  if (same_no_case(name, DEFAULT_ITEM) || (default_item && same_no_case(name, default_item)) ||
      (first[0] && same_no_case(name, first)))
    name[0] = 0;
  std::snprintf(request->file_name, FB_PATH_SIZE, "%s", name);
  // 2.
  request->instance = module ? module : dialog_module::instance();
  std::string title = "Browse for File...";
  if (browse_title) title = browse_title;
  else if (title_id >= 0 && support::load_module_string(request->instance, title_id))
    title = support::load_module_string(request->instance, title_id);
  request->title = title.data();
  std::vector<char> filters;
  if (browse_filter) {
    request->filters = const_cast<char*>(browse_filter);
  } else if (filter_list_id >= 0) {
    filters.assign(FB_FILTER_LIST_SIZE, '\0');
    browse::get_filter_list(request->instance, filter_list_id, filters.data());
    if (filters[0]) request->filters = filters.data();
  }
  request->owner = hw_page;
  const int result = browse::open_file(request.get());
  if (result < 0) return result;
  // 3.
  char chosen_name[PATH_SIZE] = {};
  file::get_filename(request->file_name, chosen_name, PATH_SIZE);
  const bool below_base = file::make_path_relative(base, request->file_name) >= 0 && request->file_name[0] != '/';
  if (!below_base) {
    copy(current, base);
    relative[0] = file_name[0] = 0;
    mb::ok(dialog_module::instance(), 5132);
  } else {
    char way[PATH_SIZE] = {};
    file::get_path(request->file_name, way, PATH_SIZE);
    copy(relative, way);
    copy(file_name, chosen_name);
    copy(current, std::string(base) + relative);
    if (folder_text_id >= 0) SetDlgItemTextA(hw_page, folder_text_id, relative[0] ? relative : "(local)");
  }
  // 4.
  load_list();
  if (file_name[0]) select_or_show(file_name);
  else SendDlgItemMessageA(hw_page, file_combo_id, CB_SETCURSEL, 0, 0);
  preview(0);
  return 0;
}
