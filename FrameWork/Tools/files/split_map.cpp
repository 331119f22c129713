// Segment maps of text and HTML documents, their page conventions, and the
// names of segment files.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Tools/files/file_tools.h"

namespace {

// Cuts a document into segments of whole lines and composes the names of the segment files.
// split_map picks a scan by mode, the scan reports boundaries in rising line order to a
// split_map_builder, and finish adds the last segment, so a successful map has at least one
// segment and each starts where the one before it ends. Lines come through the reader callback,
// and a negative result from it stops the scan. The name functions share one parser and return an
// empty string for a name they cannot use.
size_t find_no_case(std::string_view text, std::string_view word, size_t from = 0) {
  if (word.size() > text.size()) return std::string_view::npos;
  for (size_t i = from; i + word.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < word.size() &&
           std::tolower(static_cast<unsigned char>(text[i + k])) == std::tolower(static_cast<unsigned char>(word[k])))
      ++k;
    if (k == word.size()) return i;
  }
  return std::string_view::npos;
}

// Matches break-before and break-after alike: "always" only has to follow "page-break-" somewhere
// on the same line. The 11 is the length of "page-break-".
bool has_css_break(std::string_view line) {
  const size_t at = find_no_case(line, "page-break-");
  return at != std::string_view::npos && find_no_case(line, "always", at + 11) != std::string_view::npos;
}

// A code is severe when its two top bits are set. Other negative codes, such as a search that
// found nothing, let split_map go on.
bool is_severe(int code) { return static_cast<uint32_t>(code) >= 0xC0000000u; }

// Boundaries in rising order become segments; a boundary at line 0, at or
// past the end, or equal to the last one opens no segment.
class split_map_builder {
 public:
  split_map_builder(int lines, std::vector<split_segment_s>* target) : line_count(lines), map(target) {
    map->clear();
  }
  void boundary(int line) {
    if (line <= last || line >= line_count) return;
    map->push_back(split_segment_s{last, line, 0, 0});
    last = line;
  }
  // Called once, after the last boundary. With no boundary it gives one segment for the whole
  // document, and for an empty document the segment 0 to 0.
  void finish() { map->push_back(split_segment_s{last, line_count, 0, 0}); }

 private:
  int line_count;
  int last = 0;
  std::vector<split_segment_s>* map;
};

int map_markers_or_lines(int mode, int count, int line_count, const split_line_reader& read,
                         split_map_builder* builder) {
  if (mode == SPLIT_MODE_LINES) {
    if (count <= 0) return ERROR_PARAMETER;
    // Count 100 in a document of 250 lines gives boundaries 100 and 200. The 64-bit counter keeps
    // the last addition from overflowing when count is near the int limit.
    for (int64_t line = count; line < line_count; line += count) builder->boundary(static_cast<int>(line));
    return 0;
  }
  std::string text;
  for (int line = 0; line < line_count; ++line) {
    const int result = read(line, &text);
    if (result < 0) return result;
    if (text.find("<!-- Field: Split-Segment") != std::string::npos) builder->boundary(line);
  }
  return 0;
}

}  // namespace

// The order of the tests must match split_page_type, so that a line with two kinds of mark counts
// for the same convention in both.
int split_page_type_of_line(std::string_view line) {
  if (find_no_case(line, "<page>") != std::string_view::npos) return 1;
  if (has_css_break(line)) return 2;
  if (line.find("<!-- Field: Page") != std::string_view::npos) return 0;
  if (line.find("<!-- PAGEBREAK") != std::string_view::npos || line.find("<!-- SEQ") != std::string_view::npos)
    return 3;
  return ERROR_EOD;
}

int split_page_type(int line_count, const split_line_reader& read) {
  bool css = false;
  std::string text;
  for (int line = 0; line < line_count; ++line) {
    const int result = read(line, &text);
    if (result < 0) return result;
    if (find_no_case(text, "<page>") != std::string::npos) return 1;
    if (has_css_break(text)) {
      css = true;
      continue;
    }
    if (text.find("<!-- Field: Page") != std::string::npos) return 0;
    if (text.find("<!-- PAGEBREAK") != std::string::npos || text.find("<!-- SEQ") != std::string::npos) return 3;
  }
  return css ? 2 : ERROR_EOD;
}

int split_map(int html, int mode, int count, int line_count, const split_line_reader& read,
              std::vector<split_segment_s>* map) {
  split_map_builder builder(line_count, map);
  int result = 0;
  if (mode == SPLIT_MODE_MARKERS || mode == SPLIT_MODE_LINES) {
    result = map_markers_or_lines(mode, count, line_count, read, &builder);
  } else if (mode == SPLIT_MODE_PAGES) {
    if (count <= 0) return ERROR_PARAMETER;
    std::string text;
    if (!html) {
      int pages = 0;
      for (int line = 0; line < line_count && result >= 0; ++line) {
        result = read(line, &text);
        if (result < 0) break;
        const bool page_end = find_no_case(text, "<page>") != std::string::npos || (!text.empty() && text[0] == 0x0C);
        if (page_end && ++pages % count == 0) builder.boundary(line + 1);
      }
    } else {
      const int convention = split_page_type(line_count, read);
      if (convention < 0 && is_severe(convention)) return convention;
      if (convention >= 0) {
        int pages = 0;
        for (int line = 0; line < line_count; ++line) {
          result = read(line, &text);
          if (result < 0) break;
          // Only marks of the document's one convention are counted, so other kinds of mark
          // between them do not shift the page count.
          if (split_page_type_of_line(text) == convention && ++pages % count == 0) builder.boundary(line);
        }
      }
    }
  } else {
    return ERROR_PARAMETER;
  }
  if (result < 0) return result;
  builder.finish();
  return 0;
}

// ---- Names ----

namespace {

struct split_name_parts {
  std::string folder, base, ext;
  bool ok = false;
};

// The folder keeps its last slash and the extension loses its dot: "docs/report.v2.htm" gives
// "docs/", "report.v2" and "htm". A name such as ".htm" has an empty base and is refused.
split_name_parts split_name_of(std::string_view name) {
  split_name_parts parts;
  const size_t slash = name.find_last_of("\\/");
  const size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  std::string_view file = name.substr(name_start);
  parts.folder = std::string(name.substr(0, name_start));
  const size_t dot = file.rfind('.');
  parts.base = std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
  parts.ext = dot == std::string_view::npos ? std::string() : std::string(file.substr(dot + 1));
  // A base of "." or ".." would put the segments in another folder.
  parts.ok = !parts.base.empty() && parts.base != "." && parts.base != "..";
  return parts;
}

}  // namespace

// Segment 3 of "docs/report.htm" is "docs/report [split 0003].htm". The limit of 9999 keeps the
// number at the four digits that split_segment_number reads.
std::string split_segment_name(std::string_view document_name, int n) {
  const split_name_parts parts = split_name_of(document_name);
  if (!parts.ok || n < 1 || n > 9999) return {};
  char number[32];
  std::snprintf(number, sizeof number, " [split %04d].", n);
  return parts.folder + parts.base + number + parts.ext;
}

std::string split_segment_wildcard(std::string_view document_name) {
  const split_name_parts parts = split_name_of(document_name);
  if (!parts.ok) return {};
  return parts.folder + parts.base + " [split *]." + parts.ext;
}

std::string split_backup_wildcard(std::string_view document_name) {
  const split_name_parts parts = split_name_of(document_name);
  if (!parts.ok) return {};
  return parts.folder + parts.base + " [split *].bak";
}

// The 7 skips "[split " and the 11 adds the four digits, so "report [split 0012].htm" gives 12. A
// shorter name or a character that is no digit gives -1.
int split_segment_number(std::string_view file_name) {
  const size_t at = find_no_case(file_name, "[split ");
  if (at == std::string_view::npos || at + 11 > file_name.size()) return -1;
  int number = 0;
  for (size_t i = at + 7; i < at + 11; ++i) {
    const char c = file_name[i];
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}
