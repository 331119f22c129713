// page_image: writing finished lines as 8-bit or UTF-16 text or as records,
// the character translation of 8-bit lines with its messages, and the
// closing summary with the message list behind the records.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Font/charset/charset.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "FrameWork/Translate/conversion/page_image.h"

namespace {

// Takes rows from the grid, translates them if the stream is 8-bit, and hands each to write_line,
// which chooses between records and plain text by the stream's flags. Messages raised during
// translation are attached to attribute words before the line is written. get_summary_text belongs
// at the end, because it reports the final counts and puts the message list after what the stream
// has written.
constexpr int PI_LINE_MAX = 1999;

bool pi_rule_char(char16_t c) { return c == u'-' || c == u'='; }

// A line of spaces, "-" and "=" with at least one rule character.
bool pi_is_rule_line(const char16_t* line) {
  bool rule = false;
  for (; *line; ++line) {
    if (pi_rule_char(*line)) rule = true;
    else if (*line != u' ') return false;
  }
  return rule;
}

bool pi_same_line(const char16_t* a, const char16_t* b) {
  for (; *a && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

}  // namespace

// The translator of 8-bit output, made on first need for the stream's form.
void page_image::make_translator() {
  // The table is chosen once; later calls keep it even if the stream's flags have changed. Without
  // a stream the ANSI table is used.
  if (translator) return;
  translator = new charset;
  const bool ascii = output && (output->get_flags() & OS_ASCII);
  translator->set_font(ascii ? "UNICODE_to_ASCII" : "UNICODE_to_ANSI", -1);
}

// A negative count means all lines of the current layer. A failing line ends the loop, and the
// lines before it stay written.
int page_image::write_lines(int count) {
  if (!output || !text || !attributes) return ERROR_CONDITION;
  const bool wide = (output->get_flags() & OS_UNICODE) != 0;
  if (!wide) make_translator();
  if (count < 0) count = line_count[layer];
  count = std::min(count, page_lines);
  std::vector<char16_t> line(size_t(PI_LINE_MAX) + 2);
  std::vector<uint32_t> words(size_t(PI_LINE_MAX) + 2);
  for (int l = 0; l < count; ++l) {
    const char16_t* row = text + size_t(l) * page_width;
    const uint32_t* row_words = attributes + size_t(l) * page_width;
    int length = 0;
    // The row ends at its first null, so text behind an inner null is not written.
    while (length < page_width && length < PI_LINE_MAX && row[length] != 0) {
      line[length] = row[length];
      // Unset words become PI_PLAIN, which lets write_line leave them off the end of a record.
      words[length] = row_words[length] ? row_words[length] : PI_PLAIN;
      ++length;
    }
    line[length] = 0;
    words[length] = 0;
    if (!wide) word_add_character_error(line.data(), words.data());
    if (const int result = write_line(line.data(), words.data()); result < 0) return result;
    // Counts rows handled, including a repeated rule that write_line drops.
    ++lines_written;
  }
  return 0;
}

// Translates a line for 8-bit output in place; the line buffer holds at
// least 2000 units and attribute words.
int page_image::word_add_character_error(char16_t* line, uint32_t* line_attributes) {
  if (!line || !line_attributes) return ERROR_PARAMETER;
  const bool ascii = output && (output->get_flags() & OS_ASCII);
  // The result is built separately because one character can turn into several, which would
  // overwrite text not read yet.
  std::vector<char16_t> out;
  std::vector<uint32_t> out_words;
  int n = 0;
  for (; line[n] != 0 && out.size() < size_t(PI_LINE_MAX); ++n) {
    char16_t c = line[n];
    uint32_t word = line_attributes[n];
    if (c < 0x20) c = u'?';
    if (c > 255 || (ascii && c > 127)) {
      uint16_t replacement = u'?';
      char replacement_text[32] = {};
      char char_class = 0;
      char name[charset::DESCRIPTION_SIZE] = {};
      make_translator();
      const int found = translator->translate_char(c, &replacement, replacement_text, &char_class, name);
      // A failed lookup is treated like class N: an error message, with the question mark set
      // above as replacement.
      if (found < 0) char_class = 'N';
      // Class E passes without a message and uses the single replacement character, even if a
      // replacement text exists. Class A is silent too, but its text is used.
      if (char_class != 'E') {
        char described[charset::DESCRIPTION_SIZE + 48];
        if (name[0]) std::snprintf(described, sizeof described, "%d (U+%04X, %s)", int(c), unsigned(c), name);
        else std::snprintf(described, sizeof described, "%d (U+%04X)", int(c), unsigned(c));
        if (char_class == 'N') {
          // The message gets the address of the local word, so it has to be added before that word
          // is stored with the output characters.
          add_cell_message(&word, PI_LEVEL_ERROR, "Character %s was not translated.", described);
        } else if (char_class == 'P') {
          add_cell_message(&word, PI_LEVEL_WARNING, "Character %s was poorly translated.", described);
        } else if (char_class != 'A') {
          mb::internal("page_image::word_add_character_error", 1, ERROR_CONDITION);
        }
      }
      if (replacement_text[0] && char_class != 'E') {
        // Each character of the replacement text carries the attribute word of the one it
        // replaces.
        for (const char* t = replacement_text; *t && out.size() < size_t(PI_LINE_MAX); ++t) {
          out.push_back(char16_t(uint8_t(*t)));
          out_words.push_back(word);
        }
        continue;
      }
      if (char_class == 'N' && c <= 255) {
        // an ASCII output keeps the character's own value
      } else {
        c = replacement ? char16_t(replacement) : u'?';
      }
      if (c > 255) c = u'?';
    }
    out.push_back(c);
    out_words.push_back(word);
  }
  // A translation longer than a line is cut; the rest is reported at the
  // line's last cell.
  if (line[n] != 0 && !out_words.empty()) {
    std::u16string rest;
    for (int k = n; line[k] != 0; ++k) rest += line[k];
    char quoted[40] = {};
    xString::trail_off(rest.c_str(), quoted, 32);
    add_cell_message(&out_words.back(), PI_LEVEL_ERROR, "Write passed page margin \"%s\"", quoted);
  }
  std::copy(out.begin(), out.end(), line);
  std::copy(out_words.begin(), out_words.end(), line_attributes);
  // At most 1999 characters and the null are stored, which is why the buffers need 2000 places.
  line[out.size()] = 0;
  line_attributes[out.size()] = 0;
  return 0;
}

int page_image::write_line(const char16_t* line, const uint32_t* line_attributes) {
  if (!output || !line) return ERROR_CONDITION;
  if (output_flags & PI_DROP_REPEATED_RULE) {
    // The test for an empty rule_line keeps blank lines from counting as repeats of nothing.
    const bool repeated = rule_line[0] != 0 && pi_same_line(line, rule_line);
    // Clearing the memory on every call means only a directly following line can be dropped. Of
    // three equal rules in a row the first and third are written, and the second is not.
    rule_line[0] = 0;
    if (repeated) return 0;
    if (pi_is_rule_line(line)) {
      int n = 0;
      for (; line[n] && n < PI_RULE_SIZE - 1; ++n) rule_line[n] = line[n];
      rule_line[n] = 0;
    }
  }
  int length = 0;
  while (line[length] != 0) ++length;
  const uint32_t stream_flags = output->get_flags();
  const bool records = (stream_flags & OS_QVX_HEADER) != 0;
  // Plain words at the end are left out of the record, so a line without special attributes stores
  // none.
  int word_count = length;
  if (line_attributes)
    while (word_count > 0 && line_attributes[word_count - 1] == PI_PLAIN) --word_count;
  int result = 0;
  if (stream_flags & OS_UNICODE) {
    // A record carries its own length, so no line end is added; plain text gets a carriage return
    // even for an empty line.
    if (records) return output->put_record(line, length, line_attributes, word_count, nullptr, 0);
    if (length > 0) result = output->put_string(line, length);
    return result < 0 ? result : output->put_string(u"\r", 1);
  }
  std::vector<char> narrow(size_t(length) + 1);
  unicode::unicode_to_ansi(line, narrow.data(), length + 1);
  if (records) return output->put_record(narrow.data(), length, line_attributes, word_count, nullptr, 0);
  if (length > 0) result = output->put_string(narrow.data(), length);
  // The carriage return goes through the stream's line-end translation.
  return result < 0 ? result : output->put_string("\r", 1);
}

// Adds a message such as "One Warning, 3 Errors." and, for a stream with a record header,
// completes the file. The text is built before the message is added, so the counts do not depend
// on it.
int page_image::get_summary_text() {
  char summary[64];
  if (warnings == 0) strcpy(summary, "No Warnings, ");
  else if (warnings == 1) strcpy(summary, "One Warning, ");
  else std::snprintf(summary, sizeof summary, "%u Warnings, ", warnings);
  const size_t used = strlen(summary);
  if (errors == 0) strcpy(summary + used, "No Errors.");
  else if (errors == 1) strcpy(summary + used, "One Error.");
  else std::snprintf(summary + used, sizeof summary - used, "%u Errors.", errors);
  // Added before the list is written below, so the summary is part of it. It belongs to no cell,
  // hence the null word.
  if (const int result = add_cell_message(nullptr, PI_LEVEL_SUMMARY | PI_LEVEL_INFORMATION, "%s", summary);
      result < 0)
    return result;
  if (!output || !(output->get_flags() & OS_QVX_HEADER)) return 0;
  md_qvx_header_s header{};
  // The header is read first so that setting one field keeps the others.
  if (const int result = output->get_qvx_header(&header); result < 0) return result;
  int position = 0;
  if (const int result = output->get_position(&position); result < 0) return result;
  // The position is taken before the messages are written, so it marks the end of the stream's own
  // output.
  header.reserved_b = uint32_t(position);
  if (const int result = output->set_qvx_header(&header); result < 0) return result;
  // The message list goes straight to the file handle, past the stream's buffer, so buffered
  // records must reach the file first.
  if (const int result = output->flush(); result < 0) return result;
  const HANDLE file = output->get_file();
  if (file == INVALID_HANDLE_VALUE) return 0;  // a stream in memory keeps its records only
  return messages.write_to_file(file);
}
