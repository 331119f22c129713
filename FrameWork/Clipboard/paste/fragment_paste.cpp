// Pasting running content into HTML: clipboard text as character data
// re-broken at the preferred code width, and an HTML fragment cleaned for
// the place of insertion (a whole document's heading dropped, placeholders
// and empty blocks covered, blocks flattened in a table cell, the elements
// around block content closed and reopened, object names resolved).
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Clipboard/module/clip_messages.h"
#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"

namespace {

// Turns clipboard text or an HTML fragment into code and writes it into the document at the caret
// or over a linear selection. Both pastes first settle the area and build the full text, and then
// write it inside one edit transaction, so a refusal or error before that point leaves the
// document's code unchanged. In paste_html the steps share the members paste_text, open_elements
// and close_elements: an early step may move or clear them, and the final writes use what is left.
// Negative results are errors and mostly go straight back to the caller.
constexpr int MAX_LINE = 1048575;
constexpr uint32_t TOKEN_BODY = 0x10000011;
constexpr uint32_t TOKEN_IMG = 0x1000003C;
constexpr uint32_t TOKEN_TD = 0x1000006F;
constexpr uint32_t TOKEN_TH = 0x10000073;
constexpr uint32_t ATTRIBUTE_SRC = 0x30000145;
constexpr uint32_t MARKUP_COMMENT = 0x40000001;
// The scanner's paragraph and block classes (CFS_PARAGRAPH, CFS_BLOCK):
// the low ordinal bits of its kinds are left out, since inline, head-level
// and body entries share them.
constexpr uint32_t BLOCK_KIND_MASK = 0x60000;

// Compares plain bytes, so the locale has no influence and bytes above 0x7F, such as an ANSI
// non-breaking space, count as part of a word.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Both top bits have to be set. A code with just the highest bit is negative too, but is not
// severe.
bool is_severe(int code) { return (static_cast<uint32_t>(code) & 0xC0000000u) == 0xC0000000u; }

// The text's lines (CR, LF, CR LF or LF CR end one), each cut at MAX_LINE.
std::vector<std::string> text_lines(const std::string& text) {
  // Starts with one line, so empty text gives one empty line, and text ending in a break gives an
  // empty last line. Characters beyond MAX_LINE are dropped up to the next break.
  std::vector<std::string> lines(1);
  for (size_t n = 0; n < text.size(); ++n) {
    const char c = text[n];
    if (c == '\r' || c == '\n') {
      // A different break character right after the first belongs to the same line end; the same
      // one again is a new line end. CR LF therefore counts once, while LF LF counts twice and
      // leaves an empty line between.
      if (n + 1 < text.size() && (text[n + 1] == '\r' || text[n + 1] == '\n') && text[n + 1] != c) ++n;
      lines.emplace_back();
    } else if (lines.back().size() < MAX_LINE) {
      lines.back() += c;
    }
  }
  return lines;
}

size_t trimmed_length(const std::string& line) {
  size_t length = line.size();
  while (length > 0 && is_space(line[length - 1])) --length;
  return length;
}

// Case-insensitive first occurrence of an ASCII tag text.
char* find_no_case(char* text, const char* what) {
  // The searched tag must be given in lower case: setting bit 0x20 lowers the letters of the text
  // and leaves '<', '/' and '>' as they are. The scan stops at the terminator, so a tag cut off at
  // the end of the text does not match.
  const size_t length = std::strlen(what);
  for (char* at = text; *at; ++at) {
    size_t n = 0;
    while (n < length && at[n] != 0 && (at[n] | 0x20) == what[n]) ++n;
    if (n == length) return at;
  }
  return nullptr;
}

// One parsed item's text as it stood in the code.
std::string item_text(sgml_access& access) {
  const char* text = access.get_item_buffer();
  const int length = access.parse.item_length;
  if (text == nullptr || length <= 0) return "";
  // The copy ends at the item's length or at a zero byte, whichever comes first.
  return std::string(text, strnlen(text, static_cast<size_t>(length)));
}

// Walks the items of a code with the document's parsing rules.
int parse_code(int dtd_kind, const char* text, sgml_access* access) {
  if (const int result = access->set_dtd(dtd_kind); result < 0) return result;
  return access->set_string(text);
}

}  // namespace

// ---- Text to HTML ----

int html_paste::paste_ansi_to_html() {
  // 1.
  if (edx->select_mode >= 2) {
    // Modes of 2 and above are refused, because one start and one end position can describe a
    // caret or a linear selection but not those.
    mb::ok(clip::instance(), clip::MESSAGE_DESELECT_LINEAR);
    return ERROR_CANCEL;
  }
  // 2.
  const int size = clip.get_ansi_size();
  // The extra byte keeps the buffer non-empty and terminated even when the reported size is 0 or
  // negative.
  std::string text(static_cast<size_t>(size > 0 ? size : 0) + 1, '\0');
  // Missing or unreadable text is treated like blank text and ends in ERROR_EOD below.
  if (!clipboard::ansi_available() || clip.get_ansi(text.data(), static_cast<int>(text.size())) < 0) text.clear();
  // Cuts the string at the first zero byte, which drops the unused rest of the buffer.
  text.resize(std::strlen(text.c_str()));
  size_t n = 0;
  bool any = false;
  for (const std::string& line : text_lines(text))
    if (const size_t length = trimmed_length(line); length > 0) {
      n += length;
      any = true;
    }
  if (!any) return ERROR_EOD;
  std::string out;
  // A quarter is added for characters that grow into references: 400 characters reserve 500. This
  // is a starting size, and the string still grows if it needs more.
  out.reserve(n + n / 4);
  // 3.
  const int width = sgml_code::get_preferred_code_width();
  // Without a selection, start and end are both the caret, so the write inserts; with one, the
  // area spans the selected text and the write replaces it.
  edit_area_s area{caret_x, caret_y, caret_x, caret_y};
  if (edx->select_mode == 1) {
    const edx_select_s& s = edx->selection[0];
    area = {s.start_column, s.start_line, s.end_column, s.end_line};
  }
  // Counting starts at the insertion column, so the code already to the left on that line uses up
  // part of the width.
  int column = area.start_x;
  // 4.
  sgml_access access;
  if (const int result = access.setup(md, -1, -1, -1, -1); result < 0) return result;
  std::vector<char> converted;
  bool first = true;
  // Takes one word per round. Any run of white space, line breaks included, becomes a single blank
  // or a new break, so the line layout of the source is not kept.
  for (size_t at = 0; at < text.size();) {
    while (at < text.size() && is_space(text[at])) ++at;
    if (at >= text.size()) break;
    size_t end = at;
    while (end < text.size() && !is_space(text[end])) ++end;
    const std::string word = text.substr(at, std::min<size_t>(end - at, MAX_LINE));
    at = end;
    if (!first) {
      // With a width of 80 and column 70, a word of 12 gives 82 and starts a new line, while a
      // word of 6 gives 76 and follows a blank. Words are not split, so one longer than the width
      // stands on its own line and runs over.
      if (column + static_cast<int>(word.size()) > width) {
        out += '\r';
        column = 0;
      } else {
        out += ' ';
        ++column;
      }
    }
    first = false;
    // Leaves ten characters for each source character, since one may turn into a whole reference,
    // as & turns into the five of &amp;.
    converted.assign(word.size() * 10 + 16, '\0');
    const int length =
        access.element.string_to_html_pcdata(word.c_str(), converted.data(), static_cast<int>(converted.size()), 0);
    if (length < 0) return length;
    out.append(converted.data(), static_cast<size_t>(length));
    // Advances by the converted length, because that is what stands in the code line.
    column += length;
  }
  // 5.
  char* code = out.data();
  if (const int result = edx->transaction_open(1); result < 0) return result;
  // Receives the address of the pointer, so the hook can put other text in place of the built one;
  // the write after it uses whatever code then points to.
  call_hook(&code);
  if (const int result = write_piece(code, true, &area); result < 0) return result;
  edx->transaction_close();
  edx->set_caret_position(-1, -1);
  edx->reset_select(0);
  edx->update_window_as_required(0);
  return 0;
}

// ---- HTML fragments ----

int html_paste::paste_html() {
  // 1.
  if (edx->select_mode >= 2) {
    mb::ok(clip::instance(), clip::MESSAGE_DESELECT_LINEAR);
    return ERROR_CANCEL;
  }
  // 2.
  if (const int result = load_html_clipboard_data(); result < 0) {
    // The message is shown for ordinary failures; severe codes go back to the caller without a box
    // from here.
    if (!is_severe(result)) mb::ok(clip::instance(), clip::MESSAGE_HTML_CORRUPT, clip::HTML_NOT_LOADED);
    return result;
  }
  // A writable, lasting byte is needed because paste_html_remove_heading may write into the text,
  // and the member keeps the pointer after this call returns.
  static char nothing[1] = "";
  if (paste_text == nullptr) paste_text = nothing;
  // 3.
  if (const int offset = paste_html_remove_heading(paste_text); offset >= 0) {
    // A result of 0 or more means a body was found and the text was a whole document. The element
    // strings go with a fragment, so they are dropped. On a negative result the text is used as a
    // plain fragment.
    paste_text += offset;
    open_elements = close_elements = nullptr;
  }
  // 4.
  std::vector<char> before(HFS_SPLICE_TEXT_SIZE * 2, '\0'), after(HFS_SPLICE_TEXT_SIZE * 2, '\0');
  // 5.
  if (const int result = setup_and_test_insert_context(1); result < 0) return result;
  // 6.
  edit_area_s area{caret_x, caret_y, caret_x, caret_y};
  if ((control.flags & CB_FLAG_BLOCK_CONTENT) == 0) {
    // Content without blocks goes into the running text as it is, with no surrounding elements to
    // close or reopen.
    open_elements = close_elements = nullptr;
    if (edx->select_mode == 1) {
      const edx_select_s& s = edx->selection[0];
      area = {s.start_column, s.start_line, s.end_column, s.end_line};
    } else if (const int result = paste_html_cover_placeholder(&area); result < 0) {
      return result;
    }
  } else {
    if (edx->select_mode != 0) {
      // Block content is placed by the elements around the caret, so a selection of any kind is
      // refused here, the linear one included.
      mb::ok(clip::instance(), clip::MESSAGE_DESELECT_BLOCK);
      return ERROR_CANCEL;
    }
    if (scan.is_in_table_cell() && (control.flags & CB_FLAG_FLATTEN_IN_CELL) != 0) {
      open_elements = close_elements = nullptr;
      std::string flat;
      flat.reserve(std::strlen(paste_text));
      if (const int result = paste_html_strip_blocks(paste_text, &flat); result < 0) return result;
      // The member takes over the flattened text because flat ends with this block. The pointer is
      // taken after the move, since moving a short string can change where its characters lie.
      work_text = std::move(flat);
      paste_text = work_text.data();
    } else {
      int index = -1;
      bool covered = false;
      if (scan.stack_find_type(&index, BLOCK_KIND_MASK) >= 0) {
        const cfs_stack_s* entry = scan.stack_entry(index);
        const uint32_t token = entry->element_token;
        // The enclosing block may be covered by the paste, but a table cell may not, as that would
        // take the cell itself out of its row.
        if (token != TOKEN_TD && token != TOKEN_TH)
          covered = paste_html_cover_block(entry->s_x, entry->s_y, &area) == 1;
      }
      if (!covered)
        if (const int result = scan.get_splice_strings(&area, before.data(), after.data(), 0); result < 0)
          return result;
    }
  }
  // 7.
  if (control.strings[3] != nullptr && control.strings[3][0] != 0) {
    // Comes before paste_html_adjust_objects, which asks icr_translate_name for the new name of
    // each picture.
    if (const int result = icr_load_array(control.strings[3]); result < 0) return result;
    if (source_folder != target_folder)
      if (const int result = icr_copy_objects(); result < 0) return result;
  }
  // 8.
  std::string out;
  if (const int result = paste_html_adjust_objects(paste_text, &out); result < 0) return result;
  // Checked before the transaction opens, so a fragment with nothing left does not remove the
  // selected text.
  if (out.empty()) {
    mb::ok(clip::instance(), clip::MESSAGE_HTML_CORRUPT, clip::HTML_NOTHING_LEFT);
    return ERROR_CONTEXT;
  }
  std::string written = std::move(out);
  char* code = written.data();
  // 9.
  if (const int result = edx->transaction_open(1); result < 0) return result;
  call_hook(&code);
  // Written even when empty, because this first piece carries the area to be replaced; the later
  // pieces pass no area and follow on from it.
  if (const int result = write_piece(before.data(), true, &area); result < 0) return result;
  if (open_elements != nullptr && open_elements[0] != 0)
    if (const int result = write_piece(open_elements, false, nullptr); result < 0) return result;
  if (const int result = write_piece(code, false, nullptr); result < 0) return result;
  if (close_elements != nullptr && close_elements[0] != 0) {
    // The added CR puts the reopening code in after on a line of its own.
    std::string closing = std::string(close_elements) + "\r";
    if (const int result = write_piece(closing.c_str(), false, nullptr); result < 0) return result;
  }
  if (const int result = write_piece(after.data(), false, nullptr); result < 0) return result;
  // 10.
  edx->transaction_close();
  edx->reset_select(0);
  edx->set_caret_position(-1, -1);
  edx->update_window_as_required(0);
  // 11.
  if (untitled_links != 0) mb::ok(clip::instance(), clip::MESSAGE_UNTITLED_LINKS);
  return 0;
}

// Returns the offset where the body content starts and cuts the text in place at its closing tag.
// Without a body the result is negative and the text is left unchanged.
int html_paste::paste_html_remove_heading(char* text) {
  // 1.
  html_header header;
  if (const int result = header.set_string(text); result < 0) return result;
  if (const int result = header.map_header(); result < 0) return result;
  // 2.
  int index = 0;
  if (const int result = header.find_header_component(TOKEN_BODY, &index); result < 0)
    return is_severe(result) ? result : ERROR_EOD;
  const hh_component_s& body = header.components[static_cast<size_t>(index)];
  uint32_t offset = 0;
  if (header.document == nullptr || header.document->get_abs_file_position(body.end_column, body.end_line, &offset) < 0)
    offset = 0;
  // 3.
  char* end = find_no_case(text, "</body>");
  // Used when the body has no end tag of its own. If neither tag is there, the text runs to its
  // end.
  if (end == nullptr) end = find_no_case(text, "</html>");
  if (end != nullptr) {
    *end = 0;
    while (end > text && is_space(end[-1])) *--end = 0;
  }
  // 4.
  const size_t length = std::strlen(text);
  // The cut may leave the text shorter than the offset. Limiting the offset to the length keeps
  // the caller's pointer on the terminator, which gives an empty body.
  return offset <= length ? static_cast<int>(offset) : static_cast<int>(length);
}

// Widens an area that is still empty at the caret over a lone non-breaking space, so that pasted
// text replaces it. Returns 1 if widened, 0 if not, and a negative code if the line cannot be
// read.
int html_paste::paste_html_cover_placeholder(edit_area_s* area) {
  // 1.
  const int x = area->start_x;
  // In column 0 there is no character to the left, so the '>' that both cases require cannot be on
  // this line.
  if (x == 0) return 0;
  // 2.
  std::vector<char> line(static_cast<size_t>(md->longest_line) + 16, '\0');
  int length = 0;
  if (const int result = md->read_line(area->start_y, line.data(), &length); result < 0) return result;
  const std::string text(line.data(), static_cast<size_t>(length));
  auto placeholder_at = [&](int at) {
    // Both spellings are six characters long, which is where the 6 in the tests and shifts below
    // comes from.
    return at >= 0 && static_cast<size_t>(at) + 6 <= text.size() &&
           (text.compare(static_cast<size_t>(at), 6, "&nbsp;") == 0 ||
            text.compare(static_cast<size_t>(at), 6, "&#160;") == 0);
  };
  auto char_at = [&](int at, char c) { return at >= 0 && static_cast<size_t>(at) < text.size() && text[at] == c; };
  if (placeholder_at(x) && char_at(x - 1, '>') && char_at(x + 6, '<')) {
    // Caret in front of the placeholder: in <p>&nbsp;</p> with the caret at 3, the area becomes 3
    // to 9.
    area->end_x += 6;
    return 1;
  }
  // 3.
  if (x >= 8 && placeholder_at(x - 6) && char_at(x - 7, '>') && char_at(x, '<')) {
    // Caret behind it: in the same line with the caret at 9, the start moves back to 3. Text next
    // to the placeholder on either side prevents both cases.
    area->start_x -= 6;
    return 1;
  }
  return 0;
}

// Block tags, table tags and white space each become one blank, and other items are copied as they
// stand. <p>One</p><p>Two</p> gives "One Two " with the blank at the end kept.
int html_paste::paste_html_strip_blocks(const char* text, std::string* out) {
  // 1.
  sgml_access access;
  if (const int result = parse_code(dtd_kind, text, &access); result < 0) return result;
  // 2. to 4.
  while (access.parse.next_item() == 0) {
    std::string item;
    const int type = access.parse.item_type;
    const uint32_t token = access.element.data.element;
    if ((type == SPI_TYPE_TAG && (sgml_code::is_block_element(token) || sgml_code::is_table_element(token))) ||
        type == SPI_TYPE_SPACE)
      item = " ";
    else
      item = item_text(access);
    // Drops a blank at the start or after another blank, so neighbouring end and start tags leave
    // a single one. The test looks at out itself, which the caller passes in empty.
    if (item == " " && (out->empty() || out->back() == ' ')) continue;
    out->append(item);
  }
  return 0;
}

int html_paste::paste_html_adjust_objects(const char* text, std::string* out) {
  // 1.
  sgml_access access;
  if (const int result = parse_code(dtd_kind, text, &access); result < 0) return result;
  std::vector<char> tag(0x10000);
  char source[4097];
  // 2. to 4.
  while (access.parse.next_item() == 0) {
    const int type = access.parse.item_type;
    const uint32_t token = access.element.data.element;
    // Text and comments are copied unchanged; other tags are written anew from their parsed form.
    if (type != SPI_TYPE_TAG || token == MARKUP_COMMENT) {
      out->append(item_text(access));
      continue;
    }
    if (token == TOKEN_IMG) {
      // Emptied first, so an image without a source is skipped instead of taking the name of the
      // one before.
      source[0] = 0;
      access.element.get_parameter(ATTRIBUTE_SRC, source, sizeof source - 1);
      if (source[0] != 0) {
        // A result of 0 means source now holds the translated name. Otherwise the attribute keeps
        // its old value.
        if (icr_translate_name(source) == 0) access.element.set_parameter(ATTRIBUTE_SRC, source);
        // Tested after the translation, on the name that will be written. An untitled document has
        // no folder that a relative name could start from, so paste_html tells the user once the
        // paste is done.
        if (md->is_untitled() && !file::is_path_root(source)) untitled_links = 1;
      }
    }
    const int length = access.element.element_to_string(tag.data(), static_cast<int>(tag.size()));
    // If the tag cannot be written into the 64 KB buffer, its original text is used, with the
    // source name it had there.
    out->append(length >= 0 ? std::string(tag.data()) : item_text(access));
  }
  return 0;
}
