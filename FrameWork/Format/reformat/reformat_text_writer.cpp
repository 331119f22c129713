// The text writer of AutoFormat: walks the element table and writes plain
// 8-bit text into the output pool (paragraphs and headings reflowed, rules
// drawn, tables and unrecognised text copied, the EDGAR tags added), and the
// character translation every output line passes through, which the HTML
// writer shares.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Font/charset/charset.h"
#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Format/reformat/reformat_writer.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/core/xobject.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_align.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/large_pages.h"

namespace {


// Document attribute bits the translation reads.
constexpr uint32_t DOC_BOLD = 0x20, DOC_ITALIC = 0x40, DOC_UNDERLINE = 0x700, DOC_CASE = 0xE000,
                   DOC_CASE_WORDS = 0x2000, DOC_CASE_UPPER = 0x4000, DOC_CASE_LOWER = 0x6000,
                   DOC_SMALL_CAPS = 0x8000, DOC_COLOR = 0x1F, DOC_WHITE = 14, DOC_REVISION = 0x600000;
// The revision state is a two-bit number in bits 21 and 22. DOC_DELETED is compared after the
// shift, so a deleted character has 0x400000 set and 0x200000 clear.
constexpr int DOC_REVISION_SHIFT = 21, DOC_DELETED = 2;

// The Capital Character Flag bits.
constexpr uint32_t CAPITAL_BOLD = 0x01, CAPITAL_ITALIC = 0x02, CAPITAL_UNDERLINE = 0x04;

// The block message quotes at most this many characters of the line.
constexpr size_t BLOCK_QUOTE_LIMIT = 118;
// The white-text warning lists at most this many characters.
constexpr size_t WHITE_TEXT_LIMIT = 255;

}  // namespace

namespace reformat_writer {

// Codes 0x80 to 0xFF are cased through the ANSI table and all others through the Unicode one.
// lower_letter splits the range the same way, so both agree on which table a character belongs to.
char16_t upper_letter(char16_t c) {
  if (c >= 0x80 && c <= 0xFF) return static_cast<char16_t>(xString::ansi_upper(static_cast<unsigned char>(c)));
  return xString::unicode_upper(c);
}

char16_t lower_letter(char16_t c) {
  if (c >= 0x80 && c <= 0xFF) return static_cast<char16_t>(xString::ansi_lower(static_cast<unsigned char>(c)));
  return xString::unicode_lower(c);
}

// Text put into an HTML message: the markup characters as references.
std::string as_message_text(const std::string& text) {
  // One pass over the input, so the ampersand that begins an inserted reference is not replaced a
  // second time.
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out.push_back(c);
  }
  return out;
}

// The two line buffers are made on first use and then shared by every read. A translated line is
// therefore valid only until the next one is read, and callers copy what they want to keep.
void ensure_work_buffers(reformat* engine) {
  if (!engine->work_line) engine->work_line = std::make_unique<line_unicode>();
  if (!engine->translated_line) engine->translated_line = std::make_unique<line_buffer>();
}

void reserve_output_room(reformat* engine, int percent) {
  xStringPool& pool = engine->output_pool;
  // Only an untouched pool is sized. One that already has memory or text is left as it is.
  if (pool.is_pool_allocated() || pool.get_pool_size() > 0) return;
  int64_t bytes = 0;
  // Each line counts its right margin plus two for the line end. A thousand lines with margin 80
  // make 82000, which at 110 percent plus the fixed 4096 gives 94296 bytes. The sum is 64-bit so
  // that a large document cannot overflow it before the limit check.
  for (const rt_line_s& record : engine->lines) bytes += record.r_m + 2;
  bytes = bytes * percent / 100 + 4096;
  // Past this the writes grow the pool as they go; a pool that cannot be
  // sized here is left to them as well.
  if (bytes >= INT_MAX / 2) return;
  if (pool.pool_realloc(static_cast<int>(bytes)) < 0) return;
  // Written front to back like the line tables: large pages where they are had.
  if (char* text = pool.get_string_pointer(0)) platform::prefer_large_pages(text, static_cast<size_t>(bytes));
}

// The line after the unit that starts at `line`: the next line with another
// element or letter.
int unit_end(const reformat* engine, int line) {
  const int count = static_cast<int>(engine->lines.size());
  // A line outside the table still yields a later line, so a loop that steps by units cannot stand
  // still.
  if (line < 0 || line >= count) return line + 1;
  const rt_line_s& first = engine->lines[static_cast<size_t>(line)];
  int end = line + 1;
  // Both values must match. Lines without an element share a negative index, and there the letter
  // alone separates one run from the next.
  while (end < count && engine->lines[static_cast<size_t>(end)].element == first.element &&
         engine->lines[static_cast<size_t>(end)].type_letter == first.type_letter)
    ++end;
  return end;
}

// A null answer covers a line outside the table, a line that belongs to no element and an index
// past the element table. Callers treat all three as text without an element.
const rt_element_s* element_of(const reformat* engine, int line) {
  if (line < 0 || line >= static_cast<int>(engine->lines.size())) return nullptr;
  const int index = engine->lines[static_cast<size_t>(line)].element;
  if (index < 0 || index >= static_cast<int>(engine->elements.size())) return nullptr;
  return &engine->elements[static_cast<size_t>(index)];
}

bool line_is_blank(const reformat* engine, int line) {
  if (line < 0 || line >= static_cast<int>(engine->lines.size())) return true;
  return engine->lines[static_cast<size_t>(line)].blk != 0;
}

int blank_lines_after(const reformat* engine, int count) {
  // The single-line option gives exactly one blank line whatever the element asks for, even when
  // it asks for none. Otherwise a negative count becomes zero.
  return engine->options.single_line_paragraph ? 1 : std::max(0, count);
}

// One character of the output line buffer.
void out_put(reformat* engine, char c, uint32_t attribute) {
  // Text and attributes grow together, one attribute for each byte. out_flush_line and out_align
  // index both with the same positions, so neither may be changed alone.
  engine->out_text.push_back(c);
  engine->out_attributes.push_back(attribute);
}

// Padding only widens. A buffer that already reaches the column is left alone, so text is not cut
// and no separating blank is added. The column is counted in bytes.
void out_pad_to(reformat* engine, int column) {
  const size_t size = engine->out_text.size();
  if (column <= 0 || static_cast<size_t>(column) <= size) return;
  engine->out_text.resize(static_cast<size_t>(column), ' ');
  engine->out_attributes.resize(static_cast<size_t>(column), RT_OUT_PLAIN);
}

// The output line buffer as one line of the pool: its messages placed, its
// trailing blanks cut, the line end written; the buffer emptied.
int out_flush_line(reformat* engine, bool trim) {
  // A trailing blank that carries a message is kept when trimming, because cutting it would remove
  // the position the message is attached to.
  size_t length = engine->out_text.size();
  while (trim && length > 0 && engine->out_text[length - 1] == ' ' && !(engine->out_attributes[length - 1] & RT_OUT_MESSAGE))
    --length;
  // The positions are handled before the line end is written, while output_line still counts the
  // line being flushed. write_buffer_line_end raises that number.
  engine->translate_error_positions(engine->out_attributes.data(), static_cast<int>(length));
  int result = 0;
  if (length > 0) result = engine->write_buffer(engine->out_text.data(), static_cast<int>(length));
  if (result >= 0) result = engine->write_buffer_line_end();
  // The buffers are emptied on failure too, so the next line does not start with leftovers of this
  // one.
  engine->out_text.clear();
  engine->out_attributes.clear();
  return result < 0 ? result : 0;
}

int write_empty_lines(reformat* engine, int count) {
  for (int n = 0; n < count; ++n)
    if (const int result = engine->write_buffer_line_end(); result < 0) return result;
  return 0;
}

int write_text_line(reformat* engine, const char* text) {
  if (const int result = engine->write_buffer(text, static_cast<int>(std::strlen(text))); result < 0) return result;
  return engine->write_buffer_line_end();
}

// Reads one line of the range and translates it in a mode: the translated
// text and attributes are in translated_line, the underline (table modes,
// when asked for) in *underline. The translated length, or an error.
int read_translated_line(reformat* engine, int line, int mode, std::vector<char>* underline) {
  ensure_work_buffers(engine);
  if (!engine->document) return ERROR_CONDITION;
  line_unicode* work = engine->work_line.get();
  int length = 0;
  if (const int read = engine->document->read_line(engine->first_line + line, work->text, work->attributes, &length);
      read < 0)
    return read;
  length = std::clamp(length, 0, MD_MAX_LINE_LENGTH);
  work->text[length] = 0;
  work->attributes[length] = 0;
  engine->work_line_length = length;
  // Object references have to be resolved first, because the steps after this read the attribute
  // words as style, colour and revision bits.
  if (const int result = engine->normalize_objects(work, length); result < 0) return result;
  char* marks = nullptr;
  if (underline) {
    // One element more than the line has characters, so the first mark can be tested even for an
    // empty line. write_text_table_raw relies on this.
    underline->assign(static_cast<size_t>(length) + 1, 0);
    marks = underline->data();
  }
  if (const int result = engine->translate_attributes(line, mode, marks); result < 0) return result;
  // Revisions come after the attributes because this step may close up the text and shorten
  // work_line_length. The underline marks are made earlier, against the columns as read.
  if (const int result = engine->translate_revisions(line, mode); result < 0) return result;
  const int translated = engine->translate_characters(work, engine->translated_line.get());
  // translate_characters counts the terminator, which is taken off here: "abc" comes back as 4 and
  // is reported as 3.
  return translated < 0 ? translated : translated - 1;
}

// A translated line copied into the output line buffer.
void out_put_translated(reformat* engine, int length) {
  const line_buffer* line = engine->translated_line.get();
  engine->out_text.insert(engine->out_text.end(), line->text, line->text + length);
  engine->out_attributes.insert(engine->out_attributes.end(), line->attributes, line->attributes + length);
}

// Appends one character translated to UTF-8 (the no-translation mode).
int put_utf8(char* text, uint32_t* attributes, int at, int limit, uint32_t code) {
  // The code is split into groups of six bits behind a lead byte that tells the length. 0x20AC
  // takes the three-byte branch and becomes E2 82 AC.
  char bytes[4];
  int count = 0;
  if (code < 0x80) {
    bytes[count++] = static_cast<char>(code);
  } else if (code < 0x800) {
    bytes[count++] = static_cast<char>(0xC0 | (code >> 6));
    bytes[count++] = static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    bytes[count++] = static_cast<char>(0xE0 | (code >> 12));
    bytes[count++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes[count++] = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    bytes[count++] = static_cast<char>(0xF0 | (code >> 18));
    bytes[count++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    bytes[count++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes[count++] = static_cast<char>(0x80 | (code & 0x3F));
  }
  // Checked before the first byte is stored, so the buffer does not end in part of a character.
  if (at + count > limit) return ERROR_OVERFLOW;
  for (int n = 0; n < count; ++n) {
    text[at + n] = bytes[n];
    attributes[at + n] = RT_OUT_PLAIN;
  }
  return at + count;
}

// The width a reflowed line shows: in the no-translation mode the UTF-8
// continuation bytes take no column.
int shown_width(const reformat* engine, const char* text, int length) {
  // Only the text output of mode 2 holds UTF-8. In the other modes one byte is one column and the
  // length is the answer.
  if (engine->options.character_set_mode != 2 || engine->html_flag) return length;
  int width = 0;
  // Continuation bytes have the top bits 10. The pair C3 A9 therefore counts as one column,
  // through its first byte.
  for (int n = 0; n < length; ++n)
    if ((static_cast<unsigned char>(text[n]) & 0xC0) != 0x80) ++width;
  return width;
}

// Aligns the output line buffer between two shown columns (the end stretched
// by the bytes that take no column).
void out_align(reformat* engine, int start, int end, int type) {
  if (type == QUAD_NONE || end <= start) return;
  const int length = static_cast<int>(engine->out_text.size());
  const int hidden = length - shown_width(engine, engine->out_text.data(), length);
  // The alignment works on bytes while the margin is in columns. If 50 bytes show as 48 columns,
  // an end of 70 becomes byte 72.
  end += hidden;
  // A line already past the end cannot be aligned, and one with nothing after the start has
  // nothing to move. Both stay as they are.
  if (length > end || start >= length) return;
  const int size = end + 2;
  // Aligned where it lies: the buffer is zero-filled up to the size the
  // alignment reads, then cut back to the aligned text (or, when the
  // alignment is refused and nothing changed, to what it held).
  const size_t held = engine->out_text.size();
  engine->out_text.resize(static_cast<size_t>(size), 0);
  engine->out_attributes.resize(static_cast<size_t>(size), 0);
  if (xString::align_string(start, end, type, engine->out_text.data(), engine->out_attributes.data(), size) < 0) {
    engine->out_text.resize(held);
    engine->out_attributes.resize(held);
    return;
  }
  // The zero fill marks where the aligned text stops, so its new length can be read from the
  // buffer.
  const size_t aligned = strnlen(engine->out_text.data(), static_cast<size_t>(size));
  engine->out_text.resize(aligned);
  engine->out_attributes.resize(aligned);
  // Positions that only have the zero from the fill become plain, so that no byte goes out without
  // an attribute.
  for (uint32_t& attribute : engine->out_attributes)
    if (attribute == 0) attribute = RT_OUT_PLAIN;
}

// One word of the word pool: its start and length, after *position.
bool next_pool_word(const reformat* engine, int* position, int* start, int* length) {
  // Blanks separate words, and a tab is a word of its own with length 1. A tab directly after
  // letters ends their word and is returned by the next call. At the end of the pool the position
  // is still moved, so further calls keep answering false.
  const std::string& pool = engine->word_pool;
  size_t at = static_cast<size_t>(std::max(0, *position));
  while (at < pool.size() && pool[at] == ' ') ++at;
  if (at >= pool.size()) {
    *position = static_cast<int>(at);
    return false;
  }
  size_t end = at + 1;
  if (pool[at] != '\t')
    while (end < pool.size() && pool[end] != ' ' && pool[end] != '\t') ++end;
  *start = static_cast<int>(at);
  *length = static_cast<int>(end - at);
  *position = static_cast<int>(end);
  return true;
}

void out_put_pool_word(reformat* engine, int start, int length) {
  const auto from = static_cast<size_t>(start);
  engine->out_text.insert(engine->out_text.end(), engine->word_pool.begin() + from,
                          engine->word_pool.begin() + from + static_cast<size_t>(length));
  // The word's attributes as far as the pool holds them, plain after that.
  const size_t attributes = engine->word_pool_attributes.size();
  const size_t end = from + static_cast<size_t>(length);
  // The part of the word that has attributes ends here. A word from 10 to 15 with only 12
  // attributes in the pool copies two and gets three plain ones, which keeps text and attributes
  // equally long.
  const size_t held = attributes > from ? std::min(end, attributes) : from;
  if (held > from)
    engine->out_attributes.insert(engine->out_attributes.end(), engine->word_pool_attributes.begin() + from,
                                  engine->word_pool_attributes.begin() + held);
  engine->out_attributes.resize(engine->out_attributes.size() + (end - held), RT_OUT_PLAIN);
}

// The writer's progress: its phase, then the share of lines written.
void text_writer_progress_phase(reformat* engine, const char* text) {
  if (!engine->progress_window) return;
  engine->progress_window->set_phase(2);
  engine->progress_window->set_message("%s", text);
}

void text_writer_progress(reformat* engine, int line, int count, int* last) {
  if (!engine->progress_window || count <= 0) return;
  const int percent = static_cast<int>(int64_t(line) * 100 / count);
  // The window is updated only when the whole percentage changes. The caller starts with -1, so 0
  // percent is shown as well.
  if (percent == *last) return;
  *last = percent;
  engine->progress_window->update(percent);
}

// The character-set translator of a text run: ASCII or ANSI by the option,
// none in the no-translation mode.
int text_writer_translator(reformat* engine) {
  // Error objects attached to characters come from the document's store.
  if (!engine->object_store && engine->document) engine->object_store = engine->document->get_reference_objects();
  // The tables are shared by all translators and loaded only when none are there yet. The
  // translator itself is made anew for each run.
  if (charset::get_set_count() == 0) charset::load_tables();
  engine->translator = std::make_unique<charset>();
  const int mode = engine->options.character_set_mode;
  if (mode < 0 || mode > 2) {
    mb::internal("reformat::write_print_image", 1, -1);
    return ERROR_CONDITION;
  }
  // In this mode text goes out as UTF-8 through put_utf8, so no translation table is selected.
  if (mode == 2) return 0;
  const int loaded = engine->translator->set_font(mode == 0 ? "UNICODE_to_ASCII" : "UNICODE_to_ANSI", -1);
  if (loaded >= 0) return 0;
  // A severe error is passed on unchanged. Any other failure to select the table is reported and
  // becomes ERROR_CONDITION, because the run cannot go on without it.
  if (IsSevere(loaded)) return loaded;
  mb::internal("reformat::write_print_image", 2, loaded);
  return ERROR_CONDITION;
}

}  // namespace reformat_writer

namespace rtw = reformat_writer;

// ---- The writer ----

int reformat::write_print_image() {
  rtw::text_writer_progress_phase(this, "Create new data...");
  // The translator has to exist before the first line is read, since translate_characters uses it
  // without testing the pointer.
  if (const int ready = rtw::text_writer_translator(this); ready < 0) return ready;
  rtw::reserve_output_room(this, 110);
  revision_open = 0;
  int last_percent = -1;
  const int count = static_cast<int>(lines.size());
  // The loop goes from unit to unit. Each writer gets the first line and the number of lines and
  // has to write the unit completely, because the next step starts at its end.
  for (int line = 0; line < count;) {
    rtw::text_writer_progress(this, line, count, &last_percent);
    const int end = rtw::unit_end(this, line);
    const rt_line_s& record = lines[static_cast<size_t>(line)];
    const rt_element_s* element = rtw::element_of(this, line);
    // Lines without an element are left out when their letter is S. All others become kind 0 and
    // are copied as unrecognised text.
    const int kind = element ? element->type : (record.type_letter == 'S' ? RT_SKIPPED : 0);
    int result = 0;
    switch (kind) {
      case RT_PARAGRAPH: result = write_text_paragraph(line, end - line); break;
      case RT_HEADING: result = write_text_heading(line, end - line); break;
      case RT_TABLE: result = write_text_table_raw(line, end - line); break;
      case RT_RULE: result = write_text_rule(line, end - line); break;
      case RT_PAGE_BREAK: result = write_text_page_break(); break;
      case RT_SKIPPED: break;
      case 0:
      // A laid table has no writer of its own here. It is copied line by line and logged like a
      // block that could not be identified.
      case RT_TABLE_LAID: result = write_text_unknown(line, end - line, 0); break;
      default:
        mb::internal("reformat::write_print_image", 2, kind);
        return ERROR_CONDITION;
    }
    if (result < 0) return result;
    line = end;
  }
  // A section can still be open when the last unit has been written, so it is closed here to keep
  // the tags in pairs.
  if (revision_open) {
    revision_open = 0;
    if (const int result = rtw::write_text_line(this, "</R>"); result < 0) return result;
  }
  return 0;
}

int reformat::write_text_page_break() {
  if (!options.add_edgar_tags) return 0;
  // The tag has to begin a line, so text that stopped in the middle of one is ended first.
  if (const int result = write_buffer_conditional_line_end(); result < 0) return result;
  return rtw::write_text_line(this, "<PAGE>");
}

int reformat::write_text_revision_open(int line) {
  // Units inside an open section add no second opening tag. write_text_revision_close decides
  // whether the section goes on past the unit.
  if (!options.add_edgar_tags || revision_open) return 0;
  const rt_element_s* element = rtw::element_of(this, line);
  if (!element || !(element->flags & RT_ELEMENT_REVISED)) return 0;
  revision_open = 1;
  return rtw::write_text_line(this, "<R>");
}

// `line` is the unit's first line; the section stays open when the next
// line that is not a blank belonging to the unit is revised as well.
int reformat::write_text_revision_close(int line) {
  if (!options.add_edgar_tags || !revision_open) return 0;
  if (!rtw::element_of(this, line)) return 0;
  // Skipped lines without an element are passed over to find the next real unit. Two revised
  // paragraphs with such lines between them share one pair of tags. At the end of the document
  // there is no following element, and the section is closed.
  int next = rtw::unit_end(this, line);
  const int count = static_cast<int>(lines.size());
  while (next < count && lines[static_cast<size_t>(next)].element < 0 &&
         lines[static_cast<size_t>(next)].type_letter == 'S')
    ++next;
  const rt_element_s* following = rtw::element_of(this, next);
  if (following && (following->flags & RT_ELEMENT_REVISED)) return 0;
  revision_open = 0;
  return rtw::write_text_line(this, "</R>");
}

// ---- Unit writers ----

int reformat::write_text_paragraph(int first, int count) {
  const rt_element_s* element = rtw::element_of(this, first);
  if (!element) return write_text_unknown(first, count, 0);
  if (const int result = write_text_revision_open(first); result < 0) return result;
  // The element's own margin wins over the option when it is set.
  const int margin = element->value_4 > 0 ? element->value_4 : options.reflow_right_margin;
  out_text.clear();
  out_attributes.clear();
  // An option of 0 turns reflowing off even for an element with a margin. The lines are then
  // copied one by one with their own breaks and trailing blanks.
  if (options.reflow_right_margin == 0 || margin <= 0) {
    for (int line = first; line < first + count; ++line) {
      const int length = rtw::read_translated_line(this, line, rtw::TEXT_MODE_PARAGRAPH, nullptr);
      if (length < 0) return length;
      rtw::out_put_translated(this, length);
      if (const int result = rtw::out_flush_line(this, false); result < 0) return result;
    }
  } else {
    if (const int loaded = html_load_paragraph_buffer(first, count); loaded < 0) return loaded;
    const int alignment = static_cast<int>(element->flags & RT_ELEMENT_ALIGN_MASK);
    // Alignment 1 justifies and 2 centres. Other values leave the lines as they were filled.
    const int quad = alignment == 1 ? QUAD_JUSTIFY : alignment == 2 ? QUAD_CENTER : QUAD_NONE;
    const int body = std::max(0, element->body_indent);
    int position = 0, start = 0, length = 0;
    int line_start = std::max(0, element->first_indent);
    bool line_has_words = false;
    // In a hanging paragraph the first word is the marker. It stands at the first indent, and the
    // text after it starts at the body indent, where the following lines start too.
    if ((element->flags & RT_ELEMENT_HANGING) && rtw::next_pool_word(this, &position, &start, &length)) {
      int at = std::max(0, element->first_indent);
      // A roman marker ends at the first indent instead of starting there, so numerals of
      // different length line up on the right. With indent 8, "iii." starts at 4.
      if (element->flags & RT_ELEMENT_ROMAN) at = std::max(0, element->first_indent - length);
      rtw::out_pad_to(this, at);
      rtw::out_put_pool_word(this, start, length);
      // A marker that reaches the body indent gets one blank, or it would run into the first word.
      // With body 5, the marker "(xii)" at column 0 puts the text at column 6.
      if (rtw::shown_width(this, out_text.data(), static_cast<int>(out_text.size())) >= body) rtw::out_put(this, ' ', RT_OUT_PLAIN);
      rtw::out_pad_to(this, body);
      // Alignment starts behind the marker, so stretching the line does not pull the marker away
      // from its place.
      line_start = static_cast<int>(out_text.size());
    } else {
      rtw::out_pad_to(this, line_start);
    }
    // The shown width of the line is kept as it grows (recounting it for
    // every word would be quadratic in a long line).
    int shown = rtw::shown_width(this, out_text.data(), static_cast<int>(out_text.size()));
    while (rtw::next_pool_word(this, &position, &start, &length)) {
      const int word = rtw::shown_width(this, word_pool.data() + start, length);
      // The extra 1 is the blank before the word. With margin 80 and 74 columns filled, a word of
      // 5 still fits and one of 6 wraps. The first word of a line is accepted at any length,
      // otherwise a long word would push out an empty line before it.
      if (line_has_words && shown + word + 1 > margin) {
        rtw::out_align(this, line_start, margin, quad);
        if (const int result = rtw::out_flush_line(this, true); result < 0) return result;
        // A continuation line begins with blanks only, so its shown width equals the body indent
        // and need not be counted.
        rtw::out_pad_to(this, body);
        line_start = body;
        shown = body;
        line_has_words = false;
      }
      if (line_has_words) {
        rtw::out_put(this, ' ', RT_OUT_PLAIN);
        ++shown;
      }
      rtw::out_put_pool_word(this, start, length);
      shown += word;
      line_has_words = true;
    }
    // The last line goes out without out_align, so the short end of a justified paragraph is not
    // stretched to the margin.
    if (!out_text.empty())
      if (const int result = rtw::out_flush_line(this, true); result < 0) return result;
  }
  // The closing tag comes before the blank lines, which leaves the spacing outside the revised
  // section.
  if (const int result = write_text_revision_close(first); result < 0) return result;
  return rtw::write_empty_lines(this, rtw::blank_lines_after(this, element->value_5));
}

int reformat::write_text_heading(int first, int count) {
  const rt_element_s* element = rtw::element_of(this, first);
  if (!element) return write_text_unknown(first, count, 0);
  if (const int result = write_text_revision_open(first); result < 0) return result;
  if (const int loaded = html_load_paragraph_buffer(first, count); loaded < 0) return loaded;
  const int width = std::max(0, element->value_3);
  // Headings wrap at about two thirds of the width. The division comes first and drops the
  // remainder, so a width of 80 gives 52 and not 53.
  const int limit = width / 3 * 2;
  // Apart from left, the element's alignment value is used directly as an alignment type. finish
  // applies it only when it lies between QUAD_RIGHT and QUAD_CENTER.
  const int quad = element->value_5 == RT_ALIGN_LEFT ? QUAD_NONE : element->value_5;
  const int body = std::max(0, element->body_indent);
  int line_start = std::max(0, element->first_indent);
  out_text.clear();
  out_attributes.clear();
  rtw::out_pad_to(this, line_start);
  int position = 0, start = 0, length = 0;
  bool line_has_words = false;
  auto finish = [&]() {
    // Lines are filled to the two-thirds limit but aligned within the full width, so a centred
    // heading is centred on the page and not on its limit.
    if (quad >= QUAD_RIGHT && quad <= QUAD_CENTER) rtw::out_align(this, line_start, width, quad);
    return rtw::out_flush_line(this, true);
  };
  // Only blanks are in the buffer so far, so the column count equals the indent.
  int shown = line_start;
  while (rtw::next_pool_word(this, &position, &start, &length)) {
    const int word = rtw::shown_width(this, word_pool.data() + start, length);
    if (line_has_words && shown + word + 1 > limit) {
      if (const int result = finish(); result < 0) return result;
      rtw::out_pad_to(this, body);
      line_start = body;
      shown = body;
      line_has_words = false;
    }
    if (line_has_words) {
      rtw::out_put(this, ' ', RT_OUT_PLAIN);
      ++shown;
    }
    rtw::out_put_pool_word(this, start, length);
    shown += word;
    line_has_words = true;
  }
  if (line_has_words)
    if (const int result = finish(); result < 0) return result;
  // A heading without words leaves only its indent in the buffer. It is dropped here so that the
  // next unit does not start with it.
  out_text.clear();
  out_attributes.clear();
  if (const int result = write_text_revision_close(first); result < 0) return result;
  // Headings keep their count of following blank lines in value_4. Paragraphs use value_5 for it
  // and have their margin in value_4.
  return rtw::write_empty_lines(this, rtw::blank_lines_after(this, element->value_4));
}

int reformat::write_text_table_raw(int first, int count) {
  if (const int result = write_text_revision_open(first); result < 0) return result;
  std::vector<char> underline;
  for (int line = first; line < first + count; ++line) {
    out_text.clear();
    out_attributes.clear();
    // A blank line is written without being read. This skips the translation but still counts as
    // an output line, so the rows keep their distance.
    if (rtw::line_is_blank(this, line)) {
      if (const int result = write_buffer_line_end(); result < 0) return result;
      continue;
    }
    // Table mode keeps the columns: deleted text turns into blanks instead of closing up, and
    // underlining is returned separately.
    const int length = rtw::read_translated_line(this, line, rtw::TEXT_MODE_TABLE, &underline);
    if (length < 0) return length;
    rtw::out_put_translated(this, length);
    if (const int result = rtw::out_flush_line(this, false); result < 0) return result;
    // The marks go on a line of their own directly below the text. The string is empty when
    // nothing was underlined, and then no extra line appears.
    if (underline[0]) {
      if (const int result = write_buffer(underline.data(), static_cast<int>(std::strlen(underline.data())));
          result < 0)
        return result;
      if (const int result = write_buffer_line_end(); result < 0) return result;
    }
  }
  return write_text_revision_close(first);
}

int reformat::write_text_rule(int first, int count) {
  const rt_element_s* element = rtw::element_of(this, first);
  const uint32_t shape = element ? element->flags : 0;
  const uint32_t extent = shape & RT_RULE_EXTENT_MASK;
  const int reflow = options.reflow_right_margin;
  // Without a reflow margin, with the 0x08 flag or with an extent other than full and short, the
  // rule is copied from the source. The last argument keeps this out of the log, since the line
  // was recognised.
  if (!element || reflow == 0 || (shape & 0x08) || (extent != RT_RULE_FULL && extent != RT_RULE_SHORT))
    return write_text_unknown(first, count, 1);
  if (const int result = write_text_revision_open(first); result < 0) return result;
  // A full rule runs to the reflow margin. A short one takes its length from body_indent, which is
  // not used as an indent here.
  const int length = extent == RT_RULE_FULL ? reflow : std::max(0, element->body_indent);
  const std::string rule(static_cast<size_t>(length), (shape & RT_RULE_DOUBLE) ? '=' : '-');
  if (const int result = rtw::write_text_line(this, rule.c_str()); result < 0) return result;
  // Here the blank lines come before the closing tag, so they belong to the revised section.
  // Paragraphs and headings write them after it.
  if (const int result = rtw::write_empty_lines(this, rtw::blank_lines_after(this, element->value_3)); result < 0)
    return result;
  return write_text_revision_close(first);
}

int reformat::write_text_unknown(int first, int count, int quiet) {
  if (const int result = write_text_revision_open(first); result < 0) return result;
  bool in_block = false;
  for (int line = first; line < first + count; ++line) {
    out_text.clear();
    out_attributes.clear();
    if (rtw::line_is_blank(this, line)) {
      // A blank line ends the block, so the next line with text starts a new one with its own
      // number and message.
      in_block = false;
      if (const int result = write_buffer_line_end(); result < 0) return result;
      continue;
    }
    const int length = rtw::read_translated_line(this, line, rtw::TEXT_MODE_PLAIN, nullptr);
    if (length < 0) return length;
    if (!in_block && !quiet) {
      const char* text = translated_line->text;
      int from = 0;
      while (from < length && rtw::is_space_byte(text[from])) ++from;
      std::string quote(text + from, static_cast<size_t>(length - from));
      // The cut text is 115 characters plus three dots, 118 together. It is cut before
      // as_message_text runs, so the cut cannot fall inside a character reference.
      if (quote.size() > BLOCK_QUOTE_LIMIT) quote = quote.substr(0, BLOCK_QUOTE_LIMIT - 3) + "...";
      log_entry_s entry{};
      entry.type = RT_LEVEL_BLOCK;
      entry.sx = 0;
      // Taken before the line is flushed, so the entry points at the output line that the block's
      // first line is about to become.
      entry.sy = output_line;
      // The count runs on across units and is the block number shown in the message, so it has to
      // be raised before add_error is called.
      ++unrecognised_blocks;
      if (const int added = add_error(&entry, "Unable to identify and reformat block %d - <I>%s</I>",
                                      unrecognised_blocks, rtw::as_message_text(quote).c_str());
          added < 0)
        return added;
    }
    in_block = true;
    rtw::out_put_translated(this, length);
    if (const int result = rtw::out_flush_line(this, false); result < 0) return result;
  }
  return write_text_revision_close(first);
}

// ---- The word reader ----

int reformat::html_load_paragraph_buffer(int first_line, int line_count_in_unit) {
  const rt_element_s* element = rtw::element_of(this, first_line);
  // The mode follows the element's type. A line without an element is read as a paragraph.
  reader.mode = element && element->type == RT_HEADING ? rtw::TEXT_MODE_HEADING : rtw::TEXT_MODE_PARAGRAPH;
  word_pool.clear();
  word_pool_attributes.clear();
  if (const int ready = get_next_word_initialize(first_line, first_line + line_count_in_unit); ready < 0)
    return ready;
  // The words go straight from the translated line into the pool.
  for (;;) {
    int at = 0, end = 0;
    // The span points into the shared translated line, which the next call may overwrite, so the
    // word is copied into the pool before the loop goes on.
    const int found = rtw::next_reader_span(this, &at, &end);
    if (found == ERROR_EOD) break;
    if (found < 0) return found;
    // Words are joined by one blank whatever spacing or line break lay between them. The blank
    // gets an attribute too, because the pool's text and attributes are indexed with the same
    // offsets.
    if (!word_pool.empty()) {
      word_pool.push_back(' ');
      word_pool_attributes.push_back(RT_OUT_PLAIN);
    }
    word_pool.append(translated_line->text + at, static_cast<size_t>(end - at));
    word_pool_attributes.insert(word_pool_attributes.end(), translated_line->attributes + at,
                                translated_line->attributes + end);
  }
  return 0;
}

int reformat::get_next_word_initialize(int line, int end) {
  if (line < 0 || end < line) return ERROR_PARAMETER;
  reader.line = line;
  // An end past the last line is cut, so a unit's count may reach beyond the table.
  reader.end_line = std::min(end, static_cast<int>(lines.size()));
  reader.column = 0;
  // A negative length means that no line is loaded. The first request for a word then reads one,
  // so nothing is read here and read errors appear only there.
  reader.length = -1;
  reader.word.clear();
  reader.word_attribute.clear();
  reader.word_attributes = 0;
  return 0;
}

namespace reformat_writer {

// The next word of the reader's lines as a span of the translated line,
// reading lines as the last is used up: 0, ERROR_EOD or a read's error.
int next_reader_span(reformat* engine, int* start, int* end) {
  rt_word_reader_s& reader = engine->reader;
  for (;;) {
    // A line is read only when a word is wanted and the previous line is used up. The line number
    // is checked before the read, so an empty range answers ERROR_EOD at once.
    if (reader.length < 0) {
      if (reader.line >= reader.end_line) return ERROR_EOD;
      const int length = read_translated_line(engine, reader.line, reader.mode, nullptr);
      if (length < 0) return length;
      reader.length = length;
      reader.column = 0;
    }
    const char* text = engine->translated_line->text;
    int at = reader.column;
    while (at < reader.length && is_space_byte(text[at])) ++at;
    if (at >= reader.length) {
      // Reached at the end of a line and also for a line with blanks only. Both are passed over
      // without returning an empty word.
      reader.length = -1;
      ++reader.line;
      continue;
    }
    int stop = at;
    while (stop < reader.length && !is_space_byte(text[stop])) ++stop;
    // The next call resumes here. It relies on translated_line still holding the same line, so no
    // other line may be read between two words.
    reader.column = stop;
    *start = at;
    *end = stop;
    return 0;
  }
}

}  // namespace reformat_writer

int reformat::get_next_word() {
  int at = 0, end = 0;
  if (const int found = rtw::next_reader_span(this, &at, &end); found < 0) return found;
  reader.word.assign(translated_line->text + at, static_cast<size_t>(end - at));
  reader.word_attribute.assign(translated_line->attributes + at, translated_line->attributes + end);
  reader.word_attributes = 0;
  // The flags of all characters are combined, but the colour bits hold a number. Combining colours
  // 1 and 2 would read as colour 3, so they are left out.
  for (uint32_t attribute : reader.word_attribute) reader.word_attributes |= attribute & ~DOC_COLOR;
  // The result is the word's length, limited to the low 20 bits.
  return (end - at) & 0xFFFFF;
}

// `word` must hold the pool's longest word and its terminator.
int reformat::get_next_item(int* position, char* word) {
  if (!position || !word) return ERROR_PARAMETER;
  int start = 0, length = 0;
  if (!rtw::next_pool_word(this, position, &start, &length)) return ERROR_EOD;
  std::memcpy(word, word_pool.data() + start, static_cast<size_t>(length));
  word[length] = 0;
  return length;
}

// ---- Translation ----

int reformat::normalize_objects(line_unicode* line, int length) {
  if (!line || !line->attributes) return ERROR_PARAMETER;
  uint32_t* attributes = line->attributes;
  bool any = false;
  for (int i = 0; i < length; ++i) {
    if (!(attributes[i] & XOBJECT_REFERENCE)) continue;
    any = true;
    // Error objects are logged while the attribute still holds the reference, because the steps
    // below replace it.
    if (object_store)
      if (const int result = translate_object_error_to_log(attributes[i], i); result < 0) return result;
  }
  // Most of the work is skipped for a line without references, whose attributes stay untouched.
  if (!any) return 0;
  if (object_store) {
    // normalize_attributes is given no length, so the zero behind the last attribute has to mark
    // the end.
    attributes[length] = 0;
    object_store->normalize_attributes(attributes);
  }
  // What the store could not resolve (or a line without a store) is plain.
  for (int i = 0; i < length; ++i)
    if (attributes[i] & XOBJECT_REFERENCE) attributes[i] = XOBJECT_PLAIN_ATTRIBUTE;
  return 0;
}

int reformat::translate_attributes(int /*line*/, int mode, char* underline) {
  if (!work_line) return ERROR_CONDITION;
  char16_t* text = work_line->text;
  const uint32_t* attributes = work_line->attributes;
  const int length = work_line_length;
  // 1. The underline of a table line.
  if (underline) {
    underline[0] = 0;
    // In other modes the string stays empty although the caller passed a buffer.
    if (rtw::is_table_mode(mode)) {
      int last = -1;
      for (int i = 0; i < length; ++i) {
        const uint32_t kind = rtw::is_attribute_plain_text(attributes[i]) ? attributes[i] & DOC_UNDERLINE : 0;
        // Two of the underline kinds draw "=" and the others "-". Each mark stands at its
        // character's own index, so the line fits under the text.
        underline[i] = kind == 0 ? ' ' : (kind == 0x200 || kind == 0x300) ? '=' : '-';
        if (underline[i] != ' ') last = i;
      }
      // Cut behind the last mark. Marks at columns 4 to 7 of a 60-character line leave 8
      // characters, and a line without marks leaves an empty string because last is -1.
      underline[last + 1] = 0;
    }
  }
  // Which of the passes below have anything to do.
  uint32_t used = 0;
  bool white = false;
  for (int i = 0; i < length; ++i) {
    const uint32_t attribute = attributes[i];
    if (!rtw::is_attribute_plain_text(attribute)) continue;
    // The combined bits of the line let the passes below be skipped when no character needs them.
    used |= attribute;
    white = white || (attribute & DOC_COLOR) == DOC_WHITE;
  }
  // 2. Case attributes.
  for (int i = 0; (used & (DOC_CASE | DOC_SMALL_CAPS)) && i < length; ++i) {
    const uint32_t attribute = attributes[i];
    if (!rtw::is_attribute_plain_text(attribute)) continue;
    switch (attribute & DOC_CASE) {
      case DOC_CASE_WORDS:
        // Only a blank or the start of the line begins a word, so the letter after a hyphen or tab
        // is lowered.
        text[i] = (i == 0 || text[i - 1] == u' ') ? rtw::upper_letter(text[i]) : rtw::lower_letter(text[i]);
        break;
      case DOC_CASE_UPPER: text[i] = rtw::upper_letter(text[i]); break;
      case DOC_CASE_LOWER: text[i] = rtw::lower_letter(text[i]); break;
      default: break;
    }
    // Runs after the case switch, so small capitals win over a lower-case attribute on the same
    // character.
    if (attribute & DOC_SMALL_CAPS) text[i] = rtw::upper_letter(text[i]);
  }
  // 3. White text.
  if (options.convert_white_text && white) {
    std::string removed;
    size_t listed = 0;
    bool in_run = false;
    for (int i = 0; i < length; ++i) {
      const uint32_t attribute = attributes[i];
      if (!rtw::is_attribute_plain_text(attribute) || (attribute & DOC_COLOR) != DOC_WHITE) {
        in_run = false;
        continue;
      }
      const char16_t c = text[i];
      // Replaced by a blank and not removed, so the characters after it keep their columns.
      text[i] = u' ';
      if (c == u' ' || c == u'\t') {
        in_run = false;
        continue;
      }
      // The limit counts the listed characters and not the blanks put between runs. Text past it
      // is still blanked and only missing from the message.
      if (listed < WHITE_TEXT_LIMIT) {
        if (!in_run && !removed.empty()) removed.push_back(' ');
        // The message is 8-bit text, so control characters and codes from 256 up are shown as "?".
        removed.push_back(c >= 32 && c < 256 ? static_cast<char>(c) : '?');
        ++listed;
      }
      in_run = true;
    }
    if (!removed.empty()) {
      log_entry_s entry{};
      entry.type = RT_LEVEL_WARNING;
      entry.sx = 0;
      entry.sy = output_line;
      if (const int added = add_error(&entry, "White Text Removed: %s", rtw::as_message_text(removed).c_str()); added < 0)
        return added;
    }
  }
  // 4. Capitals for bold, italic or underlined text.
  const uint32_t capitals = options.capital_character_flag;
  // Each style needs both its option bit and at least one character that has it. Otherwise the
  // line is not walked again.
  const bool capitals_used = ((capitals & CAPITAL_UNDERLINE) && (used & DOC_UNDERLINE)) ||
                             ((capitals & CAPITAL_BOLD) && (used & DOC_BOLD)) ||
                             ((capitals & CAPITAL_ITALIC) && (used & DOC_ITALIC));
  if (capitals_used) {
    for (int i = 0; i < length; ++i) {
      const uint32_t attribute = attributes[i];
      if (!rtw::is_attribute_plain_text(attribute)) continue;
      if (((capitals & CAPITAL_UNDERLINE) && (attribute & DOC_UNDERLINE)) ||
          ((capitals & CAPITAL_BOLD) && (attribute & DOC_BOLD)) ||
          ((capitals & CAPITAL_ITALIC) && (attribute & DOC_ITALIC)))
        text[i] = rtw::upper_letter(text[i]);
    }
  }
  return 0;
}

int reformat::translate_revisions(int /*line*/, int mode) {
  if (!work_line) return ERROR_CONDITION;
  char16_t* text = work_line->text;
  uint32_t* attributes = work_line->attributes;
  const int length = work_line_length;
  auto is_deleted = [](uint32_t attribute) {
    return rtw::is_attribute_plain_text(attribute) &&
           static_cast<int>((attribute & DOC_REVISION) >> DOC_REVISION_SHIFT) == DOC_DELETED;
  };
  // Characters before the first deleted one stay where they are.
  int kept = 0;
  while (kept < length && !is_deleted(attributes[kept])) ++kept;
  for (int i = kept; i < length; ++i) {
    const uint32_t attribute = attributes[i];
    const bool deleted = is_deleted(attribute);
    // Outside tables deleted characters drop out and the rest closes up; in a table they become
    // blanks. With "cd" deleted from "abcdef", a paragraph gets "abef" with length 4 and a table
    // keeps "ef" at column 4 with length 6.
    if (deleted && !rtw::is_table_mode(mode)) continue;
    // The write position does not pass the read position, so the line can be rewritten in place.
    text[kept] = deleted ? u' ' : text[i];
    attributes[kept] = deleted ? XOBJECT_PLAIN_ATTRIBUTE : attribute;
    ++kept;
  }
  text[kept] = 0;
  attributes[kept] = 0;
  // translate_characters takes the line's length from here, so the new length has to be stored
  // before it runs.
  work_line_length = kept;
  return 0;
}

int reformat::translate_characters(line_unicode* in, line_buffer* out) {
  if (!in || !out || !out->text || !out->attributes) return ERROR_PARAMETER;
  // The work line may have been shortened and has its length stored. Any other line is measured up
  // to its zero, at most MD_MAX_LINE_LENGTH characters.
  const int length = in == work_line.get() ? work_line_length : [&] {
    int n = 0;
    while (n < MD_MAX_LINE_LENGTH && in->text[n]) ++n;
    return n;
  }();
  // Characters fill indexes below the limit; the terminator sits at it.
  const int limit = TEXT_BUFFER_SIZE - 1;
  const bool no_translation = !html_flag && options.character_set_mode == 2;
  char* text = out->text;
  uint32_t* attributes = out->attributes;
  int at = 0;
  for (int i = 0; i < length; ++i) {
    uint32_t c = in->text[i];
    // A surrogate pair is one character.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && in->text[i + 1] >= 0xDC00 && in->text[i + 1] <= 0xDFFF) {
      // Each half gives ten bits: D83D and DE00 make 0x10000 + 0xF400 + 0x200, which is 0x1F600.
      // The second half is then skipped.
      c = 0x10000 + ((c - 0xD800) << 10) + (in->text[i + 1] - 0xDC00u);
      ++i;
    }
    // Printable ASCII and tabs are the same in every mode and bypass the tables, so they raise no
    // message.
    if ((c >= 32 && c <= 126) || c == '\t') {
      if (at + 1 > limit) return ERROR_OVERFLOW;
      text[at] = static_cast<char>(c);
      attributes[at++] = RT_OUT_PLAIN;
      continue;
    }
    // Room for the longest result of one character is checked once. A replacement has at most 23
    // characters and a reference or UTF-8 sequence is shorter, so the loops below need no check of
    // their own.
    if (at + 24 > limit) return ERROR_OVERFLOW;
    if (no_translation) {
      const int put = rtw::put_utf8(text, attributes, at, limit, c);
      if (put < 0) return put;
      at = put;
      continue;
    }
    // HTML runs have no table: a character above U+00FF (or U+0001, the
    // escape itself) goes to the HTML writer as a numeric reference.
    if (html_flag && (c > 0xFF || c == static_cast<unsigned char>(RT_OUT_REFERENCE))) {
      char reference[16];
      // The reference is the escape byte, the decimal code and a semicolon. 0x20AC becomes the
      // escape followed by "8364;".
      const int n = std::snprintf(reference, sizeof reference, "%c%u;", RT_OUT_REFERENCE, c);
      for (int k = 0; k < n; ++k) {
        text[at] = reference[k];
        attributes[at++] = RT_OUT_PLAIN;
      }
      continue;
    }
    uint16_t result = static_cast<uint16_t>(c);
    char replacement[24] = {};
    char kind = 'N';
    char description[charset::DESCRIPTION_SIZE] = {};
    if (c <= 0xFFFF) {
      if (translator->translate_char(static_cast<uint16_t>(c), &result, replacement, &kind, description) < 0 &&
          kind != 'N')
        kind = 'N';
    } else {
      // The tables take 16-bit codes, so a character above 0xFFFF becomes "?". Its kind stays N
      // and it is reported below.
      result = '?';
    }
    // In an HTML run the byte itself is kept, and the table's answer only decides whether a
    // message is needed.
    if (html_flag && c <= 0xFF) result = static_cast<uint16_t>(c);
    uint32_t first_attribute = RT_OUT_PLAIN;
    // Kinds E and A pass without a message. P is reported as P and everything else as N.
    if (kind != 'E' && kind != 'A') {
      const int message = add_character_error(c, kind == 'P' ? 'P' : 'N', description);
      if (message < 0) return message;
      // Only a number below message_count refers to a stored message. With any other the character
      // stays plain.
      if (message < message_count)
        first_attribute = RT_OUT_MESSAGE | (static_cast<uint32_t>(message) & RT_OUT_MESSAGE_MASK);
    }
    if (kind != 'E' && replacement[0] && !html_flag) {
      for (int k = 0; replacement[k]; ++k) {
        // Only the first character of a replacement carries the message, so a replacement of three
        // characters does not place it three times.
        text[at] = replacement[k];
        attributes[at++] = k == 0 ? first_attribute : RT_OUT_PLAIN;
      }
    } else {
      // A result of 0 would end the line early for everyone who reads it as a string, so "?" takes
      // its place.
      text[at] = static_cast<char>(result ? result : '?');
      attributes[at++] = first_attribute;
    }
  }
  text[at] = 0;
  attributes[at] = 0;
  return at + 1;
}

// ---- Small buffer operations ----

int reformat::character_buffer(int size) {
  if (size < 0) return ERROR_PARAMETER;
  // Only capacity is reserved. The text in the buffer and its length do not change.
  out_text.reserve(static_cast<size_t>(size));
  out_attributes.reserve(static_cast<size_t>(size));
  return 0;
}

int reformat::clear_text_buffer(int count) {
  out_text.clear();
  out_attributes.clear();
  // The buffer is left with that many plain blanks, so a count serves as the indent of the next
  // line. Zero or less leaves it empty.
  rtw::out_pad_to(this, std::max(0, count));
  return 0;
}

int reformat::add_word_to_text_buffer(const char* word, const uint32_t* attributes, int length) {
  if (!word || length < 0) return ERROR_PARAMETER;
  // Null attributes make the whole word plain. The return value is the length of the buffer after
  // the word, not of the word.
  for (int n = 0; n < length; ++n) rtw::out_put(this, word[n], attributes ? attributes[n] : RT_OUT_PLAIN);
  return static_cast<int>(out_text.size());
}

int reformat::write_buffer(const char* text, int length) {
  if (!text || length < 0) return ERROR_PARAMETER;
  if (length == 0) return 0;
  const int result = output_pool.append_string(text, length, static_cast<int*>(nullptr));
  return result < 0 ? result : 0;
}

int reformat::write_buffer_line_end() {
  // This count supplies the line number of log entries, so line ends that bypass this method have
  // to raise it themselves, as table_write_text does.
  ++output_line;
  const int result = output_pool.append_string(line_end, -1, static_cast<int*>(nullptr));
  return result < 0 ? result : 0;
}

int reformat::write_buffer_conditional_line_end() {
  const int size = output_pool.get_pool_size();
  // An empty pool counts as the start of a line, so no blank line is written ahead of the first
  // text.
  if (size <= 0) return 0;
  const char last = output_pool.get_string_pointer(0)[size - 1];
  if (last == '\r' || last == '\n') return 0;
  return write_buffer_line_end();
}

// ---- The RTF-flavoured writer (kept for callers outside the system) ----

int reformat::write_rtf() {
  if (const int ready = rtw::text_writer_translator(this); ready < 0) return ready;
  // The group header that makes the output an RTF text.
  static const char header[] = "{\\rtf1\\ansi";
  if (const int result = write_buffer(header, static_cast<int>(sizeof header - 1)); result < 0) return result;
  if (const int result = write_buffer_line_end(); result < 0) return result;
  // No revision tags: the tags option holds only for page breaks.
  const int saved_tags = options.add_edgar_tags;
  options.add_edgar_tags = 0;
  const int count = static_cast<int>(lines.size());
  int result = 0;
  // An error ends the loop instead of returning from it, because the tags option has to be put
  // back below on every path.
  for (int line = 0; line < count && result >= 0;) {
    const int end = rtw::unit_end(this, line);
    const rt_element_s* element = rtw::element_of(this, line);
    const int kind =
        element ? element->type : (lines[static_cast<size_t>(line)].type_letter == 'S' ? RT_SKIPPED : 0);
    switch (kind) {
      case RT_PARAGRAPH: result = write_rtf_paragraph(line, end - line); break;
      case RT_HEADING: result = write_rtf_heading(line, end - line); break;
      case RT_TABLE: result = write_rtf_table_raw(line, end - line); break;
      case RT_RULE: result = write_text_rule(line, end - line); break;
      case RT_PAGE_BREAK:
        // The page break writer does nothing without the tags option, so the caller's value is put
        // back for this one call.
        options.add_edgar_tags = saved_tags;
        result = write_rtf_page_break();
        options.add_edgar_tags = 0;
        break;
      case RT_SKIPPED: break;
      case 0:
      case RT_TABLE_LAID: result = write_rtf_unknown(line, end - line, 0); break;
      default:
        mb::internal("reformat::write_print_image", 2, kind);
        result = ERROR_CONDITION;
    }
    line = end;
  }
  options.add_edgar_tags = saved_tags;
  if (result < 0) return result;
  // Closes the group that the header opened. After an error it is not written, and the output
  // stays incomplete.
  if (const int closed = write_buffer("}", 1); closed < 0) return closed;
  return write_buffer_line_end();
}

int reformat::write_rtf_unknown(int first, int count, int quiet) {
  xObject* store = object_store;
  // Without a store, normalize_objects logs no object errors and turns each reference into the
  // plain attribute. The store is put back before returning, whatever the result.
  object_store = nullptr;
  const int result = write_text_unknown(first, count, quiet);
  object_store = store;
  return result;
}

int reformat::write_rtf_heading(int first, int count) { return write_text_heading(first, count); }

int reformat::write_rtf_paragraph(int first, int count) {
  const rt_element_s* element = rtw::element_of(this, first);
  if (!element) return write_rtf_unknown(first, count, 0);
  // The group opens on a line of its own, whatever was written before.
  if (const int result = write_buffer_conditional_line_end(); result < 0) return result;
  if (const int result = write_buffer("{", 1); result < 0) return result;
  // Always reflowed, to the element's right margin (the option's when unset).
  const int saved_margin = options.reflow_right_margin;
  const int saved_tags = options.add_edgar_tags;
  // write_text_paragraph does not reflow when the option is 0, so a margin is set for this call:
  // the element's own or else 80.
  if (options.reflow_right_margin == 0) options.reflow_right_margin = element->value_4 > 0 ? element->value_4 : 80;
  options.add_edgar_tags = 0;
  const int result = write_text_paragraph(first, count);
  // Both options are put back before the result is looked at, so a failed paragraph does not
  // change the settings for later units.
  options.reflow_right_margin = saved_margin;
  options.add_edgar_tags = saved_tags;
  if (result < 0) return result;
  if (const int closed = write_buffer("\\par}", 5); closed < 0) return closed;
  return write_buffer_line_end();
}

int reformat::write_rtf_table_raw(int first, int count) {
  const int saved_tags = options.add_edgar_tags;
  // write_rtf has already switched the tags off. Doing it here as well keeps revision tags out
  // when this method is called directly.
  options.add_edgar_tags = 0;
  const int result = write_text_table_raw(first, count);
  options.add_edgar_tags = saved_tags;
  return result;
}
