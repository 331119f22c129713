// The pieces of the function picker that work without its dialog: the seed
// taken from the selection or the caret, the order of the function index
// and the help topic of a function.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_parameter.h"
#include "FrameWork/Support/strings/xstring_regex.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/script_tools/script_tools.h"

namespace {

// Splits a name where its case or digits change: "ReadLine2" -> "Read Line 2".
constexpr const char* SCRIPT_SEED_SPLIT = "([a-z&])([&A-Z0-9])|([^ ])([A-Z][a-z])|([0-9])([a-z])";
// The pattern's three alternatives fill groups 1-2, 3-4 or 5-6, and one match uses one pair, so a
// single replacement serves them all: "dL" becomes "d L".
constexpr const char* SCRIPT_SEED_JOIN = "$1$3$5 $2$4$6";

bool script_seed_word_char(char c) { return xString::is_alpha_numeric(c) != 0; }

std::string script_seed_trim(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  size_t lead = 0;
  while (lead < text.size() && (text[lead] == ' ' || text[lead] == '\t')) ++lead;
  return text.substr(lead);
}

// A line that can't be read comes back empty, so the callers see "no seed" and not an error.
std::string script_seed_line(mapped_data* document, int line) {
  std::vector<char> buffer(static_cast<size_t>(document->max_line_length) + 16);
  int length = 0;
  if (document->read_line(line, buffer.data(), &length) < 0 || length < 0) return std::string();
  return std::string(buffer.data(), static_cast<size_t>(length));
}

bool script_is_uri(const std::string& base) {
  const size_t colon = base.find("://");
  if (colon == std::string::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i)
    if (!xString::is_alpha_numeric(base[i]) && base[i] != '+' && base[i] != '-' && base[i] != '.') return false;
  return true;
}

}  // namespace

std::string script_tools::split_seed_words(const std::string& text) {
  static const xString::trusted_regex* split = xString::regex_trusted(SCRIPT_SEED_SPLIT, 1);
  // A match takes at least two characters and adds one blank, so ten characters grow to at most
  // fifteen. Twice the size plus 16 also covers the closing zero.
  std::vector<char> output(text.size() * 2 + 16);
  if (xString::regex_replace(split, text.c_str(), SCRIPT_SEED_JOIN, output.data(), static_cast<int>(output.size())) !=
      1)
    return script_seed_trim(text);
  return script_seed_trim(output.data());
}

// An answer of 0 with an empty seed is the normal result when no name is found. The seed pointer
// is used before any check and must not be null.
int script_tools::get_function_seed(edit_data_exchange* exchange, std::string* seed) {
  seed->clear();
  if (exchange == nullptr || exchange->document == nullptr) return ERROR_PARAMETER;
  std::string raw;
  // Any other mode, a block selection included, falls through to the word at the caret.
  if (exchange->select_mode == 1 && exchange->selection != nullptr) {
    // The selection, when it lies in one line and holds only a name.
    const edx_select_s& area = exchange->selection[0];
    if (area.start_line != area.end_line) {
      mb::ok(instance(), script_tools_messages::NOT_SINGLE_LINE);
      return 1;
    }
    const std::string line = script_seed_line(exchange->document, area.start_line);
    const size_t from = static_cast<size_t>(std::max(0, area.start_column));
    // The end is cut to the line, and an end before the start gives an empty range. Columns 5 to
    // 14 of "call ReadLine2 now" give the nine characters "ReadLine2".
    const size_t to = std::min(line.size(), static_cast<size_t>(std::max(area.start_column, area.end_column)));
    raw = from < to ? line.substr(from, to - from) : std::string();
    for (const char c : raw)
      if (!script_seed_word_char(c) && c != ' ' && c != '\t') return 0;
  } else {
    // The run of letters and digits at the caret, or the one ending there.
    const std::string line = script_seed_line(exchange->document, exchange->caret_line);
    // The column is converted in a local copy, then clamped to the line before it is used as an
    // index.
    int column = exchange->caret_column;
    exchange->get_native_position(&column, exchange->caret_line);
    if (column < 0) column = 0;
    size_t at = std::min(static_cast<size_t>(column), line.size());
    // With the caret at 12 in "Base64Encode ReadLine2" the character is a blank, so the word
    // ending at 11 is taken.
    if (at >= line.size() || !script_seed_word_char(line[at])) {
      if (at == 0 || !script_seed_word_char(line[at - 1])) return 0;
      --at;
    }
    size_t first = at, last = at + 1;
    while (first > 0 && script_seed_word_char(line[first - 1])) --first;
    while (last < line.size() && script_seed_word_char(line[last])) ++last;
    // The strict test decides what enters the seed; other characters of the run are dropped, but
    // underscores stay.
    for (size_t i = first; i < last; ++i)
      if (xString::is_alpha_numeric_strict(line[i]) || line[i] == '_') raw.push_back(line[i]);
  }
  *seed = split_seed_words(raw);
  return 0;
}

int script_tools::insert_function_sort(const script_function_entry_s* a, const script_function_entry_s* b) {
  // A missing name compares as the two characters 0xFF 0xFF.
  static const char last_name[] = "\xFF\xFF";
  const char* x = a != nullptr && a->name != nullptr ? a->name : last_name;
  const char* y = b != nullptr && b->name != nullptr ? b->name : last_name;
  for (;; ++x, ++y) {
    // Bytes compare unsigned, so those above 0x7F sort after ASCII. Only A to Z are folded,
    // whatever the locale.
    unsigned char p = static_cast<unsigned char>(*x), q = static_cast<unsigned char>(*y);
    if (p >= 'A' && p <= 'Z') p = static_cast<unsigned char>(p - 'A' + 'a');
    if (q >= 'A' && q <= 'Z') q = static_cast<unsigned char>(q - 'A' + 'a');
    if (p != q) return p < q ? -1 : 1;
    // Both names ended together. A name that is a prefix of the other ends first and so sorts
    // before it.
    if (p == 0) return 0;
  }
}

// A URI base must bring its own closing slash. Other bases get the "::/" that HTML Help puts
// between a compiled file and its page.
std::string script_tools::help_topic_address(const std::string& base, const std::string& topic) {
  if (script_is_uri(base)) return base + topic;
  return base + "::/" + topic;
}

// Walks the text once in two phases: before "Index" it looks for the base, after it for the name.
// The text needs no closing zero, as length bounds every read.
int script_tools::find_help_topic(const char* text, size_t length, const char* name, std::string* base,
                                  std::string* topic) {
  if (text == nullptr || name == nullptr || base == nullptr || topic == nullptr) return ERROR_PARAMETER;
  base->clear();
  topic->clear();
  bool in_index = false;
  for (size_t at = 0; at < length;) {
    size_t end = at;
    while (end < length && text[end] != '\n' && text[end] != 0) ++end;
    std::string line(text + at, end - at);
    // Moved on before the checks below, so that each continue goes to the next line and can't loop
    // on the same one.
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Longer lines than any name and topic are passed over.
    if (line.size() > 4000) continue;
    char key[256] = "", value[4096] = "";
    int position = 0;
    if (xString::split_parameter_value(line.c_str(), key, value, &position, static_cast<int>(sizeof key),
                                       static_cast<int>(sizeof value), "\n") < 0)
      continue;
    if (!in_index) {
      // A repeated "Base" replaces the earlier one. After "Index" the word is an ordinary function
      // name.
      if (std::strcmp(key, "Base") == 0) *base = value;
      if (std::strcmp(key, "Index") == 0) in_index = true;
    } else if (std::strcmp(key, name) == 0) {
      *topic = value;
      return 0;
    }
  }
  return in_index ? ERROR_EOD : ERROR_SOFT;
}

int script_tools::open_function_help(const char* index_file, const char* name) {
  if (index_file == nullptr || name == nullptr) return ERROR_PARAMETER;
  std::ifstream in(index_file, std::ios::binary);
  if (!in) return ERROR_FILE | 2;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string base, topic;
  // The topic is looked up before the callback, so an unknown function is reported even when the
  // host has no help_other.
  if (const int rc = find_help_topic(text.data(), text.size(), name, &base, &topic); rc < 0) return rc;
  dll_control_s* record = html_tools::app();
  if (record == nullptr || record->help_other == nullptr) return ERROR_SOFT;
  // The host gets a pointer into this local string, valid only until help_other returns.
  std::string address = help_topic_address(base, topic);
  return record->help_other(address.data());
}
