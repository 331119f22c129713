// The text document object: identity and the registry of live documents,
// the lock, registered views, background task slots, closing and the state
// queries.
#include "FrameWork/Support/documents/mapped_data.h"

#include <atomic>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/xobject.h"
#include "FrameWork/Support/documents/mapped_data_detail.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/xstring_word.h"

namespace {

// Atomic, so documents made on different threads at once still get different serials.
std::atomic<uint32_t> next_serial{1};

// Documents alive now: is_valid_class asks this set, never memory. The set
// and its lock are never destroyed: documents held by other libraries'
// static objects (an edit manager) end at the program's exit, after this
// file's statics would have.
std::mutex& registry_lock() {
  // Made on the first call, so a document built by another file's static initializer already finds
  // a working lock.
  static auto* m = new std::mutex;
  return *m;
}
std::set<const mapped_data*>& registry() {
  static auto* live = new std::set<const mapped_data*>;
  return *live;
}

// Journals that can still be recovered, and the side files they name,
// survive the start-up sweep of temporary files; the program deletes them
// once the user has recovered or declined them.
bool keep_recoverable(const char* name, std::vector<std::string>* also_keep) {
  auto header = std::make_unique<md_frj_header_s>();
  if (!mapped_data::recover_is_ok(name, header.get())) return false;
  // The returned true keeps the journal only; the side file has a name of its own and has to be
  // listed separately.
  also_keep->push_back(header->side_file_name);
  return true;
}

// The variable exists for its initializer alone, which installs the filter during static
// initialization.
[[maybe_unused]] const bool sweep_filter_installed = (file::tfm_set_keep_filter(&keep_recoverable), true);

}  // namespace

namespace md_detail {

namespace {
// -1 means no override; zero or more replaces the setting.
std::atomic<int> memory_image_override{-1};
}

// The setting is read once, on the first call, and a later change to it goes unnoticed, while the
// override is looked at each time. An override of 0 answers false even when the setting is on.
bool no_memory_image() {
  static const bool off = [] {
    char value[64] = {};
    ini::get_single_entry(nullptr, "File Access", "No Memory Image", value, sizeof value);
    return value[0] != 0 && xString::is_true(value) != 0;
  }();
  const int forced = memory_image_override.load();
  return forced >= 0 ? forced != 0 : off;
}

void force_no_memory_image(int value) { memory_image_override = value; }

namespace {
// Below the memory image's limit a file is copied whole into memory anyway.
constexpr uint64_t FILE_IMAGE_FROM = 0x4000000;
// Zero stands for no override, so passing 0 to force_file_image_from brings the built-in limit
// back.
std::atomic<uint64_t> file_image_override{0};
}  // namespace

uint64_t file_image_from() {
  const uint64_t forced = file_image_override.load();
  return forced != 0 ? forced : FILE_IMAGE_FROM;
}

void force_file_image_from(uint64_t bytes) { file_image_override = bytes; }

uint32_t now_seconds() { return static_cast<uint32_t>(std::time(nullptr)); }

}  // namespace md_detail

// The size and name are the marks is_valid_class compares. They are set before the document enters
// the registry, so a lookup never finds it without them.
mapped_data::mapped_data() {
  object_size = sizeof(mapped_data);
  // Eleven letters and the terminating zero.
  std::memcpy(class_name, "mapped_data", 12);
  serial = next_serial++;
  std::lock_guard<std::mutex> hold(registry_lock());
  registry().insert(this);
}

// Background tasks end first, because they work on this document. The release hook then runs while
// the text is still there, and only after that does close() free it. The document stays registered
// until close() is done.
mapped_data::~mapped_data() {
  shut_down_background_tasks();
  if (dtd_release) dtd_release(this);
  close();
  {
    std::lock_guard<std::mutex> hold(registry_lock());
    registry().erase(this);
  }
  object_size = 0;
  std::memset(class_name, 0, sizeof class_name);
}

int mapped_data::is_valid_class(const mapped_data* document) {
  if (document == nullptr) return 0;
  std::lock_guard<std::mutex> hold(registry_lock());
  // The address is looked up before anything is read through it, so a pointer to a destroyed
  // document is answered without touching its memory.
  if (registry().count(document) == 0) return 0;
  return document->object_size == sizeof(mapped_data) && std::strcmp(document->class_name, "mapped_data") == 0
             ? 1
             : 0;
}

int mapped_data::mutex_lock(int try_only) {
  if (try_only != 0) return lock.trylock() ? 0 : ERROR_SOFT;
  lock.lock();
  return 0;
}

// The lock is held on return only when the answer is 0. ERROR_SOFT means a try found it taken;
// ERROR_SOFT | 1 means it was obtained but the count had moved, and it was released again.
int mapped_data::mutex_conditional_lock(int change_count, int try_only) {
  if (const int r = mutex_lock(try_only); r < 0) return r;
  // Compared under the lock; a test made before locking could be out of date by the time the lock
  // is obtained.
  if (change_counter == change_count) return 0;
  lock.unlock();
  return ERROR_SOFT | 1;
}

int mapped_data::mutex_unlock() {
  lock.unlock();
  return 0;
}

// Windows fill the array from the front without gaps, so the first null ends the search. One pass
// finds both a duplicate, answered with ERROR_SOFT, and the free slot.
int mapped_data::register_window(HWND window) {
  int i = 0;
  for (; i < 48 && windows[i] != nullptr; ++i)
    if (windows[i] == window) return ERROR_SOFT;
  if (i == 48) {
    if (!quiet()) mb::internal("mapped_data::register_window", 1, -1);
    return ERROR_CONDITION;
  }
  windows[i] = window;
  return 0;
}

int mapped_data::remove_window(HWND window) {
  for (int i = 0; i < 48 && windows[i] != nullptr; ++i) {
    if (windows[i] != window) continue;
    // Later windows move down one place to keep the array free of gaps; a null left in the middle
    // would hide those behind it from every loop that stops at the first null.
    for (int k = i; k < 47; ++k) windows[k] = windows[k + 1];
    windows[47] = nullptr;
    return 0;
  }
  if (!quiet()) mb::internal("mapped_data::remove_window", 1, -1);
  return ERROR_CONDITION;
}

int mapped_data::shut_down_background_tasks() {
  // Set before the signal, so that a task woken by it already finds the flag.
  shutting_down = 1;
  background.signal_all();
  static const int order[4] = {1, 0, 2, 3};
  for (int k : order) {
    // Copied first, since a task may clear its slot between the test and the call.
    auto stop = background_slots[k].stop;
    if (stop != nullptr) stop(this);
  }
  // A task ends the wait by clearing its slot; there is no time limit.
  for (;;) {
    bool any = false;
    for (const auto& slot : background_slots) any = any || slot.stop != nullptr;
    if (!any) break;
    // Signalled again on each round, for a task that began to wait after the earlier signal.
    background.signal_all();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

int mapped_data::background_wait(int milliseconds) { return background.wait(milliseconds); }

int mapped_data::reset_error_state() {
  file.reset_error_state();
  state &= ~MD_STATE_ERROR;
  return 0;
}

int mapped_data::close() {
  auto_mutex hold(&lock);
  const dll_control_s* app = support::app();
  // The log entry comes first because it needs the name, the state and the counters that are reset
  // further down.
  if ((app->flags & md_detail::APP_EDIT_LOG) && (state & MD_MAP_EDIT_LOG) && current_name[0] != 0) {
    char elapsed[64] = {};
    date::seconds_to_time(static_cast<int>(md_detail::now_seconds() - time_opened), elapsed);
    std::string text = edits_since_save != 0 ? "** Abandoned Changes **  " : "";
    text += "Total Edit Time: " + std::string(elapsed) + ", Total Edits: " + std::to_string(total_edits);
    file::edit_log_add_transaction(current_name, "close", text.c_str());
  }
  // A handle that was given to the document is only forgotten, not closed; it stays with whoever
  // supplied it.
  if (!(state & MD_STATE_GIVEN_HANDLE)) {
    if (file.is_file_open()) file.close();
    if ((app->flags & md_detail::APP_OPEN_STATUS) && (state & MD_MAP_OPEN_STATUS) && !source_name.empty())
      file::reset_file_open_status(source_name.c_str());
  } else {
    file.handle = INVALID_HANDLE_VALUE;
  }
  file.handle = INVALID_HANDLE_VALUE;
  file.file_name[0] = 0;
  source_name.clear();
  // Points at the buffer just emptied, so is_untitled() answers 1 from here on.
  current_name = file.file_name;
  folder_override.clear();
  working_file.destroy();
  working_memory.release();
  working_in_memory = false;
  side_file.destroy();
  journal_file.destroy();
  lines.clear();
  change_log.forget();
  lines.shrink_to_fit();
  has_table = false;
  free_small.clear();
  free_large.clear();
  source_cache.clear();
  source_cache.shrink_to_fit();
  source_cache_size = 0;
  source_image.unmap();
  for (auto& list : dirty) list = dirty_list_s{};
  undo_list.clear();
  undo_position = 0;
  working_end = side_end = side_pending_at = 0;
  side_pending.clear();
  mapped_end = 0;
  reference_objects.reset();  // they point into the text that is gone
  line_count = 0;
  longest_line = 0;
  // Cleared only now, as the tests above still needed its flags.
  state = 0;
  edits_since_save = 0;
  return 0;
}

int mapped_data::init_control() {
  time_opened = md_detail::now_seconds();
  // Called for its side effect: the setting is read and remembered now, and the answer is not
  // used.
  md_detail::no_memory_image();
  return 0;
}

// Only reserves room, so the table starts with no lines; a capacity of zero or less reserves 1170.
int mapped_data::init_mac(int capacity) {
  try {
    lines.clear();
    change_log.forget();
    lines.reserve(capacity > 0 ? static_cast<size_t>(capacity) : 1170);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  has_table = true;
  line_count = 0;
  return 0;
}

int mapped_data::is_untitled() const { return current_name == nullptr || current_name[0] == 0 ? 1 : 0; }

int mapped_data::is_empty() const {
  if (line_count == 0) return 1;
  // A single line without characters also counts as empty. The mask is needed because the length
  // word carries other bits too.
  return line_count == 1 && (lines[0].length & MD_COUNT_MASK) == 0 ? 1 : 0;
}

// Outside mode 1 the place just past the last line is accepted as well. With 10 lines, 9 is always
// fine, 10 only when the mode is not 1, and 11 never.
int mapped_data::is_line_range_ok(int line, int mode) const {
  if (line >= 0 && line < line_count) return 1;
  return line == line_count && line >= 0 && mode != 1 ? 1 : 0;
}

// The answer is the number of such lines, not just 0 or 1.
int mapped_data::does_file_contain_unicode() const {
  int n = 0;
  for (int i = 0; i < line_count; ++i)
    if (lines[static_cast<size_t>(i)].line_flags & (MD_LINE_WIDE | MD_LINE_BIG_ENDIAN)) ++n;
  return n;
}

int mapped_data::set_owner_id(const char* id) {
  file.set_owner_id(id ? id : "");
  return 0;
}

// No size is passed, so the buffer must have room for the longest name and its terminator.
int mapped_data::get_filename(char* buffer) {
  if (buffer == nullptr) return ERROR_PARAMETER;
  if (is_untitled()) {
    if (untitled_number != 0)
      std::snprintf(buffer, 64, "Untitled: %u", untitled_number);
    else
      std::strcpy(buffer, "(untitled)");
    return 0;
  }
  const char* slash = std::strrchr(current_name, '/');
  const char* back = std::strrchr(current_name, '\\');
  // The later of the two separators wins, so a path mixing both kinds is still cut at its last
  // one.
  if (back > slash) slash = back;
  std::strcpy(buffer, slash ? slash + 1 : current_name);
  return 0;
}

int mapped_data::get_qualified_filename(char* buffer) {
  if (buffer == nullptr) return ERROR_PARAMETER;
  std::strcpy(buffer, current_name ? current_name : "");
  return 0;
}

int mapped_data::get_path(char* buffer) {
  if (buffer == nullptr) return ERROR_PARAMETER;
  // The override is copied as it stands, with no separator added, whereas a folder cut from the
  // name below keeps its trailing one. A name without a folder gives an empty string.
  if (!folder_override.empty()) {
    std::strcpy(buffer, folder_override.c_str());
    return 0;
  }
  std::string name = current_name ? current_name : "";
  const size_t cut = name.find_last_of("/\\");
  std::strcpy(buffer, cut == std::string::npos ? "" : name.substr(0, cut + 1).c_str());
  return 0;
}

int mapped_data::get_file_encoding(char* text) {
  const uint64_t encoding = state & MD_STATE_ENCODING_MASK;
  if (text != nullptr) {
    // The wide character bit is left out of the wording but stays in the returned number, so the
    // two can differ.
    const uint64_t bits = encoding & ~MD_STATE_WIDE_CHARACTERS;
    if (bits == 0)
      std::strcpy(text, "no encoding");
    else if (bits & MD_STATE_ENCODING_UTF_8)
      std::strcpy(text, "UNICODE (UTF-8)");
    else if (bits & MD_STATE_ENCODING_BIG_ENDIAN)
      std::strcpy(text, "UNICODE (Big Endian)");
    else
      std::strcpy(text, "UNICODE");
  }
  return static_cast<int>(encoding >> 44);
}
