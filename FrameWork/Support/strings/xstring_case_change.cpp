// Case change by mode: the text is read as words and white space, and each
// word is converted by the mode's rule and copied.
#include "FrameWork/Support/strings/xstring_case_change.h"

#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_case.h"

namespace {

using xString::detail::is_white;

// The Windows-1252 case tables of the string library, read once.
struct case_tables {
  unsigned char lower[256];
  unsigned char upper[256];
};
const case_tables& tables() {
  static const case_tables made = [] {
    case_tables t{};
    for (int c = 0; c < 256; ++c) {
      t.lower[c] = xString::ansi_lower(static_cast<unsigned char>(c));
      t.upper[c] = xString::ansi_upper(static_cast<unsigned char>(c));
    }
    return t;
  }();
  return made;
}

// Entity names are compared exactly, as HTML compares them: "&RSQUO;" is
// no apostrophe.
bool in_list(const char* word, size_t length, const char* const* list) {
  for (; *list != nullptr; ++list)
    if ((*list)[0] == word[0] && std::strncmp(*list, word, length) == 0 && (*list)[length] == 0) return true;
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
      if (text[at] == '&' && is_white(text[i])) break;
    }
    ++at;  // a lone "<" or "&" is read as the start of an ordinary word
  }
  while (text[at] != 0 && !is_white(text[at])) {
    if (sgml && at > start && (text[at] == '<' || text[at] == '&')) break;
    ++at;
  }
  return at;
}

void raise_first(char* word) {
  if (word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
}

struct case_state {
  uint32_t mode;
  bool first_word = true;
  bool sentence_start = true;
  bool apostrophe = false;
};

// Converts the word of `length` bytes in place.
void convert_word(char* word, size_t length, case_state& state) {
  uint32_t mode = state.mode & CASE_CHANGE_MODE_MASK;
  const unsigned char* map = mode == CASE_CHANGE_UPPER ? tables().upper : tables().lower;
  bool ends_sentence = false;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    word[i] = static_cast<char>(map[c]);
    ends_sentence |= c == '.' || c == '?' || c == '!';
  }
  if (mode == CASE_CHANGE_SENTENCE) {
    if (state.sentence_start) raise_first(word);
    state.sentence_start = ends_sentence;
  } else if (mode == CASE_CHANGE_INITIAL) {
    if (!state.apostrophe) raise_first(word);
  } else if (mode == CASE_CHANGE_TITLE) {
    bool small = !state.first_word && in_list(word, length, xString::detail::title_small_words);
    if (!small && !state.apostrophe) raise_first(word);
  }
  state.first_word = false;
  state.apostrophe = false;
}

}  // namespace

namespace xString {

// The text is copied first and its words converted where they lie: no
// word is copied on its own.
int case_change(const char* text, char* out, uint32_t mode) {
  uint32_t kind = mode & CASE_CHANGE_MODE_MASK;
  if (kind < CASE_CHANGE_LOWER || kind > CASE_CHANGE_TITLE) {
    mb::internal("xString::case_change", 1, -1);
    return ERROR_PARAMETER | 3;
  }
  if (text == nullptr || out == nullptr) return ERROR_PARAMETER;
  bool sgml = (mode & CASE_CHANGE_SGML) != 0;
  if (out != text) std::memmove(out, text, std::strlen(text) + 1);
  case_state state{mode};
  size_t at = 0;
  while (out[at] != 0) {
    if (is_white(out[at])) {
      ++at;
      state.apostrophe = false;
      continue;
    }
    size_t end = word_end(out, at, sgml);
    if (sgml && (out[at] == '&' || out[at] == '<')) {
      if (in_list(out + at, end - at, detail::apostrophe_entities)) state.apostrophe = true;
    } else {
      convert_word(out + at, end - at, state);
    }
    at = end;
  }
  return 0;
}

int case_change(char* text, uint32_t mode) { return case_change(text, text, mode); }

}  // namespace xString
