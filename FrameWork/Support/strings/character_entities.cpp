// Character entities: resolving named and numeric references, writing code
// points as entities, and decoding or escaping whole texts. The tables are
// in character_entities_table.cpp; their indexes are built once.
#include "FrameWork/Support/strings/character_entities.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "FrameWork/Support/strings/character_entities_table.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/unicode_detail.h"

namespace character_entities {

namespace {

using tables::entity_entry;

constexpr int longest_named_entity = 45;  // the ';' must come within these

struct entity_indexes {
  std::vector<const entity_entry*> full_by_name;
  // Every name (with its '&' and ';') to its entry, for the look-up.
  std::unordered_map<std::string_view, const entity_entry*> by_name;
  std::vector<const entity_entry*> full_by_code;
  std::vector<const entity_entry*> html_4_by_code;
};

entity_indexes& indexes() {
  static entity_indexes built;
  return built;
}

// Among several names for one code the shortest is written, then the first
// in byte order ("&ic;" before "&InvisibleComma;").
bool code_order(const entity_entry* a, const entity_entry* b) {
  if (a->code != b->code) return a->code < b->code;
  size_t la = std::strlen(a->name), lb = std::strlen(b->name);
  if (la != lb) return la < lb;
  return std::strcmp(a->name, b->name) < 0;
}

std::vector<const entity_entry*> pointers(const entity_entry* table, int count) {
  std::vector<const entity_entry*> list;
  for (int i = 0; i < count; ++i) list.push_back(&table[i]);
  return list;
}

void build_indexes() {
  entity_indexes& built = indexes();
  built.full_by_name = pointers(tables::full, tables::full_count);
  std::sort(built.full_by_name.begin(), built.full_by_name.end(),
            [](const entity_entry* a, const entity_entry* b) { return std::strcmp(a->name, b->name) < 0; });
  built.by_name.reserve(built.full_by_name.size());
  for (const entity_entry* e : built.full_by_name) built.by_name.emplace(e->name, e);
  built.full_by_code = pointers(tables::full, tables::full_count);
  std::sort(built.full_by_code.begin(), built.full_by_code.end(), code_order);
  built.html_4_by_code = pointers(tables::html_4, tables::html_4_count);
  std::sort(built.html_4_by_code.begin(), built.html_4_by_code.end(), code_order);
}

const entity_entry* find_by_name(std::string_view name) {
  const auto& names = indexes().by_name;
  const auto at = names.find(name);
  return at != names.end() ? at->second : nullptr;
}

const entity_entry* find_by_code(const std::vector<const entity_entry*>& list, uint32_t code) {
  auto at = std::lower_bound(list.begin(), list.end(), code,
                             [](const entity_entry* e, uint32_t key) { return e->code < key; });
  return at != list.end() && (*at)->code == code ? *at : nullptr;
}

struct xml_entity {
  const char* name;
  char character;
  int length;
};
const xml_entity xml_entities[] = {
    {"&amp;", '&', 5}, {"&lt;", '<', 4}, {"&gt;", '>', 4}, {"&quot;", '"', 6}, {"&apos;", '\'', 6},
};

const xml_entity* match_xml_entity(const char* text) {
  for (const xml_entity& e : xml_entities)
    if (std::strncmp(text, e.name, e.length) == 0) return &e;
  return nullptr;
}

bool is_markup_sensitive(char c) { return c == '"' || c == '<' || c == '>' || c == '\''; }

int with_count(int code, int count) { return code | (count < 0xFFFFFF ? count : 0xFFFFFF); }

// Step 2 of entity_to_dchar: "&#" and digits up to a ';'. The text ends
// at its first 0 or after `size` bytes, whichever comes first.
int numeric_entity(const char* text, uint32_t* code, int* length, size_t size) {
  const auto at = [&](size_t i) { return i < size ? text[i] : '\0'; };
  bool hex = at(2) == 'x' || at(2) == 'X';
  int start = hex ? 3 : 2;
  int most = hex ? 6 : 9;
  uint64_t value = 0;
  int digits = 0;
  for (size_t i = static_cast<size_t>(start); digits <= most; ++i, ++digits) {
    const char c = at(i);
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      break;
    value = value * (hex ? 16 : 10) + digit;
  }
  if (digits == 0 || digits > most || at(static_cast<size_t>(start + digits)) != ';') {
    if (code) *code = '?';
    return ERROR_SYNTAX;
  }
  if (value > 0xFFFFFF) {
    if (code) *code = '?';
    return ERROR_SOFT;
  }
  if (code) *code = static_cast<uint32_t>(value);
  if (length) *length = start + digits + 1;
  return static_cast<int>(value);
}

int fail(uint32_t* code) {
  if (code) *code = '?';
  return ERROR_SYNTAX;
}

}  // namespace

int initialize() {
  // Built by the first caller, the others wait for it; later calls only
  // test the guard (every reference resolved passes here).
  static const bool built = (build_indexes(), true);
  (void)built;
  return 0;
}

int entity_to_dchar(const char* text, uint32_t* code, int xml_only, int* length) {
  // Every form is decided within its first longest_named_entity bytes.
  return entity_to_dchar(text ? std::string_view(text, strnlen(text, longest_named_entity)) : std::string_view(),
                         code, xml_only, length);
}

int entity_to_dchar(std::string_view text, uint32_t* code, int xml_only, int* length) {
  initialize();
  if (length) *length = 0;
  // The text ends at its first 0 as a terminated one does.
  if (const void* zero = text.empty() ? nullptr : std::memchr(text.data(), 0, text.size()))
    text = text.substr(0, static_cast<size_t>(static_cast<const char*>(zero) - text.data()));
  if (text.empty() || text[0] != '&') return fail(code);
  if (text.size() > 1 && text[1] == '#') return numeric_entity(text.data(), code, length, text.size());
  if (xml_only) {
    for (const xml_entity& e : xml_entities) {
      if (text.substr(0, static_cast<size_t>(e.length)) != e.name) continue;
      if (code) *code = static_cast<unsigned char>(e.character);
      if (length) *length = e.length;
      return e.character;
    }
    return fail(code);
  }
  const size_t semicolon = text.substr(0, longest_named_entity).find(';');
  if (semicolon == std::string_view::npos) return fail(code);
  const entity_entry* e = find_by_name(text.substr(0, semicolon + 1));
  if (!e) return fail(code);
  if (length) *length = static_cast<int>(semicolon + 1);
  if (code) *code = e->code > 0xFFFF ? 0xD800 : e->code;
  return static_cast<int>(e->code);
}

int entity_to_wchar(const char* text, char16_t* unit, int xml_only, int* length) {
  uint32_t code = 0;
  int result = entity_to_dchar(text, &code, xml_only, length);
  if (!unit) return result;
  if (result < 0)
    *unit = '?';
  else  // one unit cannot carry a code above U+FFFF nor a surrogate
    *unit = unicode::requires_utf_16(static_cast<uint32_t>(result)) ? unicode::unmapped_code
                                                                     : static_cast<char16_t>(result);
  return result;
}

int value_to_entity(uint32_t code, char* output, uint32_t flags) {
  initialize();
  if (!output) return 0;
  output[0] = 0;
  const char* name = nullptr;
  if (flags & CE_XML_ONLY) {
    for (const xml_entity& e : xml_entities)
      if (static_cast<uint32_t>(e.character) == code) name = e.name;
  } else if (code >= 32) {
    if (code >= 0x80 && code <= 0xFF) {  // taken as a Windows-1252 byte from here on
      uint32_t mapped = unicode::detail::ansi_to_code(static_cast<unsigned char>(code));
      if (mapped) code = mapped;
    }
    const entity_entry* e = find_by_code(indexes().html_4_by_code, code);
    if (!e && !(flags & CE_HTML_4_ONLY)) e = find_by_code(indexes().full_by_code, code);
    if (e) name = e->name;
  }
  if (name) {
    std::snprintf(output, CE_MAX_ENTITY_SIZE, "%s", name);
  } else {
    std::snprintf(output, CE_MAX_ENTITY_SIZE, (flags & CE_HEX_CHARACTERS) ? "&#x%x;" : "&#%u;", code);
  }
  return static_cast<int>(std::strlen(output));
}

namespace {

// Shared walk of entities_to_string and its wide twins: `put` writes one
// resolved code (false when it does not fit), `put_byte` one plain byte.
template <typename Put, typename PutByte>
int decode_entities(const char* text, int room, int* count, int xml_only, bool count_losses, Put put,
                    PutByte put_byte, int& written) {
  written = 0;
  const char* p = text;
  bool fits = true;
  while (*p && fits) {
    if (written >= room) {
      fits = false;
      break;
    }
    if (*p == '&') {
      const xml_entity* xml = match_xml_entity(p);
      uint32_t code = 0;
      int length = 0;
      int result = xml ? static_cast<unsigned char>(xml->character) : entity_to_dchar(p, &code, xml_only, &length);
      if (xml) length = xml->length;
      if (result >= 0) {
        bool lost = false;
        fits = put(static_cast<uint32_t>(result), lost);
        if (fits && lost && count && count_losses) ++*count;
        if (fits) p += length;
        continue;
      }
      if (count) ++*count;
    } else if (is_markup_sensitive(*p) && count) {
      ++*count;
    }
    put_byte(*p++);
  }
  return fits && *p == 0 ? 0 : ERROR_OVERFLOW;
}

}  // namespace

int entities_to_string(const char* text, char* output, int output_size, int* count) {
  if (!output || output_size < 0) return ERROR_PARAMETER;
  if (output_size == 0) output_size = 256;
  *output = 0;
  if (!text) return ERROR_PARAMETER;
  int written;
  auto put = [&](uint32_t code, bool& lost) {
    // A Latin-1 value is written as its byte; anything else as '?'.
    lost = code == 0 || code > 255;
    output[written++] = lost ? '?' : static_cast<char>(code);
    return true;
  };
  auto put_byte = [&](char c) { output[written++] = c; };
  int result = decode_entities(text, output_size - 1, count, 0, true, put, put_byte, written);
  output[written] = 0;
  return result ? with_count(ERROR_OVERFLOW, written) : written;
}

namespace {

int entities_to_wide(const char* text, char16_t* output, int output_size, int* count, int xml_only) {
  if (!output || output_size < 0) return ERROR_PARAMETER;
  if (output_size == 0) output_size = 256;
  *output = 0;
  if (!text) return ERROR_PARAMETER;
  int written;
  int room = output_size - 1;
  auto put = [&](uint32_t code, bool& lost) {
    char16_t units[2];
    lost = false;
    int n = code == 0 ? (units[0] = unicode::unmapped_code, 1) : unicode::unicode_to_utf_16(code, units);
    if (written + n > room) return false;
    for (int i = 0; i < n; ++i) output[written++] = units[i];
    return true;
  };
  auto put_byte = [&](char c) { output[written++] = static_cast<unsigned char>(c); };
  int result = decode_entities(text, room, count, xml_only, false, put, put_byte, written);
  output[written] = 0;
  return result ? with_count(ERROR_OVERFLOW, written) : written;
}

}  // namespace

int entities_to_string(const char* text, char16_t* output, int output_size, int* count) {
  return entities_to_wide(text, output, output_size, count, 0);
}

int entities_to_string_xml(const char* text, char16_t* output, int output_size, int* count) {
  return entities_to_wide(text, output, output_size, count, 1);
}

int cdata_to_string(const char* text, char* output, int output_size, int* count, int xml_only) {
  if (!output || output_size < 0) return ERROR_PARAMETER;
  if (output_size == 0) output_size = 256;
  *output = 0;
  if (!text) return ERROR_PARAMETER;
  int written = 0;
  const char* p = text;
  while (*p && written < output_size - 1) {
    if (*p == '&') {
      if (const xml_entity* xml = match_xml_entity(p)) {
        output[written++] = xml->character;
        p += xml->length;
        continue;
      }
      if (count && entity_to_dchar(p, nullptr, xml_only, nullptr) < 0) ++*count;
    } else if (xml_only && count && is_markup_sensitive(*p)) {
      ++*count;
    }
    output[written++] = *p++;
  }
  output[written] = 0;
  return *p ? with_count(ERROR_OVERFLOW, written) : written;
}

int string_to_cdata(const char* text, char* output, int output_size) {
  if (!output) return ERROR_PARAMETER;
  if (output_size <= 0) output_size = 256;
  *output = 0;
  if (!text) return ERROR_PARAMETER;
  int written = 0;
  for (const char* p = text; *p; ++p) {
    const char* piece = nullptr;
    switch (*p) {
      case '"': piece = "&quot;"; break;
      case '\'': piece = "&apos;"; break;
      case '<': piece = "&lt;"; break;
      case '>': piece = "&gt;"; break;
      case '&': piece = entity_to_dchar(p, nullptr, 1, nullptr) >= 0 ? "&" : "&amp;"; break;
      default: break;
    }
    char single[2] = {*p, 0};
    if (!piece) piece = single;
    int length = static_cast<int>(std::strlen(piece));
    if (written + length + 1 > output_size) {
      output[written] = 0;
      return ERROR_OVERFLOW;
    }
    std::memcpy(output + written, piece, length);
    written += length;
  }
  output[written] = 0;
  return written;
}

namespace {

// Step 4 of string_to_pcdata: the code of the character at p, or -1 when it
// has none. `length` receives the bytes it takes.
int64_t pcdata_code(const unsigned char* p, uint32_t flags, int& length) {
  length = 1;
  if (*p < 32) return *p;
  if (flags & CE_SOURCE_UTF_8) {
    uint32_t value = 0;
    int form = *p >= 0xC0 ? unicode::detail::decode_form(p, nullptr, &value) : 0;
    if (form == 0 || !unicode::detail::is_scalar(value)) return -1;
    length = form;
    return value;
  }
  if (flags & CE_BYTES_AS_CODES) return *p;
  uint32_t code = unicode::detail::ansi_to_code(*p);
  return code ? static_cast<int64_t>(code) : -1;
}

}  // namespace

int string_to_pcdata(const char* text, char* output, int output_size, uint32_t flags) {
  if (!output || output_size < 0) return ERROR_PARAMETER;
  if (output_size == 0) output_size = 256;
  *output = 0;
  if (!text) return ERROR_PARAMETER;
  int written = 0;
  int bad = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    char piece[CE_MAX_ENTITY_SIZE];
    const char* escape = nullptr;
    int length = 1;
    bool pass = flags & CE_PASS_MARKUP;
    if (!pass && *p == '&') escape = "&amp;";
    else if (!pass && *p == '<') escape = "&lt;";
    else if (!pass && *p == '>') escape = "&gt;";
    else if (!pass && (flags & CE_ESCAPE_QUOTES) && *p == '"') escape = "&quot;";
    else if (!pass && (flags & CE_ESCAPE_QUOTES) && *p == '\'') escape = "&apos;";
    if (escape) {
      std::snprintf(piece, sizeof piece, "%s", escape);
    } else if (*p >= 32 && *p <= 127) {
      piece[0] = static_cast<char>(*p);
      piece[1] = 0;
    } else {
      int64_t code = pcdata_code(p, flags, length);
      if (code < 0 || code == 31 || code == 63) {
        piece[0] = '?';
        piece[1] = 0;
        ++bad;
      } else {
        value_to_entity(static_cast<uint32_t>(code), piece, flags & 0xFFFF);
      }
    }
    int piece_length = static_cast<int>(std::strlen(piece));
    if (output_size - written < 9 || written + piece_length + 1 > output_size) {
      output[written] = 0;
      return ERROR_OVERFLOW;
    }
    std::memcpy(output + written, piece, piece_length);
    written += piece_length;
    p += length;
  }
  output[written] = 0;
  return bad ? with_count(ERROR_SYNTAX, bad) : 0;
}

}  // namespace character_entities
