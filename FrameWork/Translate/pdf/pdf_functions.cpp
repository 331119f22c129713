// PDF functions: loading a function object into its record and evaluating
// sampled, exponential, stitching and PostScript calculator functions.
// Every evaluation reads its arrays from the object store again; only the
// data of the function stream evaluated last is kept.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// Element `n` of an array entry as a number; false when it is missing or
// of another kind.
bool element_number(pdf_to_objects* store, int array, int n, double* out) {
  int value = -1;
  if (array <= 0 || store->get_array_value(array, n, &value) < 0 || value <= 0) return false;
  return store->get_number_obj_value_auto(value, out) >= 0;
}

// An absent array counts as empty, so length checks on optional entries need no separate test.
int element_count(pdf_to_objects* store, int array) { return array > 0 ? store->obj(array)->child_count : 0; }

// NaN becomes the lower limit, so a failed calculation still gives a value within the limits.
// Unlike std::clamp, this accepts limits in the wrong order: 5 held between 10 and 0 gives 10.
double limited(double v, double low, double high) {
  if (std::isnan(v)) return low;
  return v < low ? low : v > high ? high : v;
}

// Limits outputs to a Range of 2n numbers; a shorter Range limits nothing.
void apply_range(pdf_to_objects* store, int range, int n, double* outputs) {
  if (range <= 0 || element_count(store, range) < 2 * n) return;
  for (int k = 0; k < n; k++) {
    double low = 0, high = 0;
    // An unreadable limit ends the work. Outputs before it have been limited, and the rest stay as
    // computed.
    if (!element_number(store, range, 2 * k, &low) || !element_number(store, range, 2 * k + 1, &high)) return;
    outputs[k] = limited(outputs[k], low, high);
  }
}

}  // namespace

// Fills the record with the indexes of the function's arrays, not their numbers, so evaluation
// needs the same store. The record is reset first and is therefore defined after a failure too.
// The small numbers joined to ERROR_EOD tell the failing entries apart, such as 1 for FunctionType
// and 3 for Domain.
int pdf_to_pdf_image::load_function(int object, pdf_func_s* func) {
  std::memset(static_cast<void*>(func), 0, sizeof(*func));
  func->stream = func->domain = func->range = -1;
  object = store_value(object);
  if (object <= 0) return ERROR_EOD;
  const int kind = store->obj(object)->kind;
  if (kind != PDF_STREAM && kind != PDF_DICTIONARY) return ERROR_EOD;
  // The stream index is what run_function_array later uses to fetch the samples or the program
  // text.
  if (kind == PDF_STREAM) func->stream = object;
  int type = -1;
  if (store->find_name_in_dictionary(object, "FunctionType", &type, PDF_INTEGER) < 0) return ERROR_EOD | 1;
  func->type = store->obj(type)->value.integer;
  if (store->find_name_in_dictionary(object, "Domain", &func->domain, PDF_ARRAY) < 0) {
    func->domain = -1;
    return ERROR_EOD | 3;
  }
  // A missing Range is accepted here. Sampled and calculator functions are turned away further
  // down, because their number of outputs comes from it.
  if (store->find_name_in_dictionary(object, "Range", &func->range, PDF_ARRAY) < 0) func->range = -1;
  auto optional_array = [&](const char* key) {
    int value = -1;
    return store->find_name_in_dictionary(object, key, &value, PDF_ARRAY) < 0 ? -1 : value;
  };
  switch (func->type) {
    case 0: {
      auto& s = func->sampled;
      if ((s.size = optional_array("Size")) < 0) return ERROR_EOD | 10;
      int bits = -1;
      if (store->find_name_in_dictionary(object, "BitsPerSample", &bits, PDF_INTEGER) < 0) return ERROR_EOD | 11;
      s.bits_per_sample = store->obj(bits)->value.integer;
      int order = -1;
      s.order = store->find_name_in_dictionary(object, "Order", &order, PDF_INTEGER) < 0
                    ? 1
                    : store->obj(order)->value.integer;
      // Encode and Decode may be missing. The evaluation then maps inputs to the whole grid and
      // takes Range in place of Decode.
      s.encode = optional_array("Encode");
      s.decode = optional_array("Decode");
      break;
    }
    case 2: {
      auto& e = func->exponential;
      int exponent = -1;
      if (store->find_name_in_dictionary(object, "N", &exponent) < 0) return ERROR_EOD | 10;
      if (store->get_number_obj_value_auto(exponent, &e.exponent) < 0) return ERROR_EOD | 11;
      // Either array may stay -1, in which case the evaluation uses 0 for C0 and 1 for C1.
      e.c0 = optional_array("C0");
      e.c1 = optional_array("C1");
      break;
    }
    case 3: {
      auto& t = func->stitching;
      if ((t.functions = optional_array("Functions")) < 0) return ERROR_EOD | 10;
      if ((t.bounds = optional_array("Bounds")) < 0) return ERROR_EOD | 11;
      if ((t.encode = optional_array("Encode")) < 0) return ERROR_EOD | 12;
      break;
    }
    case 4: break;
    default: return ERROR_EOD;
  }
  // Domain holds a lower and an upper limit for each input, so four numbers mean two inputs.
  func->inputs = element_count(store, func->domain) / 2;
  switch (func->type) {
    case 0:
    case 4:
      if (func->range < 0) return ERROR_EOD | 20;
      func->outputs = element_count(store, func->range) / 2;
      break;
    case 2: {
      const auto& e = func->exponential;
      // The length of C0 gives the number of outputs, else that of C1. With neither array there is
      // one output.
      func->outputs = e.c0 > 0 ? element_count(store, e.c0) : e.c1 > 0 ? element_count(store, e.c1) : 1;
      break;
    }
    case 3: {
      // Stitching functions inside one another are loaded to a depth.
      int first = -1;
      // A stitching function has as many outputs as its first sub-function, which must be loaded
      // to learn that number.
      if (store->get_array_value(func->stitching.functions, 0, &first) < 0 || first <= 0) return ERROR_EOD | 10;
      if (function_depth >= PDF_MAX_FUNCTION_NESTING) return ERROR_EOD | 10;
      pdf_func_s sub;
      // The counter is shared with run_function_stitched, so nesting met while loading and while
      // running counts against one limit. Without it, a function listing itself would recurse
      // without end. It is lowered before the result is tested, so a failed load leaves it
      // balanced.
      function_depth++;
      const int loaded = load_function(first, &sub);
      function_depth--;
      if (loaded < 0) return ERROR_EOD | 10;
      func->outputs = sub.outputs;
      break;
    }
    default: break;
  }
  return 0;
}

// The caller must pass as many arguments as the function has inputs, each a double. An integer
// literal such as 1 would be read wrongly, since variable arguments are not converted.
int pdf_to_pdf_image::run_function(pdf_func_s* func, pdf_func_res_s* result, ...) {
  const int m = std::max(func->inputs, 0);
  // The extra element gives data() real storage to point at even for a function without inputs.
  std::vector<double> inputs(size_t(m) + 1);
  va_list args;
  va_start(args, result);
  for (int i = 0; i < m; i++) inputs[size_t(i)] = va_arg(args, double);
  va_end(args);
  return run_function_array(func, result, inputs.data());
}

// Evaluates any function type. Up to four outputs land in result->values, and more go to a new
// array in result->more, which the caller must delete[], also after an error. The result is
// cleared without freeing, so an earlier array has to be released before the record is used again.
int pdf_to_pdf_image::run_function_array(pdf_func_s* func, pdf_func_res_s* result, const double* inputs) {
  std::memset(static_cast<void*>(result), 0, sizeof(*result));
  // Step 2.
  if (func->stream > 0 && func->stream != function_data_object) {
    // The mark is taken away before the read and set again at the end. A read that fails midway
    // therefore cannot pass for kept data on the next call.
    function_data_object = -1;
    if (function_data.is_allocated()) function_data.acd.used = 0;
    function_data.acd.flags |= MEM_SILENT;
    if (const int r = store->get_stream_obj_data(func->stream, &function_data); r < 0) return r;
    // At least 8 bytes beyond the data are kept free, even for an empty stream, because
    // run_function_ps writes a terminating zero behind the program text.
    if (!function_data.is_allocated()) {
      if (const int r = function_data.alloc(1, "FuncData", "PDF2PDFImg", 8); r < 0) return r;
    } else if (function_data.acd.allocated - function_data.acd.used < 8) {
      if (const int r = function_data.realloc(8); r < 0) return r;
    }
    function_data_object = func->stream;
  }
  // Steps 3 and 4.
  const int m = std::max(func->inputs, 0), n = std::max(func->outputs, 0);
  // The inputs are copied because the sampled evaluation overwrites them with grid positions,
  // while the caller's array is const. Up to 16 need no allocation.
  double local_inputs[16];
  std::unique_ptr<double[]> many_inputs;
  double* in = local_inputs;
  if (m > 16) {
    many_inputs.reset(new (std::nothrow) double[size_t(m)]);
    if (!many_inputs) return ERROR_MEMORY;
    in = many_inputs.get();
  }
  std::copy(inputs, inputs + m, in);
  double* out = result->values;
  if (n > 4) {
    // The parentheses set the array to zero, so outputs left unset by a failing evaluation are
    // still defined.
    result->more = new (std::nothrow) double[size_t(n)]();
    if (!result->more) return ERROR_MEMORY;
    out = result->more;
  }
  // Step 5.
  switch (func->type) {
    case 0: return run_function_sampled(func, in, out);
    case 2: return run_function_exp_int(func, in, out);
    case 3: return run_function_stitched(func, in, out);
    case 4: return run_function_ps(func, in, out);
    default: return ERROR_FUNCTION_NOT_SUPPORTED;
  }
}

// Turns each input into a position on the sample grid, lets rfsample_get_samples interpolate
// there, and limits the outputs to Range.
int pdf_to_pdf_image::run_function_sampled(pdf_func_s* func, double* inputs, double* outputs) {
  const auto& s = func->sampled;
  // Step 1.
  static const int allowed[] = {1, 2, 4, 8, 12, 16, 24, 32};
  if (std::find(std::begin(allowed), std::end(allowed), s.bits_per_sample) == std::end(allowed) || s.size <= 0)
    return ERROR_FUNCTION_NOT_SUPPORTED;
  // More than four inputs are refused below because sizes, strides and coordinates have 4 entries
  // and the corner values 2^4 = 16.
  const int m = func->inputs, n = func->outputs;
  // Step 4, before the arrays of m entries are filled.
  if (m > 4) return ERROR_FUNCTION_NOT_SUPPORTED;
  // Step 2: Size holds m positive integers.
  int sizes[4] = {};
  for (int i = 0; i < m; i++) {
    int value = -1;
    if (store->get_array_value(s.size, i, &value) < 0 || value <= 0 || store->obj(value)->kind != PDF_INTEGER)
      return ERROR_EOD;
    sizes[i] = store->obj(value)->value.integer;
    if (sizes[i] <= 0) return ERROR_EOD;
  }
  // Step 3.
  for (int i = 0; i < m; i++) {
    // Without an Encode array, an input runs over the whole grid, from 0 to its size less one.
    double d0 = 0, d1 = 0, e0 = 0, e1 = sizes[i] - 1;
    if (!element_number(store, func->domain, 2 * i, &d0) || !element_number(store, func->domain, 2 * i + 1, &d1))
      return ERROR_EOD;
    if (s.encode > 0 &&
        (!element_number(store, s.encode, 2 * i, &e0) || !element_number(store, s.encode, 2 * i + 1, &e1)))
      return ERROR_EOD;
    const double x = limited(inputs[i], std::min(d0, d1), std::max(d0, d1));
    // With a Domain of 0 to 1 and 5 samples, the input 0.3 becomes 0.3 * 4 = 1.2, between samples
    // 1 and 2. A Domain of no width takes the Encode start, which avoids a division by zero.
    double e = d1 == d0 ? e0 : e0 + (x - d0) * (e1 - e0) / (d1 - d0);
    // Holding the position to the grid ensures that both its floor and its ceiling are valid
    // sample numbers.
    inputs[i] = limited(e, 0, sizes[i] - 1);
  }
  if (const int r = rfsample_get_samples(func, sizes, inputs, outputs); r < 0) return r;
  apply_range(store, func->range, n, outputs);
  return 0;
}

// The first input varies fastest. For sizes 3 and 4 the strides are 1 and 3, so the coordinates 2
// and 1 give sample 2 + 3 = 5. The sum is made in 64 bits and capped instead of overflowing.
int pdf_to_pdf_image::rfsample_get_offset(int m, const int* strides, const int* coordinates) {
  int64_t offset = 0;
  for (int i = 0; i < m; i++) offset += int64_t(strides[i]) * coordinates[i];
  return int(std::min<int64_t>(offset, INT32_MAX));
}

// Samples are packed from the highest bit down and may begin inside a byte: 4 bits from bit 4 of
// the byte 0xA7 give 7. A 32-bit sample may come back negative, so the caller must read the result
// as unsigned.
int pdf_to_pdf_image::rfsample_get_value(pdf_func_s* func, int64_t bit_base, int) {
  const int bits = func->sampled.bits_per_sample;
  const auto* data = static_cast<const uint8_t*>(function_data.acd.pointer);
  const int64_t length = function_data.is_allocated() ? function_data.acd.used : 0;
  // Bits past the end of the data read as zero.
  uint32_t value = 0;
  for (int b = 0; b < bits; b++) {
    const int64_t bit = bit_base + b;
    const int64_t byte = bit >> 3;
    const uint32_t set = byte < length ? (data[byte] >> (7 - (bit & 7))) & 1 : 0;
    value = (value << 1) | set;
  }
  return int(value);
}

// Interpolates linearly in every input at once: it reads the samples at the corners of the grid
// cell around the position and merges them one input at a time.
int pdf_to_pdf_image::rfsample_get_samples(pdf_func_s* func, int* sizes, double* encoded, double* outputs) {
  const auto& s = func->sampled;
  const int m = func->inputs, n = func->outputs, bits = s.bits_per_sample;
  int strides[4] = {1, 1, 1, 1};
  for (int i = 1; i < m; i++) strides[i] = int(std::min<int64_t>(int64_t(strides[i - 1]) * sizes[i - 1], INT32_MAX));
  const int corners = 1 << m;
  // The largest sample value, 255 for 8 bits. Computing it as a double also covers 32 bits, where
  // an int shift would be undefined.
  const double scale = std::ldexp(1.0, bits) - 1;
  for (int k = 0; k < n; k++) {
    double d0 = 0, d1 = 0;
    // Without Decode, the samples are scaled straight to the output's Range.
    const int decode = s.decode > 0 ? s.decode : func->range;
    if (!element_number(store, decode, 2 * k, &d0) || !element_number(store, decode, 2 * k + 1, &d1)) return ERROR_EOD;
    double values[16];
    for (int j = 0; j < corners; j++) {
      // Bit i of the corner number picks the upper or lower neighbour in input i. At the position
      // (1.2, 3.0), corner 1 is (2, 3) and corner 2 is (1, 3). On a whole number both neighbours
      // are the same sample.
      int coordinates[4] = {};
      for (int i = 0; i < m; i++)
        coordinates[i] = int((j >> i) & 1 ? std::ceil(encoded[i]) : std::floor(encoded[i]));
      // The n outputs of one grid point lie side by side, so output k of sample index is value
      // number index * n + k, multiplied by the bits of each.
      const int64_t index = rfsample_get_offset(m, strides, coordinates);
      values[j] = uint32_t(rfsample_get_value(func, (index * n + k) * bits, k));
    }
    // Each round merges pairs of corners that differ in input i and leaves the result in the lower
    // one, so the next round works at twice the distance and values[0] ends as the answer. Corners
    // of 100 and 200 at the fraction 0.2 give 120.
    for (int i = 0; i < m; i++) {
      const double fraction = encoded[i] - std::floor(encoded[i]);
      const int step = 1 << i;
      for (int j = 0; j < corners; j += 2 * step) values[j] += (values[j + step] - values[j]) * fraction;
    }
    // Scales from the sample range to Decode: 120 of 255 with a Decode of 0 to 1 gives about 0.47.
    outputs[k] = d0 + values[0] * (d1 - d0) / scale;
  }
  return 0;
}

// Computes C0 + x^N * (C1 - C0) for each output. With C0 at 0.2, C1 at 1, an exponent of 2 and an
// input of 0.5 that is 0.2 + 0.25 * 0.8 = 0.4.
int pdf_to_pdf_image::run_function_exp_int(pdf_func_s* func, double* inputs, double* outputs) {
  const auto& e = func->exponential;
  const int n = func->outputs;
  const double x = func->inputs > 0 ? inputs[0] : 0;
  const double power = std::pow(x, e.exponent);
  for (int k = 0; k < n; k++) {
    double c0 = 0, c1 = 1;
    if (e.c0 > 0 && !element_number(store, e.c0, k, &c0)) c0 = 0;
    // Outputs beyond the end of C1 keep the default of 1, while an element that is there but
    // unreadable counts as 0.
    if (e.c1 > 0 && k < element_count(store, e.c1) && !element_number(store, e.c1, k, &c1)) c1 = 0;
    outputs[k] = c0 + power * (c1 - c0);
  }
  apply_range(store, func->range, n, outputs);
  return 0;
}

// Finds the segment the input falls in, maps the input to that segment's Encode pair and runs the
// sub-function belonging to it.
int pdf_to_pdf_image::run_function_stitched(pdf_func_s* func, double* inputs, double* outputs) {
  const auto& t = func->stitching;
  if (func->inputs != 1) return ERROR_EOD;
  const int k = element_count(store, t.functions);
  if (k <= 0) return ERROR_SYNTAX;
  // The k segments need k + 1 limits: the start of Domain, the k - 1 numbers of Bounds, and the
  // end of Domain.
  std::vector<double> b(size_t(k) + 1);
  if (!element_number(store, func->domain, 0, &b[0]) || !element_number(store, func->domain, 1, &b[size_t(k)]))
    return ERROR_SYNTAX;
  for (int i = 1; i < k; i++)
    if (!element_number(store, t.bounds, i - 1, &b[size_t(i)])) return ERROR_SYNTAX;
  if (element_count(store, t.encode) < 2 * k) return ERROR_SYNTAX;
  const double x = limited(inputs[0], b[0], std::max(b[0], b[size_t(k)]));
  // Starting from the last segment lets an input equal to the end of Domain fall there. The strict
  // comparison puts an input on a bound into the later segment: with limits 0, 0.5 and 1, the
  // input 0.5 belongs to segment 2.
  int i = k;
  for (int s = 1; s <= k; s++)
    if (x < b[size_t(s)]) {
      i = s;
      break;
    }
  // Segments count from 1 here, so segment i has the Encode numbers 2i - 2 and 2i - 1. In the
  // second segment above, with an Encode pair of 0 and 1, the input 0.75 becomes 0.25 / 0.5 = 0.5.
  double e0 = 0, e1 = 0;
  if (!element_number(store, t.encode, 2 * i - 2, &e0) || !element_number(store, t.encode, 2 * i - 1, &e1))
    return ERROR_SYNTAX;
  const double width = b[size_t(i)] - b[size_t(i - 1)];
  // A segment of no width yields its Encode start.
  const double xs = std::fabs(width) <= 1e-6 ? e0 : e0 + (x - b[size_t(i - 1)]) * (e1 - e0) / width;
  int element = -1;
  if (store->get_array_value(t.functions, i - 1, &element) < 0 || element <= 0) return ERROR_SYNTAX;
  if (function_depth >= PDF_MAX_FUNCTION_NESTING) return ERROR_SYNTAX;
  // The level covers both the load and the run of the sub-function. There is no return until it is
  // lowered again, so it stays balanced on failure.
  function_depth++;
  pdf_func_s sub;
  pdf_func_res_s result{};
  int r = load_function(element, &sub);
  // Without this test, a sub-function with no inputs would leave the vector empty and the write to
  // in[0] outside it.
  if (r >= 0 && sub.inputs < 1) r = ERROR_SYNTAX;
  if (r >= 0) {
    // A sub-function of more inputs gets zeros for the others.
    std::vector<double> in(size_t(sub.inputs), 0.0);
    in[0] = xs;
    // This may replace the kept stream data with the sub-function's. The stitching function reads
    // its own entries from the store and does not need that data.
    r = run_function_array(&sub, &result, in.data());
  }
  function_depth--;
  if (r < 0) {
    // The array is freed on failure too, because an evaluation can fail after allocating it. It is
    // null when the load itself failed.
    delete[] result.more;
    return ERROR_SYNTAX;
  }
  const double* values = result.more ? result.more : result.values;
  const int available = result.more ? sub.outputs : std::min(sub.outputs, 4);
  // The output count comes from the first sub-function, so the one chosen here may deliver fewer.
  // The rest become zero.
  for (int o = 0; o < func->outputs; o++) outputs[o] = o < available ? values[o] : 0;
  delete[] result.more;
  apply_range(store, func->range, func->outputs, outputs);
  return 0;
}

// The calculator.

namespace {

// The end lies one past the last character, so end - start is the length.
struct ps_word {
  int start, end;  // positions in the program text
};

// Character classes of the calculator's words: 1 white space, 2 a brace.
constexpr std::array<uint8_t, 256> ps_classes = [] {
  std::array<uint8_t, 256> classes{};
  for (const char c : {' ', '\t', '\r', '\n', '\f', '\0'}) classes[uint8_t(c)] = 1;
  classes['{'] = classes['}'] = 2;
  return classes;
}();

bool ps_white(char c) { return ps_classes[uint8_t(c)] == 1; }

// The next word from `position`: a brace alone, or the characters up to
// white space or a brace. False at the end of the text.
bool ps_next(const char* text, int length, int* position, ps_word* word) {
  // A brace ends a word even without white space, so "{2 mul}" yields "{", "2", "mul" and "}". The
  // position is left behind the word, ready for the next call.
  int p = *position;
  while (p < length && ps_white(text[p])) p++;
  if (p >= length) {
    *position = p;
    return false;
  }
  word->start = p;
  if (ps_classes[uint8_t(text[p])] == 2) {
    p++;
  } else {
    while (p < length && ps_classes[uint8_t(text[p])] == 0) p++;
  }
  word->end = p;
  *position = p;
  return true;
}

// The values are positions in ps_operators, as ps_operator returns the index it finds. A new
// operator must be entered at the same place in both. The assertion below checks the name order
// but not this match.
enum ps_op {
  PS_ABS, PS_ADD, PS_AND, PS_ATAN, PS_BITSHIFT, PS_CEILING, PS_COPY, PS_COS, PS_CVI, PS_CVR, PS_DIV, PS_DUP,
  PS_EQ, PS_EXCH, PS_EXP, PS_FALSE, PS_FLOOR, PS_GE, PS_GT, PS_IDIV, PS_IF, PS_IFELSE, PS_INDEX, PS_LE, PS_LN,
  PS_LOG, PS_LT, PS_MOD, PS_MUL, PS_NE, PS_NEG, PS_NOT, PS_OR, PS_POP, PS_ROLL, PS_ROUND, PS_SIN, PS_SQRT,
  PS_SUB, PS_TRUE, PS_TRUNCATE, PS_XOR
};

// In name order, as the search needs; the list ends with an empty name.
constexpr std::string_view ps_operators[] = {
    "abs", "add", "and", "atan", "bitshift", "ceiling", "copy", "cos", "cvi", "cvr", "div", "dup",
    "eq", "exch", "exp", "false", "floor", "ge", "gt", "idiv", "if", "ifelse", "index", "le", "ln",
    "log", "lt", "mod", "mul", "ne", "neg", "not", "or", "pop", "roll", "round", "sin", "sqrt",
    "sub", "true", "truncate", "xor", ""};
// Leaves out the empty name at the end of the list.
constexpr int PS_OPERATOR_COUNT = int(std::size(ps_operators)) - 1;
static_assert(std::is_sorted(ps_operators, ps_operators + PS_OPERATOR_COUNT), "the operators are in name order");

// The first operator of each initial letter (the list is in name order),
// and one past the last.
constexpr std::array<uint8_t, 27> ps_letter_starts = [] {
  // The operators of a letter run from its start to the start of the next letter. "a" starts at 0
  // and "b" at 4, while "h", which has none, starts at 19 like "i" and so gives an empty run.
  std::array<uint8_t, 27> starts{};
  int at = 0;
  for (int letter = 0; letter < 26; letter++) {
    while (at < PS_OPERATOR_COUNT && ps_operators[at][0] < 'a' + letter) at++;
    starts[size_t(letter)] = uint8_t(at);
  }
  // This extra entry closes the run of "z", which reads the start of the letter after it.
  starts[26] = uint8_t(PS_OPERATOR_COUNT);
  return starts;
}();

// The operator of a word, or -1: the few of its initial letter are compared.
int ps_operator(std::string_view word) {
  if (word.empty() || word[0] < 'a' || word[0] > 'z') return -1;
  const int letter = word[0] - 'a';
  for (int o = ps_letter_starts[size_t(letter)]; o < ps_letter_starts[size_t(letter) + 1]; o++)
    if (ps_operators[o] == word) return o;
  return -1;
}

constexpr uint8_t PS_REAL = 0, PS_INTEGER = 1, PS_BOOLEAN = 2, PS_PROCEDURE = 3;

bool is_number(const pdf_pscalcs_s& e) { return e.type == PS_REAL || e.type == PS_INTEGER; }
// Call this after is_number, as a boolean or procedure would be read as an integer. A 32-bit
// integer converts to a double without loss.
double number(const pdf_pscalcs_s& e) { return e.type == PS_REAL ? e.real : double(e.integer); }

// Keeps the low 32 bits, so integer arithmetic wraps: 2147483647 plus 1 becomes -2147483648.
int32_t wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// Unlike wrap, this stops at the limits: 3e9 becomes 2147483647.
int32_t to_integer(double v) {
  if (std::isnan(v)) return 0;
  return int32_t(std::clamp(std::trunc(v), double(INT32_MIN), double(INT32_MAX)));
}

// A number word: an integer unless it holds a period or does not fit.
bool parse_number(const char* text, int length, pdf_pscalcs_s* out) {
  if (length <= 0) return false;
  // Operator words start with a letter.
  const char first = text[0];
  // Besides saving work on operator words, this keeps a bare "inf" or "nan" out, which from_chars
  // would accept as a double.
  if (!(first >= '0' && first <= '9') && first != '+' && first != '-' && first != '.') return false;
  const char* end = text + length;
  const bool period = std::memchr(text, '.', size_t(length)) != nullptr;
  if (!period) {
    int32_t value = 0;
    // from_chars does not accept a leading plus sign, so it is stepped over.
    const char* from = text + (text[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(from, end, value);
    // The whole word must be used up. "1e3" stops at the letter and 3000000000 does not fit, so
    // both go on to be read as reals, while "12abc" fails there too and is no number.
    if (r.ec == std::errc() && r.ptr == end) {
      out->type = PS_INTEGER;
      out->integer = value;
      return true;
    }
  }
  double value = 0;
  const char* from = text + (text[0] == '+' ? 1 : 0);
  const auto r = std::from_chars(from, end, value);
  if (r.ec != std::errc() || r.ptr != end) return false;
  out->type = PS_REAL;
  out->real = value;
  return true;
}

}  // namespace

// A full stack is refused before anything is written, so the stack and its depth are unchanged
// after an error.
int pdf_to_pdf_image::rfps_push_stack(pdf_pscalcs_s* stack, int* depth, const pdf_pscalcs_s& entry) {
  if (*depth >= PDF_PS_STACK_SIZE) return ERROR_OVERFLOW;
  stack[(*depth)++] = entry;
  return 0;
}

// The C++ type of the argument picks the overload and with it the tag of the entry. The
// calculator's operators depend on that tag, so pass exactly an int32_t, a double or a bool.
int pdf_to_pdf_image::rfps_push_stack(pdf_pscalcs_s* stack, int* depth, int32_t value) {
  pdf_pscalcs_s e{};
  e.type = PS_INTEGER;
  e.integer = value;
  return rfps_push_stack(stack, depth, e);
}

int pdf_to_pdf_image::rfps_push_stack(pdf_pscalcs_s* stack, int* depth, double value) {
  pdf_pscalcs_s e{};
  e.type = PS_REAL;
  e.real = value;
  return rfps_push_stack(stack, depth, e);
}

int pdf_to_pdf_image::rfps_push_stack(pdf_pscalcs_s* stack, int* depth, bool value) {
  pdf_pscalcs_s e{};
  e.type = PS_BOOLEAN;
  e.boolean = value ? 1 : 0;
  return rfps_push_stack(stack, depth, e);
}

// The added 1 tells an empty stack apart from a full one. The entry is not written on failure.
int pdf_to_pdf_image::rfps_pop_stack(pdf_pscalcs_s* stack, int* depth, pdf_pscalcs_s* entry) {
  if (*depth <= 0) return ERROR_OVERFLOW | 1;
  *entry = stack[--(*depth)];
  return 0;
}

// The position must lie just behind an opening brace, which is why the nesting starts at 1. Inner
// braces raise and lower it, and the end returned is one past the brace that matches. A program
// that runs out first is a syntax error.
int pdf_to_pdf_image::rfps_find_proc_end(int position, int* end) {
  const char* text = static_cast<const char*>(function_data.acd.pointer);
  const int length = function_data.is_allocated() ? function_data.acd.used : 0;
  int nesting = 1;
  ps_word word{};
  while (ps_next(text, length, &position, &word)) {
    if (text[word.start] == '{') nesting++;
    if (text[word.start] == '}' && --nesting == 0) {
      *end = word.end;
      return 0;
    }
  }
  return ERROR_SYNTAX;
}

// Runs the program text kept in function_data, which run_function_array must have filled
// beforehand, and takes the outputs from the top of the stack.
int pdf_to_pdf_image::run_function_ps(pdf_func_s* func, double* inputs, double* outputs) {
  // Step 1.
  pdf_pscalcs_s stack[PDF_PS_STACK_SIZE];
  int depth = 0;
  // The inputs go on in order and as reals, so the last one is on top.
  for (int i = 0; i < func->inputs; i++)
    if (const int r = rfps_push_stack(stack, &depth, inputs[i]); r < 0) return r;
  // Steps 2 and 3.
  if (!function_data.is_allocated()) return ERROR_SYNTAX;
  char* text = static_cast<char*>(function_data.acd.pointer);
  const int length = function_data.acd.used;
  // This uses the spare bytes that run_function_array keeps behind the data.
  text[length] = 0;
  int position = 0;
  ps_word word{};
  if (!ps_next(text, length, &position, &word) || text[word.start] != '{') return ERROR_SYNTAX;
  int end = 0;
  if (const int r = rfps_find_proc_end(position, &end); r < 0) return r;
  // The nesting count starts anew with each evaluation.
  ps_depth = 0;
  if (const int r = rfps_process_proc(position, end, stack, &depth); r < 0) return r;
  // Step 4.
  const int n = func->outputs;
  // Missing results are made up with zeros on top: a program that leaves only 7 for three outputs
  // gives 7, 0, 0. When there are too many values, the topmost are taken.
  while (depth < n)
    if (const int r = rfps_push_stack(stack, &depth, 0.0); r < 0) return r;
  for (int k = n - 1; k >= 0; k--) {
    pdf_pscalcs_s e{};
    rfps_pop_stack(stack, &depth, &e);
    // A boolean counts as 1 or 0, and a procedure left on the stack as 0.
    outputs[k] = e.type == PS_REAL ? e.real : e.type == PS_INTEGER ? e.integer : e.type == PS_BOOLEAN ? e.boolean : 0;
  }
  // Step 5.
  apply_range(store, func->range, n, outputs);
  return 0;
}

// Executes the words between two positions of the program text, where start lies behind the
// opening brace and end behind the closing one. if and ifelse call it again for their procedures,
// on the same stack. An error ends the whole evaluation.
int pdf_to_pdf_image::rfps_process_proc(int start, int end, pdf_pscalcs_s* stack, int* depth) {
  if (ps_depth >= PDF_PS_MAX_NESTING) return ERROR_OVERFLOW;
  ps_depth++;
  // The guard lowers the nesting count on all of the many ways out of this function.
  struct leave {
    int* counter;
    ~leave() { (*counter)--; }
  } guard{&ps_depth};
  const char* text = static_cast<const char*>(function_data.acd.pointer);
  int position = start;
  ps_word word{};
  pdf_pscalcs_s a{}, b{}, c{};
  auto pop = [&](pdf_pscalcs_s* e) { return rfps_pop_stack(stack, depth, e); };
  // The top entry goes to b and the one below it to a, so operands read in program order: "5 3
  // sub" has a = 5 and b = 3.
  auto pop_two = [&]() {
    const int r = pop(&b);
    return r < 0 ? r : pop(&a);
  };
  auto push_int = [&](int64_t v) { return rfps_push_stack(stack, depth, wrap(v)); };
  auto push_real = [&](double v) { return rfps_push_stack(stack, depth, v); };
  auto push_bool = [&](bool v) { return rfps_push_stack(stack, depth, v); };
  // Passing end as the length keeps the reading of words inside this procedure.
  while (position < end && ps_next(text, end, &position, &word)) {
    const char* w = text + word.start;
    const int size = word.end - word.start;
    int r = 0;
    if (w[0] == '{') {
      int close = 0;
      if ((r = rfps_find_proc_end(position, &close)) < 0) return r;
      // A nested procedure is not run here. Its range of text is pushed and skipped, for a later
      // if or ifelse to run or drop.
      pdf_pscalcs_s proc{};
      proc.type = PS_PROCEDURE;
      proc.procedure.start = position;
      proc.procedure.end = close;
      if ((r = rfps_push_stack(stack, depth, proc)) < 0) return r;
      position = close;
      continue;
    }
    if (w[0] == '}') {
      if (word.end == end) return 0;
      continue;
    }
    // A sign standing apart from its number is joined to it, so "- 5" pushes -5. Anything but a
    // number after it is an error.
    if (size == 1 && (w[0] == '+' || w[0] == '-')) {
      const bool negative = w[0] == '-';
      ps_word next{};
      pdf_pscalcs_s value{};
      if (!ps_next(text, end, &position, &next) || !parse_number(text + next.start, next.end - next.start, &value))
        return ERROR_EOD;
      if (negative) {
        if (value.type == PS_INTEGER) value.integer = wrap(-int64_t(value.integer));
        else value.real = -value.real;
      }
      if ((r = rfps_push_stack(stack, depth, value)) < 0) return r;
      continue;
    }
    pdf_pscalcs_s value{};
    if (parse_number(w, size, &value)) {
      if ((r = rfps_push_stack(stack, depth, value)) < 0) return r;
      continue;
    }
    const int op = ps_operator(std::string_view(w, size_t(size)));
    if (op < 0) return ERROR_EOD;
    switch (op) {
      case PS_ABS:
      case PS_NEG:
      case PS_CEILING:
      case PS_FLOOR:
      case PS_ROUND:
      case PS_TRUNCATE:
      case PS_CVI:
      case PS_CVR:
        if ((r = pop(&a)) < 0) return r;
        if (!is_number(a)) return ERROR_SYNTAX;
        if (a.type == PS_INTEGER) {
          // Integers stay integers, and the rounding operators leave them unchanged. The sign is
          // turned in 64 bits, so the smallest integer wraps to itself instead of overflowing.
          if (op == PS_ABS) r = push_int(a.integer < 0 ? -int64_t(a.integer) : a.integer);
          else if (op == PS_NEG) r = push_int(-int64_t(a.integer));
          else if (op == PS_CVR) r = push_real(a.integer);
          else r = push_int(a.integer);
        } else {
          const double x = a.real;
          switch (op) {
            case PS_ABS: r = push_real(std::fabs(x)); break;
            case PS_NEG: r = push_real(-x); break;
            case PS_CEILING: r = push_real(std::ceil(x)); break;
            case PS_FLOOR: r = push_real(std::floor(x)); break;
            // Halves go up, toward positive infinity: 2.5 gives 3 and -6.5 gives -6, where
            // std::round would give -7.
            case PS_ROUND: r = push_real(std::floor(x + 0.5)); break;
            case PS_TRUNCATE: r = push_real(std::trunc(x)); break;
            case PS_CVI: r = push_int(to_integer(x)); break;
            default: r = push_real(x); break;
          }
        }
        break;
      case PS_ADD:
      case PS_SUB:
      case PS_MUL:
        if ((r = pop_two()) < 0) return r;
        if (!is_number(a) || !is_number(b)) return ERROR_SYNTAX;
        if (a.type == PS_INTEGER && b.type == PS_INTEGER) {
          // Two integers give an integer, computed in 64 bits and then wrapped: 65536 times 65536
          // becomes 0. If either operand is real, the result is real.
          const int64_t x = a.integer, y = b.integer;
          r = push_int(op == PS_ADD ? x + y : op == PS_SUB ? x - y : int64_t(uint64_t(x) * uint64_t(y)));
        } else {
          const double x = number(a), y = number(b);
          r = push_real(op == PS_ADD ? x + y : op == PS_SUB ? x - y : x * y);
        }
        break;
      case PS_DIV:
        if ((r = pop_two()) < 0) return r;
        if (!is_number(a) || !is_number(b)) return ERROR_SYNTAX;
        // A divisor this close to zero is treated as zero. The quotient is real even for two
        // integers: "7 2 div" gives 3.5.
        if (std::fabs(number(b)) <= 1e-6) return ERROR_SYNTAX;
        r = push_real(number(a) / number(b));
        break;
      case PS_IDIV:
      case PS_MOD:
        if ((r = pop_two()) < 0) return r;
        if (a.type != PS_INTEGER || b.type != PS_INTEGER || b.integer == 0) return ERROR_SYNTAX;
        // Dividing the smallest integer by -1 overflows in 32 bits, so this divisor is handled on
        // its own: the quotient is a wrapped negation and the remainder is 0.
        if (b.integer == -1) r = push_int(op == PS_IDIV ? -int64_t(a.integer) : 0);
        else r = push_int(op == PS_IDIV ? a.integer / b.integer : a.integer % b.integer);
        break;
      case PS_ATAN: {
        if ((r = pop_two()) < 0) return r;
        if (!is_number(a) || !is_number(b)) return ERROR_SYNTAX;
        // The angle is in degrees from 0 up to but not including 360: "-1 0 atan" gives -90 and
        // then 270. The second correction catches a tiny negative angle that rounds to exactly 360
        // when 360 is added.
        double angle = std::atan2(number(a), number(b)) * 180 / PI;
        if (angle < 0) angle += 360;
        if (angle >= 360) angle -= 360;
        r = push_real(angle);
        break;
      }
      case PS_SIN:
      case PS_COS:
      case PS_LN:
      case PS_LOG:
      case PS_SQRT:
        if ((r = pop(&a)) < 0) return r;
        if (!is_number(a)) return ERROR_SYNTAX;
        // Angles are given in degrees, while the library functions take radians.
        if (op == PS_SIN) r = push_real(std::sin(number(a) * PI / 180));
        else if (op == PS_COS) r = push_real(std::cos(number(a) * PI / 180));
        else if (op == PS_SQRT) r = number(a) < 0 ? ERROR_SYNTAX : push_real(std::sqrt(number(a)));
        // A logarithm of zero or less has no value.
        else if (number(a) <= 0) r = ERROR_SYNTAX;
        else r = push_real(op == PS_LN ? std::log(number(a)) : std::log10(number(a)));
        break;
      case PS_EXP:
        if ((r = pop_two()) < 0) return r;
        if (!is_number(a) || !is_number(b)) return ERROR_SYNTAX;
        r = push_real(std::pow(number(a), number(b)));
        break;
      case PS_AND:
      case PS_OR:
      case PS_XOR:
        if ((r = pop_two()) < 0) return r;
        // Two integers are combined bit by bit and two booleans logically. A mixed pair is an
        // error.
        if (a.type == PS_INTEGER && b.type == PS_INTEGER) {
          const uint32_t x = uint32_t(a.integer), y = uint32_t(b.integer);
          r = push_int(int32_t(op == PS_AND ? x & y : op == PS_OR ? x | y : x ^ y));
        } else if (a.type == PS_BOOLEAN && b.type == PS_BOOLEAN) {
          const bool x = a.boolean, y = b.boolean;
          r = push_bool(op == PS_AND ? x && y : op == PS_OR ? x || y : x != y);
        } else {
          return ERROR_SYNTAX;
        }
        break;
      case PS_NOT:
        if ((r = pop(&a)) < 0) return r;
        if (a.type == PS_INTEGER) r = push_int(int32_t(~uint32_t(a.integer)));
        else if (a.type == PS_BOOLEAN) r = push_bool(!a.boolean);
        else return ERROR_SYNTAX;
        break;
      case PS_BITSHIFT: {
        if ((r = pop_two()) < 0) return r;
        if (a.type != PS_INTEGER || b.type != PS_INTEGER) return ERROR_SYNTAX;
        const int64_t shift = b.integer;
        // The count is cut to 0 to 31, since a shift by the full width or more is undefined in
        // C++; a shift of 33 acts like 1. A negative count shifts right: "8 -1 bitshift" gives 4.
        const int count = int((shift < 0 ? -shift : shift) & 31);
        r = push_int(shift >= 0 ? int32_t(uint32_t(a.integer) << count) : int32_t(a.integer >> count));
        break;
      }
      case PS_EQ:
      case PS_NE: {
        if ((r = pop_two()) < 0) return r;
        if (a.type == PS_PROCEDURE || b.type == PS_PROCEDURE) return ERROR_SYNTAX;
        bool equal = false;
        // Booleans compare only with booleans, two numbers of one type exactly, and an integer
        // with a real to within 1e-6.
        if (a.type == PS_BOOLEAN || b.type == PS_BOOLEAN) {
          if (a.type != b.type) return ERROR_SYNTAX;
          equal = a.boolean == b.boolean;
        } else if (a.type == b.type) {
          equal = a.type == PS_INTEGER ? a.integer == b.integer : a.real == b.real;
        } else {
          equal = std::fabs(number(a) - number(b)) <= 1e-6;
        }
        r = push_bool(op == PS_EQ ? equal : !equal);
        break;
      }
      case PS_GE:
      case PS_GT:
      case PS_LE:
      case PS_LT: {
        if ((r = pop_two()) < 0) return r;
        if (!is_number(a) || !is_number(b)) return ERROR_SYNTAX;
        const double x = number(a), y = number(b);
        r = push_bool(op == PS_GE ? x >= y : op == PS_GT ? x > y : op == PS_LE ? x <= y : x < y);
        break;
      }
      case PS_TRUE: r = push_bool(true); break;
      case PS_FALSE: r = push_bool(false); break;
      case PS_IF:
        if ((r = pop_two()) < 0) return r;
        if (a.type != PS_BOOLEAN || b.type != PS_PROCEDURE) return ERROR_SYNTAX;
        // The condition and the procedure are off the stack by now, so the procedure works on the
        // values beneath them.
        if (a.boolean) r = rfps_process_proc(b.procedure.start, b.procedure.end, stack, depth);
        break;
      case PS_IFELSE: {
        // The topmost procedure is the one for false, the next the one for true, and the condition
        // lies below both.
        if ((r = pop(&c)) < 0 || (r = pop_two()) < 0) return r;
        if (a.type != PS_BOOLEAN || b.type != PS_PROCEDURE || c.type != PS_PROCEDURE) return ERROR_SYNTAX;
        const pdf_pscalcs_s& chosen = a.boolean ? b : c;
        r = rfps_process_proc(chosen.procedure.start, chosen.procedure.end, stack, depth);
        break;
      }
      case PS_COPY: {
        if ((r = pop(&a)) < 0) return r;
        if (a.type != PS_INTEGER || a.integer < 0) return ERROR_SYNTAX;
        const int count = a.integer;
        // The count itself has already been popped, so it is checked against the entries left.
        // With 1 2 3 on the stack, "2 copy" leaves 1 2 3 2 3.
        if (count > *depth) return ERROR_OVERFLOW | 1;
        if (*depth + count > PDF_PS_STACK_SIZE) return ERROR_OVERFLOW;
        const int from = *depth - count;
        for (int k = 0; k < count; k++) stack[*depth + k] = stack[from + k];
        *depth += count;
        break;
      }
      case PS_DUP:
        if ((r = pop(&a)) < 0) return r;
        if ((r = rfps_push_stack(stack, depth, a)) < 0) return r;
        r = rfps_push_stack(stack, depth, a);
        break;
      case PS_EXCH:
        if ((r = pop_two()) < 0) return r;
        if ((r = rfps_push_stack(stack, depth, b)) < 0) return r;
        r = rfps_push_stack(stack, depth, a);
        break;
      case PS_INDEX:
        if ((r = pop(&a)) < 0) return r;
        if (a.type != PS_INTEGER || a.integer < 0) return ERROR_SYNTAX;
        // Index 0 means the entry on top, so the largest valid index is one less than the depth.
        if (a.integer >= *depth) return ERROR_OVERFLOW | 1;
        r = rfps_push_stack(stack, depth, stack[*depth - 1 - a.integer]);
        break;
      case PS_POP: r = pop(&a); break;
      case PS_ROLL: {
        if ((r = pop_two()) < 0) return r;
        if (a.type != PS_INTEGER || b.type != PS_INTEGER || a.integer < 0) return ERROR_SYNTAX;
        const int count = a.integer;
        if (count > *depth) return ERROR_OVERFLOW | 1;
        // A group of no entries has nothing to turn, and going on would divide by zero.
        if (count == 0) break;
        // Brings any amount into 0 to count - 1: with a count of 3, -1 becomes 2. On a b c, "3 1
        // roll" then gives c a b and "3 -1 roll" gives b c a.
        const int shift = int(((int64_t(b.integer) % count) + count) % count);
        std::rotate(stack + *depth - count, stack + *depth - shift, stack + *depth);
        break;
      }
      default: return ERROR_EOD;
    }
    // Operators that store their result in r instead of returning are checked here, including the
    // pushes and the procedures run by if and ifelse.
    if (r < 0) return r;
  }
  return 0;
}
