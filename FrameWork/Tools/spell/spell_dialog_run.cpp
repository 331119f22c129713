// The interactive check: the one run of the Spelling dialog, how it starts,
// follows the active edit window and ends; ignore, add and undo; and the
// corrections, one word or all of its later occurrences, in plain text and
// in HTML, each one undo step.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Tools/spell/sc_dialog.h"
#include "FrameWork/Tools/spell/spell_check.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

// Drives the interactive spelling check through one static run, cur_spell, and the modeless dialog
// bound to it. run_check and swap_or_reset start the run at a window's caret and show the dialog
// on the first mistake. Ignoring, adding, changing and undoing act on the run's current word and
// range, then, when they succeed, go through next() to the following mistake. Corrections write
// inside a document transaction, and each write discards the cached line and the HTML tokenizer.
// The run counts its own changes and remembers their places, so that undo can return the walk
// there.
int register_spell_resources(HINSTANCE module);

spell_check* spell_check::cur_spell = nullptr;
::dialog* spell_check::dlg = nullptr;

namespace {

// Only the address matters: instance() uses it as the module handle that the spelling resources
// are registered under.
const char spell_module_mark = 0;
constexpr int SPELL_COMPLETE = 5100;
constexpr int SPELL_OLD_WORD_LIMIT = 0xFFFFF;

std::string lowered(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(xString::ansi_lower(static_cast<unsigned char>(c)));
  return out;
}

std::string uppered(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(xString::ansi_upper(static_cast<unsigned char>(c)));
  return out;
}

bool same_ignoring_case(const std::string& a, const std::string& b) { return lowered(a) == lowered(b); }

// The replacement in the case of the word it replaces.
std::string in_case_of(const std::string& replacement, const sc_word_flags_s& found) {
  // All capitals is tested first. With the replacement "the", a found "TEH" gives "THE", "Teh"
  // gives "The" and "teh" leaves it unchanged. Letters are only ever raised here, so callers pass
  // a lower-case replacement.
  if (found.all_capitals) return uppered(replacement);
  std::string out = replacement;
  if (found.initial_capital && !out.empty())
    out[0] = static_cast<char>(xString::ansi_upper(static_cast<unsigned char>(out[0])));
  return out;
}

void release_sc_dialog(dialog_page* page) { delete static_cast<sc_dialog*>(page); }

bool before(int column_1, int line_1, int column_2, int line_2) {
  return line_1 < line_2 || (line_1 == line_2 && column_1 < column_2);
}

// Every tag of a source text, from '<' to its '>' (quoted values whole).
std::string tags_of(const std::string& source) {
  std::string tags;
  for (size_t i = 0; i < source.size(); ++i) {
    if (source[i] != '<') continue;
    size_t k = i + 1;
    // Holds the open quote character, so that a '>' inside an attribute value does not end the
    // tag.
    char quote = 0;
    for (; k < source.size(); ++k) {
      const char c = source[k];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      }
    }
    // For a tag that is never closed, k equals the source size; the minimum keeps the copy inside
    // the text.
    const size_t end = std::min(k + 1, source.size());
    tags.append(source, i, end - i);
    i = end - 1;
  }
  return tags;
}

}  // namespace

HINSTANCE spell_check::instance() {
  // The static initializer runs once, so the resources are registered before any caller gets the
  // handle.
  static const HINSTANCE module = [] {
    HINSTANCE mark = reinterpret_cast<HINSTANCE>(const_cast<char*>(&spell_module_mark));
    register_spell_resources(mark);
    return mark;
  }();
  return module;
}

// ---- The dialog ----

int spell_check::show_dialog() {
  // An existing dialog is only shown again, not reloaded; callers follow with reload_page() to
  // display the current word.
  if (dlg != nullptr) {
    auto* page = static_cast<sc_dialog*>(dlg->pages[0]);
    if (page != nullptr && page->hw_page != nullptr) win::ShowWindow(page->hw_page, win::SW_SHOW);
    return 0;
  }
  auto* page = new sc_dialog(cur_spell);
  page->release = release_sc_dialog;
  dlg = new ::dialog();
  dlg->mode = ::dialog::MODELESS;
  dlg->hinstance = instance();
  dlg->pages[0] = page;
  const int result = dlg->open();
  if (result < 0) {
    // Clearing dlg after a failed open lets the next call build a new dialog instead of taking the
    // early return above.
    delete dlg;
    dlg = nullptr;
    return result;
  }
  if (page->hw_page != nullptr) win::ShowWindow(page->hw_page, win::SW_SHOW);
  return 0;
}

void spell_check::hide_dialog() {
  if (dlg == nullptr || dlg->pages[0] == nullptr) return;
  if (HWND page = dlg->pages[0]->hw_page) win::ShowWindow(page, win::SW_HIDE);
}

void spell_check::reload_page() {
  if (dlg == nullptr || dlg->pages[0] == nullptr) return;
  dlg->pages[0]->load();
}

// ---- The run ----

int spell_check::next(int quiet) {
  const int result = get_next_mistake();
  if (result == 0) {
    // Only the run the dialog is bound to may refresh the page.
    if (this == cur_spell) reload_page();
    return 0;
  }
  // ERROR_EOD means the walk is complete, so it goes on to the ending below even if it counts as
  // severe.
  if (IsSevere(result) && result != ERROR_EOD) return result;
  hide_dialog();
  if (!quiet) {
    mb::ok(instance(), SPELL_COMPLETE);
    // Posted rather than sent: the window handles it later from its queue, so the run is not ended
    // while this method is still using it.
    if (window != nullptr) win::PostMessageA(window, spell_messages::WM_SPELL_CHECK_DONE, 0, 0);
  }
  return ERROR_CANCEL;
}

int spell_check::run_check(edit_data_exchange* exchange) {
  if (exchange == nullptr || exchange->document == nullptr) return ERROR_PARAMETER;
  // 1.
  if (cur_spell == nullptr) {
    // A run that already exists is kept and merely reset, so a repeated call continues with the
    // same object and dialog.
    cur_spell = new spell_check();
    cur_spell->suggestions_wanted = true;
  }
  // 2.
  const int reset_result = cur_spell->reset(exchange);
  if (cur_spell->window == nullptr) cur_spell->window = exchange->window;
  if (reset_result < 0) {
    if (IsSevere(reset_result) && reset_result != ERROR_EOD) return reset_result;
    hide_dialog();
    mb::ok(instance(), SPELL_COMPLETE);
    if (cur_spell->window != nullptr)
      win::PostMessageA(cur_spell->window, spell_messages::WM_SPELL_CHECK_DONE, 0, 0);
    return ERROR_CANCEL;
  }
  // 3.
  const int found = cur_spell->next(0);
  // ERROR_CANCEL means that next() has already told the user the check is complete, which is a
  // success for the caller.
  if (found < 0) return found == ERROR_CANCEL ? 0 : found;
  // 4.
  const int shown = show_dialog();
  if (shown < 0) return shown;
  reload_page();
  return 0;
}

int spell_check::swap_or_reset(HWND target) {
  if (cur_spell == nullptr) return 0;
  edit_data_exchange* exchange = nullptr;
  // A null or dead window, or one whose answer is not a valid exchange, ends the whole check
  // through close().
  if (target != nullptr && win::IsWindow(target))
    exchange = reinterpret_cast<edit_data_exchange*>(win::SendMessageA(target, spell_messages::WM_EDIT_GET_EDX, 0, 0));
  if (exchange == nullptr || !edit_data_exchange::is_valid_class(exchange)) return close();
  return swap_or_reset(exchange);
}

int spell_check::swap_or_reset(edit_data_exchange* exchange) {
  if (cur_spell == nullptr) return 0;
  if (exchange == nullptr || exchange->document == nullptr) return close();
  // Compared before reset(), which starts the run on the exchange's document; afterwards the
  // difference could no longer be seen.
  const bool other_window = exchange->document != cur_spell->document;
  const int result = cur_spell->reset(exchange);
  if (other_window) cur_spell->window = exchange->window;
  if (result < 0) {
    if (IsSevere(result) && result != ERROR_EOD) return result;
    hide_dialog();
    return ERROR_CANCEL;
  }
  // Calls get_next_mistake() and not next(), so that switching to a window without mistakes hides
  // the dialog without the completion message.
  const int found = cur_spell->get_next_mistake();
  if (found == 0) {
    const int shown = show_dialog();
    if (shown < 0) return shown;
    reload_page();
    return 0;
  }
  if (IsSevere(found) && found != ERROR_EOD) return found;
  hide_dialog();
  return 0;
}

int spell_check::close() {
  if (dlg != nullptr) {
    if (dlg->pages[0] != nullptr && dlg->pages[0]->hw_page != nullptr && win::IsWindow(dlg->pages[0]->hw_page))
      win::DestroyWindow(dlg->pages[0]->hw_page);
    // The dialog goes before the run because its page holds a pointer to the run. After close(),
    // cur_spell is null and the old run must not be used.
    delete dlg;
    dlg = nullptr;
  }
  delete cur_spell;
  cur_spell = nullptr;
  return 0;
}

// ---- Ignore, add, undo ----

namespace {
// Takes off one period at most: "etc." becomes "etc" and "e.g." becomes "e.g".
std::string without_final_period(const std::string& word) {
  return !word.empty() && word.back() == '.' ? word.substr(0, word.size() - 1) : word;
}
}  // namespace

int spell_check::ignore(int all) {
  int result = 0;
  if (all) {
    result = mnu_ignore_all_words(document, without_final_period(word).c_str());
  } else {
    const edit_area_s area{range.start_column, range.start_line, range.end_column, range.end_line};
    result = mnu_ignore_once(document, &area);
    // The ignored-once mark lives in the line's attribute words, so the cached line must be read
    // again for is_ignored() to see it.
    forget_lines();
  }
  if (result < 0 && IsSevere(result)) return result;
  return next(0);
}

int spell_check::add_word() {
  const int result = mnu_add_to_dict(without_final_period(word).c_str());
  if (result < 0 && IsSevere(result)) return result;
  return next(0);
}

int spell_check::is_undo_available() {
  // Needs a change made by this run as well as an undoable document, so the dialog does not undo
  // edits from before the run.
  return document != nullptr && undo_level > 0 && document->is_undo_available(nullptr, 0) > 0 ? 1 : 0;
}

int spell_check::undo() {
  if (!is_undo_available()) return 0;
  md_undo_entry_s reported{};
  // The -1 stays if the document reports no place, which the test further down relies on.
  reported.start_column = -1;
  const int result = document->undo(1, &reported);
  if (result < 0) return result;
  --undo_level;
  forget_lines();
  // The range collapses to where the change was made; the walk takes the
  // word there again.
  int at_column = range.start_column, at_line = range.start_line;
  if (!change_places.empty()) {
    at_column = change_places.back().first;
    at_line = change_places.back().second;
    change_places.pop_back();
  }
  if (reported.start_column >= 0 && (reported.kind & MD_UNDO_KIND_MASK) == MD_UNDO_SELECT) {
    at_column = reported.start_column;
    at_line = reported.start_line;
  }
  range = {at_column, at_line, at_column, at_line};
  column = at_column;
  line = at_line;
  done = false;
  // At or past the stop on its own line, the walk must first go round the document's end. With the
  // stop at column 10 and the change at column 20, the HTML walk would otherwise end at once.
  if (at_line == stop_line && at_column >= stop_column) first_pass = true;
  return next(0);
}

// ---- Changes ----

void spell_check::forget_lines() {
  last_line_read = -1;
  // setup_html() must be called before html is used again, because the pointer is null after this.
  if (html) html.reset();
}

// Also keeps the run's stop in step with the text: with the stop at column 40, writing 5
// characters over columns 10 to 13 of that line moves it to 42.
int spell_check::write_over(const sc_range_s& area, const std::string& text) {
  md_segment_s segment{};
  segment.region = edit_area_s{area.start_column, area.start_line, area.end_column, area.end_line};
  segment.text = const_cast<char*>(text.c_str());
  const int result = document->write_segment(&segment);
  forget_lines();
  if (result < 0) return result;
  // A write on the stop line before the stop moves the stop with the text.
  if (area.start_line == stop_line && area.end_line == stop_line && area.end_column <= stop_column)
    stop_column += static_cast<int>(text.size()) - (area.end_column - area.start_column);
  return 0;
}

int spell_check::change(const char* replacement, int all) {
  if (document == nullptr || replacement == nullptr) return ERROR_PARAMETER;
  return is_html ? change_html(replacement, all) : change_text(replacement, all);
}

int spell_check::change_all_rest(const std::string& old_word, const std::string& replacement, bool html_text) {
  // The scan borrows the run's own walk, so its state is saved and put back for the interactive
  // check to go on from the first change. stop_column is deliberately not among the saved values,
  // since the writes may have moved it.
  const bool saved_first_pass = first_pass, saved_done = done;
  const int saved_column = column, saved_line = line;
  const sc_range_s saved_range = range;
  const sc_word_flags_s saved_flags = flags;
  const std::string saved_word = word;
  int result = 0;
  for (;;) {
    result = get_next_word();
    if (result < 0) break;
    sc_range_s segment = range;
    // Candidates that hold no word or contain a digit are passed over; in HTML, so are words with
    // tags inside.
    if (condition_word(&segment) < 0 || flags.has_digit) continue;
    if (html_text && flags.markup) continue;
    // Narrows the segment so that the parentheses stay in the document and only the word between
    // them is replaced.
    if (flags.open_parenthesis) {
      ++segment.start_column;
      if (flags.close_parenthesis) --segment.end_column;
    }
    std::string found = word;
    std::string written;
    bool matches = same_ignoring_case(found, old_word);
    // A second try without the final period lets "teh." match "teh"; the shortened segment leaves
    // the period in place.
    if (!matches && flags.trailing_period && !found.empty() && found.back() == '.') {
      found.pop_back();
      --segment.end_column;
      matches = same_ignoring_case(found, old_word);
    }
    if (!matches) continue;
    written = in_case_of(replacement, flags);
    if (html_text) {
      std::vector<char> converted(written.size() * 10 + 16, 0);
      // The preceding write dropped the tokenizer. The conversion comes after the letter case is
      // settled, because changing case afterwards could spoil entity names.
      setup_html();
      if (html->element.string_to_html_pcdata(written.c_str(), converted.data(), static_cast<int>(converted.size()), 0) >= 0)
        written = converted.data();
    }
    if ((result = write_over(segment, written)) < 0) break;
    // The walk goes on after the written text.
    column = segment.start_column + static_cast<int>(written.size());
    line = segment.start_line;
  }
  first_pass = saved_first_pass;
  done = saved_done;
  column = saved_column;
  line = saved_line;
  range = saved_range;
  flags = saved_flags;
  word = saved_word;
  // Reaching the end of the walk is the normal way out, so ERROR_EOD becomes success.
  return result == ERROR_EOD ? 0 : result;
}

int spell_check::change_text(const char* replacement, int all) {
  // 1.
  md_change_s transaction{};
  int result = document->transaction_open(window, &transaction);
  if (result < 0) return result;
  last_line_read = -1;
  // 2. The old word, and the replacement over it.
  std::vector<char> old(static_cast<size_t>(SPELL_OLD_WORD_LIMIT) + 2, 0);
  int size = SPELL_OLD_WORD_LIMIT;
  result = document->read_segment(range.start_column, range.start_line, range.end_column, range.end_line, old.data(),
                                  &size, 0);
  const std::string old_word = old.data();
  const std::string text = replacement;
  if (result >= 0) result = write_over(range, text);
  if (result >= 0) {
    range.end_column = range.start_column + static_cast<int>(text.size());
    range.end_line = range.start_line;
    column = range.end_column;
    line = range.start_line;
    // 3.
    if (all) result = change_all_rest(old_word, lowered(text), false);
  }
  // 4.
  document->transaction_close();
  // The transaction is closed by now on success and failure alike; a failed change is not counted
  // for undo.
  if (result < 0) return result;
  // The count and the place list grow together, one entry per transaction, even when many
  // occurrences were changed; undo() takes one off each.
  ++undo_level;
  change_places.emplace_back(range.start_column, range.start_line);
  // 5.
  return next(0);
}

int spell_check::change_html(const char* replacement, int all) {
  // 1.
  md_change_s transaction{};
  int result = document->transaction_open(window, &transaction);
  if (result < 0) return result;
  // 2.
  const std::string old_word = conditioned + (flags.possessive ? "'s" : "");
  // 3.
  if ((result = setup_html()) < 0) {
    // This early return must close the transaction itself, as it skips the common close below.
    document->transaction_close();
    return result;
  }
  const std::string text = replacement;
  std::vector<char> converted(text.size() * 10 + 16, 0);
  std::string written = text;
  if (html->element.string_to_html_pcdata(text.c_str(), converted.data(), static_cast<int>(converted.size()), 0) >= 0)
    written = converted.data();
  // 4. The tags inside the word follow the corrected word.
  if (flags.markup) {
    std::vector<char> source(static_cast<size_t>(SPELL_OLD_WORD_LIMIT) + 2, 0);
    int size = SPELL_OLD_WORD_LIMIT;
    result = document->read_segment(range.start_column, range.start_line, range.end_column, range.end_line,
                                    source.data(), &size, 0);
    // The tags are added after the conversion, as they stood in the source. If a bold start tag
    // splits "te" and "h", the result is "the" followed by that tag, and the end tag after the
    // range still has its partner.
    if (result >= 0) written += tags_of(source.data());
  }
  // 5.
  if (result >= 0) result = write_over(range, written);
  if (result >= 0) {
    // The length counts entities and carried tags, so the walk goes on after everything written.
    range.end_column = range.start_column + static_cast<int>(written.size());
    range.end_line = range.start_line;
    column = range.end_column;
    line = range.start_line;
    // 6.
    if (all) result = change_all_rest(old_word, lowered(text), true);
  }
  // 7.
  document->transaction_close();
  if (result < 0) return result;
  ++undo_level;
  change_places.emplace_back(range.start_column, range.start_line);
  return next(0);
}
