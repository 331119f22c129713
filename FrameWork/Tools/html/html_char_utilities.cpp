// The quote, UTF and character entity utilities of the text view: each walks
// the selection (or the whole document) item by item and writes back every
// item whose text changes, all in one edit.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/win/message.h"

// The utilities' dialogs (html_char_utilities.rc).
int register_html_char_utility_dialogs(HINSTANCE module);

namespace {

// Guards the two option sets below. The accessors copy a whole structure in or out while holding
// it, and a utility then works on its own copy, so the lock is not held while a dialog is open or
// a walk is running.
std::mutex char_utility_lock;
html_quote_options_s char_utility_quotes;
html_entity_options_s char_utility_entities;

constexpr int CHAR_UTILITY_QUOTES = 0, CHAR_UTILITY_UTF = 1, CHAR_UTILITY_ENTITIES = 2;
// Message numbers for a select_mode of 2 or more. The walk takes one start and one end position,
// and the utilities refuse such a selection before opening any dialog.
constexpr int CHAR_UTILITY_QUOTE_LINEAR = 3141, CHAR_UTILITY_UTF_LINEAR = 3151, CHAR_UTILITY_ENTITY_LINEAR = 3161;
constexpr int CHAR_UTILITY_DESELECT = 3121;
// These are button ids in the query dialog and also its results: the page exits with the id of the
// pressed button, and the walk compares the answer with the same constants.
constexpr int CHAR_UTILITY_OPEN = 202, CHAR_UTILITY_CLOSE = 203, CHAR_UTILITY_IGNORE = 204;

// Whether a text item holds a byte the UTF rewrite (128 or more) or the
// entity rewrite (also controls and markup characters) turns into an entity.
bool char_utility_needs_entity(const char* text, int length, bool utf) {
  // The scan stops at the first hit, so it costs less than building a rewritten copy. With utf
  // set, "a<b" gives false; without it the '<' gives true. Byte 127 gives false in both modes.
  for (int i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 128) return true;
    if (!utf && (c < 32 || c == '&' || c == '<' || c == '>')) return true;
  }
  return false;
}

// The top byte alone decides, so 0x82000005 counts as a cancel whatever its lower bits hold. Such
// a code has top bits 10 and therefore fails the severe test, which needs 11; the walk has to ask
// both questions to stop on either.
bool char_utility_cancel(int rc) { return (static_cast<uint32_t>(rc) & 0xFF000000u) == 0x82000000u; }
bool char_utility_severe(int rc) { return (static_cast<uint32_t>(rc) & 0xC0000000u) == 0xC0000000u; }

int char_utility_register() {
  // The static local runs the registration on the first call and keeps its result, so opening
  // further dialogs does not register them again.
  static const int registered = register_html_char_utility_dialogs(html_tools::instance());
  return registered;
}

bool char_utility_letter(unsigned char c) {
  // Codes from 192 up are the accented letters of Windows-1252, where 215 and 247 are the
  // multiplication and division signs and so are left out.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 192 && c != 215 && c != 247);
}
bool char_utility_word_space(unsigned char c) { return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
bool char_utility_digit(unsigned char c) { return c >= '0' && c <= '9'; }
// The zero test is needed because strchr also finds the terminating null. Without it, a missing
// neighbour, passed as 0, would count as closing punctuation.
bool char_utility_closing(unsigned char c) { return c != 0 && std::strchr(".,)?!:", c) != nullptr; }

// Every occurrence of find in text replaced; true when one was.
bool char_utility_replace(std::string& text, const char* find, const char* replacement) {
  const size_t length = std::strlen(find), with = std::strlen(replacement);
  bool any = false;
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // is not matched again and the loop ends.
  for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + with)) {
    text.replace(at, length, replacement);
    any = true;
  }
  return any;
}

// Quote kinds by their Windows-1252 codes, and the text each Create mode writes.
constexpr int LEFT_SINGLE = 145, RIGHT_SINGLE = 146, LEFT_DOUBLE = 147, RIGHT_DOUBLE = 148, AMBIGUOUS = 0;
// The row is the quote code less 145 and the column is the create option. A left double quote,
// 147, with create 2 gives row 2, column 2: "&#8220;". The order of the rows must follow the four
// codes above.
const char* const char_utility_quote_text[4][3] = {
    {"&lsquo;", "&#145;", "&#8216;"},
    {"&rsquo;", "&#146;", "&#8217;"},
    {"&ldquo;", "&#147;", "&#8220;"},
    {"&rdquo;", "&#148;", "&#8221;"},
};

// Decides the direction of a straight quote from the characters on both sides, where 0 means there
// is none. The tests run from strongest to weakest evidence, so their order matters: a letter
// beside the quote outweighs punctuation and spaces. AMBIGUOUS leaves the decision to the caller.
int char_utility_classify(char quote, unsigned char before, unsigned char after) {
  const bool a = char_utility_letter(before), b = char_utility_letter(after);
  if (quote == '"') {
    if (a && b) return AMBIGUOUS;
    if (b) return LEFT_DOUBLE;
    if (a) return RIGHT_DOUBLE;
    // This precedes the test for a space in front, so a double quote with spaces on both sides
    // comes out as a closing one.
    if (char_utility_closing(before) || char_utility_word_space(after)) return RIGHT_DOUBLE;
    if (char_utility_word_space(before)) return LEFT_DOUBLE;
    return AMBIGUOUS;
  }
  // A letter in front settles it even when a letter follows, so the apostrophe in "don't" becomes
  // a right single quote. A double quote between two letters is ambiguous instead.
  if (a) return RIGHT_SINGLE;
  if (b) return (after == 's' || after == 'S') ? RIGHT_SINGLE : LEFT_SINGLE;
  // The digit test makes the mark in " '90s" a right quote, the form used for an omission. Without
  // it, the space in front would make it a left quote.
  if (char_utility_closing(before) || char_utility_word_space(after) || char_utility_digit(after)) return RIGHT_SINGLE;
  if (char_utility_word_space(before)) return LEFT_SINGLE;
  return AMBIGUOUS;
}

// Gives the number of conversions reported for a rewritten quote item. An entity counts once
// through its ampersand and a straight quote counts as itself, so "&ldquo;Hi&rdquo;" gives 2.
int char_utility_specials(const std::string& text) {
  int count = 0;
  for (char c : text) count += (c == '"' || c == '\'' || c == '&') ? 1 : 0;
  return count;
}

// ---- Dialogs ----

class quote_page : public dialog_page {
 public:
  quote_page(html_quote_options_s* options, bool xml) : chosen(options), xml_document(xml) {
    std::snprintf(template_name, sizeof template_name, "%s", "QuoteUtility01Dlg");
    module = html_tools::instance();
  }
  int load() override {
    cb_load_list(html_tools::instance(), 201, 3650);
    cb_load_list(html_tools::instance(), 202, 3655);
    // An XML document is held to the numeric form, column 2 of the quote table. XML itself
    // predefines no names such as lsquo, so a named entity would depend on the DTD declaring it.
    if (xml_document) chosen->create = 2;
    cb_select_lb_item(201, chosen->convert_to);
    cb_select_lb_item(202, chosen->create);
    bc_set(203, chosen->query ? 1 : 0);
    enable();
    return 1;
  }
  int action() override {
    if (c_id == 201) enable();
    return 0;
  }
  int validate() override {
    chosen->convert_to = cb_get_lb_current_selection(201) == 1 ? 1 : 0;
    const int create = cb_get_lb_current_selection(202);
    // The list selection is range checked because it later indexes the quote table; a missing or
    // unexpected selection falls back to 0, the named entities.
    chosen->create = xml_document ? 2 : (create >= 0 && create <= 2 ? create : 0);
    chosen->query = bc_get(203) ? 1 : 0;
    return 0;
  }

 private:
  // Straight quotes need neither an entity form nor a question about direction, so both controls
  // are disabled for them. XML disables just the entity form, since that choice is fixed. Runs on
  // load and again whenever list 201 reports an action.
  void enable() {
    const bool straight = cb_get_lb_current_selection(201) == 1;
    if (straight || xml_document) {
      ctrl_disable(202);
    } else {
      ctrl_enable(202);
    }
    if (straight) {
      ctrl_disable(203);
    } else {
      ctrl_enable(203);
    }
  }
  html_quote_options_s* chosen;
  bool xml_document;
};

// Asks about one ambiguous quote. It owns a copy of the text it shows and changes no options; the
// answer travels back as the dialog result.
class quote_query_page : public dialog_page {
 public:
  quote_query_page(std::string shown, char quote) : line(std::move(shown)), apostrophe(quote == '\'') {
    std::snprintf(template_name, sizeof template_name, "%s", "QuoteUtility02Dlg");
    module = html_tools::instance();
  }
  int load() override {
    tc_set(201, line.c_str());
    if (apostrophe) {
      bc_set_text(CHAR_UTILITY_OPEN, "' &Open");
      bc_set_text(CHAR_UTILITY_CLOSE, "&Close '");
    }
    return 1;
  }
  int action() override {
    // Leaving with the control's own id lets the caller tell the three answers apart. Other
    // controls leave the dialog open.
    if (c_id == CHAR_UTILITY_OPEN || c_id == CHAR_UTILITY_CLOSE || c_id == CHAR_UTILITY_IGNORE) exit_dialog(c_id);
    return 0;
  }

 private:
  std::string line;
  bool apostrophe;
};

class char_entity_page : public dialog_page {
 public:
  explicit char_entity_page(html_entity_options_s* options) : chosen(options) {
    std::snprintf(template_name, sizeof template_name, "%s", "CharEntityUtility01Dlg");
    module = html_tools::instance();
  }
  int load() override {
    bc_set(201, chosen->names ? 1 : 0);
    bc_set(202, chosen->translate ? 1 : 0);
    bc_set(203, chosen->fix ? 1 : 0);
    return 1;
  }
  int validate() override {
    chosen->names = bc_get(201) ? 1 : 0;
    chosen->translate = bc_get(202) ? 1 : 0;
    chosen->fix = bc_get(203) ? 1 : 0;
    return 0;
  }

 private:
  html_entity_options_s* chosen;
};

// Release hook that does nothing, because the pages are local variables of the calling functions
// and must not be freed by the dialog.
void char_utility_keep(dialog_page*) {}

// Runs a single page as a modal dialog and returns its result. The page is borrowed: its slot is
// cleared again before the box goes out of scope. The option dialogs treat 0 as accepted, while
// the quote query expects a button id.
int char_utility_open(dialog_page* page, const char* caption) {
  char_utility_register();
  page->release = char_utility_keep;
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = html_tools::instance();
  std::snprintf(box.caption, sizeof box.caption, "%s", caption);
  box.pages[0] = page;
  const int result = box.open();
  box.pages[0] = nullptr;
  return result;
}

}  // namespace

html_quote_options_s html_tools::quote_options() {
  std::lock_guard<std::mutex> hold(char_utility_lock);
  return char_utility_quotes;
}

void html_tools::set_quote_options(const html_quote_options_s& options) {
  std::lock_guard<std::mutex> hold(char_utility_lock);
  char_utility_quotes = options;
}

html_entity_options_s html_tools::entity_options() {
  std::lock_guard<std::mutex> hold(char_utility_lock);
  return char_utility_entities;
}

void html_tools::set_entity_options(const html_entity_options_s& options) {
  std::lock_guard<std::mutex> hold(char_utility_lock);
  char_utility_entities = options;
}

// ---- The three utilities ----

int html_tools::quote_utility(edit_data_exchange* edx) {
  // Must come first: the selection mode, the parser and the document used below are read after
  // this call has succeeded.
  if (const int rc = setup_sgml_stuff(edx); rc < 0) return rc;
  if (exchange->select_mode >= 2) {
    say(CHAR_UTILITY_QUOTE_LINEAR);
    return ERROR_CANCEL;
  }
  html_quote_options_s options = quote_options();
  const bool xml = parser.is_dtd_xml() != 0;
  if (!parameters.is_no_query()) {
    quote_page page(&options, xml);
    const int result = char_utility_open(&page, "Quote Conversions");
    // Zero means accepted. A negative code is passed on as it is, and any other result becomes a
    // cancel; either way the stored options stay untouched.
    if (result != 0) return result < 0 ? result : ERROR_CANCEL;
  } else if (xml) {
    options.create = 2;
  }
  int count = 0;
  const int rc = char_utility_walk(CHAR_UTILITY_QUOTES, "Converting Quotes", options, entity_options(), &count);
  // The options are stored once the walk is over, whatever its result, so a cancelled run still
  // leaves its settings for the next one.
  set_quote_options(options);
  // A cancel is reported with the number converted so far, since items already written stay in the
  // document. Other failures return without a message from here.
  if (char_utility_cancel(rc)) {
    say(3145, count);
    return rc;
  }
  if (rc < 0) return rc;
  say(count == 0 ? 3142 : count == 1 ? 3143 : 3144, count);
  return 0;
}

int html_tools::utf_utility(edit_data_exchange* edx) {
  if (const int rc = setup_sgml_stuff(edx); rc < 0) return rc;
  if (exchange->select_mode >= 2) {
    say(CHAR_UTILITY_UTF_LINEAR);
    return ERROR_CANCEL;
  }
  int count = 0;
  // There is nothing to ask for this rewrite. The two option sets are passed because the common
  // walk takes them for every kind; its UTF branch consults neither.
  const int rc = char_utility_walk(CHAR_UTILITY_UTF, "Converting URF Characters", quote_options(), entity_options(),
                                   &count);
  if (char_utility_cancel(rc)) {
    say(3155, count);
    return rc;
  }
  if (rc < 0) return rc;
  say(count == 0 ? 3152 : count == 1 ? 3153 : 3154, count);
  return 0;
}

int html_tools::char_entity_utility(edit_data_exchange* edx) {
  if (const int rc = setup_sgml_stuff(edx); rc < 0) return rc;
  if (exchange->select_mode >= 2) {
    say(CHAR_UTILITY_ENTITY_LINEAR);
    return ERROR_CANCEL;
  }
  html_entity_options_s options = entity_options();
  if (!parameters.is_no_query()) {
    char_entity_page page(&options);
    const int result = char_utility_open(&page, "Adjust Character Entities");
    if (result != 0) return result < 0 ? result : ERROR_CANCEL;
    // Stored before the walk, and just when the dialog was shown; a run without queries uses the
    // stored options and leaves them as they are.
    set_entity_options(options);
  }
  int count = 0;
  const int rc = char_utility_walk(CHAR_UTILITY_ENTITIES, "Converting Characters", quote_options(), options, &count);
  if (char_utility_cancel(rc)) {
    say(3165, count);
    return rc;
  }
  if (rc < 0) return rc;
  say(count == 0 ? 3162 : count == 1 ? 3163 : 3164, count);
  return 0;
}

int html_tools::encode_html_utility(edit_data_exchange* edx) {
  if (const int rc = setup_sgml_stuff(edx); rc < 0) return rc;
  if (exchange->select_mode >= 2) {
    say(CHAR_UTILITY_DESELECT);
    return ERROR_CANCEL;
  }
  if (!silent) mb::ok("Function not complete");
  return 0;
}

// ---- The common walk ----

int html_tools::quote_utility_query(const char* line, int number, int start, int end, char quote) {
  // The caret to the item's end and its area marked while the question shows.
  int caret[2] = {end, number};
  int area[4] = {number, start, number, end};
  if (exchange->window != nullptr) {
    win::SendMessageA(exchange->window, HTML_TOOLS_SET_CARET, 1, reinterpret_cast<LPARAM>(caret));
    win::SendMessageA(exchange->window, HTML_TOOLS_MARK_AREA, HTML_TOOLS_MARK_ON, reinterpret_cast<LPARAM>(area));
  }
  const std::string text = line;
  // Shows up to ten characters in front of the item, the item in brackets, then the rest of the
  // line. With start 25 and end 40, columns 15 to 24 come first, 25 to 39 stand in the brackets
  // and column 40 onwards follows.
  const size_t from = start > 10 ? static_cast<size_t>(start - 10) : 0;
  const size_t s = std::min(static_cast<size_t>(start), text.size()), e = std::min(static_cast<size_t>(end), text.size());
  std::string shown = text.substr(from, s - from) + " [ " + text.substr(s, e - s) + " ] " + text.substr(e);
  quote_query_page page(shown, quote);
  const int result = char_utility_open(&page, "Ambiguous Quote");
  if (exchange->window != nullptr) win::SendMessageA(exchange->window, HTML_TOOLS_MARK_AREA, 0, 0);
  if (result == CHAR_UTILITY_OPEN || result == CHAR_UTILITY_CLOSE || result == CHAR_UTILITY_IGNORE) return result;
  return result < 0 ? result : ERROR_CANCEL;
}

// Runs one rewrite over the range and adds to count what was written. Quote items are written at
// once and the parser is repositioned behind them; UTF and entity changes are gathered per line
// and written by flush. Returns 0 at the end of the data, otherwise the code that stopped the
// walk.
int html_tools::char_utility_walk(int kind, const char* caption, const html_quote_options_s& quotes,
                                  const html_entity_options_s& entities, int* count) {
  // 1. The range: the selection, or the whole document.
  int x1 = 0, y1 = 0, x2 = 0, y2 = document->get_total_lines();
  if (exchange->select_mode != 0 && exchange->select_count > 0 && exchange->selection != nullptr) {
    const edx_select_s& first = exchange->selection[0];
    const edx_select_s& last = exchange->selection[exchange->select_count - 1];
    x1 = first.start_column, y1 = first.start_line, x2 = last.end_column, y2 = last.end_line;
  }
  progress meter;
  meter.set_flags(256);
  if (!silent) {
    meter.create(caption, 500, nullptr, nullptr);
    meter.set_message("Scanning...");
  }
  sgml_parse& parse = parser.parse;
  if (!silent) parse.set_progress_mode(&meter, nullptr, nullptr);
  if (const int rc = exchange->transaction_open(1); rc < 0) {
    meter.destroy();
    return rc;
  }
  parse.set_data_range(x1, y1, x2, y2);
  dtd* vocabulary = parser.get_dtd();
  const bool xml = parser.is_dtd_xml() != 0;
  // One byte longer than the longest line, leaving room for the terminator the quote branch writes
  // behind the text.
  std::vector<char> line_buffer(MD_MAX_LINE_LENGTH + 1);
  int rc = 0;
  // A line's gathered edits: columns, and their new text as a stretch of
  // one buffer, so that a walk does not allocate for each item.
  struct char_utility_edit {
    int start, end;
    // An offset rather than a pointer, because pending_text may move in memory as later edits are
    // appended.
    size_t offset, length;
  };
  std::vector<char_utility_edit> pending;
  std::string pending_text, stretch, out, result, utf_copy, entity_key;
  struct char_utility_result {
    std::string text;
    bool changed;
  };
  std::unordered_map<std::string, char_utility_result> entity_results;
  std::vector<std::pair<size_t, size_t>> runs;
  // Entities already made for a byte (entity rewrite) or a value below
  // 0x800 (UTF rewrite) in this walk.
  std::vector<std::string> byte_entities(256), value_entities(kind == CHAR_UTILITY_UTF ? 0x800 : 0);
  int pending_line = -1, pending_count = 0;
  // Writes the gathered edits of pending_line and empties the list; with nothing gathered it
  // returns 0. The line is read afresh because the text between edits is needed, and the edits'
  // columns must still fit it, so nothing else may change that line in the meantime.
  auto flush = [&]() -> int {
    if (pending.empty()) return 0;
    int length = 0;
    if (const int r = document->read_line(pending_line, line_buffer.data(), &length); r < 0) return r;
    // Runs of edits joined by the line's text between them, written from
    // the last to the first so that the earlier columns hold; a control
    // character between two edits (a form feed ends a line when written)
    // starts a new run.
    runs.clear();
    for (size_t i = 0; i < pending.size(); ++i) {
      // Edits at columns 5 to 8 and 12 to 15 become one segment from 5 to 15: the first new text,
      // the line's own columns 8 to 11, then the second new text. A tab in between does not split
      // the run.
      bool joined = i > 0;
      for (int x = i > 0 ? pending[i - 1].end : 0; joined && x < pending[i].start; ++x)
        if (static_cast<unsigned char>(line_buffer[static_cast<size_t>(x)]) < 32 && line_buffer[static_cast<size_t>(x)] != '\t')
          joined = false;
      if (joined) {
        runs.back().second = i;
      } else {
        runs.push_back({i, i});
      }
    }
    for (size_t r = runs.size(); r-- > 0;) {
      stretch.clear();
      for (size_t i = runs[r].first; i <= runs[r].second; ++i) {
        if (i > runs[r].first)
          stretch.append(line_buffer.data() + pending[i - 1].end, static_cast<size_t>(pending[i].start - pending[i - 1].end));
        stretch.append(pending_text, pending[i].offset, pending[i].length);
      }
      md_segment_s segment{};
      segment.region = edit_area_s{pending[runs[r].first].start, pending_line, pending[runs[r].second].end, pending_line};
      segment.text = const_cast<char*>(stretch.c_str());
      if (const int w = exchange->write_segment(&segment); w < 0) {
        // The list is emptied on failure too, so that a later flush cannot write the same edits
        // twice.
        pending.clear();
        pending_text.clear();
        return w;
      }
    }
    pending.clear();
    pending_text.clear();
    *count += pending_count;
    pending_count = 0;
    if (!silent) meter.set_submessage("%d processed", *count);
    return 0;
  };
  while (true) {
    rc = parse.next_item();
    // Reaching the end of the data is the normal way out and becomes 0. Codes that are neither
    // severe nor a cancel are dropped, and the walk carries on with the item the parser now holds.
    if (rc == ERROR_EOD) {
      rc = 0;
      break;
    }
    if (rc < 0 && (char_utility_severe(rc) || char_utility_cancel(rc))) break;
    rc = 0;
    const int type = parse.item_type;
    if (type != SPI_TYPE_TEXT && type != SPI_TYPE_CHAR) continue;
    // Text without a convertible byte is skipped before any copy is made. Entity items pass
    // through here, as they need looking up rather than scanning.
    if (kind != CHAR_UTILITY_QUOTES && type == SPI_TYPE_TEXT &&
        (kind == CHAR_UTILITY_UTF || entities.translate) &&
        !char_utility_needs_entity(item_text, parse.item_length, kind == CHAR_UTILITY_UTF))
      continue;
    // With translate off, the entity rewrite touches existing entities and leaves plain text
    // alone.
    if (kind == CHAR_UTILITY_ENTITIES && type == SPI_TYPE_TEXT && !entities.translate) continue;
    const std::string_view before(item_text, static_cast<size_t>(parse.item_length));
    // A text or entity item lies on one line; one that ends the line may
    // report its end at the start of the next.
    const int item_line = parse.item_start_y;
    // An item starting at column 4 with length 6 ends at column 10, even when the parser gives its
    // end as column 0 of the next line. The edits need start and end on the same line.
    const int item_end = parse.item_end_y == item_line ? parse.item_end_x : parse.item_start_x + parse.item_length;
    // The quote rules work on a copy; the UTF and entity rewrites build
    // their text in `out`.
    std::string text;
    bool changed = false;
    int added = 0;
    if (kind == CHAR_UTILITY_QUOTES) {
      text.assign(before);
      // Straight quotes first, whatever the mode.
      static const char* const singles[] = {"`", "\x91", "\x92", "&#145;", "&#8216;", "&lsquo;",
                                            "&#146;", "&#8217;", "&rsquo;"};
      static const char* const doubles[] = {"\x93", "\x94", "&#147;", "&#8220;", "&ldquo;",
                                            "&#148;", "&#8221;", "&rdquo;"};
      // Straightening first gives the classifier just two characters to handle, and lets curly
      // quotes and existing entities be judged anew. An item that ends up as it began is filtered
      // out by the comparison further down.
      changed |= char_utility_replace(text, "&quot;", "\"");
      for (const char* find : singles) changed |= char_utility_replace(text, find, "'");
      for (const char* find : doubles) changed |= char_utility_replace(text, find, "\"");
      if (quotes.convert_to == 0 && text.find_first_of("'\"") != std::string::npos) {
        int length = 0;
        const int line = parse.item_start_y;
        if (document->read_line(line, line_buffer.data(), &length) < 0) length = 0;
        line_buffer[static_cast<size_t>(length)] = 0;
        const int start = parse.item_start_x, end = item_end;
        // An entity such as "&ldquo;" can be an item of its own, so its neighbours have to come
        // from the document line. At the line's edge, or when the line could not be read, the
        // neighbour is 0, which is neither letter, space nor punctuation.
        const unsigned char outside_before = start > 0 && start <= length ? static_cast<unsigned char>(line_buffer[start - 1]) : 0;
        const unsigned char outside_after =
            end >= 0 && end < length ? static_cast<unsigned char>(line_buffer[end]) : 0;
        for (size_t i = 0; i < text.size(); ++i) {
          const char quote = text[i];
          if (quote != '\'' && quote != '"') continue;
          const unsigned char previous = i > 0 ? static_cast<unsigned char>(text[i - 1]) : outside_before;
          const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : outside_after;
          int quote_kind = char_utility_classify(quote, previous, next);
          if (quote_kind == AMBIGUOUS) {
            // Without queries an ambiguous quote simply stays straight.
            if (!quotes.query) continue;
            // The transaction is not kept open while the user decides, so each question splits the
            // edit: items written before it belong to an earlier transaction than those written
            // after it.
            exchange->transaction_close();
            const int answer = quote_utility_query(line_buffer.data(), line, start, end, quote);
            if (const int reopened = exchange->transaction_open(1); reopened < 0) {
              rc = reopened;
              break;
            }
            if (answer == CHAR_UTILITY_IGNORE) continue;
            if (answer != CHAR_UTILITY_OPEN && answer != CHAR_UTILITY_CLOSE) {
              // Stopping here drops the changes made so far in this item, as text has not been
              // written yet; earlier items keep theirs. The break leaves the character loop, and
              // the rc test after it leaves the walk.
              rc = answer < 0 ? answer : ERROR_CANCEL;
              break;
            }
            const bool single = quote == '\'';
            quote_kind = answer == CHAR_UTILITY_OPEN ? (single ? LEFT_SINGLE : LEFT_DOUBLE)
                                                     : (single ? RIGHT_SINGLE : RIGHT_DOUBLE);
          }
          const char* with = char_utility_quote_text[quote_kind - LEFT_SINGLE][quotes.create < 0 || quotes.create > 2 ? 0 : quotes.create];
          text.replace(i, 1, with);
          // Steps to the last character of the inserted entity: "&ldquo;" at index 0 moves i to 6
          // and the loop goes on at 7. A quote directly behind it then sees ';' as its left
          // neighbour.
          i += std::strlen(with) - 1;
          changed = true;
        }
        if (rc != 0) break;
      }
      if (changed && text != before) added = char_utility_specials(text);
    } else if (kind == CHAR_UTILITY_UTF) {
      if (type != SPI_TYPE_TEXT) continue;
      out.clear();
      // The decoder takes a terminated string, which a string_view does not promise, hence the
      // copy. The one string is reused for each item to save allocations.
      utf_copy.assign(before);
      for (int i = 0; i < static_cast<int>(before.size());) {
        const unsigned char c = static_cast<unsigned char>(before[static_cast<size_t>(i)]);
        if (c < 128) {
          out += static_cast<char>(c);
          ++i;
          continue;
        }
        uint32_t value = 0;
        int position = i;
        if (unicode::decode_utf_8_sequence(utf_copy.c_str(), &position, &value) < 0 || position <= i) {
          // A byte that does not decode is taken by its own value and skipped alone. The position
          // test also covers a decoder that does not advance, which would otherwise keep the loop
          // from ending.
          value = c;
          position = i + 1;
        }
        i = position;
        if (value < 0x800 && !value_entities[value].empty()) {
          out += value_entities[value];
          ++added;
          continue;
        }
        char entity[DTD_NAME_BUFFER] = "";
        if (xml) {
          // An XML DTD: the three markup characters by name, the rest by
          // number (127 to 159 taken as Windows-1252).
          if (value == '&' || value == '<' || value == '>') {
            std::snprintf(entity, sizeof entity, "%s", value == '&' ? "&amp;" : value == '<' ? "&lt;" : "&gt;");
          } else {
            const uint32_t byte = value;
            if (value >= 127 && value <= 159 && unicode::ansi_char_to_unicode(static_cast<char>(value), &value) < 0)
              value = byte;
            std::snprintf(entity, sizeof entity, "&#%u;", value);
          }
        } else if (vocabulary != nullptr) {
          vocabulary->value_to_char_entity(value, entity);
        } else {
          std::snprintf(entity, sizeof entity, "&#%u;", value);
        }
        // In the XML branch value may have been mapped by now, so the entity is kept under the
        // mapped number. Byte 131 maps to 402 and is stored there, where a properly encoded 402
        // finds the same "&#402;".
        if (value < 0x800) value_entities[value] = entity;
        out += entity;
        ++added;
      }
      changed = added > 0;
    } else if (type == SPI_TYPE_CHAR) {
      // The same entity text gives the same result all through a walk: a
      // result once made is kept (for at most a few thousand texts).
      entity_key.assign(before);
      if (const auto known = entity_results.find(entity_key); known != entity_results.end()) {
        // A kept result that equals its source needs no edit, so it is remembered as unchanged and
        // the item is passed over.
        if (!known->second.changed) continue;
        out.assign(known->second.text);
        changed = true;
        added = 1;
      } else {
        std::string working(before);
        result.clear();
        if (entities.fix && (working.empty() || working.back() != ';')) {
          // Cutting at 29 characters limits the repaired entity to 30 with its semicolon. A lone
          // "&" becomes "&;" and is then written as "&amp;".
          working = working.substr(0, 29) + ";";
          if (working == "&;") result = "&amp;";
        }
        if (result.empty()) {
          uint32_t value = 0;
          if (parser.element.char_entity_to_value(working.c_str(), &value) >= 0) {
            char entity[character_entities::CE_MAX_ENTITY_SIZE + DTD_NAME_BUFFER];
            entity[0] = 0;
            // Markup characters stay entities, since a bare '<' or '&' would be read as markup.
            // Other values from 32 to 127 become the plain character, so "&#65;" turns into "A",
            // and the rest are written by name or number as chosen.
            if (value == '&' || value == '<' || value == '>') {
              result = value == '&' ? "&amp;" : value == '<' ? "&lt;" : "&gt;";
            } else if (value < 32 || value > 127) {
              if (entities.names) {
                parser.element.value_to_char_entity(value, entity);
              } else {
                std::snprintf(entity, sizeof entity, "&#%u;", value);
              }
              result = entity;
            } else {
              result = std::string(1, static_cast<char>(value));
            }
          } else {
            // An unknown entity keeps its original text, without the semicolon added for the
            // lookup.
            result.assign(before);
          }
        }
        const bool differs = result != before;
        // The limit bounds the memory used by a document with many different entities. Once it is
        // reached, known texts are still found and new ones are worked out each time.
        if (entity_results.size() < 4096) entity_results.emplace(entity_key, char_utility_result{result, differs});
        if (differs) {
          out.swap(result);
          changed = true;
          added = 1;
        }
      }
    } else if (entities.translate) {
      out.clear();
      for (char ch : before) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 32 && c < 128 && c != '&' && c != '<' && c != '>') {
          out += ch;
          continue;
        }
        std::string& known = byte_entities[c];
        if (known.empty()) {
          // The byte is mapped to its Unicode value before the entity is looked up: 0x93 becomes
          // 0x201C, the left double quotation mark.
          uint32_t value = c;
          // The five bytes Windows-1252 leaves undefined keep their value.
          if (c >= 128 && c < 160 && unicode::ansi_char_to_unicode(ch, &value) < 0) value = c;
          char entity[character_entities::CE_MAX_ENTITY_SIZE + DTD_NAME_BUFFER];
          entity[0] = 0;
          parser.element.value_to_char_entity(value, entity);
          known = entity;
        }
        out += known;
        ++added;
      }
      changed = added > 0;
    }
    if (!changed || (kind == CHAR_UTILITY_QUOTES ? std::string_view(text) : std::string_view(out)) == before) continue;
    // The UTF and entity rewrites gather a line's changes and write the
    // line's changed stretch once when the walk leaves it: the tokenizer
    // reads the line as it was, and the document ends the same.
    if (kind != CHAR_UTILITY_QUOTES) {
      if (pending_line != item_line) {
        // The previous line's edits go out before the first edit of a new line is added, so
        // pending holds edits of a single line, in column order.
        if (const int w = flush(); w < 0) {
          rc = w;
          break;
        }
        pending_line = item_line;
      }
      pending.push_back({parse.item_start_x, item_end, pending_text.size(), out.size()});
      pending_text += out;
      pending_count += added;
      continue;
    }
    if (const int w = flush(); w < 0) {
      rc = w;
      break;
    }
    // Written back in place; the walk goes on after the new text.
    md_segment_s segment{};
    segment.region = edit_area_s{parse.item_start_x, item_line, item_end, item_line};
    segment.text = const_cast<char*>(text.c_str());
    const int old_end_x = item_end, old_end_y = item_line;
    if (const int w = exchange->write_segment(&segment); w < 0) {
      rc = w;
      break;
    }
    *count += added;
    if (!silent) meter.set_submessage("%d processed", *count);
    int range_x1 = 0, range_y1 = 0, range_x2 = 0, range_y2 = 0;
    parse.get_data_range(&range_x1, &range_y1, &range_x2, &range_y2);
    // Keeps a range that ends on this line in step with the text. If it ended at column 40 and the
    // item grew from column 20 to 32, the new end is 40 + 32 - 20 = 52. Otherwise the last 12
    // columns would fall outside the range.
    if (range_y2 == old_end_y && segment.end_line_after == old_end_y)
      parse.set_data_end_range(range_x2 + segment.end_column_after - old_end_x, range_y2);
    if (segment.end_line_after >= document->get_total_lines()) break;
    // Resuming behind the written text keeps the parser from meeting the new entities as items,
    // which would straighten and convert them again.
    if (const int moved = parse.set_parse_position(segment.end_column_after, segment.end_line_after); moved < 0) {
      rc = moved;
      break;
    }
  }
  // After a cancel the line in hand is still written, so the reported count matches the document,
  // and the cancel code is kept even if that write fails. After other errors the gathered edits
  // are dropped.
  if (rc == 0 || char_utility_cancel(rc)) {
    if (const int w = flush(); w < 0 && rc == 0) rc = w;
  }
  // The parser outlives this function but the meter is a local, so its pointer is taken back
  // before the meter goes away.
  parse.set_progress_mode(nullptr, nullptr, nullptr);
  meter.destroy();
  exchange->transaction_close();
  return rc;
}
