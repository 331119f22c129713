// A checking run over a document: the raw-word walk of plain text between a
// start and a stop position, and the search for the next mistake.
#include <algorithm>
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/dictionary.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Tools/spell/spell_check.h"

namespace {

constexpr uint64_t APP_FLAG_SKIP_TAG_WORDS = 0x1000000;
constexpr int SUGGESTION_LIMIT = 5;

[[gnu::always_inline]] inline bool is_space(char c) { return xString::is_ansi_space(c) != 0 || c == '\r' || c == '\n' || c == 0; }

std::string lower_case(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(xString::ansi_lower(static_cast<unsigned char>(c)));
  return out;
}

std::string initial_capital(const std::string& text) {
  std::vector<char> out(text.size() + 1, 0);
  xString::initial_caps(text.c_str(), out.data());
  return std::string(out.data());
}

}  // namespace

int spell_check::read_line_at(int number) {
  if (number == last_line_read) return 0;
  int length = 0;
  int result = document->get_native_data_size(number, &length, nullptr);
  if (result < 0) return result;
  (void)length;
  // A wide line may read longer than it is stored (UTF-8 output): the
  // buffers are a line's largest, made once for the run.
  if (read_buffer.empty()) {
    read_buffer.assign(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 2, 0);
    attribute_buffer.assign(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 2, 0);
  }
  int read = 0;
  result = document->read_line(number, read_buffer.data(), attribute_buffer.data(), &read);
  if (result < 0) return result;
  read = std::clamp(read, 0, MD_MAX_LINE_LENGTH);
  line_text.assign(read_buffer.data(), static_cast<size_t>(read));
  line_attributes.assign(attribute_buffer.begin(), attribute_buffer.begin() + read);
  last_line_read = number;
  return 0;
}

spell_check::spell_check() = default;
spell_check::~spell_check() = default;

namespace {
int locked_line_count(mapped_data* document) {
  document->mutex_lock();
  const int total = document->get_total_lines();
  document->mutex_unlock();
  return total;
}
}  // namespace

int spell_check::total_lines() const { return document != nullptr ? locked_line_count(document) : 0; }

int spell_check::reset(mapped_data* target, int first_line, int last_line) {
  if (target == nullptr) return ERROR_PARAMETER;
  const int total = locked_line_count(target);
  if (total <= 0) return ERROR_EOD;
  if (target != document) html.reset();
  document = target;
  is_html = file_types::is_type_html(target->file_type) != 0;
  first_line = std::clamp(first_line, 0, total - 1);
  last_line = std::clamp(last_line, first_line, total - 1);
  last_line_read = -1;
  html_line_kept = false;
  html_resume = false;
  int result = read_line_at(last_line);
  if (result < 0) return result;
  column = 0;
  line = first_line;
  stop_line = last_line;
  stop_column = static_cast<int>(line_text.size());
  if (is_html) {
    move_to_tag_start(&column, &line);
    move_to_tag_start(&stop_column, &stop_line);
  }
  range = {column, line, column, line};
  first_pass = false;
  done = false;
  word.clear();
  return 0;
}

int spell_check::start_at_caret(int* start, int caret_line) {
  if (*start <= 0) return 0;
  if (const int result = read_line_at(caret_line); result < 0) return result;
  const int length = static_cast<int>(line_text.size());
  *start = std::min(*start, length);
  while (*start > 0) {
    const char c = *start < length ? line_text[static_cast<size_t>(*start)] : ' ';
    if (xString::is_ansi_space(c) || c == '>') break;
    --*start;
  }
  if (*start < length && line_text[static_cast<size_t>(*start)] == '>') ++*start;
  return 0;
}

int spell_check::reset(edit_data_exchange* exchange) {
  if (exchange == nullptr || exchange->document == nullptr) return ERROR_PARAMETER;
  // 1. The run's own document keeps its position.
  if (exchange->document == document) return 0;
  // 2.
  mapped_data* target = exchange->document;
  target->dirty_list_create(0, 1, 10);  // an existing list stays
  const int total = target->get_total_lines();
  if (total <= 0) return ERROR_EOD;
  html.reset();
  html_line_kept = false;
  html_resume = false;
  document = target;
  is_html = file_types::is_type_html(target->file_type) != 0;
  last_line_read = -1;
  // 3.
  range = {};
  undo_level = 0;
  // 4. The start: the caret, left to the start of its word.
  int start_line = std::clamp(exchange->caret_line, 0, total - 1);
  int start_column = std::max(exchange->caret_column, 0);
  if (const int result = start_at_caret(&start_column, start_line); result < 0) return result;
  // 5. The stop: just before the start, so that the run wraps round once.
  if (start_column > 0) {
    stop_line = start_line;
    stop_column = start_column - 1;
  } else {
    stop_line = start_line > 0 ? start_line - 1 : total - 1;
    if (const int result = read_line_at(stop_line); result < 0) return result;
    stop_column = static_cast<int>(line_text.size());
  }
  // 6. In HTML neither end lies inside a tag.
  if (is_html) {
    move_to_tag_start(&stop_column, &stop_line);
    move_to_tag_start(&start_column, &start_line);
    // Both ends in the tag a line begins with: the run goes round from that
    // line's start, as from a caret at its column 0, instead of stopping at
    // once.
    if (start_column == 0 && stop_column == 0 && stop_line == start_line) {
      stop_line = start_line > 0 ? start_line - 1 : total - 1;
      if (const int result = read_line_at(stop_line); result < 0) return result;
      stop_column = static_cast<int>(line_text.size());
      move_to_tag_start(&stop_column, &stop_line);
    }
  }
  // 7. The first pass lasts until the walk wraps, when the stop lies behind
  // the start (always, but for a run from the document's very start).
  window = exchange->window;
  column = start_column;
  line = start_line;
  range = {start_column, start_line, start_column, start_line};
  first_pass = stop_line < start_line || (stop_line == start_line && stop_column < start_column) ||
               (stop_line == start_line && stop_column == start_column && start_column > 0);
  word.clear();
  done = false;
  last_line_read = -1;
  return 0;
}

int spell_check::get_next_word() {
  if (document == nullptr) return ERROR_CONDITION;
  // The user may have typed since the last word: the lines read before are
  // read again.
  if (const uint64_t changes = document->get_text_change_count(); changes != walk_text_changes) {
    walk_text_changes = changes;
    last_line_read = -1;
    html_line_kept = false;
  }
  return is_html ? get_next_html_word() : get_next_plain_word();
}

int spell_check::get_next_plain_word() {
  for (;;) {
    if (done || !enabled.load()) return ERROR_EOD;
    // The line count is asked for (under the document's lock) only when the
    // walk moves to another line.
    if (line != last_line_read && total_lines() <= 0) return ERROR_EOD;
    int result = read_line_at(line);
    if (result < 0) return result;
    const bool on_stop_line = line == stop_line && !first_pass;
    const int length = static_cast<int>(line_text.size());
    while (column < length && is_space(line_text[static_cast<size_t>(column)])) ++column;
    if (on_stop_line && column > stop_column) {
      done = true;
      return ERROR_EOD;
    }
    if (column >= length) {
      if (on_stop_line) {
        done = true;
        return ERROR_EOD;
      }
      if (const int total = total_lines(); total <= 0) {
        return ERROR_EOD;
      } else if (line + 1 < total) {
        ++line;
      } else {
        // The walk wraps once, when the stop lies behind the start.
        if (!first_pass) {
          done = true;
          return ERROR_EOD;
        }
        first_pass = false;
        line = 0;
      }
      column = 0;
      continue;
    }
    const int start = column;
    int end = start;
    while (end < length && !is_space(line_text[static_cast<size_t>(end)])) ++end;
    if (end - start > WORD_SOURCE_LIMIT) {
      end = start + WORD_SOURCE_LIMIT;
      done = true;
    }
    if (on_stop_line && end >= stop_column) done = true;
    word.assign(line_text, static_cast<size_t>(start), static_cast<size_t>(end - start));
    range = {start, line, end, line};
    column = end;
    clear_entities();
    flags.markup = false;
    return 0;
  }
}

std::string spell_check::shown_plain_word() const {
  const int start = std::max(range.start_column, 0);
  const int end = std::min(range.end_column, static_cast<int>(line_text.size()));
  return end > start ? line_text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)) : word;
}

// The characters of the assembled word whose source lies in the range.
std::string spell_check::shown_html_word(const std::string& raw) const {
  std::string shown;
  const std::pair<int, int> from{range.start_line, range.start_column}, to{range.end_line, range.end_column};
  for (size_t i = 0; i < raw.size() && i < raw_places.size(); ++i)
    if (raw_places[i] >= from && raw_places[i] < to) shown.push_back(raw[i]);
  return shown.empty() ? word : shown;
}

int spell_check::is_ignored() {
  if (is_on_ignore_list(word.c_str())) return 1;
  const int end = std::min({range.end_column, static_cast<int>(line_attributes.size()),
                            range.start_column + WORD_SOURCE_LIMIT});
  for (int i = std::max(range.start_column, 0); i < end; ++i)
    if (!(line_attributes[static_cast<size_t>(i)] & SPELL_MARK_IGNORED_ONCE)) return 0;
  return 1;
}

int spell_check::known(const std::string& form, bool* found) {
  *found = false;
  if (form.empty()) return 0;
  if (!enabled.load()) return ERROR_EOD;
  int result = dictionary::is_string_in_dictionaries(form.c_str(), nullptr);
  if (result < 0) return result;
  if (result > 0 || is_on_ignore_list(form.c_str())) *found = true;
  return 0;
}

int spell_check::get_next_mistake() {
  for (;;) {
    if (!enabled) return ERROR_EOD;
    int result = get_next_word();
    if (result < 0) return result;
    // 2. Tag-like words when the program asks for it.
    if ((support::app()->flags & APP_FLAG_SKIP_TAG_WORDS) && word.size() >= 2 && word.front() == '<' &&
        word.back() == '>')
      continue;
    const std::string raw = word;
    const sc_range_s raw_range = range;
    // 3.-4.
    if (condition_word() < 0) continue;
    if (skipped_by_options(opt_flags)) continue;
    // 5.
    if (range.end_column < raw_range.end_column && done) done = false;
    // 6.
    bool found = false;
    if ((result = known(word, &found)) < 0) return result;
    if (!found && is_ignored()) found = true;
    if (!found && flags.trailing_period) {
      if ((result = known(word.substr(0, word.size() - 1), &found)) < 0) return result;
    }
    // 7.
    if (!found && flags.has_capital) {
      const std::string base = flags.trailing_period ? word.substr(0, word.size() - 1) : word;
      const std::string lower = lower_case(word);
      const std::string initial = initial_capital(base);
      // A form already looked up is not looked up again.
      const std::string forms[3] = {lower, initial, flags.trailing_period ? initial + "." : std::string()};
      for (int i = 0; i < 3 && !found; ++i) {
        const std::string& form = forms[i];
        if (form.empty() || form == word || (i > 0 && form == lower) || (i == 2 && form == initial)) continue;
        if (flags.trailing_period && form == base) continue;
        if ((result = known(form, &found)) < 0) return result;
      }
    }
    if (found) continue;
    // 8.
    if (suggestions_wanted) {
      std::vector<char> list(SUGGESTION_SIZE, 0);
      result = dictionary::suggest_words(word.c_str(), list.data(), SUGGESTION_SIZE, SUGGESTION_LIMIT);
      if (result < 0) return result;
      suggestions.assign(list.data(), SUGGESTION_SIZE);
    }
    // 9. The word as the line shows it.
    conditioned = word;
    std::string shown = is_html ? shown_html_word(raw) : shown_plain_word();
    // 10.
    if (is_ignored()) continue;
    if (flags.trailing_period) {
      range.end_column -= size_of_ent('.', flags.word_end - 1);
      if (!shown.empty()) shown.pop_back();
    }
    if (flags.open_parenthesis) {
      range.start_column += 1;
      if (!shown.empty() && shown.front() == '(') shown.erase(0, 1);
    }
    if (flags.open_parenthesis && flags.close_parenthesis) {
      range.end_column -= 1;
      if (!shown.empty() && shown.back() == ')') shown.pop_back();
    }
    word = shown;
    if (flags.trailing_period && !conditioned.empty() && conditioned.back() == '.') conditioned.pop_back();
    return 0;
  }
}
