// The code tools object: its life, the validation of a document's markup
// (undecodable entities, unknown elements, tag nesting and the element's own
// findings, one log message each) and two walks the other tools share: does
// a table float, and where does the next block start.
#include "FrameWork/SGML/structure/sgml_tools.h"

#include <cstdio>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/structure/structure_detail.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/xstring_shorten.h"

using namespace sgml_tools_detail;
using namespace tmap;

namespace {

// The elements before which get_next_block_start stops.
constexpr uint32_t BLOCK_STARTS[] = {
    0x10000044u /*LI*/,       0x10000055u /*P*/,       0x10000058u /*PRE*/,     0x1000006Fu /*TD*/,
    0x10000073u /*TH*/,       0x10000004u /*ADDRESS*/, 0x10000005u /*APPLET*/,  0x10000010u /*BLOCKQUOTE*/,
    0x10000015u /*CAPTION*/,  0x10000016u /*CENTER*/,  0x1000001Du /*DD*/,      0x10000023u /*DIV*/,
    0x10000025u /*DT*/,       0x10000030u /*H1*/,      0x10000031u /*H2*/,      0x10000032u /*H3*/,
    0x10000033u /*H4*/,       0x10000034u /*H5*/,      0x10000035u /*H6*/,      0x10000011u /*BODY*/,
    0x10000028u /*FIELDSET*/, 0x1000002Du /*FORM*/,    0x1000003Bu /*IFRAME*/,  0x1000004Fu /*NOSCRIPT*/,
    0x10000050u /*OBJECT*/,   0x1000006Du /*TABLE*/,   0x20000011u /*BODY end*/};

// Compares the whole token, kind bits included, so an end tag doesn't match its opening entry;
// BODY's end tag has an entry of its own.
bool is_block_start(uint32_t token) {
  for (uint32_t t : BLOCK_STARTS)
    if (t == token) return true;
  return false;
}

}  // namespace

// A bundle handed in by a caller is left alone unless ST_OWN_ACCESS marks it as belonging to this
// object.
sgml_tools::~sgml_tools() {
  if (flags & ST_OWN_ACCESS) delete access;
}

// Stores the pointer and leaves ST_OWN_ACCESS unchanged. A borrowed bundle must stay alive while
// the tools use it.
int sgml_tools::set_sgml_access(sgml_access* bundle) {
  access = bundle;
  return 0;
}

// The log is borrowed and isn't deleted here. validate refuses to run without one.
int sgml_tools::set_log(log* target) {
  message_log = target;
  return 0;
}

// Treats a vocabulary with case-sensitive tag names as XML. Without a bundle or a vocabulary the
// answer is 0.
int sgml_tools::xml_entities(const sgml_access* bundle) {
  const dtd* vocabulary = bundle ? bundle->get_dtd() : nullptr;
  return vocabulary && !vocabulary->is_dtd_tag_case_loose() ? 1 : 0;
}

uint32_t sgml_tools::entity_flags(int xml) {
  return xml ? character_entities::CE_XML_ONLY : character_entities::CE_HTML_4_ONLY;
}

// Reports a call made in the wrong state, with step telling which check failed, and gives the
// caller its error code. ST_SILENT drops the report but not the error.
int sgml_tools::misuse(const char* name, int step) {
  if (!(flags & ST_SILENT)) mb::internal(name, step, -1);
  return ERROR_CONDITION;
}

// ---- Validation ----

int sgml_tools::validate_tag_open(sgml_validate_s* state) {
  if (!state || !state->stack) return ERROR_PARAMETER;
  const uint32_t token = access->element.data.element;
  // An element without content closes itself and is never on the stack.
  if (sgml_element::is_empty_element(&access->element.data) || sgml_code::is_self_contained_element(token)) return 0;
  // The token is pushed in its opening form, the form validate_tag_close compares with.
  return state->stack->push(token);
}

int sgml_tools::validate_tag_close(sgml_validate_s* state) {
  if (!state || !state->stack) return ERROR_PARAMETER;
  sgml_element& e = access->element;
  // Keeps the element number and swaps the kind: the end tag 0x20000023 becomes 0x10000023, the
  // opening token on the stack.
  const uint32_t opening = (e.data.element & 0x000FFFFFu) | 0x10000000u;
  sgml_stack& stack = *state->stack;
  const int depth = stack.get_stack_position();
  // Only the top entry is compared, and a mismatch leaves the stack as it is. In "<b><i></b></i>"
  // the "</b>" is reported, and "</i>" then still finds its partner on top.
  if (depth > 0 && stack.get_token_at_position(depth - 1) == opening) {
    sgml_stack_s entry{};
    return stack.pop(&entry) < 0 ? ERROR_CONDITION : 0;
  }
  sgml_error_s error{};
  error.start_column = -1;  // at the tag itself
  error.severity = SGML_ERROR_ERROR;
  // The finding is added to the element's own list, from which validate writes it to the log.
  return e.add_error(&error, "Incorrect tag nesting: ");
}

int sgml_tools::validate(uint32_t options) {
  // The bundle and the log must both be set before the call. Findings in the markup go to the log
  // and don't change the result, which is 0 once the walk is done.
  if (!access || !access->get_item_buffer()) return misuse("sgml_code::check_code", 1);
  if (!message_log) return misuse("sgml_code::check_code", 2);
  sgml_parse& p = access->parse;
  sgml_element& e = access->element;
  log_entry_s entry{};
  if (mapped_data* document = p.get_mapped_data()) {
    char name[4096] = "";
    if (document->get_qualified_filename(name) >= 0 && name[0]) message_log->set_target(&entry, name);
  }
  // Needed before the walk, since the loop reads the element's findings from its error list.
  e.enable_error_reporting();
  p.set_comment_mode(2);
  sgml_stack stack;
  stack.set_sgml_access(access);
  stack.initialize_stack();
  sgml_validate_s state{&stack};
  const int xml = xml_entities(access);
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  // Covers the whole document, wherever the parser stood before.
  if (int rc = p.set_data_range(0, 0, -1, -1); rc < 0) return rc;
  while (p.next_item(buffer, size) == 0) {
    entry.type = LOG_ERROR;
    entry.sx = p.item_start_x;
    entry.sy = p.item_start_y;
    entry.ex = p.item_end_x;
    entry.ey = p.item_end_y;
    char where[64] = "";
    if (options & ST_VALIDATE_POSITIONS)
      std::snprintf(where, sizeof where, " at %d line %d", p.item_start_x + 1, p.item_start_y + 1);
    char shown[32];
    if (p.item_type == SPI_TYPE_CHAR) {
      uint32_t code = 0;
      int length = 0;
      if (character_entities::entity_to_dchar(buffer, &code, xml, &length) < 0) {
        xString::trail_off(buffer, shown, sizeof shown);
        message_log->add_message(&entry, "Error: Invalid character entity '%s'%s", shown, where);
      }
      continue;
    }
    if (p.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = e.data.element;
    // An unknown tag is reported once and kept off the nesting stack. Its findings are cleared so
    // that they don't show up under the next tag.
    if (token >= UNKNOWN_ELEMENT) {
      xString::trail_off(buffer, shown, sizeof shown);
      message_log->add_message(&entry, "Error: Unknown/Undefined element '%s'%s", shown, where);
      e.reset_errors();
      continue;
    }
    const uint32_t kind = token & 0xF0000000u;
    // The nesting check must come before the error count, because a wrongly nested end tag adds
    // its error to the same list.
    if (kind == 0x10000000u) validate_tag_open(&state);
    if (kind == 0x20000000u) validate_tag_close(&state);
    if (e.get_error_count() > 0) e.errors_to_log(message_log, &entry, 2);
    e.reset_errors();
  }
  return 0;
}

// ---- Shared walks ----

int sgml_tools::is_table_float() {
  // Expects the parser to stand on the table's opening tag. The table floats if it has an
  // alignment other than center and content follows it before a tag that sets clear.
  if (!access) return 0;
  sgml_parse& p = access->parse;
  sgml_element& e = access->element;
  if (e.data.element != HT_TABLE) return 0;
  char align[32] = "";
  if (e.get_parameter(A_ALIGN, align, sizeof align) < 0 || !align[0]) return 0;
  // Setting bit 0x20 folds ASCII capitals, so "CENTER" and "center" both match on their first
  // letter.
  if ((align[0] | 0x20) == 'c') return 0;  // center
  const int sx = p.item_start_x, sy = p.item_start_y;
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  int result = 0;
  edit_area_s area{sx, sy, -1, -1};
  if (p.find_closing_element(&area, nullptr, 0, 0, nullptr) >= 0) {
    // The walk resumes behind the table's end tag, so nothing inside the table affects the answer.
    p.set_parse_position(area.end_x, area.end_y);
    while (p.next_item(buffer, size) == 0) {
      if (p.item_type == SPI_TYPE_SPACE) continue;
      // Text, an entity or a block element after the table settles it as floating. This is tested
      // before clear, so a block element that sets clear still counts as content.
      if (p.item_type != SPI_TYPE_TAG || sgml_code::is_block_element(e.data.element) == 2) {
        result = 1;
        break;
      }
      uint32_t clear = 0xFFFFFFFFu;
      // A tag such as "<br clear=all>" ends the float before any content, and the result stays 0.
      // Other inline tags are passed over.
      if (sgml_element::get_parameter(&e.data, P_CLEAR, &clear) >= 0 && clear != 0xFFFFFFFFu) break;
    }
  }
  // Goes back and reads the table tag again, so that the caller finds the parser, the buffer and
  // the element data on the item it started from.
  p.set_parse_position(sx, sy);
  p.next_item(buffer, size);
  return result;
}

int sgml_tools::get_next_block_start(int* column, int* line) {
  if (!access || !column || !line) return ERROR_PARAMETER;
  sgml_parse& p = access->parse;
  // Remembered for the return at the end. The output starts as the end of the current item, which
  // stands if a block follows at once.
  const int sx = p.item_start_x, sy = p.item_start_y;
  *column = p.item_end_x;
  *line = p.item_end_y;
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  int rc = 0;
  while ((rc = p.next_item(buffer, size)) == 0) {
    if (p.item_type == SPI_TYPE_TAG && is_block_start(access->element.data.element)) break;
    // White space doesn't move the output, so it marks the end of the last real item before the
    // block, not the block's own start.
    if (p.item_type == SPI_TYPE_SPACE) continue;
    *column = p.item_end_x;
    *line = p.item_end_y;
  }
  // Puts the parser back on the starting item. The reread's result is ignored, so rc still tells
  // how the search ended.
  p.set_parse_position(sx, sy);
  p.next_item(buffer, size);
  // Zero means that a block start was found. Otherwise the outputs hold the end of the last item
  // that wasn't white space.
  return rc == 0 ? 0 : ERROR_EOD;
}
