// folder: filling a listing from folder searches and dropped names, and the
// queries over it (counts, finding entries, qualified names, path sharing).
#include "FrameWork/Support/files/folder_list.h"

#include <cstring>
#include <string>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_path_detail.h"
#include "FrameWork/Support/files/file_wide.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/files/folder_list_detail.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring.h"
#include "FrameWork/Support/core/mb.h"
#include "Platform/clock.h"
#include "Platform/dialog_items.h"
#include "Platform/win_error.h"

namespace {

using file::detail::MAX_PATH_TEXT;
constexpr uint32_t ATTRIBUTE_HIDDEN = 0x2;
constexpr uint32_t ATTRIBUTE_SYSTEM = 0x4;
using folder_detail::ATTRIBUTE_DIRECTORY;
constexpr uint64_t THIRTY_ONE_DAYS = 26784000000000ull;  // in 100 ns units
constexpr int NOT_FOUND_SOFT = ERROR_SOFT | 2;

bool is_navigation(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

using folder_detail::ticks_of;

int compare_without_case(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int x = xString::ansi_lower(static_cast<unsigned char>(*a));
    int y = xString::ansi_lower(static_cast<unsigned char>(*b));
    if (x != y || x == 0) return x - y;
  }
}

// The last path delimiter used in a path, '\' when it has none.
char last_delimiter(const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* back = std::strrchr(path, '\\');
  if (slash == nullptr && back == nullptr) return '\\';
  return slash > back ? '/' : '\\';
}

}  // namespace

folder::folder() : name_pool("folder") { base_path[0] = 0; }

folder::~folder() {
  places.release();
  name_pool.destroy_pool();
  entries.release();
}

int folder::count() {
  return entries.is_allocated() ? static_cast<mem_acd_s*>(entries)->used : 0;
}

folder_file_s* folder::entry(int index) {
  if (index < 0 || index >= count()) return nullptr;
  return static_cast<folder_file_s*>(entries.get_pointer()) + index;
}

int folder::set_caller_text(int index, const char* text) {
  folder_file_s* item = entry(index);
  if (item == nullptr) return ERROR_EOD;
  if (text == nullptr || text[0] == 0) {
    item->owner_5 = 0;
    return 0;
  }
  // A copy first: the text may lie in the pool that grows.
  const std::string copy = text;
  int offset = 0;
  const int result = name_pool.put_string(copy.c_str(), -1, &offset);
  if (result < 0) return result;
  // The pool may have moved: the names are pointed at it again.
  item = entry(index);
  item->owner_5 = static_cast<uint32_t>(offset) + 1;
  return normalize_pointers();
}

const char* folder::get_caller_text(int index) {
  const folder_file_s* item = entry(index);
  if (item == nullptr || item->owner_5 == 0) return "";
  const char* text = name_pool.get_string_pointer(static_cast<int>(item->owner_5 - 1));
  return text != nullptr ? text : "";
}

int folder::reset_list() {
  if (entries.is_allocated()) static_cast<mem_acd_s*>(entries)->used = 0;
  if (name_pool.is_pool_allocated()) name_pool.reset();
  base_path[0] = 0;
  return 0;
}

int folder::allocate_list() {
  if (entries.is_allocated()) return 0;
  const int one_page = 4096 / static_cast<int>(sizeof(folder_file_s));
  int result = entries.alloc(sizeof(folder_file_s), "(default)", "(default)", one_page);
  if (result < 0) return result;
  static_cast<mem_acd_s*>(entries)->used = 0;
  return 1;
}

int folder::normalize_pointers() {
  for (int i = 0; i < count(); ++i) {
    folder_file_s* item = entry(i);
    item->name = name_pool.get_string_pointer(item->name_offset);
  }
  return 0;
}

int folder::add_found_entry(const char* name, const WIN32_FIND_DATAA& data, uint32_t item_type) {
  int created = allocate_list();
  if (created < 0) return created;
  mem_acd_s* block = entries;
  if (block->allocated < block->used + 2) {
    int result = entries.realloc(0);
    if (result < 0) return result;
  }
  int offset = 0;
  int result = name_pool.put_string(name, -1, &offset);
  if (result < 0) return result;
  folder_file_s* item = static_cast<folder_file_s*>(entries.get_pointer()) + block->used;
  std::memset(item, 0, sizeof(*item));
  item->name_offset = static_cast<uint32_t>(offset);
  item->name = name_pool.get_string_pointer(offset);
  item->attributes = data.dwFileAttributes;
  item->create_time = data.ftCreationTime;
  item->access_time = data.ftLastAccessTime;
  item->modified_time = data.ftLastWriteTime;
  item->size_high = data.nFileSizeHigh;
  item->size_low = data.nFileSizeLow;
  item->handle = INVALID_HANDLE_VALUE;
  item->item_type = item_type;
  ++block->used;
  return 0;
}

int folder::add_entry(const char* name, int) {
  if (name == nullptr) return ERROR_PARAMETER;
  WIN32_FIND_DATAA data{};
  int result = add_found_entry(name, data, 0);
  if (result < 0) return result;
  return normalize_pointers();
}

// Folder search, steps 1 to 4: counts, base path and relative prefix.
int folder::append_to_list(const char* path, int attribute_mask, uint32_t flags, uint32_t item_type) {
  if (path == nullptr) return ERROR_PARAMETER;
  int created = allocate_list();
  if (created < 0) return created;
  if (created == 1) {
    discovered_count = 0;
    added_count = 0;
  }
  load_flags = flags;
  if ((flags & FOLDER_LOAD_RECURSE) == 0) flags |= FOLDER_LOAD_NO_FOLDER_NAV;
  // The entries' name pointers are set once, when the outermost search of
  // a recursive listing ends, instead of after every sub-folder.
  ++search_depth;
  int result = search_folder(path, attribute_mask, flags, item_type);
  if (--search_depth == 0) normalize_pointers();
  if (result < 0) return result;
  return (added_count != 0 || (flags & FOLDER_LOAD_FOLDER_NAMES) != 0) ? 0 : NOT_FOUND_SOFT;
}

namespace {

// What one folder search keeps while it walks its items.
struct search_context {
  std::string prefix;            // the folder relative to the base path
  std::string pattern;           // lower-cased unless case-sensitive
  std::string original_pattern;  // as given, for the searches of sub-folders
  char delimiter = '\\';
  bool case_sensitive = false;
  bool use_pattern = false;
  uint64_t now = 0;
};

// Step 6a and 6b: the attribute mask, hidden and system items.
bool passes_attributes(const WIN32_FIND_DATAA& data, int attribute_mask, uint32_t flags) {
  if ((data.dwFileAttributes & static_cast<uint32_t>(attribute_mask)) == 0) return false;
  if ((flags & FOLDER_LOAD_NO_HIDDEN) && (data.dwFileAttributes & ATTRIBUTE_HIDDEN)) return false;
  return !((flags & FOLDER_LOAD_NO_SYSTEM) && (data.dwFileAttributes & ATTRIBUTE_SYSTEM));
}

// Step 6d: files, and folders when they are matched, must match a pattern.
bool passes_pattern(const search_context& search, const WIN32_FIND_DATAA& data, uint32_t flags) {
  const bool is_dir = (data.dwFileAttributes & ATTRIBUTE_DIRECTORY) != 0;
  if (!search.use_pattern || (is_dir && !(flags & FOLDER_LOAD_MATCH_FOLDERS))) return true;
  std::string name = data.cFileName;
  if (!search.case_sensitive) xString::make_lower_case(name.data(), 1);
  return xString::is_wild_list_match(name.c_str(), search.pattern.c_str()) != 0;
}

// Steps 6f and 6g: old items of a recent-files search, "." and "..".
bool is_left_out(const search_context& search, const WIN32_FIND_DATAA& data, uint32_t flags) {
  const uint64_t written = ticks_of(data.ftLastWriteTime);
  if ((flags & FOLDER_LOAD_RECENT_30) && search.now >= written && search.now - written >= THIRTY_ONE_DAYS) return true;
  const bool is_dir = (data.dwFileAttributes & ATTRIBUTE_DIRECTORY) != 0;
  return (flags & FOLDER_LOAD_NO_FOLDER_NAV) && is_dir && is_navigation(data.cFileName);
}

std::string entry_name(const search_context& search, const WIN32_FIND_DATAA& data, uint32_t flags) {
  const bool is_dir = (data.dwFileAttributes & ATTRIBUTE_DIRECTORY) != 0;
  if (is_dir && (flags & FOLDER_LOAD_FOLDER_TO_BRACKETS)) return search.prefix + "[" + data.cFileName + "]";
  return search.prefix + data.cFileName;
}

// The folder a search looks in. A name whose only delimiter is its leading
// one ("/tm*") has no folder part as a web path, but here it names the root
// folder of the file system. A name right under a URL's authority
// ("vfc://store/*.*") has that root as its folder, which the path answers
// together with "no folder part".
int search_folder_of(const char* path, char* folder) {
  const int found = file::get_path(path, folder, MAX_PATH_TEXT);
  if ((found >= 0 || found == ERROR_EOD) && folder[0] != 0) return 0;
  if (path[0] != '/' && path[0] != '\\') return ERROR_PARAMETER;
  folder[0] = '/';
  folder[1] = 0;
  return 0;
}

// Folder search, steps 2 and 3: the base path (set by the first search),
// the relative prefix and the pattern.
int prepare_search(const char* path, uint32_t flags, char* base_path, search_context* search,
                   std::string* folder_path) {
  char search_path[MAX_PATH_TEXT];
  if (search_folder_of(path, search_path) < 0) return ERROR_PARAMETER;
  *folder_path = search_path;
  if (base_path[0] == 0) {
    std::strcpy(base_path, search_path);
  } else if (std::strcmp(base_path, search_path) == 0) {
    // The base itself: names need no prefix (and a URL's root has no folder
    // part to make a relative path of).
    search->prefix.clear();
  } else {
    char relative[MAX_PATH_TEXT];
    std::strcpy(relative, search_path);
    // A folder outside the base keeps its full path, so the entry still
    // names its file.
    search->prefix = file::make_path_relative(base_path, relative) == 0 ? relative : search_path;
  }
  char pattern[MAX_PATH_TEXT];
  if (file::get_filename(path, pattern, MAX_PATH_TEXT) < 0) pattern[0] = 0;
  search->original_pattern = pattern;
  search->case_sensitive = (flags & FOLDER_LOAD_CASE_SENSITIVE) != 0;
  if (!search->case_sensitive) xString::make_lower_case(pattern, 1);
  search->pattern = pattern;
  search->use_pattern = pattern[0] != 0 && std::strcmp(pattern, "*.*") != 0;
  search->delimiter = last_delimiter(path);
  search->now = platform::system_time_ticks();
  return 0;
}

}  // namespace

// Folder search, steps 5 to 7: one folder's items tested and added. The file
// layer's search sends a cloud path to the connector's servlet listing and
// any other to the disk.
int folder::search_folder(const char* path, int attribute_mask, uint32_t flags, uint32_t item_type) {
  search_context search;
  std::string folder_path;
  int result = prepare_search(path, flags, base_path, &search, &folder_path);
  if (result < 0) return result;
  WIN32_FIND_DATAA data;
  HANDLE find = file::find_first_file((folder_path + "*.*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return ERROR_SOFT | static_cast<int>(win_error::get_last() & 0xFFFF);
  do {
    ++discovered_count;
    const bool is_dir = (data.dwFileAttributes & ATTRIBUTE_DIRECTORY) != 0;
    if (!passes_attributes(data, attribute_mask, flags)) continue;
    if (progress != nullptr && progress_seam::is_message_tick(progress)) {
      progress_seam::set_submessage(progress, "%d items (for %d discovered)", count(), static_cast<int>(discovered_count));
      result = progress_seam::update(progress, 0);
      if (result < 0) break;
    }
    if (!passes_pattern(search, data, flags)) continue;
    if ((flags & FOLDER_LOAD_RECURSE) && is_dir && !is_navigation(data.cFileName)) {
      std::string sub = std::string(base_path) + search.prefix + data.cFileName + search.delimiter +
                        search.original_pattern;
      int inner = append_to_list(sub.c_str(), attribute_mask, flags, item_type);
      if (IsSevere(inner)) {
        result = inner;
        break;
      }
    }
    if (is_left_out(search, data, flags) || (is_dir && !(flags & FOLDER_LOAD_FOLDER_NAMES))) continue;
    result = add_found_entry(entry_name(search, data, flags).c_str(), data, item_type);
    if (result < 0) break;
    ++added_count;
  } while (file::find_next_file(find, &data));
  file::find_close(find);
  return result < 0 ? result : 0;
}

// Dropped names: each name becomes an entry under its file name, and a
// dropped folder is listed with everything beneath it.
int folder::append_dropped_files(const char16_t* names, uint32_t item_type) {
  // The clipboard's dropped-files data has no source until the window
  // layer exists: nothing is there to read.
  if (names == nullptr) return ERROR_EOD;
  int created = allocate_list();
  if (created < 0) return created;
  if (created == 1) {
    discovered_count = 0;
    added_count = 0;
  }
  int result = 0;
  bool first = true;
  for (const char16_t* at = names; *at != 0;) {
    size_t length = 0;
    while (at[length] != 0) ++length;
    if (length >= MAX_PATH_TEXT) break;
    char name[MAX_PATH_TEXT * 3];
    if (unicode::unicode_to_utf_8(at, name, static_cast<int>(sizeof(name)), 0) < 0) break;
    at += length + 1;
    if (first) {
      file::get_path(name, base_path, MAX_PATH_TEXT);
      first = false;
    }
    WIN32_FIND_DATAA data;
    HANDLE find = file::wapi_find_first_file(name, &data);
    if (find == INVALID_HANDLE_VALUE) continue;
    file::wapi_find_close(find);
    if ((data.dwFileAttributes & ATTRIBUTE_DIRECTORY) && !is_navigation(data.cFileName)) {
      std::string inner = std::string(name) + '/' + "*";
      result = append_to_list(inner.c_str(), -1, FOLDER_LOAD_RECURSE | FOLDER_LOAD_NO_FOLDER_NAV, item_type);
      if (IsSevere(result)) break;
      result = 0;
    }
    char file_name[MAX_PATH_TEXT];
    file::get_filename(name, file_name, MAX_PATH_TEXT);
    result = add_found_entry(file_name, data, item_type);
    if (result < 0) break;
  }
  normalize_pointers();
  return result < 0 ? result : 0;
}

// Servers and their shares belong to Windows networking, which this
// platform does not offer.
int folder::append_share_list(const char*) { return ERROR_FUNCTION_NOT_SUPPORTED; }

int folder::normalize_path(char* out) {
  if (base_path[0] != 0 || count() == 0 || !file::is_path(entry(0)->name)) return ERROR_EOD;
  char root[MAX_PATH_TEXT];
  if (file::get_path(entry(0)->name, root, MAX_PATH_TEXT) < 0) return ERROR_EOD;
  // Entries outside the first entry's folder could not be named relative
  // to it: the listing is left as it was.
  for (int i = 0; i < count(); ++i) {
    char name[MAX_PATH_TEXT];
    std::strncpy(name, entry(i)->name, MAX_PATH_TEXT - 1);
    name[MAX_PATH_TEXT - 1] = 0;
    if (file::make_path_relative(root, name) != 0) return ERROR_RANGE;
  }
  for (int i = 0; i < count(); ++i) {
    // Read through the offset: storing the previous name may have moved the pool.
    char name[MAX_PATH_TEXT];
    std::strncpy(name, name_pool.get_string_pointer(entry(i)->name_offset), MAX_PATH_TEXT - 1);
    name[MAX_PATH_TEXT - 1] = 0;
    file::make_path_relative(root, name);
    int offset = 0;
    int result = name_pool.put_string(name, -1, &offset);
    if (result < 0) return result;
    entry(i)->name_offset = static_cast<uint32_t>(offset);
  }
  std::strcpy(base_path, root);
  normalize_pointers();
  if (out != nullptr) out[0] = 0;
  return 0;
}

int folder::get_item_count(uint32_t mask) {
  if (mask == 0 || mask == 0xFFFFFFFFu) return count();
  int found = 0;
  for (int i = 0; i < count(); ++i) found += selected(*entry(i), mask) ? 1 : 0;
  return found;
}

int folder::get_file_count() {
  int found = 0;
  for (int i = 0; i < count(); ++i) found += (entry(i)->attributes & ATTRIBUTE_DIRECTORY) ? 0 : 1;
  return found;
}

int folder::get_folder_count() {
  int found = 0;
  for (int i = 0; i < count(); ++i) {
    const folder_file_s* item = entry(i);
    if ((item->attributes & ATTRIBUTE_DIRECTORY) && !is_navigation(item->name)) ++found;
  }
  return found;
}

int folder::is_folder(int index) {
  const folder_file_s* item = entry(index);
  return item != nullptr && (item->attributes & ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int folder::find_entry(const char* name, int start) {
  if (name == nullptr) return ERROR_EOD;
  for (int i = start < 0 ? 0 : start; i < count(); ++i)
    if (compare_without_case(entry(i)->name, name) == 0) return i;
  return ERROR_EOD;
}

int folder::find_entry_exact(const char* name, int start) {
  if (name == nullptr) return ERROR_EOD;
  for (int i = start < 0 ? 0 : start; i < count(); ++i)
    if (std::strcmp(entry(i)->name, name) == 0) return i;
  return ERROR_EOD;
}

int folder::find_compare(const void* a, const void* b) {
  return compare_without_case(static_cast<const char*>(a), static_cast<const folder_file_s*>(b)->name);
}

int folder::find_entry_sorted(const char* name) {
  if (name == nullptr) return ERROR_EOD;
  int low = 0;
  int high = count() - 1;
  while (low <= high) {
    int middle = low + (high - low) / 2;
    int order = find_compare(name, entry(middle));
    if (order == 0) return middle;
    if (order < 0) high = middle - 1;
    else low = middle + 1;
  }
  return ERROR_EOD;
}

namespace {

int find_by_filename(folder* listing, const char* name, int start, bool exact) {
  if (name == nullptr) return ERROR_EOD;
  char wanted[MAX_PATH_TEXT];
  if (file::get_filename(name, wanted, MAX_PATH_TEXT) < 0) std::strcpy(wanted, "");
  for (int i = start < 0 ? 0 : start; i < listing->count(); ++i) {
    char own[MAX_PATH_TEXT];
    if (file::get_filename(listing->entry(i)->name, own, MAX_PATH_TEXT) < 0) own[0] = 0;
    if ((exact ? std::strcmp(own, wanted) : compare_without_case(own, wanted)) == 0) return i;
  }
  return ERROR_EOD;
}

}  // namespace

int folder::find_filename(const char* name, int start) { return find_by_filename(this, name, start, false); }
int folder::find_filename_exact(const char* name, int start) { return find_by_filename(this, name, start, true); }

int folder::search_list_no_path(const char* pattern, uint32_t mask) {
  if (pattern == nullptr) return ERROR_EOD;
  for (int i = 0; i < count(); ++i) {
    if (!selected(*entry(i), mask)) continue;
    char own[MAX_PATH_TEXT];
    if (file::get_filename(entry(i)->name, own, MAX_PATH_TEXT) < 0) own[0] = 0;
    if (pattern[0] == 0 ? own[0] == 0 : xString::is_wild_match(own, pattern) == 0) return i;
  }
  return ERROR_EOD;
}

int folder::get_qualified_filename(int index, char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  out[0] = 0;
  const folder_file_s* item = entry(index);
  if (item == nullptr) return ERROR_SOFT;
  std::string full = std::string(base_path) + item->name;
  if (full.size() >= MAX_PATH_TEXT) return ERROR_OVERFLOW;
  std::memcpy(out, full.c_str(), full.size() + 1);
  return 0;
}

int folder::write_list_text(xStringPool* pool, int* only_line_ends, uint32_t mask) {
  if (pool == nullptr) return ERROR_PARAMETER;
  for (int i = 0; i < count(); ++i) {
    const folder_file_s* item = entry(i);
    if (!selected(*item, mask)) continue;
    const char* name = item->name;
    if (item->attributes & ATTRIBUTE_DIRECTORY) {
      const char* bare = ((load_flags & FOLDER_LOAD_FOLDER_TO_BRACKETS) && name[0] == '[') ? name + 1 : name;
      if (bare[0] == '.') continue;
    }
    int result = only_line_ends != nullptr ? 0 : pool->append_string(name);
    if (result >= 0) result = pool->append_string_line_ending();
    if (result < 0) return result;
  }
  return 0;
}

// Entry names into the controls of a dialog page. A control that refuses a
// name is reported once and the loading stops there.
namespace {

constexpr uint32_t LB_ADDSTRING_MESSAGE = 0x0180;

int load_control(folder* listing, HWND window, int control_id, uint32_t mask, uint32_t message, const char* label) {
  for (int i = 0; i < listing->count(); ++i) {
    const folder_file_s* item = listing->entry(i);
    if (!(mask == 0xFFFFFFFFu || (item->item_type & mask) != 0) || item->name[0] == '.') continue;
    LRESULT answer = platform::send_dialog_item_message(window, control_id, message, 0,
                                                        reinterpret_cast<LPARAM>(item->name));
    if (answer == CB_ERR) {
      mb::internal(label, 1, static_cast<int>(win_error::get_last()));
      return 0;
    }
    if (answer == CB_ERRSPACE) {
      mb::ok(nullptr, 7057, label, 2);
      return 0;
    }
  }
  return 0;
}

}  // namespace

int folder::cb_load_list(HWND window, int control_id, uint32_t mask) {
  return load_control(this, window, control_id, mask, CB_ADDSTRING, "cb::add_string");
}

int folder::lb_load_list(HWND window, int control_id, uint32_t mask) {
  return load_control(this, window, control_id, mask, LB_ADDSTRING_MESSAGE, "lb::add_string");
}

namespace {
folder::query_runner installed_query_runner = nullptr;
}  // namespace

void folder::set_query_runner(query_runner runner) { installed_query_runner = runner; }

// The "FolderClass01Dlg" page when a windowed program installed it; else
// the list is shown in a message box with OK and Cancel.
int folder::query_list(uint32_t flags, uint32_t mask) {
  if (installed_query_runner) return installed_query_runner(this, flags, mask);
  std::string text = std::string(dialog_caption) + ":";
  for (int i = 0; i < count(); ++i) {
    const folder_file_s* item = entry(i);
    if (flags & FOLDER_QUERY_ERROR_FILES) {
      if (static_cast<uint32_t>(item->status) < 0x01000000u) continue;
      char error[support::WINDOWS_ERROR_TEXT_SIZE];
      support::translate_windows_error(item->status, error, 0);
      text += std::string("\r") + item->name + ", " + error;
    } else if (selected(*item, mask)) {
      text += std::string("\r") + item->name;
    }
  }
  return mb::ok_cancel(text.c_str()) == 0 ? mb::IDOK : mb::IDCANCEL;
}
