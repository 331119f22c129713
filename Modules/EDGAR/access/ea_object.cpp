// The EDGAR archive object: the file mapped and its kind told, which
// decides how its header and documents are read (ea_header.cpp,
// ea_documents.cpp).
#include "Modules/EDGAR/access/ea_object.h"
#include "Modules/EDGAR/access/ea_object_text.h"

#include <cstring>
#include <string>
#include <string_view>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/progress.h"

using namespace ea_text;

ea_object::ea_object() { map_header_clear(); }

ea_object::~ea_object() {
  if (document && !owns_document) (void)document.release();  // a caller's document is not ours to free
}

std::string_view ea_object::line_view(int line) const {
  // Lines are read a run at a time without copies, from the document's
  // memory or its window of the source file; the run's texts hold until
  // the document is read again, which only a line outside the run does.
  if (line >= run_first && line < run_first + run_count) {
    const size_t at = static_cast<size_t>(line - run_first);
    return std::string_view(run_texts[at], static_cast<size_t>(run_lengths[at]));
  }
  run_count = 0;
  if (run_texts.empty()) {
    run_texts.resize(EA_LINE_RUN);
    run_lengths.resize(EA_LINE_RUN);
  }
  const int run = document->read_lines_in_place(line, EA_LINE_RUN, run_texts.data(), run_lengths.data());
  if (run > 0) {
    run_first = line;
    run_count = run;
    return std::string_view(run_texts[0], static_cast<size_t>(run_lengths[0]));
  }
  const char* text = nullptr;
  int length = 0;
  if (document->read_line_in_place(line, &text, &length) == 1) return std::string_view(text, static_cast<size_t>(length));
  // One buffer of the longest line for the object's reads; the view holds
  // until the next read.
  if (line_buffer.empty()) line_buffer.resize(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 2);
  line_buffer[0] = 0;
  if (document->read_line(line, line_buffer.data(), &length) < 0) return std::string_view();
  if (length < 0 || length > MD_MAX_LINE_LENGTH) length = static_cast<int>(std::strlen(line_buffer.data()));
  return std::string_view(line_buffer.data(), static_cast<size_t>(length));
}

std::string ea_object::read_line(int line) const { return std::string(line_view(line)); }

int ea_object::report_progress(int line) {
  if (!progress_window) return 0;
  const int total = document->get_total_lines();
  const int percentage = total > 0 ? static_cast<int>(int64_t(line) * 100 / total) : 100;
  if (percentage == last_percentage) return 0;
  last_percentage = percentage;
  const int answer = progress_window->update(percentage);
  return answer < 0 ? answer : 0;
}

int ea_object::map_file(const char* path, int header_only) {
  if (document) {
    mb::internal("ea_object::map_file", 1, -1);
    return ERROR_CONDITION;
  }
  if (!path) return ERROR_PARAMETER;
  document = std::make_unique<mapped_data>();
  owns_document = true;
  mapped_path = path;
  const int result = document->map_file(path, MD_MAP_READ_ONLY);
  if (result < 0) return result;
  return map(header_only);
}

int ea_object::map(int header_only) {
  const std::string& path = mapped_path;
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  const bool rc_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
                            ea_find_nocase(path.substr(dot), ".rc") == 0 && path.size() - dot == 3;
  archive_kind = 0;
  if (rc_extension) {
    archive_kind = 1;
  } else {
    const int total = document->get_total_lines();
    int line = 0;
    bool decided = false;
    for (; line < total && line < EA_KIND_LINES; ++line) {
      const std::string text = read_line(line);
      if (!text.empty() && text[0] == '<') {
        decided = true;
        break;
      }
      if (!text.empty() && text[0] == '#') {
        archive_kind = 1;
        decided = true;
        break;
      }
    }
    if (!decided && line >= EA_KIND_LINES) archive_kind = 1;
  }
  if (archive_kind == 0) {
    const int end = map_header();
    if (end < 0) {
      if (ea_severe(end)) return end;
      last_error = "Not a valid archive (no header)";
      return EA_ERROR_NO_HEADER;
    }
    if (header_only) return 0;
    return map_archive(end);
  }
  if (header_only) return 0;
  return map_return_copy(0);
}
