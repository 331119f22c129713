// image_cache: adding files, the owner and display lists, loading,
// reloading when a file changes, the properties a layout reads and the
// retry of failed entries.
#include "FrameWork/Graphics/cache/image_cache.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "Platform/win/message.h"

namespace {

constexpr int FIRST_ENTRIES = 32;
constexpr int GROWTH_STEP = 32;
constexpr int OPEN_FOR_READING = 0x30;
void* const NO_FILE_HANDLE = reinterpret_cast<void*>(static_cast<intptr_t>(-1));

// Severe means that both top bits are set: 0xC0000001 is severe, 0x80000001 is not. Severe codes
// stop an operation, while others concern a single picture.
bool is_severe(int code) { return (static_cast<uint32_t>(code) & 0xC0000000u) == 0xC0000000u; }

bool same_time(const FILETIME& a, const FILETIME& b) {
  return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// Zeroing also empties the file name, which is what marks an entry as free. The handle is set
// apart because its mark for no file is -1, not 0.
void clear_entry(ic_entry_s* entry) {
  std::memset(entry, 0, sizeof *entry);
  entry->file_handle = NO_FILE_HANDLE;
}

// Leaves a gap in the list instead of moving the others up; add_window fills the first gap it
// finds.
bool remove_from(HWND* list, HWND window) {
  bool removed = false;
  for (int i = 0; i < IC_WINDOWS; ++i)
    if (list[i] == window) list[i] = nullptr, removed = true;
  return removed;
}

bool list_empty(const HWND* list) {
  for (int i = 0; i < IC_WINDOWS; ++i)
    if (list[i]) return false;
  return true;
}

}  // namespace

image_cache::image_cache()
    : load_mode(1),
      unavailable_color(255),
      details_color(0x808080),
      info_font(nullptr),
      large_info_font(nullptr),
      entry_table{},
      entry_count(0),
      entries(nullptr) {}

// The table is raw memory that runs no destructors, so each picture is released and deleted by
// hand. Free entries hold a null picture and are passed over.
image_cache::~image_cache() {
  for (int i = 0; i < entry_count; ++i) {
    ic_entry_s* entry = &entries[i];
    if (entry->file_handle != NO_FILE_HANDLE && entry->file_handle) file::close(entry->file_handle);
    if (entry->picture) {
      entry->picture->release();
      delete entry->picture;
    }
  }
  if (mem::is_allocated(&entry_table)) mem::release(&entry_table);
}

// ---- entries ---------------------------------------------------------------

int image_cache::get_type_by_extension(const char* file) {
  if (!file) return 0;
  const char* dot = std::strrchr(file, '.');
  // A dot followed by a path separator belongs to a folder: in "a.b/c" the last dot starts ".b/c",
  // so the file has no extension.
  if (!dot || std::strpbrk(dot, "/\\")) return 0;
  if (strcasecmp(dot, ".png") == 0) return static_cast<int>(FT_PNG);
  if (strcasecmp(dot, ".gif") == 0) return static_cast<int>(FT_GIF);
  if (strcasecmp(dot, ".jpg") == 0 || strcasecmp(dot, ".jpeg") == 0) return static_cast<int>(FT_JPEG);
  return 0;
}

int image_cache::find_file(const char* file, int* index) {
  if (!file) return ERROR_EOD;
  // File names compare as the file system does: with their letter case.
  for (int i = 0; i < entry_count; ++i)
    if (entries[i].file[0] && std::strcmp(entries[i].file, file) == 0) {
      if (index) *index = i;
      return 0;
    }
  return ERROR_EOD;
}

// A file that cannot be opened still gets an entry, marked as failed, and the answer is 0, so a
// layout can show a placeholder and a retry is possible later. Negative answers are kept for a
// null name or a lack of memory.
int image_cache::add_file(const char* file, int* index) {
  if (!file) return ERROR_PARAMETER;
  // 1. A free entry, else room at the end.
  int at = 0;
  while (at < entry_count && entries[at].file[0]) ++at;
  if (at == entry_count) {
    int result = 0;
    if (!mem::is_allocated(&entry_table)) {
      result = mem::alloc(&entry_table, sizeof(ic_entry_s), "ImageCache", "ICM", FIRST_ENTRIES, 0);
      if (result >= 0) entry_table.growth_step = GROWTH_STEP;
    } else if (entry_count + 2 >= entry_table.allocated) {
      // Grows a little ahead of need: with 32 entries allocated, the table goes to 64 when
      // entry_count is 30.
      result = mem::realloc(&entry_table, entry_table.allocated + GROWTH_STEP);
    }
    if (result < 0) return result;
    // The table may have moved, so entry pointers taken before an add must not be used after it.
    // Indices stay valid.
    entries = static_cast<ic_entry_s*>(entry_table.pointer);
    ++entry_count;
  }
  if (index) *index = at;
  // 2. The entry and its empty image.
  ic_entry_s* entry = &entries[at];
  clear_entry(entry);
  entry->type = get_type_by_extension(file);
  entry->picture = new (std::nothrow) image;
  if (!entry->picture) {
    // Leaves the slot free, so a later add can take it.
    clear_entry(entry);
    return ERROR_MEMORY;
  }
  const size_t length = std::strlen(file);
  std::snprintf(entry->file, sizeof entry->file, "%s", file);
  if (length == 0) std::snprintf(entry->file, sizeof entry->file, " ");  // an empty name would free the entry
  if (length >= sizeof entry->file) return record_failure(entry, 206), 0;  // too long to be a file
  // 3 and 4. A rooted name that opens, with its modification time.
  if (!file::is_path_root(file)) return record_failure(entry, 3), 0;
  int result = 0;
  HANDLE handle = file::open(file, OPEN_FOR_READING, &result);
  if (handle == INVALID_HANDLE_VALUE || !handle) return record_failure(entry, result ? result : 2), 0;
  // A URL entry stores no modification time, and update_test never reports it as changed.
  if (file::is_uri_scheme(file) && !file::is_file_cloud(file)) entry->flags |= IC_FLAG_URL;
  else file::get_modified_time(handle, &entry->modification_time, 1);
  file::close(handle);
  return 0;
}

ic_entry_s* image_cache::get_ic_pointer(int index) {
  if (index < 0 || index >= entry_count || !entries) {
    mb::internal("image_cache::get_ic_pointer", 1, -1);
    return nullptr;
  }
  return &entries[index];
}

// Hands the code back so that a caller can record and return in one statement. DESCRIBED and
// LOADED are dropped, so a failed entry never passes for a loaded one.
int image_cache::record_failure(ic_entry_s* entry, int code) {
  entry->error = code;
  entry->flags &= ~(IC_FLAG_DESCRIBED | IC_FLAG_LOADED);
  entry->flags |= IC_FLAG_FAILED;
  return code;
}

int image_cache::destroy_image(int index) {
  ic_entry_s* entry = get_ic_pointer(index);
  if (!entry) return ERROR_PARAMETER;
  if (entry->file_handle != NO_FILE_HANDLE && entry->file_handle) file::close(entry->file_handle);
  if (entry->picture) {
    entry->picture->release();
    delete entry->picture;
  }
  // The slot is emptied but not removed, so the indices of the other entries do not shift.
  clear_entry(entry);
  return 0;
}

// ---- owners and displays ---------------------------------------------------

int image_cache::is_entry_in_list(const HWND* list, HWND window) {
  if (!list || !window) return 0;
  for (int i = 0; i < IC_WINDOWS; ++i)
    if (list[i] == window) return 1;
  return 0;
}

int image_cache::is_entry_owner(int index, HWND window) {
  if (index < 0 || index >= entry_count) return 0;
  return is_entry_in_list(entries[index].owners, window);
}

int image_cache::add_window(int index, HWND window, bool owner) {
  ic_entry_s* entry = get_ic_pointer(index);
  if (!entry) return ERROR_PARAMETER;
  if (!window) return ERROR_PARAMETER;
  HWND* list = owner ? entry->owners : entry->displays;
  if (!owner) entry->flags |= IC_FLAG_DISPLAYED;
  // A window is listed once however often it is added, so a single removal is enough.
  if (is_entry_in_list(list, window)) return 0;
  for (int i = 0; i < IC_WINDOWS; ++i)
    if (!list[i]) {
      list[i] = window;
      return 0;
    }
  mb::internal(owner ? "image_cache::add_owner" : "image_cache::add_display", 1, -1);
  return ERROR_FATAL;
}

int image_cache::add_owner(int index, HWND window) { return add_window(index, window, true); }
int image_cache::add_display(int index, HWND window) { return add_window(index, window, false); }

// Only the display list changes. The picture stays in the cache until its last owner unloads it.
int image_cache::release_object(int index, HWND window) {
  if (index < 0 || index >= entry_count) return 0;
  ic_entry_s* entry = &entries[index];
  remove_from(entry->displays, window);
  if (list_empty(entry->displays)) entry->flags &= ~IC_FLAG_DISPLAYED;
  return 0;
}

int image_cache::release_objects(HWND window) {
  for (int i = 0; i < entry_count; ++i)
    if (entries[i].file[0]) release_object(i, window);
  return 0;
}

int image_cache::unload_image(int index, HWND window) {
  if (index < 0 || index >= entry_count || !entries[index].file[0]) return 0;
  ic_entry_s* entry = &entries[index];
  remove_from(entry->owners, window);
  // The test runs even if the window was not in the list, so an entry without owners is destroyed
  // by any such call.
  if (list_empty(entry->owners)) destroy_image(index);
  return 0;
}

int image_cache::unload_images(HWND window) {
  for (int i = 0; i < entry_count; ++i) unload_image(i, window);
  return 0;
}

// ---- loading ---------------------------------------------------------------

int image_cache::update_test(int index) {
  ic_entry_s* entry = get_ic_pointer(index);
  if (!entry) return ERROR_PARAMETER;
  // Failed entries and URLs count as unchanged. A failed file is tried again through
  // retry_image_cache_load instead.
  if ((entry->flags & (IC_FLAG_FAILURE_MASK | IC_FLAG_URL)) || !entry->file[0]) return 0;
  FILETIME now{};
  if (file::get_modified_time(entry->file, &now) < 0) return ERROR_SOFT;
  // Any difference counts, not just a later time, so a file replaced by an older copy is loaded
  // again too.
  return same_time(now, entry->modification_time) ? 0 : ERROR_EOD;
}

int image_cache::load_image(int index) {
  ic_entry_s* entry = get_ic_pointer(index);
  if (!entry) return ERROR_PARAMETER;
  // A failed entry answers 0 as well, so callers must look at IC_FLAG_FAILED before they use the
  // picture.
  if (entry->flags & (IC_FLAG_FAILED | IC_FLAG_LOADED)) return 0;
  if (load_mode) {
    // The header alone first: a file that is no picture fails here.
    int result = entry->picture->load(entry->file, IMAGE_LOAD_INFO_ONLY);
    if (result < 0) return record_failure(entry, result);
  }
  return load_image_to_cache(index);
}

int image_cache::load_image_to_cache(int index) {
  ic_entry_s* entry = get_ic_pointer(index);
  if (!entry) return ERROR_PARAMETER;
  // Remembers the mode this picture was loaded with, so that reload_image can compare it once the
  // cache's mode has changed.
  entry->loaded_mode = load_mode;
  entry->picture->release();
  if (load_mode) {
    int result = entry->picture->load(entry->file, load_mode);
    if (result < 0) return record_failure(entry, result);
  }
  // With load mode 0 nothing was read, yet the entry counts as loaded, with an empty picture.
  entry->flags |= IC_FLAG_DESCRIBED | IC_FLAG_LOADED;
  return 0;
}

int image_cache::recompose_clients(int index) {
  ic_entry_s* entry = get_ic_pointer(index);
  if (!entry) return ERROR_PARAMETER;
  for (HWND owner : entry->owners)
    if (owner) win::PostMessageA(owner, WM_IMAGE_CACHE_RECOMPOSE, 0, 0);
  return 0;
}

int image_cache::reload_image(int index, int file_changed) {
  ic_entry_s* entry = get_ic_pointer(index);
  if (!entry) return ERROR_PARAMETER;
  bool fresh = false;
  // 1. A changed file: load it again, and tell the owners when its size
  // changed.
  if (file_changed == 1) {
    // The old size has to be read before the release, for the comparison after the load.
    const int old_height = entry->picture->height, old_width = entry->picture->width;
    entry->picture->release();
    // Without this load_image would see a loaded entry and return at once.
    entry->flags &= ~IC_FLAG_LOADED;
    int result = load_image(index);
    if (result < 0) return result;
    // Stores the new time; otherwise update_test would report a change on every call and the file
    // would be loaded each time.
    if (!(entry->flags & IC_FLAG_URL)) file::get_modified_time(entry->file, &entry->modification_time);
    // A picture that goes from 600 by 400 to 600 by 500 makes the owners compose again, while new
    // content of the same size posts nothing.
    if (entry->picture->height != old_height || entry->picture->width != old_width) recompose_clients(index);
    fresh = true;
  }
  // 2. The picture in the load mode of the cache (just loaded: nothing to do).
  if ((entry->flags & IC_FLAG_LOADED) && entry->loaded_mode == 1) {
    // The load above already used this mode, so a second read of the file is spared.
    if (fresh && load_mode == 1) return 0;
    if (load_mode) return load_image_to_cache(index);
    entry->picture->release();
    entry->loaded_mode = 0;
    return 0;
  }
  if (load_mode) {
    entry->flags &= ~IC_FLAG_LOADED;
    return load_image(index);
  }
  entry->loaded_mode = 0;
  entry->flags |= IC_FLAG_LOADED;
  return 0;
}

int image_cache::get_props(int index, image_stats_s* out, int no_update_test) {
  ic_entry_s* entry = get_ic_pointer(index);
  if (!entry || !out) return ERROR_PARAMETER;
  // 1. A file that changed is loaded again.
  if (!no_update_test && update_test(index) < 0) {
    int result = reload_image(index, 1);
    if (result < 0) return result;
  }
  // 2. A failed entry is a placeholder of 28 by 30.
  int result = (entry->flags & IC_FLAG_FAILED) ? ERROR_SOFT : load_image(index);
  // Severe errors go to the caller as they are; other failures become the placeholder with
  // ERROR_EOD.
  if (result < 0 && is_severe(result)) return result;
  if (result < 0 || (entry->flags & IC_FLAG_FAILED)) {
    // Clears just the header part of the caller's record; its other fields keep their values.
    std::memset(static_cast<image_header_s*>(out), 0, sizeof(image_header_s));
    out->height = 30;
    out->width = 28;
    return ERROR_EOD;
  }
  // 3. The image's header.
  *static_cast<image_header_s*>(out) = *static_cast<image_header_s*>(entry->picture);
  return 0;
}

// The image stays the property of the cache and lives until its entry is destroyed. A reload
// refills the same object, so its contents can change while the pointer stays the same.
image* image_cache::get_image_data(int index) {
  ic_entry_s* entry = get_ic_pointer(index);
  if (!entry) return nullptr;
  if (update_test(index) < 0 && reload_image(index, 1) < 0) return nullptr;
  if (!(entry->flags & IC_FLAG_DESCRIBED) && load_image(index) < 0) return nullptr;
  if (entry->flags & IC_FLAG_FAILED) return nullptr;
  return entry->picture;
}

int image_cache::retry_image_cache_load(HWND window) {
  std::vector<HWND> told;
  for (int i = 0; i < entry_count; ++i) {
    ic_entry_s* entry = &entries[i];
    if (!entry->file[0] || !(entry->flags & IC_FLAG_FAILURE_MASK)) continue;
    // A null window retries every failed entry; otherwise only those the window owns.
    if (window && !is_entry_in_list(entry->owners, window)) continue;
    // The failure marks have to go first, since load_image returns at once for an entry marked as
    // failed.
    entry->flags &= ~IC_FLAG_FAILURE_MASK;
    entry->error = 0;
    int result = reload_image(i, 0);
    if (result < 0 && is_severe(result)) return result;
    // Still failing: load_image has marked the entry again, and its owners have nothing new to
    // compose.
    if (result < 0) continue;
    // Each owner other than the asking window, once.
    for (HWND owner : entry->owners)
      if (owner && owner != window && told.size() < IC_WINDOWS &&
          std::find(told.begin(), told.end(), owner) == told.end())
        told.push_back(owner);
  }
  // Posted after the loop, so a window that owns several recovered pictures composes once, not
  // once per picture.
  for (HWND owner : told) win::PostMessageA(owner, WM_IMAGE_CACHE_RECOMPOSE, 0, 0);
  return 0;
}
