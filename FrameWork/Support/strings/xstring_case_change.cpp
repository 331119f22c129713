// Case change by mode: the text is read as words and white space, and each
// word is converted by the mode's rule and copied.
#include "FrameWork/Support/strings/xstring_case_change.h"

#include <cstring>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_case.h"

namespace {

using xString::detail::is_white;

// Entity names are compared exactly, as HTML compares them: "&RSQUO;" is
// no apostrophe.
bool in_list(const std::string& word, const char* const* list) {
  for (; *list != nullptr; ++list)
    if (word == *list) return true;
  return false;
}

// The end of the word starting at `start`. In SGML mode a tag runs to its
// ">", an entity to its ";", and other words stop before "<" or "&".
size_t word_end(const char* text, size_t start, bool sgml) {
  size_t at = start;
  if (sgml && (text[at] == '<' || text[at] == '&')) {
    char close = text[at] == '<' ? '>' : ';';
    size_t limit = text[at] == '&' ? 32 : SIZE_MAX;
    for (size_t i = at + 1; text[i] != 0 && i - at < limit; ++i) {
      if (text[i] == close) return i + 1;
      if (text[at] == '&' && is_white(static_cast<unsigned char>(text[i]))) break;
    }
    ++at;  // a lone "<" or "&" is read as the start of an ordinary word
  }
  while (text[at] != 0 && !is_white(static_cast<unsigned char>(text[at]))) {
    if (sgml && at > start && (text[at] == '<' || text[at] == '&')) break;
    ++at;
  }
  return at;
}

void raise_first(std::string& word) {
  if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
}

struct case_state {
  uint32_t mode;
  bool first_word = true;
  bool sentence_start = true;
  bool apostrophe = false;
};

void convert_word(std::string& word, case_state& state) {
  uint32_t mode = state.mode & CASE_CHANGE_MODE_MASK;
  if (mode == CASE_CHANGE_UPPER) {
    xString::make_upper_case(word.data());
  } else {
    xString::make_lower_case(word.data());
  }
  if (mode == CASE_CHANGE_SENTENCE) {
    if (state.sentence_start) raise_first(word);
    state.sentence_start = word.find_first_of(".?!") != std::string::npos;
  } else if (mode == CASE_CHANGE_INITIAL) {
    if (!state.apostrophe) raise_first(word);
  } else if (mode == CASE_CHANGE_TITLE) {
    bool small = !state.first_word && in_list(word, xString::detail::title_small_words);
    if (!small && !state.apostrophe) raise_first(word);
  }
  state.first_word = false;
  state.apostrophe = false;
}

}  // namespace

namespace xString {

int case_change(const char* text, char* out, uint32_t mode) {
  uint32_t kind = mode & CASE_CHANGE_MODE_MASK;
  if (kind < CASE_CHANGE_LOWER || kind > CASE_CHANGE_TITLE) {
    mb::internal("xString::case_change", 1, -1);
    return ERROR_PARAMETER | 3;
  }
  if (text == nullptr || out == nullptr) return ERROR_PARAMETER;
  bool sgml = (mode & CASE_CHANGE_SGML) != 0;
  case_state state{mode};
  std::string result;
  size_t at = 0;
  while (text[at] != 0) {
    if (is_white(static_cast<unsigned char>(text[at]))) {
      result += text[at++];
      state.apostrophe = false;
      continue;
    }
    size_t end = word_end(text, at, sgml);
    std::string word(text + at, end - at);
    at = end;
    if (sgml && (word[0] == '&' || word[0] == '<')) {
      if (in_list(word, detail::apostrophe_entities)) state.apostrophe = true;
    } else {
      convert_word(word, state);
    }
    result += word;
  }
  std::memcpy(out, result.c_str(), result.size() + 1);
  return 0;
}

int case_change(char* text, uint32_t mode) {
  if (text == nullptr) return case_change(static_cast<const char*>(nullptr), nullptr, mode);
  std::string scratch(std::strlen(text) + 2, '\0');
  int result = case_change(text, scratch.data(), mode);
  if (result == 0) std::strcpy(text, scratch.c_str());
  return result;
}

}  // namespace xString
