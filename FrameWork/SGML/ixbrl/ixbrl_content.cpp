// Fact content: which characters of a selection a fact covers (the digits
// of a number, a dash standing for zero, a character reference, a text
// block without its wrapping division), read over the items of the content
// area with the map's access; and the continuation texts and exclusions
// that lie outside their facts.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/SGML/ixbrl/ixbrl_detail.h"
#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/xstring_leader.h"

namespace {

// Looks for an ASCII digit byte by byte. A null text counts as one without digits, so callers need
// no test of their own.
bool has_digit(const char* text) {
  for (; text && *text; ++text)
    if (*text >= '0' && *text <= '9') return true;
  return false;
}

// A hyphen, the Windows Latin-1 dashes 150 and 151, or an en or em dash.
bool is_nil_character(char16_t c) { return c == '-' || c == 0x96 || c == 0x97 || c == 0x2013 || c == 0x2014; }

// One item of a content area.
struct content_item {
  // An SPI_TYPE_ value, which tells how the other fields are to be read: the token and the empty
  // mark mean something for tags alone.
  int type;
  // Where the item stands in the document. The end is exclusive: it is the position just after the
  // item's last character.
  edit_area_s area;
  // The item as the parser's buffer gave it. A character reference is still in its written form
  // here and goes through decoded() before it is compared with a character.
  std::string text;
  // The element token of a tag, and 0 for other items. Its top four bits tell a start tag from an
  // end tag or a comment.
  uint32_t token;
  bool empty;  // a tag written as an empty element
};

// The items of the area, in order, read with the access; the parser's range
// and position are put back afterwards.
int read_items(sgml_access* access, const edit_area_s& area, std::vector<content_item>* items) {
  // Emptied before the first test, so a caller that gets an error never sees items from an earlier
  // read.
  items->clear();
  if (!access || !access->is_setup()) return ERROR_CONTEXT;
  sgml_parse& p = access->parse;
  int x1, y1, x2, y2;
  p.get_data_range(&x1, &y1, &x2, &y2);
  sgml_parse_state_s mark{};
  p.save_position(&mark);
  // A failure here skips the loop but still reaches the lines that put the range and position
  // back, and the code is then returned.
  int rc = p.set_data_range(area.start_x, area.start_y, area.end_x, area.end_y);
  while (rc >= 0) {
    rc = p.next_item();
    if (rc < 0) break;
    // The end is exclusive: an item starting exactly on it is out, while one that starts before it
    // is taken with its whole extent.
    if (p.item_start_y > area.end_y || (p.item_start_y == area.end_y && p.item_start_x >= area.end_x)) break;
    // The text, token and empty flag are copied now because the access describes just the item it
    // last read.
    items->push_back(content_item{p.item_type, {p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y},
                                  std::string(access->get_item_buffer(), static_cast<size_t>(p.item_length)),
                                  p.item_type == SPI_TYPE_TAG ? access->element.data.element : 0,
                                  p.item_type == SPI_TYPE_TAG && (access->element.data.flags & SGML_DATA_EMPTY_TAG)});
  }
  p.set_data_range(x1, y1, x2, y2);
  p.restore_position(&mark);
  // Running out of data is the normal end of the walk and counts as success; other negative codes
  // are passed on.
  return rc == ERROR_EOD || rc >= 0 ? 0 : rc;
}

// Gives '?' for a reference that cannot be translated. As that is neither a digit nor a dash, such
// a reference can't begin a number or pass as a nil mark.
char16_t decoded(const std::string& reference) {
  char16_t unit = 0;
  int length = 0;
  if (character_entities::entity_to_wchar(reference.c_str(), &unit, 0, &length) < 0) return '?';
  return unit;
}

}  // namespace

// Collects the number's characters with the document position of each, and narrows the content to
// them. Nothing is taken until a digit or a nil mark turns up; from then on text, references and
// spaces are all taken. With the items "$", space, "1,234", space, ")" the first two are passed,
// the collected text is "1,234 )" and the content runs from the 1 to just after the parenthesis.
int ixbrl_support::get_adjusted_numeric_content(sgml_access* access, ix_position_s* position,
                                                ix_gnc_pos_s* numeric) {
  if (!position || !numeric) return ERROR_PARAMETER;
  // Cleared first, so content without a number comes back as count 0 with an empty text.
  std::memset(numeric, 0, sizeof *numeric);
  std::vector<content_item> items;
  if (const int rc = read_items(access, position->content, &items); rc < 0) return rc;
  bool started = false;
  auto add = [&](const content_item& item, const std::u16string& characters, bool per_character) {
    // An item that doesn't fit is left out whole, which keeps count at 63 or less and leaves a
    // slot for the terminator. With 60 characters held, an item of 3 fits and ends at 63, while an
    // item of 4 is refused.
    if (static_cast<int>(characters.size()) + numeric->count >= 64) return;
    for (size_t i = 0; i < characters.size(); ++i) {
      const int at = numeric->count++;
      numeric->text[at] = characters[i];
      // Text maps one character to one column, so its positions step along the row. A reference or
      // space yields a single character, which maps to where the item starts.
      numeric->positions[at][0] = item.area.start_x + (per_character ? static_cast<int>(i) : 0);
      numeric->positions[at][1] = item.area.start_y;
    }
    // The terminator's slot holds the end of the last item, so positions has count + 1 meaningful
    // entries. The next item added overwrites this slot with its own first character.
    numeric->text[numeric->count] = 0;
    numeric->positions[numeric->count][0] = item.area.end_x;
    numeric->positions[numeric->count][1] = item.area.end_y;
  };
  for (const content_item& item : items) {
    if (item.type == SPI_TYPE_SPACE) {
      // A space inside the number is recorded but doesn't move the content's end, so trailing
      // white space stays outside the narrowed content.
      if (started) add(item, u" ", false);
      continue;
    }
    bool taken = false;
    if (item.type == SPI_TYPE_TEXT) {
      taken = started || has_digit(item.text.c_str()) || xString::is_nil_pcdata(item.text.c_str()) > 0;
      if (taken) {
        std::u16string wide;
        // Going through unsigned char keeps bytes above 127 in the range 0 to 255. The dash byte
        // 0x97 becomes 0x0097; widened from a signed char it would become 0xFF97 and match no
        // dash.
        for (unsigned char c : item.text) wide.push_back(c);
        add(item, wide, true);
      }
    } else if (item.type == SPI_TYPE_CHAR) {
      const char16_t c = decoded(item.text);
      taken = started || (c >= '0' && c <= '9') || is_nil_character(c);
      if (taken) add(item, std::u16string(1, c), false);
    }
    if (!taken) continue;
    if (!started) {
      position->content.start_x = item.area.start_x;
      position->content.start_y = item.area.start_y;
      started = true;
    }
    // Moved on with each item taken, so the content ends at the last text or reference after the
    // number began.
    position->content.end_x = item.area.end_x;
    position->content.end_y = item.area.end_y;
  }
  return 0;
}

int ixbrl_support::get_adjusted_numeric_content(ix_position_s* position, ix_gnc_pos_s* numeric) {
  return get_adjusted_numeric_content(access, position, numeric);
}

// Narrows the content to one item, in order of preference: a reference that isn't a no-break
// space, then a no-break space, then plain text. Within a kind the last one wins. For a no-break
// space, a dash reference and another no-break space, the dash's area is chosen. Content with none
// of these is left as it was.
int ixbrl_support::get_adjusted_entity_content(ix_position_s* position) {
  std::vector<content_item> items;
  if (const int rc = read_items(access, position->content, &items); rc < 0) return rc;
  // These point into items, which must not change until the chosen area has been copied.
  const content_item *reference = nullptr, *space = nullptr, *text = nullptr;
  for (const content_item& item : items) {
    if (item.type == SPI_TYPE_CHAR) {
      if (xString::is_non_breaking_space_entity(item.text.c_str()) > 0)
        space = &item;
      else
        reference = &item;
    } else if (item.type == SPI_TYPE_TEXT) {
      text = &item;
    }
  }
  const content_item* chosen = reference ? reference : space ? space : text;
  if (chosen) position->content = chosen->area;
  return 0;
}

// Narrows the content to the digits of the first text item that has one, and leaves the choice to
// adjust_numeric_text_data_position when no text has a digit.
int ixbrl_support::adjust_numeric_data_position(ix_position_s* position) {
  std::vector<content_item> items;
  if (const int rc = read_items(access, position->content, &items); rc < 0) return rc;
  for (const content_item& item : items) {
    if (item.type != SPI_TYPE_TEXT || !has_digit(item.text.c_str())) continue;
    // The point is in the first set and not in the second: ".50" keeps its leading point, while
    // "12." loses the full stop after it. has_digit has already held, so both searches succeed.
    const size_t first = item.text.find_first_of("0123456789.");
    const size_t last = item.text.find_last_of("0123456789");
    // For "(1,234)" starting in column 10, first is 1 and last is 5, which gives columns 11 to 16
    // with the end exclusive. Both ends use the item's starting row, so the text must lie on one
    // row.
    position->content = {item.area.start_x + static_cast<int>(first), item.area.start_y,
                         item.area.start_x + static_cast<int>(last) + 1, item.area.start_y};
    return 0;
  }
  return adjust_numeric_text_data_position(position);
}

// Starts the content at the first text and ends it at the next tag after that text. Without such a
// tag the old end stays, and without text nothing changes.
int ixbrl_support::adjust_numeric_text_data_position(ix_position_s* position) {
  std::vector<content_item> items;
  if (const int rc = read_items(access, position->content, &items); rc < 0) return rc;
  bool started = false;
  for (const content_item& item : items) {
    if (!started && item.type == SPI_TYPE_TEXT) {
      position->content.start_x = item.area.start_x;
      position->content.start_y = item.area.start_y;
      started = true;
    } else if (started && item.type == SPI_TYPE_TAG) {
      position->content.end_x = item.area.start_x;
      position->content.end_y = item.area.start_y;
      break;
    }
  }
  return 0;
}

// Gives an empty area instead of a narrowed one: the spot just after the first text that holds a
// digit or stands for nil, or the end of the content when there is no such text.
int ixbrl_support::adjust_noncontent_data_position(ix_position_s* position) {
  std::vector<content_item> items;
  if (const int rc = read_items(access, position->content, &items); rc < 0) return rc;
  for (const content_item& item : items)
    if (item.type == SPI_TYPE_TEXT &&
        (has_digit(item.text.c_str()) || xString::is_nil_pcdata(item.text.c_str()) > 0)) {
      position->content = {item.area.end_x, item.area.end_y, item.area.end_x, item.area.end_y};
      return 0;
    }
  position->content.start_x = position->content.end_x;
  position->content.start_y = position->content.end_y;
  return 0;
}

namespace {

// Text is judged as a whole by is_nil_pcdata, a reference by the character it decodes to. Tags and
// spaces are never nil marks.
bool is_nil_mark(const content_item& item) {
  if (item.type == SPI_TYPE_TEXT) return xString::is_nil_pcdata(item.text.c_str()) > 0;
  if (item.type == SPI_TYPE_CHAR) return is_nil_character(decoded(item.text));
  return false;
}

}  // namespace

// Narrows the content to the first nil mark. Without one the content stays as it was and the
// result is still 0, so success doesn't tell that a mark was found.
int ixbrl_support::adjust_zerodash_data_position(ix_position_s* position) {
  std::vector<content_item> items;
  if (const int rc = read_items(access, position->content, &items); rc < 0) return rc;
  for (const content_item& item : items)
    if (is_nil_mark(item)) {
      position->content = item.area;
      break;
    }
  return 0;
}

// A digit in a text item outweighs a dash: "$" with a dash gives 1, but a dash beside "5" gives 0.
// Content that can't be read also gives 0, so the result is never negative.
int ixbrl_support::is_zerodash_data_position(ix_position_s* position) {
  std::vector<content_item> items;
  if (read_items(access, position->content, &items) < 0) return 0;
  bool nil = false;
  for (const content_item& item : items) {
    if (item.type == SPI_TYPE_TEXT && has_digit(item.text.c_str())) return 0;
    nil = nil || is_nil_mark(item);
  }
  return nil ? 1 : 0;
}

// Peels wrapping blocks off the content, one for each turn of the loop. A block goes when it comes
// first apart from white space, carries the id tested below, and closes with only white space
// after it. At the first block that fails a test the content stays as peeled so far.
int ixbrl_support::get_adjusted_textblock_content(ix_position_s* position) {
  static const char* const blocks[] = {"address", "blockquote", "caption", "center", "dd", "div", "dt", "h1",
                                       "h2", "h3", "h4", "h5", "h6", "li", "p", "pre", "td", "th"};
  if (!access || !access->is_setup()) return ERROR_CONTEXT;
  dtd* vocabulary = access->get_dtd();
  auto is_block = [&](uint32_t token) {
    for (const char* name : blocks) {
      uint32_t t = 0;
      if (vocabulary && vocabulary->element_to_token(name, &t) >= 0 && t == token) return true;
    }
    return false;
  };
  uint32_t id_attribute = 0;
  if (vocabulary) vocabulary->attribute_to_token("id", &id_attribute);
  // An end of -1 stands for an open end and is replaced by one taken from the document's line
  // count, since read_items needs a real position to stop at.
  if (position->content.end_x == -1 || position->content.end_y == -1) {
    const int lines = document ? document->get_total_lines() : 0;
    position->content.end_y = lines;
    position->content.end_x = 0;
  }
  sgml_parse& p = access->parse;
  // Each turn reads the narrowed content afresh, so nested wrappers come off from the outside in.
  // The bound makes the loop finish whatever the content is.
  for (int guard = 0; guard < 4096; ++guard) {
    std::vector<content_item> items;
    if (const int rc = read_items(access, position->content, &items); rc < 0) return rc;
    size_t first = 0;
    while (first < items.size() && items[first].type == SPI_TYPE_SPACE) ++first;
    if (first >= items.size() || items[first].type != SPI_TYPE_TAG || !is_block(items[first].token)) return 0;
    // The id of the block, read from its start tag.
    char id[256] = {};
    // Reading the tag moves the parser, so its position is saved and put back around it.
    sgml_parse_state_s mark{};
    p.save_position(&mark);
    p.get_tag_at_position(items[first].area.start_x, items[first].area.start_y);
    access->element.get_parameter(id_attribute, id, sizeof id);
    p.restore_position(&mark);
    if (std::strcmp(id, "vtq_98") != 0) return 0;
    // Its end tag at the same depth, followed by nothing but white space.
    const uint32_t open = items[first].token, close = open ^ 0x30000000u;
    // Depth keeps an inner element of the same name from ending the search. For a div within a div
    // it goes 1, 2, 1, 0, and the outer end tag is the one found.
    int depth = 0;
    size_t end = items.size();
    for (size_t i = first; i < items.size(); ++i) {
      if (items[i].type != SPI_TYPE_TAG) continue;
      if (items[i].token == open) ++depth;
      if (items[i].token == close && --depth == 0) {
        end = i;
        break;
      }
    }
    if (end >= items.size()) return 0;
    // Anything but white space after the end tag means the block doesn't wrap the whole content,
    // so it must stay.
    for (size_t i = end + 1; i < items.size(); ++i)
      if (items[i].type != SPI_TYPE_SPACE) return 0;
    // From just after the start tag to just before the end tag, so both tags drop out together.
    const edit_area_s inside{items[first].area.end_x, items[first].area.end_y, items[end].area.start_x,
                             items[end].area.start_y};
    if (std::memcmp(&inside, &position->content, sizeof inside) == 0) return 0;
    position->content = inside;
  }
  return 0;
}

namespace {

bool is_text_item(const content_item& item) { return item.type == SPI_TYPE_TEXT || item.type == SPI_TYPE_CHAR; }

// An element still open during the walk. The tag's area is kept so that the content can be widened
// back to where the element starts.
struct open_element {
  uint32_t token;
  edit_area_s tag;
};

}  // namespace

// Narrows a text fact's content so that it neither starts nor ends inside
// an element it covers only in part, widening it to whole rows, tables and
// lists where the text runs out of them.
int ixbrl_support::get_adjusted_textual_content(ix_position_s* position, int mode) {
  if (!position) return ERROR_PARAMETER;
  std::vector<content_item> items;
  if (const int rc = read_items(access, position->content, &items); rc < 0) return rc;
  dtd* vocabulary = access->get_dtd();
  // Gives 0 for a name the DTD doesn't know. The comparisons with tr, table and ul below therefore
  // also test that the token isn't 0.
  auto token_of = [&](const char* name) {
    uint32_t t = 0;
    if (vocabulary) vocabulary->element_to_token(name, &t);
    return t;
  };
  static const char* const empty_names[] = {"area", "base", "br", "hr", "img", "input", "link", "meta", "param"};
  std::vector<uint32_t> empties;
  for (const char* name : empty_names) empties.push_back(token_of(name));
  const uint32_t tr = token_of("tr"), table = token_of("table"), ul = token_of("ul");
  auto is_markup = [](uint32_t token) { return (token & 0xF0000000u) == 0x40000000u; };
  // Tells whether a start tag will wait for an end tag. Elements such as br have none; on the
  // stack they would stay on top and hide the element that really closes next.
  auto stacked = [&](const content_item& item) {
    return !item.empty && !is_markup(item.token) && !sgml_element::is_close_tag(item.token) &&
           std::find(empties.begin(), empties.end(), item.token) == empties.end();
  };
  // Compares tokens without their kind bits, so a start tag matches the end tag of the same
  // element.
  auto closes = [](uint32_t open, uint32_t close) { return (open & 0x0FFFFFFFu) == (close & 0x0FFFFFFFu); };
  // 1 when real content follows the item: text, or a reference other than a no-break space.
  auto content_follows = [&](size_t from) {
    for (size_t k = from + 1; k < items.size(); ++k) {
      if (items[k].type == SPI_TYPE_TEXT) return true;
      if (items[k].type == SPI_TYPE_CHAR && xString::is_non_breaking_space_entity(items[k].text.c_str()) <= 0)
        return true;
    }
    return false;
  };
  // The elements in a are also the topmost ones in b, in the same order. That is why an end tag
  // matching the top of a pops both.
  std::vector<open_element> b;  // every element open
  std::vector<open_element> a;  // elements opened after the first text
  bool started = false, text_inside_a = false;
  edit_area_s result = position->content;
  // The last end at which no element opened after the first text is still open.
  int end_x = -1, end_y = -1;
  for (size_t i = 0; i < items.size(); ++i) {
    const content_item& item = items[i];
    if (is_text_item(item)) {
      if (!started) {
        started = true;
        result.start_x = item.area.start_x, result.start_y = item.area.start_y;
        end_x = item.area.end_x, end_y = item.area.end_y;
      } else if (a.empty()) {
        end_x = item.area.end_x, end_y = item.area.end_y;
      } else {
        // Text in an element that may not close within the selection can't move the end yet; it is
        // noted until the end tag shows up. If x and a closed b element are followed by z and an i
        // element that is never closed, the content ends after z.
        text_inside_a = true;
      }
      continue;
    }
    if (item.type != SPI_TYPE_TAG || is_markup(item.token)) continue;
    if (!sgml_element::is_close_tag(item.token)) {
      if (!stacked(item)) continue;
      b.push_back({item.token, item.area});
      if (started) a.push_back({item.token, item.area});
      continue;
    }
    if (!a.empty() && closes(a.back().token, item.token)) {
      a.pop_back();
      b.pop_back();
      if (a.empty() && text_inside_a) {
        end_x = item.area.end_x, end_y = item.area.end_y;
        text_inside_a = false;
      }
      continue;
    }
    if (!started) {
      // Elements that open and close ahead of the first text leave the stack, so b holds those
      // that enclose the text.
      if (!b.empty() && closes(b.back().token, item.token)) b.pop_back();
      continue;
    }
    if (!a.empty()) continue;  // a stray end tag inside the text
    if (b.empty()) {
      // The selection leaves an element while none was open at its first
      // text: in mode 1 the rule runs again from the element before it.
      if (mode == 1) {
        sgml_parse& p = access->parse;
        sgml_parse_state_s mark{};
        p.save_position(&mark);
        const int found = p.previous_element(nullptr, 0, position->content.start_x, position->content.start_y);
        const edit_area_s previous{p.item_start_x, p.item_start_y, 0, 0};
        p.restore_position(&mark);
        if (found >= 0 && ixbrl_detail::before(previous.start_x, previous.start_y, position->content.start_x,
                                               position->content.start_y)) {
          // Worked on a copy, so a failure leaves the caller's position alone. Passing mode 0
          // keeps this to a single further run.
          ix_position_s again = *position;
          again.content.start_x = previous.start_x, again.content.start_y = previous.start_y;
          if (const int rc = get_adjusted_textual_content(&again, 0); rc < 0) return rc;
          position->content = again.content;
          return 0;
        }
      }
      break;
    }
    if (!closes(b.back().token, item.token)) continue;  // a stray end tag
    // The selection leaves an element opened before its first text.
    const open_element enclosing = b.back();
    // The selection goes on past this element, so the element is taken whole, from its start tag
    // to its end tag. For a paragraph holding "a" followed by "b", the content becomes the whole
    // paragraph and "b", not a piece that starts inside the paragraph.
    if (content_follows(i)) {
      result.start_x = enclosing.tag.start_x, result.start_y = enclosing.tag.start_y;
      end_x = item.area.end_x, end_y = item.area.end_y;
      b.pop_back();
      continue;
    }
    // The text ends with a row. In a table with one row of cells "a" and "b", the first cell is
    // taken whole because "b" follows. At the row's end nothing follows, so if the table's end tag
    // is also in the selection the content grows to the whole table.
    if (enclosing.token == tr && tr && b.size() >= 2) {
      const open_element& holder = b[b.size() - 2];
      for (size_t k = i + 1; k < items.size(); ++k)
        if (items[k].type == SPI_TYPE_TAG && table && items[k].token == ((table & 0x0FFFFFFFu) | 0x20000000u)) {
          result.start_x = holder.tag.start_x, result.start_y = holder.tag.start_y;
          end_x = items[k].area.end_x, end_y = items[k].area.end_y;
          break;
        }
    } else if (enclosing.token == table && table) {
      const bool in_list = b.size() >= 2 && ul && b[b.size() - 2].token == ul;
      const open_element& from = in_list ? b[b.size() - 2] : enclosing;
      result.start_x = from.tag.start_x, result.start_y = from.tag.start_y;
      end_x = item.area.end_x, end_y = item.area.end_y;
    } else if (enclosing.token == ul && ul) {
      result.start_x = enclosing.tag.start_x, result.start_y = enclosing.tag.start_y;
      end_x = item.area.end_x, end_y = item.area.end_y;
    }
    // Another element that closes with no content after it isn't widened: a paragraph holding "a"
    // alone gives just "a".
    break;
  }
  // Without text or a reference there is nothing to narrow to, and the position stays untouched.
  if (started) {
    result.end_x = end_x, result.end_y = end_y;
    position->content = result;
  }
  return 0;
}

namespace {

// A token's top four bits give its kind and the low 20 bits its element number. A start tag and
// its end tag share the number, so masking with TAG_NUMBER pairs them.
constexpr uint32_t TAG_KIND = 0xF0000000u, START_TAG = 0x10000000u, END_TAG = 0x20000000u;
constexpr uint32_t TAG_NUMBER = 0x000FFFFFu;
constexpr uint32_t COMMENT_TAG = 0x40000001u;
// Element numbers written out here rather than looked up by name, so they hold only for a DTD that
// assigns the same ones.
constexpr uint32_t LI_NUMBER = 0x44, TD_NUMBER = 0x6F, TH_NUMBER = 0x73, TR_NUMBER = 0x77;

// For each start tag of the items, the index of the end tag that closes it
// (its own index for an element written empty), or -1 when the items do not
// close it.
std::vector<int> closing_items(const std::vector<content_item>& items) {
  std::vector<int> closing(items.size(), -1);
  std::vector<size_t> open;
  for (size_t i = 0; i < items.size(); ++i) {
    const content_item& item = items[i];
    if (item.type != SPI_TYPE_TAG) continue;
    const uint32_t kind = item.token & TAG_KIND;
    if (kind == START_TAG) {
      if (item.empty || sgml_code::is_self_contained_element(item.token))
        closing[i] = static_cast<int>(i);
      else
        open.push_back(i);
    } else if (kind == END_TAG) {
      const uint32_t number = item.token & TAG_NUMBER;
      // Searches from the innermost open element outwards. Elements passed over on the way were
      // never closed and keep -1. For the items p, b and the end of p, at 0, 1 and 2, closing[0]
      // is 2 and closing[1] stays -1. An end tag without a match leaves the stack as it is.
      for (size_t k = open.size(); k-- > 0;) {
        if ((items[open[k]].token & TAG_NUMBER) != number) continue;
        closing[open[k]] = static_cast<int>(i);
        open.resize(k);
        break;
      }
    }
  }
  return closing;
}

}  // namespace

// Sets the segment's end to the start of the range, because the search for a segment goes on from
// the end of the one before.
int ixbrl_support::get_continuation_start(const ix_position_s* range, ix_position_s* segment) {
  if (!range || !segment) return ERROR_PARAMETER;
  segment->content.end_x = range->content.start_x;
  segment->content.end_y = range->content.start_y;
  return get_continuation_segment(range, segment);
}

// Finds the next stretch of continuation text between page breaks, looking on from the segment's
// end. Returns 2 and fills the segment when there is one, ERROR_EOD when the range holds no more.
// In other cases the segment isn't changed, so a caller can pass the same one again until the
// result is no longer 2.
int ixbrl_support::get_continuation_segment(const ix_position_s* range, ix_position_s* segment) {
  if (!range || !segment) return ERROR_PARAMETER;
  if (!access || !access->is_setup()) return internal_error("ixbrl_support::get_continuation_segment", 1, ERROR_CONTEXT);
  const edit_area_s& limit = range->content;
  const edit_area_s from{segment->content.end_x, segment->content.end_y, limit.end_x, limit.end_y};
  if (!ixbrl_detail::before(from.start_x, from.start_y, limit.end_x, limit.end_y)) return ERROR_EOD;
  // Comments are read whole, so that fields are known by their text.
  sgml_parse& p = access->parse;
  const int comment_mode = p.get_comment_mode();
  // Changed for the length of this call; each return from here on must first set the old mode
  // again.
  p.set_comment_mode(2);
  std::vector<content_item> items;
  if (const int rc = read_items(access, from, &items); rc < 0) {
    p.set_comment_mode(comment_mode);
    return rc;
  }
  const std::vector<int> closing = closing_items(items);

  // The scanner sees each tag of a segment and tells when one passes a page
  // break; the parser walks the items again so that it stands on each tag.
  html_file_scan scan;
  scan.set_control_flags(HFS_SILENT);
  if (const int rc = scan.set_sgml_access(access); rc < 0) {
    p.set_comment_mode(comment_mode);
    return rc;
  }
  int x1, y1, x2, y2;
  p.get_data_range(&x1, &y1, &x2, &y2);
  sgml_parse_state_s mark{};
  p.save_position(&mark);
  int rc = p.set_data_range(from.start_x, from.start_y, from.end_x, from.end_y);
  bool started = false, content = false;
  bool in_page_field = false;
  edit_area_s found{};
  int result = ERROR_EOD;
  size_t skip_to = 0;  // items before this one are passed over
  // Tells whether the current tag is a comment holding a page data field, and through its argument
  // whether the field closes a block. The close bit is masked off before the names are compared,
  // so both ends match.
  auto page_field = [&](int* closing_field) {
    *closing_field = 0;
    if (access->element.data.element != COMMENT_TAG) return false;
    sgml_field field;
    field.set_sgml_access(access);
    if (field.sgml_element_to_field(&access->element) < 0) return false;
    if ((field.name_token & ~SGML_FIELD_CLOSE) != SGML_FIELD_NAME_PAGE_DATA) return false;
    *closing_field = (field.name_token & SGML_FIELD_CLOSE) ? 1 : 0;
    return true;
  };
  for (size_t i = 0; rc >= 0 && i < items.size(); ++i) {
    // Comes before the skips below: items[i] describes the parser's current item only while the
    // two advance in step. For the same reason the range and comment mode must be those items was
    // read with.
    rc = p.next_item();
    if (rc < 0) break;
    const content_item& item = items[i];
    if (i < skip_to) continue;
    if (item.type == SPI_TYPE_TAG && item.token == COMMENT_TAG) {
      // A page's header and footer block is passed whole; other comments
      // are passed.
      int closing_field = 0;
      if (page_field(&closing_field)) in_page_field = !closing_field;
      continue;
    }
    if (in_page_field) continue;
    if (!started) {
      if (item.type == SPI_TYPE_SPACE) continue;
      if (item.type == SPI_TYPE_TAG) {
        // A segment can't begin with an element whose end lies outside the range, as it would then
        // be cut in two.
        if ((item.token & TAG_KIND) != START_TAG || closing[i] < 0) continue;  // ends and unclosed starts
        const uint32_t number = item.token & TAG_NUMBER;
        if (number == TR_NUMBER) {
          // A row met before the segment has begun is passed with its cells. One that runs from
          // item 4 to item 9 sets this to 10.
          skip_to = static_cast<size_t>(closing[i]) + 1;
          continue;
        }
        // Cleared so that a page break flag seen afterwards comes from this element.
        scan.set_scan_flags(0);
        if (rc = scan.process_element(); rc < 0) break;
        // An empty element that breaks the page is a page's mark, not text.
        if ((scan.get_scan_flags() & HFS_PAGE_BREAK) && closing[i] == static_cast<int>(i)) continue;
        // Cleared again: a break belonging to the segment's first element would otherwise be seen
        // at the next tag and end the segment there.
        scan.set_scan_flags(0);
        // For a list item or cell the segment starts after the start tag and so lies within the
        // element. Other elements are taken with their start tag.
        const bool inside = number == LI_NUMBER || number == TD_NUMBER || number == TH_NUMBER;
        found = inside ? edit_area_s{item.area.end_x, item.area.end_y, item.area.end_x, item.area.end_y}
                       : edit_area_s{item.area.start_x, item.area.start_y, item.area.end_x, item.area.end_y};
        started = true;
        continue;
      }
      found = item.area;
      started = content = true;
      continue;
    }
    if (item.type == SPI_TYPE_TAG) {
      // The scanner is given the tags within a segment, end tags too, so that its stack shows
      // which elements are still open when the range ends.
      if (rc = scan.process_element(); rc < 0) break;
      if (scan.get_scan_flags() & HFS_PAGE_BREAK) {
        // A break before an element, or at an empty one, ends the segment at
        // its tag. A break after an element passed at its end tag keeps the
        // element in the segment when it holds text, else leaves it out.
        edit_area_s end{item.area.start_x, item.area.start_y, 0, 0};
        if ((item.token & TAG_KIND) == END_TAG) {
          // Looks back for the start tag this end tag closes. When there is none, or it lies ahead
          // of the segment as with a list item entered from inside, the segment ends just before
          // the end tag unless the element holds text.
          int opened = static_cast<int>(i) - 1;
          while (opened >= 0 && closing[static_cast<size_t>(opened)] != static_cast<int>(i)) --opened;
          if (opened >= 0) {
            bool text_inside = false;
            for (size_t k = static_cast<size_t>(opened) + 1; k < i && !text_inside; ++k)
              text_inside = items[k].type == SPI_TYPE_TEXT || items[k].type == SPI_TYPE_CHAR;
            const edit_area_s& start_tag = items[static_cast<size_t>(opened)].area;
            if (text_inside)
              end = {item.area.end_x, item.area.end_y, 0, 0};
            else if (!ixbrl_detail::before(start_tag.start_x, start_tag.start_y, found.start_x, found.start_y))
              end = {start_tag.start_x, start_tag.start_y, 0, 0};
          }
        }
        if (content) {
          found.end_x = end.start_x, found.end_y = end.start_y;
          result = 2;
          break;
        }
        // Nothing but markup before the break: the next segment is sought.
        started = false;
        scan.set_scan_flags(0);
        scan.stack_set_position(0);
        continue;
      }
    } else if (item.type != SPI_TYPE_SPACE) {
      content = true;
    }
    // The end follows along with each item passed, white space and tags included.
    found.end_x = item.area.end_x, found.end_y = item.area.end_y;
  }
  if (rc >= 0 && result != 2 && started && content) {
    // The range ended: an element the segment opened and did not close is
    // left out of it.
    if (scan.stack_count() > 0) {
      // The outermost element still open. If the range ends inside a div that began after some
      // text, the segment is cut back to the div's start tag, since it can't hold half of it.
      const cfs_stack_s* outer = scan.stack_entry(0);
      if (ixbrl_detail::before(outer->s_x, outer->s_y, found.end_x, found.end_y) &&
          ixbrl_detail::before(found.start_x, found.start_y, outer->s_x, outer->s_y))
        found.end_x = outer->s_x, found.end_y = outer->s_y;
    }
    result = 2;
  }
  p.set_data_range(x1, y1, x2, y2);
  p.restore_position(&mark);
  p.set_comment_mode(comment_mode);
  // Reaching the end of the data isn't a failure here; the result already says whether a segment
  // was found.
  if (rc < 0 && rc != ERROR_EOD) return rc;
  if (result == 2) segment->content = found;
  return result;
}

int ixbrl_support::get_continuation_segment(int entry, char* buffer, int size) {
  // Done before the checks, so a caller that ignores the error still finds an empty string.
  if (buffer && size > 0) buffer[0] = 0;
  const ix_map_s* e = map_get_entry(entry);
  if (!e) return ERROR_RANGE;
  // The low byte of type is the entry's kind. The higher bits carry flags and must be masked off
  // before comparing.
  if ((e->type & 0xFF) != IXM_KIND_CONTINUATION) return ERROR_CONTEXT;
  if (!document) return internal_error("ixbrl_support::get_continuation_segment", 1, ERROR_CONTEXT);
  ix_continuation_s record{};
  if (const int rc = get_data(e->data, &record); rc < 0) return rc;
  const edit_area_s& c = record.position.content;
  // An area that is empty or runs backwards has no text; that is a success with an empty buffer.
  if (c.end_y < c.start_y || (c.end_y == c.start_y && c.end_x <= c.start_x)) return 0;
  // One byte is held back for the terminator. The length goes in as the room available and is used
  // afterwards to place the terminator, clamped to the buffer.
  int length = size - 1;
  const int rc = document->read_segment(c.start_x, c.start_y, c.end_x, c.end_y, buffer, &length, 0);
  if (rc < 0) return internal_error("ixbrl_support::get_continuation_segment", 2, rc);
  buffer[std::clamp(length, 0, size - 1)] = 0;
  return 0;
}

// Erases nothing: an exclusion that doesn't lie within a continuation, a non-numeric fact or a
// footnote is flagged with IXM_IN_HEADER and stays in the map.
int ixbrl_support::remove_bad_exclusions() {
  // Equal positions count as before, so an exclusion that starts or ends exactly where its holder
  // does is still inside it.
  auto before = [](int x1, int y1, int x2, int y2) { return y1 < y2 || (y1 == y2 && x1 <= x2); };
  for (ix_map_s& exclude : map) {
    if ((exclude.type & 0xFF) != IXM_KIND_EXCLUDE) continue;
    // An end tag of all zeros means the entry has none, and the end of its own tag then serves as
    // the end of the exclusion.
    const int end_x = exclude.end_tag.end_y || exclude.end_tag.end_x ? exclude.end_tag.end_x : exclude.tag.end_x;
    const int end_y = exclude.end_tag.end_y || exclude.end_tag.end_x ? exclude.end_tag.end_y : exclude.tag.end_y;
    bool inside = false;
    for (const ix_map_s& holder : map) {
      const int kind = holder.type & 0xFF;
      if (kind != IXM_KIND_CONTINUATION && kind != IXM_KIND_NON_NUMERIC && kind != IXM_KIND_FOOTNOTE) continue;
      if (before(holder.tag.start_x, holder.tag.start_y, exclude.tag.start_x, exclude.tag.start_y) &&
          before(end_x, end_y, holder.end_tag.end_x, holder.end_tag.end_y)) {
        inside = true;
        break;
      }
    }
    if (!inside) exclude.type |= static_cast<int32_t>(IXM_IN_HEADER);
  }
  return 0;
}

// Finds the end tag of the head and gives the empty area just before it, a place where text can go
// in as the head's last content. Returns ERROR_EOD if there is no such tag. The parser's position
// is moved and not put back.
int ixbrl_support::get_html_head_location(ix_map_s* entry) {
  if (!access || !access->is_setup()) return internal_error("get_html_head_location", 1, ERROR_CONDITION);
  uint32_t head = 0;
  if (access->get_dtd()) access->get_dtd()->element_to_token("head", &head);
  sgml_parse& p = access->parse;
  p.set_parse_position(0, 0);
  while (p.next_element() >= 0)
    if (head && access->element.data.element == (head ^ 0x30000000u)) {
      entry->tag = {p.item_start_x, p.item_start_y, p.item_start_x, p.item_start_y};
      return 0;
    }
  return ERROR_EOD;
}
