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
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "FrameWork/Tools/files/file_tools_pages.h"
#include "Platform/file_save.h"

int register_file_tools_strings(HINSTANCE module);

// The reader over a document's lines, shared with the include split.
split_line_reader split_document_reader(mapped_data* document);

namespace {

const char file_tools_module_mark = 0;
constexpr uint32_t SPLIT_HTML_FILE_TYPE = 6401;
// The progress options (passed through to the progress class) and the wait
// before a window shows.
constexpr uint32_t SPLIT_PROGRESS_OPTIONS = 257;
constexpr int SPLIT_PROGRESS_DELAY_MS = 500;

bool split_is_url(const char* name) { return name != nullptr && std::strstr(name, "://") != nullptr; }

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

file_tools::file_tools() = default;
file_tools::~file_tools() { progress_close(); }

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
  if (id == file_tools_messages::ASSEMBLE_UNTITLED || id == file_tools_messages::DELETE_UNTITLED) return 0;
  if (id == file_tools_messages::SPLIT_WRITTEN)
    return mb::ok(instance(), id, segments_written, message_argument.c_str());
  if (id == file_tools_messages::ASSEMBLE_ERRORS || id == file_tools_messages::SPLIT_SEGMENT_NOT_WRITTEN)
    return mb::ok(instance(), id, message_argument.c_str());
  return mb::ok(instance(), id);
}

void file_tools::progress_open(const char* caption, int phases, const char* message) {
  active_progress = progress_display;
  if (active_progress == nullptr) {
    own_progress = std::make_unique<progress>();
    active_progress = own_progress.get();
  }
  active_progress->set_flags(SPLIT_PROGRESS_OPTIONS);
  active_progress->set_number_of_phases(phases);
  active_progress->set_phase(0);
  active_progress->create(caption, SPLIT_PROGRESS_DELAY_MS, nullptr, nullptr);
  if (message) active_progress->set_message("%s", message);
  active_progress->update(0);
}

void file_tools::progress_phase(const char* message) {
  if (active_progress == nullptr) return;
  active_progress->set_phase(-1);
  if (message) active_progress->set_message("%s", message);
}

void file_tools::progress_update(int percent) {
  if (active_progress) active_progress->update(percent);
}

void file_tools::progress_close() {
  if (active_progress) active_progress->destroy();
  active_progress = nullptr;
  own_progress.reset();
}

int file_tools::split_refusal(edit_data_exchange* given, int allow_modified, int allow_cloud) {
  mapped_data* source = given->document;
  const char* name = source->get_filename();
  if (name == nullptr || *name == 0 || source->is_untitled() ||
      (split_is_url(name) && !(allow_cloud && file_cloud::is_cloud_file(name) > 0))) {
    show_message(file_tools_messages::SPLIT_UNTITLED);
    return ERROR_CANCEL;
  }
  if (source->edits_since_save != 0 && !allow_modified) {
    show_message(file_tools_messages::SPLIT_MODIFIED);
    return ERROR_CANCEL;
  }
  return 0;
}

int file_tools::split_prepare(edit_data_exchange* given, int mode, int count, int overwrite,
                              std::vector<split_segment_s>* map, int* has_includes) {
  mapped_data* source = given->document;
  const bool html = source->file_type == SPLIT_HTML_FILE_TYPE;
  // The options: mode -1, or pages and lines without a count, ask in the
  // Split File dialog, which starts from the remembered ones.
  if (mode == -1 || ((mode == SPLIT_MODE_PAGES || mode == SPLIT_MODE_LINES) && count == 0)) {
    int chosen = mode == -1 ? remembered_mode() : mode, every = remembered_count(), replace = remembered_overwrite();
    if (const int r = split_file_dialog_run(source->file_type, chosen, &chosen, &every, &replace); r < 0) return r;
    mode = chosen;
    count = every;
    overwrite = replace;
  }
  if (mode < 0 || mode > SPLIT_MODE_SECTIONS) return ERROR_CANCEL;
  if ((mode == SPLIT_MODE_PAGES || mode == SPLIT_MODE_LINES) && (count < 0 || count > SPLIT_MAX_COUNT))
    return ERROR_CANCEL;
  if (mode == SPLIT_MODE_SECTIONS && !html) {
    show_message(file_tools_messages::SPLIT_SECTIONS_HTML_ONLY);
    return ERROR_CANCEL;
  }
  remembered_mode() = mode;
  if (count != 0) remembered_count() = count;
  remembered_overwrite() = overwrite;
  if (split_segment_name(source->get_filename(), 1).empty()) return ERROR_PARAMETER;
  exchange = given;
  document = source;
  // Phase 1: the map.
  progress_open("Splitting File ...", 3, "Mapping source file");
  if (has_includes) *has_includes = 0;
  if (remembered_mode() == SPLIT_MODE_SECTIONS) return split_map_sections(given, map, has_includes);
  const int line_count = source->get_total_lines();
  split_line_reader read = split_document_reader(source);
  const split_line_reader shown = [this, &read, line_count](int line, std::string* text) {
    if (line_count > 0 && (line & 0x3FF) == 0) progress_update(static_cast<int>(int64_t{line} * 100 / line_count));
    return read(line, text);
  };
  return split_map(html, remembered_mode(), remembered_count(), line_count, shown, map);
}

int file_tools::split_delete_old(const char* name) {
  progress_phase("Deleting old files");
  std::vector<std::string> old;
  int listed = split_list_files(split_segment_wildcard(name), &old);
  if (listed >= 0) listed = split_list_files(split_backup_wildcard(name), &old);
  if (listed < 0) return listed;
  if (old.empty()) return 0;
  std::sort(old.begin(), old.end());
  folder bin;
  for (const std::string& file : old) bin.add_entry(file.c_str());
  if (!remembered_overwrite()) {
    bin.dialog_caption = "Files to be Deleted/Overwritten";
    const int answer = confirm ? confirm(bin.dialog_caption, old)
                               : (bin.query_list(0, 0xFFFFFFFFu) == mb::IDOK ? 0 : ERROR_CANCEL);
    if (answer != 0) return answer;
  }
  bin.recycle_files(0xFFFFFFFFu);
  std::vector<std::string> left;
  for (int i = 0; i < bin.count(); ++i)
    if (bin.entry(i)->status != 0) left.push_back(old[static_cast<size_t>(i)]);
  if (!left.empty()) {
    bin.dialog_caption = "Unable to Delete Files";
    const int answer = confirm ? confirm(bin.dialog_caption, left)
                               : (bin.query_list(FOLDER_QUERY_ERROR_FILES, 0xFFFFFFFFu) == mb::IDOK ? 0 : ERROR_CANCEL);
    if (answer != 0) return answer;
  }
  return 0;
}

int file_tools::split_file(edit_data_exchange* given, int mode, int count, int overwrite) {
  if (given == nullptr || given->document == nullptr) return ERROR_PARAMETER;
  // 1. Only a saved document with a local name.
  if (const int refused = split_refusal(given, 0, 0); refused < 0) return refused;
  mapped_data* source = given->document;
  const char* name = source->get_filename();
  // 2.-4. The options and the map.
  std::vector<split_segment_s> map;
  const int mapped = split_prepare(given, mode, count, overwrite, &map, nullptr);
  if (mapped < 0) {
    progress_close();
    return mapped;
  }
  // 5. One segment is no split.
  if (map.size() < 2) {
    progress_close();
    show_message(file_tools_messages::SPLIT_NO_SEGMENTS);
    return ERROR_CANCEL;
  }
  // 6. Old segments and their backups go to the recycle bin first.
  if (const int deleted = split_delete_old(name); deleted != 0) {
    progress_close();
    return deleted;
  }
  // 7. The segments, lines joined by CR LF; the last one ends with the
  // document's last line. Each is saved whole and renamed into place; the
  // flushes of the files and their folder are made once, at the end.
  progress_phase("Writing split files");
  segments_written = 0;
  const int line_count = source->get_total_lines();
  platform::batched_flushes one_flush;
  std::string text;
  for (size_t n = 0; n < map.size(); ++n) {
    progress_update(static_cast<int>(n * 100 / map.size()));
    const split_segment_s& segment = map[n];
    const int read = split_read_area(source, segment.start_position, segment.start_line, segment.end_position,
                                     segment.end_line >= line_count ? line_count : segment.end_line, &text);
    if (read < 0) {
      progress_close();
      return read;
    }
    const std::string target = split_segment_name(name, static_cast<int>(n) + 1);
    const int written = file_cloud::save_whole_file(target.c_str(), text.data(), text.size());
    if (written < 0 && static_cast<uint32_t>(written) >= 0xC0000000u) {
      progress_close();
      return written;
    }
    if (written >= 0) ++segments_written;
  }
  // 8. The report names the first segment without its folder.
  progress_close();
  const std::string first = split_segment_name(name, 1);
  const size_t slash = first.find_last_of("\\/");
  show_message(file_tools_messages::SPLIT_WRITTEN, slash == std::string::npos ? first : first.substr(slash + 1));
  return 0;
}
