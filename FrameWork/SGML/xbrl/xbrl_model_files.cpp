// Findings and their files: which schema or linkbase a record came from,
// whether its findings are reported, and the file names and line texts put
// into log entries.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_text.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/xstring.h"
#include "Platform/file_system.h"

namespace {

// True when the text starts with a URI scheme ("http:", "file:"), not a
// drive letter.
bool has_scheme(const char* text) {
  int n = 0;
  while ((text[n] >= 'a' && text[n] <= 'z') || (text[n] >= 'A' && text[n] <= 'Z') ||
         (n > 0 && ((text[n] >= '0' && text[n] <= '9') || text[n] == '+' || text[n] == '-' || text[n] == '.')))
    ++n;
  return n > 1 && text[n] == ':';
}

}  // namespace

// 0 with *file the record's file (null when none is named), or ERROR_RANGE
// for an index that is neither -1 nor in its table. The linkbase wins.
int xbrl_model::file_of(int s_dx, int s_lx, const char** file) {
  *file = nullptr;
  if (s_dx != -1 && schemas.at(s_dx) == nullptr) return ERROR_RANGE;
  if (s_lx != -1 && linkbases.at(s_lx) == nullptr) return ERROR_RANGE;
  if (s_lx != -1)
    *file = text(linkbases.at(s_lx)->q_href);
  else if (s_dx != -1)
    *file = schemas.at(s_dx)->url;
  return 0;
}

int xbrl_model::is_reportable(int s_dx, int s_lx) {
  if (!(control & XM_CONTROL_SOURCE_FOLDER_ONLY) || (control & XM_SOURCE_MASK) == XM_SOURCE_TAXONOMY_ONLY) return 1;
  const char* file = nullptr;
  const int result = file_of(s_dx, s_lx, &file);
  if (result < 0) return result;
  if (file == nullptr || file[0] == 0) return 1;
  char folder[4096];
  if (file::get_path(file, folder, sizeof folder) < 0) return 1;
  return xm_text::equal_nc(folder, source_folder) ? 1 : 0;
}

int xbrl_model::log_set_target(log* messages, log_entry_s* entry, int s_dx, int s_lx) {
  if (messages == nullptr || entry == nullptr) return ERROR_PARAMETER;
  const char* file = nullptr;
  const int result = file_of(s_dx, s_lx, &file);
  if (result < 0) return result;
  if (file == nullptr || file[0] == 0) return ERROR_EOD;
  const char* current = messages->get_target(entry);
  if (current != nullptr && std::strcmp(current, file) == 0) return 0;
  return messages->set_target(entry, file);
}

int xbrl_model::log_get_target(int s_dx, int s_lx, char* out, int size) {
  if (out == nullptr) return ERROR_PARAMETER;
  out[0] = 0;
  const char* file = nullptr;
  const int found = file_of(s_dx, s_lx, &file);
  if (found < 0) return found;
  if (file == nullptr) return 0;
  const int result = xString::copy_string(file, out, size == 0 ? 4096 : size);
  if (result < 0) return result;
  if (!has_scheme(out) && source_file[0]) {
    char base[4096];
    if (file::get_path(source_file, base, sizeof base) >= 0) file::make_path_relative(base, out);
  }
  return 0;
}

int xbrl_model::get_second_target(int s_dx_a, int s_lx_a, int s_dx_b, int s_lx_b, char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  out[0] = 0;
  if (s_dx_a == s_dx_b && s_lx_a == s_lx_b) return 0;
  char path[4096];
  const int result = log_get_target(s_dx_b, s_lx_b, path, sizeof path);
  if (result < 0) return result;
  if (path[0] == 0) return ERROR_EOD;
  const int named = file::get_filename(path, out, 4096);
  return named < 0 ? named : 0;
}

int xbrl_model::log_make_line_number(int line, char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  out[0] = 0;
  if (line >= 0) std::snprintf(out, 32, " at line %d", line + 1);
  return 0;
}

void xbrl_model::set_source_document(const char* file) {
  std::snprintf(source_file, sizeof source_file, "%s", file ? file : "");
  std::string folder = source_file;
  const size_t cut = folder.find_last_of("/\\");
  if (cut != std::string::npos) {
    folder.resize(cut + 1);
  } else if (!folder.empty() && !file::is_uri_scheme(source_file)) {
    // A bare name, as everywhere else, is a name in the current folder.
    folder = platform::fs_current_folder();
    if (!folder.empty() && folder.back() != '/') folder += '/';
  } else {
    folder.clear();
  }
  std::snprintf(source_folder, sizeof source_folder, "%s", folder.size() < sizeof source_folder ? folder.c_str() : "");
}
