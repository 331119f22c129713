// Saved Versions: the backups beside a document, the dialog's texts, the
// restore of a backup into the open window, and the extraction of the
// parts of an MHT archive.
#include "FrameWork/Tools/files/versions.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/SGML/structure/mime_data.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/xstring_byte_units.h"
#include "FrameWork/Support/strings/xstring_number_format.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "Platform/file_system.h"
#include "Platform/win_error.h"

namespace {

constexpr int VERSIONS_DATE_TIME = 0x2000000;
constexpr UINT VERSIONS_CARET_TO = 2436;
// Sent twice around a restore: with 1 before the contents change and with 0 and the document
// afterwards.
constexpr UINT VERSIONS_CONTENT_CHANGE = 2310;

// Null means that the default dialog is used; versions() looks at this on each call.
versions_runner versions_dialog = nullptr;

// The folder (with its delimiter), the base name and the extension of a
// path; either delimiter is taken.
void versions_split(std::string_view path, std::string* folder, std::string* base, std::string* extension) {
  const size_t cut = path.find_last_of("/\\");
  *folder = cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
  const std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
  // The last dot counts: "a.b.htm" gives "a.b" and "htm". A name such as ".profile" gets an empty
  // base, for which no backups are recognised.
  const size_t dot = name.rfind('.');
  *base = std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
  *extension = dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

// Only the low 16 bits of a result code hold the Windows error number, so the upper bits are cut
// off before the lookup.
std::string versions_error_text(int code) {
  char text[512] = "";
  support::translate_windows_error(code & 0xFFFF, text, 1);
  return text;
}

// Zero ticks mean no known time; that and a failed conversion both give "(n/a)", so a row always
// has text in its date column.
std::string versions_time_text(uint64_t ticks) {
  if (ticks == 0) return "(n/a)";
  FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  char text[128] = "";
  if (date::file_time_to_string(time, text, VERSIONS_DATE_TIME) < 0) return "(n/a)";
  return text;
}

// The top byte of a result code is its class, and 0x82 is the one for a cancel.
bool versions_is_cancel(int code) { return (static_cast<uint32_t>(code) & 0xFF000000u) == 0x82000000u; }

}  // namespace

// Returns 1 for "<base>.bak", 2 for the numbered form and 0 for anything else. The candidate must
// be a bare file name, as only the document's path is split.
int version_name_kind(std::string_view document_name, std::string_view candidate) {
  std::string folder, base, extension;
  versions_split(document_name, &folder, &base, &extension);
  if (base.empty()) return 0;
  if (candidate == base + ".bak") return 1;
  // "<base> <ext> (<anything>).bak"
  const std::string head = base + " " + extension + " (";
  const std::string tail = ").bak";
  // Keeps head and tail from overlapping and the subtraction below from wrapping. For Report.htm
  // they take 12 + 5 = 17 characters, so "Report htm ().bak" is the shortest match.
  if (candidate.size() < head.size() + tail.size()) return 0;
  if (candidate.substr(0, head.size()) != head) return 0;
  if (candidate.substr(candidate.size() - tail.size()) != tail) return 0;
  return 2;
}

// Replaces the contents of the list with the backups found beside the document. An unreadable
// folder gives an empty list and 0; only null arguments give an error.
int versions_list(const char* document_path, std::vector<version_entry_s>* list) {
  if (document_path == nullptr || list == nullptr) return ERROR_PARAMETER;
  list->clear();
  std::string folder, base, extension;
  versions_split(document_path, &folder, &base, &extension);
  for (char& c : folder)
    if (c == '\\') c = '/';
  std::vector<std::string> names;
  if (!platform::fs_regular_file_names(folder.empty() ? "." : folder.c_str(), &names, base.c_str())) return 0;
  const auto add = [&](const std::string& name) {
    platform::file_status status;
    // A file that vanished after the names were read is left out without an error.
    if (!platform::fs_status((folder + name).c_str(), &status)) return;
    version_entry_s entry;
    entry.name = name;
    entry.modified = FILETIME{static_cast<DWORD>(status.modified), static_cast<DWORD>(status.modified >> 32)};
    entry.size = static_cast<uint32_t>(status.size);
    list->push_back(std::move(entry));
  };
  const std::string document_name = base + (extension.empty() ? "" : "." + extension);
  // Two passes over the same names put the single backup ahead of the numbered ones. Entries are
  // later picked by their index, so this order is also the order of the dialog's rows.
  for (const std::string& name : names)
    if (version_name_kind(document_name, name) == 1) add(name);
  for (const std::string& name : names)
    if (version_name_kind(document_name, name) == 2) add(name);
  return 0;
}

// Up to 1024 bytes the exact count is enough; above that the unit comes first, so 1536 gives text
// starting with "1.5" and ending in "(1,536 bytes)".
std::string versions_size_text(int64_t size) {
  if (size < 0) return "(n/a)";
  char bytes[64] = "";
  xString::int_to_bytes(static_cast<uint64_t>(size), bytes, 0);
  if (size <= 1024) return bytes;
  char units[64] = "";
  xString::int_to_binary_units(static_cast<uint64_t>(size), units, 544);
  return std::string(units) + " (" + bytes + ")";
}

// Builds the grid row with tabs between date, size and name. Null asks for the placeholder row,
// which keeps the same three columns.
std::string versions_row_text(const version_entry_s* entry) {
  if (entry == nullptr) return "--\t--\t(no previous versions available)";
  const uint64_t ticks = (uint64_t(entry->modified.dwHighDateTime) << 32) | entry->modified.dwLowDateTime;
  char size[64] = "";
  xString::number_with_comma(static_cast<int64_t>(entry->size), size);
  return versions_time_text(ticks) + "\t" + size + "\t" + entry->name;
}

// Loads the backup's contents into the open document, which keeps its own name; the document's
// file is not written. The backup handle belongs to this function and is closed whether or not the
// copy works.
int versions_restore(mapped_data* document, const char* backup_path) {
  if (document == nullptr || backup_path == nullptr) return ERROR_PARAMETER;
  int opened = 0;
  HANDLE backup = file::open(backup_path, 16, &opened);
  if (backup == INVALID_HANDLE_VALUE) {
    // If the open reports no code of its own, one is built from the last Windows error. This is
    // done before the message box, whose own calls could replace that error.
    if (opened == 0) opened = ERROR_FILE | static_cast<int>(win_error::get_last() & 0xFFFF);
    mb::ok(file_tools::instance(), versions_messages::BACKUP_OPEN_FAILED, versions_error_text(opened).c_str());
    return opened;
  }
  document->shut_down_background_tasks();
  // Held from clearing the old contents until the change count is raised, so code that takes the
  // same mutex does not meet a half-replaced document.
  document->mutex_lock();
  int result = document->map_clear_contents();
  if (result >= 0) result = document->map_to_temp_file(backup);
  // Makes the document count as modified, which is how the restored text is known to be unsaved.
  if (result >= 0) document->add_to_change_count(1);
  document->mutex_unlock();
  file::close(backup);
  return result < 0 ? result : 0;
}

void versions_set_dialog_runner(versions_runner runner) { versions_dialog = runner; }

// Lets the user choose a backup of the exchange's document and restores it or, if name_out is
// given, only returns its name without the folder. That buffer must hold 4096 characters, the
// terminator included.
int versions(edit_data_exchange* exchange, char* name_out) {
  // 1. The edit manager.
  auto* manager = static_cast<edit_manager*>(support::app()->edit_manager);
  if (!edit_manager::is_valid_class(manager)) {
    mb::internal("file_tools::versions", 1, -1);
    return ERROR_CONDITION;
  }
  if (exchange == nullptr || exchange->document == nullptr) return ERROR_PARAMETER;
  mapped_data* document = exchange->document;
  // 2. Only a document with a name of its own.
  const char* name = document->get_filename();
  if (name == nullptr || *name == 0 || document->is_untitled()) {
    mb::ok(file_tools::instance(), versions_messages::UNTITLED);
    return ERROR_CANCEL;
  }
  if (std::strstr(name, "://") != nullptr) {
    mb::ok(file_tools::instance(), versions_messages::ALIAS_NAME);
    return ERROR_CANCEL;
  }
  // 3. The list; 4 to 7 the dialog.
  std::vector<version_entry_s> list;
  if (const int listed = versions_list(name, &list); listed < 0) return listed;
  const versions_runner runner = versions_dialog != nullptr ? versions_dialog : versions_default_dialog_runner();
  const int chosen = runner(name, list, document->edits_since_save != 0 ? 1 : 0);
  // A negative result or an index past the end, which includes any index into an empty list, means
  // no choice. A code of the cancel class is passed on as it is; anything else becomes
  // ERROR_CANCEL.
  if (chosen < 0 || chosen >= static_cast<int>(list.size())) return versions_is_cancel(chosen) ? chosen : ERROR_CANCEL;
  const version_entry_s& entry = list[static_cast<size_t>(chosen)];
  if (name_out != nullptr) {
    std::snprintf(name_out, 4096, "%s", entry.name.c_str());
    return 0;
  }
  // 8 to 10. The restore, with the views told before and after.
  std::string folder(name);
  const size_t cut = folder.find_last_of("/\\");
  // Keeps the delimiter, so "/w/Report.htm" leaves "/w/" and the entry's name can be added
  // directly. A name without a folder leaves nothing.
  folder.erase(cut == std::string::npos ? 0 : cut + 1);
  int slot = 0;
  // Looked up by window first and by document second. It comes before the messages, so no view is
  // told of a change that will not follow.
  int index = manager->find_entry(exchange->window, &slot);
  if (index < 0) index = manager->find_entry(document);
  if (index < 0) {
    mb::internal("file_tools::versions", 9, -1);
    return ERROR_CONDITION;
  }
  manager->send_omnibus_message(index, VERSIONS_CARET_TO, 1, 0);
  manager->send_omnibus_message(index, VERSIONS_CONTENT_CHANGE, 1, 0);
  const int restored = versions_restore(document, (folder + entry.name).c_str());
  // Sent even if the restore failed, so that the views get an end for the start they were told
  // about.
  manager->send_omnibus_message(index, VERSIONS_CONTENT_CHANGE, 0, reinterpret_cast<LPARAM>(document));
  return restored;
}

int file_extraction(const char* path, const char* folder, int) {
  if (path == nullptr || *path == 0) return ERROR_PARAMETER;
  // 1. Only MHT archives.
  if ((file_types::get_file_type_by_extension(path) & 0xFFFF) != static_cast<int>(VERSIONS_MHT_FILE_TYPE)) {
    mb::ok(file_tools::instance(), versions_messages::NOT_MHT);
    return ERROR_FUNCTION_NOT_SUPPORTED;
  }
  // 2. The archive's own folder by default.
  std::string target = folder != nullptr && *folder ? folder : path;
  if (folder == nullptr || *folder == 0) {
    const size_t cut = target.find_last_of("/\\");
    // An archive given as plain "mail.mht" leaves nothing here, and "./" then stands for the
    // current folder.
    target.erase(cut == std::string::npos ? 0 : cut + 1);
    if (target.empty()) target = "./";
  }
  // 3. The map.
  progress meter;
  meter.set_flags(256);
  meter.create("Extracting Files", 500, nullptr, nullptr);
  meter.set_number_of_phases(2);
  meter.set_message("Map File");
  mime_data archive;
  archive.flags |= MIME_SILENT;
  archive.progress_object = &meter;
  // From here on the meter is destroyed on each way out, and before a box is shown.
  if (const int mapped = archive.map_file(path); mapped < 0) {
    meter.destroy();
    return mapped;
  }
  // 4. The parts.
  meter.set_phase(1);
  meter.set_message("Extract Files");
  char failed[512] = "";
  const int exported = archive.export_files(target.c_str(), failed);
  meter.destroy();
  if (exported >= 0) {
    int parts = 0;
    // Containers only hold other parts, so they are left out of the number shown: a multipart with
    // two texts counts as 2.
    for (int i = 0; i < archive.get_file_count(); ++i)
      if (!(archive.get_part(i)->part_flags & MIME_PART_CONTAINER)) ++parts;
    mb::ok(file_tools::instance(), versions_messages::EXTRACTED, parts);
    return 0;
  }
  // A severe error is returned without a box from here. For the others, class 0x85 gets the
  // message with the failed name alone, while the rest show the result code as well.
  if (!IsSevere(exported)) {
    if ((static_cast<uint32_t>(exported) & 0xFF000000u) == 0x85000000u)
      mb::ok(file_tools::instance(), versions_messages::EXTRACT_FILE_FAILED, failed);
    else
      mb::ok(file_tools::instance(), versions_messages::EXTRACT_FAILED, static_cast<uint32_t>(exported), failed);
  }
  return exported;
}
