// The HTML writer's paragraphs: direct P elements, styled paragraphs
// collected word by word in a styled text block and written whole (the
// properties all their characters share move onto the P), and hanging
// paragraphs written as a one-row table of label and text.
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/SGML/html/html_writer_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

namespace {

// As text_style this keeps the block's current style. Any other value, 0 included, goes to
// set_text_style.
constexpr uint32_t TA_NULL = 0x40000000u;
constexpr int WORD_BUFFER = 1024;
// With ten bytes out per byte in plus 16, a written text of 104856 bytes just fills the largest
// conversion buffer of 1048576.
constexpr int CONVERT_LIMIT = 1048575;

// The white space that separates words: BS, TAB, LF, FF, CR and the blank.
template <typename C>
bool is_space(C c) {
  // Bytes of a UTF-8 sequence are all 0x80 or above and so never match; cutting at white space
  // cannot split a character. The no-break space does not match either and stays inside its word.
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\b';
}

// Cuts a text into words: calls add(word) for each, and blank() where white
// space stood between or after them.
template <typename C, typename Add, typename Blank>
int for_each_word(const C* text, Add add, Blank blank) {
  // A null text counts as one without words. A run of white space becomes a single blank() call: "
  // a  b " gives blank, a, blank, b, blank, and a text of nothing but white space gives one blank.
  if (!text) return 0;
  size_t i = 0;
  bool space = false;
  for (;;) {
    while (text[i] && is_space(text[i])) {
      space = true;
      ++i;
    }
    if (!text[i]) break;
    if (space) {
      if (const int rc = blank(); rc < 0) return rc;
    }
    const size_t start = i;
    while (text[i] && !is_space(text[i])) ++i;
    // The word is passed as a pointer and a length into the caller's text, with no terminator
    // after it, so callbacks copy it before they need a C string. A negative result ends the walk
    // at once.
    if (const int rc = add(text + start, i - start); rc < 0) return rc;
    space = false;
  }
  return space ? blank() : 0;
}

}  // namespace

// Makes the styled block on the first styled start and keeps it for later ones. Later calls return
// without a reset, which is why para_begin and para_hang_begin reset the block themselves.
int html_code::ensure_paragraph() {
  if (paragraph) return 0;
  paragraph = new html_style;
  paragraph->set_sgml_access_class(access);
  // The writer reports its own misuse; the block stays quiet.
  paragraph->flags |= HS_QUIET;
  return paragraph->reset();
}

// Writes what parts a paragraph from the one before. Outside direct tables that is two line
// endings. Inside a cell the first paragraph gets nothing and each later one gets a line ending, a
// pad of 8 and another line ending, counted per table depth.
int html_code::paragraph_separation() {
  if (table_depth == 0) return line_endings(2);
  // Depth counts from 1 and the array from 0, so a first-level table uses levels[0] and the
  // deepest allowed depth, 7, uses levels[6].
  hc_level_s& level = levels[table_depth - 1];
  if (level.cell_paragraphs != 0) {
    if (int rc = line_endings(1); rc < 0) return rc;
    if (int rc = destination->append_pad(8); rc < 0) return rc;
    if (int rc = line_endings(1); rc < 0) return rc;
  }
  ++level.cell_paragraphs;
  return 0;
}

// ---- Direct paragraphs ----

int html_code::para_open(unsigned long align) {
  if (const int rc = setup_check(); rc < 0) return rc;
  // A direct P never nests in another: the one still open is closed before the separation for the
  // new one is written.
  if (para_open_flag) para_close();
  if (int rc = paragraph_separation(); rc < 0) return rc;
  compose(hc::P);
  if (block_class[0]) element->set_parameter(hc::A_CLASS, block_class, -1);
  // The alignment goes into the tag as passed, without the hc::keyword wrapping that
  // para_add_break gives its clear value. Values such as 0 or -1 count as not set and add nothing.
  if (hc::is_set(static_cast<uint32_t>(align))) element->set_parameter(hc::P_TEXT_ALIGN, static_cast<uint32_t>(align));
  add_style_properties(&block_style);
  if (int rc = write_tag(0); rc < 0) return rc;
  // Set only once the start tag is written, so a failed write leaves no P that para_close would
  // try to end.
  para_open_flag = 1;
  return 0;
}

int html_code::para_close() {
  // With no P open the call writes nothing and returns ERROR_SOFT, so a surplus close cannot leave
  // a stray end tag.
  if (!para_open_flag) return ERROR_SOFT;
  if (const int rc = setup_check(); rc < 0) return rc;
  // Cleared before the write: even if the end tag fails, the P counts as closed and is not closed
  // a second time.
  para_open_flag = 0;
  return write_tag(hc::closing(hc::P), 0);
}

int html_code::para_write(const char* text, unsigned long align) {
  if (int rc = para_open(align); rc < 0) return rc;
  int rc;
  // An empty P has no line of its own in a browser, so a null or empty text is written as a
  // no-break space to keep the paragraph visible.
  if (text && *text)
    rc = write_string(text);
  else
    rc = destination->append_string(access ? access->get_nbsp() : "&nbsp;");
  // After a failed text the P stays open with its flag set; the next paragraph start closes it.
  if (rc < 0) return rc;
  return para_close();
}

// ---- Styled paragraphs ----

// What every paragraph start does first: check the setup, complete the
// paragraph still open, and refuse while styled text is being coded.
int html_code::start_paragraph(const char* caller) {
  if (const int rc = setup_check(); rc < 0) return rc;
  if (const int rc = ensure_paragraph(); rc < 0) return rc;
  // Completion results are not tested here. Both completions clear their mode bit only as their
  // last step, so a failure shows up in the mode check below.
  if (flags & HC_PARA_HANGING)
    para_hang_complete();
  else if (flags & HC_PARA_STYLED)
    para_complete();
  else if (para_open_flag)
    para_close();
  // What can still be set here is the bit of a styled cell, or that of a paragraph whose
  // completion failed. Starting anyway would reset the block and lose the text it holds.
  if (is_in_styled_mode()) {
    internal_error(caller, 1);
    return ERROR_CONDITION + 1;
  }
  return 0;
}

// Nothing reaches the destination yet. The call sets the mode and empties the block; the P tag
// waits for para_complete, because its properties depend on the whole text.
int html_code::para_begin(unsigned long) {
  if (const int rc = start_paragraph("html_code::para_begin"); rc < 0) return rc;
  flags |= HC_PARA_STYLED;
  paragraph->reset();
  element->clear_element(0);
  return 0;
}

int html_code::para_hang_begin(const hc_hang_s* hang_record) {
  if (const int rc = start_paragraph("html_code::para_hang_begin"); rc < 0) return rc;
  flags |= HC_PARA_HANGING;
  // A null record keeps the geometry of the previous hanging paragraph, or all zeros if none was
  // ever given.
  if (hang_record) hang = *hang_record;
  paragraph->reset();
  element->clear_element(0);
  return 0;
}

int html_code::para_add_break(unsigned long clear) {
  // Only a styled paragraph takes a break here; hanging paragraphs and styled cells are refused,
  // although add_string_style itself accepts any styled mode.
  if (!(flags & HC_PARA_STYLED) || !paragraph) {
    internal_error("html_code::para_add_break", 1);
    return ERROR_CONDITION + 1;
  }
  compose(hc::BR);
  if (clear) element->set_parameter(hc::P_CLEAR, hc::keyword(static_cast<uint32_t>(clear)));
  // The null text makes add_string_style fetch the tag just composed, so nothing may compose
  // another tag between the two steps.
  return add_string_style(nullptr, 1);
}

// Adds the words of a text, a blank item wherever white space stood.
int html_code::add_words(const char* text) {
  std::string word;
  return for_each_word(
      text,
      [&](const char* at, size_t n) {
        // Copied because add_parsed_element gets no length and needs a terminated word.
        word.assign(at, n);
        return paragraph->add_parsed_element(word.c_str());
      },
      [&]() {
        // Must be tested before the blank is added, while an empty buffer still shows that this
        // blank comes first in the cell.
        if ((flags & HC_CELL_STYLED) && paragraph->get_buffer_size() == 0) cell_leading_blank = true;
        return paragraph->add_parsed_element(" ");
      });
}

int html_code::add_text(const char* text, unsigned long text_style) {
  if (!is_in_styled_mode() || !paragraph) {
    internal_error("html_code::add_text", 1);
    return ERROR_CONDITION + 1;
  }
  if (text_style != TA_NULL) paragraph->set_text_style(text_style);
  int rc;
  // In mode 0 the text is converted to character data as a whole and only then cut into words. In
  // other modes it is taken as already coded.
  if (text_mode == 0 && text) {
    xStringPool converted("add_text");
    int options = 0;
    if (text_breaks) options |= xStringPool::PCDATA_BREAK_TAGS;
    if (text_utf8) options |= xStringPool::PCDATA_UTF_8;
    rc = converted.append_string_as_pcdata(text, -1, nullptr, options);
    // An empty conversion result is replaced by an empty string, which adds no words, so the pool
    // is never asked for a string it does not hold.
    if (rc >= 0) rc = add_words(converted.get_pool_size() > 0 ? converted.get_string_pointer(0) : "");
  } else {
    rc = add_words(text);
  }
  // Covers both a failed conversion and a failed word. Words added before the failure are not
  // taken back out of the block.
  if (IsSevere(rc)) {
    internal_error("html_code::add_text", 2);
    return ERROR_CONDITION + 3;
  }
  return 0;
}

int html_code::add_text(const char16_t* text, unsigned long text_style) {
  if (!is_in_styled_mode() || !paragraph) {
    internal_error("html_code::add_text", 1);
    return ERROR_CONDITION + 1;
  }
  if (text_style != TA_NULL) paragraph->set_text_style(text_style);
  // Each word becomes UTF-8 whole, however long: a word is never cut.
  std::vector<char16_t> wide;
  std::vector<char> utf8;
  const int rc = for_each_word(
      text,
      [&](const char16_t* at, size_t n) {
        wide.assign(at, at + n);
        // The converter is given no source length, so the copied word must end in a zero.
        wide.push_back(0);
        // One UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair needs four for its
        // two units, so three per unit is enough. A word of 5 units gets 19 bytes, terminator
        // included.
        utf8.assign(n * 3 + 4, 0);
        const int written = unicode::unicode_to_utf_8(wide.data(), utf8.data(), static_cast<int>(utf8.size()));
        if (written < 0) return written;
        return paragraph->add_parsed_element(utf8.data());
      },
      [&]() {
        if ((flags & HC_CELL_STYLED) && paragraph->get_buffer_size() == 0) cell_leading_blank = true;
        return paragraph->add_parsed_element(" ");
      });
  if (IsSevere(rc)) {
    internal_error("html_code::add_text", 2);
    return ERROR_CONDITION + 3;
  }
  return 0;
}

// Adds ready markup or words to the block. A null text stands for the tag now in the element
// record; a non-zero markup adds the text as one item, and zero cuts it into words.
int html_code::add_string_style(const char* text, int markup) {
  if (!is_in_styled_mode() || !paragraph) {
    internal_error("html_code::add_string_style", 1);
    return ERROR_CONDITION + 1;
  }
  std::string tag;
  if (!text) {
    // composed_tag_text is not told the buffer's size, so the buffer must have the full
    // HC_TAG_BUFFER_SIZE that the writer's tags are bound to fit.
    tag.assign(HC_TAG_BUFFER_SIZE, '\0');
    if (const int rc = composed_tag_text(tag.data()); rc < 0) return rc;
    // Cuts the string back to the tag's real length, so that tag.empty() below tells whether a tag
    // was fetched. The string also owns the bytes that text points to from here on.
    tag.resize(std::strlen(tag.c_str()));
    text = tag.c_str();
  }
  int rc;
  // A fetched tag is added whole even when markup is 0; add_words would break it at the blanks
  // between its attributes.
  if (markup != 0 || !tag.empty())
    rc = paragraph->add_parsed_element(text);
  else
    rc = add_words(text);
  if (IsSevere(rc)) {
    internal_error("html_code::add_string_style", 2);
    return ERROR_CONDITION + 3;
  }
  return 0;
}

// Codes the block's characters from start to end into the pool, -1 and -1 meaning the whole block.
// With HC_ENCODING_REFERENCES the part just added is then replaced by its re-coded form, while
// earlier pool content stays untouched.
int html_code::write_styled_block(xStringPool* pool, const hs_attribute_s* initial, hs_coding_s* coding,
                                  int empty_flag, int start, int end) {
  if (!paragraph) {
    internal_error("html_code::write_styled_block", 1);
    return ERROR_CONDITION;
  }
  const int noted = pool->get_pool_size();
  if (const int rc = paragraph->get_coded_block(pool, initial, coding, empty_flag, start, end); rc < 0) return rc;
  // The noted size marks where this block's output begins. If nothing was added there is nothing
  // to re-code.
  if (encoding != HC_ENCODING_REFERENCES || pool->get_pool_size() <= noted) return 0;
  // Re-code what was just written: each UTF-8 sequence as a reference.
  const int size = pool->get_pool_size();
  // Taken as a copy because the pool is truncated and refilled below.
  std::string written(pool->get_string_pointer(noted), static_cast<size_t>(size - noted));
  // Even the longest decimal reference, "&#1114111;", has ten characters, and the sequence it
  // replaces has several bytes, so ten per byte leaves ample room up to the limit.
  std::vector<char> converted(std::min<size_t>(written.size() * 10 + 16, CONVERT_LIMIT + 1), 0);
  if (const int rc = unicode::utf_8_to_entities(written.data(), converted.data(),
                                                static_cast<int>(converted.size()), 1);
      rc < 0)
    return rc;
  // Truncation waits until the conversion has succeeded; a failure returns with the UTF-8 form
  // still in the pool.
  pool->set_last_position_and_truncate(noted);
  return pool->append_string(converted.data());
}

namespace {

// The fields of an inline style record and the attribute byte each is read
// from: a field is mixed when its byte differs between two characters.
struct composite_field {
  // Both offsets are in bytes, one into a character's attribute set and one into the inline style
  // record. The text flag picks how a mixed field is marked: the string "(mixed)" or the word
  // 0xFFFFFFFE.
  size_t set_offset;
  size_t record_offset;
  bool text;
};
// A property missing from this table is never marked as mixed: the record would keep the first
// character's value as if all characters shared it.
const composite_field composite_fields[] = {
    {offsetof(hs_attribute_s, color), offsetof(css_inline_s, color), true},
    {offsetof(hs_attribute_s, font_family), offsetof(css_inline_s, font_family), true},
    {offsetof(hs_attribute_s, decoration_color), offsetof(css_inline_s, decoration_color), true},
    {offsetof(hs_attribute_s, background_color), offsetof(css_inline_s, background_color), true},
    {offsetof(hs_attribute_s, font_size), offsetof(css_inline_s, font_size), false},
    {offsetof(hs_attribute_s, font_stretch), offsetof(css_inline_s, font_stretch), false},
    {offsetof(hs_attribute_s, font_style), offsetof(css_inline_s, font_style), false},
    {offsetof(hs_attribute_s, font_variant), offsetof(css_inline_s, font_variant), false},
    {offsetof(hs_attribute_s, font_weight), offsetof(css_inline_s, font_weight), false},
    {offsetof(hs_attribute_s, decoration_line), offsetof(css_inline_s, decoration_line), false},
    {offsetof(hs_attribute_s, decoration_style), offsetof(css_inline_s, decoration_style), false},
    {offsetof(hs_attribute_s, text_transform), offsetof(css_inline_s, text_transform), false},
    {offsetof(hs_attribute_s, underline_style), offsetof(css_inline_s, underline_style), false},
    {offsetof(hs_attribute_s, letter_spacing), offsetof(css_inline_s, letter_spacing), false},
    {offsetof(hs_attribute_s, line_height), offsetof(css_inline_s, line_height), false},
    {offsetof(hs_attribute_s, vertical_align), offsetof(css_inline_s, vertical_align), false},
    {offsetof(hs_attribute_s, word_spacing), offsetof(css_inline_s, word_spacing), false},
    {offsetof(hs_attribute_s, redline), offsetof(css_inline_s, redline), false},
};

// The composite style of every character that is no markup item, from the
// first one's style: what the block's per-character merge gives, without
// building a record per character (equal atoms are one atom).
void composite_of_text(html_style& block, int first, css_inline_s* record) {
  const int length = block.get_buffer_size();
  const hs_attribute_s* sets = block.get_attribute_buffer();
  // Fills the record from the first text character; the loop below only finds out which of these
  // values do not hold for the rest.
  block.get_composite_apply(record, first);
  // The block is empty or holds only markup items, so there is no attribute set to compare with.
  if (first >= length) return;
  const uint8_t* base = reinterpret_cast<const uint8_t*>(&sets[first]);
  uint8_t differs[HS_ATTRIBUTE_BYTES] = {};
  for (int i = first + 1; i < length; ++i) {
    if (sets[i].flags & HSA_MARKUP) continue;
    const uint8_t* set = reinterpret_cast<const uint8_t*>(&sets[i]);
    // A quick way past characters styled like the first one. Both comparisons start at byte 1, so
    // a difference in byte 0 alone makes nothing mixed.
    if (std::memcmp(set + 1, base + 1, HS_ATTRIBUTE_BYTES - 1) == 0) continue;
    // Differences add up over the text: with font_size bytes 4, 4, 7 the third character marks the
    // field, and a later 4 does not unmark it.
    for (int b = 1; b < HS_ATTRIBUTE_BYTES; ++b) differs[b] |= set[b] != base[b];
  }
  char* bytes = reinterpret_cast<char*>(record);
  for (const composite_field& f : composite_fields) {
    if (!differs[f.set_offset]) continue;
    if (f.text) {
      // hc::is_set rejects texts that begin "(mixed" and the word 0xFFFFFFFE, so hoisting passes
      // over every field marked here.
      std::strcpy(bytes + f.record_offset, "(mixed)");
    } else {
      const uint32_t mixed = 0xFFFFFFFEu;
      std::memcpy(bytes + f.record_offset, &mixed, sizeof mixed);
    }
  }
}

}  // namespace

// Steps 4 to 7 of completing a paragraph: the properties that every
// character shares move onto the tag being composed.
int html_code::hoist_shared_properties() {
  // Expects the paragraph's tag to be composed with its block style already on it, and not yet
  // written. A property moves in two steps: it is set on the tag and marked as cleared in the
  // record, and the record is then applied to the whole block.
  html_style& block = *paragraph;
  const int length = block.get_buffer_size();
  const hs_attribute_s* sets = block.get_attribute_buffer();
  int first = 0;
  while (first < length && (sets[first].flags & HSA_MARKUP)) ++first;
  css_inline_s record{};
  composite_of_text(block, first, &record);

  sgml_element& e = *element;
  bool changed = false;
  auto clear_text = [&changed](char* field) {
    std::strcpy(field, "(default)");
    changed = true;
  };
  auto clear_value = [&changed](uint32_t* field) {
    *field = 0xFFFFFFFFu;
    changed = true;
  };
  uint32_t word = 0;
  if (hc::is_set(record.font_family)) {
    e.set_parameter(hc::P_FONT_FAMILY, record.font_family, -1);
    clear_text(record.font_family);
  }
  // The block style asks for bold but all the text is normal. The weight leaves the tag, since the
  // text would otherwise inherit bold from it.
  if (e.get_parameter(hc::P_FONT_WEIGHT, &word) >= 0 && word == hc::keyword(hc::BOLD) &&
      record.font_weight == hc::keyword(hc::NORMAL))
    sgml_data::delete_parameter(&e.data, hc::P_FONT_WEIGHT, 0);
  // Only a shared bold moves to the tag; another shared weight stays with the characters. The same
  // holds for italic below.
  if (record.font_weight == hc::keyword(hc::BOLD)) {
    e.set_parameter(hc::P_FONT_WEIGHT, record.font_weight);
    clear_value(&record.font_weight);
  }
  word = 0;
  // The word is compared only if the tag has a font style at all. Without one, or with normal, the
  // tag gives the characters nothing to override.
  if (e.get_parameter(hc::P_FONT_STYLE, &word) < 0 || word == hc::keyword(hc::NORMAL)) block.normalize_font_style();
  if (record.font_style == hc::keyword(hc::ITALIC)) {
    e.set_parameter(hc::P_FONT_STYLE, record.font_style);
    clear_value(&record.font_style);
  }
  if (hc::is_set(record.font_size)) {
    e.set_parameter(hc::P_FONT_SIZE, record.font_size);
    clear_value(&record.font_size);
  }
  word = 0;
  // CSS draws an element's decoration through its inline text, and a child's value of none does
  // not switch it off. The decoration therefore leaves the tag and is left to the characters.
  if (e.get_parameter(hc::P_DECORATION_LINE, &word) >= 0 && hc::is_set(word) && word != hc::KEYWORD_NONE) {
    sgml_data::delete_parameter(&e.data, hc::P_DECORATION_LINE, 0);
    block.normalize_text_decoration(0);
  }
  if (record.decoration_line == hc::KEYWORD_NONE) clear_value(&record.decoration_line);
  if (hc::is_set(record.color)) {
    e.set_parameter(hc::P_COLOR, record.color, -1);
    clear_text(record.color);
  }
  if (hc::is_set(record.line_height)) {
    e.set_parameter(hc::P_LINE_HEIGHT, record.line_height);
    clear_value(&record.line_height);
  }
  // Must come before the block is coded, or the moved properties would be written on the
  // characters as well as on the tag. With nothing cleared the block needs no change.
  if (changed) block.apply_composite_style(&record, -1, -1);

  // Properties that say nothing leave the tag.
  const struct {
    uint32_t token, word;
  } silent[] = {{hc::P_FONT_STYLE, hc::keyword(hc::NORMAL)},
                {hc::P_FONT_WEIGHT, hc::keyword(hc::NORMAL)},
                {hc::P_FONT_VARIANT, hc::keyword(hc::NORMAL)},
                {hc::P_TEXT_TRANSFORM, hc::keyword(hc::TRANSFORM_NONE)}};
  for (const auto& s : silent) {
    word = 0;
    if (e.get_parameter(s.token, &word) >= 0 && word == s.word) sgml_data::delete_parameter(&e.data, s.token, 0);
  }
  return 0;
}

int html_code::para_complete() {
  // Lets a caller end either kind of paragraph with this one call.
  if (flags & HC_PARA_HANGING) return para_hang_complete();
  if (!(flags & HC_PARA_STYLED) || !paragraph) {
    internal_error("html_code::para_complete", 1);
    return ERROR_CONDITION + 1;
  }
  if (const int rc = setup_check(); rc < 0) return rc;
  if (para_open_flag) para_close();
  if (int rc = paragraph_separation(); rc < 0) return rc;
  compose(hc::P);
  if (block_class[0]) element->set_parameter(hc::A_CLASS, block_class, -1);
  add_style_properties(&block_style);
  // Runs between the block style and write_tag: it reads and deletes properties the style has set,
  // and its own additions must still get into the start tag.
  hoist_shared_properties();
  if (int rc = write_tag(0); rc < 0) return rc;
  if (int rc = write_styled_block(destination, nullptr, nullptr, 0, -1, -1); rc < 0) return rc;
  if (int rc = write_tag(hc::closing(hc::P), 0); rc < 0) return rc;
  // Reached only when everything is written. After an earlier failure the mode stays on, and the
  // next paragraph start tries the completion again.
  flags &= ~HC_PARA_STYLED;
  para_open_flag = 0;
  return 0;
}

// ---- Hanging paragraphs ----

int html_code::para_hang_code_skip_spaces(next_word_s* scanner) {
  // Passes over blank entities and stops in front of the first real word: in "&nbsp; 1. Item" the
  // scanner ends up at the "1". A negative result means that no such word is left.
  for (;;) {
    const int rc = xString::next_word(scanner, 0);
    if (rc < 0) return rc;
    const char* word = scanner->word;
    if (std::strcmp(word, "&nbsp;") != 0 && std::strcmp(word, "&#160;") != 0 && std::strcmp(word, "&#9;") != 0) {
      // The scanner holds the word's start.
      scanner->position -= scanner->length;
      return 0;
    }
  }
}

int html_code::para_hang_code_skip_to_hang(next_word_s* scanner) {
  const int rc = xString::next_word(scanner, 0);
  return rc < 0 ? rc : 0;
}

// Where the label ends and the text begins: c is the first word that is no
// blank entity, d the word after it (c itself when there is none).
int html_code::para_hang_label_and_text(next_word_s* scanner, int* label_end, int* text_start) {
  // In "1. First item" the label is "1." with c at 0, and the text begins at d, 3. The label is
  // thus a single word. For a text of blanks alone both stay -1.
  int c = -1, d = -1;
  if (para_hang_code_skip_spaces(scanner) >= 0) {
    c = scanner->position;
    d = c;
    // The first call reads the label again, because the skip stepped back in front of it; the
    // second reads the word after it. If there is none, d stays equal to c.
    if (xString::next_word(scanner, 0) >= 0 && xString::next_word(scanner, 0) >= 0)
      d = scanner->position - scanner->length;
    // Puts the scanner where the text begins, since para_hang_complete goes on from here for the
    // text cell.
    scanner->position = d;
  }
  *label_end = c;
  *text_start = d;
  return c;
}

int html_code::para_hang_write_range(int start, int end) {
  hs_coding_s coding{};
  // The cell's tag is already in the destination, so the coder is told the column reached instead
  // of starting from 0.
  coding.column = destination->get_x_position(destination->get_pool_size());
  return write_styled_block(destination, nullptr, &coding, 1, start, end);
}

// Writes the first two cells when there is a label gap: the label, then an empty cell as wide as
// the gap. The caller adds the text cell as the third.
int html_code::para_hang_code_a(next_word_s* scanner) {
  int c = 0, d = 0;
  para_hang_label_and_text(scanner, &c, &d);
  // Label cell: the text offset less the gap, right-aligned.
  compose(hc::TD);
  // The unit bits come from the text offset and only the low 26 bits are subtracted: 0x80000024
  // less 0x80000006 gives 0x8000001E, or 36 - 6 = 30. Both values must have the same unit, and the
  // gap must not exceed the offset.
  element->set_parameter(hc::P_WIDTH, (hang.text_offset & 0xFC000000u) |
                                          (((hang.text_offset & 0x03FFFFFFu) - (hang.label_gap & 0x03FFFFFFu)) &
                                           0x03FFFFFFu));
  element->set_parameter(hc::P_TEXT_ALIGN, hc::keyword(hc::ALIGN_RIGHT));
  if (int rc = write_tag(0); rc < 0) return rc;
  // With c equal to d the only word goes to the text cell, so the label cell gets just a no-break
  // space.
  int rc = (c < 0 || c == d) ? destination->append_string(access->get_nbsp())
                             : para_hang_write_range(c, paragraph->move_backward_to_text(d));
  if (rc < 0) return rc;
  if (rc = write_tag(hc::closing(hc::TD), 0); rc < 0) return rc;
  compose(hc::TD);
  element->set_parameter(hc::P_WIDTH, hang.label_gap);
  if (rc = write_tag(0); rc < 0) return rc;
  if (rc = write_tag(hc::closing(hc::TD), 0); rc < 0) return rc;
  return 0;
}

// The form without a gap: an empty cell as wide as the margin, then the label cell. Here too the
// text cell comes third.
int html_code::para_hang_code_b(next_word_s* scanner) {
  int c = 0, d = 0;
  para_hang_label_and_text(scanner, &c, &d);
  compose(hc::TD);
  element->set_parameter(hc::P_WIDTH, hang.label_margin);
  if (int rc = write_tag(0); rc < 0) return rc;
  if (int rc = write_tag(hc::closing(hc::TD), 0); rc < 0) return rc;
  // Label cell: the text offset less the margin, left-aligned.
  uint32_t width = sgml_element::pv_subtract(hang.text_offset, hang.label_margin);
  // A result with its top five bits set, as small negative numbers have (-1 is 0xFFFFFFFF), is no
  // usable width. The label cell is then written without one.
  if ((width & 0xF8000000u) == 0xF8000000u) width = 0;
  compose(hc::TD);
  if (width) element->set_parameter(hc::P_WIDTH, width);
  element->set_parameter(hc::P_TEXT_ALIGN, hc::keyword(hc::ALIGN_LEFT));
  if (int rc = write_tag(0); rc < 0) return rc;
  int rc = (c < 0 || c == d) ? destination->append_string(access->get_nbsp())
                             : para_hang_write_range(c, paragraph->move_backward_to_text(d));
  if (rc < 0) return rc;
  return write_tag(hc::closing(hc::TD), 0);
}

int html_code::para_hang_complete() {
  if (!(flags & HC_PARA_HANGING) || !paragraph) {
    internal_error("html_code::para_hang_complete", 1);
    return ERROR_CONDITION + 1;
  }
  if (const int rc = setup_check(); rc < 0) return rc;
  if (para_open_flag) para_close();
  if (int rc = paragraph_separation(); rc < 0) return rc;
  compose(hc::TABLE);
  if (block_class[0]) element->set_parameter(hc::A_CLASS, block_class, -1);
  add_style_properties(&block_style);
  // The geometry lives in the cell widths alone, so the table must add no padding or spacing of
  // its own.
  element->set_parameter(hc::A_CELLPADDING, 0);
  element->set_parameter(hc::A_CELLSPACING, 0);
  if (hc::is_set(hang.width)) element->set_parameter(hc::P_WIDTH, hang.width);
  // In a hanging paragraph the shared properties go on the table's tag, which is the one being
  // composed.
  hoist_shared_properties();
  if (int rc = write_tag(0); rc < 0) return rc;
  compose(hc::TR);
  // Keeps the label beside the first line of a text that wraps over several lines.
  element->set_parameter(hc::P_VERTICAL_ALIGN, hc::keyword(hc::VALIGN_TOP));
  if (hc::is_set(block_style.text_align))
    element->set_parameter(hc::P_TEXT_ALIGN, hc::keyword(block_style.text_align));
  if (int rc = write_tag(0x20000); rc < 0) return rc;

  // The label and text cells, over the block's text in markup mode.
  std::vector<char> word(WORD_BUFFER, 0);
  next_word_s scanner{};
  scanner.flags = NW_OPTION_SGML;
  // Scanner positions are offsets into this buffer and serve directly as the character ranges that
  // para_hang_write_range codes.
  scanner.data = paragraph->get_text_buffer();
  scanner.word = word.data();
  scanner.word_size = WORD_BUFFER;
  // Only the number part decides: a gap with a unit but a number of 0 counts as no gap.
  int rc = (hang.label_gap & 0x03FFFFFFu) ? para_hang_code_a(&scanner) : para_hang_code_b(&scanner);
  if (rc < 0) return rc;
  // Text cell: from the first word past the label's blanks to the end.
  compose(hc::TD);
  if (hc::is_set(block_style.text_align))
    element->set_parameter(hc::P_TEXT_ALIGN, hc::keyword(block_style.text_align));
  if (rc = write_tag(0); rc < 0) return rc;
  // The word after the label may itself be a blank entity, as in "1. &nbsp; Item", so blanks are
  // skipped again before the text. -1 means that the paragraph has no word left.
  const int from = para_hang_code_skip_spaces(&scanner) >= 0 ? scanner.position : -1;
  if (from >= 0)
    rc = para_hang_write_range(from, -1);
  else
    rc = destination->append_string(access->get_nbsp());
  if (rc < 0) return rc;
  if (rc = write_tag(hc::closing(hc::TD), 0); rc < 0) return rc;
  if (rc = line_endings(1); rc < 0) return rc;
  if (rc = write_tag(hc::closing(hc::TR), 0); rc < 0) return rc;
  if (rc = write_tag(hc::closing(hc::TABLE), 0); rc < 0) return rc;
  if (rc = line_endings(1); rc < 0) return rc;
  flags &= ~HC_PARA_HANGING;
  para_open_flag = 0;
  return 0;
}
