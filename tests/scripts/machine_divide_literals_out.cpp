// Writes machine_divide_literals.out: the lines machine_divide_literals.cx
// prints, each quotient and remainder the hardware's own divide.
//   c++ -std=c++20 -o /tmp/divide_out machine_divide_literals_out.cpp && /tmp/divide_out > machine_divide_literals.out
#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace {

// INT64_MIN stands as the macro because 9223372036854775808 does not fit a signed 64-bit literal,
// even with a minus before it.
const int64_t numerators[] = {INT64_MIN, -9223372036854775807LL, -9223372036854775806LL, 9223372036854775807LL, 9223372036854775806LL, 0LL, 1LL, -1LL, 2LL, -2LL, 7LL, -7LL, 999LL, -1001LL, 4294967296LL, -4294967297LL, 2147483647LL, -2147483648LL, 1234567890123456789LL, -4611686018427387904LL, 12884901885LL, 999999LL, -1000000LL, 4611686018427400249LL, -5000000000000000001LL};

struct group_s {
  const char* name;
  int64_t divisors[3];
};

// No divisor may be 0 or -1: INT64_MIN / -1 overflows int64_t, which is undefined and traps on
// x86.
const group_s groups[] = {
    {"small", {1LL, 2LL, 3LL}},
    {"small_more", {7LL, 10LL, 1000LL}},
    {"powers", {8LL, 1024LL, 65536LL}},
    {"powers_more", {4294967296LL, 1073741824LL, 4611686018427387904LL}},
    {"near", {65535LL, 65537LL, 1073741823LL}},
    {"near_more", {1073741825LL, 4294967295LL, 4294967297LL}},
    {"negative", {-2LL, -3LL, -7LL}},
    {"negative_more", {-8LL, -1000LL, -4294967296LL}},
    {"large", {9223372036854775807LL, 9223372036854775806LL, -9223372036854775807LL}},
    {"large_more", {-4611686018427387904LL, 1000000007LL, -65537LL}}};

}  // namespace

int main() {
  // The second turn repeats the first line for line: 25 numerators by 10 groups, 250 lines each
  // time.
  for (int turn = 0; turn < 2; ++turn) {
    for (int64_t a : numerators) {
      for (const group_s& group : groups) {
        std::printf("%s %" PRId64 ":", group.name, a);
        // Division truncates toward zero and the remainder takes the numerator's sign; 7 in
        // "small" gives "small 7: 1 7 0 2 3 1 3 2 1".
        for (int64_t d : group.divisors) std::printf(" %" PRId64 " %" PRId64 " %" PRId64, d, a / d, a % d);
        std::printf("\n");
      }
    }
  }
  int64_t sum = 0;
  for (int64_t j = -3000; j <= 4321; ++j) {
    const int64_t g = j * 7919, r = j % 10, q = j / -7;
    // For j = -7 the terms are -21, 1, -55, -9, 0, -1 and -7, adding -92.
    sum = sum + r * 3 + q + g / 1000 + g % 16 + j / 8 + j % -3 + j / 1;
  }
  std::printf("sum %" PRId64 "\n", sum);
  return 0;
}
