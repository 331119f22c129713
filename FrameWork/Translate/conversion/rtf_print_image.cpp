// RTF to print image: the converter's start and end, the token loop with
// its dispatch by word group, destinations, the group stack and the
// converter's messages.
#include "FrameWork/Translate/conversion/rtf_print_image.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Font/charset/charset.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/ui/color_palette.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Translate/conversion/rtf_print_image_messages.h"
#include "FrameWork/Translate/conversion/rtf_print_image_words.h"

namespace {

// This is only the starting capacity of the group stack; the vector grows past it, up to the limit
// kept by open_group.
constexpr int RPI_FIRST_STATES = 20;

// The loop stops when either string ends, so the last comparison is true only if both ended
// together: "\clw" against "\clwWidth" is false. The casts matter because std::tolower is
// undefined for negative char values.
bool rpi_equal_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

}  // namespace

// Value-initialisation sets every option not named here to 0. Horizontal scaling 3 selects a
// character width of 85 in char_width().
rpi_options_s rpi_default_options() {
  rpi_options_s options{};
  options.horizontal_scaling = 3;
  options.vertical_scaling = 3;
  options.right_align_to_decimal = 1;
  options.default_page_width = xString::PT_IN | 60000;  // 6 inches, as the option store keeps it
  options.page_depth_pad_lines = 60;
  options.add_soft_page_breaks = 1;
  return options;
}

// Each buffer gets one element more than RPI_LINE_SIZE, so a full line still has room for a
// terminating zero.
rtf_to_print_image::rtf_to_print_image() {
  for (int n = 0; n < PI_LAYER_COUNT; ++n) {
    lines[n].assign(RPI_LINE_SIZE + 1, 0);
    line_attributes[n].assign(RPI_LINE_SIZE + 1, 0);
    tab_text[n].assign(RPI_LINE_SIZE + 1, 0);
    tab_attributes[n].assign(RPI_LINE_SIZE + 1, 0);
  }
}

rtf_to_print_image::~rtf_to_print_image() = default;

// Gives the width of one character column in twips. At the default scaling a line of 132 columns
// is 85 * 132 = 11220 twips. It seeds the first state only; each group copies the value from the
// one around it.
int rtf_to_print_image::char_width() const {
  switch (options.horizontal_scaling) {
    case 1: return 150;
    case 2: return 120;
    case 0:
    case 3: return 85;
    case 4: return 65;
    case 5: return 50;
    default: return 90;
  }
}

// The table entry for the id may start with a kind letter and a bar, which set the level and the
// prefix: "W|text" goes out as "Warning: text" at warning level. An entry without a bar is used
// whole at level 0, and an unknown id adds nothing and returns 0. The arguments must match the
// conversions in the entry.
int rtf_to_print_image::add_message(int id, ...) {
  const char* entry = rpi_messages::text(id);
  if (!entry) return 0;
  uint32_t level = 0;
  const char* prefix = "";
  const char* body = entry;
  // Testing entry[0] first keeps an empty entry from being read past its terminator.
  if (entry[0] && entry[1] == '|') {
    body = entry + 2;
    switch (entry[0]) {
      case 'A': level = PI_LEVEL_ADVISORY, prefix = "Advisory: "; break;
      case 'E': level = PI_LEVEL_ERROR, prefix = "Error: "; break;
      case 'W': level = PI_LEVEL_WARNING, prefix = "Warning: "; break;
      case 'I': level = PI_LEVEL_INFORMATION; break;
      default: break;
    }
  }
  char formatted[RPI_MESSAGE_SIZE];
  va_list arguments;
  va_start(arguments, id);
  vsnprintf(formatted, sizeof formatted, body, arguments);
  va_end(arguments);
  // The finished text goes through "%s%s", so a percent sign that came in with the document's own
  // words is not taken for a conversion.
  return image.add_message(level, "%s%s", prefix, formatted);
}

// Holds one message until add_pending_message() hands it on. The kind letter and bar stay in the
// buffer, a later message replaces an earlier one, and an unknown id leaves the buffer as it was.
// The result is 0 in every case, so handlers can return this call directly to mean "go on".
int rtf_to_print_image::set_pending_message(int id, ...) {
  const char* entry = rpi_messages::text(id);
  if (!entry) return 0;
  va_list arguments;
  va_start(arguments, id);
  vsnprintf(pending_message, sizeof pending_message, entry, arguments);
  va_end(arguments);
  return 0;
}

// The message waiting for the next word, at its kind's level.
int rtf_to_print_image::add_pending_message() {
  if (!pending_message[0]) return 0;
  const char kind = pending_message[0];
  const char* body = pending_message[1] == '|' ? pending_message + 2 : pending_message;
  uint32_t level = 0;
  switch (kind) {
    case 'A': level = PI_LEVEL_ADVISORY; break;
    case 'E': level = PI_LEVEL_ERROR; break;
    case 'W': level = PI_LEVEL_WARNING; break;
    default:
      // Information entries have no case in this switch, unlike in add_message(), so an id given
      // to set_pending_message() needs an entry of kind A, E or W. Other kinds are reported as an
      // internal error and dropped.
      mb::internal("rtf_to_print_image::word_add_pending_error", 1, ERROR_CONDITION);
      pending_message[0] = 0;
      return 0;
  }
  const int result = image.add_message(level, "%s", body);
  // Cleared whatever add_message() returned, so that one pending message is handed on once.
  pending_message[0] = 0;
  return result;
}

// Switches the translator to a font's own table; the state's charset
// becomes -1 when there is none.
int rtf_to_print_image::set_font_translation(int font_index) {
  if (font_index < 0 || font_index >= int(reader->fonts.size())) return 0;
  const rtf_font_s& font = reader->fonts[size_t(font_index)];
  // Fonts with these two charsets leave the translator on the table it already has.
  if (font.charset == 0 || font.charset == 77) return 0;
  // A font without a table is not an error for the caller: the charset of -1 in the current state
  // records it and the result is still 0.
  if (translator->set_font(font.name, font.charset) < 0) state().font_charset = -1;
  return 0;
}

// Runs the whole conversion. The handlers called from the token loop share one convention: a
// negative result aborts and is returned as it is, 0 goes on, and 1 ends the input early but still
// writes out what has been gathered. A new handler must not let some other call's positive result
// through by accident.
int rtf_to_print_image::stream_to_print_image(const char* title) {
  // 1. The reader.
  reader = std::make_unique<rtf_support>();
  if (const int result = reader->create(input); result < 0) return result;
  if (const int result = reader->load_control_words(); result < 0) return result;
  // 2. The image.
  if (const int result = image.initialize(); result < 0) return result;
  image.output_flags |= PI_DROP_REPEATED_RULE;
  image.output = output;
  // 3. The title.
  if (title && *title) image.add_message(PI_LEVEL_TITLE | PI_LEVEL_INFORMATION, "%s", title);
  image.indent += 5;
  // 4. Palette and the first state.
  unsigned long standard[16] = {};
  // The palette is loaded into unsigned long, whose size differs between platforms, and then
  // narrowed entry by entry to 32 bits.
  color_palette::load_html_16_color_palette(standard);
  for (int n = 0; n < 16; ++n) palette[n] = uint32_t(standard[n]);
  states.clear();
  states.reserve(RPI_FIRST_STATES);
  // This bottom record is never popped by group_close() or close_group_record(), so state() stays
  // valid however many closing braces the input has.
  states.emplace_back();
  state().char_width = char_width();
  state().width_twips = state().char_width * 132;
  // 5. The translator.
  translator = std::make_unique<charset>();
  translator->set_font("ANSI_to_UNICODE", -1);
  // 6. Layer 0.
  if (const int result = image.set_buffer_pointers(0); result < 0) return result;
  image.layer = 0;
  image.page_started = image.page_number = image.section_page_number = image.section_start = 1;
  // A size of 0 turns the progress display off below, which also keeps the percentage from
  // dividing by zero.
  int input_size = 0;
  if (input) input->get_size(&input_size);

  int last_percent = -1;
  for (int tokens = 0;; ++tokens) {
    // A negative result here is taken as the end of the tokens, not as a failure, so the last page
    // is still written.
    if (reader->get_token() < 0) break;
    if (progress_window && input_size > 0 && (tokens & 255) == 0) {
      // The product is formed in double because position * 100 would overflow a 32-bit int from
      // about 21 million bytes on. Position 50000 in an input of 200000 gives 25. The display is
      // updated only when the whole percentage changes, and it is looked at once in 256 tokens.
      const int percent = int(double(reader->token_position()) * 100.0 / double(input_size));
      if (percent != last_percent) {
        last_percent = percent;
        if (const int result = progress_window->update(percent); result < 0) return result;
      }
    }
    int result = 0;
    switch (reader->kind) {
      case RTF_TOKEN_CONTROL:
        if (reader->flags & (RTF_TF_MALFORMED_CONTROL | RTF_TF_UNKNOWN_WORD | RTF_TF_MALFORMED_PARAMETER)) {
          result = handle_malformed_control();
          if (result == 1) goto end_of_input;  // a severe reader failure
        } else {
          result = dispatch_control();
          if (result == 1) goto end_of_input;
          // Some handlers, such as process_field() and picture_omitted(), read through the closing
          // brace of their own group. If that brace is still the current token, the state stack
          // has not seen it yet, so the group is closed here. skip_destination() closes its group
          // itself and clears the kind to avoid a second close.
          if (result >= 0 && reader->kind == RTF_TOKEN_GROUP_CLOSE) result = group_close();
        }
        break;
      case RTF_TOKEN_TEXT:
        result = handle_text_token();
        if (result == 1) goto end_of_input;
        break;
      case RTF_TOKEN_SPACE: result = word_add(); break;
      case RTF_TOKEN_GROUP_OPEN: open_group(); break;
      case RTF_TOKEN_GROUP_CLOSE: result = group_close(); break;
      default: mb::internal("rtf_in::stream_to_txc", 1, ERROR_CONDITION); return ERROR_CONDITION;
    }
    if (result < 0) return result;
  }
// Both the end of the tokens and a handler's result of 1 arrive here, so input that stops in the
// middle still gets its last lines written.
end_of_input:
  // A header or footer group left open by the input ends here.
  while (states.size() > 1 && state().layer != 0)
    if (const int result = group_close(); result < 0) return result;
  if (flags & RPI_HARD_PAGE) {
    if (const int result = page_end(false); result < 0) return result;
  } else {
    if (const int result = line_end(1); result < 0) return result;
    if (const int result = image.write_lines(state().line); result < 0) return result;
    image.clear_page();
    state().line = 0;
  }
  return image.get_summary_text();
}

// A malformed or unknown word: a known word in other letter case is read
// again in its own spelling, others are split or reported. 1 ends the loop.
int rtf_to_print_image::handle_malformed_control() {
  // The buffer is zero-filled and the copy stops at 63 characters, so it is always terminated. It
  // takes the backslash and the letters after it but not the parameter.
  char word_text[64] = {};
  int n = 0;
  word_text[n++] = reader->text[0];
  while (n < 63 && std::isalpha(static_cast<unsigned char>(reader->text[n]))) {
    word_text[n] = reader->text[n];
    ++n;
  }
  for (const char* listed : {"\\clftsWidth", "\\clwWidth"}) {
    // Read again only in another spelling: a listed word that is still
    // malformed (its parameter, say) would come back for ever.
    if (!rpi_equal_no_case(word_text, listed) || strcmp(word_text, listed) == 0) continue;
    // The two spellings have the same length, so the replacement leaves the parameter alone:
    // "\CLWWIDTH1200" goes back as "\clwWidth1200" and is then read as a known word.
    std::string again(reader->text, size_t(reader->length));
    again.replace(0, strlen(listed), listed);
    reader->inject_text(again.c_str(), int(again.size()));
    return 0;
  }
  // Token and flags are copied before the split, which works on the reader's own token; the
  // messages below quote them as they first stood.
  const std::string token(reader->text, size_t(reader->length));
  const uint32_t token_flags = reader->flags;
  const int split = reader->split_control_word();
  // Seen as unsigned, negative codes with both top bits set count as severe: -1 is 0xFFFFFFFF and
  // ends the loop, while 0x80000001 stays below the bound and is only reported.
  if (split < 0 && uint32_t(split) >= 0xC0000000u) return 1;
  // For these two results the split code is itself the message id.
  if (split == RTF_SPLIT_WORD || split == RTF_SPLIT_GRAVE) return add_message(split, token.c_str());
  if (split < 0) return add_message(5000, token.c_str(), unsigned(token_flags & 0xFFFF));
  return 0;
}

int rtf_to_print_image::handle_text_token() {
  if (options.add_soft_page_breaks == 1 && strcmp(reader->text, "##soft-page##") == 0) {
    // Noted before paragraph_end() runs, so that it tells whether text stood on the page ahead of
    // the break, whatever that call does to the flags.
    const bool had_text = (flags & RPI_TEXT_ON_BODY) != 0;
    if (const int result = paragraph_end(rpi_words().page); result < 0) return result;
    if (had_text) flags |= RPI_NO_FIRST_INDENT;
    if (reader->get_token() < 0) return 1;
    // One space after the marker is swallowed with it, so the new page does not start with a
    // blank.
    if (reader->kind == RTF_TOKEN_SPACE || (reader->kind == RTF_TOKEN_TEXT && reader->text[0] == ' ')) return 0;
    // Text after the marker is handed on as text; a brace or a word is read again.
    if (reader->kind == RTF_TOKEN_TEXT) return word_add();
    return reinject_token();
  }
  if (pending_text[0]) {
    std::string combined = std::string(pending_text) + std::string(reader->text, size_t(reader->length));
    // Cleared before the joined text is put back. The text comes through this method again when it
    // is read, and a prefix still waiting would be added once more each time. A pending "ab"
    // before "cd" is read again as "abcd".
    pending_text[0] = 0;
    return reader->inject_text(combined.c_str(), int(combined.size()));
  }
  return word_add();
}

// Puts the current token back in front of the input, to be read again.
int rtf_to_print_image::reinject_token() {
  std::string again(reader->text, size_t(reader->length));
  if (reader->kind == RTF_TOKEN_GROUP_OPEN) again = "{";
  if (reader->kind == RTF_TOKEN_GROUP_CLOSE) again = "}";
  // The space that ended the control word was already consumed. Without it the word would run into
  // what follows: "\b" before "x" would be read as "\bx".
  if (reader->kind == RTF_TOKEN_CONTROL && (reader->flags & RTF_TF_DELIMITER_CONSUMED)) again += ' ';
  if (again.empty()) return 0;
  const int result = reader->inject_text(again.c_str(), int(again.size()));
  return result < 0 ? result : 0;
}

// A starred destination: \shppict is read on; any other is skipped whole
// and its group closed without restoring anything but the layer's buffers.
int rtf_to_print_image::skip_destination() {
  if (reader->get_token() < 0) return 1;
  // Returning 0 here leaves the group open, and its contents pass through the token loop like
  // ordinary input.
  if (reader->kind == RTF_TOKEN_CONTROL && reader->code == rpi_words().shppict) return 0;
  if (reader->kind != RTF_TOKEN_GROUP_CLOSE) {
    int depth = reader->kind == RTF_TOKEN_GROUP_OPEN ? 1 : 0;
    for (;;) {
      if (reader->get_token() < 0) return 1;
      if (reader->kind == RTF_TOKEN_GROUP_OPEN) ++depth;
      // The depth is compared before it is lowered. In "{\*\foo {a} b}" the inner open raises it
      // to 1, the first close finds 1 and leaves 0, and the second finds 0 and ends the skip.
      if (reader->kind == RTF_TOKEN_GROUP_CLOSE && depth-- == 0) break;
    }
  }
  // The inner record is dropped, with none of the carrying over done by group_close(). From here
  // on state() is the enclosing group, and the buffers and layer are set from it.
  close_group_record();
  image.set_buffer_pointers(state().layer);
  image.layer = state().layer;
  reader->kind = RTF_TOKEN_NONE;  // the close is taken
  return 0;
}

namespace {

constexpr size_t RPI_FIELD_SIZE = 0x10000;
// A result is read again whole (a table of contents can be large); the cap
// only bounds memory on hostile input.
constexpr size_t RPI_FIELD_RESULT_SIZE = size_t(16) << 20;
constexpr size_t RPI_PLAIN_RESULT_SIZE = 63;

// Lowers ASCII letters only, whatever the locale. It works on a copy, so callers keep the original
// spelling for their messages.
std::string rpi_lower(std::string text) {
  for (char& c : text) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// Appends as much as fits and silently drops the rest. With 65530 characters held and a limit of
// 65536, a text of 10 adds 6. The size test comes first so that the subtraction cannot wrap
// around.
void rpi_field_append(std::string& to, const char* text, size_t length, size_t limit = RPI_FIELD_SIZE) {
  if (to.size() < limit) to.append(text, std::min(length, limit - to.size()));
}

}  // namespace

// Field text goes in as 8-bit text, widened, outside the font's table.
int rtf_to_print_image::field_text_add(const std::string& text) {
  std::vector<char16_t> wide(text.size() + 1, 0);
  unicode::ansi_to_unicode(text.c_str(), wide.data(), int(wide.size()));
  const int32_t charset_kept = state().font_charset;
  state().font_charset = 0;
  const int result = text_add(wide.data());
  state().font_charset = charset_kept;
  // Positive results become 0 because a 1 passed up from here would tell the token loop to end the
  // input.
  return result < 0 ? result : 0;
}

// A field, read to its group's end: its instruction names the kind, and the
// kind decides whether the result is read again as RTF, shown as plain
// text, or replaced by a placeholder.
int rtf_to_print_image::process_field() {
  const rpi_words_s& w = rpi_words();
  std::string instruction, result_rtf, plain, instruction_words, result_words;
  int result_word_count = 0;
  bool dirty = false;
  int check_state = -1;  // no \ffres: unknown
  int part = 0;  // 1 instruction, 2 result
  // The depth at which the current part's keyword stood; a close that goes below it ends the part.
  // In "{\field{\*\fldinst PAGE}{\fldrslt 3}}" reading starts after \field at depth 0. Each part
  // opens at depth 1 and ends as the depth returns to 0, and the last brace, met at depth 0, ends
  // the field.
  int part_depth = 0;
  for (int depth = 0;;) {
    if (reader->get_token() < 0) return 1;
    const bool consumed = (reader->flags & RTF_TF_DELIMITER_CONSUMED) != 0;
    const size_t length = size_t(std::max(reader->length, 0));
    if (reader->kind == RTF_TOKEN_GROUP_OPEN) {
      ++depth;
      // Braces inside the result are kept so that its nesting is the same when it is read again.
      // The braces around the result itself are left out: the opening one comes before the part
      // starts, and the closing one ends it.
      if (part == 2) rpi_field_append(result_rtf, "{", 1, RPI_FIELD_RESULT_SIZE);
      continue;
    }
    if (reader->kind == RTF_TOKEN_GROUP_CLOSE) {
      if (depth-- == 0) break;
      if (part != 0 && depth < part_depth) part = 0;
      else if (part == 2) rpi_field_append(result_rtf, "}", 1, RPI_FIELD_RESULT_SIZE);
      continue;
    }
    if (reader->kind == RTF_TOKEN_CONTROL) {
      const uint32_t code = reader->code;
      if (code == w.bkmkstart || code == w.bkmkend) {
        // The token after a bookmark word is its name, which is swallowed so that it enters
        // neither the instruction nor the result. If a brace stands there instead, it must still
        // count towards the depth.
        if (reader->get_token() < 0) return 1;
        if (reader->kind == RTF_TOKEN_GROUP_CLOSE && depth-- == 0) break;
        continue;
      }
      if (code == w.flddirty) dirty = true;
      else if (code == w.ffres) check_state = reader->parameter == RTF_NO_PARAMETER ? 0 : reader->parameter;
      else if ((code == w.fldinst || code == w.fldrslt) && part == 0) {
        // A part can start only when none is open. The words of a field nested in the result are
        // therefore copied with the rest of its RTF, and that field is processed when the result
        // is read again.
        part = code == w.fldinst ? 1 : 2;
        part_depth = depth;
      } else if (part == 1 && strcmp(reader->text, "\\\\") == 0) {
        // An escaped backslash in the instruction becomes a single one, so switches appear below
        // as "\h" or "\*".
        rpi_field_append(instruction, "\\", 1);
      } else if (part == 2) {
        rpi_field_append(result_rtf, reader->text, length, RPI_FIELD_RESULT_SIZE);
        // The consumed delimiter is put back, as a control word would otherwise merge with the
        // text after it on the second reading.
        if (consumed) rpi_field_append(result_rtf, " ", 1, RPI_FIELD_RESULT_SIZE);
      }
      continue;
    }
    // Text and spaces.
    if (part == 0) continue;
    std::string& to = part == 1 ? instruction : result_rtf;
    const size_t limit = part == 1 ? RPI_FIELD_SIZE : RPI_FIELD_RESULT_SIZE;
    rpi_field_append(to, reader->text, length, limit);
    if (consumed) rpi_field_append(to, " ", 1, limit);
    if (part == 2 && plain.size() < RPI_PLAIN_RESULT_SIZE) plain.append(reader->text, length);
    if (reader->kind == RTF_TOKEN_TEXT) {
      std::string& words = part == 1 ? instruction_words : result_words;
      // Joins text tokens with single spaces, so the words and the count below go by tokens and
      // not by the spacing of the input.
      if (words.size() < RPI_FIELD_SIZE) words.append(words.empty() ? "" : " ").append(reader->text, length);
      if (part == 2) ++result_word_count;
    }
  }
  // A plain result longer than its buffer is cut, said with the field's
  // kind where the result is used, and the conversion goes on.
  const bool plain_cut = plain.size() >= RPI_PLAIN_RESULT_SIZE;
  // A plain result of 62 characters is kept whole; from 63 on it is cut to 62 and marked as cut.
  if (plain_cut) plain.resize(RPI_PLAIN_RESULT_SIZE - 1);
  const size_t start = instruction.find_first_not_of(' ');
  // When no space follows the keyword, find() gives npos, and the length is then larger than the
  // rest, so substr() runs to the end. " PAGE \* ROMAN" gives "PAGE".
  const std::string first =
      start == std::string::npos ? "" : instruction.substr(start, instruction.find(' ', start) - start);
  const std::string kind = rpi_lower(first);
  auto inject = [&]() -> int {
    if (result_rtf.empty()) return 0;
    // The result goes in front of the remaining input, where the token loop reads it with its own
    // fonts and formatting.
    const int result = reader->inject_text(result_rtf.c_str(), int(result_rtf.size()));
    return result < 0 ? result : 0;
  };
  // Shows the unformatted result if it holds more than spaces, otherwise the given substitute.
  // Each message set here replaces one that is already pending.
  auto plain_or = [&](const char* empty_text, bool report_empty) -> int {
    if (plain.find_first_not_of(' ') != std::string::npos) {
      if (plain_cut) set_pending_message(5048, first.c_str());
      return field_text_add(plain);
    }
    if (report_empty) set_pending_message(5042, first.c_str());
    return field_text_add(empty_text);
  };
  if (kind.empty()) return inject();
  if (kind[0] == '=') {
    if (dirty) set_pending_message(5049, instruction.c_str());
    return inject();
  }
  const uint32_t code = rtf_support::code_of(kind.c_str());
  if (code == 0) {
    set_pending_message(5041, first.c_str());
    return inject();
  }
  // Only words of group 11 reach the kinds below. A keyword that is known as some other control
  // word is shown by its plain result.
  if (rtf_code_group(code) != 11) return plain_or("<ERROR>", true);
  const int layer = state().layer;
  if (kind == "page") {
    // Only layers 2 to 7 get a live page number; elsewhere the number stored in the result is
    // shown.
    if (layer < 2 || layer > 7) return plain_or("[PG NUMBER]", true);
    char16_t style = 0;
    if (rpi_lower(instruction).find("arabicdash") != std::string::npos) style = 1;
    else if (instruction.find("ALPHABETIC") != std::string::npos) style = 2;
    else if (instruction.find("alphabetic") != std::string::npos) style = 3;
    else if (instruction.find("ROMAN") != std::string::npos) style = 4;
    else if (instruction.find("roman") != std::string::npos) style = 5;
    // A single private-use character carries the number style in its low digits: "ROMAN" is style
    // 4 and gives 0xF304. The charset is set to 0 around text_add() so that the font's table does
    // not translate it.
    const char16_t placeholder[2] = {char16_t(0xF300 + style), 0};
    const int32_t charset_kept = state().font_charset;
    state().font_charset = 0;
    const int result = text_add(placeholder);
    state().font_charset = charset_kept;
    return result < 0 ? result : 0;
  }
  if (kind == "formcheckbox") {
    if (check_state == 0) return field_text_add("[ ]");
    if (check_state == 1) return field_text_add("[X]");
    // Reached with -1 when the field had no \ffres, and with any value other than 0 and 1.
    set_pending_message(5052, check_state);
    return field_text_add("[?]");
  }
  if (kind == "mergefield") {
    std::string name = instruction_words;
    // The first word is the keyword and the rest is the name: "MERGEFIELD City" gives "City", and
    // a keyword alone gives an empty name.
    if (const size_t space = name.find(' '); space != std::string::npos) name = name.substr(space + 1);
    else name.clear();
    // At most one of the three messages is set, in this order of preference, and the result is
    // read again in every case.
    if (result_rtf.find("\\'ab") != std::string::npos && result_rtf.find("\\'bb") != std::string::npos)
      set_pending_message(5051, name.c_str());
    else if (result_word_count == 0) set_pending_message(5042, first.c_str());
    else if (dirty) set_pending_message(5050, name.c_str(), result_words.c_str());
    return inject();
  }
  static const char* const plain_kinds[] = {"autonum", "autonumlgl", "autonumout", "ftnref", "glossary", "listnum",
                                            "refnum", "revnum", "section", "sectionpages"};
  for (const char* k : plain_kinds)
    if (kind == k) return plain_or("<ERROR>", true);
  if (kind == "advance") return set_pending_message(5042, first.c_str());
  if (kind == "barcode") {
    // Set here, with reporting turned off in the call below. A result that had to be cut still
    // replaces this message with its own.
    set_pending_message(5042, first.c_str());
    return plain_or("[BARCODE]", false);
  }
  if (kind == "data") return set_pending_message(5044, first.c_str());
  if (kind == "import" || kind == "include") {
    if (plain.find_first_not_of(' ') != std::string::npos) {
      if (plain_cut) set_pending_message(5048, first.c_str());
      return field_text_add(plain);
    }
    set_pending_message(5043, first.c_str());
    return field_text_add("[IMPORT OMITTED]");
  }
  if (kind == "includepicture") {
    set_pending_message(5045, first.c_str());
    return field_text_add("[GRAPHIC OMITTED]");
  }
  if (kind == "includetext") {
    // The test is on the RTF and not on the plain text, so a result made up only of control words
    // counts as present.
    if (result_rtf.find_first_not_of(' ') == std::string::npos) {
      set_pending_message(5046, instruction.substr(0, 64).c_str());
      return field_text_add("[TEXT OMITTED]");
    }
    if (dirty) set_pending_message(5049, first.c_str());
    return inject();
  }
  if (kind == "link") {
    set_pending_message(5047, first.c_str());
    return field_text_add("[LINKED OBJECT OMITTED]");
  }
  if (kind == "print" || kind == "ta") return 0;
  if (kind == "ref") {
    if (result_word_count == 0 || dirty) set_pending_message(5042, first.c_str());
    return inject();
  }
  static const char* const ignored_kinds[] = {"ask",  "autotextlist", "database", "fillin", "eq",     "mergerec", "mergeseq",
                                              "next", "nextif",       "rd",       "set",    "skipif", "styleref"};
  for (const char* k : ignored_kinds)
    if (kind == k) {
      set_pending_message(5042, first.c_str());
      return inject();
    }
  if (kind == "symbol") {
    std::u16string symbol;
    if (const int result = symbol_field(instruction, &symbol); result < 0) return result;
    const int32_t charset_kept = state().font_charset;
    state().font_charset = 0;
    const int result = text_add(symbol.c_str());
    state().font_charset = charset_kept;
    return result < 0 ? result : 0;
  }
  if (kind == "seq") {
    // A sequence number with the hide switch leaves nothing in the text.
    if (instruction.find("\\h") != std::string::npos || instruction.find("\\H") != std::string::npos) return 0;
    return plain_or("<ERROR>", true);
  }
  return inject();
}

// SYMBOL code [switches]: the character through the named font's table.
int rtf_to_print_image::symbol_field(const std::string& instruction, std::u16string* out) {
  std::vector<std::string> words;
  for (size_t at = 0; at < instruction.size();) {
    const size_t start = instruction.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    // find() gives npos for the last word, which min() turns into the end of the instruction.
    const size_t end = std::min(instruction.find(' ', start), instruction.size());
    words.push_back(instruction.substr(start, end - start));
    at = end;
  }
  auto bad = [&] {
    *out = u"?";
    return set_pending_message(5048, "SYMBOL");
  };
  // words[0] is the keyword.
  if (words.size() < 2) return bad();
  long code = 0;
  for (char c : words[1]) {
    // Checking the bound before each multiplication keeps the value below 655360, so it cannot
    // overflow however many digits follow. "70000" passes the loop and is refused by the range
    // test after it.
    if (c < '0' || c > '9' || code > 65535) return bad();
    code = code * 10 + (c - '0');
  }
  if (code < 1 || code > 65535) return bad();
  std::string font;
  for (size_t n = 2; n < words.size(); ++n) {
    const std::string& word = words[n];
    if (word == "\\*") break;
    if (word == "\\a" || word == "\\h" || word == "\\j" || word == "\\u") continue;
    // This switch has an argument, which is passed over with it.
    if (word == "\\s") {
      ++n;
      continue;
    }
    if (word == "\\f") {
      font.clear();
      // An unquoted or quoted name may have several words; they are gathered up to the next switch
      // and joined with single spaces.
      while (n + 1 < words.size() && words[n + 1][0] != '\\') {
        if (!font.empty()) font += ' ';
        font += words[++n];
      }
      // Cutting a long name can remove its closing quote, which is why an opening quote standing
      // alone is also taken off below.
      if (font.size() > 128) font.resize(128);
      if (font.size() >= 2 && font.front() == '"' && font.back() == '"') font = font.substr(1, font.size() - 2);
      else if (!font.empty() && font.front() == '"') font.erase(0, 1);
      continue;
    }
    if (word[0] == '\\') {
      set_pending_message(5061, word.c_str());
      continue;
    }
    return bad();
  }
  const uint16_t character = uint16_t(code);
  // The named font's table is selected for this one character only. Every way out after this point
  // must put the previous set back, or the text that follows would go through the wrong table.
  const int previous = translator->get_current_set();
  if (translator->set_font(font.c_str(), -1) < 0) {
    translator->set_current_set(previous);
    *out = std::u16string(1, char16_t(character));
    return set_pending_message(5062, font.c_str(), unsigned(character));
  }
  uint16_t unit = character;
  char alternative[32] = {};
  char status = 'E';
  char name[charset::DESCRIPTION_SIZE] = {};
  // A failed call overrides whatever status was written. Status E yields the translated character;
  // any other sets message 5063 or 5064 and uses the alternative text, or the untranslated code if
  // there is none.
  if (translator->translate_char(character, &unit, alternative, &status, name) < 0) status = 'N';
  translator->set_current_set(previous);
  if (status == 'E') {
    *out = std::u16string(1, char16_t(unit));
    return 0;
  }
  char described[300];
  // Code 183 without a name, for example, is described as "183 (U+00B7)".
  if (name[0]) std::snprintf(described, sizeof described, "%d (U+%04X, %s)", character, character, name);
  else std::snprintf(described, sizeof described, "%d (U+%04X)", character, character);
  set_pending_message(status == 'P' ? 5063 : 5064, described);
  out->clear();
  if (alternative[0])
    for (const char* a = alternative; *a; ++a) out->push_back(char16_t(uint8_t(*a)));
  else
    out->push_back(char16_t(character));
  return 0;
}

int rtf_to_print_image::dispatch_control() {
  const rpi_words_s& w = rpi_words();
  const uint32_t code = reader->code;
  // These words take no parameter, so digits right behind them belong to the text: "\tab12" is a
  // tab and then "12". A split that fails mildly falls through, and the word is handled as it
  // stands.
  if ((code == w.column || code == w.line || code == w.tab) && reader->parameter != RTF_NO_PARAMETER) {
    const std::string token(reader->text, size_t(reader->length));
    const int split = reader->split_control_word();
    if (split < 0 && uint32_t(split) >= 0xC0000000u) return 1;
    if (split >= 0) return set_pending_message(5001, token.c_str());
  }
  if (code == RTF_SYM_DESTINATION) return skip_destination();
  if (code == 0) {
    support::adm_printf("\tRTF Control Word %s not processed at %d", reader->text, reader->token_position());
    return 0;
  }
  switch (rtf_code_group(code)) {
    case 1: return document_word();
    case 2: return format_word();
    case 3: return table_word();
    case 4: return special_character();
    case 5: return 0;
    case 6: return section_word();
    case 7: return object_word();
    case 8: return border_word();
    case 9: return 0;
    case 10:
      // Fields in hidden or deleted text are not evaluated here; their groups pass through the
      // token loop. Outside such text, index entries are skipped whole.
      if (code == w.field && !state().deleted_hidden && !state().hidden) return process_field();
      if (!state().deleted_hidden && !state().hidden && code == w.xe) reader->skip_group();
      return 0;
    case 12:
    case 13: return 0;
    default: mb::internal("rtf_in::stream_to_txc", 2, ERROR_CONDITION); return ERROR_CONDITION;
  }
}

// A new group starts as a full copy of the enclosing state. Past the limit groups are only
// counted, and the matching closes lower that count before any record is popped. Adding a record
// can move the stack, so references from state() must not be held across this call.
int rtf_to_print_image::open_group() {
  if (states.size() >= RPI_STATE_LIMIT) ++flat_depth;
  else states.push_back(states.back());
  return 0;
}

// Drops the innermost record without restoring anything; false when the
// close belongs to a group read as flat or to none.
int rtf_to_print_image::close_group_record() {
  if (flat_depth > 0) {
    --flat_depth;
    return 0;
  }
  if (states.size() <= 1) return 0;
  states.pop_back();
  return 1;
}

// Text position and similar progress continue from the inner group, while character properties
// return to the outer ones. After "{\b word}" the next text follows on the same line without the
// bold. A closing brace with no open group is ignored.
int rtf_to_print_image::group_close() {
  if (flat_depth > 0) {
    --flat_depth;
    return 0;
  }
  if (states.size() <= 1) return 0;
  // A copy is needed because pop_back() destroys the record.
  const rpi_state_s inner = states.back();
  states.pop_back();
  rpi_state_s& outer = state();
  // 1. The outer font's table.
  if ((inner.font_charset != outer.font_charset || inner.font != outer.font) && outer.font >= 0)
    set_font_translation(outer.font);
  // 2. A header or footer group ends: the outer record comes back whole.
  if (inner.layer != outer.layer) {
    // The inner layer's line count is saved before the buffers are switched. The early return
    // keeps that layer's position from being carried into the outer record.
    if (inner.layer >= 0 && inner.layer < PI_LAYER_COUNT) image.line_count[inner.layer] = inner.line;
    image.layer = outer.layer;
    return image.set_buffer_pointers(outer.layer);
  }
  // 3. All but the character properties carry over.
  rpi_state_s kept = inner;
  // Fields assigned below belong to the group and come back from outside, page widths and margins
  // included. Any state field not listed leaks out of the group on purpose, so a new one that
  // should end with its group must be added here.
  kept.font_charset = outer.font_charset;
  kept.font = outer.font;
  kept.attributes = outer.attributes;
  kept.font_size = outer.font_size;
  kept.word_underline = outer.word_underline;
  kept.deleted_hidden = outer.deleted_hidden;
  kept.hidden = outer.hidden;
  kept.direction_flags = outer.direction_flags;
  kept.nbsp_word = outer.nbsp_word;
  kept.char_width = outer.char_width;
  kept.page_width = outer.page_width;
  kept.margin_left = outer.margin_left;
  kept.margin_right = outer.margin_right;
  kept.section_page_width = outer.section_page_width;
  kept.section_margin_left = outer.section_margin_left;
  kept.section_margin_right = outer.section_margin_right;
  outer = kept;
  return 0;
}

int rtf_to_print_image::document_word() {
  const rpi_words_s& w = rpi_words();
  const uint32_t code = reader->code;
  if (code == w.ansi || code == w.mac || code == w.pc || code == w.pca) {
    code_page = int32_t(code);
  } else if (code == w.colortbl) {
    return reader->color_table_processor() < 0 ? 0 : 0;
  } else if (code == w.fonttbl) {
    if (const int result = reader->font_table_processor(); result < 0) return result;
    // \deff gives a font number and stands ahead of the font table, so it can be turned into an
    // index only now that the table has been read.
    const int found = reader->find_font(default_font);
    if (found >= 0) {
      state().font = found;
      state().font_charset = reader->fonts[size_t(found)].charset;
      set_font_translation(found);
    } else {
      // With no default font both are -1; set_font_translation() and group_close() leave the
      // translator alone for a negative index.
      state().font = state().font_charset = -1;
    }
  } else if (code == w.deff) {
    default_font = reader->parameter == RTF_NO_PARAMETER ? 0 : reader->parameter;
  } else if (code == w.info) {
    // The information group is read to consume it; its contents are not kept.
    rtf_doc_info_s info{};
    if (const int result = reader->info_processor(&info); result < 0) return result;
  } else if (code == w.stylesheet) {
    if (const int result = reader->style_table_processor(); result < 0) return result;
    if (!reader->styles.empty() && reader->styles[0].scheme != 0) add_message(5004);
  } else if (code == w.notabind) {
    no_tab_at_indent = 1;
  }
  return 0;
}

// Header and footer groups, page-number formats, section breaks and the
// page set-up of sections.
int rtf_to_print_image::section_word() {
  const rpi_words_s& w = rpi_words();
  const uint32_t code = reader->code;
  if (state().deleted_hidden || state().hidden) return 0;
  for (int n = 0; n < 8; ++n)
    if (code == w.furniture[n]) return header_footer_begin();
  if (code == w.furniture[8]) return reader->skip_group();  // the footnote separator
  const bool given = reader->parameter != RTF_NO_PARAMETER;
  const int32_t value = given ? reader->parameter : 0;
  for (int n = 0; n < 6; ++n)
    if (code == w.page_formats[n]) {
      // The high bit tells a chosen format from the 0 that \sectd sets, even for the first one:
      // index 0 gives 0x8000 and index 2 gives 0x8002.
      image.number_format = 0x8000 + n;
      return 0;
    }
  rpi_state_s& s = state();
  // Section words change only the section's value, while \margl, \margr and \paperw set the
  // document's and the section's together. A word without a parameter sets 0.
  if (code == w.pgwsxn) s.section_page_width = value;
  else if (code == w.marglsxn) s.section_margin_left = value;
  else if (code == w.margrsxn) s.section_margin_right = value;
  else if (code == w.margl) s.margin_left = s.section_margin_left = value;
  else if (code == w.margr) s.margin_right = s.section_margin_right = value;
  else if (code == w.paperw) {
    // The first positive paper width is kept for the whole document; later ones change only the
    // current state.
    if (document_page_width == 0 && value > 0) document_page_width = value;
    s.page_width = s.section_page_width = value;
  } else if (code == w.sectd) image.number_format = 0;
  else if (code == w.pgnrestart) image.section_page_number = image.section_start;
  else if (code == w.pgnstart || code == w.pgnstarts) image.section_start = given ? value : 1;
  else if (code == w.facingp) header_footer_flags |= RPI_HF_FACING_PAGES;
  else if (code == w.sbknone) s.section_break = 0;
  else if (code == w.sbkpage) {
    // The first section's properties open no empty page before the text.
    if (image.lines_written > 0 || s.line > 0) s.section_break |= 0x10000;
  }
  else if (code == w.rtlsect) s.direction_flags |= 1u;
  else if (code == w.chpgn) return add_message(5033);
  else if (code == w.sectnum) return add_message(5034);
  return 0;
}

// A picture is left out with a note in its place; the renderings of one
// picture that share a \bliptag name give one note.
int rtf_to_print_image::picture_omitted() {
  std::string name;
  // Reads through the group's closing brace and leaves it as the current token for the token loop
  // to close the group.
  for (int depth = 0;;) {
    if (reader->get_token() < 0) return 0;
    if (reader->kind == RTF_TOKEN_GROUP_OPEN) ++depth;
    if (reader->kind == RTF_TOKEN_GROUP_CLOSE && depth-- == 0) break;
    if (reader->kind == RTF_TOKEN_CONTROL && reader->code == rpi_words().bliptag)
      name.assign(reader->text, size_t(reader->length));
  }
  set_pending_message(5071, "(untitled)");
  // Only the picture noted last is compared. One without a \bliptag has an empty name, which never
  // matches, so it gets its own note.
  if (last_picture[0] != 0 && name == last_picture) return 0;
  const size_t kept = std::min(name.size(), sizeof last_picture - 1);
  memcpy(last_picture, name.data(), kept);
  last_picture[kept] = 0;
  const int32_t charset_kept = state().font_charset;
  state().font_charset = 0;
  const int result = text_add(u"[PICTURE OMITTED]");
  state().font_charset = charset_kept;
  return result < 0 ? result : 0;
}

// Pictures become a note; objects give the text of their metafile.
int rtf_to_print_image::object_word() {
  const rpi_words_s& w = rpi_words();
  if (reader->code == w.pict) {
    if (state().deleted_hidden || state().hidden) return reader->skip_group();
    return picture_omitted();
  }
  if (reader->code == w.object) {
    if (state().deleted_hidden || state().hidden) return reader->skip_group();
    // Reset for each object before process_object() starts on it.
    metafile_placed = 0;
    return process_object();
  }
  // Object data met outside process_object() is skipped, as its digits would otherwise be printed
  // as text.
  if (reader->code == w.objdata) return reader->skip_group();
  return 0;
}
