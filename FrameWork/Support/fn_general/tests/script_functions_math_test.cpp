// Math and trigonometry functions of the scripts: results and the last
// errors they leave, integers as exact floats, Sign's numeric texts, the
// generator's sequence and the angle mode.
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"  // first: its log class before <cmath>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

class math_test : public functions_test {
 public:
  // Reads the float member without checking the result type, so it makes sense only after a
  // function that answers with a float.
  double floating() const { return call->result.float_result; }
  // A handler on one float argument.
  double of(handler h, double x) {
    start().real(x);
    EXPECT_EQ(run(h), 0);
    return floating();
  }
};

// A NaN is not equal even to itself, so two of them are matched apart. Equal infinities need a ==
// b, because their difference is a NaN and would fail the tolerance test.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b || std::fabs(a - b) < 1e-12; }

TEST_F(math_test, OneFloatFunctionsAndTheirErrorReports) {
  const double inf = HUGE_VAL, nan = std::nan("");
  // Overflow and arguments outside the domain are no faults of the call: the function answers with
  // infinity or NaN and leaves a code as last error. The square root has a code of its own.
  struct row {
    const char* what;
    handler h;
    double x, result;
    uint32_t error;
  } rows[] = {
      {"ceiling", &script::ceiling, 2.1, 3, 0},
      {"floor", &script::floor, -2.1, -3, 0},
      {"exp overflow", &script::exponential, 1000, inf, 0x83000000},
      {"exp", &script::exponential, 0, 1, 0},
      {"sqrt of -1", &script::square_root, -1, nan, 0x80000021},
      {"sqrt", &script::square_root, 9, 3, 0},
      {"cosh", &script::hyperbolic_cosine, 0, 1, 0},
      {"acosh", &script::inverse_hyperbolic_cosine, 1, 0, 0},
      {"acosh below 1", &script::inverse_hyperbolic_cosine, 0.5, nan, 0x83000000},
      {"asinh", &script::inverse_hyperbolic_sine, std::sinh(2.0), 2, 0},
      {"atanh", &script::inverse_hyperbolic_tangent, std::tanh(0.5), 0.5, 0},
      {"atanh of 1", &script::inverse_hyperbolic_tangent, 1, inf, 0x83000000},
      {"sinh overflow", &script::hyperbolic_sine, 1000, inf, 0x83000000},
      {"tanh never reports", &script::hyperbolic_tangent, 1000, 1, 0},
      {"acos of 2", &script::arc_cosine, 2, nan, 0x83000000},
      {"degrees", &script::radians_to_degrees, M_PI, 180, 0},
      {"radians", &script::degrees_to_radians, 180, M_PI, 0},
  };
  for (const row& r : rows) {
    // Cleared for each row, so an expected 0 proves that this call reported nothing and did not
    // just follow a quiet row.
    s.clear_last_error();
    EXPECT_TRUE(same(of(r.h, r.x), r.result)) << r.what << " gave " << floating();
    EXPECT_EQ(last_error(), r.error) << r.what;
  }
}

TEST_F(math_test, IntegersArriveAsExactFloats) {
  // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold; a detour through one
  // would give 16777216.
  start().integer(16777217);
  ASSERT_EQ(run(&script::ceiling), 0);
  EXPECT_EQ(floating(), 16777217.0);
  // 2^53 + 1 does not fit a double either, so this result is exact only if both values are
  // compared as integers.
  start().integer((int64_t(1) << 53) + 1).integer(0);
  ASSERT_EQ(run(&script::sk_max), 0);
  EXPECT_EQ(number(), (int64_t(1) << 53) + 1) << "two ints stay ints";
}

TEST_F(math_test, FloatTests) {
  double indefinite = 0;
  script::nan(&indefinite);
  uint64_t bits = 0;
  // The bits are compared because == is false for any NaN. The expected pattern is a quiet NaN
  // with the sign bit set.
  std::memcpy(&bits, &indefinite, sizeof bits);
  EXPECT_EQ(bits, 0xFFF8000000000000ull);
  struct row {
    double x;
    int finite, is_nan;
  } rows[] = {{1.0, 1, 0}, {indefinite, 0, 1}, {std::nan(""), 0, 1}, {HUGE_VAL, 0, 0}, {-HUGE_VAL, 0, 0}};
  // The infinities are the rows that need both functions: they are neither finite nor NaN, so each
  // answers 0.
  for (const row& r : rows) {
    start().real(r.x).run(&script::is_finite);
    EXPECT_EQ(number(), r.finite) << r.x;
    start().real(r.x).run(&script::is_nan);
    EXPECT_EQ(number(), r.is_nan) << r.x;
  }
}

TEST_F(math_test, Rounding) {
  // Positive places count to the left of the point: 2 makes 1234.567 into 1200, while -2 keeps two
  // decimals and gives 1234.57. Without a mode a half goes away from zero, -2.5 to -3. Mode 1
  // takes 2.1 up to 3 and mode 2 takes -2.1 down to -3. Mode 4 is refused, and 1e300 scaled by
  // 10^10 no longer fits a double; both answer 0 with a code.
  struct row {
    double x;
    int places, mode;  // -1: not given
    double result;
    uint32_t error;
  } rows[] = {
      {1234.567, -2, -1, 1234.57, 0}, {1234.567, 2, -1, 1200, 0}, {-2.5, -1, -1, -3, 0}, {-2.5, 0, 3, -2, 0},
      {2.1, 0, 1, 3, 0},              {-2.1, 0, 2, -3, 0},        {7, 0, 4, 0, 0xC6000003}, {1e300, -10, 0, 0, 0x83000000},
  };
  for (const row& r : rows) {
    start().real(r.x);
    // Parameters go by position, so a row that leaves out the places must leave out the mode too,
    // or the mode would be read as places.
    if (r.places != -1) integer(r.places);
    if (r.mode != -1) integer(r.mode);
    s.clear_last_error();
    ASSERT_EQ(run(&script::sk_round), 0);
    EXPECT_NEAR(floating(), r.result, 1e-9) << r.x << " " << r.places << " " << r.mode;
    EXPECT_EQ(last_error(), r.error) << r.x << " " << r.places << " " << r.mode;
  }
}

TEST_F(math_test, LogarithmsAndPowers) {
  start().real(100).integer(10).run(&script::sk_log);
  EXPECT_EQ(floating(), 2);
  // Base 10 works above, but base 2 is out of range and answers infinity with a code.
  start().real(8).integer(2).run(&script::sk_log);
  EXPECT_EQ(floating(), HUGE_VAL);
  EXPECT_EQ(last_error(), 0x87000000u);
  s.clear_last_error();
  // Without a base the logarithm is the natural one, so e gives 1.
  start().real(std::exp(1.0)).run(&script::sk_log);
  EXPECT_NEAR(floating(), 1, 1e-15);
  EXPECT_EQ(last_error(), 0u);
  // 10^400 is beyond the largest double, about 1.8e308.
  start().real(10).real(400).run(&script::power);
  EXPECT_EQ(floating(), HUGE_VAL);
  EXPECT_EQ(last_error(), 0x83000000u);
  s.clear_last_error();
  start().real(3).real(4).run(&script::hypotenuse);
  EXPECT_EQ(floating(), 5);
  EXPECT_EQ(last_error(), 0u);
}

TEST_F(math_test, ExtremesAndAbsolute) {
  start().real(4.5).integer(3).run(&script::sk_max);
  EXPECT_EQ(floating(), 4.5);
  start().real(std::nan("")).real(2).run(&script::sk_min);
  EXPECT_EQ(floating(), 2) << "a NaN in a gives b";
  // The first parameter fixes the type. After a float an integer is accepted and widened, as
  // above, but after an integer a float is a type fault.
  EXPECT_EQ(start().integer(3).real(4.5).run(&script::sk_max), SP_ERROR_TYPE);
  EXPECT_STREQ(s.extended_error_text, "Parameter 2, must be compatible integer (long).");
  EXPECT_EQ(start().integer(3).run(&script::sk_min), SP_ERROR_MISSING);
  start().integer(-5).run(&script::absolute);
  EXPECT_EQ(number(), 5);
  // The positive counterpart of INT64_MIN does not fit 64 bits, so the value comes back unchanged
  // and still negative.
  start().integer(INT64_MIN).run(&script::absolute);
  EXPECT_EQ(number(), INT64_MIN);
  start().real(-0.0).run(&script::absolute);
  // -0.0 compares equal to 0.0, so only the sign bit shows that the minus was dropped.
  EXPECT_FALSE(std::signbit(floating()));
}

TEST_F(math_test, SignOfNumbersAndNumericTexts) {
  // White space around the number is skipped, form feed included. A minus is accepted but a plus
  // is not, and a lone minus or point is no number. The range is that of 32 bits: -2147483648
  // passes, 2147483648 is refused. A failure comes back in the same result as the sign, as a
  // positive number.
  struct row {
    std::string text;
    int64_t result;  // the sign, or the code as a dword
    bool failed;
  } rows[] = {
      {" \t-12\r\n ", -1, false}, {"0.0", 0, false},           {"-2147483648", -1, false},
      {"1.2.3", 0x84000000, true}, {"2147483648", 0x83000000, true}, {"-", 0x84000000, true},
      {".", 0x84000000, true},     {"+5", 0x84000000, true},     {std::string(200, '7'), 0x83000000, true},
      {"\f7", 1, false},
  };
  for (const row& r : rows) {
    s.clear_last_error();
    start().astring(r.text);
    ASSERT_EQ(run(&script::sign), 0) << r.text;
    EXPECT_EQ(number(), r.result) << r.text;
    EXPECT_STREQ(s.last_error_text, r.failed ? "Invalid numeric format" : "") << r.text;
  }
  // A NaN is neither above zero nor equal to it, and the answer is -1.
  start().real(std::nan("")).run(&script::sign);
  EXPECT_EQ(number(), -1);
  start().integer(0x100000000).run(&script::sign);
  EXPECT_EQ(number(), 0) << "the low 32 bits";
  EXPECT_EQ(start().run(&script::sign), SP_ERROR_MISSING);
  EXPECT_STREQ(s.extended_error_text, "Parameter 1, expected int, float or numeric string value.");
}

TEST_F(math_test, GeneratorRepeatsTheClassicSequence) {
  // Seeding first makes the sequence independent of earlier tests. The three numbers are those
  // that rand() of the Microsoft C runtime gives after srand(1).
  start().integer(1).run(&script::seed_random);
  int got[3];
  for (int& value : got) {
    start().run(&script::random);
    value = static_cast<int>(number());
  }
  EXPECT_EQ(got[0], 41);
  EXPECT_EQ(got[1], 18467);
  EXPECT_EQ(got[2], 6334);
}

TEST_F(math_test, AngleMode) {
  // A call answers with the mode in force before it, so the rows depend on their order: 3 answers
  // 2 because the refused 5 changed nothing. The last row answers 0, so mode 3 is not reported as
  // 3.
  struct row {
    int mode;
    uint32_t result;
  } steps[] = {{1, 0}, {2, 1}, {5, 0x87000000}, {3, 2}, {0, 0}};
  for (const row& r : steps) {
    start().integer(r.mode).run(&script::set_angle_mode);
    EXPECT_EQ(code(), r.result) << r.mode;
  }
  // The mode applies to angles going in and coming out. In mode 1 a right angle is 90; in mode 2
  // it is 100, so the cosine of 200, a half turn, is -1.
  start().integer(1).run(&script::set_angle_mode);
  EXPECT_NEAR(of(&script::sine, 90), 1, 1e-15);
  EXPECT_NEAR(of(&script::arc_cosine, 0), 90, 1e-12);
  EXPECT_NEAR(of(&script::degrees_to_radians, 180), M_PI, 1e-15) << "in every mode";
  start().integer(2).run(&script::set_angle_mode);
  EXPECT_NEAR(of(&script::cosine, 200), -1, 1e-15);
  EXPECT_NEAR(of(&script::arc_sine, 1), 100, 1e-12);
}

}  // namespace
