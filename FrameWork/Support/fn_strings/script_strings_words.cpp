// Word, list-item, name and address functions of group 4: words picked and
// counted by the token scanner, word, number and list-marker types, and
// person names and mailing addresses split and conformed.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/script_strings.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_classify.h"
#include "FrameWork/Support/strings/xstring_names.h"
#include "FrameWork/Support/strings/xstring_segment.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

namespace {

// Longest word handed back; the buffers have one element more, which starts as zero.
constexpr int WORD_BUFFER = 1024;
// The low four bits choose the parse mode, and the bits above them are left for flags.
constexpr uint32_t WP_MODE_MASK = 0xF;
constexpr size_t ADDRESS_LINE = 255;

}  // namespace

// The scanner options of a parse mode: 0, or the bad-mode parameter error
// against slot n.
int script::parse_mode_options(sp_call_s*, int n, uint32_t mode, uint32_t* options) {
  // Indexed by the mode, so the order of the entries matters: modes 0 to 5 are valid, mode 3 gives
  // 0x1001, and 6 to 15 are refused before the table is read.
  static const uint32_t by_mode[] = {0, 2, 1, 0x1001, 4, 8};
  uint32_t m = mode & WP_MODE_MASK;
  if (m >= sizeof by_mode / sizeof by_mode[0]) {
    set_parameter_error(n, "Incorrect parse mode");
    return sl_strings::ERROR_BAD_MODE;
  }
  *options = by_mode[m];
  // The dash flag is honoured in modes 2 and 3 and silently ignored in the others.
  if ((m == 2 || m == 3) && (mode & WP_PROGRAM_DASHES_IN_NAMES)) *options |= WP_PROGRAM_DASHES_IN_NAMES;
  return 0;
}

int script::get_nth_word(sp_call_s* call) {
  int n = 0, index = 0;
  uint32_t mode = 0, options = 0;
  char* text = nullptr;
  wchar16* wtext = nullptr;
  int result = get_parameter_string(call, &n, &text, &wtext);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &index)) < 0) return result;
  // The slot is noted before the mode is read, because the read moves n on and a bad mode has to
  // be reported against its own argument.
  int mode_slot = n;
  if ((result = get_optional_parameter(call, &n, &mode)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if ((result = parse_mode_options(call, mode_slot, mode, &options)) < 0) return result;
  // The width of the argument decides the width of the answer, for empty results as well.
  bool wide = wtext != nullptr;
  // A negative index returns an empty text without setting ERROR_EOD, unlike an index past the
  // last word.
  if (index < 0) return set_return_text(call, wide, "", u"");
  if (wide) {
    std::u16string copy(wtext);
    std::vector<char16_t> word(WORD_BUFFER + 1, 0);
    int at = xString::get_nth_word(copy.c_str(), index, word.data(), WORD_BUFFER, options);
    // A result of 0 or more goes to the script as the last error; a negative one becomes ERROR_EOD
    // with an empty word.
    set_last_error(at < 0 ? ERROR_EOD : at);
    return set_return_value(call, at < 0 ? u"" : word.data());
  }
  std::string copy(text);
  std::vector<char> word(WORD_BUFFER + 1, 0);
  int at = xString::get_nth_word(copy.c_str(), index, word.data(), WORD_BUFFER, options);
  set_last_error(at < 0 ? ERROR_EOD : at);
  return set_return_value(call, at < 0 ? "" : word.data());
}

int script::get_word_count(sp_call_s* call) {
  int n = 0;
  uint32_t mode = 0, options = 0;
  char* text = nullptr;
  wchar16* wtext = nullptr;
  int result = get_parameter_string(call, &n, &text, &wtext);
  if (result < 0) return result;
  int mode_slot = n;
  if ((result = get_optional_parameter(call, &n, &mode)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if ((result = parse_mode_options(call, mode_slot, mode, &options)) < 0) return result;
  // The temporary strings live until the end of the full expression, so the pointers from c_str()
  // stay valid during the count.
  int count = wtext ? xString::get_word_count(std::u16string(wtext).c_str(), options)
                    : xString::get_word_count(std::string(text).c_str(), options);
  set_last_error(count);
  // The return value keeps the low 20 bits of the count, while the last error holds all of it.
  return set_return_value(call, static_cast<uint32_t>(count) & 0xFFFFF);
}

// The ANSI text of the one-text classifiers.
int script::one_text(sp_call_s* call, std::string* text) {
  // Writes *text only after both checks have passed. Callers hand a negative result straight back
  // and set no return value of their own.
  int n = 0, error = 0;
  const char* source = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  *text = source;
  return 0;
}

int script::get_word_type(sp_call_s* call) {
  std::string text;
  int result = one_text(call, &text);
  // A negative result here is a parameter failure; the type itself travels as the script's return
  // value, so the two cannot be confused.
  return result < 0 ? result : set_return_value(call, xString::get_item_type(text.c_str()));
}

int script::get_numeric_type(sp_call_s* call) {
  std::string text;
  int result = one_text(call, &text);
  return result < 0 ? result : set_return_value(call, xString::get_numeric_type(text.c_str(), nullptr));
}

int script::get_list_item_type(sp_call_s* call) {
  std::string text;
  int result = one_text(call, &text);
  return result < 0 ? result : set_return_value(call, xString::get_list_type(text.c_str()));
}

// The text is read and not examined: the answer is always 0.
int script::get_list_item_number(sp_call_s* call) {
  std::string text;
  int result = one_text(call, &text);
  return result < 0 ? result : set_return_value(call, 0u);
}

// ---- Names and addresses ----

// The name of SplitProperName and OrderProperName in its two parts; false
// (last error ERROR_OVERFLOW) for a name that is too long or cannot split.
bool script::split_name(const std::string& name, std::string* first, std::string* last) {
  char first_part[sl_strings::NAME_LIMIT + 1] = "", last_part[sl_strings::NAME_LIMIT + 1] = "";
  // The length is tested first, and a longer name never reaches the splitter, whose output buffers
  // hold NAME_LIMIT characters each.
  if (name.size() > sl_strings::NAME_LIMIT || xString::split_person_name(name.c_str(), first_part, last_part) < 0) {
    set_last_error(ERROR_OVERFLOW);
    return false;
  }
  *first = first_part;
  *last = last_part;
  return true;
}

int script::split_proper_name(sp_call_s* call) {
  std::string name, first, last;
  int result = one_text(call, &name);
  if (result < 0) return result;
  // split_name has already set the last error, so only the empty cluster is left to return.
  if (!split_name(name, &first, &last)) return set_empty_cluster(call);
  if ((result = set_return_cluster_pair(call, "First", first.c_str(), 0)) < 0) return result;
  return set_return_cluster_pair(call, "Last", last.c_str(), 0);
}

int script::order_proper_name(sp_call_s* call) {
  int n = 0, error = 0, last_first = 0;
  const char* source = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = get_optional_parameter(call, &n, &last_first);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  std::string first, last;
  if (!split_name(source, &first, &last)) return set_return_text(call, "");
  // For the first part "A" and the last part "B" this gives "B, A" when last_first is set,
  // otherwise "A B".
  return set_return_text(call, last_first ? last + ", " + first : first + " " + last);
}

int script::crack_mailing_address(sp_call_s* call) {
  std::string address;
  int result = one_text(call, &address);
  if (result < 0) return result;
  // Zeroed first, so a part that the library does not fill in is not read as garbage below.
  mailing_address_s record{};
  result = xString::crack_mailing_address(address.c_str(), &record);
  if (result < 0) {
    set_last_error(result);
    return set_empty_cluster(call);
  }
  // The table fixes the keys and their order. A null part is sent as an empty text, so a script
  // finds all six keys after a success.
  const struct {
    const char* name;
    const char* value;
  } parts[] = {{"line_1", record.line_1}, {"line_2", record.line_2}, {"city", record.city},
               {"state", record.state},   {"postal", record.postal}, {"country", record.country}};
  for (const auto& part : parts)
    if ((result = set_return_cluster_pair(call, part.name, part.value ? part.value : "", 0)) < 0) return result;
  return 0;
}

// Conformed a line at a time (the library's lines hold 255 characters); a
// longer line is taken in pieces that end at white space.
int script::conform_string(sp_call_s* call) {
  int n = 0, mode = 0;
  std::string text;
  int result = string_copied(call, &n, 1048575, &text);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &mode)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  std::string out;
  for (size_t p = 0; p < text.size();) {
    size_t take = std::min(ADDRESS_LINE, text.size() - p);
    // Only a piece with more text behind it needs a cut. It moves back to just after the last
    // white space, which stays with this piece so that nothing is lost in between. With 300
    // characters and the last usable blank at index 250, the pieces have 251 and 49 characters;
    // without white space the cut stays at 255.
    if (p + take < text.size()) {
      size_t cut = take;
      while (cut > 0 && !xString::is_word_space(static_cast<unsigned char>(text[p + cut - 1]))) --cut;
      if (cut > 0) take = cut;
    }
    // Conformed in place and read back up to its terminator, so the extra byte for the zero is
    // needed.
    char piece[ADDRESS_LINE + 1];
    std::memcpy(piece, text.data() + p, take);
    piece[take] = 0;
    xString::conform_address_string(piece, mode);
    out += piece;
    // Moves by the length taken from the source, not by that of the conformed piece, which may
    // differ. take is at least 1, so the loop ends.
    p += take;
  }
  return set_return_text(call, out);
}
