// Character entry helpers: what a typed character becomes in the HTML
// source before typing writes it (entities, typographic quotes, the code
// that Enter writes where the caret stands, armed font tags, re-wrapping a
// long source line). Nothing here changes the document.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_entry_detail.h"
#include "FrameWork/PageControl/view/pc_view_strings.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"
#include "Platform/key_state.h"

using namespace pc_entry;

namespace {

// Enter starts with this message. Paths that give up append their reason to it, as " Unable to
// code return/break." does, and paths that build code overwrite it.
constexpr const char* NO_ENTER_ACTION = "No \"Enter\" key action.";
// No size is passed along with a message buffer, so whoever supplies one must give it at least
// this many bytes.
constexpr int MESSAGE_SIZE = 1024;

// The elements Enter may not break, in the order of their messages (5200 + index).
constexpr uint32_t UNBREAKABLE[] = {E_A};
constexpr int MSG_UNBREAKABLE_FIRST = 5200;

// Only the number bits are compared, so the start tag and the end tag of one element count as the
// same. The tag stack relies on this to pair them.
bool same_element(uint32_t a, uint32_t b) { return (a & NUMBER_MASK) == (b & NUMBER_MASK); }

// The answer is yes only for start tags; an end tag with a listed number is still refused.
bool is_one_of(uint32_t code, std::initializer_list<uint32_t> numbers) {
  if ((code & KIND_MASK) != START_TAG) return false;
  return std::find(numbers.begin(), numbers.end(), code & NUMBER_MASK) != numbers.end();
}

// The buffer must already hold a terminated string and have PC_CODE_SIZE bytes. Text that does not
// fit is cut without notice. Capping the used length keeps the size handed to snprintf at 1 or
// more, so the subtraction cannot wrap.
void append(char* out, const char* text) {
  const size_t used = std::strlen(out);
  std::snprintf(out + used, static_cast<size_t>(PC_CODE_SIZE) - std::min<size_t>(used, PC_CODE_SIZE - 1), "%s", text);
}

void append_message(char* message, const char* text) {
  const size_t used = std::strlen(message);
  if (used + 1 < static_cast<size_t>(MESSAGE_SIZE))
    std::snprintf(message + used, static_cast<size_t>(MESSAGE_SIZE) - used, "%s", text);
}

// The markup of one code point into a code buffer: the DTD's named entity,
// else the decimal form.
void code_point_entity(dtd* vocabulary, uint32_t code, char* out) {
  char name[256] = {};
  if (vocabulary != nullptr && vocabulary->value_to_char_entity(code, name) == 0 && name[0]) {
    // The lookup result is accepted with or without its ampersand: a bare name such as eacute gets
    // the ampersand and semicolon here, while one that begins with an ampersand is copied as it
    // is.
    if (name[0] == '&')
      std::snprintf(out, PC_CODE_SIZE, "%s", name);
    else
      std::snprintf(out, PC_CODE_SIZE, "&%s;", name);
    return;
  }
  std::snprintf(out, PC_CODE_SIZE, "&#%u;", code);
}

}  // namespace

// ---- Entities and quotes ----

int page_control::char_make_char_entity(char* buffer) {
  // Only the first character is read, but the result may take up to PC_CODE_SIZE bytes, so the
  // buffer must be a full code buffer and not just room for one character.
  const auto byte = static_cast<unsigned char>(buffer[0]);
  if (byte == '&') return std::strcpy(buffer, "&amp;"), 0;
  if (byte == '<') return std::strcpy(buffer, "&lt;"), 0;
  if (byte == '>') return std::strcpy(buffer, "&gt;"), 0;
  uint32_t code = 0;
  // A keypad value of 256 or more replaces the typed byte altogether; a smaller one is ignored and
  // the byte is converted from the ANSI code page.
  if (keypad_char >= 256) {
    code = keypad_char;
  } else {
    unicode::ansi_char_to_unicode(static_cast<char>(byte), &code);
    if (code == 31) code = byte;
  }
  code_point_entity(access != nullptr ? access->get_dtd() : nullptr, code, buffer);
  return 0;
}

int page_control::char_make_autoquote_look_back(const char* line, int x) {
  // 1 opens, 0 leaves the quote as typed, -1 closes.
  const int length = static_cast<int>(std::strlen(line));
  for (int i = std::min(x, length) - 1; i >= 0;) {
    const char c = line[i];
    if (is_space_or_tab(c) || c == '(' || c == '[' || static_cast<unsigned char>(c) == 0xA0) return 1;
    if (c == '>') {
      int open = i - 1;
      while (open >= 0 && line[open] != '<') --open;
      if (open < 0) return 1;  // the line starts inside the tag
      i = open - 1;
      continue;
    }
    if (c == ';') {
      // An entity that begins the line counts as the line start reached
      // without its "&".
      int amp = i - 1;
      while (amp > 0 && line[amp] != '&') --amp;
      if (amp <= 0) return 0;
      i = amp - 1;
      continue;
    }
    // A letter or digit before the skipped markup: the character after the
    // caret decides (a word space or the line end opens).
    if (x >= length || is_space_or_tab(line[x])) return 1;
    return 0;
  }
  return 1;
}

// Returns 1 when the buffer now holds the markup of a typographic quote, and 0 when the character
// stays as typed, either because it is no quote or because the look-back could not decide.
int page_control::char_make_autoquote(char* buffer) {
  const char quote = buffer[0];
  if ((quote != '\'' && quote != '"') || document == nullptr) return 0;
  std::string line;
  if (!read_line_text(document, status.caret_y, &line)) return ERROR_CONDITION;
  const int x = std::clamp(status.caret_x, 0, static_cast<int>(line.size()));
  // Closing is the starting assumption, so a quote typed straight after a letter, digit or full
  // stop closes. Only a line start, a space, an opening bracket or the look-back past markup
  // changes that.
  int decision = -1;
  if (x == 0) {
    decision = 1;
  } else {
    const char before = line[static_cast<size_t>(x - 1)];
    if (before == ' ' || before == '(' || before == '[')
      decision = 1;
    else if (before == '>' || before == ';')
      decision = char_make_autoquote_look_back(line.c_str(), x);
  }
  if (decision == 0) return 0;
  const bool opens = decision == 1;
  // These are the Windows-1252 bytes for curly quotes: 0x91 and 0x92 open and close the single
  // pair, 0x93 and 0x94 the double pair.
  const char typographic = quote == '\'' ? (opens ? '\x91' : '\x92') : (opens ? '\x93' : '\x94');
  const uint16_t keypad = keypad_char;
  // The keypad value must be out of the way during the call, because char_make_char_entity prefers
  // a value of 256 or more to the byte in the buffer and would write that character instead of the
  // quote. It is put back afterwards.
  keypad_char = 0;
  buffer[0] = typographic;
  buffer[1] = 0;
  char_make_char_entity(buffer);
  keypad_char = keypad;
  return 1;
}

// ---- Re-wrapping ----

int page_control::char_rewrap_block(box_state_s* block) {
  if (block == nullptr || document == nullptr) return ERROR_PARAMETER;
  // A view width below 80 is not used; the preferred width of sgml_code takes its place.
  const int width = code_width >= 80 ? code_width : sgml_code::get_preferred_code_width();
  std::string line;
  if (!read_line_text(document, status.caret_y, &line)) return ERROR_CONDITION;
  const size_t lead = line.find_first_not_of(" \t");
  // The indent does not count towards the width. At width 80, a line of 10 spaces and 75
  // characters measures 75 and is left alone, although it is 85 long.
  const size_t length = lead == std::string::npos ? 0 : line.size() - lead;
  if (static_cast<int>(length) < width) return 0;
  sgml_code formatter;
  int result = formatter.set_mapped_data(document);
  if (result < 0) return result;
  formatter.code_width = width;
  formatter.set_base_position(block->s_x, block->s_y, -1, -1);
  // The caret travels through the formatter because re-wrapping can move the text it stands in. It
  // is read back only after success, so a failed rewrap leaves the status as it was.
  formatter.set_caret_position(status.caret_x, status.caret_y);
  if ((result = formatter.rewrap_code(0)) < 0) return result;
  formatter.get_caret_position(&status.caret_x, &status.caret_y);
  return 0;
}

// ---- The tag stack ----

int page_control::char_create_closing_stack(sgml_access* reader, int x1, int y1, int x2, int y2,
                                            enter_stack_s* stack) {
  // An entry with code 0 ends the stack. Writing it before anything can fail means that a missing
  // document or a failed setup reads as "nothing open", which is why callers can ignore the return
  // value.
  stack[0].code = 0;
  if (reader == nullptr || document == nullptr) return 0;
  if (reader->setup(document, x1, y1, x2, y2) < 0) return 0;
  reader->parse.set_comment_mode(2);
  int count = 0;
  char* buffer = reader->get_item_buffer();
  const int size = reader->get_item_buffer_size();
  while (reader->parse.next_item(buffer, size) == 0) {
    if (reader->parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = reader->element.data.element;
    if (!sgml_element::is_tag_element(token)) continue;
    if ((token & KIND_MASK) == END_TAG) {
      for (int i = count - 1; i >= 0; --i) {
        if (!same_element(stack[i].code, token)) continue;
        // The count includes the ending entry. With 2 entries and a match at 0, two are moved: the
        // second element and the code 0 behind it.
        std::memmove(&stack[i], &stack[i + 1], sizeof(enter_stack_s) * static_cast<size_t>(count - i));
        --count;
        break;
      }
      continue;
    }
    // One slot stays reserved for the ending entry. Elements opened beyond that depth are not
    // recorded, but end tags are still handled and can free slots again.
    if (count >= ENTER_STACK_SIZE - 1) continue;
    if (sgml_code::is_table_element(token) || (reader->element.data.flags & SGML_DATA_EMPTY_TAG)) continue;
    if (sgml_code::is_inline_element(token) != 1 && sgml_code::is_container_element(token) != 1) continue;
    stack[count++] = {token, reader->parse.item_start_x, reader->parse.item_start_y, reader->parse.item_end_x,
                      reader->parse.item_end_y};
    stack[count].code = 0;
  }
  return 0;
}

int page_control::char_create_closing_tags(sgml_access* reader, const enter_stack_s* stack, char* out) {
  dtd* vocabulary = reader != nullptr ? reader->get_dtd() : nullptr;
  int count = 0;
  while (count < ENTER_STACK_SIZE && stack[count].code != 0) ++count;
  for (int i = count - 1; i >= 0; --i) {
    char name[256] = {};
    if (vocabulary == nullptr || vocabulary->token_to_element(stack[i].code, name) < 0) continue;
    append(out, "</");
    append(out, name);
    append(out, ">");
  }
  return 0;
}

// Runs in document order, the reverse of the closing tags. Each tag is read again from its place
// in the document, because the stack keeps only codes and positions, and its attributes have to be
// carried over to the new copy.
int page_control::char_create_opening_tags(sgml_access* reader, const enter_stack_s* stack, char* out) {
  dtd* vocabulary = reader != nullptr ? reader->get_dtd() : nullptr;
  for (int i = 0; i < ENTER_STACK_SIZE && stack[i].code != 0; ++i) {
    sgml_element tag(vocabulary);
    int result = tag.read_tag(document, stack[i].start_x, stack[i].start_y, 0);
    if (result < 0) {
      mb::internal("page_control::char_create_opening_tags", 1, result);
      if (IsSevere(result)) return result;
      continue;
    }
    tag.normalize_to_css(1);
    sgml_data::normalize_duplicates(&tag.data);
    tag.normalize_errors();
    // The copy stands in the same document as the tag it was read from, and an ID has to be unique
    // there, so the copy loses it.
    sgml_data::delete_parameter(&tag.data, A_ID, 0);
    char text[PC_CODE_SIZE] = {};
    if ((result = tag.element_to_string(text, sizeof text)) < 0) {
      mb::internal("page_control::char_create_opening_tags", 1, result);
      if (IsSevere(result)) return result;
      continue;
    }
    append(out, text);
  }
  return 0;
}

// Looks at the whole stack, not just its top, so an anchor further out also forbids the break.
// ERROR_EOD here means "refused", with the reason in the message when the caller passed a buffer.
int page_control::char_test_stack_breakable(const enter_stack_s* stack, char* message) {
  for (int i = 0; i < ENTER_STACK_SIZE && stack[i].code != 0; ++i) {
    for (size_t k = 0; k < std::size(UNBREAKABLE); ++k) {
      if (!same_element(stack[i].code, UNBREAKABLE[k])) continue;
      const char* text = pc_view_strings::text(MSG_UNBREAKABLE_FIRST + static_cast<int>(k));
      if (message != nullptr) std::snprintf(message, MESSAGE_SIZE, "%s", text ? text : "");
      return ERROR_EOD;
    }
  }
  return 0;
}

// ---- Style classes, open space, field markers ----

int page_control::char_ccs_is_inline_style(unsigned code) {
  return is_one_of(code, {0x02, 0x03, 0x0A, 0x0F, 0x17, 0x18, 0x20, 0x26, 0x2B, 0x3A, 0x40, 0x5A, 0x5F, 0x60, 0x64,
                          0x66, 0x67, 0x68, 0x6A, 0x6C, 0x79, 0x7A, 0x7C})
             ? 1
             : 0;
}

// This list and the inline one share no number, so no code is both. A code in neither list, or an
// end tag, gets 0 from both tests.
int page_control::char_ccs_is_block_style(unsigned code) {
  return is_one_of(code, {0x04, 0x10, 0x16, 0x23, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x44, 0x55}) ? 1 : 0;
}

// Takes the start of the area and widens it to the blank run around it. For "ab   cd" with the
// start at 3, the end becomes 5 and the start 2. If only blanks follow up to the end of the
// document, the end is not written and keeps the caller's value.
int page_control::get_open_space(edit_area_s* area) {
  if (area == nullptr || document == nullptr) return ERROR_PARAMETER;
  std::string line;
  const int lines = document->get_total_lines();
  // The end: forward from the start over word spaces and line ends.
  for (int x = area->start_x, y = area->start_y; y < lines;) {
    if (!read_line_text(document, y, &line)) return ERROR_CONDITION;
    while (x < static_cast<int>(line.size()) && is_space_or_tab(line[static_cast<size_t>(x)])) ++x;
    if (x < static_cast<int>(line.size())) {
      area->end_x = x, area->end_y = y;
      break;
    }
    ++y, x = 0;
  }
  // The start: back over the word spaces before it, across line starts.
  for (int x = area->start_x, y = area->start_y;;) {
    if (!read_line_text(document, y, &line)) return ERROR_CONDITION;
    x = std::min(x, static_cast<int>(line.size()));
    while (x > 0 && is_space_or_tab(line[static_cast<size_t>(x - 1)])) --x;
    // Reaching column 0 means that all before the start on this line was blank, so the search goes
    // on from the end of the line above. It stops at the first line of the document.
    if (x > 0 || y == 0) {
      area->start_x = x, area->start_y = y;
      break;
    }
    --y;
    if (!read_line_text(document, y, &line)) return ERROR_CONDITION;
    x = static_cast<int>(line.size());
  }
  return 0;
}

// Answers ERROR_EOD with an empty text whatever it is asked, so callers have to treat "no marker"
// as the normal result.
int page_control::get_field_marker(int, char* out) {
  if (out != nullptr) out[0] = 0;
  return ERROR_EOD;
}

// ---- The armed font ----

int page_control::font_armed_test() { return armed_font.open[0] ? 0 : ERROR_EOD; }

// The buffer must hold PC_ARMED_OPEN_SIZE bytes. The result depends on the stored text alone, so a
// null buffer simply asks whether there is an opening tag.
int page_control::font_armed_get_open(char* out) {
  if (out != nullptr) std::snprintf(out, PC_ARMED_OPEN_SIZE, "%s", armed_font.open);
  return armed_font.open[0] ? 0 : ERROR_EOD;
}

int page_control::font_armed_get_close(char* out) {
  if (out != nullptr) std::snprintf(out, PC_ARMED_CLOSE_SIZE, "%s", armed_font.close);
  return armed_font.close[0] ? 0 : ERROR_EOD;
}

int page_control::font_armed_set(const char* open, const char* close, int value, unsigned flags) {
  if (open == nullptr) open = "";
  if (close == nullptr) close = "";
  // Both lengths are checked before either text is copied, so a tag that is too long leaves the
  // previously armed font whole instead of pairing a new opening tag with an old closing one.
  if (std::strlen(open) >= PC_ARMED_OPEN_SIZE || std::strlen(close) >= PC_ARMED_CLOSE_SIZE) {
    mb::internal("page_control::font_armed_set", 1, ERROR_FATAL);
    return ERROR_FATAL;
  }
  std::snprintf(armed_font.open, sizeof armed_font.open, "%s", open);
  std::snprintf(armed_font.close, sizeof armed_font.close, "%s", close);
  armed_font.value = value;
  armed_font.flags = flags;
  return 0;
}

int page_control::font_armed_reset() {
  armed_font.open[0] = armed_font.close[0] = 0;
  armed_font.value = -1;
  armed_font.flags = 0;
  return 0;
}

// ---- Enter ----

namespace {

// A render object the caret can stand in: text runs and replaced objects,
// not list markers, borders or boxes.
bool is_caret_object(const ro_box_s& run) {
  const uint32_t kind = run.type & RO_KIND_MASK;
  return kind == RO_TEXT_RUN || kind == RO_IMAGE || kind == RO_RULE || kind == RO_FORM_CONTROL ||
         kind == RO_IFRAME || kind == RO_EMBED;
}

// An object that spans more than one line is not empty, whatever its columns are.
bool is_empty_object(const ro_box_s& run) { return run.s_line == run.e_line && run.s_pos >= run.e_pos; }

bool before_or_at(int x, int y, int px, int py) { return y < py || (y == py && x <= px); }

}  // namespace

// The box that decides what Enter does: the caret object's parent, past
// anonymous boxes; false when the object has no parent box.
static bool deciding_box(page_control* view, const ro_box_s& run, box_state_s* box, int32_t* box_ox) {
  int32_t at = run.p_ox;
  while (at >= 1) {
    box_state_s b{};
    b.size = BOX_STATE_SIZE;
    if (view->compose_object->get_object(at, &b) < 0) return false;
    *box = b;
    *box_ox = at;
    // Anonymous boxes are climbed past, but one without a parent is accepted, since there is
    // nothing above it to decide instead.
    if (b.element != E_ANONYMOUS || b.p_ox < 1) return true;
    at = b.p_ox;
  }
  return false;
}

// The result is negative when Enter is refused, 0 when the code, possibly empty, goes in at the
// caret, or one of the ENTER_ values for a table. The area starts out empty at the caret, which
// makes the default a plain insertion; only the table paths change it. The code and message
// buffers need PC_CODE_SIZE and MESSAGE_SIZE bytes.
int page_control::char_make_return_code(char* code, char* message, edit_area_s* area, int* dx, int* dy) {
  code[0] = 0;
  std::snprintf(message, MESSAGE_SIZE, "%s", NO_ENTER_ACTION);
  *area = {status.caret_x, status.caret_y, status.caret_x, status.caret_y};
  *dx = *dy = 0;
  ro_box_s run{};
  if (status.caret_x < 0 || status.caret_y < 0 || read_run(caret_ox, &run) < 0) return ERROR_EOD;
  // Tested ahead of the keys, so in preformatted text Shift+Enter also gives a bare line end and
  // no BR.
  if (run.flags & RUN_PREFORMATTED) {
    std::strcpy(code, "\r");
    std::snprintf(message, MESSAGE_SIZE, "Preformatted Return.");
    return 0;
  }
  if (platform::key_is_down(win::VK_SHIFT)) {
    std::strcpy(code, "<BR>\r");
    std::snprintf(message, MESSAGE_SIZE, "Force Break inserted.");
    return 0;
  }
  if (platform::key_is_down(win::VK_CONTROL)) return 0;
  box_state_s box{};
  int32_t box_ox = -1;
  if (!deciding_box(this, run, &box, &box_ox)) {
    std::strcpy(code, "</P>\r<P>");
    std::snprintf(message, MESSAGE_SIZE, "Default Paragraph inserted.");
    return 0;
  }
  if (sgml_code::is_block_basic_element(box.element) == 1) return enter_break_block(box, box_ox, false, code, message, dx);
  if (sgml_code::is_list_item(box.element) == 1) return enter_break_block(box, box_ox, true, code, message, dx);
  // The caret's object must lie directly in the cell. With an anonymous box between them the
  // parents differ, and Enter falls through to the message below.
  if ((box.element == E_TD || box.element == E_TH) && run.p_ox == box_ox)
    return enter_table_cell(box, box_ox, code, message, area, dx, dy);
  append_message(message, " Unable to code return/break.");
  return 0;
}

int page_control::enter_break_block(const box_state_s& block, int32_t block_ox, bool list_item, char* code,
                                    char* message, int* dx) {
  // 1. and 2. The elements open at the caret; an anchor cannot be broken.
  enter_stack_s stack[ENTER_STACK_SIZE];
  sgml_access reader;
  // Scanning starts at the block's own start, not at the caret's line, so that elements opened on
  // earlier lines of the block are found as well.
  char_create_closing_stack(&reader, block.s_x, block.s_y, status.caret_x, status.caret_y, stack);
  if (char_test_stack_breakable(stack, message) < 0) {
    status_bar_warning("%s", message);
    return ERROR_EOD;
  }
  // An item whose content is its own block names that block and is tested
  // by that block's objects.
  box_state_s named = block;
  if (list_item && block.n_ox >= 1) {
    box_state_s inner{};
    if (read_block(block.n_ox, &inner) >= 0 && inner.p_ox == block_ox) named = inner;
  }
  // 3. Closing tags, the line break, the re-opened tags.
  char_create_closing_tags(&reader, stack, code);
  // A block with a text indent is continued on the next line, indented to the block's own column
  // but by at most 80 spaces: column 4 gives 4 spaces, column 120 gives 80. Others are set apart
  // by a blank line.
  if (!list_item && block.text_indent != 0) {
    append(code, "\r");
    append(code, std::string(static_cast<size_t>(std::clamp(block.s_x, 0, 80)), ' ').c_str());
  } else {
    append(code, "\r\r");
  }
  int result = char_create_opening_tags(&reader, stack, code);
  if (IsSevere(result)) return result;
  // 4. and 5.
  char name[256] = {};
  dtd* vocabulary = reader.get_dtd();
  uint32_t element = named.element == E_ANONYMOUS ? block.element : named.element;
  if (vocabulary == nullptr || vocabulary->token_to_element(element, name) < 0) std::strcpy(name, "block");
  std::snprintf(message, MESSAGE_SIZE, "New <B>%s</B> inserted", name);
  // With a selection the caret does not show where the block is divided, so the before and after
  // cases are skipped and no filler is added.
  if (status.sel_mode != 0) {
    append_message(message, ".");
    return 0;
  }
  // 6. At the start of the first non-empty object a new block goes before,
  // at the end of the last one after.
  ro_box_s first{}, last{};
  bool have_first = false, have_last = false;
  // Follows the chain of objects from the block's first to its last, keeping the first and last
  // that have content. The guard ends the walk if the chain does not.
  for (int32_t at = named.r_ox, guard = 0; at >= 1 && guard < 100000; ++guard) {
    ro_box_s r{};
    if (read_run(at, &r) < 0) break;
    if (is_caret_object(r) && !is_empty_object(r)) {
      if (!have_first) first = r, have_first = true;
      last = r, have_last = true;
    }
    if (at == named.ro_last) break;
    at = r.n_ox;
  }
  const char* nbsp = reader.get_nbsp();
  // The filler goes in front of the closing tags: the old block keeps the non-breaking space and
  // the text moves into the new one. Without it the block left behind would be empty. This test
  // comes first, so it wins where both ends match.
  if (have_first && before_or_at(status.caret_x, status.caret_y, first.s_pos, first.s_line)) {
    std::string joined = std::string(nbsp) + code;
    std::snprintf(code, PC_CODE_SIZE, "%s", joined.c_str());
    append_message(message, list_item ? " (new list item before)." : " (new block before).");
  } else if (have_last && before_or_at(last.e_pos, last.e_line, status.caret_x, status.caret_y)) {
    append(code, nbsp);
    *dx = -6;
    append_message(message, list_item ? " (new list item after)." : " (new block after).");
  } else {
    append_message(message, list_item ? " (break list item block)." : " (break existing block).");
  }
  return 0;
}

// ---- Enter in a table cell ----

namespace {

// The values are 0x10000 apart, which leaves the low 16 bits free to carry a number. A split cell
// with its caret at character 25 returns 0x120019.
constexpr int ENTER_BEFORE_TABLE = 0x100000, ENTER_AFTER_TABLE = 0x110000, ENTER_CELL_OFFSET = 0x120000;
constexpr const char* CELL_P_SOURCE = "<P STYLE=\"margin-top: 0; margin-bottom: 0\">";

// The opening P tag of the new paragraphs, as the SGML layer writes it.
std::string closing_tag(dtd* vocabulary, uint32_t element, const char* fallback) {
  char name[256] = {};
  if (vocabulary == nullptr || vocabulary->token_to_element(element, name) < 0 || !name[0]) return fallback;
  return std::string("</") + name + ">";
}

// Parsing the source and writing it out again gives the tag in the SGML layer's own form. If any
// step fails the source text itself is used, so the result is not empty.
std::string cell_paragraph_tag(dtd* vocabulary) {
  sgml_element tag(vocabulary);
  char text[512] = {};
  if (tag.string_to_element(CELL_P_SOURCE) < 0 || tag.element_to_string(text, sizeof text) < 0 || !text[0])
    return CELL_P_SOURCE;
  return text;
}

bool is_cell_box(const box_state_s& b) { return b.element == E_TD || b.element == E_TH; }

}  // namespace

int page_control::enter_table_cell(const box_state_s& cell, int32_t cell_ox, char* code, char* message,
                                   edit_area_s* area, int* dx, int* dy) {
  // 1. A block of the cell's own after it: no place for a new one.
  if (cell.n_ox >= 1) {
    box_state_s next{};
    if (read_block(cell.n_ox, &next) >= 0 && next.p_ox == cell_ox && (next.box_flags & BOXF_BLOCK)) {
      append_message(message, " Cannot insert block at this position.");
      return 0;
    }
  }
  // 2. The table around it, and whether the cell is its first or last.
  box_state_s table{};
  // Climbs from the cell through its parents to the nearest table, so in nested tables the inner
  // one is meant.
  int32_t table_ox = cell.p_ox;
  while (table_ox >= 1 && read_block(table_ox, &table) >= 0 && table.element != E_TABLE) table_ox = table.p_ox;
  if (table_ox < 1 || table.element != E_TABLE) {
    append_message(message, " A coding error prevented processing.");
    return 0;
  }
  int32_t first_cell = -1, last_cell = -1;
  for (int32_t at = table.n_ox, guard = 0; at >= 1 && guard < 1000000; ++guard) {
    box_state_s b{};
    if (read_block(at, &b) < 0) break;
    // The chain of boxes runs on past the table into what follows it, so the walk ends at the
    // first box that starts at or beyond the table's end.
    if (before_or_at(table.e_x, table.e_y, b.s_x, b.s_y)) break;
    if (is_cell_box(b)) {
      // Only the table's own cells, not those of a table nested in one.
      int32_t up = b.p_ox;
      box_state_s parent{};
      while (up >= 1 && up != table_ox && read_block(up, &parent) >= 0 && parent.element != E_TABLE) up = parent.p_ox;
      if (up == table_ox) {
        // The first cell is set once, while the last moves along with each match. In a table with
        // one cell both are the same.
        if (first_cell < 0) first_cell = at;
        last_cell = at;
      }
    }
    at = b.n_ox;
  }
  sgml_access reader;
  if (reader.setup(document, -1, -1, -1, -1) < 0) return ERROR_CONDITION;
  const std::string p_tag = cell_paragraph_tag(reader.get_dtd());
  const std::string nbsp = reader.get_nbsp();
  const std::string p_end = closing_tag(reader.get_dtd(), E_P, "</P>");
  const int length = static_cast<int>(p_tag.size());
  // 3. The very start of the first cell: a paragraph before the table.
  if (cell_ox == first_cell && caret_cm_index == 0) {
    // The code goes in at the table's start, and its two line ends push the table down. Unlike the
    // block paths, dx and dy receive a document position here: right after the paragraph's tag, on
    // the line where the table began.
    std::snprintf(code, PC_CODE_SIZE, "%s%s%s\r\r", p_tag.c_str(), nbsp.c_str(), p_end.c_str());
    *area = {table.s_x, table.s_y, table.s_x, table.s_y};
    *dx = table.s_x + length;
    *dy = table.s_y;
    std::snprintf(message, MESSAGE_SIZE, "New <B>Paragraph</B> created before table");
    return ENTER_BEFORE_TABLE;
  }
  // 4. The very end of the last cell: a paragraph after it.
  if (cell_ox == last_cell && cm.last > 0 && caret_cm_index == cm.last - 1) {
    // The two line ends come first, so the paragraph starts at column 0 two lines below the
    // table's end. That is why dx is the tag length alone and dy is the end line plus 2.
    std::snprintf(code, PC_CODE_SIZE, "\r\r%s%s%s", p_tag.c_str(), nbsp.c_str(), p_end.c_str());
    *area = {table.e_x, table.e_y, table.e_x, table.e_y};
    *dx = length;
    *dy = table.e_y + 2;
    std::snprintf(message, MESSAGE_SIZE, "New <B>Paragraph</B> created after table");
    return ENTER_AFTER_TABLE;
  }
  return enter_split_cell(cell, p_tag, code, message, area);
}

namespace {

constexpr int MAX_CELL_INDENT = 80;

// The source from (x1, y1) to (x2, y2) as one text, false when it does not
// fit the code buffer.
bool read_source(mapped_data* document, int x1, int y1, int x2, int y2, std::string* out) {
  std::vector<char> buffer(PC_CODE_SIZE);
  int size = PC_CODE_SIZE;
  if (document->read_segment(x1, y1, x2, y2, buffer.data(), &size, 0) < 0) return false;
  buffer.back() = 0;
  out->assign(buffer.data());
  // A text that fills the buffer to its last usable byte is refused, because it cannot be told
  // from one that was cut short.
  return static_cast<int>(out->size()) < PC_CODE_SIZE - 1;
}

// The characters a reader counts in `code` before byte `offset`, as
// sgml_code counts them from a position in the document.
int count_characters(const std::string& code, size_t offset) {
  mapped_data scratch;
  uint64_t flags = 0;
  if (scratch.map_string(code.c_str(), &flags, nullptr) < 0) return -1;
  if (dtd::set_edit_file_dtd(&scratch, 0, 0) < 0 || scratch.document_dtd == nullptr) return -1;
  int x = 0, y = 0;
  for (size_t i = 0; i < offset && i < code.size(); ++i) {
    if (code[i] == '\r') {
      if (i + 1 < code.size() && code[i + 1] == '\n') ++i;
      ++y, x = 0;
    } else if (code[i] == '\n') {
      ++y, x = 0;
    } else {
      ++x;
    }
  }
  return sgml_code::x_y_to_character(&scratch, 0, 0, x, y, 0);
}

}  // namespace

// Rebuilds the whole content of the cell as two paragraphs divided at the caret, and returns the
// area that the new code replaces. When the cell cannot be handled it returns 0 with only a
// message; the code is written at the very end, so these exits leave it untouched.
int page_control::enter_split_cell(const box_state_s& cell, const std::string& p_tag, char* code, char* message,
                                   edit_area_s* area) {
  // The content: from the end of the cell's start tag to its closing tag
  // (or the tag that ends it implicitly).
  sgml_access reader;
  if (reader.setup(document, cell.s_x, cell.s_y, cell.e_x, cell.e_y) < 0) return ERROR_CONDITION;
  reader.parse.set_comment_mode(2);
  char* buffer = reader.get_item_buffer();
  const int size = reader.get_item_buffer_size();
  int cs_x = -1, cs_y = -1, ce_x = cell.e_x, ce_y = cell.e_y;
  for (int depth = 0; reader.parse.next_item(buffer, size) == 0;) {
    if (reader.parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = reader.element.data.element;
    // The scan begins at the cell, so the first tag met is the cell's own, and the content starts
    // where that tag ends.
    if (cs_x < 0) {
      cs_x = reader.parse.item_end_x, cs_y = reader.parse.item_end_y;
      continue;
    }
    const bool cell_tag = same_element(token, E_TD) || same_element(token, E_TH);
    // HTML lets a cell omit its end tag, so the start of another cell or row at this level ends it
    // too.
    if ((token & KIND_MASK) == START_TAG && (cell_tag || same_element(token, E_TR)) && depth == 0) {
      ce_x = reader.parse.item_start_x, ce_y = reader.parse.item_start_y;
      break;
    }
    // Counts tables nested in the cell. While the depth is above 0, cell and row tags belong to an
    // inner table and do not end the content.
    if (same_element(token, E_TABLE)) depth += (token & KIND_MASK) == START_TAG ? 1 : -1;
    if ((token & KIND_MASK) == END_TAG && (cell_tag || same_element(token, E_TR)) && depth <= 0) {
      ce_x = reader.parse.item_start_x, ce_y = reader.parse.item_start_y;
      break;
    }
  }
  std::string content, prefix;
  if (cs_x < 0 || !read_source(document, cs_x, cs_y, ce_x, ce_y, &content) ||
      !before_or_at(cs_x, cs_y, status.caret_x, status.caret_y) ||
      !read_source(document, cs_x, cs_y, status.caret_x, status.caret_y, &prefix)) {
    std::snprintf(message, MESSAGE_SIZE, "Cell to complex or large to add block");
    return 0;
  }
  // The elements open at the caret; an anchor cannot be broken.
  enter_stack_s stack[ENTER_STACK_SIZE];
  sgml_access stack_reader;
  // Starts after the cell's start tag, so the cell itself is not closed and opened again inside
  // its own content.
  char_create_closing_stack(&stack_reader, cs_x, cs_y, status.caret_x, status.caret_y, stack);
  if (char_test_stack_breakable(stack, message) < 0) {
    status_bar_warning("%s", message);
    return ERROR_EOD;
  }
  char closing[PC_CODE_SIZE] = {}, opening[PC_CODE_SIZE] = {};
  char_create_closing_tags(&stack_reader, stack, closing);
  int result = char_create_opening_tags(&stack_reader, stack, opening);
  if (IsSevere(result)) return result;
  // The split point, without the word spaces around it.
  const size_t split = std::min(prefix.size(), content.size());
  // Blanks on both sides of the split are dropped: "one two" with the caret at 3 gives "one" and
  // "two".
  size_t before = split, after = split;
  while (after < content.size() && is_space_or_tab(content[after])) ++after;
  while (before > 0 && is_space_or_tab(content[before - 1])) --before;
  std::string head = content.substr(0, before), tail = content.substr(after);
  const std::string nbsp = reader.get_nbsp();
  if (head.empty()) head = nbsp;
  const std::string p_end = closing_tag(reader.get_dtd(), E_P, "</P>");
  std::string built = p_tag + head + closing + p_end + "\r" +
                      std::string(static_cast<size_t>(std::clamp(cs_x, 0, MAX_CELL_INDENT)), ' ') + p_tag + opening;
  // Taken before the tail is added, so the caret lands behind the re-opened tags, at the first
  // character of the second paragraph.
  const size_t caret_at = built.size();
  // A tail that is empty or begins with a tag has no character at the caret, so a non-breaking
  // space is put there.
  if (tail.empty() || tail[0] == '<') tail = nbsp + tail;
  built += tail + p_end;
  if (static_cast<int>(built.size()) >= PC_CODE_SIZE) {
    std::snprintf(message, MESSAGE_SIZE, "Cell to complex or large to add block");
    return 0;
  }
  const int offset = count_characters(built, caret_at);
  // The offset has to fit the low 16 bits of the result; a larger one would run beyond the range
  // that starts at ENTER_CELL_OFFSET.
  if (offset < 0 || offset > 0xFFFF) {
    std::snprintf(message, MESSAGE_SIZE, "Unable add block (1)");
    return 0;
  }
  std::snprintf(code, PC_CODE_SIZE, "%s", built.c_str());
  *area = {cs_x, cs_y, ce_x, ce_y};
  std::snprintf(message, MESSAGE_SIZE, "Added <B>Paragraph</B> structure to cell");
  return ENTER_CELL_OFFSET + offset;
}
