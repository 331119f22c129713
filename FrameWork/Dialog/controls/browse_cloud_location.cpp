// The cloud browser's location: the root and folder path taken from a path,
// the listing loaded into the grid (filtered, sorted, hidden entries left
// out), the status line, the selection details, history and the buttons.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <set>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/controls/browse_cloud.h"
#include "FrameWork/Dialog/controls/browse_detail.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/grid_text.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/files/file_history.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/xstring_byte_units.h"
#include "FrameWork/Support/strings/xstring_number_format.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/win/window.h"

using namespace win;
using namespace browse_detail;

namespace {

constexpr int TYPE_FOLDER = 20487;
constexpr unsigned long HIDDEN_ROW_COLOUR = 0x606060;
constexpr int LIST_PROGRESS_STEP = 1024;

// "No entries", "1 entry", "1,234 entries" and the like.
std::string counted(int64_t count, const char* none, const char* one, const char* many) {
  if (count == 0) return none;
  if (count == 1) return one;
  return with_commas(count) + many;
}

std::string size_text(uint64_t size) {
  char text[64] = {};
  xString::int_to_binary_units(size, text, size < 1024 ? xString::ITBU_CASE_LOWER
                                                       : xString::ITBU_USE_10THS | xString::ITBU_CASE_UPPER);
  return text;
}

std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string time_text(const FILETIME& time) {
  char text[256] = {};
  date::file_time_to_string(time, text, static_cast<int>(0x82000011u));
  return text;
}

}  // namespace

bool vfc_browse_page::is_uri() const { return root[0] != 0; }

int vfc_browse_page::set_location(const char* path) {
  std::string wanted = path ? path : "";
  // A path outside the mode's scope becomes the scope's first folder.
  if (mode == BROWSE_OPEN && !browse::is_open_in_scope(wanted.c_str())) {
    char first[PATH_SIZE] = {};
    browse::get_open_scope_path(first, 0);
    wanted = first;
  } else if (mode == BROWSE_SAVE && !browse::is_save_in_scope(wanted.c_str())) {
    char first[PATH_SIZE] = {};
    browse::get_save_scope_path(first, 0);
    wanted = first;
  }
  root[0] = 0;
  std::string rest = wanted;
  if (file::is_uri_scheme(wanted.c_str()) > 0) {
    std::replace(rest.begin(), rest.end(), '\\', '/');
    char uri_root[PATH_SIZE] = {};
    if (file::get_uri_root(rest.c_str(), uri_root) >= 0 && uri_root[0]) {
      std::snprintf(root, sizeof root, "%s", uri_root);
    } else {
      // Any other scheme: the scheme and authority are the root.
      const size_t authority = rest.find("://");
      const size_t end = authority == std::string::npos ? std::string::npos : rest.find('/', authority + 3);
      std::snprintf(root, sizeof root, "%s", rest.substr(0, end).c_str());
    }
    size_t root_length = std::strlen(root);
    while (root_length > 0 && root[root_length - 1] == '/') root[--root_length] = 0;
    rest = rest.size() > root_length ? rest.substr(root_length) : "";
  } else {
    // Local paths: both delimiters read, "/" written.
    std::replace(rest.begin(), rest.end(), '\\', '/');
  }
  if (rest.empty() || rest[0] != '/') rest.insert(0, 1, '/');
  std::snprintf(folder_path, sizeof folder_path, "%s", rest.c_str());
  return 0;
}

std::string vfc_browse_page::full_path_of(const std::string& path) const {
  std::string full = is_uri() ? std::string(root) + path : path;
  if (full.empty() || full.back() != '/') full += '/';
  return full;
}

std::string vfc_browse_page::full_path() const { return full_path_of(folder_path); }

int vfc_browse_page::filter_number() const {
  const int selected = static_cast<int>(SendDlgItemMessageA(hw_page, ID_FILTER, CB_GETCURSEL, 0, 0));
  return selected < 0 ? 0 : selected;
}

int vfc_browse_page::current_pattern(std::string* pattern) const {
  pattern->clear();
  if (mode == BROWSE_EXPLORE) return 0;
  char typed[PATH_SIZE] = {};
  GetDlgItemTextA(hw_page, ID_NAME, typed, sizeof typed);
  if (std::strpbrk(typed, "*?")) {
    *pattern = typed;
  } else if (!filter_list.empty()) {
    const char* filter = browse::get_filter_list_extension(const_cast<char*>(filter_list.data()), filter_number());
    if (filter) *pattern = filter;
  }
  if (*pattern == "*.*" || *pattern == "*") pattern->clear();
  *pattern = lower(*pattern);
  return 0;
}

int vfc_browse_page::load_location(const char* new_folder_path, bool quiet) {
  // 1.
  progress meter;
  meter.create("Collecting Data...", 500, nullptr, nullptr);
  meter.set_number_of_phases(3);
  selected_count = 0;
  dc_ctrl::reset_content(hw_page, ID_FILES, 0);
  SetDlgItemTextA(hw_page, ID_STATUS, "(retrieving data...)");
  const std::string previous = folder_path;
  const std::string previous_full = full_path();
  if (new_folder_path) std::snprintf(folder_path, sizeof folder_path, "%s", new_folder_path);
  const std::string path = full_path();
  // 4. (A failed listing leaves the location and its history as they were.)
  meter.set_phase(0);
  meter.set_message("Find Files...");
  listing->reset_list();
  listing->progress = &meter;
  int result = listing->append_to_list((path + "*.*").c_str(), -1, FOLDER_LOAD_FOLDER_NAMES, 0);
  listing->progress = nullptr;
  if (result < 0 && result != (ERROR_SOFT | 2)) {
    std::snprintf(folder_path, sizeof folder_path, "%s", previous.c_str());
    if (!quiet) {
      char text[support::WINDOWS_ERROR_TEXT_SIZE] = {};
      support::translate_windows_error(result, text, 0);
      mb::ok(dialog_module::instance(), 5111, result, text);
    }
    // The grid and the listing were emptied for the new location: the one
    // kept is shown again (once: a location that fails itself stays empty).
    if (previous_full != path) load_location(nullptr, true);
    return result;
  }
  // 2.
  if (history_index < 0 || history[static_cast<size_t>(history_index)].empty()) {
    if (history_index < 0) history_index = 0;
    history.resize(static_cast<size_t>(history_index));
    history.push_back(path);
  } else if (grid_text::compare_no_case(history[static_cast<size_t>(history_index)].c_str(), path.c_str()) != 0 ||
             history[static_cast<size_t>(history_index)].size() != path.size()) {
    ++history_index;
    history.resize(static_cast<size_t>(history_index));
    history.push_back(path);
  }
  // 5.
  meter.set_phase(1);
  meter.set_message("Filter Files...");
  current_pattern(&pattern_in_use);
  SetDlgItemTextA(hw_page, ID_LOCATION, path.c_str());
  // 6.
  meter.set_phase(2);
  meter.set_message("Sort Files...");
  listing->sort_list(FOLDER_SORT_NAME);
  meter.set_message("Load List...");
  SetDlgItemTextA(hw_page, ID_STATUS, "(loading data...)");
  // 7.
  may_go_up = !(std::strcmp(folder_path, "") == 0 || std::strcmp(folder_path, "/") == 0 ||
                std::strcmp(folder_path, "\\") == 0);
  list_meter = &meter;
  result = load_list();
  list_meter = nullptr;
  return result;
}

int vfc_browse_page::load_list(const std::string& pattern) {
  pattern_in_use = lower(pattern == "*.*" || pattern == "*" ? std::string() : pattern);
  return load_list();
}

int vfc_browse_page::load_list() {
  dc_ctrl::reset_content(hw_page, ID_FILES, 0);
  selected_count = 0;
  names.clear();
  const int count = listing->count();
  // 8.
  dc_ctrl::pre_allocate(hw_page, ID_FILES, count, 5, 100);
  dc_ctrl::disable_measuring(hw_page, ID_FILES, 1);
  dc_paint_lock paint;
  paint.lock(GetDlgItem(hw_page, ID_FILES));
  // 9.
  static const char fields[] = {FOLDER_FIELD_NAME, FOLDER_FIELD_SIZE_KB, FOLDER_FIELD_TYPE,
                                FOLDER_FIELD_MODIFIED_TIME, 0};
  int folders = 0;
  uint64_t total = 0;
  std::vector<int> shown;
  for (int i = 0; i < count; ++i) {
    folder_file_s* entry = listing->entry(i);
    if (!entry || !entry->name) continue;
    const char* base = std::strrchr(entry->name, '/');
    base = base ? base + 1 : entry->name;
    if (std::strcmp(base, ".") == 0 || std::strcmp(base, "..") == 0) continue;
    const bool hidden = (entry->attributes & ATTRIBUTE_HIDDEN) != 0;
    if (hidden && !(options & VFC_SHOW_HIDDEN)) continue;
    const bool is_folder = (entry->attributes & ATTRIBUTE_DIRECTORY) != 0;
    if (!is_folder && !pattern_in_use.empty() &&
        !xString::is_wild_list_match(lower(entry->name).c_str(), pattern_in_use.c_str()))
      continue;
    const int type = is_folder ? TYPE_FOLDER : file_types::get_file_type_by_extension(entry->name);
    int icon = file_types::icon_index_find(static_cast<unsigned long>(type > 0 ? type : 0));
    if (icon <= 0) icon = file_types::icon_index_find(0);
    char fields_text[PATH_SIZE + 256] = {};
    listing->translate_entry(entry, fields_text, fields, sizeof fields_text);
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "\x01I%d\x01\x02%c", icon > 0 ? icon : 0, is_folder ? 'D' : 'F');
    const std::string row_text = std::string(prefix) + fields_text;
    const int row = dc_ctrl::add_string(hw_page, ID_FILES, row_text.c_str());
    if (row < 0) break;
    dc_ctrl::set_row_data(hw_page, ID_FILES, row, static_cast<unsigned long>(i));
    entry->owner_1 = static_cast<uint32_t>(row);
    if (hidden) dc_ctrl::set_row_color(hw_page, ID_FILES, row, HIDDEN_ROW_COLOUR);
    if (is_folder) ++folders;
    else total += (uint64_t{entry->size_high} << 32) | entry->size_low;
    names.emplace_back(entry->name);
    shown.push_back(i);
    if (list_meter && (i + 1) % LIST_PROGRESS_STEP == 0) list_meter->set_message("Item %d of %d", i + 1, count);
  }
  // The completion list points at the names kept here.
  completion.list_start(static_cast<int>(names.size()));
  for (const std::string& name : names) completion.list_add(name.c_str());
  // 10.
  paint.unlock();
  dc_ctrl::disable_measuring(hw_page, ID_FILES, 0);
  last_entries = static_cast<int>(shown.size());
  last_folders = folders;
  last_size = total;
  write_status(false);
  return 0;
}

int vfc_browse_page::write_status(bool repeat) {
  if (repeat && last_entries < 0) {
    SetDlgItemTextA(hw_page, ID_STATUS, "");
    return 0;
  }
  const int files = last_entries - last_folders;
  std::string selection;
  if (selected_count == 1) selection = "(one item selected)";
  else if (selected_count > 1) selection = "(" + with_commas(selected_count) + " items selected)";
  char text[512];
  std::snprintf(text, sizeof text, "%s, %s, %s, %s   %s",
                counted(last_entries, "No entries", "1 entry", " entries").c_str(),
                counted(last_folders, "no folders", "1 folder", " folders").c_str(),
                counted(files, "no files", "1 file", " files").c_str(), size_text(last_size).c_str(),
                selection.c_str());
  SetDlgItemTextA(hw_page, ID_STATUS, text);
  return 0;
}

int vfc_browse_page::row_entry(int row) const {
  if (row < 0) return -1;
  uint32_t data = 0;
  if (dc_ctrl::get_row_data(hw_page, ID_FILES, row, &data) < 0) return -1;
  const int entry = static_cast<int>(data);
  return entry >= 0 && entry < listing->count() ? entry : -1;
}

std::string vfc_browse_page::entry_full_path(int entry) const {
  const folder_file_s* item = listing->entry(entry);
  if (!item || !item->name) return "";
  return full_path() + item->name;
}

int vfc_browse_page::selected_rows(std::vector<int>* rows) {
  rows->clear();
  const int count = dc_ctrl::get_select_count(hw_page, ID_FILES);
  if (count > 0) {
    std::vector<ds_select_s> cells(static_cast<size_t>(count));
    const int got = dc_ctrl::get_select_array(hw_page, ID_FILES, cells.data(), count);
    std::set<int> seen;
    for (int i = 0; i < got && i < count; ++i)
      if (cells[static_cast<size_t>(i)].row >= 0 && seen.insert(cells[static_cast<size_t>(i)].row).second)
        rows->push_back(cells[static_cast<size_t>(i)].row);
  }
  if (rows->empty()) {
    const int row = dc_ctrl::get_row_selection(hw_page, ID_FILES);
    if (row >= 0 && dc_ctrl::get_row_count(hw_page, ID_FILES) > row) rows->push_back(row);
  }
  std::sort(rows->begin(), rows->end());
  return static_cast<int>(rows->size());
}

int vfc_browse_page::show_details(int row) {
  const int number = row_entry(row);
  const folder_file_s* entry = number >= 0 ? listing->entry(number) : nullptr;
  if (!entry) return 0;
  if (mode == BROWSE_EXPLORE) {
    const uint64_t size = (uint64_t{entry->size_high} << 32) | entry->size_low;
    char attributes[256] = {};
    file::attribute_to_string(entry->attributes, attributes, 1);
    char text[PATH_SIZE + 512];
    std::snprintf(text, sizeof text, "Name: %s     (%s)\rModified: %s      Created: %s      Last Access: %s\rAttributes: %s",
                  entry->name, with_commas(static_cast<int64_t>(size)).c_str(), time_text(entry->modified_time).c_str(),
                  time_text(entry->create_time).c_str(), time_text(entry->access_time).c_str(), attributes);
    SetDlgItemTextA(hw_page, ID_STATUS, text);
  } else if (!(entry->attributes & ATTRIBUTE_DIRECTORY)) {
    cb_set_edit_text(ID_NAME, entry->name);
  }
  return 0;
}

int vfc_browse_page::update_buttons() {
  EnableWindow(GetDlgItem(hw_page, ID_BACK), history_index > 0);
  EnableWindow(GetDlgItem(hw_page, ID_FORWARD), history_index + 1 < static_cast<int>(history.size()));
  EnableWindow(GetDlgItem(hw_page, ID_UP), may_go_up);
  return 0;
}

int vfc_browse_page::move_history(int step) {
  const int target = history_index + step;
  if (target < 0 || target >= static_cast<int>(history.size())) return 0;
  const int kept = history_index;
  history_index = target;
  set_location(history[static_cast<size_t>(target)].c_str());
  const int result = load_location(nullptr, false);
  if (result < 0) history_index = kept;
  select_place_of_location();
  update_buttons();
  return result;
}

int vfc_browse_page::go_back() { return move_history(-1); }
int vfc_browse_page::go_forward() { return move_history(1); }

int vfc_browse_page::go_up() {
  std::string path = folder_path;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.size() <= 1) return 0;
  path.erase(path.find_last_of('/') + 1);
  const int result = load_location(path.c_str(), false);
  select_place_of_location();
  update_buttons();
  return result;
}

int vfc_browse_page::open_folder_name(const std::string& name) {
  std::string path = folder_path;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  path += '/';
  const int result = load_location(path.c_str(), false);
  select_place_of_location();
  update_buttons();
  return result;
}

int vfc_browse_page::fill_name_history() {
  if (mode == BROWSE_EXPLORE || !GetDlgItem(hw_page, ID_NAME)) return 0;
  char kept[PATH_SIZE] = {};
  GetDlgItemTextA(hw_page, ID_NAME, kept, sizeof kept);
  cb_reset(ID_NAME);
  // Without a settings file there is no history to read.
  const bool has_history = support::app()->ini_name[0] != 0;
  // The size asked first may be of the table before it is read again from
  // the settings file: room for a long history is given at once.
  constexpr int HISTORY_ROOM = 1024;
  std::vector<file::fhl_entry_s> entries(
      has_history ? static_cast<size_t>(std::max(file::fhl_get_array_size() + 1, HISTORY_ROOM)) : 0);
  int count = static_cast<int>(entries.size());
  if (has_history && file::fhl_get_array(entries.data(), &count, file::FHL_ORDER_NEWEST) >= 0) {
    std::string pattern;
    if (!filter_list.empty()) {
      const char* filter = browse::get_filter_list_extension(filter_list.data(), filter_number());
      if (filter) pattern = lower(filter);
    }
    std::string last_folder;
    for (int i = 0; i < count; ++i) {
      const char* name = entries[static_cast<size_t>(i)].filename;
      if (!name) continue;
      if (mode == BROWSE_OPEN) {
        char base[PATH_SIZE] = {};
        file::get_filename(name, base, sizeof base);
        if (pattern.empty() || pattern == "*.*" || xString::is_wild_list_match(lower(base).c_str(), pattern.c_str()))
          cb_add_string(ID_NAME, name);
      } else {
        char folder_text[PATH_SIZE] = {};
        file::get_path(name, folder_text, sizeof folder_text);
        if (folder_text[0] && last_folder != folder_text) cb_add_string(ID_NAME, folder_text);
        last_folder = folder_text;
      }
    }
  }
  SetDlgItemTextA(hw_page, ID_NAME, kept);
  return 0;
}
