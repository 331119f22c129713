// The block tool's place in the element tool frame: attaching, collecting
// the blocks the caret or the selection designates (folding their start
// tags into the property object), and the loop that writes every collected
// block's start tag back.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/block/block_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_element_text.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace bt = block_tokens;

namespace {

// create_block_array allocates the records with the size, tag and owner given here and reports
// internal errors under the collecting name. The size must stay that of block_record_s, because
// block_entry casts the records to it.
const element_tool_kind_s block_tool_kind = {"BAM",
                                        "block",
                                        static_cast<int>(sizeof(block_record_s)),
                                        "block::create_block_array",
                                        bt::MESSAGE_NO_BLOCK,
                                        bt::MESSAGE_BLOCK_SELECT};

// The blocks looked for, and the elements a look back stops at (end P first).
const uint32_t blocks_looked_for[] = {bt::P,  bt::H1,     bt::H2, bt::H3, bt::H4, bt::H5,      bt::H6,         bt::DIV,
                                      bt::CENTER, bt::LI, bt::DT, bt::DD, bt::ADDRESS, bt::BLOCKQUOTE, bt::CAPTION, 0};
// The closing 0 ends the list, and end P has to stay first: collect_at_caret recognises a stop at
// it by a fixed result. TD and TH are here and not among the blocks looked for, which is why that
// method tests for cells separately.
const uint32_t block_stop_list[] = {bt::closing(bt::P),       bt::closing(bt::H1),      bt::closing(bt::H2),      bt::closing(bt::H3),
                              bt::closing(bt::H4),      bt::closing(bt::H5),      bt::closing(bt::H6),      bt::closing(bt::DIV),
                              bt::closing(bt::CENTER),  bt::closing(bt::LI),      bt::closing(bt::DT),      bt::closing(bt::DD),
                              bt::closing(bt::ADDRESS), bt::closing(bt::BLOCKQUOTE), bt::closing(bt::CAPTION), bt::BODY,
                              bt::HEAD,             bt::closing(bt::HEAD),    bt::HTML,             bt::closing(bt::HTML),
                              bt::TITLE,            bt::closing(bt::TITLE),   bt::STYLE,            bt::closing(bt::STYLE),
                              bt::META,             bt::closing(bt::LINK),    bt::TABLE,            bt::closing(bt::TABLE),
                              bt::TR,               bt::closing(bt::TR),      bt::TD,               bt::closing(bt::TD),
                              bt::TH,               bt::closing(bt::TH),      bt::TBODY,            bt::closing(bt::TBODY),
                              bt::TFOOT,            bt::closing(bt::TFOOT),   bt::THEAD,            bt::closing(bt::THEAD),
                              0};
constexpr int LOOK_BACK_LINES = 100;


}  // namespace

// The list has internal linkage, so other sources reach it through this function. It carries no
// count; readers must stop at the 0.
const uint32_t* block_elements_looked_for() { return blocks_looked_for; }

// Finds the tags still open at the end of text[from, to), so that the text can be cut there.
// "<b><i class=x>one" gives the closings "</i></b>" and the reopenings "<b><i class=x>". Both
// results are appended to what the strings already hold.
void block_tokens::split_open_markup(const char* text, int from, int to, std::string* closings,
                                     std::string* reopenings) {
  static const char* const empty_elements[] = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                               "link", "meta", "param", "source", "track", "wbr"};
  struct open_tag {
    std::string name, tag;
  };
  // A stack of the tags open at the scan's position, outermost first.
  std::vector<open_tag> open;
  for (int at = from; at < to; ++at) {
    if (text[at] != '<') continue;
    int close = at;
    while (close < to && text[close] != '>') ++close;
    // A tag cut off by the end of the range ends the scan and counts neither as opened nor as
    // closed. Past this test `close` lies beyond `at`, so reading text[at + 1] stays inside the
    // range.
    if (close >= to) break;
    const bool ending = text[at + 1] == '/';
    int name_at = at + (ending ? 2 : 1), name_end = name_at;
    while (name_end < close && (std::isalnum(static_cast<unsigned char>(text[name_end])) || text[name_end] == '-' ||
                                text[name_end] == ':'))
      ++name_end;
    std::string name(text + name_at, static_cast<size_t>(name_end - name_at));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool self_closed = text[close - 1] == '/';
    // Comments, declarations and processing instructions open nothing, so they are passed over.
    if (name.empty() || text[at + 1] == '!' || text[at + 1] == '?') {
    } else if (ending) {
      // An end tag closes the nearest open tag of its name together with everything opened inside
      // it: after "<b><i></b>" nothing is open. One that matches no open tag is ignored.
      for (size_t i = open.size(); i-- > 0;)
        if (open[i].name == name) {
          open.resize(i);
          break;
        }
    } else if (!self_closed && std::none_of(std::begin(empty_elements), std::end(empty_elements),
                                            [&](const char* e) { return name == e; })) {
      // The whole tag is kept, attributes included, so that the reopened markup has the same
      // effect as the first.
      open.push_back({name, std::string(text + at, static_cast<size_t>(close + 1 - at))});
    }
    at = close;
  }
  for (size_t i = open.size(); i-- > 0;) {
    // The closing tag in the case the start tag was written in.
    const std::string& tag = open[i].tag;
    *closings += "</" + tag.substr(1, open[i].name.size()) + ">";
  }
  // Outermost first, the reverse of the closings, so the reopened tags nest as they did before.
  for (const open_tag& t : open) *reopenings += t.tag;
}

// Builds the tag in the access object's own element, so whatever was parsed there is lost; callers
// must take what they need from it first. On an error the negative result is passed on and `out`
// is unchanged.
int block_tokens::append_closing_tag(sgml_access& access, uint32_t token, std::string* out) {
  access.element.clear_element(bt::closing(token), 0);
  std::vector<char> room;
  const int written = sgml_text::element_to_room(access.element, &room);
  if (written < 0) return written;
  out->append(room.data());
  return 0;
}

// `format` points to the module-wide settings record and is not a copy, so a change made through
// one block tool is seen by the others.
block::block() : element_tool(block_tool_kind), format(&format::block_format()) {}

// Defined here and not in the header because the unique_ptr members need the complete html_style
// and html_element types, which the header only declares.
block::~block() = default;

// Takes everything from the parser's current item and from `pending_kind`, so append_block_record
// has to set that kind first and the parser must still stand on the tag.
void block::fill_record(void* entry) {
  const sgml_parse& parse = access.parse;
  auto* r = static_cast<block_record_s*>(entry);
  r->token = access.element.data.element;
  r->kind = pending_kind;
  r->detail = 0;
  r->start_x = parse.item_start_x;
  r->start_y = parse.item_start_y;
  r->end_x = parse.item_end_x;
  r->end_y = parse.item_end_y;
}

int block::setup(edit_data_exchange* given) {
  const int result = setup_sgml_stuff(given);
  count = 0;
  merge_count = 0;
  // The record memory is kept for the next command and only its used size goes back to 0. The
  // counters are reset even when the setup failed, and a `merge_count` of 0 makes the next start
  // tag load the property object afresh.
  if (records.is_allocated()) static_cast<mem_acd_s*>(records)->used = 0;
  return result;
}

// ---- Collecting ----

int block::create_block_array(bool cells_allowed) {
  // 1.
  if (!records.is_allocated()) {
    const int result = records.alloc(kind.record_size, kind.tag, kind.owner, 0);
    if (result < 0) return result;
  }
  if (exchange == nullptr) {
    mb::internal(kind.collect_name, 2, -1);
    return ERROR_CONDITION;
  }
  // Modes 0 and 4 work from the caret, 1 from a single range that is first widened to the block it
  // begins in, and 3 from several ranges taken as they are. Mode 2 is refused with a message.
  switch (exchange->select_mode) {
    case 0:
    case 4: return collect_at_caret(cells_allowed);  // 2.
    case 1: {                                          // 3.
      // No selection gives 0 with nothing collected, so a result of 0 does not prove that there
      // are records.
      if (exchange->selection == nullptr || exchange->select_count < 1) return 0;
      // A copy, so that moving its start does not change the selection held by the exchange.
      edx_select_s range = exchange->selection[0];
      const int found = access.parse.look_back_for_element(nullptr, 0, range.start_column, range.start_line,
                                                           blocks_looked_for, block_stop_list, LOOK_BACK_LINES);
      if (bt::severe(found)) return found;
      // A range starting in the middle of a paragraph is moved back to that paragraph's start tag;
      // otherwise the scan would begin after the tag and miss the block. When no block is found
      // the range stays as selected.
      if (found >= 0) {
        range.start_column = access.parse.item_start_x;
        range.start_line = access.parse.item_start_y;
      }
      append_block_region(&range, cells_allowed);
      return 0;
    }
    case 2: mb::ok(format::instance(), bt::MESSAGE_BLOCK_SELECT); return ERROR_CANCEL;  // 4.
    case 3:                                                                          // 5.
      // The first failing range ends the loop; records from the ranges before it stay collected.
      for (int i = 0; i < exchange->select_count && exchange->selection != nullptr; ++i)
        if (const int result = append_block_region(&exchange->selection[i], cells_allowed); result < 0) return result;
      return 0;
    default: mb::internal(kind.collect_name, 1, -1); return ERROR_CONDITION;  // 6.
  }
}

int block::collect_at_caret(bool cells_allowed) {
  sgml_parse& parse = access.parse;
  // A reference, so after the look back it shows the element found there and not the one read at
  // the caret.
  const uint32_t& token = access.element.data.element;
  const int x = exchange->edit_column, y = exchange->edit_line;
  // A caret inside a block's start tag designates that block; otherwise
  // the look back from the caret finds it.
  int found = parse.get_tag_at_position(x, y);
  if (bt::severe(found)) return found;
  if (found == 0 && parse.item_type == SPI_TYPE_TAG && bt::is_start(token) &&
      (sgml_parse::scan_element_list(blocks_looked_for, token, 0) >= 0 || bt::is_cell(token))) {
    // Gives the direct hit a value that passes the tests shared with the look back: not negative
    // and not the end P result.
    found = 0x10000;
  } else {
    found = parse.look_back_for_element(nullptr, 0, x, y, blocks_looked_for, block_stop_list, LOOK_BACK_LINES);
    if (bt::severe(found)) return found;
  }
  const bool stopped_at_end_p = found == 0x20000;
  // Meeting an end P first means the caret stands after a closed paragraph, not in one. A table
  // cell counts as a block only for commands that allow it.
  if (found < 0 || stopped_at_end_p || (bt::is_cell(token) && !cells_allowed)) {
    mb::ok(format::instance(), bt::MESSAGE_NO_BLOCK);
    return ERROR_CANCEL;
  }
  return append_block_record(sgml_code::is_block_element(token));
}

int block::append_block_region(const edx_select_s* range, bool cells_allowed) {
  if (range == nullptr) return ERROR_PARAMETER;
  sgml_parse& parse = access.parse;
  parse.set_data_range(range->start_column, range->start_line, range->end_column, range->end_line);
  for (;;) {
    const int result = parse.next_element();
    if (result == ERROR_EOD) return 0;
    if (bt::severe(result)) return result;
    // The end of the range and any error that is not severe both end the scan with 0, keeping the
    // records made so far; only severe errors reach the caller from here.
    if (result < 0) return 0;
    const uint32_t token = access.element.data.element;
    if (parse.item_type != SPI_TYPE_TAG || sgml_code::is_block_element(token) != 1) continue;
    if (bt::is_cell(token) && !cells_allowed) continue;
    // The record's area is the item just read; a later read moves it.
    sgml_parse_state_s at{};
    parse.save_position(&at);
    const int appended = append_block_record(1);
    parse.restore_position(&at);
    if (appended < 0) return appended;
  }
}

// The parameter hides the constant of the same name above; here it is the record's kind, 1 for a
// start tag and 2 for a closing tag.
int block::append_block_record(int block_tool_kind) {
  pending_kind = block_tool_kind;
  // The frame appends the record; folding is the block tool's own, as only
  // start tags are folded.
  html_element* folding = properties;
  properties = nullptr;
  const int result = append_element_record();
  // Put back before the result is tested, so a failed append does not leave the tool without its
  // property object.
  properties = folding;
  if (result < 0) return result;
  if (folding != nullptr && bt::is_start(access.element.data.element)) {
    // write_every_block makes the same call before merging back, so properties are read and
    // written with the tag in the same form.
    access.element.normalize_to_css(0);
    // The first start tag loads the property object and later ones are merged into it: three
    // blocks give one load and two merges. The count rises only after a success.
    const int folded = merge_count == 0 ? folding->load_from_sgml_element(&access.element)
                                        : folding->merge_from_sgml_element(&access.element);
    if (folded < 0) return folded;
    ++merge_count;
  }
  return 0;
}

// Tags that are not blocks are skipped: from inside "<p>a<b>b</b></p>" it passes both B tags and
// returns 0 at the closing P. In "<p>one<p>two" the second P gives ERROR_EOD. On 0 the closing tag
// is left in the access element, where write_every_block reads it.
int block::find_block_end_point() {
  sgml_parse& parse = access.parse;
  for (;;) {
    const int result = parse.next_element();
    if (result < 0) return result;
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const int kind_of = sgml_code::is_block_element(access.element.data.element);
    if (kind_of == 2) return 0;
    if (kind_of == 1) return ERROR_EOD;
  }
}

// ---- Writing every block back ----

int block::reread_record(const block_record_s* entry, const char* operation) {
  sgml_parse& parse = access.parse;
  // The number goes into the internal error message: 1 when nothing could be read at the recorded
  // place, 2 when the item there begins elsewhere, 3 when it is not a tag.
  int number = 0;
  if (parse.set_data_range(entry->start_x, entry->start_y, -1, -1) < 0 || parse.next_element() < 0)
    number = 1;
  else if (parse.item_start_x != entry->start_x || parse.item_start_y != entry->start_y)
    number = 2;
  else if (parse.item_type != SPI_TYPE_TAG)
    number = 3;
  if (number == 0) return 0;
  mb::internal(operation, number, -1);
  // The transaction is closed here, so the caller must return at once and not go on to
  // close_and_update, which would close it a second time.
  exchange->transaction_close();
  return ERROR_CONDITION;
}

// With `open_transaction` false the caller must have opened the transaction already; it is closed
// here in either case. If opening fails, nothing has been written and nothing is left open.
int block::write_every_block(const char* operation, bool open_transaction, bool change_token, int* unclosed) {
  if (open_transaction)
    if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  int loop = 0;
  // From the last record to the first: a rewritten tag can change in length and shift the text
  // after it, while the recorded positions before it stay valid.
  for (int i = count - 1; i >= 0; --i) {
    const block_record_s* entry = block_entry(i);
    if (entry == nullptr || entry->kind != 1) continue;
    if (const int reread = reread_record(entry, operation); reread < 0) return reread;
    sgml_element& element = access.element;
    element.normalize_to_css(0);
    if (properties != nullptr) properties->merge_to_sgml_element(&element);
    const uint32_t old_token = element.data.element;
    const uint32_t new_token = properties != nullptr ? properties->element_token : old_token;
    // The element changes only when the command allows it and the property object holds one
    // definite start tag. If the blocks differ and the token is MIXED, each keeps its own element.
    const bool retyped = change_token && new_token != old_token && new_token != bt::MIXED && bt::is_start(new_token);
    if (retyped) element.data.element = new_token;
    loop = write_adjusted_tag();
    // Leaves the loop and not the method, so that close_and_update still closes the transaction.
    if (loop < 0) break;
    if (!retyped) continue;
    // The closing tag follows the new element, when it can be found.
    sgml_parse& parse = access.parse;
    // The search starts where the write ended, since the recorded end of the start tag no longer
    // holds once its length has changed.
    parse.set_data_range(exchange->segment.end_column_after, exchange->segment.end_line_after, -1, -1);
    const int found = find_block_end_point();
    if (bt::severe(found)) {
      exchange->transaction_close();
      return found;
    }
    if (found < 0) {
      // A block ended only by the next block or the document's end has no closing tag to change.
      // It is counted for callers that passed a counter, and the loop goes on.
      if (unclosed) ++*unclosed;
      continue;
    }
    // Retyping H1 to H2 turns the closing H1 found into a closing H2; a tag that already fits is
    // not written again.
    if (element.data.element != bt::closing(new_token)) {
      element.clear_element(bt::closing(new_token), 0);
      loop = write_adjusted_tag();
      if (loop < 0) break;
    }
  }
  return close_and_update(loop);
}

// The transaction is closed whatever the loop returned. A severe loop error takes precedence over
// one from closing, and other negative loop results become 0. The window is updated only when
// neither was severe.
int block::close_and_update(int loop_result) {
  const int closed = exchange->transaction_close();
  if (bt::severe(loop_result)) return loop_result;
  if (bt::severe(closed)) return closed;
  exchange->update_window_as_required(1);
  return 0;
}
