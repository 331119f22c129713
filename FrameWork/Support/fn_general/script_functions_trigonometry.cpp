// Trigonometry functions of the scripts: the circular functions in the
// script's angle mode (radians, degrees or gradians), their inverses, the
// hyperbolic functions and their inverses, and the angle conversions.
#include "FrameWork/Support/script/script.h"  // first: its log class before <cmath>
#include <cerrno>
#include <cmath>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script_call.h"

namespace {

// Computes the scripts' trigonometric and hyperbolic functions, each in two forms that share one
// calculation. A handler reads one float from the call record, passes it to a value function and
// stores the result; trigonometry_number_builtin gives the value function for a handler, so that
// the same number can be had without a call record. The shared state is the angle mode, a field in
// the script's run_flags that set_angle_mode writes. The circular functions read it before they
// calculate and the arc functions afterwards, while the hyperbolic functions and the two fixed
// conversions ignore it.
constexpr double DEGREES_TO_RADIANS = 0.017453292519943295;
// Pi over 200, as a full circle has 400 gradians: 100 gradians give about 1.5708.
constexpr double GRADIANS_TO_RADIANS = 0.015707963267948967;
constexpr double RADIANS_TO_DEGREES = 57.29577951308232;
// 200 over pi, the opposite of GRADIANS_TO_RADIANS: 1.5708 radians give about 100.
constexpr double RADIANS_TO_GRADIANS = 63.66197723675813;

// These values are stored in the mode field of run_flags and also returned to scripts by
// set_angle_mode, so renumbering them changes both. A field of 0 means radians.
enum : uint32_t { MODE_RADIANS = 0, MODE_DEGREES = 1, MODE_GRADIANS = 2 };

}  // namespace

// Converts in place, before a circular function is calculated. Any mode other than degrees or
// gradians leaves the value as radians. In degree mode 90 becomes about 1.5708.
int script::angle_mode_to_radians(double* value) {
  const uint32_t mode = (run_flags & RF_ANGLE_MODE_MASK) >> RF_ANGLE_MODE_SHIFT;
  if (mode == MODE_DEGREES) *value *= DEGREES_TO_RADIANS;
  if (mode == MODE_GRADIANS) *value *= GRADIANS_TO_RADIANS;
  return 0;
}

int script::radians_to_angle_mode(double* value) {
  const uint32_t mode = (run_flags & RF_ANGLE_MODE_MASK) >> RF_ANGLE_MODE_SHIFT;
  if (mode == MODE_DEGREES) *value *= RADIANS_TO_DEGREES;
  if (mode == MODE_GRADIANS) *value *= RADIANS_TO_GRADIANS;
  return 0;
}

// ---- Circular functions ----

namespace {

// Each kind's value of one float (the handler's, and the register
// machine's calls': script::number_builtin), then its handler.
// The arc functions report a float error before the result leaves radians.
template <double (*Function)(double)>
double arc_value(script& object, double x) {
  double value = Function(x);
  // An argument outside the domain, such as an arc sine of 2, makes the library return a NaN. It
  // is recorded as ERROR_OVERFLOW, as there is one code for all float errors here, and the value
  // is still returned to the script.
  if (script::is_float_error(value)) object.set_last_error(ERROR_OVERFLOW);
  object.radians_to_angle_mode(&value);
  return value;
}

// Function is a template argument, so each arc function gets its own instance and needs no pointer
// at run time. A negative result from reading the parameter goes back unchanged, before anything
// is calculated.
template <double (*Function)(double)>
int arc(script* owner, sp_call_s* call) {
  double x = 0;
  if (int result = owner->math_one_float(call, &x); result < 0) return result;
  return owner->set_return_value(call, arc_value<Function>(*owner, x));
}

// The angle is a copy, so converting it leaves the caller's number alone. No float error is looked
// for: the tangent of 90 degrees is a huge finite number, because pi/2 has no exact double.
template <double (*Function)(double)>
double circular_value(script& object, double angle) {
  object.angle_mode_to_radians(&angle);
  return Function(angle);
}

template <double (*Function)(double)>
int circular(script* owner, sp_call_s* call) {
  double angle = 0;
  if (int result = owner->math_one_float(call, &angle); result < 0) return result;
  return owner->set_return_value(call, circular_value<Function>(*owner, angle));
}

// The hyperbolic functions and their inverses ignore the angle mode and
// report float errors (a domain error gives a NaN, a pole an infinity).
template <double (*Function)(double)>
double hyperbolic_value(script& object, double x) {
  const double value = Function(x);
  if (script::is_float_error(value)) object.set_last_error(ERROR_OVERFLOW);
  return value;
}

template <double (*Function)(double)>
int hyperbolic(script* owner, sp_call_s* call) {
  double x = 0;
  if (int result = owner->math_one_float(call, &x); result < 0) return result;
  return owner->set_return_value(call, hyperbolic_value<Function>(*owner, x));
}

// The std functions are overloaded for several float types; each wrapper fixes the double form and
// has the one signature the templates accept.
double arc_cosine_of(double x) { return std::acos(x); }
double arc_sine_of(double x) { return std::asin(x); }
double arc_tangent_of(double x) { return std::atan(x); }
double cosine_of(double x) { return std::cos(x); }
double sine_of(double x) { return std::sin(x); }
double tangent_of(double x) { return std::tan(x); }
double cosh_of(double x) { return std::cosh(x); }
double acosh_of(double x) { return std::acosh(x); }
double asinh_of(double x) { return std::asinh(x); }
double atanh_of(double x) { return std::atanh(x); }

}  // namespace

// The addresses of these handlers are also the keys that trigonometry_number_builtin compares, so
// a handler and its row there must name the same wrapper.
int script::arc_cosine(sp_call_s* call) { return arc<arc_cosine_of>(this, call); }
int script::arc_sine(sp_call_s* call) { return arc<arc_sine_of>(this, call); }
int script::arc_tangent(sp_call_s* call) { return arc<arc_tangent_of>(this, call); }
int script::cosine(sp_call_s* call) { return circular<cosine_of>(this, call); }
int script::sine(sp_call_s* call) { return circular<sine_of>(this, call); }
int script::tangent(sp_call_s* call) { return circular<tangent_of>(this, call); }

namespace {

// The unused script parameter gives these the same signature as the other value functions. The
// angle mode plays no part: 180 always gives about 3.1416.
double degrees_to_radians_of(script&, double x) { return x * DEGREES_TO_RADIANS; }
double radians_to_degrees_of(script&, double x) { return x * RADIANS_TO_DEGREES; }

double hyperbolic_sine_of(script& object, double x) {
  // Library functions set errno on failure but never put it back to 0, so an old value would
  // otherwise be taken for an error of this call.
  errno = 0;
  const double value = std::sinh(x);
  // errno is passed on at once, before another library call can change it. There is no call record
  // at this level, hence the null.
  object.math_errno_result(nullptr, errno);
  // The hyperbolic sine grows exponentially: 1000 already exceeds the range of a double and gives
  // an infinity.
  if (script::is_float_error(value)) object.set_last_error(ERROR_OVERFLOW);
  return value;
}

// The result stays between -1 and 1 for every number, so there is no overflow to report.
double hyperbolic_tangent_of(script&, double x) { return std::tanh(x); }

}  // namespace

int script::degrees_to_radians(sp_call_s* call) {
  double x = 0;
  if (int result = math_one_float(call, &x); result < 0) return result;
  return set_return_value(call, degrees_to_radians_of(*this, x));
}

int script::radians_to_degrees(sp_call_s* call) {
  double x = 0;
  if (int result = math_one_float(call, &x); result < 0) return result;
  return set_return_value(call, radians_to_degrees_of(*this, x));
}

// ---- Hyperbolic functions ----

int script::hyperbolic_cosine(sp_call_s* call) { return hyperbolic<cosh_of>(this, call); }
// Real results need an argument of at least 1; 0.5 gives a NaN.
int script::inverse_hyperbolic_cosine(sp_call_s* call) { return hyperbolic<acosh_of>(this, call); }
int script::inverse_hyperbolic_sine(sp_call_s* call) { return hyperbolic<asinh_of>(this, call); }
// Defined between -1 and 1: the two ends give infinities and anything beyond them a NaN.
int script::inverse_hyperbolic_tangent(sp_call_s* call) { return hyperbolic<atanh_of>(this, call); }

int script::hyperbolic_sine(sp_call_s* call) {
  double x = 0;
  if (int result = math_one_float(call, &x); result < 0) return result;
  return set_return_value(call, hyperbolic_sine_of(*this, x));
}

int script::hyperbolic_tangent(sp_call_s* call) {
  double x = 0;
  if (int result = math_one_float(call, &x); result < 0) return result;
  return set_return_value(call, hyperbolic_tangent_of(*this, x));
}

// Finds the value function by comparing handler addresses, so a new one-float function needs a row
// here as well as its handler. A handler without a row, such as set_angle_mode, gives an empty
// record.
script::number_builtin_s script::trigonometry_number_builtin(builtin_handler handler) {
  static const struct {
    builtin_handler handler;
    number_value_f value;
  } ways[] = {{&script::arc_cosine, &arc_value<arc_cosine_of>},
              {&script::arc_sine, &arc_value<arc_sine_of>},
              {&script::arc_tangent, &arc_value<arc_tangent_of>},
              {&script::cosine, &circular_value<cosine_of>},
              {&script::sine, &circular_value<sine_of>},
              {&script::tangent, &circular_value<tangent_of>},
              {&script::degrees_to_radians, &degrees_to_radians_of},
              {&script::radians_to_degrees, &radians_to_degrees_of},
              {&script::hyperbolic_cosine, &hyperbolic_value<cosh_of>},
              {&script::inverse_hyperbolic_cosine, &hyperbolic_value<acosh_of>},
              {&script::inverse_hyperbolic_sine, &hyperbolic_value<asinh_of>},
              {&script::inverse_hyperbolic_tangent, &hyperbolic_value<atanh_of>},
              {&script::hyperbolic_sine, &hyperbolic_sine_of},
              {&script::hyperbolic_tangent, &hyperbolic_tangent_of}};
  for (const auto& way : ways)
    if (way.handler == handler) return {way.value, 1};
  return {};
}

// ---- Angle mode ----

int script::set_angle_mode(sp_call_s* call) {
  int n = 0, mode = 0;
  if (int result = get_parameter(call, &n, &mode); result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  uint32_t chosen;
  switch (mode) {
    case 0:
    // 3 is a second way to ask for radians. It is stored as 0, so the next call reports 0 as the
    // previous mode.
    case 3: chosen = MODE_RADIANS; break;
    case 1: chosen = MODE_DEGREES; break;
    case 2: chosen = MODE_GRADIANS; break;
    default:
      // Leaves before run_flags is touched, so a bad mode keeps the one in force.
      set_last_error(ERROR_RANGE);
      return set_return_code_value(call, ERROR_RANGE);
  }
  // Read before the field is overwritten. The script can pass the result back to restore its mode:
  // 1 returned here means degrees, and 1 sets degrees again.
  const uint32_t previous = (run_flags & RF_ANGLE_MODE_MASK) >> RF_ANGLE_MODE_SHIFT;
  // The field is cleared first, as OR alone would mix the modes: 1 over 2 would give 3. The other
  // run flags stay as they are.
  run_flags = (run_flags & ~RF_ANGLE_MODE_MASK) | (chosen << RF_ANGLE_MODE_SHIFT);
  return set_return_value(call, previous);
}
