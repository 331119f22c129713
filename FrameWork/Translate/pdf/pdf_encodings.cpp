// Font encodings and character codes: the code tables of simple fonts
// (named encodings, base encodings and Differences with their glyph names),
// the Identity-H encoding of Type0 fonts, ToUnicode CMaps, CID-to-glyph
// maps, and the conversions text showing applies to every string.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <memory>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/pdf/pdf_font_tables.h"
#include "FrameWork/Translate/pdf/pdf_syntax.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"

namespace {

// The value of the first `digits` hexadecimal digits of `text`, or -1 when
// it has fewer.
int hex_digits(const char* text, int length, int digits) {
  if (length < digits) return -1;
  int value = 0;
  for (int n = 0; n < digits; n++) {
    const int d = pdf_syntax::hex_value(uint8_t(text[n]));
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

bool is_hex_name(const char* text, size_t from, size_t max_length) {
  const size_t length = std::strlen(text);
  if (length <= from || length > max_length) return false;
  for (size_t n = from; n < length; n++)
    if (pdf_syntax::hex_value(uint8_t(text[n])) < 0) return false;
  return true;
}

// The encoding a Type 1 program gives itself in its clear text, before
// eexec: "/Encoding StandardEncoding def", or an array filled by
// "dup <code> /<name> put" entries. Returns false when there is neither.
bool type1_builtin_encoding(const char* data, size_t size, bool* standard,
                            std::vector<std::pair<int, std::string>>* names) {
  const std::string_view text(data, size);
  const size_t clear_end = std::min(text.find("eexec"), text.size());
  size_t at = text.find("/Encoding");
  if (at == std::string_view::npos || at >= clear_end) return false;
  at += 9;
  auto skip_space = [&]() {
    while (at < clear_end && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) at++;
  };
  auto word = [&]() {
    skip_space();
    const size_t from = at;
    if (at < clear_end && text[at] == '/') at++;
    while (at < clear_end && !std::strchr(" \t\r\n/[]{}()<>%", text[at])) at++;
    return text.substr(from, at - from);
  };
  skip_space();
  if (text.compare(at, 16, "StandardEncoding") == 0) {
    *standard = true;
    return true;
  }
  *standard = false;
  while (at < clear_end) {
    const std::string_view w = word();
    if (w.empty()) {
      at++;
      continue;
    }
    if (w == "readonly" || w == "def") break;
    if (w != "dup") continue;
    const std::string_view code = word();
    const std::string_view name = word();
    const std::string_view put = word();
    if (put != "put" || name.size() < 2 || name[0] != '/' || code.empty() || code.size() > 3 ||
        code.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    names->emplace_back(std::stoi(std::string(code)), std::string(name.substr(1)));
  }
  return !names->empty();
}

}  // namespace

// A simple font without an Encoding embedding a Type 1 program: the
// program's own encoding, its names resolved as Differences entries are.
// Any other font without an Encoding keeps its raw codes.
int pdf_to_pdf_image::load_font_encoding_builtin() {
  if (font_kind == PDF_FONT_TYPE0 || font_file <= 0 || !(state_flags & PDF_FONT_FILE_TYPE1)) return 0;
  mem_object data;
  data.acd.flags |= MEM_SILENT;
  if (store->get_stream_obj_data(font_file, &data) < 0 || !data.acd.pointer) {
    if (data.is_allocated()) data.release();
    return 0;
  }
  bool standard = false;
  std::vector<std::pair<int, std::string>> names;
  const bool found =
      type1_builtin_encoding(static_cast<const char*>(data.acd.pointer), size_t(data.acd.used), &standard, &names);
  data.release();
  if (!found) return 0;
  if (standard) return load_font_encoding_std();
  code_table_loaded = 1;
  for (int c = 0; c < 256; c++) code_table[c] = uint16_t(c);
  for (const auto& [code, name] : names) {
    char16_t value = 0;
    if (code < 256 && load_font_glyph_to_cc(name.c_str(), &value) >= 0) code_table[code] = value;
  }
  return 0;
}

int pdf_to_pdf_image::load_font_encoding(int encoding) {
  // Steps 1 to 3.
  code_table_loaded = 0;
  if (encoding <= 0) return load_font_encoding_builtin();
  if (const int result = embedded_glyph_names.reset(); result < 0) return result;
  if (font_kind == PDF_FONT_TYPE0) return load_font_encoding_type0(encoding);
  // Step 4.
  if (font_file > 0 && (state_flags & PDF_FONT_FILE_CFF)) load_font_glyphs_cff();
  const pdf_obj_s* entry = store->obj(encoding);
  // Step 5.
  if (entry->kind == PDF_NAME) {
    char name[PDF_WORD_SIZE];
    if (store->get_name_obj_name(encoding, name, sizeof(name)) < 0) return 0;
    if (std::strcmp(name, "StandardEncoding") == 0) return load_font_encoding_std();
    if (std::strcmp(name, "WinAnsiEncoding") == 0) return load_font_encoding_win();
    if (std::strcmp(name, "MacRomanEncoding") == 0) return load_font_encoding_macr();
    if (std::strcmp(name, "MacExpertEncoding") == 0) return load_font_encoding_mace();
    if (std::strcmp(name, "PDFDocEncoding") == 0) return load_font_encoding_pdf();
    return 0;
  }
  if (entry->kind != PDF_DICTIONARY) return 0;
  // Step 6.
  int type = -1;
  if (const int result = store->find_name_in_dictionary(encoding, "Type", &type); result < 0) return result;
  char type_name[PDF_WORD_SIZE];
  if (store->obj(type)->kind != PDF_NAME || store->get_name_obj_name(type, type_name, sizeof(type_name)) < 0 ||
      std::strcmp(type_name, "Encoding") != 0)
    return ERROR_EOD;
  int base = -1;
  if (store->find_name_in_dictionary(encoding, "BaseEncoding", &base) >= 0 && base > 0 &&
      store->obj(base)->kind == PDF_NAME)
    load_font_encoding(base);
  else
    load_font_encoding_std();
  // Step 7.
  int differences = -1;
  if (store->find_name_in_dictionary(encoding, "Differences", &differences, PDF_ARRAY) < 0) return 0;
  int code = -1;
  const int count = store->obj(differences)->child_count;
  for (int n = 0; n < count; n++) {
    int element = -1;
    if (store->get_array_value(differences, n, &element) < 0 || element <= 0) continue;
    const pdf_obj_s* e = store->obj(element);
    if (e->kind == PDF_INTEGER) {
      code = e->value.integer;
      continue;
    }
    if (e->kind != PDF_NAME || code == -1) continue;
    char glyph[PDF_WORD_SIZE];
    char16_t value = 0;
    if (store->get_name_obj_name(element, glyph, sizeof(glyph)) >= 0 && load_font_glyph_to_cc(glyph, &value) >= 0 &&
        code >= 0 && code <= 255)
      code_table[code] = value;
    // A code past the table stays there: counting on from the largest
    // integer would overflow.
    if (code <= 255) code++;
  }
  return 0;
}

int pdf_to_pdf_image::load_font_encoding_type0(int encoding) {
  if (store->obj(encoding)->kind != PDF_NAME) return 0;
  char name[PDF_WORD_SIZE];
  if (store->get_name_obj_name(encoding, name, sizeof(name)) < 0) return ERROR_OVERFLOW;
  if (std::strcmp(name, "Identity-H") == 0) state_flags |= PDF_FONT_TWO_BYTE;
  return 0;
}

namespace {

void identity_with(uint16_t* table, const uint16_t* overrides) {
  for (int c = 0; c < 256; c++) table[c] = overrides ? overrides[c] : uint16_t(c);
}

}  // namespace

int pdf_to_pdf_image::load_font_encoding_std() {
  code_table_loaded = 1;
  identity_with(code_table, pdf_encoding_standard);
  return 0;
}

int pdf_to_pdf_image::load_font_encoding_win() {
  code_table_loaded = 1;
  identity_with(code_table, nullptr);
  return 0;
}

int pdf_to_pdf_image::load_font_encoding_macr() {
  code_table_loaded = 1;
  identity_with(code_table, pdf_encoding_macroman);
  return 0;
}

int pdf_to_pdf_image::load_font_encoding_mace() {
  code_table_loaded = 1;
  identity_with(code_table, nullptr);
  return 0;
}

int pdf_to_pdf_image::load_font_encoding_pdf() {
  code_table_loaded = 1;
  identity_with(code_table, pdf_encoding_pdfdoc);
  return 0;
}

int pdf_to_pdf_image::load_font_glyphs_cff() {
  mem_object data;
  data.acd.flags |= MEM_SILENT;
  if (store->get_stream_obj_data(font_file, &data) < 0) {
    if (data.is_allocated()) data.release();
    return 0;
  }
  std::unique_ptr<cff_to_otf> converter(cff_to_otf::create());
  if (!converter) {
    data.release();
    return ERROR_MEMORY;
  }
  converter->input = &data.acd;
  if (converter->parse_cff() >= 0 && converter->build_glyph_table() >= 0) {
    const int glyphs = converter->glyph_count();
    for (int g = 0; g < glyphs; g++) {
      const int id = converter->glyph_string_id(g);
      const char* name = id <= 390 ? converter->standard_string(id) : converter->own_string(id - 391);
      embedded_glyph_names.add_entry(name ? name : "", converter->glyph_code(g));
    }
    if (embedded_glyph_names.get_item_count() > 0) embedded_glyph_names.sort(gtm::GTM_SORT_CASE);
  }
  data.release();
  return 0;
}

namespace {

// A row's name: its own pointer, or its place in the Glyph List's names.
const char* row_name(const pdf_glyph_value_s& row) { return row.name; }
const char* row_name(const pdf_glyph_offset_s& row) { return pdf_adobe_glyph_names + row.name_at; }

// A name of one sorted glyph list, exactly.
template <typename row_s>
bool sorted_list_value(const row_s* list, int count, const std::string& name, char16_t* value) {
  const row_s* end = list + count;
  const row_s* at = std::lower_bound(list, end, name, [](const row_s& row, const std::string& key) {
    return std::strcmp(row_name(row), key.c_str()) < 0;
  });
  if (at == end || name != row_name(*at)) return false;
  *value = char16_t(at->value);
  return true;
}

// A name of the Adobe Glyph List, else of TeX's math glyph names, exactly.
bool adobe_glyph_value(const std::string& name, char16_t* value) {
  return sorted_list_value(pdf_adobe_glyph_list, pdf_adobe_glyph_count, name, value) ||
         sorted_list_value(pdf_tex_glyph_list, pdf_tex_glyph_count, name, value);
}

// One component of a glyph name: the Glyph List, or uniXXXX / uXXXX.
bool component_value(const std::string& name, char16_t* value) {
  if (adobe_glyph_value(name, value)) return true;
  const char* p = name.c_str();
  if (name.size() == 7 && name.compare(0, 3, "uni") == 0 && std::isxdigit(static_cast<unsigned char>(p[3]))) {
    *value = char16_t(std::strtoul(p + 3, nullptr, 16));
    return name.find_first_not_of("0123456789ABCDEFabcdef", 3) == std::string::npos;
  }
  return false;
}

// The names the standard Latin set does not hold, by the Glyph List's
// rules: the name itself; the name cut at its first period (a.sc is a);
// components joined by underscores (f_f_i), which a code of the one-byte
// tables can only stand for when Unicode has their ligature, and a
// uniXXXXYYYY... sequence of such letters.
bool glyph_list_value(const char* glyph, char16_t* value) {
  std::string name(glyph);
  if (const size_t period = name.find('.'); period != std::string::npos && period > 0) name.resize(period);
  if (adobe_glyph_value(name, value)) return true;
  std::string letters;
  if (name.find('_') != std::string::npos) {
    for (size_t from = 0; from <= name.size();) {
      size_t to = name.find('_', from);
      if (to == std::string::npos) to = name.size();
      char16_t c = 0;
      if (!component_value(name.substr(from, to - from), &c) || c >= 0x80) return false;
      letters += char(c);
      from = to + 1;
    }
  } else if (name.size() > 7 && (name.size() - 3) % 4 == 0 && name.compare(0, 3, "uni") == 0) {
    for (size_t from = 3; from < name.size(); from += 4) {
      char16_t c = 0;
      if (!component_value("uni" + name.substr(from, 4), &c) || c >= 0x80) return false;
      letters += char(c);
    }
  } else {
    return false;
  }
  for (int k = 0; k < pdf_ligature_count; k++) {
    if (letters == pdf_ligatures[k].letters) {
      *value = char16_t(pdf_ligatures[k].value);
      return true;
    }
  }
  return false;
}

}  // namespace

int pdf_to_pdf_image::load_font_glyph_to_cc(const char* name, char16_t* value) {
  if (std::strlen(name) >= 256) return ERROR_EOD;
  uint32_t token = 0;
  if (font_file > 0 && embedded_glyph_names.get_item_count() > 0 &&
      embedded_glyph_names.string_to_token(name, &token) >= 0) {
    *value = char16_t(token & 0xFFFF);
    return 0;
  }
  if (glyph_names.string_to_token(name, &token) >= 0) {
    *value = char16_t(token & 0xFFFF);
    return 0;
  }
  if (name[0] == 'u' && name[1] >= '0' && name[1] <= '9' && is_hex_name(name, 1, 5)) {
    *value = char16_t(std::strtoul(name + 1, nullptr, 16) & 0xFFFF);
    return 0;
  }
  if (std::strncmp(name, "uni", 3) == 0 && name[3] >= '0' && name[3] <= '9' && is_hex_name(name, 3, 7)) {
    *value = char16_t(std::strtoul(name + 3, nullptr, 16) & 0xFFFF);
    return 0;
  }
  std::string plain(name);
  bool removed = false;
  for (size_t at = 0; at + 4 <= plain.size();) {
    const char* p = plain.c_str() + at;
    if (p[0] == '.' && (p[1] | 0x20) == 't' && (p[2] | 0x20) == 'a' && (p[3] | 0x20) == 'b') {
      plain.erase(at, 4);
      removed = true;
    } else {
      at++;
    }
  }
  if (removed && glyph_names.string_to_token(plain.c_str(), &token) >= 0) {
    *value = char16_t(token & 0xFFFF);
    return 0;
  }
  return glyph_list_value(name, value) ? 0 : ERROR_EOD;
}

namespace {

// The decoded maps a document's ToUnicode streams may keep, in bytes; maps
// past it are read again each time their font is loaded.
constexpr size_t kToUnicodeCacheBytes = size_t(64) << 20;

// What the log holds, to tell whether reading a map added a message (a map
// that did is read again, so that its messages come again).
int64_t log_mark(class log* messages) {
  if (!messages) return 0;
  return int64_t(messages->get_message_count(0)) + messages->advisories + messages->warnings + messages->errors;
}

}  // namespace

void pdf_to_pdf_image::clear_to_unicode() {
  if (to_unicode_low <= to_unicode_high) {
    std::fill(to_unicode + to_unicode_low, to_unicode + to_unicode_high + 1, uint16_t(63));
    std::fill(to_unicode_second + to_unicode_low, to_unicode_second + to_unicode_high + 1, uint16_t(0));
  }
  to_unicode_low = PDF_FONT_CODES;
  to_unicode_high = -1;
  std::fill(std::begin(to_unicode_mapped), std::end(to_unicode_mapped), uint8_t(0));
}

int pdf_to_pdf_image::load_font_tounicode(int stream, bool one_byte) {
  // A map this document's stream gave before.
  if (tounicode_cache_store != store) {
    tounicode_cache.clear();
    tounicode_cache_bytes = 0;
    tounicode_cache_store = store;
  }
  for (const pdf_tounicode_map_s& map : tounicode_cache) {
    if (map.stream != stream || map.one_byte != one_byte) continue;
    clear_to_unicode();
    if (!map.first.empty()) {
      std::copy(map.first.begin(), map.first.end(), to_unicode + map.low);
      std::copy(map.second.begin(), map.second.end(), to_unicode_second + map.low);
      to_unicode_low = map.low;
      to_unicode_high = map.low + int(map.first.size()) - 1;
    }
    std::memcpy(to_unicode_mapped, map.mapped, sizeof(to_unicode_mapped));
    state_flags |= PDF_FONT_TO_UNICODE;
    return 0;
  }
  const int64_t messages_before = log_mark(message_log);
  // Step 1.
  if (cmap_data.is_allocated()) cmap_data.acd.used = 0;
  cmap_data.acd.flags |= MEM_SILENT;
  if (const int result = store->get_stream_obj_data(stream, &cmap_data); result < 0) return result;
  // Step 2.
  clear_to_unicode();
  // The codes written, so that the next map clears only those.
  auto written = [&](int from, int to) {
    to_unicode_low = std::min(to_unicode_low, from);
    to_unicode_high = std::max(to_unicode_high, to);
  };
  // Step 3.
  iStream bytes;
  bytes.set_silent();
  const int length = cmap_data.is_allocated() ? cmap_data.acd.used : 0;
  bytes.give_pointer(length > 0 ? static_cast<const char*>(cmap_data.acd.pointer) : "", length);
  // The reader starts empty: its strings would otherwise pile up map after
  // map until its size limit stops it and later maps come out empty.
  if (cmap_reader.object_table.is_allocated()) cmap_reader.object_table.acd.used = 0;
  if (cmap_reader.data_heap.is_allocated()) cmap_reader.data_heap.acd.used = 0;
  cmap_reader.input = &bytes;
  cmap_reader.message_log = message_log;
  const int loaded = cmap_reader.load();
  cmap_reader.input = nullptr;
  if (loaded < 0) return loaded;
  // Step 4.
  const int count = cmap_reader.object_table.is_allocated() ? cmap_reader.object_count() : 0;
  auto entry = [&](int n) -> const pdf_obj_s* { return n >= 0 && n < count ? cmap_reader.obj(n) : nullptr; };
  auto is_string = [&](int n) { return entry(n) && entry(n)->kind == PDF_STRING; };
  auto digits = [&](int n, int how_many, int skip = 0) {
    const pdf_obj_s* e = entry(n);
    const int size = e->value.data.data_length - skip;
    return hex_digits(cmap_reader.data_of(n) + skip, size, how_many);
  };
  // A source code: four hex digits, or for a simple font's map the string's
  // own two or four digits, kept only up to 00FF.
  const int code_limit = one_byte ? 0xFF : 0xFFFF;
  auto source_code = [&](int n) {
    if (!one_byte) return digits(n, 4);
    const int size = entry(n)->value.data.data_length;
    const int value = digits(n, size >= 4 ? 4 : 2);
    return value > 0xFF ? -1 : value;
  };
  // 1 marks a code mapped to one character, 2 one mapped to several (a
  // ligature's letters), which the one-unit code table cannot hold.
  auto mark = [&](int code, int destination) {
    if (one_byte) to_unicode_mapped[code] = entry(destination)->value.data.data_length > 4 ? 2 : 1;
  };
  // The entry after an object and its elements.
  auto after = [&](int n) {
    const pdf_obj_s* e = entry(n);
    int next = n + 1;
    // A dictionary's children are its key and value pairs.
    const int children = e->kind == PDF_ARRAY ? e->child_count : e->kind == PDF_DICTIONARY ? 2 * e->child_count : 0;
    for (int k = 0; k < children; k++) next = std::max(next, e->children[k] + 1);
    return next;
  };
  for (int n = 0; n < count; n++) {
    const pdf_obj_s* keyword = entry(n);
    if (keyword->kind != PDF_OPERATOR) continue;
    if (keyboard::is_key_pressed(win::VK_ESCAPE)) return ERROR_CANCEL;
    if (keyword->flags == PDF_CMAP_BEGIN_BF_RANGE) {
      int at = n + 1;
      while (is_string(at) && is_string(at + 1) && entry(at + 2)) {
        const int low = source_code(at);
        const int high_digits = one_byte ? digits(at + 1, entry(at + 1)->value.data.data_length >= 4 ? 4 : 2)
                                         : digits(at + 1, 4);
        if (low < 0 || high_digits < 0) break;
        const int high = std::clamp(high_digits, 0, code_limit);
        const int destination = at + 2;
        const pdf_obj_s* d = entry(destination);
        if (d->kind == PDF_STRING) {
          const int v = digits(destination, 4);
          if (v < 0) break;
          if (low <= high) written(low, high);
          for (int code = low; code <= high; code++) {
            const int value = v + (code - low);
            to_unicode[code] = uint16_t(value >= 0x10000 ? 63 : value);
            mark(code, destination);
          }
        } else if (d->kind == PDF_ARRAY) {
          if (low <= high) written(low, high);
          for (int code = low; code <= high; code++) {
            const int k = code - low;
            int value = 63;
            if (k < d->child_count) {
              const int element = d->children[k];
              if (entry(element) && entry(element)->kind == PDF_STRING) {
                const int v = digits(element, 4);
                if (v >= 0) value = v;
                mark(code, element);
              }
            }
            to_unicode[code] = uint16_t(value);
          }
        } else {
          break;
        }
        at = after(destination);
      }
      n = at - 1;
    } else if (keyword->flags == PDF_CMAP_BEGIN_BF_CHAR) {
      int at = n + 1;
      while (is_string(at) && is_string(at + 1)) {
        const int source = source_code(at), first = digits(at + 1, 4);
        if (source < 0 || first < 0) break;
        written(source, source);
        to_unicode[source] = uint16_t(first);
        mark(source, at + 1);
        const int second = digits(at + 1, 4, 4);
        to_unicode_second[source] = uint16_t(second >= 0 ? second : 0);
        at += 2;
      }
      n = at - 1;
    }
  }
  // Step 5.
  state_flags |= PDF_FONT_TO_UNICODE;
  // Kept for the next load of a font with this stream, unless reading it
  // logged something or the kept maps are already large.
  if (log_mark(message_log) != messages_before) return 0;
  const size_t codes = to_unicode_low <= to_unicode_high ? size_t(to_unicode_high - to_unicode_low + 1) : 0;
  const size_t bytes_kept = sizeof(pdf_tounicode_map_s) + 4 * codes;
  if (tounicode_cache_bytes + bytes_kept > kToUnicodeCacheBytes) return 0;
  tounicode_cache_bytes += bytes_kept;
  pdf_tounicode_map_s map;
  map.stream = stream;
  map.one_byte = one_byte;
  if (codes > 0) {
    map.low = to_unicode_low;
    map.first.assign(to_unicode + to_unicode_low, to_unicode + to_unicode_high + 1);
    map.second.assign(to_unicode_second + to_unicode_low, to_unicode_second + to_unicode_high + 1);
  }
  std::memcpy(map.mapped, to_unicode_mapped, sizeof(map.mapped));
  tounicode_cache.push_back(std::move(map));
  return 0;
}

int pdf_to_pdf_image::load_font_cid_to_gid(int object) {
  cid_to_gid_loaded = 0;
  if (object <= 0) return 0;
  const pdf_obj_s* entry = store->obj(object);
  if (entry->kind == PDF_NAME) {
    char name[PDF_WORD_SIZE];
    return store->get_name_obj_name(object, name, sizeof(name)) < 0 ? ERROR_OVERFLOW : 0;
  }
  if (entry->kind != PDF_STREAM) return 0;
  if (cid_to_gid.is_allocated()) cid_to_gid.acd.used = 0;
  cid_to_gid.acd.flags |= MEM_SILENT;
  if (store->get_stream_obj_data(object, &cid_to_gid) >= 0) cid_to_gid_loaded = 1;
  return 0;
}

int pdf_to_pdf_image::decode_string(const char* codes, char* out, int* length) {
  if (!code_table_loaded) return ERROR_EOD;
  const int n = *length;
  for (int k = 0; k < n; k++) {
    const uint16_t value = code_table[uint8_t(codes[k])];
    out[2 * k] = char(value >> 8);
    out[2 * k + 1] = char(value & 0xFF);
  }
  out[2 * n] = out[2 * n + 1] = 0;
  *length = 2 * n;
  return 0;
}

int pdf_to_pdf_image::translate_string(const char* codes, char* out, int* length) {
  const auto* u = reinterpret_cast<const uint8_t*>(codes);
  const int n = *length;
  const bool mapped = (state_flags & PDF_FONT_TO_UNICODE) != 0, two_byte = (state_flags & PDF_FONT_TWO_BYTE) != 0;
  if (two_byte) {
    int written = 0;
    for (int k = 0; k + 1 < n; k += 2) {
      const int code = u[k] * 256 + u[k + 1];
      if (!mapped) {
        out[written++] = 0;
        out[written++] = char(u[k + 1]);
        continue;
      }
      out[written++] = char(to_unicode[code] >> 8);
      out[written++] = char(to_unicode[code] & 0xFF);
      if (to_unicode_second[code]) {
        out[written++] = char(to_unicode_second[code] >> 8);
        out[written++] = char(to_unicode_second[code] & 0xFF);
      }
    }
    out[written] = out[written + 1] = 0;
    *length = written;
    return 0;
  }
  if (n > 0) std::memmove(out, codes, size_t(n));
  out[n] = 0;
  return 0;
}

int pdf_to_pdf_image::translate_glyphs(const char* codes, char* out, int* length) {
  if (!cid_to_gid_loaded) return ERROR_EOD;
  state_flags |= PDF_FONT_GLYPH_INDEXES;
  const auto* u = reinterpret_cast<const uint8_t*>(codes);
  const bool two_byte = (state_flags & PDF_FONT_TWO_BYTE) != 0;
  const int n = two_byte ? *length / 2 : *length;
  const auto* map = static_cast<const uint8_t*>(cid_to_gid.acd.pointer);
  const int64_t map_length = cid_to_gid.is_allocated() ? cid_to_gid.acd.used : 0;
  for (int k = 0; k < n; k++) {
    int64_t code = two_byte ? u[2 * k] * 256 + u[2 * k + 1] : u[k];
    if (2 * code + 1 >= map_length) code = 0;
    // A map shorter than one entry maps every code to glyph 0.
    out[2 * k] = char(map_length >= 2 ? map[2 * code] : 0);
    out[2 * k + 1] = char(map_length >= 2 ? map[2 * code + 1] : 0);
  }
  *length = 2 * n;
  return 0;
}
