// file_tools: the object, and the split of a saved document into segment
// files.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Tools/files/file_tools.h"

int register_file_tools_strings(HINSTANCE module);

namespace {

const char file_tools_module_mark = 0;
constexpr uint32_t SPLIT_HTML_FILE_TYPE = 6401;

bool split_is_url(const char* name) { return name != nullptr && std::strstr(name, "://") != nullptr; }

// A reader over a document's lines.
split_line_reader split_document_reader(mapped_data* document) {
  auto buffer = std::make_shared<std::vector<char>>(MD_MAX_LINE_LENGTH + 1);
  return [document, buffer](int line, std::string* text) {
    int length = 0;
    const int result = document->read_line(line, buffer->data(), &length);
    if (result < 0) return result;
    text->assign(buffer->data(), static_cast<size_t>(std::max(length, 0)));
    return 0;
  };
}

// The qualified names matching a wildcard, sorted by name.
int split_list_files(const std::string& wildcard, std::vector<std::string>* names) {
  folder list;
  const int listed = list.append_to_list(wildcard.c_str(), ~0x10, 0, 0);
  if (listed < 0 && static_cast<uint32_t>(listed) >= 0xC0000000u) return listed;
  for (int i = 0; i < list.count(); ++i) {
    char name[4096] = "";
    if (list.is_folder(i) || list.get_qualified_filename(i, name) < 0) continue;
    names->push_back(name);
  }
  return 0;
}

}  // namespace

file_tools::file_tools() = default;
file_tools::~file_tools() = default;

int& file_tools::remembered_mode() {
  static int mode = 0;
  return mode;
}
int& file_tools::remembered_count() {
  static int count = 0;
  return count;
}
int& file_tools::remembered_overwrite() {
  static int overwrite = 0;
  return overwrite;
}

HINSTANCE file_tools::instance() {
  static const HINSTANCE module = [] {
    HINSTANCE mark = reinterpret_cast<HINSTANCE>(const_cast<char*>(&file_tools_module_mark));
    register_file_tools_strings(mark);
    return mark;
  }();
  return module;
}

int file_tools::show_message(int id, std::string argument) {
  message_id = id;
  message_argument = std::move(argument);
  // 7136 has no text of its own here yet; its callers return the same code.
  if (id == file_tools_messages::ASSEMBLE_UNTITLED) return 0;
  if (id == file_tools_messages::SPLIT_WRITTEN)
    return mb::ok(instance(), id, segments_written, message_argument.c_str());
  if (id == file_tools_messages::ASSEMBLE_ERRORS) return mb::ok(instance(), id, message_argument.c_str());
  return mb::ok(instance(), id);
}

int file_tools::split_file(edit_data_exchange* given, int mode, int count, int overwrite) {
  if (given == nullptr || given->document == nullptr) return ERROR_PARAMETER;
  mapped_data* source = given->document;
  // 1. Only a saved document with a local name.
  const char* name = source->get_filename();
  if (name == nullptr || *name == 0 || source->is_untitled() || split_is_url(name)) {
    show_message(file_tools_messages::SPLIT_UNTITLED);
    return ERROR_CANCEL;
  }
  if (source->edits_since_save != 0) {
    show_message(file_tools_messages::SPLIT_MODIFIED);
    return ERROR_CANCEL;
  }
  // 2. The options; the dialog's calls have no dialog here.
  if (mode < 0 || mode > SPLIT_MODE_SECTIONS || ((mode == SPLIT_MODE_PAGES || mode == SPLIT_MODE_LINES) && count == 0))
    return ERROR_CANCEL;
  if ((mode == SPLIT_MODE_PAGES || mode == SPLIT_MODE_LINES) && (count < 0 || count > SPLIT_MAX_COUNT))
    return ERROR_CANCEL;
  if (mode == SPLIT_MODE_SECTIONS) {
    if (source->file_type != SPLIT_HTML_FILE_TYPE) show_message(file_tools_messages::SPLIT_SECTIONS_HTML_ONLY);
    return ERROR_CANCEL;
  }
  remembered_mode() = mode;
  if (count != 0) remembered_count() = count;
  remembered_overwrite() = overwrite;
  if (split_segment_name(name, 1).empty()) return ERROR_PARAMETER;
  // 3.-4. The map.
  exchange = given;
  document = source;
  const split_line_reader read = split_document_reader(source);
  const int line_count = source->get_total_lines();
  std::vector<split_segment_s> map;
  const int mapped = split_map(source->file_type == SPLIT_HTML_FILE_TYPE, remembered_mode(), remembered_count(),
                               line_count, read, &map);
  if (mapped < 0) return mapped;
  // 5. One segment is no split.
  if (map.size() < 2) {
    show_message(file_tools_messages::SPLIT_NO_SEGMENTS);
    return ERROR_CANCEL;
  }
  // 6. Old segments and their backups go to the recycle bin first.
  std::vector<std::string> old;
  int listed = split_list_files(split_segment_wildcard(name), &old);
  if (listed >= 0) listed = split_list_files(split_backup_wildcard(name), &old);
  if (listed < 0) return listed;
  if (!old.empty()) {
    std::sort(old.begin(), old.end());
    if (!remembered_overwrite()) {
      const int answer = confirm ? confirm("Files to be Deleted/Overwritten", old) : ERROR_CANCEL;
      if (answer != 0) return answer;
    }
    folder bin;
    for (const std::string& file : old) bin.add_entry(file.c_str());
    bin.recycle_files(0xFFFFFFFFu);
    std::vector<std::string> left;
    for (int i = 0; i < bin.count(); ++i)
      if (bin.entry(i)->status != 0) left.push_back(old[static_cast<size_t>(i)]);
    if (!left.empty()) {
      const int answer = confirm ? confirm("Unable to Delete Files", left) : ERROR_CANCEL;
      if (answer != 0) return answer;
    }
  }
  // 7. The segments, lines joined by CR LF; the last one ends with the
  // document's last line.
  segments_written = 0;
  std::string text, line;
  for (size_t n = 0; n < map.size(); ++n) {
    const split_segment_s& segment = map[n];
    text.clear();
    for (int i = segment.start_line; i < segment.end_line; ++i) {
      const int result = read(i, &line);
      if (result < 0) return result;
      text += line;
      if (i + 1 < line_count) text += "\r\n";
    }
    const std::string target = split_segment_name(name, static_cast<int>(n) + 1);
    const int written = file_cloud::save_whole_file(target.c_str(), text.data(), text.size());
    if (written < 0 && static_cast<uint32_t>(written) >= 0xC0000000u) return written;
    if (written >= 0) ++segments_written;
  }
  // 8. The report names the first segment without its folder.
  const std::string first = split_segment_name(name, 1);
  const size_t slash = first.find_last_of("\\/");
  show_message(file_tools_messages::SPLIT_WRITTEN, slash == std::string::npos ? first : first.substr(slash + 1));
  return 0;
}
