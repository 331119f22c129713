// The map between clipboard formats and the MIME types other programs use,
// with the conversions at that seam: text to UTF-8, the CF_HTML description
// header added or stripped, DIBs as BMP files and dropped files as URI lists.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "Platform/win/clipboard.h"
#include "Platform/win/window_detail.h"

namespace win {

namespace detail {

// ---- UTF-8 and UTF-16, pairs kept whole ----

namespace {

constexpr uint64_t LOW_LANES = 0x0001000100010001ull;
constexpr uint64_t HIGH_LANES = 0x8000800080008000ull;

char16_t unit_at(const unsigned char* p, size_t i) {
  return static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
}

// Four units at once when all of them are ASCII and none is NUL: the run
// of text that most clipboard text is.
bool four_ascii_units(const unsigned char* p, size_t i, uint64_t* lanes) {
  uint64_t v;
  std::memcpy(&v, p + 2 * i, sizeof v);
  if (v & 0xFF80FF80FF80FF80ull) return false;
  if ((v - LOW_LANES) & ~v & HIGH_LANES) return false;
  *lanes = v;
  return true;
}

// Calls `emit` with each character of little-endian UTF-16 units, up to
// `units` (or the first NUL unit), pairs joined and lone surrogates as
// U+FFFD; `ascii4` takes four ASCII units at once.
template <typename Emit, typename Ascii4>
void walk_units(const unsigned char* p, size_t units, bool stop_at_nul, Emit emit, Ascii4 ascii4) {
  size_t i = 0;
  while (i < units) {
    uint64_t lanes;
    if (i + 4 <= units && four_ascii_units(p, i, &lanes)) {
      ascii4(lanes);
      i += 4;
      continue;
    }
    uint32_t c = unit_at(p, i);
    if (c == 0 && stop_at_nul) return;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units && unit_at(p, i + 1) >= 0xDC00 && unit_at(p, i + 1) < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit_at(p, i + 1) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    emit(c);
    ++i;
  }
}

size_t utf8_length(uint32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

char* put_utf8(char* out, uint32_t c) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

size_t utf8_size_of_units(const void* data, size_t units, bool stop_at_nul) {
  size_t length = 0;
  walk_units(static_cast<const unsigned char*>(data), units, stop_at_nul,
             [&](uint32_t c) { length += utf8_length(c); }, [&](uint64_t) { length += 4; });
  return length;
}

void write_utf8_of_units(const void* data, size_t units, bool stop_at_nul, char* out) {
  walk_units(static_cast<const unsigned char*>(data), units, stop_at_nul, [&](uint32_t c) { out = put_utf8(out, c); },
             [&](uint64_t lanes) {
               for (int k = 0; k < 4; ++k) *out++ = static_cast<char>((lanes >> (16 * k)) & 0x7F);
             });
}

std::string utf8_of_units(const void* data, size_t units, bool stop_at_nul) {
  // Measured first, so the text is made once at its size.
  std::string out(utf8_size_of_units(data, units, stop_at_nul), '\0');
  write_utf8_of_units(data, units, stop_at_nul, out.data());
  return out;
}

std::string utf8_of(const std::u16string& wide) {
  static_assert(std::endian::native == std::endian::little, "units are read as little-endian bytes");
  return utf8_of_units(wide.data(), wide.size(), false);
}

std::u16string wide_of(const std::string& utf8) {
  std::u16string out;
  size_t i = 0, n = utf8.size();
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    uint32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = extra >= 0 && i + extra < n;
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char t = static_cast<unsigned char>(utf8[i + k]);
      if ((t & 0xC0) != 0x80) ok = false;
      else c = (c << 6) | (t & 0x3F);
    }
    if (!ok || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
      out += u'\xFFFD';
      ++i;
      continue;
    }
    i += extra + 1;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

}  // namespace detail

namespace {

using detail::utf8_of;
using detail::wide_of;


struct mime_pair {
  const char* name;  // registered name (null: a standard code)
  UINT code;
  const char* type;
};

// First match wins in both directions: text/plain reads back as Unicode text.
const mime_pair map[] = {
    {nullptr, CF_UNICODETEXT, "text/plain"},
    {nullptr, CF_TEXT, "text/plain"},
    {"HTML Format", 0, "text/html"},
    {"CSV", 0, "text/csv"},
    {"Rich Text Format", 0, "text/rtf"},
    {"PNG", 0, "image/png"},
    {"GIF", 0, "image/gif"},
    {"JFIF", 0, "image/jpeg"},
    {nullptr, CF_DIB, "image/bmp"},
    {nullptr, CF_HDROP, "text/uri-list"},
};

UINT code_of(const mime_pair& m) { return m.name ? RegisterClipboardFormatA(m.name) : m.code; }

std::string text_before_nul(const void* data, uint64_t size) {
  const char* p = static_cast<const char*>(data);
  return std::string(p, strnlen(p, size));
}

std::u16string wide_before_nul(const void* data, uint64_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  uint64_t units = 0;
  while (units * 2 + 1 < size && (p[units * 2] | p[units * 2 + 1])) ++units;
  std::u16string out(static_cast<size_t>(units), u'\0');
  for (uint64_t i = 0; i < units; ++i) out[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
  return out;
}

std::string wide_bytes(const std::u16string& wide) {
  std::string out;
  for (char16_t c : wide) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  out.append(2, '\0');
  return out;
}

uint32_t read32(const std::string& s, size_t at) {
  if (at + 4 > s.size()) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data() + at);
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// ---- DIB and BMP file ----

// Bytes between the header and the pixels of a DIB: colour table or masks.
uint64_t dib_table_bytes(const std::string& dib) {
  uint32_t header = read32(dib, 0);
  uint32_t bits = (read32(dib, 12) >> 16) & 0xFFFF;
  uint32_t compression = read32(dib, 16);
  uint32_t used = read32(dib, 32);
  uint64_t table = 0;
  if (bits <= 8) table = 4ull * (used ? used : (1u << bits));
  else if (used) table = 4ull * used;
  if (header == 40 && (compression == 3 || compression == 6)) table += compression == 3 ? 12 : 16;
  return table;
}

// The 14-byte file header of a BMP holding a DIB of `size` bytes whose
// first 40 are `head` (empty when it is not a DIB).
std::string bmp_file_header(const std::string& head, uint64_t size) {
  uint32_t header = read32(head, 0);
  if (size < 40 || header < 40 || header > size) return std::string();
  uint64_t offset = 14 + header + dib_table_bytes(head);
  std::string out = "BM";
  put32(out, static_cast<uint32_t>(14 + size));
  put32(out, 0);
  put32(out, static_cast<uint32_t>(offset));
  return out;
}

std::string dib_of_bmp(const std::string& bmp) {
  if (bmp.size() < 14 + 40 || bmp[0] != 'B' || bmp[1] != 'M') return std::string();
  return bmp.substr(14);
}

// ---- dropped files and URI lists ----

bool keep_in_uri(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || strchr("/-_.~", c);
}

std::string uri_of_path(const std::string& path) {
  std::string out = "file://";
  char hex[4];
  for (unsigned char c : path) {
    if (c == '\\') c = '/';
    if (keep_in_uri(c)) {
      out += static_cast<char>(c);
    } else {
      snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string path_of_uri(const std::string& uri) {
  std::string rest = uri;
  if (rest.compare(0, 7, "file://") == 0) {
    rest = rest.substr(7);
    size_t slash = rest.find('/');
    rest = slash == std::string::npos ? std::string() : rest.substr(slash);  // host dropped
  }
  std::string out;
  for (size_t i = 0; i < rest.size(); ++i) {
    int hi, lo;
    if (rest[i] == '%' && i + 2 < rest.size() && (hi = hex_digit(rest[i + 1])) >= 0 &&
        (lo = hex_digit(rest[i + 2])) >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += rest[i];
    }
  }
  return out;
}

// DROPFILES: offset of the names, a point, a non-client flag, a wide flag.
std::string uri_list_of_drop(const std::string& drop) {
  uint32_t offset = read32(drop, 0);
  bool wide = read32(drop, 16) != 0;
  if (offset < 20 || offset > drop.size()) return std::string();
  std::string out;
  size_t at = offset;
  while (at < drop.size()) {
    std::string path;
    if (wide) {
      std::u16string name = wide_before_nul(drop.data() + at, drop.size() - at);
      at += 2 * (name.size() + 1);
      path = utf8_of(name);
    } else {
      path = text_before_nul(drop.data() + at, drop.size() - at);
      at += path.size() + 1;
      path = utf8_of(detail::ansi_to_wide(path.data(), path.size()));
    }
    if (path.empty()) break;
    out += uri_of_path(path) + "\r\n";
  }
  return out;
}

std::string drop_of_uri_list(const std::string& list) {
  std::string out;
  put32(out, 20);
  put32(out, 0);
  put32(out, 0);
  put32(out, 0);
  put32(out, 1);
  size_t at = 0;
  while (at < list.size()) {
    size_t end = list.find('\n', at);
    if (end == std::string::npos) end = list.size();
    std::string line = list.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::string wide = wide_bytes(wide_of(path_of_uri(line)));
    out += wide;  // each name with its terminator
  }
  out.append(2, '\0');
  return out;
}

// ---- CF_HTML ----

// The value of a "Key:number" line of the header, or -1.
long header_number(const std::string& header, const char* key) {
  size_t at = header.find(key);
  if (at == std::string::npos) return -1;
  at += strlen(key);
  long value = 0;
  bool digits = false;
  while (at < header.size() && header[at] >= '0' && header[at] <= '9' && value < 100000000000L) {
    value = value * 10 + (header[at++] - '0');
    digits = true;
  }
  return digits ? value : -1;
}

// Where the HTML of a CF_HTML block lies: from StartHTML to EndHTML, or from
// the first tag when the offsets are missing or wrong; the block ends at its
// first NUL.
struct html_span {
  size_t start, stop;
};

html_span cf_html_span(const char* block, size_t size) {
  size_t length = strnlen(block, size);
  const char* tag = static_cast<const char*>(memchr(block, '<', length));
  std::string header(block, tag ? static_cast<size_t>(tag - block) : length);
  long start = header_number(header, "StartHTML:");
  long end = header_number(header, "EndHTML:");
  if (start < 0 || static_cast<size_t>(start) > length) return {tag ? static_cast<size_t>(tag - block) : 0, length};
  size_t stop = end < start || static_cast<size_t>(end) > length ? length : static_cast<size_t>(end);
  return {static_cast<size_t>(start), stop};
}

// ---- offers: the exported bytes written where the back end wants them ----

mime_offer offer_of_range(const void* data, uint64_t size) {
  return {std::string(), size, [data, size](char* out) { std::memcpy(out, data, size); }};
}

mime_offer offer_of_text(std::string bytes) {
  auto kept = std::make_shared<const std::string>(std::move(bytes));
  return {std::string(), kept->size(), [kept](char* out) { std::memcpy(out, kept->data(), kept->size()); }};
}

// Windows-1252 is one unit per byte: UTF-8 through a table of them.
const char16_t* ansi_units() {
  static const std::u16string units = [] {
    char bytes[256];
    for (int b = 0; b < 256; ++b) bytes[b] = static_cast<char>(b);
    return detail::ansi_to_wide(bytes, sizeof bytes);
  }();
  return units.data();
}

mime_offer offer_of_ansi_text(const void* data, uint64_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  size_t length = strnlen(static_cast<const char*>(data), size);
  const char16_t* units = ansi_units();
  uint64_t utf8_size = 0;
  for (size_t i = 0; i < length; ++i) utf8_size += detail::utf8_length(units[bytes[i]]);
  return {std::string(), utf8_size, [bytes, length, units](char* out) {
            for (size_t i = 0; i < length; ++i) out = detail::put_utf8(out, units[bytes[i]]);
          }};
}

// A DIB becomes a BMP file: the file header, then the block as it is.
mime_offer offer_of_dib(const void* data, uint64_t size) {
  std::string file_header =
      bmp_file_header(std::string(static_cast<const char*>(data), std::min<uint64_t>(size, 40)), size);
  if (file_header.empty()) return offer_of_text(std::string());
  return {std::string(), file_header.size() + size, [file_header, data, size](char* out) {
            std::memcpy(out, file_header.data(), file_header.size());
            std::memcpy(out + file_header.size(), data, size);
          }};
}

mime_offer offer_of_unicode_text(const void* data, uint64_t size) {
  size_t units = static_cast<size_t>(size / 2);
  return {std::string(), detail::utf8_size_of_units(data, units, true),
          [data, units](char* out) { detail::write_utf8_of_units(data, units, true, out); }};
}

}  // namespace

std::string clipboard_mime_type(UINT format) {
  for (const mime_pair& m : map)
    if (code_of(m) == format) return m.type;
  if (format >= CF_REGISTERED_FIRST) {
    char name[256];
    if (GetClipboardFormatNameA(format, name, sizeof name) > 0) return name;
  }
  return std::string();
}

UINT clipboard_format_of_mime(const std::string& type) {
  std::string base = type.substr(0, type.find(';'));
  for (const mime_pair& m : map)
    if (base == m.type) return code_of(m);
  // Formats of the toolkit's own that have no Windows counterpart.
  if (base.empty() || base.find('/') != std::string::npos || base.size() > 255) return 0;
  return RegisterClipboardFormatA(base.c_str());
}

mime_offer clipboard_offer(UINT format, const void* data, uint64_t size) {
  if (!data) return offer_of_text(std::string());
  // Straight from the block: text is the largest thing on a clipboard.
  if (format == CF_TEXT) return offer_of_ansi_text(data, size);
  if (format == CF_UNICODETEXT) return offer_of_unicode_text(data, size);
  if (format == RegisterClipboardFormatA("HTML Format")) {
    html_span span = cf_html_span(static_cast<const char*>(data), size);
    return offer_of_range(static_cast<const char*>(data) + span.start, span.stop - span.start);
  }
  if (format == CF_DIB) return offer_of_dib(data, size);
  if (format == CF_HDROP) return offer_of_text(uri_list_of_drop(std::string(static_cast<const char*>(data), size)));
  return offer_of_range(data, size);
}

std::string clipboard_export(UINT format, const void* data, uint64_t size) {
  mime_offer offer = clipboard_offer(format, data, size);
  std::string out(offer.size, '\0');
  if (offer.size) offer.write(out.data());
  return out;
}

std::string clipboard_import(UINT format, const std::string& data) {
  if (format == CF_TEXT) {
    std::string text = detail::wide_to_ansi(wide_of(data));
    return text.substr(0, strnlen(text.c_str(), text.size())) + '\0';
  }
  if (format == CF_UNICODETEXT) {
    std::u16string wide = wide_of(data);
    size_t nul = wide.find(u'\0');
    if (nul != std::u16string::npos) wide.resize(nul);
    return wide_bytes(wide);
  }
  if (format == CF_DIB) return dib_of_bmp(data);
  if (format == CF_HDROP) return drop_of_uri_list(data);
  if (format == RegisterClipboardFormatA("HTML Format")) return cf_html_wrap(data);
  return data;
}

std::string cf_html_wrap(const std::string& html) {
  // Nine-digit offsets keep the header's length fixed.
  const char* layout =
      "Version:0.9\r\nStartHTML:%09zu\r\nEndHTML:%09zu\r\nStartFragment:%09zu\r\nEndFragment:%09zu\r\n";
  char header[160];
  int length = snprintf(header, sizeof header, layout, size_t(0), size_t(0), size_t(0), size_t(0));
  size_t start = static_cast<size_t>(length), end = start + html.size();
  // The fragment is the body's content when there is a body, else everything.
  size_t fragment_start = start, fragment_end = end;
  size_t body = html.find("<body");
  if (body == std::string::npos) body = html.find("<BODY");
  if (body != std::string::npos) {
    size_t open_end = html.find('>', body);
    size_t close = html.find("</body");
    if (close == std::string::npos) close = html.find("</BODY");
    if (open_end != std::string::npos && close != std::string::npos && close > open_end) {
      fragment_start = start + open_end + 1;
      fragment_end = start + close;
    }
  }
  snprintf(header, sizeof header, layout, start, end, fragment_start, fragment_end);
  return header + html;
}

std::string cf_html_strip(const std::string& block) {
  html_span span = cf_html_span(block.data(), block.size());
  return block.substr(span.start, span.stop - span.start);
}

}  // namespace win
