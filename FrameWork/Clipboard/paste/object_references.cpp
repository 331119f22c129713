// The objects that pasted HTML refers to: the list the copy put in the
// control record, the copies of their data files into the document's folder
// (renamed on conflicts), and the names the pasted code then uses. Only data
// files that the copy side wrote (regular files in the temporary folder) are
// copied: any program can write the family's control format.
#include <cstring>
#include <string>

#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_copy.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "Platform/link_safety.h"
#include "Platform/module_path.h"

namespace {

constexpr size_t LIST_LINE = 4096;
constexpr int FIELD_SIZE = 512;
constexpr size_t FIRST_ENTRIES = 32;

void copy_field(char* out, size_t size, const std::string& text) {
  const size_t length = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), length);
  out[length] = 0;
}

std::string with_slashes(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// A data file the copy side wrote: a regular file (not a link, device or
// FIFO) directly in the record's temporary folder or the private one, with
// no "." or ".." parts.
bool is_own_data_file(const char* data_file) {
  const std::string path = with_slashes(data_file);
  const size_t cut = path.find_last_of('/');
  if (cut == std::string::npos || cut + 1 >= path.size()) return false;
  const std::string folder = path.substr(0, cut + 1), name = path.substr(cut + 1);
  if (name == "." || name == ".." || folder.find("/./") != std::string::npos ||
      folder.find("/../") != std::string::npos)
    return false;
  const std::string own[] = {with_slashes(clip::app()->tmp_path), platform::temp_folder()};
  bool inside = false;
  for (const std::string& candidate : own)
    if (!candidate.empty() && folder == candidate) inside = true;
  return inside && platform::fs_entry_kind(path.c_str()) == platform::fs_kind::file;
}

// The first free name of "image_001", "image_002" ... with the data file's
// extension in the folder; 0 with the full name, or the error.
int next_image_name(const std::string& folder, const char* data_file, std::string* full) {
  char extension[4096] = {};
  file::get_extension(data_file, extension, sizeof extension);
  std::string sample = "image_001";
  if (extension[0] != 0) sample += std::string(extension[0] == '.' ? "" : ".") + extension;
  file::file_sequence_s sequence{};
  copy_field(sequence.name, sizeof sequence.name, folder + sample);
  if (const int result = file::sequential_create_image(&sequence); result < 0) return result;
  if (const int result = file::sequential_get_next_name(&sequence); result < 0) return result;
  *full = sequence.name;
  // A name taken meanwhile, or a dangling link, is not written through.
  if (platform::fs_entry_kind(full->c_str()) != platform::fs_kind::missing) return ERROR_SOFT | 80;
  return 0;
}

}  // namespace

int html_paste::icr_load_array(char* list) {
  if (list == nullptr) return ERROR_PARAMETER;
  // 1.
  char* to = list;
  for (const char* from = list; *from;) {
    if (from[0] == '\\' && from[1] == 'r') {
      *to++ = '\r';
      from += 2;
    } else {
      *to++ = *from++;
    }
  }
  *to = 0;
  // 2. and 3.
  objects.clear();
  objects.reserve(FIRST_ENTRIES);
  for (const char* line = list; *line;) {
    const char* end = line;
    while (*end && *end != '\r' && *end != '\n') ++end;
    std::string record(line, std::min<size_t>(static_cast<size_t>(end - line), LIST_LINE));
    line = end;
    while (*line == '\r' || *line == '\n') ++line;
    if (record.find_first_not_of(" \t") == std::string::npos) continue;
    csvString reader;
    reader.set_record(record.c_str());
    char fields[3][FIELD_SIZE + 1] = {};
    for (auto& field : fields)
      if (reader.get_field(field, FIELD_SIZE) < 0) field[0] = 0;
    if (fields[0][0] == 0) continue;
    icr_entry_s entry{};
    file::decode_url(fields[0], nullptr);
    file::decode_url(fields[2], nullptr);
    copy_field(entry.ref_name, sizeof entry.ref_name, fields[0]);
    copy_field(entry.data_file, sizeof entry.data_file, fields[2]);
    objects.push_back(entry);
  }
  return 0;
}

int html_paste::icr_copy_objects() {
  for (icr_entry_s& entry : objects) {
    entry.new_name[0] = 0;
    // 1. A name with a folder part, or data the copy side did not write.
    if (file::is_path(entry.ref_name) || !is_own_data_file(entry.data_file) || target_folder.empty()) {
      entry.status = ICR_LEFT_ALONE;
      continue;
    }
    // 2.
    const std::string target = target_folder + entry.ref_name;
    const platform::fs_kind kind = platform::fs_entry_kind(target.c_str());
    if (kind == platform::fs_kind::missing) {
      const int result = file::copy_file(entry.data_file, target.c_str());
      entry.status = result < 0 ? result : 0;
      if (result >= 0) copy_field(entry.new_name, sizeof entry.new_name, entry.ref_name);
      continue;
    }
    if (kind == platform::fs_kind::file) {
      const int same = file::compare_files(target.c_str(), entry.data_file);
      if (same >= 0) {
        entry.status = same;
        copy_field(entry.new_name, sizeof entry.new_name, entry.ref_name);
        continue;
      }
    }
    std::string renamed;
    if (const int result = next_image_name(target_folder, entry.data_file, &renamed); result < 0) {
      entry.status = result;
      continue;
    }
    const int result = file::copy_file(entry.data_file, renamed.c_str());
    entry.status = result < 0 ? result : 0;
    if (result >= 0) copy_field(entry.new_name, sizeof entry.new_name, renamed.substr(target_folder.size()));
  }
  return 0;
}

int html_paste::icr_translate_name(char* name) {
  for (const icr_entry_s& entry : objects) {
    if (std::strcmp(entry.ref_name, name) != 0) continue;
    if (entry.status != 0 || entry.new_name[0] == 0) return ERROR_EOD;
    std::strcpy(name, entry.new_name);
    return 0;
  }
  return ERROR_EOD;
}
