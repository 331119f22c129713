// Math functions of the scripts: absolute values, rounding, powers,
// logarithms, roots, extremes, signs, the constants NaN and pi, the
// run-time's pseudo-random numbers and the tests for finite values.
#include "FrameWork/Support/script/script.h"  // first: its log class before <cmath>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/fn_general/script_general.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_call_table.h"

// The errno reports of SquareRoot, Hypotenuse and HyperbolicSine need the
// mathematics library to set errno.
#if defined(__FAST_MATH__) || defined(__NO_MATH_ERRNO__)
#error "the math functions need errno from the mathematics library (no -ffast-math, no -fno-math-errno)"
#endif

namespace {

// Sign bit, all exponent bits and the top mantissa bit are set, which makes a negative quiet NaN.
// It is kept as an integer so that it can be copied and compared bit for bit.
constexpr uint64_t INDEFINITE_NAN_BITS = 0xFFF8000000000000ull;
constexpr double PI = 3.141592653589793;
// Longest part of a text that Sign looks at; characters after it are ignored.
constexpr int SIGN_TEXT_LIMIT = 127;
// Last error that sk_round sets for a mode outside 0 to 3.
constexpr int ROUND_BAD_MODE = ERROR_PARAMETER | 3;

// The classic C run-time generator, one for the process: x * 214013 +
// 2531011, bits 16 to 30 out, seed 1 until a script seeds it.
struct random_generator {
  // Guards state, because the one generator is shared and a step both reads and writes it.
  std::mutex lock;
  uint32_t state = 1;

  int next() {
    std::lock_guard<std::mutex> hold(lock);
    // The product wraps at 32 bits, which the unsigned type makes well defined and the sequence
    // depends on. From state 1 the new state is 2745024, whose bits 16 to 30 give 41 as the first
    // number.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
  // The same seed repeats the same sequence. As the state belongs to the process, seeding in one
  // script also changes what other scripts draw next.
  void seed(uint32_t value) {
    std::lock_guard<std::mutex> hold(lock);
    state = value;
  }
};

// The local static is built on first use, and the language guarantees that this happens once even
// when threads arrive together.
random_generator& generator() {
  static random_generator shared;
  return shared;
}

// The form feed is accepted in front of a number but not behind it: a form feed before 5 is
// skipped, while one after 5 stays in the text and gives ERROR_SYNTAX.
bool is_blank_lead(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\b'; }
bool is_blank_tail(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\b'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A numeric text of Sign: 0 with *value, or ERROR_SYNTAX / ERROR_OVERFLOW.
int sign_text_value(const char* source, double* value) {
  // The copy is bounded first and trimmed afterwards, so blanks count towards the limit.
  std::string text(source, strnlen(source, SIGN_TEXT_LIMIT));
  while (!text.empty() && is_blank_tail(text.back())) text.pop_back();
  size_t start = 0;
  while (start < text.size() && is_blank_lead(text[start])) ++start;
  text.erase(0, start);
  // Only a minus is taken as a sign. A leading plus reaches the loop below as an ordinary
  // character and gives ERROR_SYNTAX, as does the exponent in 1e5.
  const bool negative = !text.empty() && text[0] == '-';
  const size_t first = negative ? 1 : 0;
  int digits = 0, points = 0;
  for (size_t i = first; i < text.size(); ++i) {
    if (is_digit(text[i]))
      ++digits;
    else if (text[i] == '.')
      ++points;
    else
      return ERROR_SYNTAX;
  }
  // At least one digit is needed, so an empty text, a lone minus and a lone point fail. Both "5."
  // and ".5" pass, and "1.2.3" has one point too many.
  if (digits == 0 || points > 1) return ERROR_SYNTAX;
  // A text with a point skips the 32-bit limits below: 3000000000 is an overflow, but 3000000000.0
  // is accepted.
  if (points == 1) {
    *value = std::strtod(text.c_str(), nullptr);
    return 0;
  }
  int64_t whole = 0;
  for (size_t i = first; i < text.size(); ++i) {
    whole = whole * 10 + (text[i] - '0');
    // Testing after every digit keeps the sum far from the 64-bit limit, however many digits
    // follow. The bound is one above the largest int so that the digits of -2147483648 get through
    // before the sign is applied.
    if (whole > 2147483648LL) return ERROR_OVERFLOW;
  }
  if (negative) whole = -whole;
  // With the sign known, the exact range decides: -2147483648 passes and 2147483648 is refused.
  if (whole > 2147483647LL || whole < -2147483648LL) return ERROR_OVERFLOW;
  *value = static_cast<double>(whole);
  return 0;
}

// Works on the double itself, so fractions keep their sign: 0.5 gives 1 and -0.5 gives -1, where a
// conversion to int would give 0. Negative zero compares equal to 0 and gives 0.
int sign_of(double value) { return value > 0 ? 1 : (value == 0 ? 0 : -1); }

}  // namespace

// ---- Shared steps ----

void script::nan(double* value) {
  // The bits are copied, not computed, so the result is exactly the pattern that is_float_ind
  // recognises. A null pointer is ignored.
  if (value != nullptr) std::memcpy(value, &INDEFINITE_NAN_BITS, sizeof *value);
}

// Bits are compared because a NaN is unequal even to itself. A NaN with any other pattern gives 0
// here.
int script::is_float_ind(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits == INDEFINITE_NAN_BITS ? 1 : 0;
}

int script::is_float_inf(double value) { return std::isinf(value) ? 1 : 0; }

// Any NaN counts, not only the indefinite one: the library here makes
// others as well.
int script::is_float_error(double value) { return std::isnan(value) || std::isinf(value) ? 1 : 0; }

// An integer is converted exactly: 16,777,217 stays 16,777,217.
int script::math_float_parameter(sp_call_s* call, int* n, double* value) { return get_parameter(call, n, value); }

// Shared start of the handlers that take exactly one float. A failed conversion returns its own
// error, and anything after the first parameter gives SP_ERROR_EXTRA.
int script::math_one_float(sp_call_s* call, double* value) {
  int n = 0;
  if (int result = math_float_parameter(call, &n, value); result < 0) return result;
  return check_last_parameter(call, n) < 0 ? SP_ERROR_EXTRA : 0;
}

// The value is returned to the script even when it is infinite or NaN; report only decides whether
// the last error is set as well.
int script::math_float_result(sp_call_s* call, double value, bool report) {
  if (report && is_float_error(value)) set_last_error(ERROR_OVERFLOW);
  return set_return_value(call, value);
}

// errno after a computation becomes the last error with the soft-error bit.
int script::math_errno_result(sp_call_s*, int error) {
  // The top bit is the soft-error mark: an errno of 34 becomes 0x80000022. When error is 0 the
  // last error is left as it was.
  if (error != 0) set_last_error(static_cast<int>(0x80000000u | static_cast<uint32_t>(error)));
  return 0;
}

// ---- Functions ----

int script::absolute(sp_call_s* call) {
  int n = 0;
  // The type is read before any conversion because integers and floats take separate paths, and a
  // date has to be refused before it could be taken as a number.
  const uint32_t type = get_parameter_base_type(call, 0);
  if (type == VP_BASE_DATE) {
    set_parameter_error(0, "%s", "must be compatible integer (long)");
    return SP_ERROR_TYPE;
  }
  if (type == VP_BASE_INTEGER) {
    // The integer is used directly and never passes through a double, which could not hold every
    // 64-bit value: 9007199254740993 would lose its last unit. As n has not moved on this path,
    // the surplus check names position 1 itself.
    const int64_t value = call->parameter[0].integer_value;
    if (check_last_parameter(call, 1) < 0) return SP_ERROR_EXTRA;
    // The most negative value has no positive twin and stays as it is.
    return set_return_value(call, value < 0 && value != INT64_MIN ? -value : value);
  }
  double value = 0;
  if (int result = math_float_parameter(call, &n, &value); result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, std::fabs(value));
}

// The values of the built-ins of one float that give a float, each with
// the last error it sets: the handlers' and the register machine's calls'
// (number_builtin).
namespace {

// Takes a script object it does not need, because all functions in the table of number_builtin
// share one signature.
double ceiling_of(script&, double x) { return std::ceil(x); }
double floor_of(script&, double x) { return std::floor(x); }

double exponential_of(script& object, double x) {
  const double value = std::exp(x);
  // The test covers NaN as well as infinity, so a NaN passed in also sets ERROR_OVERFLOW. An x of
  // 710 is already too large for a double and gives infinity.
  if (script::is_float_error(value)) object.set_last_error(ERROR_OVERFLOW);
  return value;
}

double square_root_of(script& object, double x) {
  // The library sets errno on failure but does not clear it on success. Without this line an error
  // left by an earlier call would be reported as this one's.
  errno = 0;
  const double value = std::sqrt(x);
  // The call may be null here because math_errno_result does not use it.
  object.math_errno_result(nullptr, errno);
  return value;
}

double pi_of(script&, double) { return PI; }

double nan_of(script&, double) {
  double value = 0;
  script::nan(&value);
  return value;
}

}  // namespace

// Lets a caller compute a built-in directly from a double, without a call record. It goes from
// code to handler and from handler to function, so the code table stays the one place that ties
// codes to built-ins.
script::number_builtin_s script::number_builtin(uint32_t code) {
  sl_general_handler handler = nullptr;
  // A code outside the general group, or one without a handler, gives an empty entry.
  if ((code & SL_CODE_GROUP_MASK) != SL_GROUP_GENERAL || !sl_general::find(code, &handler) || handler == nullptr)
    return {};
  // The number beside each function is 1 where it reads x and 0 for pi and nan, whose handlers
  // accept no parameter. The type of the handler field also picks the right overload of
  // script::nan, which exists as a handler and as a helper on a double.
  static const struct {
    builtin_handler handler;
    number_builtin_s way;
  } ways[] = {{&script::ceiling, {&ceiling_of, 1}},
              {&script::floor, {&floor_of, 1}},
              {&script::exponential, {&exponential_of, 1}},
              {&script::square_root, {&square_root_of, 1}},
              {&script::pi, {&pi_of, 0}},
              {&script::nan, {&nan_of, 0}}};
  for (const auto& way : ways)
    if (way.handler == handler) return way.way;
  // Handlers that are not in this table are passed on to the trigonometric functions.
  return trigonometry_number_builtin(handler);
}

int script::ceiling(sp_call_s* call) {
  double x = 0;
  if (int result = math_one_float(call, &x); result < 0) return result;
  // The handler uses the same function that number_builtin hands out, so both ways of calling give
  // the same value. A change belongs in ceiling_of, not here.
  return set_return_value(call, ceiling_of(*this, x));
}

int script::floor(sp_call_s* call) {
  double x = 0;
  if (int result = math_one_float(call, &x); result < 0) return result;
  return set_return_value(call, floor_of(*this, x));
}

int script::exponential(sp_call_s* call) {
  double x = 0;
  if (int result = math_one_float(call, &x); result < 0) return result;
  return set_return_value(call, exponential_of(*this, x));
}

int script::is_finite(sp_call_s* call) {
  double x = 0;
  if (int result = math_one_float(call, &x); result < 0) return result;
  // Infinity and NaN both give 0, whereas is_nan below gives 1 for NaN alone.
  return set_return_value(call, is_float_error(x) ? 0 : 1);
}

int script::is_nan(sp_call_s* call) {
  double x = 0;
  if (int result = math_one_float(call, &x); result < 0) return result;
  return set_return_value(call, std::isnan(x) ? 1 : 0);
}

int script::sk_log(sp_call_s* call) {
  int n = 0, base = 0;
  double x = 0;
  if (int result = math_float_parameter(call, &n, &x); result < 0) return result;
  if (int result = get_optional_parameter(call, &n, &base); result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // Base 0, the value when none is given, means the natural logarithm, and 10 the decimal one. Any
  // other base sets the last error but still returns a value, positive infinity, so the call
  // itself does not fail.
  if (base != 0 && base != 10) {
    set_last_error(ERROR_RANGE);
    return set_return_value(call, HUGE_VAL);
  }
  const double value = base == 10 ? std::log10(x) : std::log(x);
  // HUGE_VAL is positive infinity, which a logarithm reaches only when x is itself infinite.
  if (value == HUGE_VAL) set_last_error(ERROR_OVERFLOW);
  return set_return_value(call, value);
}

int script::math_min_max(sp_call_s* call, bool larger) {
  // The first parameter alone chooses the path. If it is an integer the second must be one too, so
  // 1 with 2.5 is refused; if it is a float the second is converted, so 2.5 with 1 works.
  const uint32_t type = get_parameter_base_type(call, 0);
  if (type == VP_BASE_DATE) {
    set_parameter_error(0, "%s", "must be compatible integer (long)");
    return SP_ERROR_TYPE;
  }
  int n = 0;
  if (type == VP_BASE_INTEGER) {
    int64_t a = 0, b = 0;
    if (int result = get_parameter(call, &n, &a); result < 0) return result;
    // A missing second parameter is told apart from one of the wrong type, so each gets its own
    // message and error code.
    if (get_parameter_base_type(call, n) == SP_TYPE_END) {
      set_parameter_error(n, "%s", "expected int value");
      return SP_ERROR_MISSING;
    }
    if (get_parameter_base_type(call, n) != VP_BASE_INTEGER) {
      set_parameter_error(n, "%s", "must be compatible integer (long)");
      return SP_ERROR_TYPE;
    }
    // The type was checked just above, so the field can be read directly. That read does not move
    // n, hence the increment before the surplus check.
    b = call->parameter[n++].integer_value;
    if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
    return set_return_value(call, larger ? (a > b ? a : b) : (a < b ? a : b));
  }
  double a = 0, b = 0;
  if (int result = math_float_parameter(call, &n, &a); result < 0) return result;
  if (int result = math_float_parameter(call, &n, &b); result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // A NaN on either side gives b.
  return set_return_value(call, larger ? (a > b ? a : b) : (a < b ? a : b));
}

int script::sk_max(sp_call_s* call) { return math_min_max(call, true); }

int script::sk_min(sp_call_s* call) { return math_min_max(call, false); }

int script::nan(sp_call_s* call) {
  // Position 0 means that even a first parameter is one too many.
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, nan_of(*this, 0));
}

int script::pi(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, pi_of(*this, 0));
}

int script::power(sp_call_s* call) {
  int n = 0;
  double x = 0, y = 0;
  if (int result = math_float_parameter(call, &n, &x); result < 0) return result;
  if (int result = math_float_parameter(call, &n, &y); result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  const double value = std::pow(x, y);
  // An overflow such as 10 to the power 309 sets the last error, and the infinite value is still
  // returned.
  if (value == HUGE_VAL) set_last_error(ERROR_OVERFLOW);
  return set_return_value(call, value);
}

int script::random(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  // The result lies between 0 and 32767.
  return set_return_value(call, generator().next());
}

int script::seed_random(sp_call_s* call) {
  int n = 0, seed = 0;
  if (int result = get_parameter(call, &n, &seed); result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // A negative seed is taken by its bits: -1 becomes 4294967295.
  generator().seed(static_cast<uint32_t>(seed));
  return set_return_value(call, 0u);
}

int script::sign(sp_call_s* call) {
  const uint32_t type = get_parameter_base_type(call, 0);
  // A call without parameters is let through here, so that the default case below can report it as
  // missing instead of as surplus.
  if (check_last_parameter(call, 1) < 0 && type != SP_TYPE_END) return SP_ERROR_EXTRA;
  switch (type) {
    case VP_BASE_INTEGER: {
      int n = 0, value = 0;
      if (int result = get_parameter(call, &n, &value); result < 0) return result;
      return set_return_value(call, sign_of(value));
    }
    // The float is judged as it is; reading it as an int first would turn 0.5 into 0.
    case VP_BASE_FLOAT: return set_return_value(call, sign_of(call->parameter[0].float_value));
    case VP_BASE_DATE:
      set_parameter_error(0, "%s", "must be compatible integer (int)");
      return SP_ERROR_TYPE;
    case VP_BASE_ASTRING: {
      int n = 0, error = 0;
      const char* text = get_parameter_as_astring(call, &n, &error);
      if (error < 0) return error;
      double value = 0;
      const int result = sign_text_value(text, &value);
      if (result < 0) {
        // The code is set first and the readable text after it. The script function then returns
        // the code as its value.
        set_last_error(result);
        set_last_error("%s", "Invalid numeric format");
        return set_return_code_value(call, result);
      }
      return set_return_value(call, sign_of(value));
    }
    default:
      set_parameter_error(0, "%s", "expected int, float or numeric string value");
      return SP_ERROR_MISSING;
  }
}

int script::square_root(sp_call_s* call) {
  double x = 0;
  if (int result = math_one_float(call, &x); result < 0) return result;
  // A negative x gives a NaN, and the errno of the library becomes the last error.
  return set_return_value(call, square_root_of(*this, x));
}

int script::hypotenuse(sp_call_s* call) {
  int n = 0;
  double a = 0, b = 0;
  if (int result = math_float_parameter(call, &n, &a); result < 0) return result;
  if (int result = math_float_parameter(call, &n, &b); result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // Cleared for the same reason as in square_root_of, so that only an error of this computation is
  // reported.
  errno = 0;
  const double value = std::hypot(a, b);
  // The errno report comes first and the overflow report of math_float_result second, so an
  // infinite or NaN result ends with ERROR_OVERFLOW set.
  math_errno_result(call, errno);
  return math_float_result(call, value, true);
}

// Scales x so that the wanted unit becomes 1, rounds to a whole number and scales back. With x
// 3.14159 and places -2 this gives 314.159, then 314, then 3.14; with x 1250 and places 2 it gives
// 12.5, then 13, then 1300.
int script::sk_round(sp_call_s* call) {
  int n = 0, places = 0, mode = 0;
  double x = 0;
  if (int result = math_float_parameter(call, &n, &x); result < 0) return result;
  if (int result = get_optional_parameter(call, &n, &places); result < 0) return result;
  if (int result = get_optional_parameter(call, &n, &mode); result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // The places are the power of ten of the unit: -2 hundredths, 2 hundreds.
  const double scaled = x * std::pow(10.0, -places);
  double whole = 0;
  // Mode 0 rounds halves away from zero, 2.5 to 3 and -2.5 to -3, whatever rounding direction is
  // set.
  if (mode == 0) {
    whole = std::round(scaled);
  } else if (mode >= 1 && mode <= 3) {
    // Modes 1 to 3 are up, down and towards zero, stored from index 0. A scaled value of -2.5
    // gives -2, -3 and -2 in turn.
    static const int directions[] = {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    // The rounding direction belongs to the whole thread, so it is saved and put back; otherwise
    // later floating-point work would round the same way. std::rint is used because it follows
    // this setting, which std::round does not.
    const int saved = std::fegetround();
    std::fesetround(directions[mode - 1]);
    whole = std::rint(scaled);
    std::fesetround(saved);
  } else {
    // An unknown mode sets the last error and returns 0.0 as an ordinary value.
    set_last_error(ROUND_BAD_MODE);
    return set_return_value(call, 0.0);
  }
  double value = whole * std::pow(10.0, places);
  // Scaling back can exceed the range of a double: 1.7e308 with places 308 rounds to 2, and 2e308
  // is infinite. The script then gets 0.0 together with ERROR_OVERFLOW.
  if (value == HUGE_VAL) {
    set_last_error(ERROR_OVERFLOW);
    value = 0.0;
  }
  return set_return_value(call, value);
}
