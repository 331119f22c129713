// Qualifying a reference found in a document: the base comes from the
// document's BASE element, its own path or its file name, as a browser
// resolves links of a page it shows.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/file_uri_detail.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

namespace file {

namespace {

using detail::is_uri_delimiter;

constexpr int BASE_SIZE = PATH_BUFFER_SIZE;
// Tags longer than this are cut by the scanner; a cut BASE value is not used.
constexpr int TAG_SIZE = 4096;

enum class base_search { found, stop, go_on };

bool is_tag_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\b'; }

bool is_name_char(unsigned char c) {
  if ((c >= '0' && c <= '9') || detail::is_ascii_letter(static_cast<char>(c))) return true;
  return c >= 0xC0 && c != 0xD7 && c != 0xF7;  // the Latin-1 letters
}

bool same_name(const char* name, int length, const char* upper) {
  if (static_cast<int>(std::strlen(upper)) != length) return false;
  for (int k = 0; k < length; ++k)
    if ((name[k] & ~0x20) != upper[k]) return false;
  return true;
}

// The value of a BASE tag's first attribute when that is HREF.
bool read_base_href(const char* p, char* base) {
  while (is_tag_space(*p)) ++p;
  const char* name = p;
  while (is_name_char(static_cast<unsigned char>(*p))) ++p;
  if (!same_name(name, static_cast<int>(p - name), "HREF")) return false;
  while (is_tag_space(*p)) ++p;
  if (*p++ != '=') return false;
  while (is_tag_space(*p)) ++p;
  const char quote = (*p == '"' || *p == '\'') ? *p++ : 0;
  const char* value = p;
  if (quote)
    while (*p && *p != quote) ++p;
  else
    while (*p && *p != '>' && !is_tag_space(*p)) ++p;
  detail::copy_bounded(value, static_cast<int>(p - value), base, BASE_SIZE);
  return true;
}

// One markup token: BODY, P and /HEAD end the search; BASE may give the base.
base_search look_at_tag(const char* tag, bool cut, char* base) {
  const char* p = tag + 1;
  while (is_tag_space(*p)) ++p;
  const bool closing = *p == '/';
  if (closing) ++p;
  const char* name = p;
  while (is_name_char(static_cast<unsigned char>(*p))) ++p;
  const int length = static_cast<int>(p - name);
  if (closing) return same_name(name, length, "HEAD") ? base_search::stop : base_search::go_on;
  if (same_name(name, length, "BODY") || same_name(name, length, "P")) return base_search::stop;
  if (same_name(name, length, "BASE") && !cut && read_base_href(p, base)) return base_search::found;
  return base_search::go_on;
}

// 2. The HREF of the document's BASE element before its body: 1 when found,
// 0 when not, or a severe read error.
int find_base_element(mapped_data* document, char* base) {
  if (mapped_data_seam::line_count(document) <= 0) return 0;
  // A line buffer as large as the longest line a document may hold; left
  // uninitialised, since each read writes its own line and terminator.
  const size_t line_size = static_cast<size_t>(std::max(mapped_data_seam::longest_line(document), MD_MAX_LINE_LENGTH)) + 1;
  std::unique_ptr<char[]> line(new (std::nothrow) char[line_size]);
  if (!line) {
    mb::memory("file::qualify_url", ERROR_MEMORY);
    return ERROR_MEMORY;
  }
  char word[TAG_SIZE];
  for (int index = 0; index < mapped_data_seam::line_count(document); ++index) {
    const int r = mapped_data_seam::read_line(document, index, line.get(), nullptr, nullptr);
    if (static_cast<unsigned>(r) >= 0xC0000000u) return r;
    if (r < 0) return 0;
    next_word_s cursor{};
    cursor.data = line.get();
    cursor.word = word;
    cursor.word_size = TAG_SIZE;
    cursor.flags = NW_OPTION_SGML;
    while (xString::next_word(&cursor, 0) > 0) {
      if (word[0] != '<') continue;
      const base_search seen = look_at_tag(word, (cursor.flags & WP_OVERFLOW) != 0, base);
      if (seen == base_search::found) return 1;
      if (seen == base_search::stop) return 0;
    }
  }
  return 0;
}

bool is_drive_path(const char* text) { return detail::is_ascii_letter(text[0]) && text[1] == ':'; }

// A UNC name's root is its server and share, as a mapped drive's would be.
void unc_root(char* base) {
  char* p = base + 2;
  for (int part = 0; part < 2 && *p; ++part) {
    while (*p && !is_uri_delimiter(*p)) ++p;
    if (*p && part == 0) ++p;
  }
  if (is_uri_delimiter(p[-1])) {
    *p = 0;
  } else if (p - base + 1 < BASE_SIZE) {
    p[0] = '\\';
    p[1] = 0;
  }
}

// 6. The root a reference beginning with a delimiter is resolved against.
void root_of_base(char* base, bool has_scheme) {
  if (has_scheme) {
    clip_uri_path(base);
    std::strcat(base, "/");  // the scheme and authority fit far within a path
    return;
  }
  if (is_drive_path(base)) {
    base[2] = '\\';
    base[3] = 0;
    return;
  }
  if (is_uri_delimiter(base[0]) && is_uri_delimiter(base[1])) {
    unc_root(base);
    return;
  }
  const size_t length = std::strlen(base);
  if (length > 0 && is_uri_delimiter(base[0])) {
    base[1] = 0;  // a rooted path without a drive: its root is that delimiter
    return;
  }
  if (length > 0 && is_uri_delimiter(base[length - 1])) return;
  char kind = '\\';
  for (size_t k = length; k-- > 0;)
    if (is_uri_delimiter(base[k])) {
      kind = base[k];
      break;
    }
  if (length + 1 < static_cast<size_t>(BASE_SIZE)) {
    base[length] = kind;
    base[length + 1] = 0;
  }
}

int copy_reference(const char* reference, char* out) {
  return detail::copy_bounded(reference, static_cast<int>(std::strlen(reference)), out, BASE_SIZE) ? 0
                                                                                                   : ERROR_OVERFLOW;
}

}  // namespace

int qualify_url(mapped_data* document, const char* reference, char* out, int* flags) {
  if (document == nullptr || reference == nullptr || out == nullptr) return ERROR_PARAMETER;
  int local_flags = 0;
  int& f = flags ? *flags : local_flags;
  // 1. References that need no base.
  f &= ~QU_RESULT_MASK;
  out[0] = 0;
  const int reference_scheme = get_uri_scheme(reference, nullptr);
  f |= reference_scheme & QU_SCHEME_MASK;
  if (reference_scheme != URI_SCHEME_NONE || is_path_windows_root(reference)) {
    f |= QU_ABS_PATH_SPECIFIED;
    return copy_reference(reference, out);
  }
  // 2.-3. The base: a BASE element, the document's path or its file name.
  char base[BASE_SIZE];
  base[0] = 0;
  const int found = find_base_element(document, base);
  if (found < 0) return found;
  bool from_file_name = false;
  if (found == 0) {
    const char* path = mapped_data_seam::get_path(document);
    const char* name = mapped_data_seam::get_filename(document);
    from_file_name = path == nullptr || path[0] == 0;
    const char* chosen = from_file_name ? name : path;
    if (chosen == nullptr || chosen[0] == 0) {
      f |= QU_NO_PATH_BASIS;
      copy_reference(reference, out);
      return ERROR_SOFT;
    }
    detail::copy_bounded(chosen, static_cast<int>(std::strlen(chosen)), base, BASE_SIZE);
  }
  // 4.-5. A fragment names a place in the base document itself, so it
  // follows the whole base; otherwise a URL base loses its file name, and
  // so does a document's file name.
  const int base_scheme = get_uri_scheme(base, nullptr);
  f = (f & ~QU_SCHEME_MASK) | (base_scheme & QU_SCHEME_MASK);
  if (reference[0] == '#') {
    f |= QU_NAME_APPEND;
    detail::copy_then_append(base, reference, out, BASE_SIZE);
    return 0;
  }
  if (base_scheme != URI_SCHEME_NONE) clip_uri_filename(base);
  else if (from_file_name) get_path(base);
  // 6. A rooted reference resolves against the base's root.
  if (is_uri_delimiter(reference[0])) {
    root_of_base(base, base_scheme != URI_SCHEME_NONE);
    f |= QU_ROOT_SPECIFIED;
    ++reference;
  }
  // 7. Relative resolution; failures show in the flags only.
  f |= QU_RELATIVE;
  if (add_paths(base, reference, out, BASE_SIZE) < 0) f |= QU_ERROR;
  return 0;
}

}  // namespace file
