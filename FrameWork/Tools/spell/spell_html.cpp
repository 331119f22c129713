// The raw-word walk of HTML documents: the tokenizer's items are assembled
// into words across inline tags and character entities; block elements,
// white space and line ends end a word.
#include <algorithm>
#include <cstring>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Tools/spell/spell_check.h"

namespace {

// The start tag that ends a word although it is not a block element (BR).
constexpr uint32_t SPELL_BREAK_TOKEN = 0x10000012;
constexpr int SPELL_ITEM_SIZE = 0x10000;

bool ends_word(uint32_t token) {
  return token == SPELL_BREAK_TOKEN || sgml_code::is_block_element(token) != 0;
}

// The ANSI character an entity stands for; 0 when it has none.
unsigned char entity_character(sgml_element& element, const char* reference) {
  uint32_t value = 0;
  // An XHTML document's element knows the XML names only; the HTML names
  // (&eacute;) still stand for their letters in its text.
  if (element.char_entity_to_value(reference, &value) < 0) {
    int length = 0;
    if (character_entities::entity_to_dchar(reference, &value, 0, &length) < 0) return 0;
  }
  if (value == 0 || value > 0xFFFF) return 0;
  char byte = 0;
  if (unicode::unicode_char_to_ansi(static_cast<char16_t>(value), &byte) < 0) return 0;
  return static_cast<unsigned char>(byte);
}

bool is_space_character(unsigned char c) { return c == 0 || xString::is_ansi_space(static_cast<char>(c)) != 0; }

}  // namespace

int spell_check::setup_html() {
  if (!html) {
    html = std::make_unique<sgml_access>();
  }
  if (html->parse.get_mapped_data() == document) return 0;
  if (const int rc = dtd::set_edit_file_dtd(document, 0, 0); rc < 0 && IsSevere(rc)) return rc;
  if (const int rc = html->setup(document, -1, -1, -1, -1); rc < 0) return rc;
  html->parse.set_comment_mode(2);
  // Only which elements are met matters to the words.
  html->parse.set_tag_names_only(1);
  return 0;
}

void spell_check::move_to_tag_start(int* column, int* line) {
  if (setup_html() < 0) return;
  sgml_parse& parse = html->parse;
  if (parse.get_tag_at_position(*column, *line) == 0) {
    *column = parse.item_start_x;
    *line = parse.item_start_y;
  }
}

int spell_check::get_next_html_word() {
  if (done) return ERROR_EOD;
  if (const int rc = setup_html(); rc < 0) return rc;
  sgml_parse& parse = html->parse;
  // The line count (under the document's lock) only when the walk has moved
  // to another line.
  if (line != last_line_read && total_lines() <= 0) return ERROR_EOD;
  // The item buffer is the run's, made once.
  if (html_item.size() < static_cast<size_t>(SPELL_ITEM_SIZE) + 2) html_item.assign(static_cast<size_t>(SPELL_ITEM_SIZE) + 2, 0);
  std::vector<char>& item = html_item;
  word.clear();
  raw_places.clear();
  clear_entities();
  flags.markup = false;
  bool tags_since_piece = false;
  int source_length = 0;
  int end_column = 0, end_line = 0;
  // The tokenizer keeps the line it has loaded from word to word while the
  // document's text is as it was (get_next_word); a new run, or any change,
  // reads it again.
  // The word before ended on an item read whole (white space, a block tag):
  // while nothing has moved the walk or changed the text since, the
  // tokenizer goes on from that item's end instead of reading the items
  // after the word once more.
  const bool resume = html_resume && html_line_kept && column == html_resume_column && line == html_resume_line;
  html_resume = false;
  if (!resume) {
    parse.set_keep_loaded_line(html_line_kept ? 1 : 0);
    parse.set_parse_position(column, line);
    parse.set_keep_loaded_line(1);
    html_line_kept = true;
  }
  // The word so far ends: its line becomes the raw line.
  auto finish = [&]() -> int {
    range.end_column = end_column;
    range.end_line = end_line;
    column = end_column;
    line = end_line;
    if (const int rc = read_line_at(range.start_line); rc < 0) return rc;
    return 0;
  };
  // The word ends on the item just read, which the next word need not read
  // again.
  auto finish_after_item = [&]() -> int {
    if (const int rc = finish(); rc < 0) return rc;
    html_resume = resume_allowed;
    html_resume_column = column;
    html_resume_line = line;
    return 0;
  };
  for (;;) {
    if (!enabled.load()) return ERROR_EOD;
    const int rc = parse.next_item(item.data(), SPELL_ITEM_SIZE);
    if (rc < 0 && IsSevere(rc) && rc != ERROR_EOD) return rc;
    if (rc != 0) {
      // The end of the document: the word ends, then the walk wraps to line
      // 0 once, when the stop lies behind the start.
      if (!word.empty()) return finish();
      if (!first_pass) {
        done = true;
        return ERROR_EOD;
      }
      first_pass = false;
      column = line = 0;
      parse.set_parse_position(0, 0);
      continue;
    }
    const int x = parse.item_start_x, y = parse.item_start_y;
    column = x;
    line = y;
    if (!first_pass && (y > stop_line || (y == stop_line && x > stop_column))) {
      done = true;
      if (!word.empty()) return finish();
      return ERROR_EOD;
    }
    const int length = std::max(parse.item_length, 0);
    if (parse.item_type == SPI_TYPE_TEXT || parse.item_type == SPI_TYPE_CHAR) {
      unsigned char character = 0;
      if (parse.item_type == SPI_TYPE_CHAR) {
        character = entity_character(html->element, item.data());
        if (is_space_character(character)) {
          if (!word.empty()) return finish_after_item();
          continue;
        }
      }
      if (source_length + length > WORD_SOURCE_LIMIT) {
        done = true;
        if (!word.empty()) return finish();
        return ERROR_EOD;
      }
      if (word.empty()) {
        range = {x, y, x, y};
        tags_since_piece = false;
      } else if (tags_since_piece) {
        flags.markup = true;
      }
      tags_since_piece = false;
      if (parse.item_type == SPI_TYPE_CHAR) {
        add_entity(length, character, static_cast<int>(word.size()));
        word.push_back(static_cast<char>(character));
        raw_places.emplace_back(y, x);
      } else {
        // The text up to a NUL byte it may hold.
        const void* nul = std::memchr(item.data(), 0, static_cast<size_t>(length));
        const int taken = nul ? static_cast<int>(static_cast<const char*>(nul) - item.data()) : length;
        word.append(item.data(), static_cast<size_t>(taken));
        for (int i = 0; i < taken; ++i) raw_places.emplace_back(y, x + i);
      }
      source_length += length;
      end_column = parse.item_end_x;
      end_line = parse.item_end_y;
      continue;
    }
    if (parse.item_type == SPI_TYPE_TAG) {
      const uint32_t token = html->element.data.element;
      if (ends_word(token)) {
        if (!word.empty()) {
          if (const int r = finish(); r < 0) return r;
          column = parse.item_end_x;
          line = parse.item_end_y;
          html_resume = resume_allowed;
          html_resume_column = column;
          html_resume_line = line;
          return 0;
        }
        continue;
      }
      if (!word.empty()) {
        tags_since_piece = true;
        source_length += length;
      }
      continue;
    }
    // White space and line ends.
    if (!word.empty()) return finish_after_item();
  }
}
