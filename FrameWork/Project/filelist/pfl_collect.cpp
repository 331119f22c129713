// Filling the file list from a project: the entry filters, the path of each
// entry, the open test (kept open in keep-open mode), the look-up of files
// open on the desktop, and their close-and-reopen after message 2003; also
// the shared documents of open_as_edit_access and the upload data written
// back into the project.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <thread>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Project/filelist/pfl_class.h"
#include "FrameWork/Project/filelist/pfl_strings.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

// Turns project entries into list entries and settles who holds each file. Both fillers filter the
// entries, work out a path and hand it to append_one, which tries to open the file, sorts a
// failure into desktop, locked or failed, and inserts the snapshot. The bits of all entries are
// merged into status, and close_and_reopen reads that sum to decide whether desktop files can be
// closed and taken over. Later, open_as_edit_access maps the listed files and update_pdb_lu_data
// carries upload results back by project index.
constexpr uint32_t COLLECT_WINDOWS_SHARING_VIOLATION = 32;
constexpr uint32_t COLLECT_PLACEHOLDER_MASK = 0x0F000000;
// Wider than the mask above by one bit, 0x00200000: a selection skips such entries, while
// append_list leaves them to its own virtual test.
constexpr uint32_t COLLECT_PLACEHOLDER_OR_VIRTUAL = 0x0F200000;
constexpr uint32_t COLLECT_FILE_STATUS_MASK = 0x1FF;
constexpr uint32_t COLLECT_FILE_STATUS_FAILED = 0x100;
constexpr uint32_t COLLECT_DESKTOP_PAUSE_MS = 100;

void collect_real_pause(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
// One pointer for the whole process, so a replacement applies to every list until it is reset.
void (*collect_pause_in_force)(uint32_t) = collect_real_pause;

edit_manager* collect_desktop() {
  auto* manager = static_cast<edit_manager*>(support::app()->edit_manager);
  // The pointer from the application record is checked before use; null tells the fillers to
  // refuse, as desktop files could not be recognised.
  return edit_manager::is_valid_class(manager) ? manager : nullptr;
}

// The desktop bits of a path: 0x1 when a document of it is open in an edit
// window, with 0x10000 when that document has changes.
uint32_t collect_desktop_status(const char* path) {
  edit_manager* manager = collect_desktop();
  if (manager == nullptr || path == nullptr || path[0] == 0) return 0;
  const int index = manager->find_entry(path);
  if (index < 0) return 0;
  mapped_data* document = manager->get_mapped_data(index);
  // An unchanged open document gives 0x1 and a changed one 0x10001.
  return (document != nullptr && document->change_counter != 0) ? (PFL_OPEN_DESKTOP | PFL_OPEN_MODIFIED)
                                                                 : PFL_OPEN_DESKTOP;
}

// Opens a path for exclusive access; the handle or -1, with the Windows
// error code (20 bits) in *code.
HANDLE collect_open_exclusive(const char* path, bool write, uint32_t* code) {
  int result = 0;
  HANDLE handle = file::open(path, write ? file::FO_WRITE : file::FO_READ, &result);
  *code = handle == INVALID_HANDLE_VALUE ? static_cast<uint32_t>(result) & 0xFFFFF : 0;
  if (handle == INVALID_HANDLE_VALUE && *code == 0) *code = static_cast<uint32_t>(result) & 0xFF;
  return handle;
}

// The size and time of an open file into the project entry.
void collect_refresh_project_entry(HANDLE handle, pdb_entry_s* source) {
  uint32_t size = 0;
  // Each value is replaced only when its query succeeds; otherwise the project keeps what it had.
  if (file::get_size(handle, &size) >= 0) source->size = size;
  FILETIME time{};
  if (file::get_modified_time(handle, &time, 1) >= 0) source->modified_time = time;
}

// Step 4 of opening: the error recorded; bits are 0x2 for a lock and 0x4
// for any other failure.
uint32_t collect_record_failure(uint32_t code, uint32_t* file_status) {
  // The code has to fit the low byte of the file status. Code 32 gives 0x120 and PFL_LOCKED; code
  // 1224 is dropped, giving 0x100 and PFL_OPEN_FAILED.
  if (code > 255) code = 0;
  *file_status |= COLLECT_FILE_STATUS_FAILED | code;
  return code == COLLECT_WINDOWS_SHARING_VIOLATION ? PFL_LOCKED : PFL_OPEN_FAILED;
}

}  // namespace

void pfl_set_pause(void (*pause_ms)(uint32_t)) { collect_pause_in_force = pause_ms != nullptr ? pause_ms : collect_real_pause; }

bool pfl_class::passes_filters(const void* project_entry) const {
  const auto* source = static_cast<const pdb_entry_s*>(project_entry);
  // One shared bit is enough to pass. Member and type filters must both agree, while the types are
  // alternatives to each other.
  if ((filter_flags & PFL_FILTER_MEMBER) && (source->member_flags & member_filter) == 0) return false;
  // set_type_filter fills from slot 0, so an empty first slot means that no type was asked for.
  if (type_filter[0] != 0) {
    for (uint32_t type : type_filter)
      if (type != 0 && type == source->file_type) return true;
    return false;
  }
  return true;
}

// Builds one entry from project entry `index`, opens its path when asked
// and appends it.
int pfl_class::append_one(pdb_class* project, int index, const char* path, bool open_it) {
  pdb_entry_s* source = project->entry(index);
  pfl_entry_s entry{};
  // Zeroing leaves a null handle, but close_and_reopen looks for INVALID_HANDLE_VALUE to find
  // files that are not held.
  entry.handle = INVALID_HANDLE_VALUE;
  entry.file_status = source->flags & COLLECT_FILE_STATUS_MASK;
  if (open_it) {
    uint32_t code = 0;
    HANDLE handle = collect_open_exclusive(path, (filter_flags & PFL_OPEN_WRITE) != 0, &code);
    if (handle != INVALID_HANDLE_VALUE) {
      // Done before the fields are copied below, so the snapshot shows the size and time on disk
      // rather than the project's older values.
      collect_refresh_project_entry(handle, source);
      if (filter_flags & PFL_KEEP_OPEN) entry.handle = handle;
      else file::close(handle);
      entry.open_status = collect_desktop_status(path);
    } else {
      if (code == COLLECT_WINDOWS_SHARING_VIOLATION) {
        entry.open_status = collect_desktop_status(path);
        // A file locked by our own desktop is no failure. Code 32 with an edit window ends as 0x1
        // and without one as 0x2; code 5 ends as 0x4.
        if (entry.open_status != 0) code = 0;
      }
      if (code != 0 || entry.open_status == 0) entry.open_status = collect_record_failure(code, &entry.file_status);
    }
  }
  entry.name = source->name;
  // The path is the caller's stack buffer and the other texts belong to the project; insert_entry
  // copies them all, so lending them is enough.
  entry.path = const_cast<char*>(path);
  entry.modified = source->modified_time;
  entry.size = static_cast<int32_t>(source->size);
  entry.file_type = source->file_type;
  entry.document_type = source->document_type;
  entry.description = source->description;
  entry.comment = source->comment;
  entry.edit_status = source->edit_status;
  entry.member_flags = source->member_flags;
  entry.switches = source->switches;
  entry.upload_size = source->upload_size;
  entry.upload_modified = source->upload_time;
  entry.server_time = source->server_time;
  entry.project_index = index;
  entry.link_index = -1;
  const int result = insert_entry(&entry, -1);
  if (result < 0) {
    // The table did not take the entry, so nothing else would close this handle.
    if (entry.handle != INVALID_HANDLE_VALUE) file::close(entry.handle);
    return result;
  }
  // The inner cast stops sign extension: a size of 3000000000 is held as -1294967296 and still
  // adds 3000000000.
  total_size += static_cast<uint64_t>(static_cast<uint32_t>(entry.size));
  // One locked file among desktop files makes the low byte 0x3, which is enough to rule out the
  // close-and-reopen step.
  status |= entry.open_status;
  return 0;
}

int pfl_class::append_list(pdb_class* project, pv_xa_entry_s*) {
  if (collect_desktop() == nullptr) {
    mb::internal("pfl_class::append_list", 1, -1);
    return ERROR_CONDITION;
  }
  if (project == nullptr) return ERROR_SOFT;
  const int total = project->entry_count();
  for (int index = 0; index < total; ++index) {
    pdb_entry_s* source = project->entry(index);
    // 1. to 3.
    if (source->flags & COLLECT_PLACEHOLDER_MASK) continue;
    if (!passes_filters(source)) continue;
    // 4.
    if (progress_display != nullptr) {
      // The division is sound because an empty project never enters the loop.
      progress_display->update(index * 100 / total);
      progress_display->set_submessage("Checking %s...", source->name ? source->name : "");
    }
    char path[PDB_PATH_SIZE] = "";
    project->get_qualified_filename(source->name ? source->name : "", path);
    // Virtual entries are listed but not opened.
    const bool open_it = !(filter_flags & PFL_NO_OPEN_TEST) && !(source->flags & PDB_FLAG_VIRTUAL);
    // Entries added so far stay in the list with their handles, until close_all_handles or the
    // destructor lets them go.
    if (const int result = append_one(project, index, path, open_it); result < 0) return result;
  }
  return 0;
}

int pfl_class::create_list(pv_xa_entry_s* rows, int count) {
  if (collect_desktop() == nullptr) {
    mb::internal("pfl_class::create_list", 1, -1);
    return ERROR_CONDITION;
  }
  pdb_class* project = project::get_pdb_class();
  if (project == nullptr) return ERROR_SOFT;
  if (rows == nullptr) return count > 0 ? ERROR_PARAMETER : 0;
  // Rows are added to whatever the list already holds; unlike the form without arguments, nothing
  // is reset. A row given twice is listed twice, and an index outside the project is passed over
  // silently.
  for (int row = 0; row < count; ++row) {
    const int index = rows[row].index;
    if (index < 0 || index >= project->entry_count()) continue;
    pdb_entry_s* source = project->entry(index);
    if (source->flags & COLLECT_PLACEHOLDER_OR_VIRTUAL) continue;
    if (!passes_filters(source)) continue;
    char path[PDB_PATH_SIZE] = "";
    if (rows[row].flags & PV_XA_KIND_MASK) path[0] = 0;
    else if (rows[row].flags & PV_XA_NAME_IS_PATH) std::snprintf(path, sizeof path, "%s", source->name ? source->name : "");
    else project->get_qualified_filename(source->name ? source->name : "", path);
    const bool open_it = !(filter_flags & PFL_NO_OPEN_TEST) && !(rows[row].flags & PV_XA_NO_OPEN);
    if (const int result = append_one(project, index, path, open_it); result < 0) return result;
  }
  return 0;
}

int pfl_class::create_list() {
  // 1. The progress display is kept across the reset: it is set for this fill.
  progress* display = progress_display;
  // Has to run while the used count still stands, since it walks the used entries; with the count
  // at zero their handles would stay open.
  close_all_handles();
  progress_display = display;
  entry_block.used = 0;
  total_size = 0;
  status = 0;
  // 2.
  if (const int result = append_list(project::get_pdb_class(), nullptr); result < 0) return result;
  // 3. to 6.
  return close_and_reopen(project::get_pdb_class(), true);
}

int pfl_class::close_and_reopen_desktop_files(pdb_class* project) { return close_and_reopen(project, false); }

// Steps 3 to 6 of create_list; `closing_on_cancel` is create_list's own
// handling of Cancel and of a failed access.
int pfl_class::close_and_reopen(pdb_class* project, bool closing_on_cancel) {
  // 3. Some files open on the desktop, none changed, nothing else failed.
  if (!auto_close_to_open || !(filter_flags & PFL_KEEP_OPEN) || (status & 0xFF) != PFL_OPEN_DESKTOP ||
      (status & PFL_OPEN_MODIFIED))
    return 0;
  // Reached only when the low byte of status is exactly 0x1: 0x3 (a lock as well) and 0x10001
  // (unsaved changes) have already returned 0 without a question.
  if (project == nullptr) return ERROR_SOFT;
  // 4.
  const int answer = mb::query_yes_no_cancel(pfl_strings::module(), PFL_MESSAGE_CLOSE_DESKTOP_FILES);
  // No keeps the list as it is, with the desktop files listed but not held.
  if (answer == mb::IDNO) return 0;
  if (answer != mb::IDYES) {
    // create_list gives up its handles on Cancel; a caller of close_and_reopen_desktop_files keeps
    // them and must release them itself.
    if (closing_on_cancel) close_all_handles();
    return ERROR_CANCEL;
  }
  // 5.
  for (int i = 0; i < entry_block.used; ++i) {
    pfl_entry_s& entry = entries[i];
    // Files already held from the first pass are left alone, so their locks are never interrupted.
    if (entry.handle != INVALID_HANDLE_VALUE) continue;
    if (entry.access == nullptr) entry.access = new (std::nothrow) edit_access;
    if (entry.access == nullptr) {
      mb::internal("pfl_class::close_and_reopen_desktop_files", 1, -1);
      if (closing_on_cancel) close_all_handles();
      return ERROR_MEMORY;
    }
    entry.access->close_edit_window(entry.path, 0);
    // The window gets time to close before its access object goes, and a second wait follows
    // before the open, which would otherwise meet the desktop's own lock.
    collect_pause_in_force(COLLECT_DESKTOP_PAUSE_MS);
    delete entry.access;
    entry.access = nullptr;
    const bool known = entry.project_index >= 0 && entry.project_index < project->entry_count();
    pdb_entry_s* source = known ? project->entry(entry.project_index) : nullptr;
    // Starts again from the project's bits, so an error from the first attempt does not linger.
    entry.file_status = source != nullptr ? source->flags & COLLECT_FILE_STATUS_MASK : 0;
    collect_pause_in_force(COLLECT_DESKTOP_PAUSE_MS);
    uint32_t code = 0;
    HANDLE handle = collect_open_exclusive(entry.path, (filter_flags & PFL_OPEN_WRITE) != 0, &code);
    if (handle == INVALID_HANDLE_VALUE) {
      entry.file_status |= collect_record_failure(code, &entry.file_status);
      // Stops at the first file that cannot be taken. Handles gained so far are kept, and status
      // still has its desktop bit because step 6 is not reached.
      return 0;
    }
    entry.handle = handle;
    if (source != nullptr) {
      collect_refresh_project_entry(handle, source);
      entry.size = static_cast<int32_t>(source->size);
      entry.modified = source->modified_time;
    }
  }
  // 6.
  status &= ~0xFFu;
  return 0;
}

int pfl_class::open_as_edit_access(uint64_t flags) {
  int failures = 0;
  const int count = entry_block.used;
  for (int i = 0; i < count; ++i) {
    pfl_entry_s& entry = entries[i];
    if (progress_display != nullptr) {
      const int answer = progress_display->update(i * 100 / count);
      // A negative answer ends the run and is passed on; documents opened so far remain with their
      // entries.
      if (answer < 0) return answer;
      progress_display->set_submessage("File: %s", entry.name ? entry.name : "");
    }
    // An access object from an earlier call is used again. It stays with the entry until
    // close_all_handles deletes it.
    if (entry.access == nullptr) entry.access = new (std::nothrow) edit_access;
    if (entry.access == nullptr) {
      mb::internal("publish::open_as_edit_access", 1, -1);
      return ERROR_MEMORY;
    }
    int error = 0;
    entry.document = entry.access->access_file(entry.path, &error, flags);
    if (entry.document == nullptr) {
      // Only the low byte is replaced: 0x120 with error 5 becomes 0x105.
      entry.file_status = (entry.file_status & ~0xFFu) | (static_cast<uint32_t>(error) & 0xFF);
      entry.open_status |= PFL_OPEN_FAILED;
      ++failures;
    }
  }
  // One bad file does not stop the rest. The top bit makes the result negative and the low bits
  // hold the count: three failures give 0x80000003.
  return failures == 0 ? 0 : static_cast<int>(0x80000000u | static_cast<uint32_t>(failures));
}

int pfl_class::update_pdb_lu_data() {
  pdb_class* project = project::get_pdb_class();
  if (project == nullptr) return 0;
  int counted = 0;
  for (int i = 0; i < entry_block.used; ++i) {
    const pfl_entry_s& entry = entries[i];
    if (!entry.uploaded) continue;
    // Counted before the index test, so an uploaded file without a project entry still marks the
    // project as changed.
    ++counted;
    if (entry.project_index < 0 || entry.project_index >= project->entry_count()) continue;
    // Found by position, not by name, so the project's entries must keep their order between the
    // fill and this call.
    pdb_entry_s* target = project->entry(entry.project_index);
    target->upload_size = entry.upload_size;
    target->upload_time = entry.upload_modified;
    target->server_time = entry.server_time;
  }
  // Raised once per call, however many files were uploaded.
  if (counted > 0) ++project->change_counter;
  return 0;
}
