// Deleting on the page view: Delete and Backspace at the caret, a linear
// selection, a selected object, overtype and PCM_EDIT_DELETE. A keystroke
// never silently crosses a table cell, an anchor, a field or a block of
// another kind; every refusal leaves the document as it was.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "FrameWork/Graphics/cache/image_cache.h"
#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_edit.h"
#include "FrameWork/PageControl/view/pc_entry_detail.h"
#include "FrameWork/PageControl/view/pc_view_strings.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/key_state.h"

using namespace pc_entry;

namespace {

// Step flags of one caret step.
constexpr uint32_t STEP_SPACE = 0x1000, STEP_TEXT = 0x2000, STEP_ENTITY = 0x4000, STEP_EMPTY_ELEMENT = 0x8000;
constexpr uint32_t STEP_FIELD_OPEN = 0x10, STEP_FIELD_CLOSE = 0x20, STEP_BLOCK_TAG = 0x100, STEP_INLINE_TAG = 0x200;
// The sum of STEP_FIELD_OPEN, STEP_FIELD_CLOSE and STEP_BLOCK_TAG. Inline tags are left out,
// because a step may pass over them and leave them standing.
constexpr uint32_t STEP_CROSSING = 0x130;
// Content flags of a region.
constexpr uint32_t CONTENT_TABLE = 0x1, CONTENT_SECTION = 0x2, CONTENT_ROW = 0x4, CONTENT_CELL = 0x8;
// The field, block and inline flags have the same values as their STEP_ counterparts. The delete
// methods join both sets in one word and test it with either name, so the values must stay equal.
constexpr uint32_t CONTENT_FIELD_OPEN = 16, CONTENT_FIELD_CLOSE = 32, CONTENT_FIELDS = 0x30;
constexpr uint32_t CONTENT_BLOCK = 0x100, CONTENT_INLINE = 0x200, CONTENT_ANCHOR = 0x400;
// These three are set only by the balance count in mode 1 of delete_check_content.
constexpr uint32_t CONTENT_UNLEVEL_TABLE = 0x10000, CONTENT_OPEN_ANCHOR = 0x20000, CONTENT_OPEN_FIELD = 0x40000;

constexpr uint32_t E_COMMENT_NUMBER = 0xCB;
constexpr int IMAGE_SOURCE_DELETED = 0x30;
constexpr int MB_OK_ANSWER = mb::IDOK;
// The number of caret moves find_step makes before it gives up on finding something to delete.
constexpr int CONTENT_STEPS = 8;

// delete_selected_text puts the caret right after the first '>' of this text, so the paragraph tag
// has to come first and its attributes must not hold a '>'.
constexpr const char* NEW_FILE_TEMPLATE = "<P STYLE=\"margin: 0pt\">&nbsp;</P>\r\r";

// The mask takes off the bits that tell an opening tag from an end tag, so </TD> matches E_TD as
// well as <TD> does.
bool is_tag_of(uint32_t token, uint32_t element) { return (token & NUMBER_MASK) == (element & NUMBER_MASK); }

bool is_comment(uint32_t token) { return (token & NUMBER_MASK) == E_COMMENT_NUMBER; }

// A comment-coded field: 16 opening, 32 closing, 0 not a field.
uint32_t field_kind(const char* comment) {
  if (comment == nullptr) return 0;
  // The word "field:" is looked for in a lower-case copy, so its case does not matter.
  std::string lower(comment);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  if (lower.find("field:") == std::string::npos) return 0;
  // A slash after a colon, with or without one space, makes the closing comment: "field: /a" gives
  // 32 and "field:a" gives 16.
  return (std::strstr(comment, ": /") || std::strstr(comment, ":/")) ? CONTENT_FIELD_CLOSE : CONTENT_FIELD_OPEN;
}

bool same_point(int x1, int y1, int x2, int y2) { return x1 == x2 && y1 == y2; }

// The kind of a selection: the selection area of sm[0] as an edit area.
edit_area_s selection_area(const std::vector<edx_select_s>& sm) {
  if (sm.empty()) return {0, 0, 0, 0};
  return {sm[0].start_column, sm[0].start_line, sm[0].end_column, sm[0].end_line};
}

}  // namespace

// The start of the tag or comment that holds character x of the line, or -1:
// the page may show a field's comment as text and give the caret places in it.
int markup_holding(const std::string& line, int x) {
  // A column at the line's end holds no character, so it is in no markup.
  if (x < 0 || x >= static_cast<int>(line.size())) return -1;
  int open = -1;
  for (int i = x; i >= 0; --i) {
    // A '>' to the left of x means the markup ended before x, while a '>' at x itself still
    // belongs to it. In "a<b>c" column 3 gives 1 and column 4 gives -1.
    if (line[static_cast<size_t>(i)] == '>' && i < x) return -1;
    if (line[static_cast<size_t>(i)] == '<') {
      open = i;
      break;
    }
  }
  if (open < 0) return -1;
  // The '>' must stand on the same line. A tag that runs on to the next line, or a '<' that is
  // never closed, counts as no markup.
  return line.find('>', static_cast<size_t>(x)) == std::string::npos ? -1 : open;
}

// Whether the step from `from` to `to` on a line cuts through the tag or
// comment that holds character x, instead of covering it whole.
bool markup_cut(const std::string& line, int x, int from, int to) {
  // In "a<b>c" the tag covers columns 1 to 3. A step from 1 to 4 takes it whole and is no cut; a
  // step from 1 to 2 is one, since the '>' at 3 is not before 2.
  const int start = markup_holding(line, x);
  if (start < 0) return false;
  const auto end = static_cast<int>(line.find('>', static_cast<size_t>(x)));
  return start < from || end >= to;
}

// ---- Placeholders ----

int page_control::is_non_breaking_space(const char* text) {
  // Both spellings are six characters long. The steps of 6 over a placeholder in this code rest on
  // that, so a spelling of another length cannot simply be added here.
  if (text == nullptr) return 0;
  return (std::strncmp(text, "&nbsp;", 6) == 0 || std::strncmp(text, "&#160;", 6) == 0) ? 1 : 0;
}

// Answers 1 with the caret right before the block's only entity, 2 with it right after, 0 when the
// block is no placeholder and a negative code when the layout or the line cannot be read. A
// negative line stands for the caret's line.
int page_control::is_current_block_placeholder(int* start_x, int* end_x, int line) {
  if (line < 0) line = status.caret_y;
  ro_box_s run{};
  if (read_run(caret_ox, &run) < 0) return ERROR_EOD;
  box_state_s block{};
  int32_t at = run.p_ox;
  // Climbs from the run through its parents to the nearest box flagged as a block, passing the
  // boxes in between. Leaving the loop with at below 1 means no such box was found.
  while (at >= 1) {
    if (read_block(at, &block) < 0) return ERROR_EOD;
    if (block.box_flags & BOXF_BLOCK) break;
    at = block.p_ox;
  }
  if (at < 1) return ERROR_EOD;
  // The block holds one object, and it is the entity.
  int objects = 0;
  // Follows the block's runs from its first to ro_last. The guard ends the walk if the links never
  // reach that last run.
  for (int32_t ox = block.r_ox, guard = 0; ox >= 1 && guard < 100000; ++guard) {
    ro_box_s r{};
    if (read_run(ox, &r) < 0) break;
    const uint32_t kind = r.type & RO_KIND_MASK;
    // A list marker and a run of no length do not count, so an empty list item still has its
    // entity as the one object.
    if (kind != RO_LIST_MARKER && !(r.s_line == r.e_line && r.s_pos >= r.e_pos)) ++objects;
    if (ox == block.ro_last) break;
    ox = r.n_ox;
  }
  if (objects != 1) return 0;
  std::string text;
  if (!read_line_text(document, line, &text)) return ERROR_CONDITION;
  const int x = status.caret_x;
  const int length = static_cast<int>(text.size());
  int found = 0, from = 0;
  // With the entity in columns 5 to 10, a caret at 5 gives 1 and a caret at 11 gives 2. Both
  // report the range 5 to 11, whose end is exclusive.
  if (x >= 0 && x + 6 <= length && is_non_breaking_space(text.c_str() + x)) found = 1, from = x;
  else if (x >= 6 && x <= length && is_non_breaking_space(text.c_str() + x - 6)) found = 2, from = x - 6;
  if (found == 0) return 0;
  if (start_x != nullptr) *start_x = from;
  if (end_x != nullptr) *end_x = from + 6;
  return found;
}

// Widens a segment about to be written so that it covers the placeholder too, and the new text
// takes the placeholder's place. The answer is 0 whether or not the region changed.
int page_control::replace_nbsp_character(md_segment_s* segment) {
  if (segment == nullptr || segment->text == nullptr) return 0;
  // A segment that writes the entity itself is left alone, and so is one written while there is a
  // selection.
  if (std::strcmp(segment->text, NBSP) == 0 || status.sel_mode != 0) return 0;
  int from = 0, to = 0;
  const int found = is_current_block_placeholder(&from, &to, segment->region.start_y);
  if (found != 1 && found != 2) return 0;
  // Widening never narrows: an insertion at column 5 beside an entity in 5 to 11 becomes the
  // region 5 to 11.
  segment->region.start_x = std::min(segment->region.start_x, from);
  segment->region.end_x = std::max(segment->region.end_x, to);
  return 0;
}

// ---- Classifying a step or a region ----

int page_control::delete_check_section(edit_area_s* area, uint32_t* flags) {
  *flags = 0;
  // Reads the markup between the two points, gathers STEP_ flags and narrows the area to the one
  // item that should go. The result is 0 for something to delete or a crossing, and ERROR_EOD for
  // nothing but inline tags or plain comments.
  sgml_access reader;
  if (reader.setup(document, area->start_x, area->start_y, area->end_x, area->end_y) < 0) return ERROR_EOD;
  reader.parse.set_comment_mode(2);
  char* buffer = reader.get_item_buffer();
  const int size = reader.get_item_buffer_size();
  bool content = false;
  edit_area_s found = *area;
  // An area that starts at the caret is a forward step and keeps the first item found. Otherwise
  // each later item replaces the one before, so a backward step ends with the last, the one
  // nearest the caret.
  const bool forward = same_point(area->start_x, area->start_y, status.caret_x, status.caret_y);
  int result = 0;
  while ((result = reader.parse.next_item(buffer, size)) == 0) {
    const sgml_parse& p = reader.parse;
    uint32_t kind = 0;
    if (p.item_type == SPI_TYPE_SPACE) kind = STEP_SPACE;
    else if (p.item_type == SPI_TYPE_TEXT) kind = STEP_TEXT;
    else if (p.item_type == SPI_TYPE_CHAR) kind = STEP_ENTITY;
    else if (p.item_type == SPI_TYPE_TAG) {
      const uint32_t token = reader.element.data.element;
      // A comment that is no field adds no flag and is no content, so a step passes over it.
      if (is_comment(token)) {
        const uint32_t field = field_kind(buffer);
        *flags |= field == CONTENT_FIELD_OPEN ? STEP_FIELD_OPEN : field == CONTENT_FIELD_CLOSE ? STEP_FIELD_CLOSE : 0;
      } else if (sgml_code::is_self_contained_element(token) == 1 || (reader.element.data.flags & SGML_DATA_EMPTY_TAG)) {
        kind = STEP_EMPTY_ELEMENT;
      } else if (sgml_code::is_block_element(token) || sgml_code::is_table_element(token)) {
        *flags |= STEP_BLOCK_TAG;
      } else if (sgml_code::is_inline_element(token)) {
        *flags |= STEP_INLINE_TAG;
      }
    }
    // Tags with an end tag, and comments, have set their flags by now but never become the item to
    // delete.
    if (kind == 0) continue;
    *flags |= kind;
    // The item next to the caret is the one deleted.
    if (!forward || !content) found = {p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y};
    content = true;
  }
  if (IsSevere(result)) return result;
  // With "<I>x" in columns 4 to 7 and the caret at 4, the area 4 to 8 shrinks to 7 to 8 and the
  // tag stays. When a field or block tag was crossed the area is left whole.
  if (!(*flags & STEP_CROSSING) && content) *area = found;
  return content || (*flags & STEP_CROSSING) ? 0 : ERROR_EOD;
}

// One caret step forward or back from the caret, taken again while it
// crosses only inline tags, so that the tags stay and the character beyond
// them goes.
static int find_step(page_control* view, bool forward, edit_area_s* area, int* index, uint32_t* flags) {
  const int from_x = view->status.caret_x, from_y = view->status.caret_y;
  // The search moves an index of its own, so the view's caret index is not changed here.
  int at = view->caret_ox == -1 ? -1 : view->caret_cm_index;
  edit_area_s step{from_x, from_y, from_x, from_y};
  for (int n = 0; n < CONTENT_STEPS; ++n) {
    move_s move{};
    if ((forward ? view->next_char_right(&at, &move) : view->next_char_left(&at, &move)) < 0) return ERROR_EOD;
    if (forward)
      step.end_x = move.to_x, step.end_y = move.to_y;
    else
      step.start_x = move.to_x, step.start_y = move.to_y;
    // A move that stays at the same place in the text uses up one of the tries but is not
    // examined.
    if (same_point(step.start_x, step.start_y, step.end_x, step.end_y)) continue;
    // A first step into a tag or comment shown as text is for the caller to judge.
    std::string line;
    // The character to judge is the one at the caret going forward, and the one before the caret
    // going back.
    const int y = forward ? step.start_y : step.end_y;
    const int x = forward ? step.start_x : step.end_x - 1;
    if (n == 0 && step.start_y == step.end_y && read_line_text(view->document, y, &line) &&
        markup_cut(line, x, step.start_x, step.end_x)) {
      *area = {x, y, x + 1, y};
      *index = at;
      *flags = 0;
      // Zero flags together with a one-character area are the sign for markup_in_the_way, which
      // sees from the line that the step is a cut and deals with it.
      return 0;
    }
    // A copy is narrowed, while the step keeps its start at the caret and grows with each move. A
    // later try therefore sees the passed tags and the character beyond them together.
    edit_area_s content = step;
    const int result = view->delete_check_section(&content, flags);
    if (IsSevere(result)) return result;
    if (result == 0) {
      *area = content;
      *index = at;
      // The flags double as the result, so they must stay below the sign bit: callers take a
      // negative value for failure.
      return static_cast<int>(*flags);
    }
  }
  return ERROR_EOD;
}

// On success the result is the STEP_ flags of the step, and area holds what is to be deleted. The
// view's own caret is not moved.
int page_control::delete_find_forward_text(edit_area_s* area, int* index) {
  uint32_t flags = 0;
  return find_step(this, true, area, index, &flags);
}

int page_control::delete_find_backward_text(edit_area_s* area, int* index) {
  uint32_t flags = 0;
  return find_step(this, false, area, index, &flags);
}

// Mode 1 reads the whole area and checks that tables, anchors and fields are balanced. The other
// modes stop at the first field comment or table element and answer with that flag alone, without
// the block or inline flags gathered before it.
int page_control::delete_check_content(const edit_area_s* area, int mode, int* x, int* y) {
  sgml_access reader;
  if (reader.setup(document, area->start_x, area->start_y, area->end_x, area->end_y) < 0) return 0;
  reader.parse.set_comment_mode(2);
  char* buffer = reader.get_item_buffer();
  const int size = reader.get_item_buffer_size();
  uint32_t flags = 0;
  int tables = 0, anchors = 0, fields = 0;
  int result = 0;
  while ((result = reader.parse.next_item(buffer, size)) == 0) {
    if (reader.parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = reader.element.data.element;
    const int balance = (token & KIND_MASK) == END_TAG ? -1 : 1;
    // Set at each tag, so after an early return the pair holds the place of the field or table tag
    // that caused it. delete_field is called with that place.
    if (x != nullptr) *x = reader.parse.item_start_x;
    if (y != nullptr) *y = reader.parse.item_start_y;
    if (is_comment(token)) {
      const uint32_t field = field_kind(buffer);
      if (field == 0) continue;
      if (mode != 1) return static_cast<int>(field);
      fields += field == CONTENT_FIELD_OPEN ? 1 : -1;
      continue;
    }
    if (sgml_code::is_table_element(token)) {
      if (mode != 1) return static_cast<int>(CONTENT_TABLE);
      // Tables, sections, rows and cells share one count. "</TD><TD>" gives -1 + 1 = 0 and passes
      // as level, with the cell flag set; a lone "</TD>" gives -1 and is unlevel.
      if (is_tag_of(token, E_TABLE)) flags |= CONTENT_TABLE, tables += balance;
      else if (is_tag_of(token, E_TR)) flags |= CONTENT_ROW, tables += balance;
      else if (is_tag_of(token, E_TD) || is_tag_of(token, E_TH)) flags |= CONTENT_CELL, tables += balance;
      else if (is_tag_of(token, 0x1000006Eu) || is_tag_of(token, 0x10000072u) || is_tag_of(token, 0x10000074u))
        flags |= CONTENT_SECTION, tables += balance;
      continue;
    }
    if (sgml_code::is_block_element(token)) flags |= CONTENT_BLOCK;
    if (sgml_code::is_inline_element(token)) flags |= CONTENT_INLINE;
    if (is_tag_of(token, E_A)) flags |= CONTENT_ANCHOR, anchors += balance;
  }
  if (IsSevere(result)) return 0;
  // Any sum other than zero counts as open, so an end tag without its opening tag is reported just
  // like an opening tag without its end.
  if (mode == 1) {
    if (tables != 0) flags |= CONTENT_UNLEVEL_TABLE;
    if (anchors != 0) flags |= CONTENT_OPEN_ANCHOR;
    if (fields != 0) flags |= CONTENT_OPEN_FIELD;
  }
  return static_cast<int>(flags);
}

// ---- Clean-ups ----

int page_control::delete_orphan_spaces(pc_edit* edit, int* x, int* y, int mode) {
  // Finds the whole stretch of white space around the point, across line ends too, and replaces it
  // with what the mode asks for. On a write, x and y come back as the edit's result position;
  // otherwise they are unchanged.
  if (edit == nullptr || document == nullptr) return ERROR_PARAMETER;
  std::string line;
  // Backwards across line starts.
  int sx = *x, sy = *y;
  while (true) {
    if (!read_line_text(document, sy, &line)) return ERROR_CONDITION;
    sx = std::min(sx, static_cast<int>(line.size()));
    while (sx > 0 && is_space_or_tab(line[static_cast<size_t>(sx - 1)])) --sx;
    if (sx > 0 || sy == 0) break;
    --sy;
    if (!read_line_text(document, sy, &line)) return ERROR_CONDITION;
    sx = static_cast<int>(line.size());
  }
  // Forwards across line ends; the document's end leaves things be.
  int ex = *x, ey = *y;
  const int lines = document->get_total_lines();
  while (true) {
    if (!read_line_text(document, ey, &line)) return ERROR_CONDITION;
    while (ex < static_cast<int>(line.size()) && is_space_or_tab(line[static_cast<size_t>(ex)])) ++ex;
    if (ex < static_cast<int>(line.size())) break;
    if (ey + 1 >= lines) return 0;
    ++ey, ex = 0;
  }
  // A lone space or tab is ordinary spacing between words and stays. A bare line end is not
  // counted as one character, because its two points are on different lines.
  const bool one_character = sy == ey && ex - sx == 1;
  if (same_point(sx, sy, ex, ey) || one_character) return 0;
  char text[4] = {};
  // With "ab", four spaces and "cd", and the point in the middle, columns 2 to 6 become one space
  // in mode 1. Mode 2 writes two carriage returns, and other modes write nothing in place of the
  // white space.
  if (mode == 1) std::strcpy(text, " ");
  else if (mode == 2) std::strcpy(text, "\r\r");
  // The segment points into this call's own buffer, so a later write through the same edit has to
  // set its text again.
  edit->segment.region = {sx, sy, ex, ey};
  edit->segment.text = text;
  const int result = edit->write_segment(0);
  if (result < 0) return result;
  *x = edit->result_x, *y = edit->result_y;
  return 0;
}

// Reads the block at the point, codes it anew and writes it over the old one. The answer is 1 when
// the caret was set to its new place, 0 when the block was left alone or no caret place came back,
// and negative on failure.
int page_control::normalize_block_style(int x, int y) {
  if (document == nullptr) return ERROR_CONDITION;
  sgml_access reader;
  if (reader.setup(document, x, y, -1, -1) < 0) return 0;
  html_style style;
  style.set_sgml_access_class(&reader);
  style.flags |= HS_QUIET;
  style.reset();
  edit_area_s area{};
  // The caret goes in with the block and comes back in coding, because new markup can shift the
  // character it stands at.
  int result = style.add_block(&area, nullptr, status.caret_x, status.caret_y);
  if (result < 0) return IsSevere(result) ? result : 0;
  // A block read without all its attributes is left as it stands.
  if (style.flags & HS_ATOMS_REFUSED) return 0;
  xStringPool pool;
  // Coding starts from the block's own first position, the same place where the new text is
  // written.
  hs_coding_s coding{};
  coding.column = area.start_x;
  coding.line = area.start_y;
  result = style.get_coded_block(&pool, nullptr, &coding, 1, -1, -1);
  if (result < 0) return IsSevere(result) ? result : 0;
  if (pool.get_pool_size() <= 0) return ERROR_CONDITION;
  std::string text(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
  // Cuts the text at its first zero byte, so what follows it in the pool does not reach the
  // document.
  text = std::string(text.c_str());
  md_segment_s segment{};
  segment.region = area;
  segment.text = text.data();
  if ((result = document->write_segment(&segment)) < 0) return result;
  if (coding.caret_column < 0 || coding.caret_line < 0) return 0;
  status.caret_x = coding.caret_column;
  status.caret_y = coding.caret_line;
  return 1;
}

// Whether an inline style tag stands right before or after the area: a
// deletion next to one re-codes the block (an emptied element goes).
static bool next_to_inline_tag(page_control* view, const edit_area_s& area) {
  // Only the start of the area is looked at. The callers pass an empty area, the point left once
  // the text is gone.
  std::string line;
  if (!read_line_text(view->document, area.start_y, &line)) return false;
  auto inline_tag_at = [&](int x, int y) {
    sgml_element tag(view->access != nullptr ? view->access->get_dtd() : nullptr);
    return tag.read_tag(view->document, x, y, 1) >= 0 && sgml_code::is_inline_element(tag.data.element) != 0;
  };
  // The bounds are tested before the character is read, and the tag itself is read only when a '>'
  // really stands there.
  if (area.start_x > 0 && area.start_x <= static_cast<int>(line.size()) &&
      line[static_cast<size_t>(area.start_x - 1)] == '>' && inline_tag_at(area.start_x - 1, area.start_y))
    return true;
  return area.start_x < static_cast<int>(line.size()) && line[static_cast<size_t>(area.start_x)] == '<' &&
         inline_tag_at(area.start_x, area.start_y);
}

// The field goes in a transaction of the exchange's own, which announces the
// change to the views as the view's own edits do.
int page_control::delete_field(int x, int y) {
  if (document == nullptr) return ERROR_CONDITION;
  // An opening comment is found from inside its field: just after it.
  std::string line;
  if (read_line_text(document, y, &line) && line.compare(static_cast<size_t>(std::max(x, 0)), 4, "<!--") == 0) {
    const size_t end = line.find("-->", static_cast<size_t>(x));
    // With "<!--field:a-->" at column 4 the "-->" is at 15, so x becomes 18, the first column
    // inside the field. A closing comment keeps the x it came with.
    if (end != std::string::npos && field_kind(line.substr(static_cast<size_t>(x), end - x).c_str()) == CONTENT_FIELD_OPEN)
      x = static_cast<int>(end) + 3;
  }
  edit_data_exchange exchange;
  int result = exchange.setup_from_mapped_data(document);
  if (result < 0) return result;
  sgml_field field;
  if ((result = field.set_edit_data_exchange(&exchange)) < 0) return result;
  // The field object works out what belongs to the field from this one position, so callers need
  // not know where its other end is.
  return field.delete_field(x, y);
}

// ---- The dispatcher and the message ----

int page_control::delete_processor(pc_edit* edit, int flags) {
  // An edit of its own only when none is given: ending it closes the view's transaction.
  pc_edit own(this, edit != nullptr ? nullptr : document);
  pc_edit* e = edit != nullptr ? edit : &own;
  if (caret_mode == CARET_OBJECT_SELECTED) {
    // ERROR_EOD means there was no object to delete, and the selection or the caret is tried next.
    // Any other result ends the call, a cancelled question included.
    const int result = delete_object(e, flags);
    if (result != static_cast<int>(ERROR_EOD)) return result;
  }
  if (status.sel_mode != 0) return delete_selected_text(e, flags, nullptr);
  // delete_character ends with ERROR_EOD even when it has deleted something, so its result is not
  // passed on.
  delete_character(e, flags);
  return 0;
}

// Each method called here gets no edit and so opens its own. Selection modes without a deletion
// answer 0x80000000.
int page_control::edit_delete_message(int flags, progress* window) {
  int result = 0;
  switch (status.sel_mode) {
    case 0: result = delete_character(nullptr, 0); break;
    case 1:
    // A window that is not a valid progress class is handed on as null.
    case 3: result = delete_selected_text(nullptr, flags, progress::is_valid_class(window) ? window : nullptr); break;
    case 2: return static_cast<int>(0x80000000u);
    case 4: result = delete_object(nullptr, flags); break;
    default: return static_cast<int>(0x80000000u);
  }
  return result < 0 ? result : 0;
}

// ---- Forward and backward at the caret ----

// A step inside a tag or a comment: a field's comment takes its field with
// it, any other markup is not deleted piecemeal. 1 when the step is text.
static int markup_in_the_way(page_control* view, const edit_area_s& area, ::caret_state_s* saved) {
  std::string line;
  if (!read_line_text(view->document, area.start_y, &line)) return ERROR_CONDITION;
  // Only a step within one line can be a cut. A step to another line returns 1, and the caller's
  // own checks decide.
  if (area.start_y != area.end_y || !markup_cut(line, area.start_x, area.start_x, area.end_x)) return 1;
  const int start = markup_holding(line, area.start_x);
  // The caret goes back to where the key was pressed before anything else happens, whether the
  // field is then deleted or the key refused.
  view->caret_state_restore(saved);
  view->set_caret_position(saved->caret_x, saved->caret_y, 0);
  // markup_cut has already found a '>' on this line, so the search cannot fail here.
  const size_t end = line.find('>', static_cast<size_t>(start));
  if (field_kind(line.substr(static_cast<size_t>(start), end - static_cast<size_t>(start)).c_str()) != 0) {
    return view->delete_field(start, area.start_y);
  }
  view->next_position_error();
  return ERROR_EOD;
}

int page_control::delete_character(pc_edit* edit, int) {
  // An edit of its own only when none is given: ending it closes the view's transaction.
  pc_edit own(this, edit != nullptr ? nullptr : document);
  pc_edit* e = edit != nullptr ? edit : &own;
  // 1.
  ro_box_s run{};
  box_state_s block{};
  // The block's kind and start are read before the text changes. They serve the comparison with
  // the next block and the clean-up after the write.
  if (read_run(caret_ox, &run) >= 0 && run.p_ox >= 1) read_block(run.p_ox, &block);
  ::caret_state_s saved{};
  caret_state_save(&saved);
  // The goal column is kept apart from the caret state and put back along with it.
  const int32_t saved_goal = goal_x;
  auto restore = [&] {
    caret_state_restore(&saved);
    goal_x = saved_goal;
    set_caret_position(saved.caret_x, saved.caret_y, 0);
  };
  // 2. Past the block's placeholder: it goes with the next step.
  const bool past_placeholder = is_current_block_placeholder(nullptr, nullptr, -1) == 1;
  if (past_placeholder) {
    // The caret is moved behind the entity only for the search, so that the step finds what
    // follows the block. The entity is then added to the area before the write.
    status.caret_x += 6;
    if (cm.last > 0) caret_cm_index = cm.last - 1;
  }
  // 3.
  edit_area_s area{};
  int index = 0;
  const int found = delete_find_forward_text(&area, &index);
  if (found < 0) {
    restore();
    // No caret position to step to in the next block (a list item begins
    // with its marker): the blocks' kinds still decide.
    int32_t next_block = 0, next_box = 0;
    box_state_s next{};
    // The next block is read from the layout, and different kinds give the clearer warning. Behind
    // a placeholder this look ahead is not made.
    if (!past_placeholder && run.p_ox >= 1 && next_thread_down(&next, run.p_ox, &next_block, &next_box) >= 0 &&
        next.element != block.element) {
      status_bar_warning("Cannot cross different block types");
      return ERROR_CANCEL;
    }
    next_position_error();
    return ERROR_EOD;
  }
  const uint32_t step = static_cast<uint32_t>(found);
  if (int result = markup_in_the_way(this, area, &saved); result != 1) return result;
  // The area was narrowed to the character alone. Tags passed on the way lie between the caret and
  // it, so the stretch from the old caret to the area's end is checked.
  edit_area_s whole = area;
  whole.start_x = saved.caret_x, whole.start_y = saved.caret_y;
  // 4. and 5.
  int at_x = 0, at_y = 0;
  const uint32_t content = static_cast<uint32_t>(delete_check_content(&whole, 3, &at_x, &at_y));
  if (content & CONTENT_FIELDS) {
    restore();
    // Called with the comment's own place, since the caret may still stand some tags before it.
    return delete_field(at_x, at_y);
  }
  // The content check tells what lies in between, and the step tells what was found at the end. A
  // boundary seen by either one counts.
  const uint32_t flags = content | step;
  // 6. A block boundary joins only blocks of one kind.
  if ((flags & CONTENT_BLOCK) && !(flags & CONTENT_TABLE)) {
    int32_t next_block = 0, next_box = 0;
    box_state_s next{};
    // Without a following block there is nothing to join with, and the caret goes back.
    if (run.p_ox < 1 || next_thread_down(&next, run.p_ox, &next_block, &next_box) < 0) {
      restore();
      status_bar_warning("Unable to cross boundary");
      return ERROR_CANCEL;
    }
    // Two paragraphs may be joined, but a paragraph and a list item may not, because the remaining
    // text would have to change its kind.
    if (next.element != block.element) {
      restore();
      status_bar_warning("Cannot cross different block types");
      return ERROR_CANCEL;
    }
  }
  // 7. A table boundary is not deleted: the caret goes over it.
  if (flags & CONTENT_TABLE) {
    // Nothing is deleted, yet the caret is not put back: it stands beyond the boundary, so the
    // next press works from there.
    status.caret_x = area.end_x, status.caret_y = area.end_y;
    set_caret_position(area.end_x, area.end_y, 0);
    update_position_info(0);
    status_bar_warning("Cannot delete across table boundary");
    return 0;
  }
  // 8.
  if (flags & CONTENT_ANCHOR) {
    restore();
    status_bar_warning("Cannot cross anchor boundary");
    return ERROR_CANCEL;
  }
  // 9.
  if (past_placeholder) area.start_x -= 6;
  caret_hide();
  e->segment.region = area;
  e->segment.text = const_cast<char*>("");
  // If the write fails, the clean-ups below are skipped: they read the line as it stands after the
  // deletion.
  int result = e->write_segment(1);
  if (result < 0) return result;
  // 10. and 11. White space left at the block's start, a placeholder left
  // before the block's end.
  std::string line;
  // After the write, the column where the area began holds the first character that followed the
  // deleted text.
  if (read_line_text(document, area.start_y, &line) && area.start_x < static_cast<int>(line.size())) {
    const char* rest = line.c_str() + area.start_x;
    // Only white space at the very start of the block is removed. The block's start was read
    // before the write, and the text up to it has not moved.
    if (is_space_or_tab(*rest) && same_point(block.s_x, block.s_y, area.start_x, area.start_y)) {
      int end = area.start_x;
      while (end < static_cast<int>(line.size()) && is_space_or_tab(line[static_cast<size_t>(end)])) ++end;
      // The segment's text is still the empty one from the first write, so this write only
      // deletes.
      e->segment.region = {area.start_x, area.start_y, end, area.start_y};
      if ((result = e->write_segment(1)) < 0) return result;
    } else if (is_non_breaking_space(rest) && std::strncmp(rest + 6, "</", 2) == 0) {
      sgml_element tag(access != nullptr ? access->get_dtd() : nullptr);
      // The entity goes only if the tag right behind it is one for which is_block_element answers
      // 2. Before another end tag it stays.
      if (tag.read_tag(document, area.start_x + 6, area.start_y, 0) >= 0 &&
          sgml_code::is_block_element(tag.data.element) == 2) {
        e->segment.region = {area.start_x, area.start_y, area.start_x + 6, area.start_y};
        if ((result = e->write_segment(1)) < 0) return result;
      }
    }
  }
  // 12.
  if ((flags & STEP_INLINE_TAG) || next_to_inline_tag(this, {area.start_x, area.start_y, area.start_x, area.start_y})) {
    // Both zero and one count as success here, since the caret may or may not have been moved.
    if ((result = normalize_block_style(block.s_x, block.s_y)) < 0) return result;
  }
  return ERROR_EOD;
}

// The mirror of delete_character for Backspace, with two differences: the caller must supply the
// edit, as none is made here, and most refusals return 0.
int page_control::delete_backward(pc_edit* edit) {
  // 1.
  if (status.sel_mode != 0) return 0;
  // Set before anything is looked for, so it stays set even when the key is refused.
  spell_check_request = 1;
  ro_box_s run{};
  box_state_s block{};
  if (read_run(caret_ox, &run) >= 0 && run.p_ox >= 1) read_block(run.p_ox, &block);
  ::caret_state_s saved{};
  caret_state_save(&saved);
  const int32_t saved_goal = goal_x;
  auto restore = [&] {
    caret_state_restore(&saved);
    goal_x = saved_goal;
    set_caret_position(saved.caret_x, saved.caret_y, 0);
  };
  // 2.
  const bool past_placeholder = is_current_block_placeholder(nullptr, nullptr, -1) == 2;
  if (past_placeholder) {
    // Moves the caret in front of the entity, so the search finds what ends the previous block.
    // With an entity in 5 to 11 the caret goes from 11 to 5, and the area's end is later moved on
    // by the same 6.
    status.caret_x -= 6;
    caret_cm_index = 0;
  }
  // 3.
  int result = 0;
  edit_area_s area{};
  int index = 0;
  const int found = delete_find_backward_text(&area, &index);
  if (found < 0) {
    restore();
    next_position_error();
    return 0;
  }
  if ((result = markup_in_the_way(this, area, &saved)) != 1) return result;
  // From the start of what was found up to the caret as it was, so that tags passed on the way
  // back are checked as well.
  edit_area_s whole = area;
  whole.end_x = saved.caret_x, whole.end_y = saved.caret_y;
  // 4. and 5.
  int at_x = 0, at_y = 0;
  const int checked = delete_check_content(&whole, 2, &at_x, &at_y);
  if (checked < 0) return checked;
  if (static_cast<uint32_t>(checked) & CONTENT_FIELDS) {
    restore();
    // Behind an opening comment the caret stands inside the field, so its own place names the
    // field. Behind a closing comment it stands outside, and the comment's place is used.
    if (static_cast<uint32_t>(checked) == CONTENT_FIELD_OPEN) return delete_field(saved.caret_x, saved.caret_y);
    return delete_field(at_x, at_y);
  }
  const uint32_t flags = static_cast<uint32_t>(checked) | static_cast<uint32_t>(found);
  if ((flags & CONTENT_BLOCK) && !(flags & CONTENT_TABLE)) {
    int32_t previous_block = 0, previous_box = 0;
    box_state_s previous{};
    // The block before this one in the layout must exist and be of the same kind, or the two are
    // not joined.
    if (run.p_ox < 1 || next_thread_up(&previous, run.p_ox, &previous_block, &previous_box) < 0) {
      restore();
      status_bar_warning("Unable to cross boundary");
      return 0;
    }
    if (previous.element != block.element) {
      restore();
      status_bar_warning("Cannot cross different block types");
      return 0;
    }
  }
  // 6.
  if (flags & CONTENT_TABLE) {
    // Going back, the caret moves to the start of the step, over the boundary, and no text
    // changes.
    status.caret_x = area.start_x, status.caret_y = area.start_y;
    set_caret_position(area.start_x, area.start_y, 0);
    update_position_info(0);
    status_bar_warning("Crossed table boundary");
    return 0;
  }
  // 7.
  if (flags & CONTENT_ANCHOR) {
    restore();
    status_bar_warning("Cannot cross anchor boundary");
    return 0;
  }
  // 8.
  if (past_placeholder) area.end_x += 6;
  caret_hide();
  edit->segment.region = area;
  edit->segment.text = const_cast<char*>("");
  if ((result = edit->write_segment(1)) < 0) return result;
  // A PRE block is not coded anew here, even with an inline tag beside the caret.
  if (((flags & STEP_INLINE_TAG) || next_to_inline_tag(this, {area.start_x, area.start_y, area.start_x, area.start_y})) &&
      block.element != E_PRE) {
    if ((result = normalize_block_style(block.s_x, block.s_y)) < 0) return result;
  }
  return 0;
}

// ---- Selections, overtype, objects ----

int page_control::delete_linear(int keep_open) {
  // Works on sm[0] and writes straight to the document between an open and a close of the view's
  // action. With keep_open set the action stays open after the write, and the caller has to close
  // it.
  int result = edit_open_action(0);
  if (result < 0) return result;
  md_segment_s segment{};
  const edit_area_s area = selection_area(sm);
  segment.region = area;
  segment.text = const_cast<char*>("");
  if ((result = document->write_segment_realized_position(&segment)) < 0) return result;
  // The caret takes the place the write reports, because the old columns no longer hold once the
  // text is gone.
  status.caret_x = segment.end_column_after, status.caret_y = segment.end_line_after;
  status.sel_mode = 0;
  if (!keep_open) edit_close_action(1);
  return 0;
}

// Makes a selection of the one character under the caret and deletes it through delete_linear.
// ERROR_EOD says there is nothing to overtype here.
int page_control::delete_overtype() {
  std::string line;
  if (!read_line_text(document, status.caret_y, &line)) return ERROR_CONDITION;
  const int x = status.caret_x, y = status.caret_y;
  edit_area_s area{x, y, x + 1, y};
  if (x >= static_cast<int>(line.size())) {
    // At a line's end the character is the line break, and deleting it joins the next line on. The
    // last line has no break to take.
    if (y + 1 >= document->get_total_lines()) return ERROR_EOD;
    area = {x, y, 0, y + 1};
  } else if (line[static_cast<size_t>(x)] == '<') {
    // Markup is not overtyped.
    return ERROR_EOD;
  } else if (line[static_cast<size_t>(x)] == '&') {
    const size_t semicolon = line.find(';', static_cast<size_t>(x));
    // An entity goes whole if its semicolon is at most 9 columns on: "&nbsp;" at x has it at x +
    // 5, so the area ends at x + 6. Otherwise the '&' goes alone as a plain character.
    if (semicolon != std::string::npos && semicolon - static_cast<size_t>(x) <= 9)
      area.end_x = static_cast<int>(semicolon) + 1;
  }
  if (sm.empty()) sm.resize(1);
  // A selection entry takes the line before the column, while an edit area has the column first.
  sm[0] = {area.start_y, area.start_x, area.end_y, area.end_x, 0};
  sm_last = 1;
  return delete_linear(0);
}

// Flag 2 leaves the white space around the deletion as it is, 0x100 keeps refusals off the status
// bar, and 0x1000 lets an array selection go without Shift. All checks come before the first
// write, so a refusal changes nothing.
int page_control::delete_selected_text(pc_edit* edit, int flags, progress* window) {
  // An edit of its own only when none is given: ending it closes the view's transaction.
  pc_edit own(this, edit != nullptr ? nullptr : document);
  pc_edit* e = edit != nullptr ? edit : &own;
  const bool silent = (flags & 0x100) != 0;
  auto refuse = [&](const char* text) {
    if (!silent) status_bar_warning("%s", text);
    return static_cast<int>(ERROR_EOD);
  };
  // 6. Cells, rows and columns: only when asked for with Shift or the flag.
  if (status.sel_mode == 3) {
    // Without Shift or the flag the call still returns 0, with the cells untouched.
    if (platform::key_is_down(win::VK_SHIFT) || (flags & 0x1000)) delete_array(edit != nullptr, window);
    return 0;
  }
  if (status.sel_mode != 1 || sm_last < 1 || sm.empty()) return static_cast<int>(0x80000000u);
  const edit_area_s area = selection_area(sm);
  const int type = status.sel_type;
  const char* replacement = "";
  uint32_t content = 0;
  if (type == 1) {
    replacement = NEW_FILE_TEMPLATE;
  } else if (type == 0) {
    // Only type 0 can start and end anywhere in the text, as far as these checks go; the other
    // types are written without a content check.
    content = static_cast<uint32_t>(delete_check_content(&area, 1, nullptr, nullptr));
    if (content & CONTENT_BLOCK) {
      int32_t slot = 0;
      ra_entry_s start_entry{}, end_entry{};
      if (compose_object == nullptr ||
          compose_object->find_object_at_point(area.start_x, area.start_y, &slot, &start_entry) < 0 ||
          compose_object->find_object_at_point(area.end_x, area.end_y, &slot, &end_entry) < 0)
        return silent ? ERROR_CANCEL : (status_bar_warning("Unable to delete"), ERROR_CANCEL);
      ro_box_s a{}, b{};
      box_state_s pa{}, pb{};
      if (read_run(start_entry.ox, &a) >= 0 && read_run(end_entry.ox, &b) >= 0 && read_block(a.p_ox, &pa) >= 0 &&
          read_block(b.p_ox, &pb) >= 0) {
        if (pa.element != pb.element) return refuse("Cannot cross different block types");
        // The same tag is not enough: a paragraph in a table cell and one outside it have
        // different parents, and joining them would break the nesting.
        if (pa.p_ox != pb.p_ox) return refuse("Cannot cross different block levels");
      }
    }
    if (content & CONTENT_UNLEVEL_TABLE) return refuse("Cannot cross unlevel table cells");
    if (content & CONTENT_CELL) {
      // Whole cells inside the selection balance out and pass the test above, so the user is asked
      // first. A negative answer is passed on as an error, and anything but OK cancels.
      const int answer = mb::ok_cancel(pc_view_strings::instance(), 5105);
      if (answer != MB_OK_ANSWER) return answer < 0 ? answer : ERROR_CANCEL;
    }
    if (content & CONTENT_OPEN_ANCHOR) return refuse("Cannot cross unresolved anchor tags");
    if (content & CONTENT_OPEN_FIELD) return refuse("Cannot cross unresolved fields");
  }
  // 2.
  std::string text = replacement;
  // The segment takes a writable pointer, so the replacement is copied into a string that lives
  // until the call returns.
  e->segment.region = area;
  e->segment.text = text.data();
  int result = e->write_segment(1);
  if (result < 0) return result;
  if (type == 1) {
    const size_t close = text.find('>');
    // The '>' of the template is at index 22, so a selection that began at column 0 leaves the
    // caret at 23, in front of the entity.
    if (close != std::string::npos) status.caret_x = area.start_x + static_cast<int>(close) + 1;
    status.caret_y = area.start_y;
  }
  // 3.
  if (!(flags & 2)) {
    // Type 0 closes up to a single space as between words. Types 2, 7 and 9 leave two carriage
    // returns, and the remaining types nothing.
    const int mode = type == 0 ? 1 : (type == 1 || type == 2 || type == 7 || type == 9) ? 2 : 0;
    if (type != 1) {
      int x = status.caret_x, y = status.caret_y;
      if ((result = delete_orphan_spaces(e, &x, &y, mode)) < 0) return result;
      // When the clean-up moved the position, the caret is set one column back, before the single
      // space: a reported column 3 gives 2.
      if (mode == 1 && !same_point(x, y, status.caret_x, status.caret_y)) status.caret_x = x - 1, status.caret_y = y;
    }
  }
  // 4. and 5.
  if (content & (CONTENT_INLINE | CONTENT_BLOCK)) normalize_block_style(status.caret_x, status.caret_y);
  // Clearing the selection repaints; the caret stays where the deletion left it.
  const int x = status.caret_x, y = status.caret_y;
  select_reset(1);
  status.caret_x = x, status.caret_y = y;
  return 0;
}

int page_control::delete_object(pc_edit* edit, int flags) {
  // delete_processor takes this code as a sign to try the selection and the caret instead.
  if (caret_mode != CARET_OBJECT_SELECTED) return ERROR_EOD;
  // An edit of its own only when none is given: ending it closes the view's transaction.
  pc_edit own(this, edit != nullptr ? nullptr : document);
  pc_edit* e = edit != nullptr ? edit : &own;
  ro_display_s object{};
  // The structure states its own size before it is passed in to be filled.
  object.size = sizeof object;
  if (compose_object == nullptr || caret_ox < 1 || compose_object->get_object(caret_ox, &object) < 0) return ERROR_EOD;
  // The image's source file goes only after an OK; without anyone to ask,
  // the question's answer is Cancel and the file stays.
  ic_entry_s* entry = nullptr;
  std::string file;
  if ((flags & 1) && (object.type & RO_KIND_MASK) == RO_IMAGE) {
    int32_t index = -1;
    // For an image the object's data begins with its index in the shared image cache. It is copied
    // out byte by byte, so its alignment does not matter.
    std::memcpy(&index, object.object_data, sizeof index);
    entry = index >= 0 ? compose::shared_images().get_ic_pointer(index) : nullptr;
    if (entry == nullptr) return ERROR_CONDITION;
    std::error_code error;
    if (entry->file[0] && std::filesystem::is_regular_file(entry->file, error)) file = entry->file;
    // With no regular file behind the image there is nothing to ask about, and the object alone is
    // deleted. Cancelling the question keeps both the file and the object.
    if (!file.empty()) {
      const int answer = mb::ok_cancel(pc_view_strings::instance(), 5101, "Image");
      if (answer != MB_OK_ANSWER) return answer < 0 ? answer : ERROR_CANCEL;
    }
  }
  // The object's own source range is deleted, from its start position to its end position, and not
  // the caret's place.
  e->segment.region = {object.s_pos, object.s_line, object.e_pos, object.e_line};
  e->segment.text = const_cast<char*>("");
  int result = e->write_segment(1);
  if (result < 0) return result;
  // The object is gone, so its selection must end too; otherwise the next Delete would look for it
  // again.
  caret_mode = CARET_HIDDEN;
  status.sel_mode = 0;
  if (!file.empty()) {
    std::error_code error;
    // The file is removed only after the document write has succeeded. If the removal fails, the
    // user is told, and the deletion in the document stands.
    if (!std::filesystem::remove(file, error)) mb::ok(pc_view_strings::instance(), 5102, error.message().c_str());
    entry->flags |= IMAGE_SOURCE_DELETED;
  }
  return 0;
}

