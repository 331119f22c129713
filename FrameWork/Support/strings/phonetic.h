// Phonetic keys (Double Metaphone) and the Levenshtein edit distance, the
// two measures behind the spelling dictionaries' suggestions. 8-bit text.
#pragma once
#include <cstdint>

class doublemetaphone {
 public:
  // As a C string, a key in this array has room for seven characters and its terminator.
  static constexpr int KEY_SIZE = 8;
  static constexpr int MAX_WORD = 259;

  doublemetaphone();
  explicit doublemetaphone(const char* word);

  int compute(const char* word);
  int build_keys();
  int is_slavo();
  int is_vowel(int position) const;
  // The list of candidates ends with an empty string.
  int strs_at(int position, int length, const char* first, ...) const;
  int add_to_key(const char* main, const char* alternate = nullptr);

  // Both getters return pointers into the object, so the text lasts no longer than the object and
  // a later change of the keys shows through the same pointer.
  const char* get_primary() const { return primary; }
  const char* get_alternate() const { return alternate; }
  bool has_alternate() const { return alternate_flag != 0; }

  // Fields in the system's order.
  char primary[KEY_SIZE];
  char alternate[KEY_SIZE];
  int32_t primary_position;
  int32_t alternate_position;
  int32_t primary_length;
  int32_t alternate_length;
  int32_t word_length;
  int32_t last;
  int32_t alternate_flag;
  int32_t slavo;
  char word[MAX_WORD + 5];

 private:
  void reset_keys();
  char at(int position) const;
  // Being static, it works on whichever key and length counter it is handed, so one routine can
  // serve the primary and the alternate key.
  static void append_key(char* key, int32_t* length, const char* text);
  int rule_vowel(int current);
  int rule_b(int current);
  int rule_c(int current);
  int rule_c_ch(int current);
  int rule_c_cc(int current);
  int rule_d(int current);
  int rule_g(int current);
  int rule_g_gh(int current);
  int rule_g_soft(int current);
  int rule_h(int current);
  int rule_j(int current);
  int rule_l(int current);
  int rule_m(int current);
  int rule_p(int current);
  int rule_r(int current);
  int rule_s(int current);
  int rule_s_sc(int current);
  int rule_t(int current);
  int rule_w(int current);
  int rule_x(int current);
  int rule_z(int current);
  int rule_simple(int current, const char* key);
};

class levendistance {
 public:
  static constexpr int MATRIX = 256;
  // Edit distance needs a row for the empty prefix too: 254 characters take 255 rows, which fits
  // the 256 of MATRIX.
  static constexpr int MAX_LENGTH = 254;
  static constexpr int TOO_LONG = 87;

  levendistance() = default;
  int compute(const char* a, const char* b);

 private:
  // 256 x 256 cells of two bytes make each object 128 KiB, zeroed on construction. Mind that
  // before placing one on a small stack.
  uint16_t cells[MATRIX][MATRIX] = {};
  int32_t length_a = 0;
  int32_t length_b = 0;
};
