// The tokenizer's positions and navigation: the tag or entity at a
// position, walking back and forth by elements, finding an element's
// closing tag, the text or markup of a section, editing the white space at
// a position, absolute offsets, and the position guard sgml_parse_state.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_comment_spans.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_char_class.h"

namespace {

// Each token carries its kind in the top four bits, 0x1 for an opening tag and 0x2 for a closing
// one, and the element in the low 20 bits. These are opening forms, so a plain == against one of
// them does not match the element's closing tag.
constexpr uint32_t TOKEN_BR = 0x10000012u, TOKEN_DIV = 0x10000023u, TOKEN_P = 0x10000055u, TOKEN_TD = 0x1000006Fu,
                   TOKEN_TH = 0x10000073u, TOKEN_TR = 0x10000077u;
// The size assumed when a caller passes zero or less: its buffer must then really hold this many
// bytes, the terminating zero included.
constexpr int default_text_size = 1048575;
// How far back a tag's "<" is looked for once the search leaves its line.
constexpr int tag_search_limit = 1000;

// Both helpers keep only the element's 20 bits and set the kind afresh, so either form may be
// passed in: 0x10000055 and 0x20000055 both give 0x10000055 here, and 0x20000055 from
// closing_form.
uint32_t opening_form(uint32_t token) { return (token & 0x000FFFFFu) | 0x10000000u; }
uint32_t closing_form(uint32_t token) { return (token & 0x000FFFFFu) | 0x20000000u; }

// The elements at which a search for a closing tag stops by default.
constexpr uint32_t default_stop_list[] = {
    0x10000055, 0x10000030, 0x10000031, 0x10000032, 0x10000033, 0x10000034, 0x10000035, 0x10000023,
    0x1000006D, 0x10000077, 0x1000006E, 0x10000073, 0x1000006F, 0x10000024, 0x1000007B, 0x10000051,
    0x10000022, 0x10000044, 0x10000049, 0x10000004, 0x10000010, 0x10000038, 0x10000058, 0x10000016,
    0x1000004F, 0x1000004E, 0x1000002D, 0x1000003F, 0x10000028, 0};

// Inline elements dropped by find_closing_element's flag 0x40.
bool is_inline(uint32_t token) {
  // Only the element bits are listed, so one entry serves the opening and the closing tag alike.
  static constexpr uint32_t members[] = {0x01, 0x02, 0x03, 0x0A, 0x0F, 0x17, 0x18, 0x1E, 0x20, 0x26,
                                         0x2B, 0x3A, 0x3E, 0x40, 0x5A, 0x5F, 0x60, 0x64, 0x66, 0x67,
                                         0x68, 0x6A, 0x6C, 0x79, 0x7A, 0x7C, 0xCA, 0x132};
  // A token of another kind may share its low bits with a listed element, so the kind is checked
  // before the list is searched.
  const uint32_t kind = token & 0xF0000000u;
  if (kind != 0x10000000u && kind != 0x20000000u) return false;
  for (uint32_t m : members)
    if ((token & 0x000FFFFFu) == m) return true;
  return false;
}

// Callers pass bytes as unsigned char. A plain char of 0xA0 would be -96 where char is signed, and
// the cast would turn it into 0xFFA0 instead of 0x00A0.
bool is_space(int c) { return xString::is_word_space(static_cast<char16_t>(c)) != 0; }

// A buffer for one call: the caller's, the parser's default, or one of its own.
class call_buffer {
 public:
  // A buffer given with no size counts as not given. The choice is made once, so text and length
  // belong together for the life of the object.
  call_buffer(char* given, int size, char* fallback, int fallback_size, int own_size) {
    if (given && size > 0) {
      text = given;
      length = size;
    } else if (fallback && fallback_size > 0) {
      text = fallback;
      length = fallback_size;
    } else {
      // An allocation that fails is swallowed here and leaves text null, which callers test for
      // and answer with ERROR_MEMORY.
      try {
        own.reset(new char[static_cast<size_t>(own_size)]);
        text = own.get();
        length = own_size;
      } catch (...) {
      }
    }
  }
  char* text = nullptr;
  int length = 0;
  // True when the buffer dies with this object. The parser's item_buffer may still point into it
  // after a read, so a method that gets true here clears item_buffer before it returns.
  bool temporary() const { return own != nullptr; }

 private:
  std::unique_ptr<char[]> own;
};

// Appends to a caller's text of `size` bytes; ERROR_OVERFLOW when it is full.
int append_text(char* text, int size, int* used, const char* item, int length) {
  // One byte is kept for the terminating zero, so size must be at least 1. What fits is still
  // written: with size 10, 7 bytes used and an item of 5, two bytes are copied, used becomes 9 and
  // the zero goes at index 9. The text stays terminated after an overflow.
  if (*used + length > size - 1) {
    const int fit = size - 1 - *used;
    if (fit > 0) std::memcpy(text + *used, item, static_cast<size_t>(fit));
    *used = size - 1 > *used ? size - 1 : *used;
    text[*used] = 0;
    return ERROR_OVERFLOW;
  }
  std::memcpy(text + *used, item, static_cast<size_t>(length));
  *used += length;
  text[*used] = 0;
  return 0;
}

}  // namespace

// ---- Absolute offsets ----

int sgml_parse::get_absolute_position(int x, int y, int* offset) {
  // The offset is zeroed before anything can fail, so a caller that ignores the result reads 0 and
  // not an old value. A null offset is accepted and just gives the result code.
  if (offset) *offset = 0;
  if (!document) return ERROR_CONDITION;
  uint32_t place = 0;
  const int rc = document->get_abs_file_position(x, y, &place);
  if (rc < 0) return rc;
  if (offset) *offset = static_cast<int>(place);
  return 0;
}

int sgml_parse::get_absolute_offset_start(int* offset) { return get_absolute_position(item_start_x, item_start_y, offset); }

int sgml_parse::get_absolute_offset_end(int* offset) { return get_absolute_position(item_end_x, item_end_y, offset); }

// ---- Helpers ----

// Line y's text, through the line buffer. The loaded line serves again
// only while the document's change count is the one seen when this last
// read it: a write since may have changed the line, or moved the store a
// line read in place points into. (A count is never given twice, by one
// document or by two, so an equal count means the same text.)
int sgml_parse::line_text(int y, const char** text, int* length) {
  // The text handed out belongs to the line buffer and holds only until another line is loaded.
  // Callers that read items or step to another line in between ask for it again.
  const uint64_t count = document ? document->get_text_change_count() : 0;
  if (loaded_line != y || loaded_document != document || line_text_count != count) {
    // Read it whatever the parser kept.
    loaded_document = nullptr;
    // With loaded_document cleared, load_line cannot take the line it holds for the current one.
    // The count is stored only after the load succeeds.
    if (const int rc = load_line(y); rc < 0) return rc;
    line_text_count = count;
  }
  *text = loaded_line == y ? line_data : "";
  *length = loaded_line == y ? line_length : 0;
  return 0;
}

// Sets the range from (x, y) to the end of the data and reads one item there.
int sgml_parse::read_one_at(int x, int y, char* buffer, int size) {
  // Whatever range the parser had is replaced, and its current item becomes the one read here, so
  // every look-up by position moves the parser.
  if (const int rc = read_from_to_end(x, y); rc < 0) return rc;
  return next_item(buffer, size);
}

int sgml_parse::read_from_to_end(int x, int y) { return set_data_range(x, y, -1, -1); }

// ---- At a position ----

int sgml_parse::get_tag_at_position(int x, int y, char* buffer, int size) {
  // Looks left from x for a "<", then lets the tokenizer read the item there. On success the
  // current item is the tag, with its start and end in item_start and item_end. ERROR_EOD means
  // that no tag holds the position. x may equal the line's length, since a tag can run on over the
  // line's end.
  if (!document || y < 0 || y >= document->get_total_lines() || x < 0) return ERROR_EOD;
  const char* text = nullptr;
  int length = 0;
  if (const int rc = line_text(y, &text, &length); rc < 0) return rc;
  if (x > length) return ERROR_EOD;
  // Back from x to the "<": a ">" to the left of x means x lies between tags.
  int line = y, column = x, examined = 0;
  // The character at x is tested only for "<". A ">" at x itself is not looked at, because it is
  // the last character of the tag that holds x: in "<b>", x = 2 finds the "<" at 0, while x = 3
  // meets the ">" and gives ERROR_EOD.
  bool found = column < length && text[column] == '<';
  while (!found) {
    --column;
    if (column < 0) {
      // The limit is tested only when the search leaves a line, so the line of x is searched to
      // its start however long it is, and so is each earlier line once begun.
      if (line == 0 || examined > tag_search_limit) return ERROR_EOD;
      --line;
      if (const int rc = line_text(line, &text, &length); rc < 0) return rc;
      // One past the last character, because the loop steps left before it reads.
      column = length;
      continue;
    }
    ++examined;
    if (text[column] == '>') return ERROR_EOD;
    found = text[column] == '<';
  }
  call_buffer room(buffer, size, default_buffer, default_buffer_size, item_buffer_size + 1);
  if (!room.text) return ERROR_MEMORY;
  // A "<" inside a comment ("<!-- <td> -->") is the comment's text, not a
  // tag of the document: the comment that holds it is the item there, as
  // the document reads from its top.
  int rc = 0, comment_x = 0, comment_y = 0;
  bool read = false;
  // The comment's item is accepted only if it really covers the "<" that was found, its end being
  // exclusive. If it ends earlier, or is no tag item, the "<" is read on its own below. A severe
  // error counts as read, so that it is returned and not hidden by a second attempt.
  if (sgml_comment_spans::inside_comment(document, column, line, &comment_x, &comment_y)) {
    rc = read_one_at(comment_x, comment_y, room.text, room.length);
    read = IsSevere(rc) || (rc >= 0 && item_type == SPI_TYPE_TAG &&
                            (line < item_end_y || (line == item_end_y && column < item_end_x)));
  }
  if (!read) rc = read_one_at(column, line, room.text, room.length);
  // The buffer is freed on return, and item_buffer would be left pointing into it.
  if (room.temporary()) item_buffer = nullptr;
  if (rc < 0) return rc;
  return item_type == SPI_TYPE_TAG ? 0 : ERROR_EOD;
}

int sgml_parse::get_entity_at_position(int x, int y, char* buffer, int size) {
  // Works as get_tag_at_position does, but on one line only: the "&" must stand on line y. x must
  // be on a character, so the line's end gives ERROR_EOD here.
  if (!document || y < 0 || y >= document->get_total_lines() || x < 0) return ERROR_EOD;
  const char* text = nullptr;
  int length = 0;
  if (const int rc = line_text(y, &text, &length); rc < 0) return rc;
  if (x >= length) return ERROR_EOD;
  int column = x;
  // A ";" at x is accepted as the entity's own last character, and only one further left ends the
  // search. In "&lt;a", x = 3 finds the "&" at 0, while x = 4 meets the ";" and gives ERROR_EOD.
  while (text[column] != '&') {
    if (column == 0) return ERROR_EOD;
    --column;
    if (text[column] == ';') return ERROR_EOD;
  }
  call_buffer room(buffer, size, default_buffer, default_buffer_size, item_buffer_size + 1);
  if (!room.text) return ERROR_MEMORY;
  const int rc = read_one_at(column, y, room.text, room.length);
  if (room.temporary()) item_buffer = nullptr;
  if (rc < 0) return rc;
  return item_type == SPI_TYPE_CHAR ? 0 : ERROR_EOD;
}

int sgml_parse::get_sgml_at_position(int x, int y, char* buffer, int size) {
  // Only ERROR_EOD, no tag there, leads on to the entity search. An entity inside a tag's
  // attribute value therefore gives the tag, and other errors are returned as they are.
  const int rc = get_tag_at_position(x, y, buffer, size);
  if (rc != ERROR_EOD) return rc;
  return get_entity_at_position(x, y, buffer, size);
}

int sgml_parse::get_parameter_at_position(int x, int y, uint32_t token, uint32_t* value) {
  if (value) *value = 0;
  if (!bound) {
    mb::internal("sgml_parse::get_parameter_at_position", 1, -1);
    return ERROR_CONDITION;
  }
  // A coordinate of -1 asks for no parameter: it drops the tag data held in bound, so that the
  // next call reads its tag again. A caller that has changed the document can use it for that.
  if (x == -1 || y == -1) {
    sgml_data::clear_data(&bound->data);
    bound->start_column = bound->start_line = bound->end_column = bound->end_line = -1;
    return 0;
  }
  // Asking for several parameters of one tag reads the tag once, provided the caller passes the
  // position of its "<". Any other position inside the tag gives the same answers but reads it
  // anew on each call.
  const bool held = bound->data.element && bound->start_column == x && bound->start_line == y;
  if (!held) {
    if (const int rc = get_tag_at_position(x, y); rc < 0) return rc;
  }
  uint32_t word = 0;
  const int rc = bound->get_parameter(token, &word);
  if (value) *value = word;
  return rc;
}

int sgml_parse::get_parameter_at_position(int x, int y, uint32_t token, char* text, int size) {
  if (text && size > 0) text[0] = 0;
  uint32_t word = 0;
  // The number is fetched first and then turned into text by pv_to_string. The clearing call (x of
  // -1), a failed look-up or a missing buffer ends here, with text left as the empty string
  // wherever there is room for it.
  const int rc = get_parameter_at_position(x, y, token, &word);
  if (rc < 0 || x == -1 || !text || size <= 0) return rc;
  const int written = bound->pv_to_string(word, text, size, token);
  return written < 0 ? written : rc;
}

int sgml_parse::is_valid_pcdata_insert_position(int x, int y) {
  // Answers 1 when text may be inserted at (x, y), 0 when that would split a tag or an entity, and
  // a negative code on a severe error. The look-ups move the parser, so its position is saved and
  // put back on every path, with item_result and item_tag_left_open kept separately beside it.
  sgml_parse_state_s saved{};
  save_position(&saved);
  const uint32_t saved_result = item_result;
  const bool saved_left_open = item_tag_left_open;
  int answer = 1;
  int rc = get_tag_at_position(x, y);
  if (rc == 0) {
    // Inside the tag unless at its "<".
    if (!(item_start_x == x && item_start_y == y)) answer = 0;
  } else if (rc != ERROR_EOD && IsSevere(rc)) {
    answer = rc;
  } else {
    // Reached when no tag holds the position, or after an error that is not severe; the same rule
    // then applies to an entity and its "&".
    rc = get_entity_at_position(x, y);
    if (rc == 0) {
      if (!(item_start_x == x && item_start_y == y)) answer = 0;
    } else if (rc != ERROR_EOD && IsSevere(rc)) {
      answer = rc;
    }
  }
  restore_position(&saved);
  item_result = saved_result;
  item_tag_left_open = saved_left_open;
  return answer;
}

// ---- Walking by elements ----

int sgml_parse::previous_element(char* buffer, int size, int x, int y) {
  // Leaves the nearest tag that starts before (x, y) as the current item and returns 0, or
  // ERROR_EOD when the start of the document is reached. With x and y both -1 it starts from the
  // current item, so repeated calls walk backwards tag by tag.
  if (!buffer && !default_buffer) {
    mb::internal("sgml_parse::previous_element", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  call_buffer room(buffer, size, default_buffer, default_buffer_size, 0);
  if (!document) return ERROR_EOD;
  if (x == -1 && y == -1) {
    x = item_start_x;
    y = item_start_y;
  }
  const char* text = nullptr;
  int length = 0;
  if (y < 0) return ERROR_EOD;
  // A line past the end means the end of the last line, so a caller can start from the bottom
  // without knowing where that is.
  if (y >= document->get_total_lines()) {
    y = document->get_total_lines() - 1;
    if (y < 0) return ERROR_EOD;
    if (const int rc = line_text(y, &text, &length); rc < 0) return rc;
    x = length;
  }
  if (const int rc = line_text(y, &text, &length); rc < 0) return rc;
  int column = x > length ? length : x;
  while (true) {
    // The step comes before the test, so a "<" at x itself is not found. That is what lets a walk
    // restarted at an item's own start make progress.
    --column;
    if (column < 0) {
      if (y == 0) return ERROR_EOD;
      --y;
      if (const int rc = line_text(y, &text, &length); rc < 0) return rc;
      column = length;
      continue;
    }
    if (text[column] != '<') continue;
    if (const int rc = next_character_reset(column, y); rc < 0) return rc;
    const int rc = next_item(room.text, room.length);
    if (rc < 0 && rc != ERROR_EOD) return rc;
    if (rc == 0 && item_type == SPI_TYPE_TAG) {
      // A tag written inside a comment ("<!-- <a href=x> -->") is the
      // comment's text: the comment is the item before the position, as
      // the document reads from its top, so the search goes on at the
      // comment's "<".
      int comment_x = 0, comment_y = 0;
      // The column is set one past the comment's "<" because the loop steps left before it looks:
      // a comment at column 5 gives 6, and column 5 is read next.
      if (!sgml_comment_spans::inside_comment(document, column, y, &comment_x, &comment_y)) return 0;
      column = comment_x + 1;
      y = comment_y;
    }
    // Not a tag: go on left of that "<" (the item may have loaded later lines).
    if (const int r = line_text(y, &text, &length); r < 0) return r;
  }
}

int sgml_parse::look_back_for_element(char* buffer, int size, int x, int y, const uint32_t* list1,
                                      const uint32_t* list2, int lines) {
  // Walks back with previous_element and tests each tag against both lists, the first list
  // winning. The result tells the list and the index apart: 0x10002 is entry 2 of list1, 0x20000
  // is entry 0 of list2. Callers must not test for 0 as success.
  int from_x = x, from_y = y;
  while (true) {
    const int rc = previous_element(buffer, size, from_x, from_y);
    if (rc < 0) return rc;
    // With lines of 0 only tags that start on line y count, and -1 sets no limit. The tag that
    // went too far stays the current item.
    if (lines != -1 && item_start_y < y - lines) return ERROR_EOD;
    const uint32_t token = bound ? bound->data.element : 0;
    if (list1) {
      const int index = scan_element_list(list1, token, 0);
      if (index >= 0) return index | 0x10000;
    }
    if (list2) {
      const int index = scan_element_list(list2, token, 0);
      if (index >= 0) return index | 0x20000;
    }
    from_x = item_start_x;
    from_y = item_start_y;
  }
}

int sgml_parse::find_next_element(uint32_t token, int x, int y) {
  // The list holds one token, so a match can only be index 0, and 0 here simply means found.
  const uint32_t list[2] = {token, 0};
  const int rc = find_next_element(list, x, y);
  return rc < 0 ? rc : 0;
}

int sgml_parse::find_next_element(const uint32_t* list, int x, int y) {
  if (!bound) {
    mb::internal("sgml_parse::find_next_element", 1, -1);
    return ERROR_CONDITION;
  }
  if (!list) return ERROR_EOD;
  // With x of -1 the search goes on after the current item within the range already set. Otherwise
  // the range is reset to run from (x, y) to the end of the data.
  if (x != -1) {
    if (const int rc = read_from_to_end(x, y); rc < 0) return rc;
  }
  call_buffer room(nullptr, 0, default_buffer, default_buffer_size, item_buffer_size + 1);
  if (!room.text) return ERROR_MEMORY;
  int result = ERROR_EOD;
  while (true) {
    const int rc = next_item(room.text, room.length);
    if (rc < 0) {
      result = rc;
      break;
    }
    if (item_type != SPI_TYPE_TAG) continue;
    // The match is exact, so an opening token in the list does not find a closing tag. The index
    // of the matching entry is returned, and 0 is therefore a success.
    const int index = scan_element_list(list, bound->data.element, 0);
    if (index >= 0) {
      result = index;
      break;
    }
  }
  if (room.temporary()) item_buffer = nullptr;
  return result;
}

int sgml_parse::scan_element_list(const uint32_t* list, uint32_t token, int type) {
  // The list ends at a zero entry and the first match gives its index. For an entry 0x10000055 and
  // a token 0x20000055, type 0 (exact) and type 1 (the entry's opening form) fail, while type 2
  // (its closing form) and type 3 (the element alone) match.
  if (type < 0 || type > 3) {
    mb::internal("sgml_parse::scan_element_list", 1, -1);
    return ERROR_CONDITION;
  }
  if (!list) return ERROR_EOD;
  for (int i = 0; list[i]; ++i) {
    const uint32_t entry = list[i];
    bool match = false;
    switch (type) {
      case 0: match = entry == token; break;
      case 1: match = opening_form(entry) == token; break;
      case 2: match = closing_form(entry) == token; break;
      default: match = (entry & 0x000FFFFFu) == (token & 0x000FFFFFu); break;
    }
    if (match) return i;
  }
  return ERROR_EOD;
}

int sgml_parse::next_non_tag_element(int* x, int* y) {
  // White space counts as a non-tag item here and ends the search. x and y change only on success,
  // so a failed call leaves the caller's position as it was.
  if (!x || !y) return ERROR_PARAMETER;
  if (const int rc = read_from_to_end(*x, *y); rc < 0) return rc;
  call_buffer room(nullptr, 0, default_buffer, default_buffer_size, item_buffer_size + 1);
  if (!room.text) return ERROR_MEMORY;
  int rc = 0;
  while ((rc = next_item(room.text, room.length)) == 0 && item_type == SPI_TYPE_TAG) {
  }
  if (room.temporary()) item_buffer = nullptr;
  if (rc < 0) return rc;
  *x = item_start_x;
  *y = item_start_y;
  return 0;
}

int sgml_parse::next_pcdata(int* x, int* y, int flag) {
  if (!x || !y) return ERROR_PARAMETER;
  // Moves to the first text or character entity at or after the position, passing over tags, white
  // space and other items. x and y are written only on success.
  if (const int rc = read_from_to_end(*x, *y); rc < 0) return rc;
  call_buffer room(nullptr, 0, default_buffer, default_buffer_size, item_buffer_size + 1);
  if (!room.text) return ERROR_MEMORY;
  int rc = 0;
  while ((rc = next_item(room.text, room.length)) == 0) {
    if (item_type == SPI_TYPE_TEXT) break;
    if (item_type != SPI_TYPE_CHAR) continue;
    // With flag set, entities that stand for a non-breaking space are passed over like white
    // space. An entity that cannot be resolved counts as text and ends the search.
    if (flag) {
      char16_t unit = 0;
      int used = 0;
      if (character_entities::entity_to_wchar(room.text, &unit, 0, &used) >= 0 &&
          xString::is_non_breaking_space(unit))
        continue;
    }
    break;
  }
  if (room.temporary()) item_buffer = nullptr;
  if (rc < 0) return rc;
  *x = item_start_x;
  *y = item_start_y;
  return 0;
}

int sgml_parse::skip_to_text(int* x, int* y) {
  // Moves the position out of a tag and over white space. It returns 0 only if the position
  // changed and something other than white space was found; ERROR_EOD covers both "already there"
  // and "nothing left". In "<b> x", column 0 goes to 3, past the tag, and then to 4.
  if (!x || !y || !document) return ERROR_PARAMETER;
  const int lines = document->get_total_lines();
  const char* text = nullptr;
  int length = 0;
  if (lines == 0) {
    *x = 0;
    *y = 0;
    return ERROR_EOD;
  }
  if (*y >= lines) {
    *y = lines - 1;
    if (const int rc = line_text(*y, &text, &length); rc < 0) return rc;
    *x = length;
    return ERROR_EOD;
  }
  if (*y < 0) *y = 0;
  if (const int rc = line_text(*y, &text, &length); rc < 0) return rc;
  if (*y == lines - 1 && *x > length) {
    *x = length;
    return ERROR_EOD;
  }
  // Taken after y was brought into range, so the comparison at the end is with the position really
  // searched from.
  const int start_x = *x, start_y = *y;
  int column = *x, line = *y;
  // Out of a tag that holds the position first.
  if (get_tag_at_position(column, line) == 0) {
    column = item_end_x;
    line = item_end_y;
  }
  while (line < lines) {
    // The line is fetched again even on the first turn, since reading the tag may have loaded
    // other lines. Only one tag is left behind: if another follows directly, the position stops at
    // its "<".
    if (const int rc = line_text(line, &text, &length); rc < 0) return rc;
    while (column < length && is_space(static_cast<unsigned char>(text[column]))) ++column;
    if (column < length) break;
    ++line;
    column = 0;
  }
  // Nothing but white space was left: the position given back is the start of the line after the
  // last, one that holds no data.
  if (line >= lines) {
    *x = 0;
    *y = lines;
    return ERROR_EOD;
  }
  *x = column;
  *y = line;
  return (column == start_x && line == start_y) ? ERROR_EOD : 0;
}

// ---- Closing tags and sections ----

int sgml_parse::find_closing_element(int x, int y, uint32_t token, const uint32_t* stop_list, edit_area_s* area) {
  if (!bound) {
    mb::internal("sgml_parse::find_closing_element", 1, -1);
    return ERROR_CONDITION;
  }
  // Returns 0 with the closing tag as the current item, ERROR_SOFT | 1 if the same element opens
  // again first, ERROR_SOFT | 2 if a stop element comes first, or the read's own code, ERROR_EOD
  // at the end of the data. Nesting is not counted; the other overload does that.
  if (area) *area = edit_area_s{-1, -1, -1, -1};
  if (!stop_list) stop_list = default_stop_list;
  if (const int rc = read_from_to_end(x, y); rc < 0) return rc;
  call_buffer room(nullptr, 0, default_buffer, default_buffer_size, item_buffer_size + 1);
  if (!room.text) return ERROR_MEMORY;
  const uint32_t wanted_close = closing_form(token), wanted_open = opening_form(token);
  int result = ERROR_EOD;
  bool first = true;
  while (true) {
    const int rc = next_item(room.text, room.length);
    if (rc < 0) {
      result = rc;
      break;
    }
    // Only the very first item can be the element's own opening tag. A later one is a new element
    // and ends the search.
    const bool at_start = first && item_start_x == x && item_start_y == y;
    first = false;
    if (item_type == SPI_TYPE_TAG) {
      const uint32_t element = bound->data.element;
      // The element's own opening tag at the start position is passed by.
      if (!(at_start && element == wanted_open)) {
        if (element == wanted_close) {
          result = 0;
          break;
        }
        if (element == wanted_open) {
          result = ERROR_SOFT | 1;
          break;
        }
        // Type 3 compares the element alone, so a stop element's closing tag stops the search too:
        // looking for the end of a P inside a table cell ends at the cell's closing tag. The
        // element's own tags were handled above, so it may itself be in the list.
        if (scan_element_list(stop_list, element, 3) >= 0) {
          result = ERROR_SOFT | 2;
          break;
        }
      }
    }
    // Reached only by items that did not end the search, so area ends up as the last item before
    // the stop that is not white space. If nothing else came between, that is the opening tag
    // itself.
    if (item_type != SPI_TYPE_SPACE && area) *area = edit_area_s{item_start_x, item_start_y, item_end_x, item_end_y};
  }
  if (room.temporary()) item_buffer = nullptr;
  return result;
}

int sgml_parse::find_closing_element(edit_area_s* area, char* text, int size, uint32_t flags, edit_area_s* inner) {
  if (!bound) {
    mb::internal("sgml_parse::find_closing_element", 2, -1);
    return ERROR_CONDITION;
  }
  // Unlike the overload above, this one counts nesting and can collect the content in text. The
  // flags: 0x01 turns entities into characters, 0x02 drops tags but keeps BR as a "\r", 0x10 keeps
  // white space as written, 0x20 adds the element's own tags, 0x40 drops inline tags, and 0x100
  // ends at the first tag of any kind.
  if (size <= 0) size = default_text_size;
  if (text) text[0] = 0;
  int used = 0;
  call_buffer room(nullptr, 0, default_buffer, default_buffer_size, item_buffer_size + 1);
  if (!room.text) return ERROR_MEMORY;
  const bool temporary = room.temporary();
  // Every return after this point goes through finish, which clears item_buffer when the buffer
  // belongs to this call.
  auto finish = [&](int rc) {
    if (temporary) item_buffer = nullptr;
    return rc;
  };
  // 1: the opening tag.
  if (area) {
    if (const int rc = next_element(room.text, room.length, area->start_x, area->start_y); rc < 0) return finish(rc);
    area->start_x = item_start_x;
    area->start_y = item_start_y;
  }
  // Without an area the current item is taken as the opening tag, so the caller must have read it
  // already. Its token and end are copied now because the next read replaces them.
  const uint32_t opening = bound->data.element;
  const int open_end_x = item_end_x, open_end_y = item_end_y;
  if (text && (flags & 0x20) && item_buffer) {
    if (const int rc = append_text(text, size, &used, item_buffer, item_length); rc < 0) return finish(rc);
  }
  // 2: an empty-element tag has no closing tag.
  if (bound->data.flags & SGML_DATA_EMPTY_TAG) {
    // The content is an empty range just after the tag, and the element ends where its tag ends.
    if (inner) *inner = edit_area_s{open_end_x, open_end_y, open_end_x, open_end_y};
    if (area) {
      area->end_x = open_end_x;
      area->end_y = open_end_y;
    }
    return finish(0);
  }
  // 3: the content runs from the opening tag's end.
  if (inner) *inner = edit_area_s{open_end_x, open_end_y, -1, -1};
  const uint32_t closing = closing_form(opening), reopening = opening_form(opening);
  const bool xml = bound->sgml_dtd && bound->sgml_dtd->is_dtd_xml();
  int depth = 1;
  bool blank_pending = false;
  // 4: the items up to the closing tag.
  while (true) {
    const int rc = next_item(room.text, room.length);
    // Running out of data is reported as ERROR_SOFT, like any other failed read. The ends of area
    // and inner are not set then, and text keeps what was collected.
    if (rc != 0) return finish(ERROR_SOFT);
    const char* item = room.text;
    int length = item_length;
    char character[2] = {};
    if (item_type == SPI_TYPE_TAG) {
      const uint32_t element = bound->data.element;
      // For "<b>x<b>y</b>z</b>" the inner opening tag raises depth to 2, the first closing tag
      // lowers it to 1, and the second one, met at depth 1, ends the loop.
      if ((flags & 0x100) || (element == closing && depth == 1)) break;
      if (element == closing) --depth;
      if (element == reopening) ++depth;
    }
    if (!text) continue;
    if (item_type == SPI_TYPE_CHAR && (flags & 0x01)) {
      char16_t unit = 0;
      int used_length = 0;
      // Both steps must succeed, the name giving a character and the character an ANSI byte.
      // Otherwise the entity is copied as it was written.
      if (character_entities::entity_to_wchar(item, &unit, xml ? 1 : 0, &used_length) >= 0 &&
          unicode::unicode_char_to_ansi(unit, &character[0]) >= 0) {
        item = character;
        length = 1;
      }
    } else if (item_type == SPI_TYPE_TAG) {
      const uint32_t element = bound->data.element;
      if ((flags & 0x40) && is_inline(element)) continue;
      if (flags & 0x02) {
        if (element != TOKEN_BR) continue;
        item = "\r";
        length = 1;
      }
    }
    if (length == 0) continue;
    if (item_type == SPI_TYPE_SPACE && !(flags & 0x10)) {
      // White space is remembered, not written, so a run of it gives one blank, and white space
      // before the first output or after the last gives none: " a  c " becomes "a c". Dropped tags
      // leave the blank pending, so words on either side of them stay apart.
      if (used > 0) blank_pending = true;
      continue;
    }
    if (blank_pending) {
      blank_pending = false;
      if (const int r = append_text(text, size, &used, " ", 1); r < 0) return finish(r);
    }
    if (const int r = append_text(text, size, &used, item, length); r < 0) return finish(r);
  }
  // 5: the closing tag.
  if (area) {
    area->end_x = item_end_x;
    area->end_y = item_end_y;
  }
  // The closing tag is still the current item, so the content ends at its start while the area
  // above ends at its end.
  if (inner) {
    inner->end_x = item_start_x;
    inner->end_y = item_start_y;
  }
  if (text && (flags & 0x20)) {
    if (const int r = append_text(text, size, &used, room.text, item_length); r < 0) return finish(r);
  }
  return finish(0);
}

int sgml_parse::get_section_content(char* text, int size, int tags, int entities) {
  if (!bound) {
    mb::internal("sgml_parse::get_section_content", 1, -1);
    return ERROR_CONDITION;
  }
  // Collects the rest of the range already set, from the current item on. With tags or entities
  // zero, items of that kind are copied as written; otherwise tags become line and cell breaks and
  // entities become characters.
  if (!text) return ERROR_PARAMETER;
  if (size <= 0) size = default_text_size;
  text[0] = 0;
  int used = 0, cells = 0;
  bool blank_pending = false;
  call_buffer room(nullptr, 0, default_buffer, default_buffer_size, item_buffer_size + 1);
  if (!room.text) return ERROR_MEMORY;
  int result = 0;
  while (true) {
    const int rc = next_item(room.text, room.length);
    // The end of the range is the normal way out and leaves result at 0. An overflow returns
    // ERROR_OVERFLOW with the part that fitted.
    if (rc == ERROR_EOD) break;
    if (rc < 0) {
      result = rc;
      break;
    }
    const char* item = room.text;
    int length = item_length;
    char character[2] = {};
    if (item_type == SPI_TYPE_SPACE) {
      if (used > 0) blank_pending = true;
      continue;
    }
    if (item_type == SPI_TYPE_TAG && tags) {
      // Tags give no text, but break lines and cells.
      const uint32_t element = bound->data.element;
      // Only opening tags are compared, so closing tags give nothing. A row sets the cell count
      // back to 0, and a tab goes before each cell but the row's first: two cells a and b, then a
      // row with c, give "a\tb\rc".
      const char* breaks = nullptr;
      if (element == TOKEN_BR) {
        breaks = "\r";
      } else if ((element == TOKEN_DIV || element == TOKEN_P) && used > 0) {
        breaks = "\r\r";
      } else if (element == TOKEN_TD || element == TOKEN_TH) {
        if (cells++ > 0) breaks = "\t";
      } else if (element == TOKEN_TR) {
        cells = 0;
        if (used > 0) breaks = "\r";
      }
      if (breaks) {
        // A break replaces the blank that was waiting, so no line or cell ends in a stray one.
        blank_pending = false;
        if (const int r = append_text(text, size, &used, breaks, static_cast<int>(std::strlen(breaks))); r < 0) {
          result = r;
          break;
        }
      }
      // Every tag ends here when tags is set, also those that gave no break, so no markup reaches
      // the text.
      continue;
    }
    if (item_type == SPI_TYPE_CHAR && entities) {
      // Every entity name is resolved, under XHTML as under HTML: the text
      // gives the characters (a copied "&nbsp;" is a non-breaking space),
      // and XHTML's DTDs declare the HTML entity sets.
      char16_t unit = 0;
      int used_length = 0;
      if (character_entities::entity_to_wchar(item, &unit, 0, &used_length) >= 0 &&
          unicode::unicode_char_to_ansi(unit, &character[0]) >= 0) {
        item = character;
        length = 1;
      }
    }
    if (blank_pending) {
      blank_pending = false;
      if (const int r = append_text(text, size, &used, " ", 1); r < 0) {
        result = r;
        break;
      }
    }
    if (const int r = append_text(text, size, &used, item, length); r < 0) {
      result = r;
      break;
    }
  }
  if (room.temporary()) item_buffer = nullptr;
  return result;
}

int sgml_parse::get_section_html(char* text, int size) {
  if (!bound) {
    mb::internal("sgml_parse::get_section_html", 1, -1);
    return ERROR_CONDITION;
  }
  // Copies each item of the remaining range as the tokenizer gives it, white space, tags and
  // entities included. The end of the range gives 0; when text is full, it holds what fitted and
  // ERROR_OVERFLOW is returned.
  if (!text) return ERROR_PARAMETER;
  if (size <= 0) size = default_text_size;
  text[0] = 0;
  int used = 0;
  call_buffer room(nullptr, 0, default_buffer, default_buffer_size, item_buffer_size + 1);
  if (!room.text) return ERROR_MEMORY;
  int result = 0;
  while (true) {
    const int rc = next_item(room.text, room.length);
    if (rc == ERROR_EOD) break;
    if (rc < 0) {
      result = rc;
      break;
    }
    if (const int r = append_text(text, size, &used, room.text, item_length); r < 0) {
      result = r;
      break;
    }
  }
  if (room.temporary()) item_buffer = nullptr;
  return result;
}

int sgml_parse::get_section_html(xStringPool* pool) {
  if (!bound) {
    mb::internal("sgml_parse::get_section_html", 2, -1);
    return ERROR_CONDITION;
  }
  // Does the same for a pool, without a size limit of its own. The items are added after what the
  // pool already holds, and those added before an error stay there.
  if (!pool) return ERROR_PARAMETER;
  call_buffer room(nullptr, 0, default_buffer, default_buffer_size, item_buffer_size + 1);
  if (!room.text) return ERROR_MEMORY;
  int result = 0;
  while (true) {
    const int rc = next_item(room.text, room.length);
    if (rc == ERROR_EOD) break;
    if (rc < 0) {
      result = rc;
      break;
    }
    if (const int r = pool->append_string(room.text, item_length); r < 0) {
      result = r;
      break;
    }
  }
  if (room.temporary()) item_buffer = nullptr;
  return result;
}

int sgml_parse::get_element_data(xStringPool* pool, int mode) {
  // Only mode -1 does any work; for another value the pool is left alone and the result is 0.
  if (mode != -1) {
    mb::internal("sgml_parse::get_element_data", 1, -1);
    return 0;
  }
  if (!pool || !document) return ERROR_PARAMETER;
  md_segment_s segment{};
  // The item's text is read again from the document by its position, not taken from item_buffer,
  // which may be null once a call has used a temporary buffer.
  segment.region = {item_start_x, item_start_y, item_end_x, item_end_y};
  segment.flags = MD_SEGMENT_CR | MD_SEGMENT_OWN_BUFFERS;
  if (const int rc = document->read_segment(&segment); rc < 0) return rc;
  // Room for the whole segment is made before the append, so a pool that cannot grow is reported
  // before anything is added.
  if (const int rc = pool->test_pool_realloc(segment.size + 10); rc < 0) return rc;
  const int rc = pool->append_string(segment.text, segment.size);
  return rc < 0 ? rc : 0;
}

// ---- White space at a position ----

int sgml_parse::close_up_space(int* x, int* y, const char* text) {
  // Replaces the whole run of white space around the position, across line ends too, by text, or
  // by nothing if text is null. In "a   b" at x = 2 the run found is columns 1 to 4, the end
  // exclusive. ERROR_EOD means there is no white space there, and nothing is written.
  if (!x || !y || !document) return ERROR_PARAMETER;
  const int lines = document->get_total_lines();
  if (*y < 0 || *y >= lines) return ERROR_EOD;
  const char* line = nullptr;
  int length = 0;
  // The character at (cx, cy); a line's end is a line break (white space)
  // except at the end of the data.
  auto space_at = [&](int cx, int cy, bool* space) -> int {
    // line and length are shared with the loops below, so after each call they describe line cy.
    // The rightward loop relies on this when it compares ex with length.
    if (const int rc = line_text(cy, &line, &length); rc < 0) return rc;
    if (cx < length) {
      *space = is_space(static_cast<unsigned char>(line[cx]));
      return 0;
    }
    *space = cy < lines - 1;
    return 0;
  };
  // 1-2: leftwards from the character before (x, y).
  int sx = *x, sy = *y;
  if (const int rc = line_text(sy, &line, &length); rc < 0) return rc;
  if (sx > length) sx = length;
  while (true) {
    // sx moves only after the character before it proves to be white space, so the run's start
    // stays on its first white character.
    int px = sx - 1, py = sy;
    if (px < 0) {
      if (py == 0) break;
      --py;
      if (const int rc = line_text(py, &line, &length); rc < 0) return rc;
      px = length;  // the line break
    }
    bool space = false;
    if (const int rc = space_at(px, py, &space); rc < 0) return rc;
    if (!space) break;
    sx = px;
    sy = py;
  }
  // 3: rightwards from (x, y).
  int ex = *x, ey = *y;
  if (const int rc = line_text(ey, &line, &length); rc < 0) return rc;
  if (ex > length) ex = length;
  while (true) {
    bool space = false;
    if (const int rc = space_at(ex, ey, &space); rc < 0) return rc;
    if (!space) break;
    // A column below length is a character to step over; one equal to it is the line break. The
    // last line's end is not white space, so ey does not go past the last line.
    if (ex < length) {
      ++ex;
    } else {
      ++ey;
      ex = 0;
      if (const int rc = line_text(ey, &line, &length); rc < 0) return rc;
    }
  }
  // 4: replace the segment.
  if (sx == ex && sy == ey) return ERROR_EOD;
  md_segment_s segment{};
  segment.region = {sx, sy, ex, ey};
  std::string replacement = text ? text : "";
  segment.text = replacement.data();
  segment.flags = MD_SEGMENT_CR;
  if (const int rc = document->write_segment(&segment); rc < 0) return rc;
  *x = segment.end_column_after;
  *y = segment.end_line_after;
  // The write may have changed the number of lines and the text of the loaded one, so what the
  // parser kept from before is dropped.
  line_count = document->get_total_lines();
  loaded_line = -1;
  pushed = false;
  return 0;
}

// ---- sgml_parse_state ----

sgml_parse_state::~sgml_parse_state() {
  // Goes back to the oldest saved position, not the latest, so a guard left early undoes
  // everything since its first push. After as many pops as pushes there is nothing left to
  // restore. The parser must still exist at this point.
  if (parser && count > 0) parser->restore_position(&saved[0]);
}

int sgml_parse_state::set_sgml_parse_class(sgml_parse* new_parser) {
  // The parser being left is put back where its first push found it before its saved positions are
  // forgotten.
  if (parser && count > 0) parser->restore_position(&saved[0]);
  count = 0;
  parser = new_parser;
  return 0;
}

int sgml_parse_state::push(sgml_parse* new_parser) {
  // Passing a parser starts afresh, even if it is the one already held: it returns to its first
  // saved position, and that becomes the only entry. To nest a second position, push with null.
  if (new_parser) {
    set_sgml_parse_class(new_parser);
  } else if (!parser) {
    mb::internal("sgml_parse_state::push", 1, -1);
    return ERROR_CONDITION;
  }
  // A full stack refuses the push and leaves the parser and the earlier entries as they were.
  if (count >= max_saved) return ERROR_OVERFLOW;
  parser->save_position(&saved[count]);
  ++count;
  return 0;
}

int sgml_parse_state::pop() {
  // With nothing to restore the parser is not touched. Otherwise the latest position comes off the
  // stack even if restoring it fails, so pops match pushes one for one.
  if (!parser || count == 0) return ERROR_SOFT;
  --count;
  return parser->restore_position(&saved[count]);
}
