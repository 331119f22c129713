// The CUSIP, ISIN and EIN verdicts against python3-stdnum over 10,000
// generated values each. Where the two differ by a rule of our own, the
// difference must be one of the known ones below, with its reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/tests/value_check_fixture.h"

using value_check_testing::quiet_record;

namespace {

// Tries the import in a child interpreter and discards its error output; only exit status 0 counts
// as installed.
bool have_stdnum() { return std::system("/usr/bin/python3 -c 'import stdnum.cusip' 2>/dev/null") == 0; }

// A xorshift generator with a fixed seed, so each run tests the same values and a failure can be
// repeated. The state must not become zero, because shifts and xors would then yield zero for
// ever. Each draw advances the one state, so adding or reordering draws changes the values that
// follow.
struct id_generator {
  uint64_t state = 0x2545F4914F6CDD1DULL;
  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 11);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
  char digit() { return static_cast<char>('0' + below(10)); }
  char alnum() {
    static const char set[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return set[below(36)];
  }
};

// Maps digits to 0-9 and A-Z to 10-35. It expects upper case, so check digits have to be computed
// before mutate lowers any letters.
int char_value(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

// Doubles every second character's value and adds up the decimal digits of each product. For
// "1234567A" the terms are 1, 4, 3, 8, 5, 3, 7 and 2; their sum 33 gives check digit 7.
char cusip_digit(const std::string& eight) {
  int sum = 0;
  for (int i = 0; i < 8; ++i) {
    int v = char_value(eight[i]) * (i % 2 ? 2 : 1);
    sum += v / 10 + v % 10;
  }
  // The outer % 10 turns a 10 into 0 when the sum is already a multiple of ten.
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// Letters are first spelled out as two digits, then the Luhn sum runs from the right, starting
// with a doubled digit. "US000000001" becomes 3028000000001; the non-zero terms 2, 8, 4 and 6 add
// up to 20, so the check digit is 0.
char isin_digit(const std::string& eleven) {
  std::string digits;
  for (char c : eleven) digits += std::to_string(char_value(c));
  int sum = 0;
  for (size_t i = 0; i < digits.size(); ++i) {
    int v = digits[digits.size() - 1 - i] - '0';
    if (i % 2 == 0) v = v * 2 > 9 ? v * 2 - 9 : v * 2;
    sum += v;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// Damages a value in one of six ways, or leaves it alone on draws 6 and 7. The result need not be
// invalid: a redrawn check digit is right one time in ten, and lowering letters changes nothing in
// an all-digit value.
std::string mutate(id_generator& g, std::string value) {
  switch (g.below(8)) {
    case 0: value.back() = g.digit(); break;                                   // often a wrong check digit
    case 1: value[g.below(static_cast<int>(value.size()))] = g.alnum(); break;  // a changed character
    case 2: value.erase(0, 1); break;                                          // one short
    case 3: value += g.digit(); break;                                         // one long
    case 4: value[g.below(static_cast<int>(value.size()))] = "*@#-/ "[g.below(6)]; break;
    case 5:
      for (char& c : value)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      break;
    default: break;  // left valid
  }
  return value;
}

std::vector<std::string> make_values(const char* kind, int count) {
  id_generator g;
  // The kinds' names have different lengths, so each kind gets its own seed. Two names of equal
  // length would start from the same state.
  g.state += std::string(kind).size() * 7919;
  static const char* countries[] = {"US", "GB", "DE", "JP", "CA", "XS", "EU", "AN", "QQ", "FR", "KY", "XA", "CS"};
  std::vector<std::string> values;
  for (int i = 0; i < count; ++i) {
    std::string v;
    if (std::string(kind) == "cusip") {
      for (int k = 0; k < 8; ++k) v += g.below(4) ? g.digit() : g.alnum();
      v += cusip_digit(v);
    } else if (std::string(kind) == "isin") {
      // The 13 has to match the number of entries in countries.
      v = countries[g.below(13)];
      for (int k = 0; k < 9; ++k) v += g.below(3) ? g.digit() : g.alnum();
      v += isin_digit(v);
    } else {
      for (int k = 0; k < 9; ++k) v += g.digit();
      if (g.below(2)) v.insert(2, "-");
    }
    // Every third value skips mutate, and a quarter of the others come back unchanged, so at least
    // about half keep their computed form: 1/3 + 2/3 * 1/4 = 1/2.
    values.push_back(i % 3 ? mutate(g, v) : v);
  }
  return values;
}

// Our verdict: 1 when the check passes.
int our_verdict(const char* kind, const std::string& value, std::string* message) {
  auto record = quiet_record(value.c_str());
  int result;
  if (std::string(kind) == "cusip")
    result = qvxedgar::validate_cusip(record.get());
  else if (std::string(kind) == "isin")
    result = qvxedgar::validate_isin(record.get());
  else
    result = qvxedgar::validate_irs_number(record.get(), 0, 0);
  *message = record->message;
  // Any non-zero result counts as a refusal, which gives the same 1 or 0 as the peer's verdict.
  return result == 0 ? 1 : 0;
}

// The known differences: a reason, or null when the difference is a fault.
const char* known_difference(const std::string& kind, const std::string& value, int ours, const std::string& peer,
                             const std::string& message) {
  bool has_symbol = value.find_first_of("*@#") != std::string::npos;
  bool has_space = value.find(' ') != std::string::npos;
  // This comes before the rules for each kind, so a refused value with a space gets this reason
  // whatever its kind.
  if (has_space && !ours) return "spaces are characters of the value, never separators to drop";
  if (kind == "cusip") {
    if (ours && value.size() < 9) return "a shorter CUSIP is checked with zeros put in front";
    if (!ours && has_symbol) return "a CUSIP holds only letters and digits";
  }
  if (kind == "isin") {
    // The return code does not say why an ISIN was refused, so the message is searched to tell a
    // country refusal from a wrong check digit.
    bool our_country = message.find("ISO country code") != std::string::npos;
    if (ours && peer == "InvalidComponent") return "country codes come from the ISO 3166-1 reference file";
    if (ours && peer == "InvalidLength" && value.size() < 12)
      return "a shorter ISIN is judged by its check digit: only longer values are refused by length";
    if (!ours && our_country) return "country codes come from the ISO 3166-1 reference file";
  }
  if (kind == "ein") {
    if (ours && peer == "InvalidComponent") return "the prefix is not checked against the IRS campus list";
    if (!ours && value.find('-') != std::string::npos && value.find('-') != 2)
      return "stdnum drops hyphens anywhere; the hyphen stands after the second digit";
  }
  // Falling through to null makes the caller's expectation fail, so a new kind of disagreement
  // cannot pass unnoticed.
  return nullptr;
}

}  // namespace

TEST(ValueChecksStdnum, VerdictsAgreeWithPython3Stdnum) {
  if (!have_stdnum()) GTEST_SKIP() << "python3-stdnum is not installed";
  // The country codes come from reference data, so it has to be loaded before any verdict is asked
  // for.
  value_check_testing::load_reference_data();
  const std::string input = testing::TempDir() + "stdnum_in.txt", output = testing::TempDir() + "stdnum_out.txt";
  const char* kinds[] = {"cusip", "isin", "ein"};
  std::map<std::string, std::vector<std::string>> values;
  {
    // The stream lives in its own block so that the file is flushed and closed before the script
    // reads it.
    std::ofstream in(input, std::ios::binary);
    for (const char* kind : kinds) {
      values[kind] = make_values(kind, 10000);
      for (const std::string& v : values[kind]) in << kind << '\t' << v << '\n';
    }
  }
  const std::string script = std::string(EDGAR_TEST_DATA) + "/../stdnum_verdicts.py";
  ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' '" + input + "' '" + output + "'").c_str()), 0);
  std::ifstream out(output);
  std::map<std::string, int> reasons;
  int agreed = 0;
  for (const char* kind : kinds) {
    for (const std::string& value : values[kind]) {
      std::string line;
      // Answers are matched to values by position alone, in the order they were written. A missing
      // line stops the test here, since later comparisons would mean nothing.
      ASSERT_TRUE(std::getline(out, line));
      int peer = line[0] == '1' ? 1 : 0;
      // The peer's reason starts after the verdict character and one separator; a line without a
      // reason gives an empty string.
      std::string peer_reason = line.size() > 2 ? line.substr(2) : "";
      std::string message;
      int ours = our_verdict(kind, value, &message);
      if (ours == peer) {
        ++agreed;
        continue;
      }
      const char* reason = known_difference(kind, value, ours, peer_reason, message);
      EXPECT_NE(reason, nullptr) << kind << " '" << value << "': ours " << ours << ", stdnum " << peer << " "
                                 << peer_reason << " " << message;
      if (reason) ++reasons[reason];
    }
  }
  // Of the 30,000 values more than 25,000 must agree, so the list of known differences cannot grow
  // to cover a broad failure.
  EXPECT_GT(agreed, 25000);
  for (const auto& [reason, count] : reasons) std::printf("known difference (%d): %s\n", count, reason.c_str());
}
