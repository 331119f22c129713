// Saved versions of a document (the backups its saves left beside it),
// listed and restored into the open window, and the extraction of the parts
// of an MHT archive into a folder.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/win_types.h"

class edit_data_exchange;
class mapped_data;

namespace versions_messages {
constexpr int UNTITLED = 7100;
constexpr int ALIAS_NAME = 7101;
constexpr int MODIFIED = 7102;
constexpr int BACKUP_OPEN_FAILED = 7103;
constexpr int NOT_MHT = 7161;
constexpr int EXTRACTED = 7162;
constexpr int EXTRACT_FILE_FAILED = 7163;
constexpr int EXTRACT_FAILED = 7164;
}  // namespace versions_messages

constexpr uint32_t VERSIONS_MHT_FILE_TYPE = 22533;

// One backup of a document.
struct version_entry_s {
  std::string name;  // without folder
  FILETIME modified;
  uint32_t size;  // low 32 bits
};

// Whether a file name is the single backup ("Report.bak") or a numbered
// backup ("Report htm (02).bak") of the document's file name: 1 single, 2
// numbered, 0 neither. Names and extensions compare with their case.
int version_name_kind(std::string_view document_name, std::string_view candidate);
// The backups of a document path: the single backup first, then the
// numbered ones in the order the folder lists them. 0 or a failure.
int versions_list(const char* document_path, std::vector<version_entry_s>* list);
// The texts of the dialog: the size label ("512 bytes", "1.5 kb (1,536
// bytes)", "(n/a)" below 0) and one grid row ("--\t--\t(no previous versions
// available)" for no entry).
std::string versions_size_text(int64_t size);
std::string versions_row_text(const version_entry_s* entry);

// Replaces the document's content with the backup file's, under the
// document's own name, and counts one change so that it shows modified.
int versions_restore(mapped_data* document, const char* backup_path);

// The dialog over the document's list: the chosen row (from 0), or the
// dialog's result. It asks 7102 itself when the document is modified.
using versions_runner = int (*)(const char* document_path, const std::vector<version_entry_s>& list, int modified);
void versions_set_dialog_runner(versions_runner runner);
// The "FileVersions01Dlg" page itself, run when no other runner is set.
versions_runner versions_default_dialog_runner();

// The command: lists the backups, asks, and restores the chosen one into
// the exchange's window, or copies its name into name_out (4096 bytes).
int versions(edit_data_exchange* exchange, char* name_out);

// The parts of an MHT file into a folder (null: the file's own). 0, or the
// failure after its message.
int file_extraction(const char* path, const char* folder, int unused);
