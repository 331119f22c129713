// A checking run over a document: the raw-word walk of plain text between a
// start and a stop position, and the search for the next mistake.
#include <algorithm>
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/dictionary.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Tools/spell/spell_check.h"

namespace {

constexpr uint64_t APP_FLAG_SKIP_TAG_WORDS = 0x1000000;
constexpr int SUGGESTION_LIMIT = 5;

bool is_space(char c) { return xString::is_ansi_space(c) != 0 || c == '\r' || c == '\n' || c == 0; }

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

int spell_check::reset(mapped_data* target, int first_line, int last_line) {
  if (target == nullptr) return ERROR_PARAMETER;
  const int total = target->get_total_lines();
  if (total <= 0) return ERROR_EOD;
  document = target;
  first_line = std::clamp(first_line, 0, total - 1);
  last_line = std::clamp(last_line, first_line, total - 1);
  last_line_read = -1;
  int result = read_line_at(last_line);
  if (result < 0) return result;
  column = 0;
  line = first_line;
  stop_line = last_line;
  stop_column = static_cast<int>(line_text.size());
  range = {0, first_line, 0, first_line};
  first_pass = false;
  done = false;
  word.clear();
  return 0;
}

int spell_check::get_next_word() {
  if (document == nullptr) return ERROR_CONDITION;
  const int total = document->get_total_lines();
  if (total <= 0) return ERROR_EOD;
  for (;;) {
    if (done) return ERROR_EOD;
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
      if (line == stop_line) first_pass = false;  // leaving the stop line
      line = line + 1 < total ? line + 1 : 0;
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
      std::string base = flags.trailing_period ? word.substr(0, word.size() - 1) : word;
      if ((result = known(lower_case(word), &found)) < 0) return result;
      if (!found && (result = known(initial_capital(base), &found)) < 0) return result;
      if (!found && flags.trailing_period && (result = known(initial_capital(base) + ".", &found)) < 0) return result;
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
    const int start = std::max(range.start_column, 0);
    const int end = std::min(range.end_column, static_cast<int>(line_text.size()));
    std::string shown = end > start ? line_text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)) : word;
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
    (void)raw;
    return 0;
  }
}
