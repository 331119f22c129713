// Inside the reformatting engine's writers: the helpers the text writer and
// the HTML writer share (units of the element table, reading and translating
// one line, the output line buffer and the word pool).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class reformat;
struct rt_element_s;

namespace reformat_writer {

// Reader and translation modes: unrecognised text and rules, paragraphs,
// headings, and the two table modes, in which deleted characters keep their
// columns as spaces.
constexpr int TEXT_MODE_PLAIN = 0, TEXT_MODE_PARAGRAPH = 1, TEXT_MODE_HEADING = 2, TEXT_MODE_TABLE = 3,
              TEXT_MODE_TABLE_2 = 4;

inline bool is_table_mode(int mode) { return mode == TEXT_MODE_TABLE || mode == TEXT_MODE_TABLE_2; }
// A document attribute of a character, not a reference to an object.
inline bool is_attribute_plain_text(uint32_t attribute) { return (attribute & 0x80000000u) == 0; }
inline bool is_space_byte(char c) {
  return c == ' ' || c == '\t' || c == '\b' || c == '\n' || c == '\f' || c == '\r';
}
char16_t upper_letter(char16_t c);
char16_t lower_letter(char16_t c);
// Text put into an HTML message: the markup characters as references.
std::string as_message_text(const std::string& text);
void ensure_work_buffers(reformat* engine);
// Sizes an empty output pool once for what the writer will put in it: the
// analysed text's bytes by `percent`, so the pool is not copied as it grows.
void reserve_output_room(reformat* engine, int percent);

// The line after the unit that starts at `line` (the next line with another
// element or letter); the element of a line (null: none); blank lines.
int unit_end(const reformat* engine, int line);
const rt_element_s* element_of(const reformat* engine, int line);
bool line_is_blank(const reformat* engine, int line);
// The empty lines after a paragraph, heading or rule: one with the Single
// Line Paragraph option, else the element's own count.
int blank_lines_after(const reformat* engine, int count);

// The output line buffer (out_text and out_attributes).
// The next word of the word reader's lines as a span [*start, *end) of the
// translated line: 0, ERROR_EOD, or the error of a read.
int next_reader_span(reformat* engine, int* start, int* end);
void out_put(reformat* engine, char c, uint32_t attribute);
void out_pad_to(reformat* engine, int column);
// The buffer as one line of the pool: messages placed, trailing blanks cut
// when asked (reflowed lines; copied lines stay as they were), the line end
// written; the buffer emptied.
int out_flush_line(reformat* engine, bool trim);
// Aligns the buffer between two shown columns (xString::align_string types).
void out_align(reformat* engine, int start, int end, int type);
void out_put_translated(reformat* engine, int length);
void out_put_pool_word(reformat* engine, int start, int length);
int write_empty_lines(reformat* engine, int count);
int write_text_line(reformat* engine, const char* text);

// Reads one line of the range and translates it in a mode into
// translated_line (the underline of table modes into *underline when
// given): the translated length, or an error.
int read_translated_line(reformat* engine, int line, int mode, std::vector<char>* underline);
int put_utf8(char* text, uint32_t* attributes, int at, int limit, uint32_t code);
// The columns a text shows (UTF-8 continuation bytes take none).
int shown_width(const reformat* engine, const char* text, int length);
// The next word of the word pool after *position: its start and length.
bool next_pool_word(const reformat* engine, int* position, int* start, int* length);

// Progress of a writer: its phase, then the share of lines written.
void text_writer_progress_phase(reformat* engine, const char* text);
void text_writer_progress(reformat* engine, int line, int count, int* last);
// The character-set translator of a text run: ASCII or ANSI by the option,
// none in the no-translation mode.
int text_writer_translator(reformat* engine);

}  // namespace reformat_writer
