// Clipboard text, HTML and raw data: posting text in its formats, CF_HTML
// with its description header, reading blocks into buffers, pools and
// files, and the restricted mode in which large text stays in the process.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/clipboard_detail.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/window.h"

namespace {

constexpr size_t MARKER_LENGTH = sizeof CB_RESTRICTED_MARKER - 1;  // 35
constexpr uint64_t RESTRICTED_THRESHOLD = 250;
constexpr int EMPTY_FILE = static_cast<int>(0x80010001u);

const char default_prefix[] = "<!doctype html>\r\n<html>\r\n<head>\r\n  <title>Clipboard</title>\r\n</head>\r\n<body>\r\n";
const char default_suffix[] = "\r\n</body>\r\n</html>\r\n";
const char start_marker[] = "<!--StartFragment-->\r\n\r\n";
const char end_marker[] = "\r\n\r\n<!--EndFragment-->\r\n";

// The stores of the restricted mode: the last large text and CF_HTML block.
struct restricted_stores {
  std::string text, html;
  bool has_text = false, has_html = false;
};
restricted_stores& stores() {
  static auto* s = new restricted_stores;
  return *s;
}

bool restricted_mode() { return (support::app()->flags & CB_APP_FLAG_RESTRICTED) != 0; }

int wide_length(const char16_t* text) {
  int n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace

int cb_html_header::clear() {
  std::memset(version, 0, sizeof version);
  start_html = end_html = start_fragment = end_fragment = start_selection = end_selection = 0;
  spare = 0;
  return 0;
}

// ---- posting ----

int clipboard::post_block(const void* bytes, uint64_t count, unsigned format, const char* name, int alloc_step,
                          int place_step) {
  void* block = win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_ZEROINIT, count);
  void* data = block ? win::GlobalLock(block) : nullptr;
  if (!data) {
    mb::memory(name, alloc_step);
    if (block) win::GlobalFree(block);
    return ERROR_MEMORY;
  }
  if (count) std::memcpy(data, bytes, count);
  win::GlobalUnlock(block);
  if (!set_clipboard_data(format, block)) {
    int error = static_cast<int>(win::GetLastError());
    mb::internal(name, place_step, error);
    return ERROR_WINDOWS_API | error;
  }
  return 0;
}

int clipboard::post(const unsigned char* bytes, int count, unsigned format) {
  if (!bytes || count < 0) return ERROR_PARAMETER;
  uint64_t n = count ? static_cast<uint64_t>(count) : std::strlen(reinterpret_cast<const char*>(bytes)) + 1;
  return post_block(bytes, n, format, "clipboard::post", 1, 2);
}

int clipboard::post(const char* file_name, unsigned format) {
  int result = 0;
  HANDLE file = file::open(file_name, file::FO_READ | file::FO_SHARE_READ, &result);
  if (file == reinterpret_cast<HANDLE>(-1)) return result < 0 ? result : ERROR_FILE;
  std::string bytes;
  char chunk[65536];
  for (;;) {
    int done = 0;
    int read = file::read(file, chunk, sizeof chunk, &done);
    bytes.append(chunk, static_cast<size_t>(std::max(done, 0)));
    if (read != 0 || done < static_cast<int>(sizeof chunk)) break;
  }
  file::close(file);
  if (bytes.empty()) return EMPTY_FILE;
  return post_block(bytes.data(), bytes.size(), format, "clipboard::post_file", 1, 2);
}

int clipboard::post_ansi(const char* text) {
  if (!text) return ERROR_PARAMETER;
  return post_block(text, std::strlen(text) + 1, win::CF_TEXT, "clipboard::post_ansi", 0, 1);
}

int clipboard::post_ansi(xStringPool* pool) {
  if (!pool) return ERROR_PARAMETER;
  std::string text(pool->get_pool_size() > 0 ? pool->get_string_pointer(0) : "",
                   static_cast<size_t>(std::max(pool->get_pool_size(), 0)));
  return post_block(text.c_str(), text.size() + 1, win::CF_TEXT, "clipboard::post_ansi", 0, 1);
}

int clipboard::post_csv(const char* text) {
  if (!text) return ERROR_PARAMETER;
  return post_block(text, std::strlen(text) + 1, format_ids_[CBF_CSV], "clipboard::post_csv", 0, 1);
}

int clipboard::post_utf(const char* text) {
  if (!text) return ERROR_PARAMETER;
  return post_block(text, std::strlen(text) + 1, format_ids_[CBF_UTF], "clipboard::post_utf", 0, 1);
}

int clipboard::post_unicode(const char16_t* text) {
  if (!text) return ERROR_PARAMETER;
  return post_block(text, 2 * (static_cast<uint64_t>(wide_length(text)) + 1), win::CF_UNICODETEXT,
                    "clipboard::post_unicode", 0, 1);
}

int clipboard::post_html_create_header(const cb_html_header* h, char* out) {
  int length = std::snprintf(out, 1024,
                             "Version:1.0\r\nStartHTML:%09d\r\nEndHTML:%09d\r\nStartFragment:%09d\r\n"
                             "EndFragment:%09d\r\nStartSelection:%09d\r\nEndSelection:%09d\r\n",
                             h->start_html, h->end_html, h->start_fragment, h->end_fragment, h->start_selection,
                             h->end_selection);
  // A source URL that does not fit is left out rather than cut.
  if (!h->source_url.empty() && length + 12 + h->source_url.size() < 1024)
    length += std::snprintf(out + length, 1024 - static_cast<size_t>(length), "SourceURL:%s\r\n",
                            h->source_url.c_str());
  return length;
}

int clipboard::post_html(const char* fragment, const char* prefix, const char* suffix) {
  // The header has a fixed width, so every offset is known before the
  // text is written: the block is made once at its final size and the
  // fragment copied once, straight into it.
  const char* parts[] = {"\r\n", prefix ? prefix : default_prefix, start_marker, fragment ? fragment : "",
                         end_marker, suffix ? suffix : default_suffix};
  size_t lengths[6];
  for (int i = 0; i < 6; ++i) lengths[i] = std::strlen(parts[i]);
  cb_html_header header;
  char head[1024];
  size_t head_length = static_cast<size_t>(post_html_create_header(&header, head));
  size_t total = head_length;
  for (size_t length : lengths) total += length;
  if (total > 0x7FFFFFFF) return ERROR_OVERFLOW;
  header.start_html = static_cast<int32_t>(head_length);
  header.start_fragment = header.start_selection =
      static_cast<int32_t>(head_length + lengths[0] + lengths[1] + lengths[2]);
  header.end_fragment = header.end_selection = header.start_fragment + static_cast<int32_t>(lengths[3]);
  header.end_html = static_cast<int32_t>(total);
  post_html_create_header(&header, head);

  // Every byte of the block is written below, so zero-filling it first
  // would change nothing but the time.
  void* block = win::GlobalAlloc(win::GMEM_MOVEABLE, total);
  char* data = block ? static_cast<char*>(win::GlobalLock(block)) : nullptr;
  if (!data) {
    mb::memory("clipboard::post_html", 0);
    if (block) win::GlobalFree(block);
    return ERROR_MEMORY;
  }
  std::memcpy(data, head, head_length);
  char* at = data + head_length;
  for (int i = 0; i < 6; ++i) {
    std::memcpy(at, parts[i], lengths[i]);
    at += lengths[i];
  }
  win::GlobalUnlock(block);
  if (!set_clipboard_data(format_ids_[CBF_HTML], block)) {
    int error = static_cast<int>(win::GetLastError());
    mb::internal("clipboard::post_html", 1, error);
    return ERROR_WINDOWS_API | error;
  }
  return 0;
}

// ---- the CF_HTML header ----

namespace {

int decimal_value(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = i < text.size() && text[i] == '-';
  if (negative || (i < text.size() && text[i] == '+')) ++i;
  long long v = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && v < 0x7FFFFFFF) v = v * 10 + (text[i++] - '0');
  v = std::min<long long>(v, 0x7FFFFFFF);
  return static_cast<int>(negative ? -v : v);
}

std::string decode_url(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    auto hex = [](char c) {
      return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool equal_no_case(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if ((a[i] >= 'A' && a[i] <= 'Z' ? a[i] + 32 : a[i]) != b[i]) return false;
  return true;
}

}  // namespace

int clipboard::html_load_header(cb_html_header* h, const char* text, int length) {
  h->clear();
  // The fragment and the selection are optional: a key the header does not
  // name is absent (-1), never an offset of 0 into the header itself.
  h->start_fragment = h->end_fragment = h->start_selection = h->end_selection = -1;
  if (!text) return ERROR_SYNTAX;
  // The text ends at its first NUL within the length. Only the header is
  // read, so the end is looked for only when EndHTML does not give it.
  size_t size = length < 0 ? SIZE_MAX : static_cast<size_t>(length);
  int found = 0, unrecognised = 0;
  bool end_given = false;
  auto text_end = [&] {
    if (!end_given) h->end_html = static_cast<int32_t>(length < 0 ? std::strlen(text) : strnlen(text, size));
  };
  size_t p = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\b'; };
  while (p < size && text[p]) {
    while (p < size && (text[p] == '\r' || text[p] == '\n')) ++p;
    size_t end = p;
    while (end < size && text[end] && text[end] != '\r' && text[end] != '\n') ++end;
    // The key keeps the line's leading blanks: an indented key is not one.
    std::string line(text + p, std::min<size_t>(end - p, 1024));
    p = end;
    size_t first = 0;
    while (first < line.size() && blank(line[first])) ++first;
    if (first == line.size()) continue;
    if (line[first] == '<') break;
    size_t colon = line.find(':');
    if (colon == std::string::npos) {
      if (++unrecognised > 10) {
        text_end();
        return ERROR_SYNTAX;
      }
      continue;
    }
    std::string key = line.substr(0, colon), value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' ') == std::string::npos ? value.size() : value.find_first_not_of(' '));
    int32_t* offsets[] = {&h->start_html, &h->end_html, &h->start_fragment, &h->end_fragment, &h->start_selection,
                          &h->end_selection};
    const char* names[] = {"starthtml", "endhtml", "startfragment", "endfragment", "startselection", "endselection"};
    bool known = false;
    for (int i = 0; i < 6 && !known; ++i)
      if (equal_no_case(key, names[i])) {
        *offsets[i] = decimal_value(value);
        known = true;
        if (i == 1) end_given = true;
      }
    if (!known && equal_no_case(key, "version")) {
      if (value.size() < sizeof h->version) std::snprintf(h->version, sizeof h->version, "%s", value.c_str());
      known = true;
    }
    if (!known && equal_no_case(key, "sourceurl")) {
      if (value.size() < 4095) h->source_url = decode_url(value);
      known = true;
    }
    if (known) ++found;
    else if (++unrecognised > 10) {
      text_end();
      return ERROR_SYNTAX;
    }
  }
  text_end();
  bool ok = found >= 2 && unrecognised <= 2 && h->start_html != -1 && h->end_html != -1;
  return ok ? 0 : ERROR_SYNTAX;
}

// ---- the restricted mode ----

int clipboard::is_restricted_marker(unsigned format, const char* text, int size) {
  auto& s = stores();
  bool store = (format == win::CF_TEXT && s.has_text) || (format == registered_id(CBF_HTML) && s.has_html);
  if (!store || !text) return 0;
  for (int i = 0; i < size - static_cast<int>(MARKER_LENGTH); ++i)
    if (std::memcmp(text + i, CB_RESTRICTED_MARKER, MARKER_LENGTH) == 0) return 1;
  return 0;
}

// Large text goes into the process's store; the marker goes on the clipboard.
namespace {

void* divert(unsigned format, void* block, unsigned html) {
  auto& s = stores();
  uint64_t size = win::GlobalSize(block);
  const unsigned char* data = static_cast<const unsigned char*>(win::GlobalLock(block));
  if (!data) {
    mb::memory("clipboard::set_clipboard_data", 0);
    win::GlobalFree(block);
    win::SetLastError(static_cast<DWORD>(ERROR_MEMORY));
    return nullptr;
  }
  if (format == win::CF_UNICODETEXT) {
    s.text.clear();
    for (uint64_t i = 0; i + 1 < size; i += 2) {
      unsigned unit = data[i] | (data[i + 1] << 8);
      s.text += static_cast<char>(unit > 0xFF ? '?' : unit);
    }
    s.has_text = true;
  } else if (format == html) {
    s.html.assign(reinterpret_cast<const char*>(data), size);
    s.has_html = true;
  } else {
    s.text.assign(reinterpret_cast<const char*>(data), size);
    s.has_text = true;
  }
  win::GlobalUnlock(block);
  win::GlobalFree(block);
  std::string marker(CB_RESTRICTED_MARKER, MARKER_LENGTH + 1);
  if (format == win::CF_UNICODETEXT) {
    std::string wide;
    for (char c : marker) {
      wide += c;
      wide += '\0';
    }
    marker = wide;
  }
  void* placed = win::GlobalAlloc(win::GMEM_MOVEABLE, marker.size());
  void* out = placed ? win::GlobalLock(placed) : nullptr;
  if (!out) {
    mb::memory("clipboard::set_clipboard_data", 0);
    if (placed) win::GlobalFree(placed);
    win::SetLastError(static_cast<DWORD>(ERROR_MEMORY));
    return nullptr;
  }
  std::memcpy(out, marker.data(), marker.size());
  win::GlobalUnlock(placed);
  return win::SetClipboardData(format, placed);
}

}  // namespace

bool clipboard_detail::restricted_divert(unsigned format, void* block, void** placed) {
  unsigned html = clipboard::registered_id(CBF_HTML);
  bool text_format = format == win::CF_TEXT || format == win::CF_UNICODETEXT || (html && format == html);
  if (!restricted_mode() || !block || !text_format || win::GlobalSize(block) < RESTRICTED_THRESHOLD) return false;
  *placed = divert(format, block, html);
  return true;
}

// ---- reading ----

int clipboard::read_data(unsigned format, int place, std::string* out) {
  void* block = get_clipboard_data(format);
  if (!block && format == win::CF_DIB) block = get_clipboard_data(win::CF_DIBV5);
  if (!block) {
    DWORD error = win::GetLastError();
    if (error == win::ERROR_NOT_ENOUGH_MEMORY) {
      if (silent_flag_) return static_cast<int>(0x83400008u);
      mb::ok(support::base_module(), 7092);
      return ERROR_WINDOWS_API | 8;
    }
    if (!silent_flag_) mb::ok(support::base_module(), 7093, place, static_cast<int>(error), format);
    return ERROR_WINDOWS_API | static_cast<int>(error);
  }
  const char* data = static_cast<const char*>(win::GlobalLock(block));
  if (!data) {
    int error = static_cast<int>(win::GetLastError());
    mb::internal("clipboard::get_data", 5, error);
    return ERROR_WINDOWS_API | error;
  }
  uint64_t size = win::GlobalSize(block);
  if (format == format_ids_[CBF_CSV]) size = strnlen(data, size);
  out->assign(data, size);
  win::GlobalUnlock(block);
  auto& s = stores();
  if (format == win::CF_TEXT && is_restricted_marker(format, out->data(), static_cast<int>(out->size())))
    *out = s.text;
  else if (format == format_ids_[CBF_HTML] && is_restricted_marker(format, out->data(), static_cast<int>(out->size())))
    *out = s.html;
  return 0;
}

int clipboard::get_data(unsigned char* buffer, int size, unsigned format) {
  std::string bytes;
  int read = read_data(format, 5, &bytes);
  if (read < 0) return read;
  size_t n = std::min(bytes.size(), static_cast<size_t>(std::max(size, 0)));
  std::memcpy(buffer, bytes.data(), n);
  return bytes.size() < static_cast<size_t>(std::max(size, 0)) ? static_cast<int>(bytes.size()) : (ERROR_OVERFLOW | size);
}

int clipboard::get_data(xStringPool* pool, unsigned format) {
  std::string bytes;
  int read = read_data(format, 5, &bytes);
  if (read < 0) return read;
  int offset = 0;
  char* room = pool->alloc_n_get_pointer(static_cast<int>(bytes.size()), &offset);
  if (!room) return ERROR_CONDITION;
  std::memcpy(room, bytes.data(), bytes.size());
  return 0;
}

int clipboard::get_data(const char* file_name, unsigned format) {
  int result = 0;
  HANDLE file = file::create(file_name, file::FO_WRITE, &result);
  if (file == reinterpret_cast<HANDLE>(-1)) {
    mb::internal("clipboard::get_data", 1, result & 0xFFFF);
    return static_cast<int>(0xC3000000u) | (result & 0xFFFF);
  }
  std::string bytes;
  int read = read_data(format, 2, &bytes);
  int written = read < 0 ? read : file::write(file, bytes.data(), static_cast<int>(bytes.size()));
  return file::finish(file, written);
}

int clipboard::read_family(unsigned format, const char* name, int step) {
  if (format && is_format_available(format)) return 0;
  mb::internal(name, step, -1);
  return ERROR_CONDITION;
}

int clipboard::get_ansi(char* buffer, int size) {
  if (!buffer || size <= 0) return ERROR_PARAMETER;
  int ready = read_family(win::CF_TEXT, "clipboard::get_ansi", 5);
  if (ready < 0) return ready;
  int result = get_data(reinterpret_cast<unsigned char*>(buffer), size, win::CF_TEXT);
  if (result >= 0) buffer[result < size ? result : size - 1] = 0;
  else if ((result & 0xFF000000) == static_cast<unsigned>(ERROR_OVERFLOW)) buffer[size - 1] = 0;
  else buffer[0] = 0;
  return result >= 0 ? 0 : result;
}

#define CLIPBOARD_POOL_READER(function, format_expression, name)          \
  int clipboard::function(xStringPool* pool) {                            \
    unsigned format = format_expression;                                  \
    int ready = read_family(format, "clipboard::" name, 4);               \
    return ready < 0 ? ready : get_data(pool, format);                    \
  }
CLIPBOARD_POOL_READER(get_ansi, win::CF_TEXT, "get_ansi")
CLIPBOARD_POOL_READER(get_unicode, win::CF_UNICODETEXT, "get_unicode")
CLIPBOARD_POOL_READER(get_utf, format_ids_[CBF_UTF], "get_utf")
CLIPBOARD_POOL_READER(get_csv, format_ids_[CBF_CSV], "get_csv")
CLIPBOARD_POOL_READER(get_html, format_ids_[CBF_HTML], "get_html")
CLIPBOARD_POOL_READER(get_rtf, format_ids_[CBF_RTF], "get_rtf")
#undef CLIPBOARD_POOL_READER

int clipboard::get_ansi(const char* file_name) {
  int ready = read_family(win::CF_TEXT, "clipboard::get_ansi", 1);
  return ready < 0 ? ready : get_data(file_name, win::CF_TEXT);
}

int clipboard::get_html(cb_html_header* header, const char* file_name) {
  int result = 0;
  HANDLE file = file::create(file_name, file::FO_WRITE, &result);
  if (file == reinterpret_cast<HANDLE>(-1)) {
    mb::internal("clipboard::get_html", 4, result & 0xFFFF);
    return static_cast<int>(0xC3000000u) | (result & 0xFFFF);
  }
  std::string bytes;
  int read = read_data(format_ids_[CBF_HTML], 1, &bytes);
  if (read < 0) return file::finish(file, read);
  html_load_header(header, bytes.data(), static_cast<int>(bytes.size()));
  int written = 0;
  if (header->start_html >= 0 && static_cast<size_t>(header->start_html) <= bytes.size())
    written = file::write(file, bytes.data() + header->start_html,
                          static_cast<int>(bytes.size() - static_cast<size_t>(header->start_html)));
  return file::finish(file, written);
}

int clipboard::get_data_size(unsigned format, int* size) {
  *size = 0;
  if (!is_format_available(format)) return ERROR_CONTEXT;
  void* block = get_clipboard_data(format);
  if (!block) return ERROR_SOFT | static_cast<int>(win::GetLastError());
  *size = static_cast<int>(std::min<uint64_t>(win::GlobalSize(block), 0x7FFFFFFF));
  return 0;
}

int clipboard::get_ansi_size() {
  void* block = get_clipboard_data(win::CF_TEXT);
  return block ? static_cast<int>(std::min<uint64_t>(win::GlobalSize(block), 0x7FFFFFFF)) : 0;
}

int clipboard::get_adjusted_buffer_size(const char* text, int size) {
  return text && size > 0 ? static_cast<int>(strnlen(text, static_cast<size_t>(size))) : 0;
}
