// The two texts of a copied range: its HTML code, cut at a block left open
// at the end and tracked on a stack of open elements, and the plain text a
// reader sees. Both walk the document item by item and change nothing.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Clipboard/copy/html_post.h"
#include "FrameWork/Clipboard/resources/arm_table.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/files/file_data.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "FrameWork/Support/ui/clipboard.h"

namespace {

// Item tokens carry their kind in the top four bits, 1 for an opening tag and 2 for a closing one,
// and the element in the low 20 bits. 0x1000006F is therefore the opening tag of element 0x6F, and
// 0x2000006F its closing tag.
constexpr uint32_t SEGMENT_TD = 0x1000006F;
constexpr uint32_t SEGMENT_TH = 0x10000073;
constexpr uint32_t SEGMENT_TABLE_END = 0x2000006D;
constexpr uint32_t SEGMENT_WIDTH = 0x3000015C;
constexpr uint32_t SEGMENT_CSS_WIDTH = 0x7000012E;
constexpr uint32_t SEGMENT_EMPTY_ELEMENT = 0x2000;
// The stack is passed as a bare pointer with no length, so a caller's array must have room for
// this many entries.
constexpr int SEGMENT_STACK_SIZE = 64;
constexpr int SEGMENT_TAG_SIZE = 0x10000;
constexpr uint32_t SEGMENT_SRC = 0x30000145;
constexpr uint32_t SEGMENT_HREF = 0x300000AC;
constexpr int SEGMENT_URL_SIZE = 4096;
// The longest temporary name that still fits "file://" and the name in a
// reference.
constexpr int SEGMENT_TEMP_NAME_LIMIT = 4086;

// A read that ends the range or fails carries a non-zero top byte.
bool segment_read_ends(int result) { return (static_cast<uint32_t>(result) & 0xFF000000u) != 0; }

// White space with its line ends made CR LF.
// White space without a line end (most of it) is taken as it is.
int segment_newlines(const char* text, int length, std::vector<char>* out) {
  // The length bounds the search, so the text needs no NUL for this test.
  if (std::memchr(text, '\r', static_cast<size_t>(length)) == nullptr &&
      std::memchr(text, '\n', static_cast<size_t>(length)) == nullptr) {
    out->assign(text, text + length);
    out->push_back(0);
    return length;
  }
  // The converter is given no length, so it works on a copy that ends with a NUL. The output has
  // twice the length because one line end can become two characters, plus a few spare bytes.
  std::vector<char> source(text, text + length);
  source.push_back(0);
  out->assign(static_cast<size_t>(length) * 2 + 4, 0);
  const int written = xString::copy_add_newlines(source.data(), out->data(), 0);
  // The returned length leaves out the NUL, and a failed conversion counts as zero characters.
  return written < 0 ? 0 : written;
}

// At most 15 characters are taken. The longest piece from segment_markup_text, "[INLINE-FRAME]",
// has 14, so a longer new piece would be cut unless this buffer and its limit grow.
int segment_append_ascii(xStringPool* pool, const char* text) {
  char16_t units[16];
  int n = 0;
  for (; text[n] != 0 && n < 15; ++n) units[n] = static_cast<unsigned char>(text[n]);
  return pool->append_w_string(units, n);
}

// The text a markup item adds to the plain text; line_start is set for
// the items that end a line.
const char* segment_markup_text(uint32_t token, bool* line_start) {
  // Splitting the token lets one element number be tested for both its tags: 0x2000006F gives
  // element 0x6F and closing, which yields the tab after a table cell.
  const uint32_t element = token & 0x000FFFFFu;
  const bool opening = (token & 0xF0000000u) == 0x10000000u;
  const bool closing = (token & 0xF0000000u) == 0x20000000u;
  const bool heading = element >= 0x30 && element <= 0x35;
  if (opening && (heading || element == 0x04 || element == 0x12 || element == 0x16 || element == 0x23 ||
                  element == 0x51 || element == 0x55 || element == 0x7B)) {
    *line_start = true;
    return "\r\n";
  }
  if (closing && (heading || element == 0x55 || element == 0x77)) {
    *line_start = true;
    return "\r\n";
  }
  // Setting line_start after the tab makes the walk drop white space between this cell and the
  // next, so the columns are parted by the tab alone.
  if (closing && (element == 0x6F || element == 0x73)) {
    *line_start = true;
    return "\t";
  }
  // Closing tags not handled above add nothing and leave line_start as it was.
  if (!opening) return "";
  switch (element) {
    case 0x44:
      *line_start = true;
      return "\r\n o ";
    case 0x13:
      return "[BUTTON]";
    case 0x3B:
      return "[INLINE-FRAME]";
    case 0x3C:
      return "[IMAGE]";
    case 0x3D:
    case 0x71:
      return "[INPUT]";
    case 0x3F:
      return "[SEARCH]";
    case 0x50:
      return "[OBJECT]";
    case 0x63:
      return "[LIST]";
    default:
      return "";
  }
}

}  // namespace

// ---- HTML code of a range ----

int html_post::capture_html_segment(xStringPool* pool, int start_x, int start_y, int end_x, int end_y, int flags,
                                    unsigned long* stack, int* count) {
  if (pool == nullptr || !parser.is_setup()) return ERROR_PARAMETER;
  sgml_parse& parse = parser.parse;
  sgml_element& element = parser.element;
  // Open elements are tracked only when both pointers are given; the overload taking an area
  // passes neither.
  const bool tracking = stack != nullptr && count != nullptr;
  // 1.
  int last_block = -1, content = 0, captured = 0;
  // The range is set on the parser that this object's other methods share, and each next_item
  // replaces both the item buffer and the current element. Another walk must not start on it
  // before this one ends.
  parse.set_data_range(start_x, start_y, end_x, end_y);
  int read = parse.next_item();
  std::vector<char> spaces;
  std::vector<char> tag;
  // 2.
  while (!segment_read_ends(read)) {
    const char* text = parse.item_buffer;
    int length = parse.item_length;
    const uint32_t token = element.data.element;
    if (parse.item_type == SPI_TYPE_SPACE) {
      // White space is appended but not counted as content, so a block followed by nothing else
      // still counts as left open.
      length = segment_newlines(text, length, &spaces);
      if (const int result = pool->append_string(spaces.data(), length); result < 0) return result;
    } else if (parse.item_type == SPI_TYPE_TAG && sgml_code::is_rendered_object(token) == 0) {
      if (token == SEGMENT_TABLE_END) ++content;
      if (sgml_code::is_block_element(token) == 1) {
        // The pool size is taken before the tag is appended, so truncating to it later removes the
        // tag itself along with what follows. Content restarts at zero to count only what comes
        // after this tag.
        last_block = pool->get_pool_size();
        content = 0;
      }
      if ((flags & 0x2) != 0 && (token == SEGMENT_TD || token == SEGMENT_TH)) {
        // Both deletions are run before either result is tested, because joining the calls with ||
        // would skip the style property whenever the attribute was found.
        const bool attribute = sgml_data::delete_parameter(&element.data, SEGMENT_WIDTH, 0) >= 0;
        const bool property = sgml_data::delete_parameter(&element.data, SEGMENT_CSS_WIDTH, 0) >= 0;
        if (attribute || property) {
          tag.assign(SEGMENT_TAG_SIZE, 0);
          // The tag is written out anew only when a width was removed; otherwise, or if writing
          // fails, the source text of the item is used. The buffer is declared outside the loop
          // because text points into it until the append.
          if (element.element_to_string(tag.data(), SEGMENT_TAG_SIZE) >= 0) {
            text = tag.data();
            length = static_cast<int>(std::strlen(text));
          }
        }
      }
      if (tracking) capture_html_segment_stack(stack, count);
      if (length > 0)
        if (const int result = pool->append_string(text, length); result < 0) return result;
    } else {
      // Text, character entities and rendered objects come here. They count as content, which
      // keeps the last block from being cut, and captured becomes the method's result.
      if (const int result = pool->append_string(text, length); result < 0) return result;
      ++content;
      ++captured;
    }
    read = parse.next_item();
  }
  // 3.
  if (content != 0) return captured;
  // 4.
  if (last_block < 0 || (flags & (0x2 | 0x4)) != 0) return captured;
  // If a block tag was appended at pool size 120 and only white space or inline tags followed,
  // content is still 0 and the pool goes back to 120. Flag 0x2 or 0x4 keeps that tail.
  pool->set_last_position_and_truncate(last_block);
  // The stack gives up its top entry along with the cut text; an empty stack is left alone.
  if (tracking && *count >= 1) {
    --*count;
    stack[*count] = 0;
  }
  return captured;
}

int html_post::capture_html_segment(xStringPool* pool, edx_select_s* area, int flags) {
  if (area == nullptr) return ERROR_PARAMETER;
  return capture_html_segment(pool, area->start_column, area->start_line, area->end_column, area->end_line, flags,
                              nullptr, nullptr);
}

// Works on the parser's current element, so it must be called after an item is read and before the
// next read replaces it.
int html_post::capture_html_segment_stack(unsigned long* stack, int* count) {
  if (stack == nullptr || count == nullptr || *count < 0 || *count >= SEGMENT_STACK_SIZE) return ERROR_PARAMETER;
  const uint32_t token = parser.element.data.element;
  // 1.
  if ((token & 0xF0000000u) != 0x10000000u) {
    if (*count == 0) return ERROR_EOD;
    // A closing token is turned into its opening form for the comparison: 0x2000006F matches a
    // stored 0x1000006F. When the top entry differs, the stack stays unchanged.
    if (stack[*count - 1] == ((token & 0x000FFFFFu) | 0x10000000u)) {
      --*count;
      stack[*count] = 0;
    }
    return 0;
  }
  // 2.
  uint32_t element_flags = 0;
  if (dtd* vocabulary = parser.get_dtd(); vocabulary != nullptr) vocabulary->element_get_flags(token, &element_flags);
  // An empty element has no closing tag to pop it, so it is never pushed. Without a vocabulary the
  // flags stay 0 and the element is pushed.
  if ((element_flags & SEGMENT_EMPTY_ELEMENT) != 0) return 0;
  // The last push happens at a count of 61, so the count stops at 62 and the last two of the 64
  // slots are not written here.
  if (*count + 2 >= SEGMENT_STACK_SIZE) return ERROR_OVERFLOW;
  stack[*count] = token;
  ++*count;
  return 0;
}

// ---- Plain text of a range ----

int html_post::translate_segment_to_text(xStringPool* pool, int start_x, int start_y, int end_x, int end_y) {
  if (pool == nullptr || !parser.is_setup()) return ERROR_PARAMETER;
  sgml_parse& parse = parser.parse;
  // Starting as if at a line start drops white space at the head of the range.
  bool line_start = true, preformatted = false;
  std::vector<char> spaces;
  std::vector<char16_t> units;
  // Item texts with their NUL, reused from item to item.
  std::vector<char> source;
  parse.set_data_range(start_x, start_y, end_x, end_y);
  for (int read = parse.next_item(); !segment_read_ends(read); read = parse.next_item()) {
    const char* text = parse.item_buffer;
    const int length = parse.item_length;
    int result = 0;
    switch (parse.item_type) {
      case SPI_TYPE_SPACE:
        if (preformatted) {
          const int written = segment_newlines(text, length, &spaces);
          units.assign(static_cast<size_t>(written) + 1, 0);
          // Going through unsigned char keeps high bytes positive: 0xA0 becomes 0x00A0, not
          // 0xFFA0.
          for (int n = 0; n < written; ++n) units[static_cast<size_t>(n)] = static_cast<unsigned char>(spaces[n]);
          result = pool->append_w_string(units.data(), written);
        } else if (!line_start) {
          result = segment_append_ascii(pool, " ");
        }
        break;
      case SPI_TYPE_TEXT: {
        source.assign(text, text + length);
        source.push_back(0);
        units.assign(static_cast<size_t>(length) + 1, 0);
        // The conversion covers the NUL as well, hence length + 1, while the append below leaves
        // it out.
        unicode::ansi_to_unicode(source.data(), units.data(), length + 1);
        result = pool->append_w_string(units.data(), length);
        line_start = false;
        break;
      }
      case SPI_TYPE_CHAR: {
        source.assign(text, text + length);
        source.push_back(0);
        // A reader sees the HTML entities in an XML document too (XHTML
        // declares them); only a name neither knows reads as "?".
        char16_t unit = u'?';
        // The second lookup runs only if the first fails, and the unit is set again because a
        // failed lookup may have changed it.
        if (parser.element.char_entity_to_value(source.data(), &unit) < 0 &&
            character_entities::entity_to_wchar(source.data(), &unit, 0, nullptr) < 0)
          unit = u'?';
        result = pool->append_w_string(&unit, 1);
        line_start = false;
        break;
      }
      default: {
        const uint32_t token = parser.element.data.element;
        // The state is a plain switch, not a depth count, so the first closing tag ends it even
        // after two opening ones.
        if (token == 0x10000058) preformatted = true;
        if (token == 0x20000058) preformatted = false;
        const char* piece = segment_markup_text(token, &line_start);
        if (*piece != 0) result = segment_append_ascii(pool, piece);
        break;
      }
    }
    // Any non-zero result ends the walk, and what was appended before it stays in the pool.
    if (result != 0) return result;
  }
  return 0;
}

int html_post::translate_segment_to_text(xStringPool* pool, edx_select_s* area) {
  if (area == nullptr) return ERROR_PARAMETER;
  return translate_segment_to_text(pool, area->start_column, area->start_line, area->end_column, area->end_line);
}

// ---- Objects ----

int html_post::substitute_object(char* tag_text, int size) {
  if (tag_text == nullptr || size <= 0) return ERROR_PARAMETER;
  // The reference of the current element is made absolute, looked up among the clipboard's entries
  // and replaced by the matching temporary file. The caller's buffer is written only in the last
  // step, so an earlier return leaves it untouched.
  sgml_element& element = parser.element;
  // 1.
  const uint32_t reference = (element.data.element & 0x000FFFFFu) == 0x3C ? SEGMENT_SRC : SEGMENT_HREF;
  std::vector<char> value(SEGMENT_URL_SIZE, 0);
  if (const int result = element.get_parameter(reference, value.data(), SEGMENT_URL_SIZE); result < 0) return result;
  // 2.
  if (file::is_uri_scheme(value.data()) != 0) return ERROR_SOFT;
  // 3.
  std::vector<char> qualified(SEGMENT_URL_SIZE, 0);
  int qualify_flags = 0;
  if (const int result = file::qualify_url(md, value.data(), qualified.data(), &qualify_flags); result < 0)
    return result;
  // 4.
  cb_arm_entry_s entry{};
  bool found = false;
  const int total = clip_resources::slot_total();
  for (int n = 0; n < total && !found; ++n) {
    if (const int result = clip.arm_get_entry(n, &entry); result < 0) return result;
    // An entry matches if it has a temporary name, a zero flag and the same source, ignoring case.
    // The loop stops at the first match, so entry still holds it afterwards.
    found = entry.temp_name[0] != 0 && entry.flag == 0 &&
            clip::equal_no_case(entry.source, qualified.data());
  }
  if (!found) return ERROR_EOD;
  // 5.
  const int name_length = static_cast<int>(strnlen(entry.temp_name, sizeof entry.temp_name));
  if (name_length > SEGMENT_TEMP_NAME_LIMIT) return ERROR_SOFT;
  // 6.
  const std::string url = std::string("file://") + std::string(entry.temp_name, static_cast<size_t>(name_length));
  if (const int result = element.set_parameter(reference, url.c_str()); result < 0) return result;
  return element.element_to_string(tag_text, size);
}

// The extension decides first, and the file itself is examined only if that gives no type. Either
// output may be null, a null path gives type 0, and the result is 0 even when the type stays
// unknown.
int html_post::get_object_type(const char* path, unsigned long* format, int* file_type) {
  int type = path != nullptr ? file_types::get_file_type_by_extension(path) : 0;
  if (type <= 0 && path != nullptr) {
    file_data_s data{};
    const int detected = file_types::get_file_type(path, &data);
    type = detected > 0 ? detected : 0;
  }
  if (file_type != nullptr) *file_type = type;
  if (format != nullptr) {
    const uint32_t code = static_cast<uint32_t>(type);
    *format = code == FT_GIF    ? clipboard::registered_id(CBF_GIF)
              : code == FT_JPEG ? clipboard::registered_id(CBF_JPG)
              : code == FT_PNG  ? clipboard::registered_id(CBF_PNG)
                                : 0;
  }
  return 0;
}
