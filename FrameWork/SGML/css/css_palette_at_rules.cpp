// At-rules of a style sheet: @charset is read and dropped, @import loads
// the named sheet in place, @page blocks are skipped, @font-face leaves its
// block to be read as a rule with an empty selector, and every other
// at-rule (@media, @supports, @namespace, @keyframes...) is passed over
// whole, its nested rules with it. Also the reader of url(...) containers
// and quoted parameters.
#include <cstring>
#include <string>

#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/css/css_palette_detail.h"
#include "FrameWork/SGML/css/css_validate_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"

namespace {

constexpr int keyword_max = 30;
constexpr int url_max = 4094;
constexpr int import_not_qualified = static_cast<int>(0x85000003u);

// The end of an at-rule from its prelude: past the ';' of a statement or
// the '}' that closes its block, nested blocks, strings and comments
// included; the end of the text when it is cut short.
int at_rule_end(const char* text, int p) {
  int depth = 0;
  while (text[p]) {
    const char c = text[p];
    if (c == '/' && text[p + 1] == '*') {
      const char* close = std::strstr(text + p + 2, "*/");
      if (!close) return p + static_cast<int>(std::strlen(text + p));
      p = static_cast<int>(close - text) + 2;
      continue;
    }
    if (c == '"' || c == '\'') {
      ++p;
      while (text[p] && text[p] != c && text[p] != '\n') p += text[p] == '\\' && text[p + 1] ? 2 : 1;
      if (text[p] == c) ++p;
      continue;
    }
    if (c == '\\' && text[p + 1]) {
      p += 2;
      continue;
    }
    ++p;
    if (c == ';' && depth == 0) return p;
    if (c == '{') ++depth;
    if (c == '}' && --depth <= 0) return p;
  }
  return p;
}

}  // namespace

int css::at_rule_processor(const char* text, int* position) {
  int p = *position;
  char keyword[keyword_max + 1];
  int n = 0;
  while (text[p] && !css_detail::is_blank(text[p])) {
    if (n < keyword_max) keyword[n++] = text[p];
    ++p;
    if (column >= 0) ++column;
  }
  keyword[n] = 0;
  *position = p;
  if (css_palette_detail::equals_nc(keyword, "@charset")) {
    char parameter[256];
    at_rule_get_parameter(text, position, parameter, sizeof parameter);
    p = *position;
    while (text[p] && !css_detail::is_blank(text[p])) ++p;
    if (text[p] == ';') ++p;
    *position = p;
  } else if (css_palette_detail::equals_nc(keyword, "@import")) {
    at_rule_import_processor(text, position);
  } else if (css_palette_detail::equals_nc(keyword, "@page")) {
    at_rule_skip_processor(text, position);
  } else if (css_palette_detail::equals_nc(keyword, "@font-face")) {
    at_rule_default_processor(text, position);
  } else {
    // A media block's rules are not the palette's (its media lists cannot
    // hold a query), and a rule named after the media query would be
    // written back in its place.
    *position = at_rule_end(text, p);
  }
  return 0;
}

int css::at_rule_default_processor(const char*, int*) { return 0; }

int css::at_rule_skip_processor(const char* text, int* position) {
  int p = *position;
  while (text[p] && text[p] != '}') ++p;
  if (text[p] == '}') ++p;
  *position = p;
  return 0;
}

int css::at_rule_get_parameter(const char* text, int* position, char* output, int size) {
  int p = *position;
  int n = 0;
  while (css_detail::is_blank(text[p])) ++p;
  const int limit = size - 2;
  if (text[p] == '"' || text[p] == '\'') {
    const char quote = text[p++];
    while (text[p] && text[p] != quote) {
      if (n < limit) output[n++] = text[p];
      ++p;
    }
    if (text[p] == quote) ++p;
  } else {
    while (text[p] && !css_detail::is_blank(text[p])) {
      if (n < limit) output[n++] = text[p];
      ++p;
    }
  }
  if (size > 0) output[n < size ? n : size - 1] = 0;
  *position = p;
  return 0;
}

int css::url_container_to_string(const char* text, char* output, int* position) {
  int p = position ? *position : 0;
  int n = 0;
  int result = 0;
  output[0] = 0;
  while (css_detail::is_blank(text[p])) ++p;
  bool container = false;
  if ((text[p] == 'u' || text[p] == 'U') && (text[p + 1] == 'r' || text[p + 1] == 'R') &&
      (text[p + 2] == 'l' || text[p + 2] == 'L')) {
    int q = p + 3;
    while (css_detail::is_blank(text[q])) ++q;
    if (text[q] == '(') {
      container = true;
      p = q + 1;
    } else if (!text[q] || css_detail::is_blank(text[p + 3]) || text[p + 3] == ';') {
      // "url" standing alone.
      if (position) *position = q;
      return ERROR_SYNTAX;
    }
  }
  while (css_detail::is_blank(text[p])) ++p;
  auto put = [&](char c) {
    if (n >= url_max) {
      result = ERROR_OVERFLOW;
      return false;
    }
    output[n++] = c;
    return true;
  };
  if (text[p] == '"' || text[p] == '\'') {
    const char quote = text[p++];
    while (text[p] && text[p] != quote) {
      if (!put(text[p])) break;
      ++p;
    }
    if (result == 0 && text[p] != quote) result = ERROR_SYNTAX;
    if (text[p] == quote) ++p;
  } else {
    while (text[p] && text[p] != ')' && !css_detail::is_blank(text[p]) && text[p] != ';') {
      if (!put(text[p])) break;
      ++p;
    }
  }
  output[n] = 0;
  if (result == 0) {
    while (css_detail::is_blank(text[p])) ++p;
    if (container) {
      if (text[p] == ')') {
        ++p;
      } else {
        result = ERROR_SYNTAX;
      }
    }
  }
  if (position) *position = p;
  return result;
}

// A failed import is silent, and so is one that would load a sheet already
// being loaded or go deeper than CSS_IMPORT_DEPTH_MAX: the sheet is passed over.
int css::at_rule_import_processor(const char* text, int* position) {
  std::string address(url_max + 2, '\0');
  int rc = url_container_to_string(text, address.data(), position);
  // The statement ends at its ';' (a media list may stand before it).
  int p = *position;
  while (text[p] && text[p] != ';' && text[p] != '{' && text[p] != '}') ++p;
  if (text[p] == ';') ++p;
  *position = p;
  if (rc < 0 || !address[0]) return rc < 0 ? rc : ERROR_EOD;

  char base[4096] = "";
  if (!import_chain.empty() && !import_chain.back().empty()) {
    // Addresses in a sheet are relative to that sheet's folder.
    if (file::get_path(import_chain.back().c_str(), base, sizeof base) < 0) base[0] = 0;
  } else if (base_path && *base_path) {
    std::strncpy(base, base_path, sizeof base - 1);
  } else if (document && document->get_filename() && *document->get_filename()) {
    // The document's folder: relative addresses join a folder.
    if (file::get_path(document->get_filename(), base, sizeof base) < 0) base[0] = 0;
  }
  char qualified[4096] = "";
  if (file::qualify_url(base, address.c_str(), qualified, nullptr, sizeof qualified) < 0) return import_not_qualified;
  css_palette_detail::clip_local_query(qualified);
  if (import_depth >= CSS_IMPORT_DEPTH_MAX) return ERROR_EOD;
  for (const std::string& open : import_chain)
    if (open == qualified) return ERROR_EOD;

  xStringPool sheet("CSS");
  rc = sheet.append_from_file(qualified);
  if (rc < 0 || !sheet.is_data_available()) return rc;
  char* sheet_text = sheet.get_string_pointer(0);
  if (!sheet_text || !*sheet_text) return 0;
  // The importing text's scanner position does not apply inside the sheet.
  const int saved_column = column, saved_line = line, saved_comment = current_comment;
  char saved_media[sizeof current_media];
  std::memcpy(saved_media, current_media, sizeof saved_media);
  column = line = -1;
  import_chain.emplace_back(qualified);
  ++import_depth;
  rc = load_string(sheet_text, nullptr);
  --import_depth;
  import_chain.pop_back();
  column = saved_column;
  line = saved_line;
  current_comment = saved_comment;
  std::memcpy(current_media, saved_media, sizeof saved_media);
  return rc;
}
