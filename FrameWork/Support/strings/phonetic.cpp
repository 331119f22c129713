// Double Metaphone keys, built from the published letter rules with one
// rule of our own ("SSIO" sounds like "SIAN"), and the Levenshtein distance.
#include "FrameWork/Support/strings/phonetic.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/strings/xstring_case.h"

namespace {

// Builds two sound keys for a word, so that different spellings can be matched, and measures the
// edit distance between two texts. For the keys, compute copies the word in upper case into a work
// buffer, pads it with spaces and lets build_keys walk it. A letter's rule looks at the
// neighbours, appends to the keys through add_to_key and returns the position to go on from. The
// rules share the buffer, the keys and the cached slavo answer, so an object handles one word at a
// time. The distance stands apart and uses a table held in its own object.
constexpr char C_CEDILLA = '\xC7';  // Windows-1252 upper-case C with cedilla
// Both constants are of type char like the word buffer, so the case labels match whether or not
// char is signed.
constexpr char N_TILDE = '\xD1';    // Windows-1252 upper-case N with tilde

}  // namespace

doublemetaphone::doublemetaphone() {
  reset_keys();
  word_length = 0;
  last = -1;
  alternate_flag = 0;
  // -1 means not worked out yet; is_slavo replaces it with 0 or 1 when a rule first asks.
  slavo = -1;
  std::memset(word, 0, sizeof(word));
}

doublemetaphone::doublemetaphone(const char* text) : doublemetaphone() { compute(text); }

void doublemetaphone::reset_keys() {
  // Seven spaces and the literal's NUL. append_key overwrites them from the left, so a key keeps
  // its width: "SM0" is followed by four spaces.
  std::memcpy(primary, "       ", KEY_SIZE);
  std::memcpy(alternate, "       ", KEY_SIZE);
  primary_position = alternate_position = 0;
  primary_length = alternate_length = 0;
}

// An object can be used again, since everything the last word left is reset or overwritten. Null,
// empty and overlong texts all leave keys of spaces and return 0 like any other word, so the
// result does not tell them apart.
int doublemetaphone::compute(const char* text) {
  reset_keys();
  alternate_flag = 0;
  slavo = -1;
  // Counting stops at MAX_WORD + 1, enough to see that a text is too long without reading all of
  // it.
  size_t length = text ? strnlen(text, MAX_WORD + 1) : 0;
  // A word too long for the work buffer keeps keys of spaces.
  if (length > MAX_WORD) length = 0;
  word_length = static_cast<int32_t>(length);
  last = word_length - 1;
  for (size_t i = 0; i < length; i++) word[i] = static_cast<char>(xString::ansi_upper(static_cast<unsigned char>(text[i])));
  // Four spaces and a NUL, so the buffer needs MAX_WORD + 5 bytes. The spaces let rules look past
  // the end and let candidates such as "IER " match at the end of a word; the NUL stops the
  // searches in is_slavo.
  std::memcpy(word + length, "    ", 5);
  build_keys();
  return 0;
}

char doublemetaphone::at(int position) const {
  // Outside the word and its four spaces the answer is NUL, which equals no letter, so rules can
  // look around without checking the range.
  if (position < 0 || position > word_length + 3) return '\0';
  return word[position];
}

int doublemetaphone::is_vowel(int position) const {
  if (position < 0 || position >= word_length) return 0;
  // strchr also finds the NUL that ends its list, hence the second test. Y counts as a vowel.
  return std::strchr("AEIOUY", word[position]) != nullptr && word[position] != '\0';
}

// The whole word is searched, not just the part already walked, so every rule gets the same
// answer. One W or K anywhere is enough.
int doublemetaphone::is_slavo() {
  if (slavo < 0) {
    slavo = (std::strchr(word, 'W') || std::strchr(word, 'K') || std::strstr(word, "CZ") ||
             std::strstr(word, "WITZ"))
                ? 1
                : 0;
  }
  return slavo;
}

// Exactly length bytes are compared, so each candidate must be that long, and the list must end
// with "" or va_arg would read past the arguments. A range that starts before the word or ends
// beyond its four spaces is no match, which lets rules pass current - 2 at the start of a word.
int doublemetaphone::strs_at(int position, int length, const char* first, ...) const {
  if (position < 0 || length <= 0 || position + length > word_length + 4) return 0;
  va_list args;
  va_start(args, first);
  int found = 0;
  for (const char* candidate = first; candidate && *candidate; candidate = va_arg(args, const char*)) {
    if (std::memcmp(word + position, candidate, static_cast<size_t>(length)) == 0) {
      found = 1;
      break;
    }
  }
  va_end(args);
  return found;
}

void doublemetaphone::append_key(char* key, int32_t* length, const char* text) {
  // The buffer keeps at most 7 characters before its NUL.
  for (; *text && *length < KEY_SIZE - 1; text++) key[(*length)++] = *text;
}

// A null or empty alt sends main to both keys. An alt of " " leaves the alternate key as it is, so
// ("L", " ") adds L to the primary alone, while ("", "R") adds R to the alternate alone. Any
// non-empty alt sets alternate_flag.
int doublemetaphone::add_to_key(const char* main, const char* alt) {
  append_key(primary, &primary_length, main);
  if (alt == nullptr) {
    append_key(alternate, &alternate_length, main);
  } else if (*alt) {
    alternate_flag = 1;
    if (*alt != ' ') append_key(alternate, &alternate_length, alt);
  } else if (*main && *main != ' ') {
    append_key(alternate, &alternate_length, main);
  }
  primary_position = primary_length;
  alternate_position = alternate_length;
  return 0;
}

// ---- The letter rules; each returns the position after what it consumed ----

int doublemetaphone::rule_simple(int current, const char* key) {
  add_to_key(key);
  // A doubled letter sounds once, so "FF" adds one F and both are passed.
  return at(current + 1) == word[current] ? current + 2 : current + 1;
}

int doublemetaphone::rule_vowel(int current) {
  // A vowel counts only as the first letter, and whichever it is, the key gets A.
  if (current == 0) add_to_key("A");
  return current + 1;
}

int doublemetaphone::rule_b(int current) {
  add_to_key("P");
  return at(current + 1) == 'B' ? current + 2 : current + 1;
}

// The tests run from the special to the general and the first match wins, so their order matters:
// "CHIA" must be tried before "CH", and the plain K at the end takes what is left.
int doublemetaphone::rule_c(int current) {
  // Germanic "-ACH-" as in "bacher", but not "-ACHI-" or "-ACHE-".
  if (current > 1 && !is_vowel(current - 2) && strs_at(current - 1, 3, "ACH", "") &&
      at(current + 2) != 'I' &&
      (at(current + 2) != 'E' || strs_at(current - 2, 6, "BACHER", "MACHER", ""))) {
    // "bacher" gets here at position 2: B is no vowel, "ACH" matches at 1, and "BACHER" lets the E
    // through.
    add_to_key("K");
    return current + 2;
  }
  if (current == 0 && strs_at(current, 6, "CAESAR", "")) {
    add_to_key("S");
    return current + 2;
  }
  if (strs_at(current, 4, "CHIA", "")) {
    add_to_key("K");
    return current + 2;
  }
  if (strs_at(current, 2, "CH", "")) return rule_c_ch(current);
  if (strs_at(current, 2, "CZ", "") && !strs_at(current - 2, 4, "WICZ", "")) {
    add_to_key("S", "X");
    return current + 2;
  }
  if (strs_at(current + 1, 3, "CIA", "")) {
    add_to_key("X");
    return current + 3;
  }
  // With an initial M the pair is left to the code below, so "mcclellan" gets one K for both
  // letters.
  if (strs_at(current, 2, "CC", "") && !(current == 1 && word[0] == 'M')) return rule_c_cc(current);
  if (strs_at(current, 2, "CK", "CG", "CQ", "")) {
    add_to_key("K");
    return current + 2;
  }
  if (strs_at(current, 2, "CI", "CE", "CY", "")) {
    if (strs_at(current, 3, "CIO", "CIE", "CIA", ""))
      add_to_key("S", "X");
    else
      add_to_key("S");
    return current + 2;
  }
  add_to_key("K");
  // A word may hold blanks: in "mac caffrey" the C, the blank and the next C give a single K.
  if (strs_at(current + 1, 2, " C", " Q", " G", "")) return current + 3;
  if (strs_at(current + 1, 1, "C", "K", "Q", "") && !strs_at(current + 1, 2, "CE", "CI", ""))
    return current + 2;
  return current + 1;
}

int doublemetaphone::rule_c_ch(int current) {
  if (current > 0 && strs_at(current, 4, "CHAE", "")) {
    add_to_key("K", "X");
    return current + 2;
  }
  // Greek roots at the start ("chorus", "character"), but not "chore".
  if (current == 0 &&
      (strs_at(current + 1, 5, "HARAC", "HARIS", "") || strs_at(current + 1, 3, "HOR", "HYM", "HIA", "HEM", "")) &&
      !strs_at(0, 5, "CHORE", "")) {
    add_to_key("K");
    return current + 2;
  }
  bool hard = strs_at(0, 4, "VAN ", "VON ", "") || strs_at(0, 3, "SCH", "") ||
              strs_at(current - 2, 6, "ORCHES", "ARCHIT", "ORCHID", "") ||
              strs_at(current + 2, 1, "T", "S", "") ||
              ((strs_at(current - 1, 1, "A", "O", "U", "E", "") || current == 0) &&
               strs_at(current + 2, 1, "L", "R", "N", "M", "B", "H", "F", "V", "W", " ", ""));
  if (hard)
    add_to_key("K");
  else if (current == 0)
    add_to_key("X");
  else if (strs_at(0, 2, "MC", ""))
    add_to_key("K");
  else
    add_to_key("X", "K");
  return current + 2;
}

int doublemetaphone::rule_c_cc(int current) {
  // "accident" gets KS and "bacci" X, and the letter after the pair is passed as well. The "HU"
  // test leaves "bacchus" with the plain K below.
  if (strs_at(current + 2, 1, "I", "E", "H", "") && !strs_at(current + 2, 2, "HU", "")) {
    if ((current == 1 && word[0] == 'A') || strs_at(current - 1, 5, "UCCEE", "UCCES", ""))
      add_to_key("KS");
    else
      add_to_key("X");
    return current + 3;
  }
  add_to_key("K");
  return current + 2;
}

int doublemetaphone::rule_d(int current) {
  // "edge" gets J, with the E passed too; "edgar" gets TK and goes on at the A.
  if (strs_at(current, 2, "DG", "")) {
    if (strs_at(current + 2, 1, "I", "E", "Y", "")) {
      add_to_key("J");
      return current + 3;
    }
    add_to_key("TK");
    return current + 2;
  }
  add_to_key("T");
  return strs_at(current, 2, "DT", "DD", "") ? current + 2 : current + 1;
}

int doublemetaphone::rule_g_gh(int current) {
  if (current > 0 && !is_vowel(current - 1)) {
    add_to_key("K");
    return current + 2;
  }
  if (current == 0) {
    // "ghislane" gets J, "ghost" K.
    add_to_key(at(current + 2) == 'I' ? "J" : "K");
    return current + 2;
  }
  // Silent after B, H or D two to four letters back ("hugh", "bough", "broughton").
  if ((current > 1 && strs_at(current - 2, 1, "B", "H", "D", "")) ||
      (current > 2 && strs_at(current - 3, 1, "B", "H", "D", "")) ||
      (current > 3 && strs_at(current - 4, 1, "B", "H", ""))) {
    return current + 2;
  }
  if (current > 2 && word[current - 1] == 'U' && strs_at(current - 3, 1, "C", "G", "L", "R", "T", ""))
    add_to_key("F");
  else if (word[current - 1] != 'I')
    add_to_key("K");
  return current + 2;
}

int doublemetaphone::rule_g_soft(int current) {
  if (strs_at(0, 4, "VAN ", "VON ", "") || strs_at(0, 3, "SCH", "") || strs_at(current + 1, 2, "ET", ""))
    add_to_key("K");
  else if (strs_at(current + 1, 4, "IER ", ""))
    add_to_key("J");
  else
    add_to_key("J", "K");
  return current + 2;
}

int doublemetaphone::rule_g(int current) {
  char next = at(current + 1);
  if (next == 'H') return rule_g_gh(current);
  // An initial "GN" does not reach this, as build_keys starts behind its G.
  if (next == 'N') {
    if (current == 1 && is_vowel(0) && !is_slavo())
      add_to_key("KN", "N");
    else if (!strs_at(current + 2, 2, "EY", "") && !is_slavo())
      add_to_key("N", "KN");
    else
      add_to_key("KN");
    return current + 2;
  }
  if (strs_at(current + 1, 2, "LI", "") && !is_slavo()) {
    add_to_key("KL", "L");
    return current + 2;
  }
  // Must come before the general soft test: "gibson" gets K with J as the alternate here, where
  // rule_g_soft would give them the other way round.
  if (current == 0 &&
      (next == 'Y' || strs_at(current + 1, 2, "ES", "EP", "EB", "EL", "EY", "IB", "IL", "IN", "IE", "EI", "ER", ""))) {
    add_to_key("K", "J");
    return current + 2;
  }
  // "danger" is excluded here and goes on to rule_g_soft, which puts J first.
  if ((strs_at(current + 1, 2, "ER", "") || next == 'Y') && !strs_at(0, 6, "DANGER", "RANGER", "MANGER", "") &&
      !strs_at(current - 1, 1, "E", "I", "") && !strs_at(current - 1, 3, "RGY", "OGY", "")) {
    add_to_key("K", "J");
    return current + 2;
  }
  if (strs_at(current + 1, 1, "E", "I", "Y", "") || strs_at(current - 1, 4, "AGGI", "OGGI", ""))
    return rule_g_soft(current);
  add_to_key("K");
  return next == 'G' ? current + 2 : current + 1;
}

int doublemetaphone::rule_h(int current) {
  // Kept only at the start or between vowels, and then before a vowel.
  if ((current == 0 || is_vowel(current - 1)) && is_vowel(current + 1)) {
    add_to_key("H");
    // The vowel is passed with the H; nothing is lost, since rule_vowel adds only at position 0.
    return current + 2;
  }
  return current + 1;
}

int doublemetaphone::rule_j(int current) {
  if (strs_at(current, 4, "JOSE", "") || strs_at(0, 4, "SAN ", "")) {
    // "jose" on its own has a padding blank at position 4 and gets H; "joseph" gets J with H as
    // the alternate.
    if ((current == 0 && at(current + 4) == ' ') || strs_at(0, 4, "SAN ", ""))
      add_to_key("H");
    else
      add_to_key("J", "H");
    return current + 1;
  }
  // When none of these branches fits, as with a J before T or after S inside a word, the letter is
  // silent.
  if (current == 0)
    add_to_key("J", "A");
  else if (is_vowel(current - 1) && !is_slavo() && (at(current + 1) == 'A' || at(current + 1) == 'O'))
    add_to_key("J", "H");
  else if (current == last)
    add_to_key("J", " ");
  else if (!strs_at(current + 1, 1, "L", "T", "K", "S", "N", "M", "B", "Z", "") &&
           !strs_at(current - 1, 1, "S", "K", "L", ""))
    add_to_key("J");
  return at(current + 1) == 'J' ? current + 2 : current + 1;
}

int doublemetaphone::rule_l(int current) {
  if (at(current + 1) != 'L') {
    add_to_key("L");
    return current + 1;
  }
  // Spanish "-LL-" as in "cabrillo" or "gallegos".
  if ((current == word_length - 3 && strs_at(current - 1, 4, "ILLO", "ILLA", "ALLE", "")) ||
      ((strs_at(last - 1, 2, "AS", "OS", "") || strs_at(last, 1, "A", "O", "")) &&
       strs_at(current - 1, 4, "ALLE", ""))) {
    // "cabrillo" puts its L in the primary key alone, as the Spanish sound has none.
    add_to_key("L", " ");
    return current + 2;
  }
  add_to_key("L");
  return current + 2;
}

int doublemetaphone::rule_m(int current) {
  add_to_key("M");
  // The B is passed as silent in "dumb", where it ends the word, and in "plumber", where "ER"
  // follows.
  if ((strs_at(current - 1, 3, "UMB", "") && (current + 1 == last || strs_at(current + 2, 2, "ER", ""))) ||
      at(current + 1) == 'M')
    return current + 2;
  return current + 1;
}

int doublemetaphone::rule_p(int current) {
  if (at(current + 1) == 'H') {
    add_to_key("F");
    return current + 2;
  }
  add_to_key("P");
  // A B after the P is passed too, so "campbell" has no second P.
  return strs_at(current + 1, 1, "P", "B", "") ? current + 2 : current + 1;
}

// The final R of "rogier" goes to the alternate key alone.
int doublemetaphone::rule_r(int current) {
  // French final "-IER", but not "-MEIER" or "-MAIER".
  if (current == last && !is_slavo() && strs_at(current - 2, 2, "IE", "") && !strs_at(current - 4, 2, "ME", "MA", ""))
    add_to_key("", "R");
  else
    add_to_key("R");
  return at(current + 1) == 'R' ? current + 2 : current + 1;
}

int doublemetaphone::rule_s_sc(int current) {
  if (at(current + 2) == 'H') {
    // "school" gets SK in both keys; "schermerhorn" gets X, with SK as the alternate.
    if (strs_at(current + 3, 2, "OO", "ER", "EN", "UY", "ED", "EM", "")) {
      if (strs_at(current + 3, 2, "ER", "EN", ""))
        add_to_key("X", "SK");
      else
        add_to_key("SK");
    } else if (current == 0 && !is_vowel(3) && at(3) != 'W') {
      add_to_key("X", "S");
    } else {
      add_to_key("X");
    }
    return current + 3;
  }
  if (strs_at(current + 2, 1, "I", "E", "Y", ""))
    add_to_key("S");
  else
    add_to_key("SK");
  return current + 3;
}

int doublemetaphone::rule_s(int current) {
  // The S is silent in "island" and "carlisle"; the L is left for its own rule.
  if (strs_at(current - 1, 3, "ISL", "YSL", "")) return current + 1;
  if (current == 0 && strs_at(current, 5, "SUGAR", "")) {
    add_to_key("X", "S");
    return current + 1;
  }
  if (strs_at(current, 2, "SH", "")) {
    // The candidates start at the H, so they pick out German and Dutch name endings where S and H
    // are spoken apart.
    add_to_key(strs_at(current + 1, 4, "HEIM", "HOEK", "HOLM", "HOLZ", "") ? "S" : "X");
    return current + 2;
  }
  // Italian and Armenian "-SIO-", "-SIA-", and our "-SSIO-".
  if (strs_at(current, 3, "SIO", "SIA", "") || strs_at(current, 4, "SIAN", "SSIO", "")) {
    if (!is_slavo())
      add_to_key("S", "X");
    else
      add_to_key("S");
    // In "mission" the walk goes from the first S to the O, and the keys become "MSN" and "MXN".
    return current + 3;
  }
  // This pairs with rule_s_sc, which gives X and S for "schmidt". "smith" has the keys "SM0" and
  // "XMT", "schmidt" has "XMT" and "SMT", so the alternate of one meets the primary of the other.
  if ((current == 0 && strs_at(current + 1, 1, "M", "N", "L", "W", "")) || strs_at(current + 1, 1, "Z", "")) {
    add_to_key("S", "X");
    return strs_at(current + 1, 1, "Z", "") ? current + 2 : current + 1;
  }
  if (strs_at(current, 2, "SC", "")) return rule_s_sc(current);
  // The last S of "artois" goes to the alternate key alone.
  if (current == last && strs_at(current - 2, 2, "AI", "OI", ""))
    add_to_key("", "S");
  else
    add_to_key("S");
  return strs_at(current + 1, 1, "S", "Z", "") ? current + 2 : current + 1;
}

int doublemetaphone::rule_t(int current) {
  if (strs_at(current, 4, "TION", "") || strs_at(current, 3, "TIA", "TCH", "")) {
    add_to_key("X");
    return current + 3;
  }
  if (strs_at(current, 2, "TH", "") || strs_at(current, 3, "TTH", "")) {
    // The digit 0 stands for the "th" sound, which "thomas" does not have. In "matthew" the walk
    // goes on at the H, which rule_h drops because a consonant stands before it.
    if (strs_at(current + 2, 2, "OM", "AM", "") || strs_at(0, 4, "VAN ", "VON ", "") || strs_at(0, 3, "SCH", ""))
      add_to_key("T");
    else
      add_to_key("0", "T");
    return current + 2;
  }
  add_to_key("T");
  return strs_at(current + 1, 1, "T", "D", "") ? current + 2 : current + 1;
}

int doublemetaphone::rule_w(int current) {
  if (strs_at(current, 2, "WR", "")) {
    add_to_key("R");
    return current + 2;
  }
  // There is no return in this branch, so an initial W still passes through the tests below.
  if (current == 0 && (is_vowel(current + 1) || strs_at(current, 2, "WH", ""))) {
    if (is_vowel(current + 1))
      add_to_key("A", "F");
    else
      add_to_key("A");
  }
  if ((current == last && is_vowel(current - 1)) ||
      strs_at(current - 1, 5, "EWSKI", "EWSKY", "OWSKI", "OWSKY", "") || strs_at(0, 3, "SCH", "")) {
    add_to_key("", "F");
    return current + 1;
  }
  if (strs_at(current, 4, "WICZ", "WITZ", "")) {
    add_to_key("TS", "FX");
    // All four letters are passed, so the rules for C, T and Z do not add their sounds again.
    return current + 4;
  }
  return current + 1;
}

int doublemetaphone::rule_x(int current) {
  // French final "-EAU", "-IAU", "-AU", "-OU" keep the X silent.
  if (!(current == last && (strs_at(current - 3, 3, "IAU", "EAU", "") || strs_at(current - 2, 2, "AU", "OU", ""))))
    add_to_key("KS");
  return strs_at(current + 1, 1, "C", "X", "") ? current + 2 : current + 1;
}

int doublemetaphone::rule_z(int current) {
  if (at(current + 1) == 'H') {
    add_to_key("J");
    return current + 2;
  }
  // "pizza" gets S with TS as the alternate. After a T the rule for T has already added that
  // sound, so the Slavic case leaves it out.
  if (strs_at(current + 1, 2, "ZO", "ZI", "ZA", "") || (is_slavo() && current > 0 && word[current - 1] != 'T'))
    add_to_key("S", "TS");
  else
    add_to_key("S");
  return at(current + 1) == 'Z' ? current + 2 : current + 1;
}

int doublemetaphone::build_keys() {
  if (word_length < 1) return 0;
  int current = 0;
  // The first letter of these pairs is silent, so "knight" starts at its N.
  if (strs_at(0, 2, "GN", "KN", "PN", "WR", "PS", "")) current = 1;
  if (word[0] == 'X') {
    add_to_key("S");
    current = 1;
  }
  // Both keys need four characters before the walk stops early, so one may grow longer while the
  // other catches up; append_key holds it to seven. Every rule must return a position beyond the
  // one it was given, or this loop would not end.
  while ((primary_length < 4 || alternate_length < 4) && current < word_length) {
    char c = word[current];
    switch (c) {
      case 'A': case 'E': case 'I': case 'O': case 'U': case 'Y': current = rule_vowel(current); break;
      case 'B': current = rule_b(current); break;
      case C_CEDILLA: add_to_key("S"); current++; break;
      case 'C': current = rule_c(current); break;
      case 'D': current = rule_d(current); break;
      case 'F': current = rule_simple(current, "F"); break;
      case 'G': current = rule_g(current); break;
      case 'H': current = rule_h(current); break;
      case 'J': current = rule_j(current); break;
      case 'K': current = rule_simple(current, "K"); break;
      case 'L': current = rule_l(current); break;
      case 'M': current = rule_m(current); break;
      case 'N': current = rule_simple(current, "N"); break;
      case N_TILDE: add_to_key("N"); current++; break;
      case 'P': current = rule_p(current); break;
      case 'Q': current = rule_simple(current, "K"); break;
      case 'R': current = rule_r(current); break;
      case 'S': current = rule_s(current); break;
      case 'T': current = rule_t(current); break;
      case 'V': current = rule_simple(current, "F"); break;
      case 'W': current = rule_w(current); break;
      case 'X': current = rule_x(current); break;
      case 'Z': current = rule_z(current); break;
      // Blanks, digits, punctuation and other characters add nothing.
      default: current++; break;
    }
  }
  return 0;
}

// ---- Levenshtein distance ----

int levendistance::compute(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  size_t la = strnlen(a, MAX_LENGTH + 1);
  size_t lb = strnlen(b, MAX_LENGTH + 1);
  if (la > MAX_LENGTH || lb > MAX_LENGTH) {
    mb::internal("levendistance::compute", 1, -1);
    return TOO_LONG;
  }
  length_a = static_cast<int32_t>(la);
  length_b = static_cast<int32_t>(lb);
  // The borders are the distances to an empty text: i removals or j insertions.
  for (int i = 0; i <= length_a; i++) cells[i][0] = static_cast<uint16_t>(i);
  for (int j = 0; j <= length_b; j++) cells[0][j] = static_cast<uint16_t>(j);
  for (int i = 1; i <= length_a; i++) {
    for (int j = 1; j <= length_b; j++) {
      int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      // The choices are to drop a character, insert one, or step on both sides at a cost of 0 or
      // 1. For "cat" and "cut", cell 2,2 is min(2, 2, 0 + 1) = 1, and the equal T carries that 1
      // to the corner.
      int best = std::min({cells[i - 1][j] + 1, cells[i][j - 1] + 1, cells[i - 1][j - 1] + cost});
      cells[i][j] = static_cast<uint16_t>(best);
    }
  }
  return cells[length_a][length_b];
}
