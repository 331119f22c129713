// The web-archive conversion: every part written into a folder, or the
// archive unpacked into a temporary folder, its HTML parts chosen by the
// program that wrote it and cleaned up one after the other into one file.
#include "FrameWork/Translate/conversion/mht_to_html.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/strings/xstring_parameter.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/SGML/structure/mime_data.h"
#include "Platform/clock.h"
#include "Platform/file_system.h"
#include "Platform/module_path.h"

mht_cleanup* (*mht_cleanup::create)() = nullptr;

namespace {

constexpr uint32_t MHT_PART_WRAPPER = 0x1C;     // open and close the wrapper, no header option
constexpr uint32_t MHT_PART_SERIES = 0x7;       // empty paragraph and page break, no header option
constexpr uint32_t MHT_PART_OPEN = 0x8;
constexpr uint32_t MHT_PART_CLOSE = 0x14;
constexpr uint32_t MHT_PART_OF_ARCHIVE = 0x100;
constexpr uint32_t MHT_PART_WORKSHEET = 0x20;
constexpr int MHT_LOG_INDENT = 5;
constexpr uint32_t MHT_DESTINATION_BIT = 0x200000;
// Pictures in sub-folders: the folders made, the steps and length of one
// part's path below its page, and the pages' folders looked at.
constexpr size_t MHT_SUB_FOLDER_LIMIT = 256;
constexpr size_t MHT_SUB_DEPTH_LIMIT = 16;
constexpr size_t MHT_SUB_PATH_LIMIT = 1024;
constexpr size_t MHT_PAGE_FOLDER_LIMIT = 16;

// A message of the table: its kind between the first bars, its text after
// the second pair.
void mht_show(int id, ...) {
  const char* message = mht_strings::text(id);
  if (!message) return;
  char kind[8] = {};
  const char* body = message;
  if (message[0] == '|') {
    const char* end = std::strchr(message + 1, '|');
    if (end && end - message - 1 < static_cast<int>(sizeof kind)) {
      std::memcpy(kind, message + 1, static_cast<size_t>(end - message - 1));
      body = end + 1;
      if (*body == '|') ++body;
    }
  }
  char text[8192];
  va_list args;
  va_start(args, id);
  std::vsnprintf(text, sizeof text, body, args);
  va_end(args);
  mb::ok(text, kind[0] ? kind : nullptr);
}

bool contains_nocase(const std::string& text, const char* word) {
  const size_t n = std::strlen(word);
  if (n > text.size()) return false;
  for (size_t i = 0; i + n <= text.size(); ++i) {
    size_t k = 0;
    while (k < n && std::tolower(static_cast<unsigned char>(text[i + k])) ==
                        std::tolower(static_cast<unsigned char>(word[k])))
      ++k;
    if (k == n) return true;
  }
  return false;
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The extraction folder: made, then emptied of what the archive wrote and
// removed however the conversion ends.
class mht_extract_folder {
 public:
  ~mht_extract_folder() { remove(); }
  int make() {
    const std::string base = platform::temp_folder();
    if (base.empty()) return ERROR_FILE | 3;
    uint32_t tick = static_cast<uint32_t>(platform::tick_count_ms());
    for (int attempt = 0; attempt < 1000; ++attempt, ++tick) {
      char name[32];
      std::snprintf(name, sizeof name, "MHT_Extract_%08X/", tick);
      if (platform::fs_make_directory((base + name).c_str())) {
        path = base + name;
        return 0;
      }
    }
    return ERROR_FILE | 80;
  }
  void remove() {
    if (path.empty()) return;
    // Every file here is one the archive wrote, so the folders are emptied
    // whole rather than by the map's part names (two parts of one last name
    // share a file, which the map's deletion would delete twice and report
    // as an internal error). The sub-folders go first, the last made first.
    for (auto folder = sub_folders.rbegin(); folder != sub_folders.rend(); ++folder) {
      empty_of_files(*folder);
      platform::fs_remove_directory(folder->c_str());
    }
    sub_folders.clear();
    empty_of_files(path);
    platform::fs_remove_directory(path.c_str());
    path.clear();
  }
  // A sub-folder path of the extraction folder ("page_files/"), made step
  // by step; false when a step is taken by something not made here.
  bool make_sub_folder(const std::vector<std::string>& steps) {
    std::string at = path;
    for (const std::string& step : steps) {
      at += step + "/";
      if (std::find(sub_folders.begin(), sub_folders.end(), at) != sub_folders.end()) continue;
      if (sub_folders.size() >= MHT_SUB_FOLDER_LIMIT || !platform::fs_make_directory(at.c_str())) return false;
      sub_folders.push_back(at);
    }
    return true;
  }
  std::string path;
  std::vector<std::string> sub_folders;

 private:
  static void empty_of_files(const std::string& folder) {
    std::vector<std::string> names;
    if (platform::fs_regular_file_names(folder.c_str(), &names))
      for (const std::string& name : names) std::remove((folder + name).c_str());
  }
};

// A location's folder: up to and with its last delimiter.
std::string location_folder(const std::string& location) {
  const size_t slash = location.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : location.substr(0, slash + 1);
}

// The steps of a location below a page's folder, when it lies in a
// sub-folder of it and every step is a plain name: "page_files/image001.png"
// gives "page_files" and "image001.png". A relative location is taken as
// relative to the page. Parent steps, empty steps, drives and schemes (an
// absolute location elsewhere) give nothing.
std::vector<std::string> sub_folder_steps(const std::string& location, const std::string& page_folder) {
  const bool below = location.size() > page_folder.size() && location.compare(0, page_folder.size(), page_folder) == 0;
  std::string relative = below ? location.substr(page_folder.size()) : location;
  const size_t query = relative.find_first_of("?#");
  if (query != std::string::npos) relative.resize(query);
  if (relative.size() > MHT_SUB_PATH_LIMIT) return {};
  std::vector<std::string> steps;
  size_t start = 0;
  for (;;) {
    const size_t end = relative.find_first_of("/\\", start);
    steps.push_back(relative.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (!mime_part_name_is_safe(steps.back()) || steps.size() > MHT_SUB_DEPTH_LIMIT) return {};
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (steps.size() < 2) return {};
  return steps;
}

// Parts that the archive's pages name in sub-folders of their own folder are
// written into the same sub-folders of the extraction folder too, where the
// clean-up looks for them from the folder (each part is also in the folder
// under its last name, as it was extracted).
void place_in_sub_folders(mime_data& data, mht_extract_folder& folder) {
  std::vector<std::string> page_folders;
  const int count = data.get_file_count();
  for (int i = 0; i < count; ++i) {
    const mime_part_s* part = data.get_part(i);
    if ((part->part_flags & MIME_PART_CONTAINER) || part->file_type != static_cast<int>(FT_HTML)) continue;
    const std::string page_folder = location_folder(part->location);
    if (std::find(page_folders.begin(), page_folders.end(), page_folder) == page_folders.end() &&
        page_folders.size() < MHT_PAGE_FOLDER_LIMIT)
      page_folders.push_back(page_folder);
  }
  for (int i = 0; i < count; ++i) {
    const mime_part_s* part = data.get_part(i);
    if (part->part_flags & MIME_PART_CONTAINER) continue;
    for (const std::string& page_folder : page_folders) {
      std::vector<std::string> steps = sub_folder_steps(part->location, page_folder);
      if (steps.empty()) continue;
      const std::string leaf = steps.back();
      steps.pop_back();
      if (!folder.make_sub_folder(steps)) continue;
      std::string file = folder.path;
      for (const std::string& step : steps) file += step + "/";
      // A part that cannot be decoded stays as the extraction left it.
      data.export_file(i, (file + leaf).c_str());
    }
  }
}

struct mht_choice_s {
  int index;
  uint32_t part_flags;
};

}  // namespace

mht_to_html::mht_to_html() : self_size(sizeof(mht_to_html)) {}

int mht_to_html::mht_extract_files(const char* archive, const char* folder) {
  if (!archive || !archive[0] || !folder || !folder[0]) return ERROR_PARAMETER;
  if (progress_window) {
    progress_window->set_caption("Extracting Files");
    progress_window->set_number_of_phases(2);
    progress_window->set_message("%s", "Map File");
  }
  mime_data data;
  data.progress_object = progress_window;
  data.log_object = message_log;
  if (flags & MHT_SILENT) data.flags |= MIME_SILENT;
  int result = data.map_file(archive);
  if (result < 0) return result;
  if (progress_window) {
    progress_window->set_phase(1);
    progress_window->set_message("%s", "Extract Files");
  }
  char failing[4096] = {};
  result = data.export_files(folder, failing);
  const bool silent = (flags & MHT_SILENT) != 0;
  if (result >= 0) {
    if (!silent) mht_show(mht_strings::MSG_FILES_EXTRACTED, data.get_file_count());
    return 0;
  }
  const uint32_t code = static_cast<uint32_t>(result);
  if (code >= 0xC0000000u || silent) return result;
  if ((code & 0xFF000000u) == 0x85000000u)
    mht_show(mht_strings::MSG_EXTRACT_FILE_ERROR, failing);
  else
    mht_show(mht_strings::MSG_EXTRACT_ERROR_CODE, code, failing);
  return result;
}

int mht_to_html::mht_file_to_html(const char* archive, const char* destination, const char* source_path,
                                  const char* base_path, const hth_options_s* options) {
  if (!archive || !archive[0] || !destination || !destination[0]) return ERROR_PARAMETER;
  std::unique_ptr<mht_cleanup> cleanup(mht_cleanup::create ? mht_cleanup::create() : nullptr);
  if (!cleanup) {
    mb::internal("mht_to_html::mht_file_to_html", 6, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // 1. The extraction folder, emptied and removed when it goes.
  mime_data data;
  mht_extract_folder folder;
  int result = folder.make();
  if (result < 0) {
    mb::internal("mht_to_html::mht_file_to_html", 1, result);
    return result;
  }
  extraction_folder = folder.path;
  // 2. The archive unpacked into it.
  if (progress_window) progress_window->set_message("%s", "Load MHT");
  data.progress_object = progress_window;
  data.log_object = message_log;
  if (flags & MHT_SILENT) data.flags |= MIME_SILENT;
  result = data.map_file(archive);
  if (result < 0) return result;
  if (progress_window) progress_window->set_message("%s", "Extract Files");
  char failing[4096] = {};
  result = data.export_files(folder.path.c_str(), failing);
  if (result < 0) return result;
  place_in_sub_folders(data, folder);

  // 3. Whether a document wrapper is wanted.
  int include_header = 1;
  uint32_t option_flags = 0;
  cleanup->read_options(options, &include_header, &option_flags);
  bool wrapper = true;
  if (options) {
    flags = (flags & 0xFFFF0000u) | (option_flags & 0xFFFFu);
    wrapper = include_header && !(option_flags & MHT_NO_WRAPPER);
  }
  if (flags & MHT_ALWAYS_WRAPPER) wrapper = true;
  int asked = 0;
  if (option_string && xString::get_parameter_value(option_string, "IncludeHTMLHeader", &asked, ";") == 0)
    wrapper = asked != 0;

  // 4. The parts, by the program that wrote the archive.
  const int count = data.get_file_count();
  std::vector<mht_choice_s> chosen;
  sheet_list.clear();
  const int kind = data.generator;
  auto is_html = [](const mime_part_s* part) { return part->file_type == static_cast<int>(FT_HTML); };
  if (kind == static_cast<int>(FT_WORD)) {
    if (message_log) message_log->add_message(LOG_INFO, "%s", "MS Word -> MHT -> HTML");
    for (int i = 0; i < count; ++i) {
      const mime_part_s* part = data.get_part(i);
      if (part->generator != static_cast<int>(FT_WORD)) continue;
      chosen.push_back({i, wrapper ? MHT_PART_WRAPPER : 0u});
      break;
    }
  } else {
    if (kind == static_cast<int>(FT_POWERPOINT)) {
      if (message_log) message_log->add_message(LOG_INFO, "%s", "MS PowerPoint -> MHT -> HTML");
    } else if (kind == static_cast<int>(FT_EXCEL)) {
      flags |= MHT_SPREADSHEET;
      if (message_log) message_log->add_message(LOG_INFO, "%s", "MS Excel -> MHT -> HTML");
    }
    for (int i = 0; i < count; ++i) {
      const mime_part_s* part = data.get_part(i);
      if (!is_html(part)) continue;
      if (kind == static_cast<int>(FT_POWERPOINT)) {
        if (!contains_nocase(part->file_name, "slide")) continue;
      } else if (kind == static_cast<int>(FT_EXCEL)) {
        if (part->file_name.find("sheet") == std::string::npos) {
          read_worksheet_names((folder.path + part->file_name).c_str(), &sheet_list);
          continue;
        }
      }
      chosen.push_back({i, MHT_PART_SERIES});
    }
    if (wrapper && !chosen.empty()) {
      chosen.front().part_flags |= MHT_PART_OPEN;
      chosen.back().part_flags |= MHT_PART_CLOSE;
    }
  }

  // 5. The destination.
  oStream output;
  if (flags & MHT_SILENT) output.set_silent();
  result = output.give_file(destination, 1);
  if (result < 0) return result | static_cast<int>(MHT_DESTINATION_BIT);

  // 6. One clean-up converter for every part.
  const std::string destination_folder = folder_of(destination);
  mht_cleanup::setup_s setup;
  setup.output = &output;
  setup.window = progress_window;
  setup.message_log = message_log;
  setup.option_string = option_string;
  setup.options = options;
  setup.source_path = folder.path.c_str();
  setup.mode = options ? option_flags : flags;
  setup.source_file = source_path;
  if (base_path && base_path[0])
    setup.destination_path = base_path;
  else if (destination_folder != platform::temp_folder())
    setup.destination_path = destination_folder.c_str();
  setup.multi_part = (flags & MHT_SPREADSHEET) ? 1 : 0;
  result = cleanup->set_up(setup);
  if (result < 0) return result;

  // 7. The chosen parts, in order.
  if (progress_window) progress_window->set_number_of_phases(count);
  size_t next = 0;
  int converted = 0;
  for (int i = 0; i < count; ++i) {
    if (next < chosen.size() && chosen[next].index == i) {
      const mime_part_s* part = data.get_part(i);
      const std::string file = folder.path + part->file_name;
      iStream input;
      input.set_silent();
      result = input.give_file(file.c_str(), 1);
      if (result < 0) return result;
      uint32_t part_flags = chosen[next].part_flags;
      if (flags & MHT_NO_WRAPPER) part_flags &= ~MHT_PART_OPEN;
      part_flags |= flags | MHT_PART_OF_ARCHIVE;
      const char* sheet = "";
      for (const mht_sheet_s& s : sheet_list)
        if (s.file_name == part->file_name) {
          sheet = s.sheet_name.c_str();
          part_flags |= MHT_PART_WORKSHEET;
          break;
        }
      if (message_log) message_log->indent += MHT_LOG_INDENT;
      result = cleanup->convert_part(&input, part->file_name.c_str(), part_flags, sheet);
      if (message_log) message_log->indent -= MHT_LOG_INDENT;
      input.close();
      if (result < 0) return result;
      ++converted;
      ++next;
    }
    if (progress_window) progress_window->set_phase(i + 1);
  }
  result = output.flush();
  output.close();
  if (result < 0) return result | static_cast<int>(MHT_DESTINATION_BIT);

  // 8. The written parts and the folder.
  folder.remove();

  // 9. The log's summary.
  if (converted == 0) return ERROR_EOD;
  if (message_log) {
    message_log->indent -= MHT_LOG_INDENT;
    if (message_log->indent < 0) message_log->indent = 0;
    message_log->add_error_summary(0);
  }
  return 0;
}
