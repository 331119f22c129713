// Where the caret stands: the position-info array (the elements around the
// caret with their attributes), the status text built from it (element
// path, table cell, link, selection) and the view's status-bar writers.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Graphics/cache/image_cache.h"
#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/page_control_detail.h"
#include "FrameWork/PageControl/view/pc_control.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/PageControl/view/pc_position_slots.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/PageControl/layout/table_records.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/sound.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr UINT WM_POSITION_NOTIFY = 2364;
constexpr int COLOR_STATUS = 31, COLOR_POSITION = 32, COLOR_WARNING = 35;
constexpr uint32_t PC_VIEW_NO_STATUS = 0x40000;
constexpr unsigned UPI_NO_TEXT = 0x20000;
constexpr int PATH_LIMIT = 256;
constexpr int PRINT_LIMIT = 1024;
constexpr int PART_LIMIT = 250;
// Marks a style slot without a value, so that a real value of 0 stays distinct from none.
constexpr uint32_t NOT_GIVEN = 0xFFFFFFFFu;
// The top five bits tag a slot as a reference to text in pi_pool, and the low 27 bits are its
// index: 0xF8000005 is value text 5 and 0xD8000005 is error text 5.
constexpr uint32_t POOL_VALUE = 0xF8000000u, POOL_ERROR = 0xD8000000u;
constexpr uint32_t BOX_NO_STYLE = 0x400000;

bool same_name(const char* a, const char* b) {
  // Only a to z are folded, so the result does not depend on the locale. The last test makes a
  // name that is merely the beginning of the other unequal.
  for (; *a != 0 && *b != 0; ++a, ++b) {
    const char x = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 32) : *a;
    const char y = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 32) : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

std::string element_name(dtd* grammar, uint32_t code) {
  char name[DTD_NAME_BUFFER] = "";
  int length = 0;
  // A missing grammar and an unknown code both give an empty name, which matches none of the names
  // tested in this file.
  if (grammar == nullptr || grammar->token_to_element(code, name, &length) < 0) return "";
  name[sizeof name - 1] = 0;
  return name;
}

// The array's kind of a block element.
int32_t block_kind(const std::string& name) {
  // The kinds are separate bits. Inline entries get 1 in load_position_info_array, and a block not
  // named here gets 0.
  const char* n = name.c_str();
  for (const char* b : {"ADDRESS", "BLOCKQUOTE", "CENTER", "DIV", "H1", "H2", "H3", "H4", "H5", "H6", "P"})
    if (same_name(n, b)) return 2;
  if (same_name(n, "OL") || same_name(n, "UL")) return 4;
  if (same_name(n, "LI")) return 8;
  if (same_name(n, "TABLE")) return 16;
  if (same_name(n, "TR")) return 32;
  if (same_name(n, "TD") || same_name(n, "TH")) return 128;
  if (same_name(n, "PRE")) return 1024;
  return 0;
}

// Elements that open a block or stand alone: they never join the inline part
// of the chain.
bool is_block_or_empty(const std::string& name) {
  // Blocks reach the chain from the boxes instead, and an element such as BR has no end tag that
  // would take its entry off again.
  for (const char* b : {"ADDRESS", "BLOCKQUOTE", "CENTER", "DIV", "H1", "H2", "H3", "H4", "H5", "H6", "P", "OL",
                        "UL", "LI", "DL", "DD", "DT", "TABLE", "CAPTION", "THEAD", "TBODY", "TFOOT", "TR", "TD", "TH",
                        "COL", "COLGROUP", "PRE", "FORM", "FIELDSET", "HR", "BR", "BODY", "HTML", "HEAD", "IMG",
                        "INPUT", "META", "LINK", "AREA", "BASE", "PARAM", "WBR", "IFRAME", "OBJECT", "SELECT",
                        "TEXTAREA", "BUTTON", "APPLET", "NOSCRIPT", "MENU", "DIR"})
    if (same_name(name.c_str(), b)) return true;
  return false;
}

// Replaced elements and controls: in the chain only while the caret stands
// inside their tag.
bool is_replaced(const std::string& name) {
  // These names are also in the list of is_block_or_empty, so this test has to come first in the
  // walk.
  for (const char* r : {"IFRAME", "IMG", "INPUT", "OBJECT", "SELECT", "TEXTAREA", "BUTTON", "APPLET"})
    if (same_name(name.c_str(), r)) return true;
  return false;
}

bool before(int x1, int y1, int x2, int y2) { return y1 < y2 || (y1 == y2 && x1 < x2); }

// A field's code (a field name of the comment-coded fields).
bool is_field_code(uint32_t code) {
  const uint32_t type = code & SGML_FIELD_TYPE_MASK;
  // Element codes have 1 or 2 in the top four bits, so requiring 0 there keeps them apart from
  // field codes.
  return (code & 0xF0000000u) == 0 && (type == SGML_FIELD_TYPE_NAME || type == SGML_FIELD_TYPE_NAME_CALLER);
}

// The slot of a field parameter (229 to 250 in the style record), -1 none:
// the ids 0x10001 to 0x10003, 0x10005 to 0x10007 and 0x10009 to 0x10018.
int field_slot(uint32_t key) {
  constexpr int FIRST = 229;
  // The three runs of ids are packed without gaps: 0x10001 gives 229, 0x10005 gives 232, 0x10009
  // gives 235 and 0x10018 gives 250. 0x10004 and 0x10008 lie between the runs and give -1.
  if (key >= SGML_FIELD_PROP_CONTEXT && key <= SGML_FIELD_PROP_DATE) return FIRST + static_cast<int>(key - 0x10001u);
  if (key >= SGML_FIELD_PROP_FILE && key <= SGML_FIELD_PROP_FORMAT) return FIRST + 3 + static_cast<int>(key - 0x10005u);
  if (key >= SGML_FIELD_PROP_ID && key <= SGML_FIELD_PROP_VERSION) return FIRST + 6 + static_cast<int>(key - 0x10009u);
  return -1;
}

// The box flags 0x10000 to 0x400000 as 1 to 0x40.
int32_t mapped_box_flags(uint32_t flags) { return static_cast<int32_t>((flags >> 16) & 0x7F); }

// Removes every tag (from "<" to the next ">").
std::string without_tags(const char* text) {
  std::string plain;
  for (const char* c = text; *c != 0; ++c) {
    if (*c == '<') {
      // A "<" without a later ">" is kept as an ordinary character.
      const char* close = std::strchr(c, '>');
      if (close != nullptr) {
        c = close;
        continue;
      }
    }
    plain += *c;
  }
  return plain;
}

}  // namespace

const char* page_control::pi_text(uint32_t slot) const {
  uint32_t index = slot;
  // The tag bits come off before the lookup. NOT_GIVEN also carries the value tag, but its index
  // is far beyond the pool, so it reads as empty text. The pointer returned lasts only until the
  // pool next changes.
  if ((slot & 0xF8000000u) == POOL_VALUE || (slot & 0xF8000000u) == POOL_ERROR) index = slot & 0x07FFFFFFu;
  return index < pi_pool.size() ? pi_pool[index].c_str() : "";
}

// ---- The style record of one element ----

int page_control::load_position_info_array_style(sgml_element* element, pc_pi_style_s* style) {
  if (style == nullptr) return ERROR_PARAMETER;
  // Every slot is cleared first, so an early return, also for a null element, leaves a valid
  // record without values.
  for (uint32_t& slot : style->slots) slot = NOT_GIVEN;
  if (element == nullptr) return 0;
  // Adds a text and gives its index. The same text may be stored more than once, and the indexes
  // hold until load_position_info_array refills the pool.
  auto pool = [this](const std::string& text) {
    pi_pool.push_back(text);
    return static_cast<uint32_t>(pi_pool.size() - 1);
  };
  // A comment-coded field: the text of each known parameter in its slot.
  if (element->data.element == TOKEN_MARKUP_COMMENT) {
    sgml_field field;
    // A comment that is no field is not an error; its record simply stays empty.
    if (field.sgml_element_to_field(element) < 0) return 0;
    for (const sgml_field_param_s& p : field.parameters) {
      const int slot = p.key != 0 ? field_slot(p.key) : -1;
      if (slot >= 0) style->slots[slot] = pool(p.value != nullptr ? p.value : "");
    }
    return 0;
  }
  const std::string owner = element_name(element->sgml_dtd, element->data.element);
  int further = 0;
  sgml_data_s* record = &element->data;
  for (int i = 0; i < record->parameter_count; ++i) {
    const sgml_parameter_s p = record->parameters[i];
    if (p.flags & SGML_PARAM_DELETED) continue;
    // Names the document spells itself are copied up to the DTD's name size.
    char name[DTD_NAME_BUFFER] = "";
    // Tokens from 0x70000000 to 0x7FFFFFFF are style properties and all others are attributes. The
    // two have separate name lookups.
    const bool property = p.token >= 0x70000000u && p.token < 0x80000000u;
    if (property)
      element->token_to_property(record, p.token, name);
    else
      element->token_to_attribute(record, p.token, name);
    name[sizeof name - 1] = 0;
    if (same_name(name, "FACE")) continue;
    char value[1024] = "";
    element->pv_to_string(record, p.value, value, sizeof value, p.token);
    value[sizeof value - 1] = 0;
    // The slot depends on the owner element and on whether this is a property, not on the name
    // alone.
    const pc_slot_match match = pc_position_slot(name, owner.c_str(), property);
    if (match.slot >= 0 && !(p.flags & SGML_PARAM_UNKNOWN_NAME)) {
      uint32_t& slot = style->slots[match.slot];
      // The order matters. With the text at pool index 7, a failed value gives 0xD8000007, plain
      // text gives 7 and a value kept as text gives 0xF8000007. A number whose own top five bits
      // are all set is stored as text too, since it would otherwise be taken for a pool reference.
      if (p.flags & SGML_PARAM_VALUE_FAILED)
        slot = POOL_ERROR | pool(value);
      else if (match.text)
        slot = pool(value);
      else if (match.text_value || (p.value & 0xF8000000u) == 0xF8000000u)
        slot = POOL_VALUE | pool(value);
      else
        slot = p.value;
      continue;
    }
    // Parameters without a slot of their own: eight further entries.
    if (further == PC_PI_FURTHER_COUNT) {
      // Once the further entries are full, this slot records that there were more, and the rest
      // are dropped.
      style->slots[PC_PI_MORE_SLOT] = 1;
      continue;
    }
    // Each further entry takes four slots: token, name, value and kind. The third one starts at
    // PC_PI_FURTHER_FIRST + 8.
    uint32_t* entry = &style->slots[PC_PI_FURTHER_FIRST + 4 * further++];
    const bool unknown = (p.flags & SGML_PARAM_UNKNOWN_NAME) != 0 || !property;
    entry[0] = p.token;
    // Attributes and unknown names appear in brackets with kind 2. Known properties appear bare
    // with kind 1.
    entry[1] = POOL_ERROR | pool(unknown ? std::string("[") + name + "]" : std::string(name));
    entry[2] = POOL_VALUE | pool(value);
    entry[3] = unknown ? 2 : 1;
  }
  return 0;
}

// ---- The array ----

int page_control::load_position_info_array(ro_box_s* caret_object) {
  // 1.
  if (caret_ox < 1 || compose_object == nullptr || document == nullptr) return ERROR_EOD;
  ro_box_s own{};
  if (caret_object == nullptr) {
    // The size is filled in before get_object, as for every record fetched in this file.
    own.size = RO_BOX_SIZE;
    if (int result = compose_object->get_object(caret_ox, &own); result < 0) return result;
    caret_object = &own;
  }
  sgml_access parser;
  int result = parser.setup(document, -1, -1, -1, -1);
  if (result < 0) return result;
  // get_tag_at_position then leaves the tag it reads in parser.element, where the steps for BR and
  // for the boxes pick it up.
  parser.parse.set_sgml_element_class(&parser.element);
  dtd* grammar = parser.get_dtd();
  std::vector<char> line(MD_MAX_LINE_LENGTH + 1, 0);
  int length = 0;
  if ((result = document->read_line(status.caret_y, line.data(), &length)) < 0) {
    // A caret on a line that cannot be read goes back to the document's start, and the caller
    // still gets the error.
    status.caret_x = status.caret_y = 0;
    return result;
  }
  // 2. A BR at the caret.
  pc_pi_entry_s break_entry{};
  bool has_break = false;
  // The cheap test for "<" comes first, so the parser runs only where a tag can start.
  if (status.caret_x >= 0 && status.caret_x < length && line[static_cast<size_t>(status.caret_x)] == '<' &&
      parser.parse.get_tag_at_position(status.caret_x, status.caret_y) >= 0 &&
      same_name(element_name(grammar, parser.element.data.element).c_str(), "BR")) {
    has_break = true;
    break_entry.element = parser.element.data.element;
    break_entry.x = status.caret_x, break_entry.y = status.caret_y;
  }
  // 3.
  if (document->get_total_lines() == pi_saved_lines && document->change_counter == pi_saved_changes &&
      caret_ox == pi_saved_ox && status.caret_x == pi_saved_x && status.caret_y == pi_saved_y && !pi_saved_break &&
      !has_break)
    return 0;
  // 4. The inline elements open between the block's start and the caret.
  pi_pool.assign(1, "--");
  // Works as a stack, outermost element first: a start tag adds an entry and its end tag takes it
  // off. For "<B>a<I>b</I>c" with the caret before "c", only B is left.
  std::vector<pc_pi_entry_s> entries;
  box_state_s box{};
  box.size = BOX_STATE_SIZE;
  const bool has_parent = caret_object->p_ox > 0 && compose_object->get_object(caret_object->p_ox, &box) >= 0;
  if (has_parent && box.s_y >= 0) {
    sgml_access inline_parser;
    // To the end of the caret's line, so that a tag the caret stands in is
    // read whole; items from the caret on end the walk.
    if (inline_parser.setup(document, box.s_x, box.s_y, length, status.caret_y) >= 0) {
      inline_parser.parse.set_comment_mode(2);
      dtd* words = inline_parser.get_dtd();
      while (entries.size() < PC_PI_COUNT && inline_parser.parse.next_item() >= 0) {
        if (inline_parser.parse.item_type != SPI_TYPE_TAG) continue;
        const sgml_element& tag = inline_parser.element;
        const bool started = before(tag.start_column, tag.start_line, status.caret_x, status.caret_y);
        const bool at_caret = tag.start_column == status.caret_x && tag.start_line == status.caret_y;
        // Tags come in document order, so the first one behind the caret ends the walk.
        if (!started && !at_caret) break;
        const uint32_t code = tag.data.element;
        // A comment that is a field counts with its field code.
        if (code == TOKEN_MARKUP_COMMENT && started) {
          sgml_field field;
          if (field.sgml_element_to_field(&inline_parser.element) < 0 || !is_field_code(field.name_token)) continue;
          // Without the close bit, a closing field compares equal to the entry its opening left.
          // It removes only the innermost entry, and only if the two match.
          const uint32_t named = field.name_token & ~SGML_FIELD_CLOSE;
          if (field.name_token & SGML_FIELD_CLOSE) {
            if (!entries.empty() && entries.back().element == named) entries.pop_back();
          } else if (sgml_field::is_field_inline(named) && !(field.flags & FIELD_RESULT_SELF_CLOSE)) {
            pc_pi_entry_s e{};
            e.element = named;
            e.x = tag.start_column, e.y = tag.start_line;
            e.kind = 1;
            load_position_info_array_style(&inline_parser.element, &e.style);
            entries.push_back(e);
          }
          continue;
        }
        const bool closing = (code & 0xF0000000u) == 0x20000000u;
        if (!closing && (code & 0xF0000000u) != 0x10000000u) continue;
        // Gives the start-tag form of either tag, so that 0x2000002A becomes 0x1000002A and can be
        // compared with the stack.
        const uint32_t open = (code & 0x0FFFFFFFu) | 0x10000000u;
        const std::string name = element_name(words, open);
        if (!closing && is_replaced(name)) {
          // Only while the caret stands in the tag (on the object it stands
          // at the tag's start).
          if (!before(status.caret_x, status.caret_y, inline_parser.parse.item_end_x, inline_parser.parse.item_end_y))
            continue;
          pc_pi_entry_s e{};
          e.element = open;
          e.x = tag.start_column, e.y = tag.start_line;
          e.kind = 1;
          load_position_info_array_style(&inline_parser.element, &e.style);
          entries.push_back(e);
          continue;
        }
        // The caret stands in front of a tag that starts at its position, so that element is not
        // open yet.
        if (!started) break;
        if (is_block_or_empty(name)) continue;
        if (closing) {
          // An end tag that does not match the innermost entry is ignored.
          if (!entries.empty() && entries.back().element == open) entries.pop_back();
          continue;
        }
        pc_pi_entry_s e{};
        e.element = open;
        e.x = tag.start_column, e.y = tag.start_line;
        e.kind = 1;
        load_position_info_array_style(&inline_parser.element, &e.style);
        entries.push_back(e);
      }
    }
  }
  // 5.
  if (has_break && entries.size() < PC_PI_COUNT) {
    // The BR entry carries no style. Added last, it becomes the innermost entry after the reversal
    // below.
    for (uint32_t& slot : break_entry.style.slots) slot = NOT_GIVEN;
    entries.push_back(break_entry);
  }
  // From here on the order is innermost first, so the boxes can be appended while walking
  // outwards.
  std::vector<pc_pi_entry_s> chain(entries.rbegin(), entries.rend());
  // 6. The blocks up the box chain.
  pi_table_x = pi_table_y = -1;
  pi_header = 0;
  int32_t first_column = -1;
  bool body_seen = false;
  for (int32_t at = caret_object->p_ox; has_parent && at > 0 && chain.size() < PC_PI_COUNT;) {
    box_state_s b{};
    b.size = BOX_STATE_SIZE;
    if (compose_object->get_object(at, &b) < 0 || b.p_ox < 0) break;
    // The step to the parent comes before the tests that skip a box; otherwise a skipped box would
    // be read again without end.
    at = b.p_ox;
    // Tested before anonymous boxes are skipped, so the flag counts on those as well.
    if (b.box_flags & 0x80) pi_header = 1;
    uint32_t code = b.element;
    if (code == BOX_ANONYMOUS_BLOCK || code == BOX_PLAIN_TEXT) continue;
    pc_pi_entry_s e{};
    for (uint32_t& slot : e.style.slots) slot = NOT_GIVEN;
    const bool read_style = !(b.flags & BOX_NO_STYLE);
    // The source tag is read only when the box does not know its element or when its style is
    // wanted.
    if (b.s_y >= 0 && (code == 0 || read_style)) {
      parser.element.reset(0);
      if (parser.parse.get_tag_at_position(b.s_x, b.s_y) < 0) break;  // an unreadable tag ends the walk
      if (code == 0) code = parser.element.data.element;
      // If the tag at that position is of another element, the entry stays in the chain without a
      // style.
      if (read_style && parser.element.data.element == code) load_position_info_array_style(&parser.element, &e.style);
    }
    const std::string name = element_name(grammar, code);
    // The walk goes outwards, so the first TABLE met is the innermost one. Its first column starts
    // the search in step 8.
    if (same_name(name.c_str(), "TABLE") && pi_table_x < 0) pi_table_x = b.s_x, pi_table_y = b.s_y, first_column = b.first_column;
    if (same_name(name.c_str(), "BODY")) body_seen = true;
    e.element = code;
    e.x = b.s_x, e.y = b.s_y;
    e.kind = block_kind(name);
    e.flags = mapped_box_flags(b.flags);
    chain.push_back(e);
  }
  // 7. BODY, when the compose object knows its start tag and no box gave it.
  const doc_position_s body = compose_object->doc.body_start;
  // BODY is the last entry added and therefore the outermost. Like the others, it is added only
  // while there is room.
  if (!body_seen && compose_object->doc.body_count > 0 && body.start_y >= 0 && chain.size() < PC_PI_COUNT && grammar != nullptr) {
    uint32_t code = 0;
    if (grammar->element_to_token("BODY", &code) >= 0 && code != 0) {
      pc_pi_entry_s e{};
      for (uint32_t& slot : e.style.slots) slot = NOT_GIVEN;
      e.element = code;
      e.x = body.start_x, e.y = body.start_y;
      e.kind = 0;
      chain.push_back(e);
    }
  }
  // Every addition above is made only below PC_PI_COUNT entries, so the count cannot pass that
  // limit.
  const int count = static_cast<int>(chain.size());
  for (int i = 0; i < count; ++i) status.pi_entries[i] = chain[static_cast<size_t>(i)];
  status.pi_count = count;
  // 8. The caret cell's column: its final width and its width request.
  pi_column_width[0] = pi_column_width[1] = -1;
  // The guard ends the walk even if the links between the columns form a ring. Without a table
  // first_column is -1, and both widths stay -1.
  for (int32_t next = first_column, guard = 0; next > 0 && guard < 65536; ++guard) {
    table_column_s column{};
    column.size = TABLE_COLUMN_SIZE;
    if (compose_object->get_object(next, &column) < 0) break;
    // The low 16 bits hold the column number at which this record starts.
    if ((column.column_words[TCW_START_SPAN] & 0xFFFF) == caret_object->table_column) {
      pi_column_width[0] = column.column_words[TCW_FINAL_WIDTH];
      pi_column_width[1] = column.column_words[TCW_REQUEST];
      break;
    }
    next = column.n_ox;
  }
  // 9.
  pi_saved_lines = document->get_total_lines();
  pi_saved_changes = document->change_counter;
  pi_saved_ox = caret_ox;
  pi_saved_x = status.caret_x, pi_saved_y = status.caret_y;
  pi_saved_break = has_break;
  return 0;
}

// ---- The status text ----

int page_control::update_position_info(unsigned flags) {
  // 1.
  if (caret_ox < 1 || compose_object == nullptr) {
    // Without a caret object the old entries must not be shown. The parent is told even though the
    // call returns an error.
    status.pi_count = 0;
    notify_parent(PCN_STATUS_CHANGED, -1, 0);
    return ERROR_EOD;
  }
  // 2.
  ro_box_s object{};
  object.size = RO_BOX_SIZE;
  int result = compose_object->get_object(caret_ox, &object);
  if (result < 0) return result;
  // The table place is taken from the caret's object before the array is loaded, as the loader may
  // return early with its array unchanged.
  pi_table_depth = object.table_depth, pi_table_row = object.table_row, pi_table_column = object.table_column;
  if ((result = load_position_info_array(&object)) < 0) return result;
  // 3. The frame clears its file-position field.
  dll_control_s* app = pc_control::app();
  if ((view_flags & PC_VIEW_FOCUS) && app != nullptr && app->hwFrame != nullptr)
    SendMessageA(app->hwFrame, WM_POSITION_NOTIFY, 3, 0);
  // 4.
  if (flags & UPI_NO_TEXT) {
    // The array is current at this point, but position_text and the status outputs keep their
    // former content.
    notify_parent(PCN_STATUS_CHANGED, -1, 0);
    return 0;
  }
  // 5.
  std::string text;
  page_view_context_s context{};
  get_context(&context);
  // The first case that applies wins: a selection, then uncoded text, then preformatted text, and
  // last the element path.
  if (status.sel_mode != 0) {
    char selected[1024] = "";
    upi_select_info(status.sel_mode, &object, selected);
    text = selected;
  } else if (context.flags & 0x2) {
    char line[64];
    std::snprintf(line, sizeof line, "Uncoded Position: %d:%d", status.caret_y + 1, status.caret_x + 1);
    text = line;
  } else if (context.flags & 0x1) {
    char line[64];
    std::snprintf(line, sizeof line, "Preformatted Position: %d:%d", status.caret_y + 1, status.caret_x + 1);
    text = line;
  } else {
    sgml_access parser;
    dtd* grammar = parser.setup(document, -1, -1, -1, -1) >= 0 ? parser.get_dtd() : nullptr;
    // The entries are stored innermost first, so reading them backwards gives the path from the
    // outside in, such as BODY, TABLE, TR, TD.
    for (int i = status.pi_count - 1; i >= 0; --i) {
      const uint32_t code = status.pi_entries[i].element;
      if (is_field_code(code)) {
        char name[40] = "";
        sgml_field::static_token_to_string(code, name);
        text += std::string("<B>(Field:") + name + "</B> ";
      } else {
        text += "<B>" + element_name(grammar, code) + "</B> ";
      }
      // The limit counts the markup as well and may cut a name short. The table note and the link
      // are added afterwards and are not covered by it.
      if (static_cast<int>(text.size()) >= PATH_LIMIT) {
        text.resize(PATH_LIMIT);
        break;
      }
    }
    if (pi_table_depth > 0) {
      char note[96];
      // Only the column is counted from 0: depth 1, row 2 and column 0 read "(Table 1, Row-2,
      // Col-1)".
      std::snprintf(note, sizeof note, "(Table %d, Row-%d, Col-%d)", pi_table_depth, pi_table_row, pi_table_column + 1);
      text += " ";
      text += note;
    }
    char link[1024] = "";
    if (upi_select_get_link(&object, link) >= 0 && link[0] != 0) {
      text += " ";
      text += link;
    }
  }
  // 6.
  position_text = text;
  status_window_set_message(text.c_str());
  if (status_callback != nullptr && !is_dialog_control())
    status_callback(text.c_str(), options.colors[COLOR_POSITION]);
  notify_parent(PCN_STATUS_CHANGED, -1, 0);
  return 0;
}

int page_control::upi_select_info(int mode, ro_box_s* object, char* text) {
  std::string out = "Selected ";
  if (mode == 1) {
    // The low four bits are the level and the higher ones name the kinds of block. 0x10105 is
    // level 5 with the bits for TD/TH and P, and reads "Selected block TD/TH P".
    switch (click_level & 0xF) {
      case 3: out += "word"; break;
      case 4: out += "sentence"; break;
      case 5: {
        char kinds[512] = "";
        upi_select_info_data(click_level, kinds);
        out += "block";
        out += kinds;
        break;
      }
      case 6: out += "blocks"; break;
      case 7: out += "all (with headers)"; break;
      default: break;
    }
  } else if (mode == 4) {
    char data[1024] = "";
    upi_select_object_data(object, data);
    out += data;
  }
  std::snprintf(text, 1024, "%s", out.c_str());
  return 0;
}

int page_control::upi_select_info_data(int info, char* text) {
  static const struct { uint32_t bit; const char* name; } kinds[] = {
      {0x10000, " TD/TH"}, {0x20000, " TR"}, {0x40000, " TBODY"}, {0x80000, " TABLE"},
      {0x100000, " FIELDSET (group)"}, {0x200000, " FORM"}, {0x100, " P"}, {0x200, " Hx"}, {0x400, " (Blocks)"},
      {0x800, " DIV"}, {0x1000, " PRE"}, {0x1000000, " INPUT"}, {0x2000000, " BUTTON"}, {0x4000000, " TEXTAREA"},
      {0x8000000, " SELECT (list/combo box)"}, {0x10000000, " (object)"}, {0x20000000, " A (link)"},
      {0x40000000, " (header)"}, {0x80000000u, " (errors)"}};
  text[0] = 0;
  // The names follow the order of the table, not that of the bits. All of them together take less
  // than 150 characters, but strcat does not check the size, so new names have to fit the caller's
  // 512.
  for (const auto& k : kinds)
    if (static_cast<uint32_t>(info) & k.bit) std::strcat(text, k.name);
  return 0;
}

int page_control::upi_select_object_data(ro_box_s* object, char* text) {
  // Only images describe themselves.
  text[0] = 0;
  // Another kind of object is not an error: the text stays empty and the result is 0.
  if (object == nullptr || object->type != RO_IMAGE || compose_object == nullptr) return 0;
  ro_display_s image{};
  image.size = RO_BOX_SIZE;
  if (int result = compose_object->get_object(object->ox, &image); result < 0) return result;
  int32_t index = -1;
  // The first bytes of the object's data are the image's index in the shared cache. Copying them
  // avoids reading an int32_t through a pointer to raw bytes.
  std::memcpy(&index, image.object_data, sizeof index);
  image_cache& cache = compose::shared_images();
  // The index is checked against the cache before it is used; anything outside gives the same text
  // as a missing entry.
  ic_entry_s* entry = index >= 0 && index < cache.entry_count ? cache.get_ic_pointer(index) : nullptr;
  std::string out = "<B> Selected Image</B> (";
  if (entry == nullptr || entry->file[0] == 0) {
    std::snprintf(text, 1024, "%sERROR 1)", out.c_str());
    return 0;
  }
  // The tag's SRC, WIDTH and HEIGHT as written.
  char source[PART_LIMIT + 1] = "", width[64] = "", height[64] = "";
  sgml_access parser;
  // A tag that cannot be read does not end the description. The three texts stay empty, and "No
  // Source" is shown.
  if (document != nullptr && image.s_pos >= 0 && parser.setup(document, -1, -1, -1, -1) >= 0 &&
      parser.get_dtd() != nullptr) {
    parser.parse.set_sgml_element_class(&parser.element);
    if (parser.parse.get_tag_at_position(image.s_pos, image.s_line) >= 0) {
      const struct { const char* name; char* out; int size; } wanted[] = {
          {"SRC", source, sizeof source}, {"WIDTH", width, sizeof width}, {"HEIGHT", height, sizeof height}};
      for (const auto& w : wanted) {
        uint32_t token = 0;
        if (parser.get_dtd()->attribute_to_token(w.name, &token) < 0 || token == 0 ||
            parser.element.get_parameter(token, w.out, w.size) < 0)
          w.out[0] = 0;
      }
    }
  }
  // The parts are collected first so that a missing one leaves no stray comma. An image with only
  // a WIDTH of 40 gives source, "Size: 80 x 60", "Specified Width: 40" and the file.
  std::vector<std::string> parts;
  parts.push_back(source[0] != 0 ? source : "No Source");
  image_stats_s props{};
  std::string size;
  if (cache.get_props(index, &props, 1) >= 0) {
    char line[64];
    std::snprintf(line, sizeof line, "Size: %d x %d", props.width, props.height);
    size = line;
  }
  std::string specified;
  if (width[0] != 0 && height[0] != 0)
    specified = std::string("Specified: ") + width + " x " + height;
  else if (height[0] != 0)
    specified = std::string("Specified Height: ") + height;
  else if (width[0] != 0)
    specified = std::string("Specified Width: ") + width;
  if (!size.empty()) parts.push_back(size);
  if (!specified.empty()) parts.push_back(specified);
  if (entry->error != 0) {
    char reason[256] = "";
    image_cache::translate_windows_error(entry->error, reason);
    parts.push_back(std::string("<U>Error: ") + reason + "</U>, File: " + entry->file);
  } else {
    parts.push_back(std::string("File: ") + entry->file);
  }
  for (size_t i = 0; i < parts.size(); ++i) out += (i > 0 ? ", " : "") + parts[i];
  out += ")";
  char link[1024] = "";
  if (upi_select_get_link(object, link) >= 0 && link[0] != 0) out += std::string("  ") + link;
  std::snprintf(text, 1024, "%s", out.c_str());
  return 0;
}

int page_control::upi_select_get_link(ro_box_s* object, char* text) {
  // The text is emptied before anything can fail, so a caller finds no stale link after an error.
  text[0] = 0;
  if (object == nullptr || object->s_pos == -1 || document == nullptr) return ERROR_EOD;
  sgml_access parser;
  int result = parser.setup(document, -1, -1, -1, -1);
  if (result < 0) return result;
  parser.parse.set_sgml_element_class(&parser.element);
  dtd* grammar = parser.get_dtd();
  uint32_t anchor = 0, href = 0, target = 0;
  if (grammar == nullptr || grammar->element_to_token("A", &anchor) < 0) return ERROR_EOD;
  // The tokens start at 0 and stay so if the grammar does not know the name, which is tested
  // below.
  grammar->attribute_to_token("HREF", &href);
  grammar->attribute_to_token("TARGET", &target);
  // An A closed before the object does not hold it.
  const uint32_t list[2] = {anchor, 0};
  // The same element code in its end-tag form, with 2 instead of 1 in the top four bits. Both
  // lists end with a zero.
  const uint32_t closed[2] = {(anchor & 0x0FFFFFFFu) | 0x20000000u, 0};
  char tag[1024];
  if ((result = parser.parse.look_back_for_element(tag, sizeof tag, object->s_pos, object->s_line, list, closed,
                                                   100)) < 0)
    return result;
  if (result & 0x20000) return ERROR_EOD;
  char uri[PART_LIMIT + 1] = "", where[PART_LIMIT + 1] = "";
  // An A without HREF, such as a named anchor, is no link and ends the call with an error.
  if (href == 0 || (result = parser.element.get_parameter(href, uri, sizeof uri)) < 0) return result < 0 ? result : ERROR_EOD;
  // TARGET is optional; without it the text just leaves that part out.
  if (target == 0 || parser.element.get_parameter(target, where, sizeof where) < 0) where[0] = 0;
  std::string out = std::string("(Hyperlink to: <U>") + uri + "</U>";
  if (where[0] != 0) out += std::string(", Target: ") + where;
  out += ")";
  std::snprintf(text, 1024, "%s", out.c_str());
  return 0;
}

// ---- Status writers ----

int page_control::status_bar_ready() { return status_bar_write("Ready"); }

// Empties the position window as well as the callback's text.
int page_control::status_bar_clear() { return status_bar_write(""); }

int page_control::status_bar_write(const char* text) { return status_bar_write(text, options.colors[COLOR_STATUS]); }

namespace {

// The printing writers and the warning share this test. status_bar_write does not look at
// PC_VIEW_NO_STATUS, so that flag silences only the former.
bool callback_allowed(const page_control* view) {
  return view->status_callback != nullptr && !view->is_dialog_control() && !(view->view_flags & PC_VIEW_NO_STATUS);
}

}  // namespace

int page_control::status_bar_print(const char* format, ...) {
  char text[PRINT_LIMIT];
  va_list args;
  va_start(args, format);
  // Longer text is cut to 1023 characters and still terminated.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // Unlike status_bar_write, this does not touch the position window.
  if (callback_allowed(this)) status_callback(text, options.colors[COLOR_STATUS]);
  return 0;
}

int page_control::status_bar_print(COLORREF color, const char* format, ...) {
  char text[PRINT_LIMIT];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (callback_allowed(this)) status_callback(text, color);
  return 0;
}

int page_control::status_bar_warning(const char* format, ...) {
  char text[PRINT_LIMIT];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (callback_allowed(this)) status_callback(text, options.colors[COLOR_WARNING]);
  // The beep sounds even when the text itself is held back.
  next_position_error();  // the information beep
  return 0;
}

int page_control::status_bar_set_message(const char* text, COLORREF color) {
  // Goes to any callback that is set, for dialog controls too, and passes an empty text for null.
  if (status_callback != nullptr) status_callback(text != nullptr ? text : "", color);
  return 0;
}

int page_control::status_window_set_message(const char* text) {
  if (position_window == nullptr) return 0;
  std::string plain = without_tags(text != nullptr ? text : "");
  // The cut comes after the tags are removed, so the limit counts only visible characters.
  if (plain.size() > 1023) plain.resize(1023);  // what the position window holds
  SetWindowTextA(position_window, plain.c_str());
  return 0;
}

int page_control::get_support_status(unsigned) { return 1; }
