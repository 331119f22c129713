// The type-ahead of the form selection dialog: the key filter of its edit
// control and the search key made from what was typed, in three steps
// (shorthand names, separators by the first characters, whole forms).
#include <algorithm>
#include <string>
#include <string_view>

#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/form_select_dialog.h"

namespace {

char fk_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Every occurrence of `find` replaced by `with`, case ignored.
void fk_replace_all(std::string* text, std::string_view find, std::string_view with) {
  if (find.empty()) return;
  std::string out;
  size_t at = 0;
  while (at < text->size()) {
    if (at + find.size() <= text->size() &&
        qvxedgar_text::equal_nc(std::string_view(*text).substr(at, find.size()), find)) {
      out += with;
      at += find.size();
    } else {
      out += (*text)[at++];
    }
  }
  *text = out;
}

bool fk_is_any(std::string_view text, std::initializer_list<std::string_view> words) {
  for (std::string_view word : words)
    if (qvxedgar_text::equal_nc(text, word)) return true;
  return false;
}

// The n-th character (from 0) in upper case, or 0 past the end.
char fk_at(const std::string& text, size_t n) { return n < text.size() ? fk_upper(text[n]) : 0; }

// Step 1: the shorthand names of the money market and portfolio forms.
void fk_shorthand(std::string* t) {
  if (qvxedgar_text::starts_with_nc(*t, "MFP")) {
    fk_replace_all(t, "MFP", "N-MFP2");
  } else if (fk_is_any(*t, {"NM", "NMF", "N-M"})) {
    *t = "N-MFP2";
  } else if (fk_is_any(*t, {"NPO", "N-PO", "NPOR", "N-POR", "NPORT", "N-PORT"})) {
    *t = "NPORT-NP";
  }
}

// Step 2 for a first character N; true when it replaced something.
bool fk_separators_n(std::string* t, char c1, char c2) {
  if (c1 == '-' || c1 == 'S' || c1 == 'R') return false;
  if (c1 == 'T') {
    if (c2 == 'N') return fk_replace_all(t, "NTN", "NT-N"), true;
    if (c2 == '1') return fk_replace_all(t, "NT1", "NT 1"), true;
    return false;
  }
  if (c1 == 'P' && c2 == 'O') return false;
  fk_replace_all(t, "N", "N-");
  return true;
}

// Step 2 for a first character S.
bool fk_separators_s(std::string* t, char c1, char c2) {
  if (c1 == '-' || c1 == 'D' || c1 == 'E' || c1 == 'F' || c1 == 'H' || c1 == 'P' || c1 == 'U') return false;
  if (c1 == 'C') {
    if (c2 == 'H' || c2 == ' ') return false;
    const char c4 = fk_at(*t, 4), c5 = fk_at(*t, 5), c6 = fk_at(*t, 6);
    if ((c4 == 'E' && c5 == '4') || (c4 == 'D' && c5 == '1') || (c4 == 'D' && c5 == '9' && (c6 == 'C' || c6 == 'F')))
      return false;
    fk_replace_all(t, "SC", "SC ");
    return true;
  }
  fk_replace_all(t, "S", "S-");
  return true;
}

// Step 2 for a first character 1.
bool fk_separators_1(std::string* t, char c1, char c2) {
  const char c3 = fk_at(*t, 3);
  switch (c1) {
    case '0':
      if (c2 == '-') return false;
      return fk_replace_all(t, "10", "10-"), true;
    case '1':
      if (c2 == '-') return false;
      return fk_replace_all(t, "11", "11-"), true;
    case '5':
      if (c2 == '-') return false;
      if (c2 == 'F') {
        if (c3 == '-') return false;
        return fk_replace_all(t, "15F", "15F-"), true;
      }
      return fk_replace_all(t, "15", "15-"), true;
    case '8':
      if (c2 == '-') return false;
      return fk_replace_all(t, "18", "18-"), true;
    case '3':
      if (c2 == 'F') {
        if (c3 == '-') return false;
        return fk_replace_all(t, "13F", "13F-"), true;
      }
      if (c2 == 'H') {
        if (c3 == '-' || c3 == 0) return false;
        return fk_replace_all(t, "13H", "13H-"), true;
      }
      return false;
    default:
      return false;
  }
}

// Step 2: separators by the first characters.
void fk_separators(std::string* t) {
  const char c0 = fk_at(*t, 0), c1 = fk_at(*t, 1), c2 = fk_at(*t, 2);
  bool replaced = false;
  switch (c0) {
    case '6':
    case '8':
      if (c1 != '-') {
        fk_replace_all(t, std::string(1, c0), std::string(1, c0) + "-");
        replaced = true;
      }
      break;
    case 'F':
      if (c1 != '-' && c1 != 'W') {
        fk_replace_all(t, "F", "F-");
        replaced = true;
      }
      break;
    case 'N': replaced = fk_separators_n(t, c1, c2); break;
    case 'T':
      if (c1 == '-') break;
      if (c1 == 'A') {
        if (c2 != '-') fk_replace_all(t, "TA", "TA-"), replaced = true;
      } else {
        fk_replace_all(t, "T", "T-");
        replaced = true;
      }
      break;
    case 'S': replaced = fk_separators_s(t, c1, c2); break;
    case '1': replaced = fk_separators_1(t, c1, c2); break;
    case '4':
      if (c1 == '0' && c2 != '-') fk_replace_all(t, "40", "40-"), replaced = true;
      break;
    case 'M':
      if (c1 == 'A' && c2 != 0 && c2 != '-' && c2 != '/') fk_replace_all(t, "MA", "MA-"), replaced = true;
      break;
    case 'A':
      if (c1 == 'B' && c2 == 'S' && fk_at(*t, 3) != '-') fk_replace_all(t, "ABS", "ABS-"), replaced = true;
      break;
    default: break;
  }
  // The late notices: NT 10, NT 11 and NT 20 get their dash.
  if (!replaced && !(c0 == 'N' && c1 == 'T' && c2 != 'N' && c2 != '1')) return;
  if (!qvxedgar_text::starts_with_nc(*t, "NT ") || fk_at(*t, 5) == '-') return;
  // A copy: the replacement below gives the text new storage.
  const std::string number = t->substr(3, 2);
  for (std::string_view late : {"10", "11", "20"})
    if (number == late) fk_replace_all(t, "NT " + std::string(late), "NT " + std::string(late) + "-");
}

// Step 3: texts that stand for a whole form name.
void fk_whole_forms(std::string* t) {
  if (fk_is_any(*t, {"S-BS-"})) *t = "SBS DISPUTE NOTICE";
  else if (fk_is_any(*t, {"NRN"})) *t = "N-RN";
  else if (fk_is_any(*t, {"SC13G", "SC 13G"})) *t = "SCHEDULE 13G";
  else if (fk_is_any(*t, {"SC13D", "SC 13D"})) *t = "SCHEDULE 13D";
}

}  // namespace

namespace qvxedgar_form_keys {

char filter_typed(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (u < 32 || u == 127) return c;
  if (c >= 'a' && c <= 'z') return fk_upper(c);
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '/') return c;
  return 0;
}

std::string paste_as_typed(const std::string& clipboard) {
  std::string typed;
  for (char c : clipboard) {
    if (c == '-') continue;
    const char kept = filter_typed(c);
    const unsigned char u = static_cast<unsigned char>(kept);
    if (kept != 0 && u >= 32 && u != 127) typed += kept;
  }
  return typed;
}

std::string search_key(const std::string& text) {
  std::string t = text.substr(0, std::min(text.size(), TEXT_LIMIT));
  fk_shorthand(&t);
  fk_separators(&t);
  fk_whole_forms(&t);
  return t;
}

}  // namespace qvxedgar_form_keys
