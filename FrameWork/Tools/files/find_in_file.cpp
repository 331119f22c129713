// Find in Files: the search of one file, as plain text or as HTML, and the
// log line of each match with the match highlighted.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/text_find.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/files/find_in_files.h"

namespace {

constexpr uint32_t FIF_TARGET_TEXT = 0x1;
constexpr uint32_t FIF_TARGET_HTML = 0x80001;

// The document behind a path: an open window's (with its unsaved edits)
// through the edit manager, else the file mapped privately.
class fif_document {
 public:
  ~fif_document() {
    if (access_) access_->release_file();
  }
  // 0, or the failure with its Windows error in the low bits.
  int open(const char* path) {
    if (support::app()->edit_manager != nullptr) {
      access_ = std::make_unique<edit_access>();
      int status = 0;
      document_ = access_->access_file(path, &status, MD_MAP_SILENT);
      if (document_ != nullptr) return 0;
      return status < 0 ? status : ERROR_FILE_IO;
    }
    own_ = std::make_unique<mapped_data>();
    const int mapped = own_->map_file(path, MD_MAP_SILENT);
    if (mapped < 0) return mapped;
    document_ = own_.get();
    return 0;
  }
  mapped_data* get() const { return document_; }

 private:
  std::unique_ptr<edit_access> access_;
  std::unique_ptr<mapped_data> own_;
  mapped_data* document_ = nullptr;
};

// A line's room, made on first use and not cleared (a line is up to a
// megabyte long).
class fif_line_buffer {
 public:
  char* get() {
    if (!room_) room_.reset(new char[static_cast<size_t>(MD_MAX_LINE_LENGTH) + 1]);
    return room_.get();
  }

 private:
  std::unique_ptr<char[]> room_;
};

std::string fif_error_text(int code) {
  char text[512] = "";
  support::translate_windows_error(code & 0xFFFF, text, 1);
  return text;
}

// Step 1: an unreadable file is an error entry and the search goes on.
int fif_open_failed(const char* path, int code, class log* target) {
  if (!IsSevere(code) && target != nullptr)
    target->add_message(LOG_ERROR, "%s: Unable to open -- %s", path, fif_error_text(code).c_str());
  return code;
}

void fif_replace_all(std::string* text, char from, const char* to) {
  std::string out;
  out.reserve(text->size());
  for (char c : *text) {
    if (c == from) out += to;
    else out += c;
  }
  *text = std::move(out);
}

// Step 4: one match's entry.
int fif_log_match(const char* path, class log* target, mapped_data* document, fif_line_buffer* buffer,
                  const edit_area_s& match, uint32_t option, int cut) {
  if (target == nullptr) return 0;
  int length = 0;
  const int read = document->read_line(match.start_y, buffer->get(), &length);
  if (read < 0) return read;
  const std::string_view line(buffer->get(), static_cast<size_t>(std::max(length, 0)));
  const int end = match.end_y == match.start_y ? match.end_x : -1;
  const std::string text = fif_match_line(line, match.start_x, end, cut);
  log_entry_s entry{};
  entry.type = LOG_NONE;
  entry.sx = match.start_x;
  entry.sy = match.start_y;
  entry.ex = match.end_x;
  entry.ey = match.end_y;
  entry.dword_1 = option;
  target->set_target(&entry, path);
  const int added =
      target->add_message(&entry, "%s (%d:%d): <font color='gray'>%s", path, match.start_y + 1, match.start_x + 1,
                          text.c_str());
  return added < 0 ? added : 0;
}

// Whether a line holds the pattern (ASCII letters folded without case).
bool fif_line_holds(std::string_view line, const std::string& pattern, bool match_case) {
  if (match_case) return line.find(pattern) != std::string_view::npos;
  const auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  const char first_upper = fold(pattern[0]);
  const char first_lower = (first_upper >= 'A' && first_upper <= 'Z') ? static_cast<char>(first_upper + 32) : first_upper;
  for (size_t at = 0; at + pattern.size() <= line.size(); ++at) {
    const void* hit = std::memchr(line.data() + at, first_upper, line.size() - at);
    const void* low = first_lower != first_upper ? std::memchr(line.data() + at, first_lower, line.size() - at) : nullptr;
    const char* next = static_cast<const char*>(hit);
    if (low != nullptr && (next == nullptr || static_cast<const char*>(low) < next)) next = static_cast<const char*>(low);
    if (next == nullptr) return false;
    at = static_cast<size_t>(next - line.data());
    if (at + pattern.size() > line.size()) return false;
    size_t i = 1;
    while (i < pattern.size() && fold(line[at + i]) == fold(pattern[i])) ++i;
    if (i == pattern.size()) return true;
  }
  return false;
}

bool fif_empty_match(const edit_area_s& match) {
  return match.start_x == match.end_x && match.start_y == match.end_y;
}

}  // namespace

std::string fif_match_line(std::string_view line, int start, int end, int cut) {
  std::string text(line);
  const int length = static_cast<int>(text.size());
  const size_t from = static_cast<size_t>(std::clamp(start, 0, length));
  if (end >= 0) text.insert(std::max(from, static_cast<size_t>(std::clamp(end, 0, length))), 1, FIF_MARK_END);
  text.insert(from, 1, FIF_MARK_START);
  if (cut >= 5 && static_cast<int>(text.size()) >= cut) {
    text.push_back(0);
    text.resize(text.size() + 8);
    xString::trail_off(text.data(), cut);
    text.resize(std::strlen(text.c_str()));
  }
  fif_replace_all(&text, '&', "&amp;");
  fif_replace_all(&text, '<', "&lt;");
  fif_replace_all(&text, '>', "&gt;");
  fif_replace_all(&text, FIF_MARK_END, "</b><font color='gray'>");
  fif_replace_all(&text, FIF_MARK_START, "<b><font color='black'>");
  return text;
}

int find_in_file_text(const char* path, fif_control_s* request, class log* target) {
  if (path == nullptr || request == nullptr || request->text == nullptr) return ERROR_PARAMETER;
  fif_document source;
  if (const int opened = source.open(path); opened < 0) return fif_open_failed(path, opened, target);
  mapped_data* document = source.get();
  text_tools tools;
  tools.document = document;
  tools.flags = TT_SILENT;
  tools.progress_window = request->progress;
  tools.bytes_done = request->done;
  tools.bytes_total = request->total;
  text_find_s find{};
  find.text = request->text;
  find.whole_word = request->whole_words;
  find.match_case = request->match_case;
  find.flags = TF_NO_WRAP;
  fif_line_buffer buffer;
  int count = 0;
  const auto take = [&](const edit_area_s& match) {
    if (const int logged = fif_log_match(path, target, document, &buffer, match, FIF_TARGET_TEXT, FIF_TEXT_LINE_CUT);
        logged < 0)
      return logged;
    if (count < FIF_MATCH_LIMIT) ++count;
    return 0;
  };
  // A search text that cannot run over a line end is looked for line by
  // line first; the find runs only on the lines that hold it.
  std::string pattern(std::strlen(request->text) + 1, '\0');
  const bool by_lines = text_tools::find_string_translate(request->text, pattern.data()) == 0 &&
                        std::strpbrk(pattern.c_str(), "\r\n") == nullptr && pattern[0] != 0;
  if (by_lines) {
    pattern.resize(std::strlen(pattern.c_str()));
    const int lines = document->get_total_lines();
    for (int line = 0; line < lines; ++line) {
      int length = 0;
      if (const int read = document->read_line(line, buffer.get(), &length); read < 0) return IsSevere(read) ? read : count;
      if (!fif_line_holds(std::string_view(buffer.get(), static_cast<size_t>(std::max(length, 0))), pattern,
                          request->match_case != 0))
        continue;
      if (request->progress != nullptr && request->total != 0) {
        const int cancelled = request->progress->update(request->done, request->total);
        if (IsSevere(cancelled)) return cancelled;
        if ((static_cast<uint32_t>(cancelled) & 0xFF000000u) == 0x82000000u) return ERROR_CANCEL;
      }
      find.end_x = 0;
      find.end_y = line + 1;
      int found = tools.find_string_loop(&find, 0, line);
      while (found == 0) {
        if (const int taken = take(find.found); taken < 0) return taken;
        if (fif_empty_match(find.found)) break;
        found = tools.find_string_loop(&find, -1, -1);
      }
      if (found != 0 && found != ERROR_EOD) return found;
    }
    return count;
  }
  int found = tools.find_string_loop(&find, 0, 0);
  while (found == 0) {
    if (const int taken = take(find.found); taken < 0) return taken;
    if (fif_empty_match(find.found)) break;
    found = tools.find_string_loop(&find, -1, -1);
  }
  if (found == ERROR_EOD || found == 0) return count;
  return found;
}

int find_in_file_html(const char* path, fif_control_s* request, class log* target) {
  if (path == nullptr || request == nullptr || request->text == nullptr) return ERROR_PARAMETER;
  fif_document source;
  if (const int opened = source.open(path); opened < 0) return fif_open_failed(path, opened, target);
  mapped_data* document = source.get();
  sgml_access access;
  if (const int set = access.setup(document, -1, -1, -1, -1); set < 0) return set;
  sgml_tools tools;
  tools.flags |= ST_SILENT;
  tools.set_sgml_access(&access);
  tools.progress_window = request->progress;
  tools.progress_bytes_done = request->done;
  tools.progress_bytes_total = request->total;
  std::string search = request->text;
  sgml_find_s find{};
  find.search = search.data();
  find.flags = SF_NEVER_WRAP;
  find.whole_words = request->whole_words;
  find.match_case = request->match_case;
  find.nbsp = request->word_spaces;
  fif_line_buffer buffer;
  int count = 0;
  int found = tools.find_string_loop(&find, 0, 0);
  while (found == 0) {
    const edit_area_s match{find.match_sx, find.match_sy, find.match_ex, find.match_ey};
    if (const int logged = fif_log_match(path, target, document, &buffer, match, FIF_TARGET_HTML, FIF_HTML_LINE_CUT);
        logged < 0)
      return logged;
    if (count < FIF_MATCH_LIMIT) ++count;
    if (fif_empty_match(match)) break;
    found = tools.find_string_loop(&find, -1, -1);
  }
  if (found == ERROR_EOD || found == 0) return count;
  return found;
}
