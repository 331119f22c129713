// Table exchange: the matrix of rows and logical columns that the writers
// walk, the table's most used font, and the CSV writer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "FrameWork/Font/substitution/font_sub_table.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Translate/exchange/table_exchange.h"

namespace {

// Flattens the cell list into a matrix of entries, each naming a cell, its row and its column, and
// turns that matrix into CSV text. Both matrix builders need the row array first, and each
// replaces the entries of the other; write_csv then needs a matrix and starts a new line whenever
// the row number of the entries changes. On its way to a field a cell text has its entities
// decoded, then its stray bytes recoded, then its blanks and quotes settled. Separately, the font
// pass tallies the fonts and sizes of the cells, picks one of each for the table and blanks the
// cell values equal to them.
bool same_name_nc(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    const char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
    const char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
    if (x != y) return false;
  }
  return !*a && !*b;
}

// Windows-1252 bytes 0x80 to 0x9F as Unicode.
constexpr uint16_t kCsvCp1252High[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                         0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// A cell text of a UTF-8 table with its stray Windows-1252 bytes as UTF-8.
std::string csv_utf8(const char* text) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    const unsigned char c = *p;
    // The lead byte gives the length of the sequence; 0 marks a byte that cannot start one, such
    // as 0x93 or 0xC1.
    size_t n = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    // A NUL fails the continuation test and n = 0 ends the loop, so a sequence cut short by the
    // end of the text is not read past its terminator.
    for (size_t k = 1; k < n; ++k)
      if ((p[k] & 0xC0) != 0x80) n = 0;
    if (n) {
      out.append(reinterpret_cast<const char*>(p), n);
      p += n;
      continue;
    }
    // Only bytes from 0x80 up get here, so the index cannot go negative. 0x93 takes entry 0x13,
    // U+201C, and is written as E2 80 9C; a lone 0xE9 stands for itself and becomes C3 A9.
    const unsigned code = c < 0xA0 ? kCsvCp1252High[c - 0x80] : c;
    if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (code & 0x3F));
    ++p;
  }
  return out;
}

// The size of the code picks the length: 0xA0 gives C2 A0 and 0x2013 gives E2 80 93. Surrogates
// and codes above 0x10FFFF are not tested here; csv_entities turns them away before the call.
void append_utf8(std::string* out, uint32_t code) {
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (code >> 18));
    *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The character entities a cell kept, as characters: CSV is plain text.
// An entity with no character in the table's encoding stays as it is.
std::string csv_entities(const char* text, bool utf8) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p == '&') {
      const char* end = std::strchr(p, ';');
      // The limit keeps a bare ampersand from pairing with a semicolon far along in the text.
      if (end && end - p <= 32) {
        const std::string entity(p, static_cast<size_t>(end - p + 1));
        uint32_t code = 0;
        int length = 0;
        // Code 0 is refused because write_csv reads the result through c_str(), where a NUL would
        // end the text early.
        if (character_entities::entity_to_dchar(entity.c_str(), &code, 0, &length) >= 0 && code > 0 &&
            code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
          char byte = 0;
          if (utf8) {
            append_utf8(&out, code);
            p = end;
            continue;
          }
          // The range test comes before the cast to char16_t, which would otherwise cut a larger
          // code down to a different character.
          if (code < 0x80 || (code <= 0xFFFF && unicode::unicode_char_to_ansi(static_cast<char16_t>(code), &byte) >= 0)) {
            out += code < 0x80 ? static_cast<char>(code) : byte;
            p = end;
            continue;
          }
        }
      }
    }
    // An ampersand whose entity was not decoded also lands here, and the rest of that entity
    // follows one character at a time.
    out += *p;
  }
  return out;
}

bool matrix_live(const tec_cell_s& c) { return !(c.cell_flags & TEC_CF_DELETED) && c.c_x >= 0; }

}  // namespace

// Entries keep the order of the cells, and cells of dropped rows are left out. Gaps between
// columns are not filled; create_matrix_rigid does that.
int table_exchange::create_matrix() {
  if (!have_row_array) {
    mb::internal("table_exchange::create_matrix", 1, -1);
    return ERROR_CONDITION;
  }
  matrix.clear();
  const int merged = stub_end - stub_first;
  for (int i = 0; i < cell_count(); ++i) {
    tec_cell_s& c = cells[static_cast<size_t>(i)];
    if (!matrix_live(c)) continue;
    const tec_row_s* r = row(c.r_x);
    if (!r || (r->row_type & TEC_ROW_DROPPED)) continue;
    int logical = c.c_x;
    // Columns stub_first up to but not including stub_end fold into one, and later columns close
    // the gap. With stub_first 0 and stub_end 2, columns 0 and 1 become 0 and column 2 becomes 1.
    if (merged > 0 && c.c_x >= stub_first) logical = c.c_x < stub_end ? stub_first : c.c_x - merged + 1;
    c.c_cx = logical;
    try {
      matrix.push_back({i, logical, c.r_x, 0, 0});
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
  }
  have_matrix = true;
  return 0;
}

// Fills skipped columns with entries of cell index -1, so that a field's place in the CSV line
// matches its column. Cells at columns 0 and 3 give four entries, the middle two without a cell.
// Unlike create_matrix it keeps the cells of dropped rows.
int table_exchange::create_matrix_rigid() {
  if (!have_row_array) {
    mb::internal("table_exchange::create_matrix_rigid", 1, -1);
    return ERROR_CONDITION;
  }
  matrix.clear();
  try {
    matrix.reserve(static_cast<size_t>(row_array_count()) * static_cast<size_t>(std::max(1, typed_column_count)));
    int current_row = -1, running = 0;
    for (int i = 0; i < cell_count(); ++i) {
      tec_cell_s& c = cells[static_cast<size_t>(i)];
      if (!matrix_live(c)) continue;
      // The column counter restarts on each change of row, so the cells of a row must lie
      // together.
      if (c.r_x != current_row) {
        current_row = c.r_x;
        running = 0;
      }
      // A cell whose column is already passed adds no filler and takes the next running column
      // instead.
      for (; running < c.c_x && running < TEC_COLUMNS; ++running) matrix.push_back({-1, running, c.r_x, 0, 0});
      c.c_cx = running;
      matrix.push_back({i, running, c.r_x, 0, 0});
      ++running;
    }
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  have_matrix = true;
  return 0;
}

// ---- Fonts ----

int table_exchange::apply_html_style_changes(const tec_html_wo_s* options) {
  if (options && options->font_mode == 0) return optimize_cell_style();
  if (!options) return optimize_cell_style();
  return 0;
}

// Works in two passes: the first only counts, so that nothing has been altered if it has to give
// up. An empty font name and a size of 0xFFFFFFFF mean the cell gives none, and the table's own
// value is counted in its place.
int table_exchange::optimize_cell_style() {
  font_sub_table tally;
  bool complete = !cells.empty();
  for (const tec_cell_s& c : cells) {
    if (c.cell_flags & TEC_CF_DELETED) continue;
    char name[128];
    std::strncpy(name, c.style.font[0] ? c.style.font : table_font, sizeof name - 1);
    name[sizeof name - 1] = 0;
    font_sub_table::adjust_to_single_name(name);
    const uint32_t size = c.style.size != 0xFFFFFFFFu ? c.style.size : table_font_size;
    // One live cell without a usable font or size stops the whole step; the method still returns 0
    // and leaves the cells and the best font as they were.
    if (!name[0] || size == 0xFFFFFFFFu || size == 0) {
      complete = false;
      break;
    }
    tally.default_add_item(name, size);
  }
  if (!complete) return 0;
  char best[font_sub_table::NAME_SIZE] = {};
  uint32_t size = 0;
  if (tally.default_get_best_font_name(best) >= 0 && best[0])
    std::snprintf(best_font, sizeof best_font, "%s", best);
  else
    std::snprintf(best_font, sizeof best_font, "%s", table_font);
  if (tally.default_get_best_font_size(&size) >= 0 && size != 0 && size != 0xFFFFFFFFu)
    best_font_size = size;
  else
    best_font_size = table_font_size;
  // This must run before best_font is conformed below, since the cells are compared with the name
  // as it was tallied.
  for (tec_cell_s& c : cells) {
    char name[128];
    std::snprintf(name, sizeof name, "%s", c.style.font);
    font_sub_table::adjust_to_single_name(name);
    if (name[0] && same_name_nc(name, best_font)) c.style.font[0] = 0;
    if (c.style.size == best_font_size) c.style.size = 0xFFFFFFFFu;
  }
  if (!font_table) {
    font_table = std::make_unique<font_sub_table>();
    font_table->load_default_table();
  }
  char conformed[256] = {};
  uint32_t modifiers = 0;
  if (font_table->conform_name(best_font, conformed, sizeof conformed, &modifiers) == 0)
    std::snprintf(best_font, sizeof best_font, "%s", conformed);
  return 0;
}

// ---- CSV ----

int table_exchange::write_csv_create_field(const char* text, char* output) {
  if (!output) return ERROR_PARAMETER;
  const char* source = text ? text : "";
  const size_t length = std::strlen(source);
  if (length > 0xFFFFC) return static_cast<int>(static_cast<uint32_t>(ERROR_OVERFLOW) | static_cast<uint32_t>(length));
  // The output must hold twice the length plus three bytes: every character may be a quote that is
  // doubled, and two enclosing quotes and the NUL are added. The returned length leaves out the
  // NUL.
  char* out = output;
  *out++ = '"';
  bool blank = false;
  for (const char* p = source; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    int space = (c == '\r' || c == '\n' || c == ' ') ? 1 : 0;
    // A UTF-8 no-break space is two bytes, so the loop has to step over both.
    if (!space && c == 0xC2 && static_cast<unsigned char>(p[1]) == 0xA0) space = 2;
    if (!space && c == 0xA0 && tec_detail::tec_space_at(source, p)) space = 1;
    if (space) {
      p += space - 1;
      // A run of blanks shrinks to one space, also at either end of the text. The text a, two
      // spaces, "b" becomes "a ""b""" with its enclosing quotes.
      if (!blank) *out++ = ' ';
      blank = true;
      continue;
    }
    blank = false;
    if (c == '"') *out++ = '"';
    *out++ = static_cast<char>(c);
  }
  *out++ = '"';
  *out = 0;
  return static_cast<int>(out - output);
}

// Writes one field per matrix entry and does not look at the entry's column. On an error it
// returns at once, and what was appended before stays in the pool.
int table_exchange::write_csv(xStringPool* out) {
  if (!out) return ERROR_PARAMETER;
  if (!have_matrix) {
    mb::internal("table_exchange::write_csv", 1, -1);
    return ERROR_CONDITION;
  }
  std::vector<char> field;
  int current_row = -1, fields = 0;
  // Pads a short row with empty quoted fields, so a row of two fields under a typed_column_count
  // of 4 gets two more before the line end. Longer rows are not cut.
  auto end_row = [&]() -> int {
    for (; fields < typed_column_count; ++fields)
      if (const int rc = out->append_string(fields ? ",\"\"" : "\"\"", -1); rc < 0) return rc;
    return out->append_string("\r\n", 2);
  };
  for (const tec_matrix_s& m : matrix) {
    if (m.r_x != current_row) {
      if (current_row >= 0)
        if (const int rc = end_row(); rc < 0) return rc;
      current_row = m.r_x;
      fields = 0;
    }
    const tec_cell_s* c = cell(m.c_mx);
    std::string converted;
    const char* text = c ? cell_text(c) : "";
    if (c && (c->cell_flags & TEC_CF_KEEP_ENTITIES) && std::strchr(text, '&')) {
      converted = csv_entities(text, source_utf8);
      text = converted.c_str();
    }
    // Recoding follows the entity step because decoded entities are already valid UTF-8 and pass
    // through unchanged. The string is declared outside the block so that text stays valid until
    // the field is built.
    std::string recoded;
    if (source_utf8) {
      recoded = csv_utf8(text);
      text = recoded.c_str();
    }
    const size_t length = std::strlen(text);
    field.resize(length * 2 + 4);
    const int n = write_csv_create_field(text, field.data());
    if (n < 0) return n;
    if (fields)
      if (const int rc = out->append_string(",", 1); rc < 0) return rc;
    if (const int rc = out->append_string(field.data(), n); rc < 0) return rc;
    ++fields;
  }
  // The loop closes a row only when the next one begins, so the last is closed here; an empty
  // matrix writes nothing.
  if (current_row >= 0)
    if (const int rc = end_row(); rc < 0) return rc;
  return 0;
}
