// Singular and plural of English nouns: irregular pairs first, then the
// list exceptions, then suffix rules checked against the spelling
// dictionaries. The work is done on a copy, so a word that gets no form is
// never half changed.
#include "FrameWork/Support/strings/xstring_plural.h"

#include <cstring>
#include <string>

#include "FrameWork/Support/strings/dictionary.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_list.h"

namespace xString {

namespace {

using namespace plural_detail;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
bool upper(char c) { return c >= 'A' && c <= 'Z'; }
const char* cased(const char* lower_form, const char* upper_form, char model) {
  return upper(model) ? upper_form : lower_form;
}

// A failing look-up (no dictionaries) counts as found.
bool in_dictionaries(const std::string& word) { return dictionary::is_string_in_dictionaries(word.c_str(), nullptr) != 0; }

int finish(char* word, char* output, const std::string& result) {
  char* target = output != nullptr ? output : word;
  memcpy(target, result.c_str(), result.size() + 1);
  return 0;
}

// Step 1 of both: an irregular pair. Answers true with the word written.
bool from_pair(char* word, char* output, const char* const* from, const char* const* to) {
  int index = scan_list_nc(from, word);
  if (index < 0) return false;
  finish(word, output, to[index]);
  return true;
}

// The es endings of the singular rules; `stem` is the word without its s.
int singular_of_es(std::string* result) {
  const size_t n = result->size() + 1;  // length with the s
  const std::string lowered_ie = [&] {
    std::string w = *result + "s";
    for (char& c : w) c = lower(c);
    return w;
  }();
  const char before = lower((*result)[n - 3]);
  if (before == 'i') {
    if (scan_list_nc(ie_plural_words, lowered_ie.c_str()) >= 0) return 0;
    const char i = (*result)[n - 3];
    result->resize(n - 3);
    result->push_back(i == 'I' ? 'Y' : 'y');
    return 0;
  }
  if (before == 'o') {
    result->resize(n - 2);
    return 0;
  }
  if (in_dictionaries(*result)) return 0;
  result->resize(n - 2);
  if (in_dictionaries(*result)) return 0;
  result->append(cased("is", "IS", (*result)[n - 3]));
  return in_dictionaries(*result) ? 0 : ERROR_CANCEL;
}

int singular_rules(const char* word, size_t n, std::string* result) {
  if (scan_list_nc(not_plural_words, word) >= 0 || lower(word[n - 1]) != 's') return ERROR_CANCEL;
  *result = std::string(word, n - 1);
  const char c1 = lower(word[n - 2]);
  const char c2 = lower(word[n - 3]);
  if (c1 == 'e') return singular_of_es(result);
  if (c1 == 'i' || c1 == 's' || c1 == 'u' || (c1 == 'c' && c2 == 'i')) return ERROR_CANCEL;
  return 0;
}

// Adds "s" and checks it, then "es"; case from `model`.
int plural_by_s(const char* word, char model, std::string* result) {
  *result = std::string(word) + cased("s", "S", model);
  if (in_dictionaries(*result)) return 0;
  result->pop_back();
  result->append(cased("es", "ES", model));
  return in_dictionaries(*result) ? 0 : ERROR_CANCEL;
}

int plural_rules(const char* word, size_t n, std::string* result) {
  if (n == 0) return ERROR_CANCEL;
  const char last = lower(word[n - 1]);
  const char before = n >= 2 ? word[n - 2] : 0;
  // Short words take the case of their suffix from their last letter.
  const char third = n >= 3 ? word[n - 3] : word[n - 1];
  *result = word;
  switch (last) {
    case 'y':
      result->pop_back();
      result->append(cased("ies", "IES", third));
      return 0;
    case 's':
      if (lower(before) == 's') {
        result->append(cased("es", "ES", third));
        return 0;
      }
      if (lower(before) == 'i') {
        (*result)[n - 2] = before == 'I' ? 'E' : 'e';
        return 0;
      }
      return ERROR_CANCEL;
    case 'x':
      if (lower(before) != 'i' && lower(before) != 'e') return ERROR_CANCEL;
      result->pop_back();
      result->append(cased("ces", "CES", before));
      return 0;
    default:
      return plural_by_s(word, third, result);
  }
}

}  // namespace

int word_to_singular(char* word, char* output) {
  if (word == nullptr) return ERROR_PARAMETER;
  if (from_pair(word, output, pair_second_words, pair_first_words)) return 0;
  if (output != nullptr) output[0] = 0;
  const size_t n = strnlen(word, PLURAL_WORD_MAX);
  if (n >= static_cast<size_t>(PLURAL_WORD_MAX)) return ERROR_MEMORY;
  if (n <= 2) return finish(word, output, word);
  std::string result;
  int status = singular_rules(word, n, &result);
  return status < 0 ? status : finish(word, output, result);
}

int word_to_plural(char* word, char* output) {
  if (word == nullptr) return ERROR_PARAMETER;
  if (from_pair(word, output, pair_first_words, pair_second_words)) return 0;
  const size_t n = strnlen(word, PLURAL_WORD_MAX);
  if (n >= static_cast<size_t>(PLURAL_WORD_MAX)) return ERROR_MEMORY;
  if (scan_list_nc(no_plural_words, word) >= 0) return ERROR_CANCEL;
  std::string result;
  int status = plural_rules(word, n, &result);
  return status < 0 ? status : finish(word, output, result);
}

}  // namespace xString
