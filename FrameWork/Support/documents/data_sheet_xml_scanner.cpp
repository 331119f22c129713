// The pull reader of the sheet XML form.
#include "FrameWork/Support/documents/data_sheet_xml_scanner.h"

#include <cstring>

#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_hex.h"

namespace ds_xml {

namespace {

// A character reference as UTF-8; a code that no character has (a lone
// surrogate) becomes the unmapped code, as in every other conversion.
void put_utf8(uint32_t code, std::string& out) {
  if (code < 0x80) {  // NUL too, which the text conversions would end at
    out.push_back(static_cast<char>(code));
    return;
  }
  char16_t units[3] = {};
  unicode::unicode_to_utf_16(code, units);
  char bytes[8];
  const int length = unicode::unicode_to_utf_8(units, bytes, sizeof bytes);
  if (length > 0) out.append(bytes, static_cast<size_t>(length));
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_name_char(char c) { return c != 0 && !is_space(c) && c != '>' && c != '/' && c != '=' && c != '<'; }

}  // namespace

scanner::scanner(const char* t, int64_t s) : text(t), size(s < 0 ? static_cast<int64_t>(std::strlen(t)) : s) {}

void scanner::advance_to(int64_t to) {
  for (; at < to; ++at) {
    if (text[at] == '\n') {
      ++line_number;
      line_start = at + 1;
    }
  }
}

// Declarations, comments, DOCTYPE and processing instructions.
bool scanner::skip_special() {
  const char* p = text + at;
  int64_t left = size - at;
  auto skip_past = [&](const char* end_marker) {
    size_t n = std::strlen(end_marker);
    for (int64_t i = at; i + static_cast<int64_t>(n) <= size; ++i) {
      if (std::memcmp(text + i, end_marker, n) == 0) {
        advance_to(i + n);
        return;
      }
    }
    advance_to(size);
  };
  if (left >= 4 && std::memcmp(p, "<!--", 4) == 0) {
    skip_past("-->");
    return true;
  }
  if (left >= 2 && (p[1] == '?' || p[1] == '!') && !(left >= 9 && std::memcmp(p, "<![CDATA[", 9) == 0)) {
    skip_past(">");
    return true;
  }
  return false;
}

void scanner::read_tag() {
  int64_t start = at;
  int64_t i = at + 1;
  bool closing = i < size && text[i] == '/';
  if (closing) ++i;
  int64_t name_start = i;
  while (i < size && is_name_char(text[i])) ++i;
  std::string qname(text + name_start, i - name_start);
  size_t colon = qname.rfind(':');
  item.name = colon == std::string::npos ? qname : qname.substr(colon + 1);
  item.attributes.clear();
  for (;;) {
    while (i < size && is_space(text[i])) ++i;
    if (i >= size) {
      item.kind = ITEM_BAD;
      advance_to(size);
      return;
    }
    if (text[i] == '>') {
      item.kind = closing ? ITEM_CLOSE : ITEM_START;
      ++i;
      break;
    }
    if (text[i] == '/' && i + 1 < size && text[i + 1] == '>') {
      item.kind = ITEM_EMPTY;
      i += 2;
      break;
    }
    int64_t a = i;
    while (i < size && is_name_char(text[i])) ++i;
    if (i == a) {
      item.kind = ITEM_BAD;
      advance_to(i + 1);
      return;
    }
    std::string attribute(text + a, i - a);
    while (i < size && is_space(text[i])) ++i;
    std::string value;
    if (i < size && text[i] == '=') {
      ++i;
      while (i < size && is_space(text[i])) ++i;
      if (i < size && (text[i] == '"' || text[i] == '\'')) {
        char quote = text[i++];
        int64_t v = i;
        while (i < size && text[i] != quote) ++i;
        value.assign(text + v, i - v);
        if (i < size) ++i;
      } else {
        int64_t v = i;
        while (i < size && !is_space(text[i]) && text[i] != '>') ++i;
        value.assign(text + v, i - v);
      }
    }
    item.attributes.emplace_back(std::move(attribute), std::move(value));
  }
  (void)start;
  advance_to(i);
}

const item_s& scanner::next() {
  if (pushed) {
    pushed = false;
    return item;
  }
  for (;;) {
    if (at >= size) {
      item.kind = ITEM_END;
      return item;
    }
    if (text[at] == '<') {
      if (skip_special()) continue;
      if (size - at >= 9 && std::memcmp(text + at, "<![CDATA[", 9) == 0) {
        int64_t begin = at + 9, i = begin;
        while (i + 3 <= size && std::memcmp(text + i, "]]>", 3) != 0) ++i;
        item.kind = ITEM_TEXT;
        item.text = text + begin;
        item.text_length = static_cast<size_t>((i < size ? i : size) - begin);
        advance_to(i + 3 <= size ? i + 3 : size);
        return item;
      }
      read_tag();
      return item;
    }
    int64_t begin = at, i = at;
    while (i < size && text[i] != '<') ++i;
    item.kind = ITEM_TEXT;
    item.text = text + begin;
    item.text_length = static_cast<size_t>(i - begin);
    advance_to(i);
    return item;
  }
}

bool decode(const char* t, size_t length, bool cell_mode, std::string& out) {
  bool good = true;
  for (size_t i = 0; i < length; ++i) {
    char c = t[i];
    if (c != '&') {
      out.push_back(c);
      continue;
    }
    size_t end = i + 1;
    while (end < length && end - i < 12 && t[end] != ';' && t[end] != '&' && t[end] != '<') ++end;
    if (end >= length || t[end] != ';') {
      out.push_back(c);
      good = false;
      continue;
    }
    std::string entity(t + i + 1, end - i - 1);
    i = end;
    if (entity == "amp") { out.push_back('&'); continue; }
    if (entity == "lt") { out.push_back('<'); continue; }
    if (entity == "gt") { out.push_back('>'); continue; }
    if (entity == "quot") { out.push_back('"'); continue; }
    if (entity == "apos") { out.push_back('\''); continue; }
    if (entity == "nbsp") { cell_mode ? put_utf8(0xA0, out) : out.push_back(static_cast<char>(0xA0)); continue; }
    if (entity.size() < 2 || entity[0] != '#') {
      good = false;
      continue;
    }
    uint32_t code = 0;
    bool hex = entity[1] == 'x' || entity[1] == 'X';
    size_t digits = hex ? 2 : 1;
    if (digits >= entity.size()) { good = false; continue; }
    for (size_t k = digits; k < entity.size(); ++k) {
      char d = entity[k];
      int v = hex ? xString::hex_char_to_nybble(d) : d >= '0' && d <= '9' ? d - '0' : -1;
      if (v < 0 || code > 0x10FFFF) { good = false; code = 0xFFFFFFFF; break; }
      code = code * (hex ? 16 : 10) + v;
    }
    if (code == 0xFFFFFFFF || code > 0x10FFFF) { good = false; continue; }
    if (!cell_mode) {
      if (code < 256) out.push_back(static_cast<char>(code)); else put_utf8(code, out);
    } else if (code >= 128 && code < 160) {
      // Read as Windows-1252; its five empty places give nothing.
      char16_t unit = 0;
      if (unicode::ansi_char_to_unicode(static_cast<char>(code), &unit) == 0) put_utf8(unit, out);
    } else {
      put_utf8(code, out);
    }
  }
  return good;
}

const std::string* find(const item_s& item, const char* name) {
  for (const auto& a : item.attributes)
    if (a.first == name) return &a.second;
  return nullptr;
}

bool is_blank(const item_s& item) {
  for (size_t i = 0; i < item.text_length; ++i)
    if (!is_space(item.text[i])) return false;
  return true;
}

}  // namespace ds_xml
