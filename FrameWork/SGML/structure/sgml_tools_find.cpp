// Markup-aware find and replace: the document read as a stream of the
// characters a reader sees (tags left out, entities decoded, blocks, cells
// and line breaks as pseudo characters), search texts in the escape
// notation, and one forward pass per search. A broken partial match resumes
// through a failure table over the folded search text, so no match that
// overlaps a broken one is missed and the document is never read twice.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/xstring_number_format.h"
#include "FrameWork/Support/ui/progress.h"

using namespace tmap;

namespace {

// End tags at which find_get_char reports the end of the data, so what follows them is not
// searched.
constexpr uint32_t BODY_END = 0x20000011u, HTML_END = 0x20000039u;
// Longest text find_normalize_string writes back, without its terminator; the caller's buffer must
// therefore hold 1024 bytes.
constexpr int NORMALIZED_LIMIT = 1023;

bool is_introducer(char c) { return c == '\\' || c == '^'; }
// The high bit makes the result negative, so a position of 0 still differs from success: position
// 3 returns 0x80000003.
int escape_error(int position) { return static_cast<int>(0x80000000u | static_cast<uint32_t>(position)); }

// 0 means the letter names no pseudo character, and find_translate_string then reads the escape as
// a number.
char16_t pseudo_of(char c) {
  switch (c) {
    case 'b': return SF_PSEUDO_BLOCK;
    case 'p': return SF_PSEUDO_PARAGRAPH;
    case 'r': case 'f': return SF_PSEUDO_BREAK;
    case 'c': return SF_PSEUDO_CELL;
    case 't': return 9;
    default: return 0;
  }
}

// Both single-byte codes and Unicode values are listed because the reader delivers text items byte
// by byte but entities as decoded characters: byte 146 and an entity for 0x2019 both become 39.
// The daggers have no plain form here and fold to their single-byte codes.
char16_t equivalent_of(char16_t c) {
  switch (c) {
    case 145: case 146: case 0x2018: case 0x2019: return 39;
    case 147: case 148: case 0x201C: case 0x201D: return 34;
    case 150: case 151: case 0x2012: case 0x2013: case 0x2014: case 0x2015: return 45;
    case 0x2020: return 134;
    case 0x2021: return 135;
    default: return c;
  }
}

// The digits of a numeric escape from i up to the closing introducer: the
// code, and i left on the introducer (or the end when that may be missing).
int numeric_escape(const char* text, int* i, char introducer, bool closing_required, uint32_t* code) {
  int digits = 0;
  *code = 0;
  for (; text[*i] && text[*i] != introducer; ++*i) {
    // Six digits at most keep the code within 999999, so the multiplication cannot overflow; a
    // seventh digit is reported at its own position. The other introducer is no digit either, so
    // an escape must close with the character that opened it.
    if (text[*i] < '0' || text[*i] > '9' || ++digits > 6) return escape_error(*i);
    *code = *code * 10 + static_cast<uint32_t>(text[*i] - '0');
  }
  if (closing_required && text[*i] != introducer) return escape_error(*i);
  return 0;
}

// How search and document characters compare under the request's options.
struct folding {
  const sgml_find_s& request;
  // Applied to the search text and to each document character alike, so plain equality decides a
  // match. Only a to z change case; accented letters compare exactly.
  char16_t operator()(char16_t c) const {
    if (request.equivalent) c = equivalent_of(c);
    if (request.nbsp && c == 160) c = 32;
    if (!request.match_case && c >= 'a' && c <= 'z') c = static_cast<char16_t>(c - 32);
    return c;
  }
};

}  // namespace

// ---- Characters and texts ----

int sgml_tools::find_is_block_pseudo_code(char16_t c) {
  // A line break is left out, so a match that begins with one can be replaced, while one that
  // begins with a block or cell is skipped.
  return c == SF_PSEUDO_BLOCK || c == SF_PSEUDO_PARAGRAPH || c == SF_PSEUDO_CELL ? 1 : 0;
}

// The 0 covers the start of a range, where no character has been read yet. Punctuation does not
// count: a whole word search for "cat" rejects "(cat".
int sgml_tools::find_is_word_boundary(char16_t c) {
  return c == 0 || c == ' ' || (c >= SF_PSEUDO_BLOCK && c <= SF_PSEUDO_CELL) ? 1 : 0;
}

int sgml_tools::find_normalize_character(char16_t* text) {
  if (!text) return ERROR_PARAMETER;
  for (; *text; ++text) *text = equivalent_of(*text);
  return 0;
}

// Each byte outside the range grows to five characters, such as byte 150 to "^150^", a form
// find_translate_string reads back as one character.
int sgml_tools::find_normalize_string(char* text) {
  if (!text) return ERROR_PARAMETER;
  std::string out;
  bool changed = false;
  for (const char* c = text; *c; ++c) {
    const unsigned char byte = static_cast<unsigned char>(*c);
    if (byte < 32 || byte > 126) {
      char code[8];
      std::snprintf(code, sizeof code, "^%03d^", byte);
      out += code;
      changed = true;
    } else {
      out += *c;
    }
  }
  // A result that would be too long is dropped whole: the text stays as it was and the return is
  // 0, as if nothing needed changing.
  if (!changed || out.size() > static_cast<size_t>(NORMALIZED_LIMIT)) return 0;
  std::memcpy(text, out.c_str(), out.size() + 1);
  return 1;
}

int sgml_tools::find_translate_string(const char* text, char16_t* out) {
  if (!text || !out) return ERROR_PARAMETER;
  int n = 0;
  for (int i = 0; text[i];) {
    // Tested before each unit is stored, so at most 1021 units and the terminator are written.
    if (n >= SF_TEXT_LIMIT) return ERROR_OVERFLOW;
    const char c = text[i];
    if (!is_introducer(c)) {
      out[n++] = static_cast<unsigned char>(c);
      ++i;
      continue;
    }
    const char next = text[i + 1];
    // Tested before the letters and digits: a doubled introducer stands for one literal character,
    // the first of the two, so "\^" gives a backslash.
    if (is_introducer(next)) {
      out[n++] = static_cast<unsigned char>(c);
      i += 2;
      continue;
    }
    if (const char16_t pseudo = pseudo_of(next)) {
      out[n++] = pseudo;
      i += 2;
      continue;
    }
    uint32_t code = 0;
    // From here the index stands on the first digit, so error positions count from the start of
    // the whole text.
    ++i;
    if (int rc = numeric_escape(text, &i, c, true, &code); rc != 0) return rc;
    ++i;
    // A code one unit cannot hold stands for a character never delivered.
    out[n++] = code > 0xFFFF ? char16_t{0xFFFF} : static_cast<char16_t>(code);
  }
  out[n] = 0;
  return 0;
}

// The replacement becomes code that can be written straight into the document, so its markup
// characters are turned into entities and cannot form tags. Of the letter escapes only f, r and t
// are accepted; "^p" falls through to the number reader and fails at position 1.
int sgml_tools::find_translate_replace_string(const char* text, char* out) {
  if (!text || !out) return ERROR_PARAMETER;
  // An early error leaves the caller with an empty string, since the result is copied only at the
  // end.
  out[0] = 0;
  const bool xml = access && sgml_tools::xml_entities(access);
  std::string result;
  for (int i = 0; text[i];) {
    const char c = text[i];
    if (c == '&' || c == '<' || c == '>') {
      result += c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;";
      ++i;
    } else if (!is_introducer(c)) {
      result += c;
      ++i;
    } else if (is_introducer(text[i + 1])) {
      result += c;
      i += 2;
    } else if (text[i + 1] == 'f' || text[i + 1] == 'r') {
      if (!access) return ERROR_CONDITION;
      char tag[64];
      // The tag is built in the bound element object, so a BR has the form its writer gives, and
      // whatever element was held there is lost.
      access->element.clear_element(HT_BR);
      if (access->element.element_to_string(tag, sizeof tag) < 0) return ERROR_CONDITION;
      result += tag;
      i += 2;
    } else if (text[i + 1] == 't') {
      result += "&#9;";
      i += 2;
    } else {
      uint32_t code = 0;
      ++i;
      // The closing introducer may be missing at the end of the text: "^169" and "^169^" give the
      // same entity.
      if (int rc = numeric_escape(text, &i, c, false, &code); rc != 0) return rc;
      if (text[i]) ++i;
      char entity[character_entities::CE_MAX_ENTITY_SIZE];
      character_entities::value_to_entity(code, entity, sgml_tools::entity_flags(xml));
      result += entity;
    }
    if (result.size() > static_cast<size_t>(SF_TEXT_LIMIT)) return ERROR_OVERFLOW;
  }
  std::memcpy(out, result.c_str(), result.size() + 1);
  return 0;
}

// ---- The character reader ----

int sgml_tools::report_progress() {
  sgml_parse& p = access->parse;
  int percent = percentage;
  // Progress is counted in bytes when a total is set and a window exists, otherwise by the line of
  // the current item within the range.
  if (progress_bytes_total && progress_window) {
    progress_bytes_done += static_cast<uint64_t>(p.item_length) + static_cast<uint64_t>(p.line_end_count);
    percent = static_cast<int>(progress_bytes_done * 100 / progress_bytes_total);
  } else if (p.item_start_y != progress_line && progress_lines > 0) {
    progress_line = p.item_start_y;
    percent = static_cast<int>(static_cast<int64_t>(progress_line - progress_first_line) * 100 / progress_lines);
  }
  // Both outputs are touched only when the percentage changes, as this runs for every item read.
  if (percent == percentage_shown) return 0;
  percentage = percentage_shown = percent;
  char count[32] = "";
  if (replaced_count) xString::number_with_comma(static_cast<int64_t>(replaced_count), count);
  if (progress_window) {
    // A negative result travels up through find_get_char and find_string, which is how the window
    // stops a search.
    if (int rc = progress_window->update(percent); rc < 0) return rc;
    if (replaced_count) progress_window->set_submessage("%s Items Replaced", count);
  }
  if (status_callback) {
    char status[128];
    if (replaced_count)
      std::snprintf(status, sizeof status, "Searching (%d%%) ... %s items replaced", percent, count);
    else
      std::snprintf(status, sizeof status, "Searching (%d%%) ... ", percent);
    status_callback(status);
  }
  return 0;
}

int sgml_tools::find_get_char(sgml_find_char_s* state) {
  if (!access) return misuse("sgml_tools::find_get_char", 1);
  if (!state) return ERROR_PARAMETER;
  sgml_parse& p = access->parse;
  sgml_element& e = access->element;
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  // Holds the last delivered character, not the last item, so skipped tags do not disturb the
  // tests for spaces and word boundaries.
  state->previous = state->current;
  state->flags = 0;
  // The rest of a text item is served from the item buffer without parsing. The parser and its
  // buffer must stay untouched between calls. Only the columns move: in an item starting at column
  // 10, position 2 gives the range 12 to 13.
  if (state->position > 0 && p.item_type == SPI_TYPE_TEXT && state->position < p.item_length) {
    state->current = static_cast<unsigned char>(buffer[state->position]);
    state->sx = p.item_start_x + state->position;
    state->ex = state->sx + 1;
    ++state->position;
    return 0;
  }
  state->position = -1;
  // White space after a skipped block tag is layout; after an inline tag
  // ("<b>bold</b> text") it is the text's own space, unless a space came
  // just before the tag.
  bool layout_skipped = false;
  for (;;) {
    const int rc = p.next_item(buffer, size);
    if (rc != 0) return rc > 0 || rc == ERROR_EOD ? ERROR_EOD : rc;
    state->sx = p.item_start_x;
    state->sy = p.item_start_y;
    state->ex = p.item_end_x;
    state->ey = p.item_end_y;
    if (int r = report_progress(); r < 0) return r;
    if (p.item_type == SPI_TYPE_TAG) {
      state->flags |= 1;
      const uint32_t token = e.data.element;
      // The BODY start tag comes through this branch too and switches delivery back on. Code
      // without any head tag is read from its first item.
      if (sgml_code::is_head_element(token)) {
        layout_skipped = true;
        if (token == HT_BODY) {
          skipping_head = false;
          state->flags = 0;
        } else if (token == BODY_END || token == HTML_END) {
          return ERROR_EOD;
        } else {
          skipping_head = true;
        }
        continue;
      }
      if (skipping_head) continue;
      if (token == HT_BR) {
        state->current = SF_PSEUDO_BREAK;
        return 0;
      }
      // An inline tag delivers nothing, so a word with part of it in bold still reads as one word.
      if (sgml_code::is_inline_element(token)) {
        state->flags |= 2;
        continue;
      }
      if (sgml_code::is_block_element(token) == 1) {
        state->current = token == HT_TD || token == HT_TH ? SF_PSEUDO_CELL : SF_PSEUDO_PARAGRAPH;
        state->flags |= 4;
        return 0;
      }
      layout_skipped = true;
      continue;
    }
    if (skipping_head) continue;
    if (p.item_type == SPI_TYPE_TEXT && p.item_length > 0) {
      state->current = static_cast<unsigned char>(buffer[0]);
      state->position = 1;
      state->ex = state->sx + 1;
      state->ey = state->sy;
      return 0;
    }
    if (p.item_type == SPI_TYPE_CHAR) {
      char16_t unit = '?';
      int length = 0;
      if (character_entities::entity_to_wchar(buffer, &unit, sgml_tools::xml_entities(access), &length) < 0) unit = '?';
      // Only no-break spaces written as entities are collapsed here; a byte of 160 inside a text
      // item is delivered as it is.
      if (state->nbsp && unit == 160 && state->previous == 160) continue;
      state->current = unit;
      return 0;
    }
    if (p.item_type == SPI_TYPE_SPACE) {
      // Spaces on both sides of an inline tag read as one.
      if (layout_skipped || ((state->flags & 1) && state->previous == ' ')) continue;
      state->current = ' ';
      return 0;
    }
  }
}

// ---- Matching ----

int sgml_tools::find_string(edit_area_s* area, edit_area_s* match, sgml_find_s* request) {
  if (!access) return misuse("sgml_tools::find_string", 1);
  if (!area || !match || !request) return ERROR_PARAMETER;
  // Each call places the parser anew, so no reading state carries over from an earlier search.
  if (int rc = access->parse.set_data_range(area); rc < 0) return rc;
  std::vector<char16_t> pattern(SF_TEXT_LIMIT + 2);
  if (int rc = find_translate_string(request->search ? request->search : "", pattern.data()); rc != 0) return rc;
  const folding fold{*request};
  int m = 0;
  while (pattern[static_cast<size_t>(m)]) {
    pattern[static_cast<size_t>(m)] = fold(pattern[static_cast<size_t>(m)]);
    ++m;
  }
  // An empty or null search text finds nothing, so the replace loop ends at once instead of
  // matching everywhere.
  if (m == 0) return ERROR_EOD;
  // fail[k]: the longest proper border of the first k + 1 search characters.
  std::vector<int> fail(static_cast<size_t>(m), 0);
  // For "ABAB" the table is 0, 0, 1, 2: after a full match the last two characters already serve
  // as the start of the next.
  for (int k = 1, b = 0; k < m; ++k) {
    while (b > 0 && pattern[static_cast<size_t>(k)] != pattern[static_cast<size_t>(b)]) b = fail[static_cast<size_t>(b - 1)];
    if (pattern[static_cast<size_t>(k)] == pattern[static_cast<size_t>(b)]) ++b;
    fail[static_cast<size_t>(k)] = b;
  }
  // The last m characters read: where each began, what it was, and
  // whether a word boundary stood before it.
  struct seen_s {
    int32_t sx, sy;
    char16_t raw;
    bool boundary_before;
  };
  std::vector<seen_s> seen(static_cast<size_t>(m));
  skipping_head = false;
  // The zeroed state makes the previous character 0, so the start of the range counts as a word
  // boundary.
  sgml_find_char_s state{};
  state.position = -1;
  state.nbsp = request->nbsp;
  edit_area_s found{};
  char16_t found_first = 0;
  bool pending = false;  // a whole word waiting for the character after it
  auto finish = [&]() {
    *match = found;
    request->flags &= ~(SF_MARK_MASK | SF_BLOCK_MATCH);
    // Judged by the first character as read, before folding; find_replace_string_loop uses the
    // flag to leave such matches alone.
    if (find_is_block_pseudo_code(found_first)) request->flags |= SF_BLOCK_MATCH | SF_MARK_BLOCK;
    return 0;
  };
  int k = 0;
  for (uint64_t index = 0;; ++index) {
    const int rc = find_get_char(&state);
    // The end of the data confirms a waiting whole word, which would otherwise be lost.
    if (rc == ERROR_EOD && pending) return finish();
    if (rc < 0) return rc;
    if (pending) {
      if (state.current == 0 || state.current == ' ') return finish();
      pending = false;
    }
    const char16_t c = fold(state.current);
    // The entries form a ring indexed by the running count, so the start of a match is known
    // without reading backwards.
    seen[index % static_cast<size_t>(m)] = {state.sx, state.sy, state.current, find_is_word_boundary(state.previous) == 1};
    while (k > 0 && pattern[static_cast<size_t>(k)] != c) k = fail[static_cast<size_t>(k - 1)];
    if (pattern[static_cast<size_t>(k)] == c) ++k;
    if (k < m) continue;
    // Falls back to the longest border, so a candidate rejected as a whole word can still overlap
    // the next one.
    k = fail[static_cast<size_t>(m - 1)];
    // The oldest entry of the ring: with three search characters and a match ending at index 7,
    // slot 8 % 3 = 2 holds index 5, the first character.
    const seen_s& first = seen[(index + 1) % static_cast<size_t>(m)];
    if (request->whole_words && !first.boundary_before) continue;
    found = {first.sx, first.sy, state.ex, state.ey};
    found_first = first.raw;
    if (!request->whole_words) return finish();
    pending = true;
  }
}

// ---- The loops ----

int sgml_tools::find_string_loop(sgml_find_s* request, int column, int line) {
  if (!access) return misuse("sgml_tools::find_string_loop", 1);
  if (!request) return ERROR_PARAMETER;
  replaced_count = 0;
  request->flags &= ~(SF_MARK_MASK | SF_BLOCK_MATCH);
  // Resuming relies on the match fields still holding the previous result.
  if (column == -1) {
    column = request->match_ex;
    line = request->match_ey;
  }
  mapped_data* document = access->parse.get_mapped_data();
  const int total_lines = document ? document->get_total_lines() : 0;
  const bool to_end = request->end_x == 0 && request->end_y == 0;
  for (;;) {
    edit_area_s area = (request->flags & SF_WRAPPED)
                           ? edit_area_s{0, 0, request->wrap_x, request->wrap_y}
                           : edit_area_s{column, line, to_end ? -1 : request->end_x, to_end ? -1 : request->end_y};
    if (!progress_bytes_total) {
      progress_first_line = area.start_y;
      progress_line = area.start_y;
      progress_lines = (area.end_y < 0 ? total_lines : area.end_y + 1) - area.start_y;
    }
    // No real percentage equals -1, so the first item of each pass is reported.
    percentage = percentage_shown = -1;
    edit_area_s match{};
    const int rc = find_string(&area, &match, request);
    if (rc >= 0) {
      request->match_sx = match.start_x;
      request->match_sy = match.start_y;
      request->match_ex = match.end_x;
      request->match_ey = match.end_y;
      return 0;
    }
    if (IsSevere(rc)) return rc;
    if ((static_cast<uint32_t>(rc) & 0xFF000000u) == static_cast<uint32_t>(ERROR_CANCEL) || rc == 2)
      return ERROR_CANCEL;
    const bool no_wrap_end = request->wrap_x == 0 && request->wrap_y == 0;
    if ((request->flags & SF_NEVER_WRAP) || (request->flags & SF_WRAPPED) || no_wrap_end) return ERROR_EOD;
    // The next pass runs from the document start to the wrap point; if it fails too, the flag ends
    // the search, so one call makes at most two passes.
    request->flags |= SF_WRAPPED;
  }
}

int sgml_tools::find_replace_string_loop(sgml_find_s* request, sgml_replace_s* counters, uint32_t* /*unused*/) {
  if (!access) return misuse("sgml_tools::find_replace_string_loop", 1);
  if (!exchange) return misuse("sgml_tools::find_replace_string_loop", 2);
  if (!request || !counters) return ERROR_PARAMETER;
  // Clears the caller's wrap flags as well; this loop calls find_string directly and does not
  // wrap.
  request->flags = 0;
  char replacement[SF_REPLACE_SIZE];
  // Translated once, before anything is written, so a bad escape leaves the document unchanged.
  if (int rc = find_translate_replace_string(request->replace ? request->replace : "", replacement); rc != 0)
    return rc;
  *counters = sgml_replace_s{};
  replaced_count = 0;
  const bool to_end = request->end_x == 0 && request->end_y == 0;
  edit_area_s area = to_end ? edit_area_s{request->start_x, request->start_y, -1, -1}
                            : edit_area_s{request->start_x, request->start_y, request->end_x, request->end_y};
  for (;;) {
    edit_area_s match{};
    const int rc = find_string(&area, &match, request);
    // Running out of matches is the normal end; the counters tell whether anything was replaced.
    if (rc == ERROR_EOD) return 0;
    if (rc < 0) return rc;
    if (request->flags & SF_BLOCK_MATCH) {
      ++counters->skipped;
      area.start_x = match.end_x;
      area.start_y = match.end_y;
      continue;
    }
    exchange->set_select(match.start_x, match.start_y, match.end_x, match.end_y, 0, 0);
    md_segment_s segment{};
    segment.region = match;
    segment.text = replacement;
    // On failure the replacements already made stay in the document, and the counters cover just
    // those.
    if (int w = exchange->write_segment(&segment); w < 0) return w;
    // The range's end moves with the text written before it.
    if (!to_end) {
      // Must come before the end line is moved, as it compares old lines. With a range ending at
      // column 40 and a match on that line from 10 to 13 replaced by five characters, the end
      // moves to 42. An open end of -1 needs no shift.
      if (area.end_y == match.end_y) area.end_x += segment.end_column_after - match.end_x;
      area.end_y += segment.end_line_after - match.end_y;
    }
    // The search goes on behind the new text, so replacing "a" with "aa" does not find its own
    // output and run forever.
    area.start_x = counters->last_x = segment.end_column_after;
    area.start_y = counters->last_y = segment.end_line_after;
    ++counters->replaced;
    // The running count that report_progress shows, kept beside the caller's counter.
    ++replaced_count;
  }
}
