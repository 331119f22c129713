// folder: bulk operations on the selected entries of a listing: testing,
// opening and closing, deleting, sending to the Trash, and copying to
// another folder under the overwrite rules.
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_wide.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/files/file_copy.h"
#include "FrameWork/Support/files/file_directory.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/files/folder_list_detail.h"
#include "FrameWork/Support/strings/xstring.h"
#include "Platform/win_error.h"

namespace {

using folder_detail::ATTRIBUTE_DIRECTORY;
// Base of the statuses that carry a Windows error in their low 16 bits; FILE_WINDOWS | 2 is "file
// not found".
constexpr int FILE_WINDOWS = ERROR_FILE | ERROR_CT_WINDOWS;

using folder_detail::ticks_of;

// Runs until both texts have ended. A shorter text meets its terminator against a character and
// returns there, so neither is read past its end.
bool same_without_case(const char* a, const char* b) {
  for (; *a != 0 || *b != 0; ++a, ++b)
    if (xString::ansi_lower(static_cast<unsigned char>(*a)) != xString::ansi_lower(static_cast<unsigned char>(*b)))
      return false;
  return true;
}

// Only the top byte of the first form is compared, so the lower 24 bits may vary. The callers hand
// the answer back unchanged.
bool is_cancel(int answer) { return (static_cast<uint32_t>(answer) & 0xFF000000u) == 0x82000000u || answer == 2; }

// Falls back to the whole name when no file part can be taken from it.
std::string file_part(const char* name) {
  char part[4096];
  if (file::get_filename(name, part, sizeof(part)) < 0) return name;
  return part;
}

// The one-item search that tells whether a destination exists. A cloud
// folder's listing is the whole folder in the servlet's order, so there the
// entry of the name is looked for among them.
bool find_one(const std::string& name, WIN32_FIND_DATAA* data) {
  if (!file::is_file_cloud(name.c_str())) {
    HANDLE find = file::wapi_find_first_file(name.c_str(), data);
    if (find == INVALID_HANDLE_VALUE) return false;
    // The first match is enough, and its data is already in the caller's record, so the search is
    // closed at once.
    file::wapi_find_close(find);
    return true;
  }
  const std::string wanted = file_part(name.c_str());
  HANDLE find = file::find_first_file(name.c_str(), data);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool found = false;
  // The first entry is already loaded, so it is compared before another is fetched. A match ends
  // the loop before the next fetch, which leaves the matching entry's size and times in `data` for
  // the callers.
  do {
    found = same_without_case(data->cFileName, wanted.c_str());
  } while (!found && file::find_next_file(find, data));
  file::find_close(find);
  return found;
}

// A plain file of that name counts as no folder, because the directory attribute is required as
// well.
bool folder_exists(const std::string& path) {
  if (file::is_file_cloud(path.c_str())) {
    uint32_t attributes = 0;
    return file::get_file_attributes(path.c_str(), &attributes) >= 0 && (attributes & ATTRIBUTE_DIRECTORY);
  }
  platform::file_status status;
  return file::wapi_get_file_status(path.c_str(), &status) && (status.attributes & ATTRIBUTE_DIRECTORY);
}

std::string error_text(int code) {
  char text[support::RESULT_TEXT_SIZE];
  text[0] = 0;
  support::translate_formatted_error_code(code, text, 0);
  return text;
}

}  // namespace

// Callers start `last` at -1 so that 0 percent is reported too. With 1000 entries, indexes 0 to 9
// all give 0 and cause one update. An empty listing returns before the division.
void folder::report_percentage(int index, int* last) {
  if (progress == nullptr || count() == 0) return;
  int percentage = index * 100 / count();
  if (percentage != *last) {
    *last = percentage;
    progress_seam::update(progress, percentage);
  }
}

// Tries each selected entry by opening and closing it again. The result is the number of failures;
// the reason for each stays in the entry's status.
int folder::check_status(int open_mode, uint32_t mask) {
  int failures = 0;
  int last = -1;
  for (int i = 0; i < count(); ++i) {
    report_percentage(i, &last);
    folder_file_s* item = entry(i);
    if (!selected(*item, mask)) continue;
    // The two parts are simply joined, so base_path has to bring its own closing delimiter. The
    // other operations here build their source names the same way.
    std::string name = std::string(base_path) + item->name;
    int result = 0;
    HANDLE handle = file::open(name.c_str(), open_mode | file::FO_NO_ERROR_REPORT, &result);
    if (handle != INVALID_HANDLE_VALUE) file::close(handle);
    // A failed open that left no negative result still gets a negative status, so that it is
    // counted below.
    item->status = handle != INVALID_HANDLE_VALUE ? 0 : (result < 0 ? result : FILE_WINDOWS | 2);
    if (item->status < 0) ++failures;
  }
  return failures;
}

// The handles stay in the entries until close_files releases them. The result is a count of
// failures, or ERROR_CONDITION when a selected entry is already open.
int folder::open_files(int open_mode, uint32_t mask) {
  int failures = 0;
  int last = -1;
  for (int i = 0; i < count(); ++i) {
    report_percentage(i, &last);
    folder_file_s* item = entry(i);
    if (!selected(*item, mask)) continue;
    if (item->handle != INVALID_HANDLE_VALUE) {
      mb::internal("folder::open_files", 1, ERROR_CONDITION);
      // Entries opened earlier in this loop keep their handles, so the caller still has to run
      // close_files.
      return ERROR_CONDITION;
    }
    std::string name = std::string(base_path) + item->name;
    int result = 0;
    item->handle = file::open(name.c_str(), open_mode | file::FO_NO_ERROR_REPORT, &result);
    if (item->handle == INVALID_HANDLE_VALUE) {
      item->status = result < 0 ? result : FILE_WINDOWS | 2;
      ++failures;
    } else {
      item->status = 0;
    }
  }
  return failures;
}

// Use a mask that covers the entries that were opened; an open entry outside it keeps its handle.
// Entries that are not open are passed over, so a second call does no harm.
int folder::close_files(uint32_t mask) {
  int last = -1;
  for (int i = 0; i < count(); ++i) {
    report_percentage(i, &last);
    folder_file_s* item = entry(i);
    if (item->handle == INVALID_HANDLE_VALUE || !selected(*item, mask)) continue;
    if (file::close(item->handle) < 0) mb::internal("file::close", 1, ERROR_FILE);
    // Reset even when closing failed, so that the handle is not closed twice and open_files
    // accepts the entry again.
    item->handle = INVALID_HANDLE_VALUE;
  }
  return 0;
}

int folder::delete_files(uint32_t mask) {
  int failures = 0;
  int last = -1;
  for (int i = 0; i < count(); ++i) {
    report_percentage(i, &last);
    folder_file_s* item = entry(i);
    if (!selected(*item, mask)) continue;
    std::string name = std::string(base_path) + item->name;
    // The last error is read right after the failing call, before another call can replace it. The
    // mask keeps its upper bits out of the error class in FILE_WINDOWS.
    item->status = file::wapi_delete_file(name.c_str()) ? 0 : FILE_WINDOWS | static_cast<int>(win_error::get_last() & 0xFFFF);
    if (item->status != 0) ++failures;
  }
  return failures;
}

// Runs one shell operation per entry rather than one for the whole list, so that each entry gets a
// status of its own and a failure does not stop the rest.
int folder::recycle_files(uint32_t mask) {
  int failures = 0;
  int last = -1;
  for (int i = 0; i < count(); ++i) {
    report_percentage(i, &last);
    folder_file_s* item = entry(i);
    if (!selected(*item, mask)) continue;
    std::string names = std::string(base_path) + item->name;
    // pFrom is a list that ends at an empty name. Without the extra zeros the reader would step
    // past the single name into memory beyond it.
    names.append(2, '\0');
    file::shell_operation_s operation{};
    operation.wFunc = file::SHELL_FO_DELETE;
    operation.pFrom = names.c_str();
    // SHELL_FOF_ALLOWUNDO is what sends the file to the Trash; without it wapi_shell_operation
    // deletes the file for good.
    operation.fFlags = static_cast<uint16_t>(file::SHELL_FOF_ALLOWUNDO | file::SHELL_FOF_NOCONFIRMATION |
                                             file::SHELL_FOF_NOERRORUI | file::SHELL_FOF_SILENT);
    int result = file::wapi_shell_operation(&operation);
    if (operation.fAnyOperationsAborted) item->status = ERROR_FILE | ERROR_CT_WINDOWS | 0x00100002;
    else item->status = result != 0 ? FILE_WINDOWS | (result & 0xFFFF) : 0;
    if (item->status != 0) ++failures;
  }
  return failures;
}

// First half of a two-step copy: it records each selected entry that already exists at the
// destination. The caller then sets `approve` in the records and passes the same options to
// copy_files. Names are joined directly, so `destination` needs its closing delimiter.
int folder::overwite_test(const char* destination, uint32_t mask, folder_options_s* options) {
  if (destination == nullptr) return ERROR_PARAMETER;
  for (int i = 0; i < count(); ++i) {
    folder_file_s* item = entry(i);
    if (progress != nullptr) {
      progress_seam::set_message(progress, "Collecting %d of %d", i, count());
      progress_seam::set_submessage(progress, "%s", file_part(item->name).c_str());
      int answer = progress_seam::update(progress, i * 100 / count());
      // On a cancel the count and the list cover only the entries reached so far.
      if (is_cancel(answer)) return answer;
    }
    if (!selected(*item, mask)) continue;
    WIN32_FIND_DATAA found;
    if (!find_one(std::string(destination) + item->name, &found)) continue;
    if (options == nullptr) continue;
    // Conflicts are counted even when the caller gave no list to hold them.
    ++options->count;
    if (options->list == nullptr) continue;
    mem_acd_s* list = options->list;
    // The list is allocated at the first conflict only. may_copy relies on this: a list still
    // unallocated means that nothing stood in the way.
    if (!mem::is_allocated(list)) {
      int result = mem::alloc(list, sizeof(folder_overwrite_s), "owm", "folder",
                              4096 / static_cast<int>(sizeof(folder_overwrite_s)), 0);
      if (result < 0) return result;
      list->used = 0;
    }
    // Grows ahead of need: with 10 records allocated, it does so at 8 used. This comes before the
    // record's address is taken, since growing may move the block.
    if (list->used + 2 >= list->allocated) {
      int result = mem::realloc(list, 2);
      if (result < 0) return result;
    }
    folder_overwrite_s* record = static_cast<folder_overwrite_s*>(list->pointer) + list->used++;
    // Not approved until the caller says so; copy_files skips a record left at 0.
    record->approve = 0;
    // Points into the listing instead of copying the text, so the entries must stay in place until
    // copy_files has run.
    record->source_name = item->name;
    record->source_modified = item->modified_time;
    // Widened before the shift, which would be undefined on 32 bits. A high part of 1 and a low
    // part of 5 give 4294967301.
    record->source_size = (uint64_t(item->size_high) << 32) | item->size_low;
    record->destination_modified = found.ftLastWriteTime;
    record->destination_size = (uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
  }
  return 0;
}

namespace {

// The overwrite rule of one file: true when it is to be copied.
bool may_copy(const folder_file_s& item, const std::string& target, const folder_options_s& options) {
  if (options.list != nullptr && mem::is_allocated(options.list)) {
    const folder_overwrite_s* records = static_cast<const folder_overwrite_s*>(options.list->pointer);
    // The names are matched by address, not by text, so the list only fits the listing that
    // overwite_test ran on. An entry without a record had no conflict and is copied.
    for (int i = 0; i < options.list->used; ++i)
      if (records[i].source_name == item.name) return records[i].approve != 0;
    return true;
  }
  if (options.list != nullptr) return true;
  // Without a list the destination is looked up now, and the two flags decide.
  WIN32_FIND_DATAA found;
  if (!find_one(target, &found)) return true;
  if (options.overwrite != 0 && options.newer_only == 0) return true;
  // newer_only outranks overwrite, and with neither set an existing file is kept. Equal times do
  // not count as newer, so a second run leaves files with unchanged times alone.
  return options.newer_only != 0 && ticks_of(found.ftLastWriteTime) < ticks_of(item.modified_time);
}

}  // namespace

namespace {

// The progress texts of one copied item; the window's answer.
int copy_progress(::progress* window, const folder_file_s& item, int index, int total) {
  if ((item.attributes & ATTRIBUTE_DIRECTORY) != 0) {
    progress_seam::set_message(window, "Item %d of %d", index, total);
  } else {
    char size[64];
    xString::int_to_binary_units(item.size_low, size, 0);
    progress_seam::set_message(window, "Item %d of %d (%s)", index, total, size);
  }
  progress_seam::set_submessage(window, "%s", file_part(item.name).c_str());
  // The caller is inside its loop over the entries, so `total` is at least 1 here.
  return progress_seam::update(window, index * 100 / total);
}

// Makes the destination's folder when it is missing, logging it. 0, or the
// failure (logged as well).
int make_target_folder(class log* log, const char* folder) {
  if (folder_exists(folder)) return 0;
  if (log != nullptr) log->add_message(1, "Creating Folder \"%s\"", folder);
  int made = file::create_directory_path(folder);
  if (made != 0 && log != nullptr) log->add_message(4, "   Error: %s", error_text(made).c_str());
  return made;
}

}  // namespace

// Returns 0 even when single files fail: the outcome of each is in its `copied` and `copy_error`.
// Other results are ERROR_PARAMETER for a null destination and the progress window's cancel
// answer.
int folder::copy_files(const char* destination, uint32_t mask, folder_options_s* given) {
  if (destination == nullptr) return ERROR_PARAMETER;
  // Without given options all fields are zero: no list, no overwriting, so only files missing at
  // the destination are copied.
  folder_options_s none{};
  const folder_options_s& options = given != nullptr ? *given : none;
  // The folder handled last. Neighbouring files mostly share one, and remembering it saves a
  // lookup of the destination folder for each file.
  std::string last_folder;
  for (int i = 0; i < count(); ++i) {
    folder_file_s* item = entry(i);
    if (progress != nullptr) {
      int answer = copy_progress(progress, *item, i, count());
      // Files copied before the cancel stay at the destination.
      if (is_cancel(answer)) return answer;
    }
    if (!selected(*item, mask)) continue;
    std::string target = std::string(destination) + item->name;
    // A directory entry has no content to copy; the files in it are copied only if they are
    // entries themselves.
    if (item->attributes & ATTRIBUTE_DIRECTORY) {
      if (log != nullptr) log->add_message(1, "Creating Folder \"%s\"", target.c_str());
      file::create_directory_path(target.c_str());
      continue;
    }
    char target_folder[4096];
    // Right under a URL's root the folder part is the root, given with ERROR_EOD.
    const int found = file::get_path(target.c_str(), target_folder, sizeof(target_folder));
    // Gives the comparison below an empty text rather than whatever the buffer holds after a
    // failure.
    if (found < 0 && found != ERROR_EOD) target_folder[0] = 0;
    if (!same_without_case(target_folder, last_folder.c_str())) {
      last_folder = target_folder;
      int made = make_target_folder(log, target_folder);
      if (made != 0) {
        // The field has 16 bits, so only the low half of the code is kept; the log gets the text
        // of the full code.
        item->copy_error = static_cast<uint16_t>(made & 0xFFFF);
        continue;
      }
    }
    if (log != nullptr) log->add_message(1, "Copying \"%s\"", item->name);
    if (!may_copy(*item, target, options)) continue;
    int result = file::copy_file((std::string(base_path) + item->name).c_str(), target.c_str());
    if (result == 0) {
      item->copied = 1;
    } else {
      item->copy_error = static_cast<uint16_t>(result & 0xFFFF);
      if (log != nullptr) log->add_message(4, "   Error: %s", error_text(result).c_str());
    }
  }
  return 0;
}
