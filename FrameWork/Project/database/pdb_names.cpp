// Names of the project database: stored and qualified names of entries and
// dependency records, the base folder and its scope, and renaming an entry
// with or without its file.
#include <cstring>
#include <string>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/database/pdb_text.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/files/file_copy.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"

namespace {

bool is_delimiter(char c) { return c == '/' || c == '\\'; }

// The folder part of a path, up to and with its last delimiter.
std::string folder_of(const std::string& path) {
  // "C:/work/a.htm" gives "C:/work/"; a bare "a.htm" gives an empty folder.
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// out must have room for PDB_PATH_SIZE bytes. A longer text is cut to fit, still terminated, and
// the result is 0 all the same.
int copy_out(const std::string& text, char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  const size_t length = std::min(text.size(), static_cast<size_t>(PDB_PATH_SIZE - 1));
  std::memcpy(out, text.data(), length);
  out[length] = 0;
  return 0;
}

}  // namespace

int pdb_class::set_project_filename(const char* name) {
  if (name == nullptr || name[0] == 0) {
    current_name = "";
    return 0;
  }
  char* copy = caller_local_alloc_data_a(name, 0);
  // On failure the previous name stays in place.
  if (copy == nullptr) return ERROR_MEMORY;
  current_name = copy;
  return 0;
}

// The folder relative names resolve to, without a closing delimiter.
static std::string effective_folder(const pdb_class& database) {
  // An explicit base_path wins; without one the folder of the project file counts, so it follows
  // each set_project_filename.
  std::string folder = database.base_path;
  if (folder.empty()) {
    folder = folder_of(database.current_name ? database.current_name : "");
  }
  while (!folder.empty() && is_delimiter(folder.back())) folder.pop_back();
  return folder;
}

// A rooted name is copied unchanged. Any other is appended to the folder: with the folder
// "C:/work" the name "a.htm" becomes "C:/work/a.htm". Without a folder the name stands alone.
int pdb_class::get_qualified_filename(const char* name, char* out) {
  if (name == nullptr || out == nullptr) return ERROR_PARAMETER;
  if (file::is_path_root(name)) return copy_out(name, out);
  std::string folder = effective_folder(*this);
  if (!folder.empty()) folder += '/';
  return copy_out(folder + name, out);
}

// The common gate of the methods that take an index: kind 0 means entries, kind 1 dependency
// records, and any other kind is refused. A refusal is also reported through mb::internal under
// the name of the operation.
int pdb_class::check_index(int index, int kind, const char* operation) {
  const int count = kind == 0 ? entries.used : dependency_records.used;
  const bool allocated = mem::is_allocated(kind == 0 ? &entries : &dependency_records) != 0;
  if (!allocated || (kind != 0 && kind != 1) || index < 0 || index >= count) {
    mb::internal(operation, 1, index);
    return ERROR_PARAMETER | 1;
  }
  return 0;
}

int pdb_class::get_filename(int index, char* out, int kind) {
  const int result = check_index(index, kind, "pdb_class::get_filename");
  if (result < 0) return result;
  const char* name = kind == 0 ? entry(index)->name : record(index)->name;
  return copy_out(name ? name : "", out);
}

int pdb_class::get_qualified_filename(int index, char* out, int kind) {
  const int result = check_index(index, kind, "pdb_class::get_qualified_filename");
  if (result < 0) return result;
  const char* name = kind == 0 ? entry(index)->name : record(index)->name;
  return get_qualified_filename(name ? name : "", out);
}

// Returns the length with the closing '/', 8 for "C:/work/", or ERROR_EOD when there is no folder.
// out may be null when only the length is wanted.
int pdb_class::get_base_path(char* out) {
  std::string folder = effective_folder(*this);
  if (folder.empty()) {
    if (out) out[0] = 0;
    return ERROR_EOD;
  }
  folder += '/';
  if (out) copy_out(folder, out);
  return static_cast<int>(std::min(folder.size(), static_cast<size_t>(PDB_PATH_SIZE - 1)));
}

int pdb_class::set_base_path(const char* path) {
  // Only the part up to the last delimiter is kept: "C:/work/" stays whole, while "C:/work"
  // becomes "C:/". A null path stores the project file's present folder, which then no longer
  // follows the project's name.
  const std::string folder = folder_of(path ? path : (current_name ? current_name : ""));
  if (folder.size() >= sizeof base_path) return ERROR_OVERFLOW;
  std::memcpy(base_path, folder.c_str(), folder.size() + 1);
  return 0;
}

int pdb_class::set_base_path_to_default() {
  base_path[0] = 0;
  return 0;
}

int pdb_class::is_file_in_scope(const char* path) {
  if (path == nullptr) return 0;
  char folder[PDB_PATH_SIZE];
  const int length = get_base_path(folder);
  if (length <= 0) return 0;
  // This must come before the comparison, which reads length characters of path. As the folder
  // ends in '/', "C:/work2/a.htm" is not in the scope of "C:/work/".
  if (std::strlen(path) < static_cast<size_t>(length)) return 0;
  return pdb_text::equal_nc(std::string_view(path, length), std::string_view(folder, length), true) ? 1 : 0;
}

// Entries are qualified before comparing, path is not, so it has to be a full path already.
int pdb_class::find_entry_absolute(const char* path) {
  if (path == nullptr) return ERROR_PARAMETER;
  char qualified[PDB_PATH_SIZE];
  for (int i = 0; i < entries.used; ++i) {
    if (entry(i)->name == nullptr) continue;
    get_qualified_filename(entry(i)->name, qualified);
    if (pdb_text::equal_nc(qualified, path, true)) return i;
  }
  return ERROR_EOD;
}

// ---- Rename ----

// Step 2 of a rename that moves the file: the target must not exist, the
// source must open.
int pdb_class::probe_rename_target(const char* old_path, const char* new_path) {
  int code = 0;
  // Opening serves as the test for existence. Of the failures only Windows error 2, file not
  // found, lets the rename go on; 32, a sharing violation, is handed back as it came.
  HANDLE handle = file::open(new_path, file::FO_READ | file::FO_NO_ERROR_REPORT, &code);
  if (handle != INVALID_HANDLE_VALUE) {
    file::close(handle);
    return ERROR_SOFT | 0x50;
  }
  const int windows = code & 0xFFFF;
  if (windows != 2) return windows == 32 ? code : ERROR_SOFT | 0x50;
  // The first open left its error here; it must not pass for one of the source.
  code = 0;
  handle = file::open(old_path, file::FO_READ | file::FO_NO_ERROR_REPORT, &code);
  if (handle == INVALID_HANDLE_VALUE) return code ? code : ERROR_FILE;
  file::close(handle);
  // The file is moved here, not merely probed, so the handle above has to be closed first.
  const int renamed = file::rename_file(old_path, new_path, 0);
  if (renamed < 0) return ERROR_FILE | (renamed & 0xFFFF);
  return 0;
}

int pdb_class::rename_entry(int kind, int index, const char* new_name, int rename_file) {
  int result = check_index(index, kind, "pdb_class::rename_entry");
  if (result < 0) return result;
  if (new_name == nullptr) return ERROR_PARAMETER;
  const std::string name = new_name;
  // Room for the text is made before the file is touched, so a failure here leaves both the file
  // and the stored name as they were.
  result = make_room(static_cast<int64_t>(name.size()) + 3);
  if (result < 0) return result;
  char** stored = kind == 0 ? &entry(index)->name : &record(index)->name;
  if (rename_file) {
    char old_path[PDB_PATH_SIZE], new_path[PDB_PATH_SIZE];
    get_qualified_filename(*stored ? *stored : "", old_path);
    get_qualified_filename(name.c_str(), new_path);
    result = probe_rename_target(old_path, new_path);
    if (result < 0) return result;
  }
  result = store_text(name.c_str(), stored);
  if (result < 0) return result;
  if (kind == 0) entry(index)->file_type = 0;
  else record(index)->file_type = 0;
  // Counts as an unsaved change; read_document sets the counter back to 0 after a load.
  ++change_counter;
  return 0;
}

int pdb_class::rename_entry(const char* old_name, const char* new_name, int rename_file) {
  if (old_name == nullptr || new_name == nullptr) return ERROR_PARAMETER;
  // Entries take precedence: a dependency record of the same name is renamed only when no entry
  // has it.
  int index = find_entry(old_name);
  if (index >= 0) return rename_entry(0, index, new_name, rename_file);
  index = da_find_entry(old_name);
  if (index >= 0) return rename_entry(1, index, new_name, rename_file);
  return ERROR_EOD;
}
