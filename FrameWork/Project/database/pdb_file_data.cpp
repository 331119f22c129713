// File data of project entries: time, size, type, access and open status
// refreshed from the disk, a folder listing and the open edit windows.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/database/pdb_text.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/folder_list.h"

namespace {

constexpr int WINDOWS_ACCESS_DENIED = 5;
constexpr int WINDOWS_SHARING_VIOLATION = 32;

int windows_code(int result) { return result & 0xFFFF; }

// The access bits of an entry after a failed access.
void set_access_error(pdb_entry_s* entry, int result) {
  entry->flags = (entry->flags & ~PDB_FLAG_ERROR_MASK) | PDB_FLAG_NO_ACCESS | (result & 0xFF);
}
void clear_access_error(pdb_entry_s* entry) { entry->flags &= ~(PDB_FLAG_ERROR_MASK | PDB_FLAG_NO_ACCESS); }

// Step 3: size and time from the listing when it holds the name, else from the file.
int read_size_and_time(pdb_entry_s* entry, const char* path, folder* listing) {
  if (listing && entry->name) {
    const int found = listing->find_entry_sorted(entry->name);
    if (found >= 0) {
      const folder_file_s* file = listing->entry(found);
      entry->size = file->size_low;
      entry->modified_time = file->modified_time;
      return 0;
    }
  }
  int result = file::get_modified_time(path, &entry->modified_time);
  if (result >= 0) result = file::get_size(path, &entry->size);
  return result;
}

// Step 4: the type from the extension, and from the content where the
// extension says too little.
void determine_type(pdb_entry_s* entry, const char* path) {
  const int by_extension = file_types::get_file_type_by_extension(path);
  entry->file_type = by_extension > 0 ? static_cast<uint32_t>(by_extension) : 0;
  if (entry->flags & PDB_FLAG_VIRTUAL) return;
  const bool edgar = (support::app()->flags & pdb_text::EDGAR_FILING_MODE) != 0;
  const uint32_t type = entry->file_type;
  const bool ask_content = edgar ? (type == FT_XML || type == FT_HTML || type == 0) : (type == FT_XML || type == 0);
  if (!ask_content) return;
  const int by_content = file_types::get_file_type(path, nullptr);
  if (by_content > 0) entry->file_type = static_cast<uint32_t>(by_content);
}

// The open status when a write probe meets a sharing violation.
void judge_shared(pdb_entry_s* entry, const char* path) {
  auto* manager = static_cast<edit_manager*>(support::app()->edit_manager);
  if (edit_manager::is_valid_class(manager) && manager->find_entry(path) >= 0) {
    std::snprintf(entry->status_description, sizeof entry->status_description, "Open (locally)");
    clear_access_error(entry);
    return;
  }
  file::file_status_s status{};
  const char* user = "";
  if (file::get_file_open_status(path, &status) == 0) {
    user = status.user_short_name && status.user_short_name[0] ? status.user_short_name
                                                               : (status.user_full_name ? status.user_full_name : "");
  }
  entry->flags = (entry->flags & ~PDB_FLAG_ERROR_MASK) | PDB_FLAG_NO_ACCESS | PDB_FLAG_OPEN_ELSEWHERE;
  if (user[0]) std::snprintf(entry->status_description, sizeof entry->status_description, "Open (%s)", user);
  else entry->status_description[0] = 0;
}

// Step 6: the open status from probes for writing and then reading.
void probe_open_status(pdb_entry_s* entry, const char* path) {
  entry->flags &= ~PDB_FLAG_READ_ONLY;
  entry->status_description[0] = 0;
  int result = file::get_file_open_status(path, file::FO_WRITE);
  if (result == 0) {
    clear_access_error(entry);
    return;
  }
  if (windows_code(result) == WINDOWS_ACCESS_DENIED) {
    result = file::get_file_open_status(path, file::FO_READ);
    if (result == 0) {
      entry->flags |= PDB_FLAG_READ_ONLY;
      clear_access_error(entry);
      return;
    }
  }
  if (windows_code(result) == WINDOWS_SHARING_VIOLATION) judge_shared(entry, path);
  else set_access_error(entry, result);
}

}  // namespace

int pdb_class::update_file_data(pdb_entry_s* target, folder* listing, int quick, int retype) {
  if (target == nullptr) return ERROR_PARAMETER;
  // Step 1: a title placeholder has no file.
  if (get_placeholder_type(target->name) == static_cast<int>(PDB_FLAG_TITLE_PLACEHOLDER)) {
    target->flags = (target->flags & ~(PDB_FLAG_PLACEHOLDER_MASK | PDB_FLAG_ERROR_MASK | PDB_FLAG_NO_ACCESS)) |
                    PDB_FLAG_TITLE_PLACEHOLDER;
    return 0;
  }
  char path[PDB_PATH_SIZE];
  get_qualified_filename(target->name ? target->name : "", path);
  target->flags &= ~(PDB_FLAG_ERROR_MASK | PDB_FLAG_PLACEHOLDER_MASK | PDB_FLAG_NO_ACCESS);
  if (!(target->flags & PDB_FLAG_VIRTUAL)) {
    const int result = read_size_and_time(target, path, listing);
    if (pdb_text::is_severe(result)) return result;
    if (result < 0) set_access_error(target, result);
  }
  if (target->file_type == 0 || retype) determine_type(target, path);
  if (quick) return 0;
  probe_open_status(target, path);
  return 0;
}

int pdb_class::update_project_file_data(const char* file_name) {
  const bool all = file_name == nullptr || file_name[0] == 0;
  const auto name_part = [](const char* path) {
    const char* cut = std::strrchr(path, '/');
    const char* back = std::strrchr(path, '\\');
    if (back && (!cut || back > cut)) cut = back;
    return std::string_view(cut ? cut + 1 : path);
  };
  int changed = 0;
  for (int i = 0; i < entries.used; ++i) {
    pdb_entry_s* e = entry(i);
    if (!all && !(e->name && pdb_text::equal_nc(name_part(e->name), name_part(file_name)))) continue;
    pdb_entry_s before;
    std::memcpy(&before, e, sizeof before);  // padding too, for the comparison
    const int result = update_file_data(e, nullptr, 0, 1);
    if (pdb_text::is_severe(result)) return result;
    if (std::memcmp(&before, e, sizeof before) != 0) ++changed;
  }
  return changed;
}
