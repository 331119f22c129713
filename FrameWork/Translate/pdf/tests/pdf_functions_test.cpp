// Functions: sampled functions (interpolation, bit depths, short data, the
// limits of their arrays), exponential and stitching functions (segments,
// a segment of no width, stitching that names itself), the calculator's
// operators against ghostscript, its stack and type errors and its nesting
// limit, and the loader's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/pdf/tests/pdf_font_support.h"

namespace {

// A function as object 5 (and more objects after it), loaded.
struct function_run : document_run {
  // Members have their initial values before this body runs, so `func` is all zeros when the
  // loader starts to fill it. A refusal is kept in load_result and not asserted, since some tests
  // expect one.
  explicit function_run(const std::vector<std::string>& objects) : document_run("", "<< >>", objects) {
    load_result = r->load_function(object(5), &func);
  }
  // The outputs at these inputs, or the error code as the only element.
  std::vector<double> at(std::vector<double> inputs) {
    // The inputs are padded with zeros to the function's count, taken as at least 1, plus 4. A
    // function without inputs thus still gets a valid pointer, and a test may pass a few values
    // more than the function takes.
    inputs.resize(size_t(std::max(func.inputs, 1)) + 4);
    pdf_func_res_s result{};
    const int code = r->run_function_array(&func, &result, inputs.data());
    // Kept apart from the returned vector, where an error code and an ordinary output would look
    // the same.
    last_code = code;
    std::vector<double> out;
    if (code < 0) {
      // The caller owns the `more` array, so it is deleted on the failing path as well as on the
      // normal one.
      delete[] result.more;
      // A double holds any 32-bit value exactly, so the code can be cast back and compared without
      // loss.
      return {double(uint32_t(code))};
    }
    // The outputs are in the allocated array if there is one, otherwise in the result's own
    // `values`.
    const double* v = result.more ? result.more : result.values;
    for (int k = 0; k < func.outputs; k++) out.push_back(v[k]);
    delete[] result.more;
    return out;
  }
  pdf_func_s func{};
  int load_result = 0;
  int last_code = 0;
};

// The sizes are asserted first because the loop indexes both vectors. A failing ASSERT returns
// from this helper only, and the calling test goes on.
void expect_near(const std::vector<double>& got, const std::vector<double>& wanted) {
  ASSERT_EQ(got.size(), wanted.size());
  for (size_t n = 0; n < got.size(); n++) EXPECT_NEAR(got[n], wanted[n], 1e-9) << "output " << n;
}

TEST(PdfFunctions, SampledFunctions) {
  struct row {
    std::string dictionary;
    std::string data;
    std::vector<std::pair<std::vector<double>, std::vector<double>>> points;
  };
  // Data with zero bytes is built with its length, as a plain literal would end at the first zero.
  // In row two the byte 0x1F holds two samples, the high half first: 1, then 15. In row three the
  // samples are 0, 100, 200 and 255, whose mean is 555 / 4 = 138.75. In row four Encode [2 0]
  // reverses the samples, so input 0 reads the third pair, FFFF and 0000, and gives 1 and 0.
  const row rows[] = {
      {"/Domain [0 1] /Size [2] /BitsPerSample 8 /Range [0 1]",
       std::string("\x00\xFF", 2),
       {{{0}, {0}}, {{1}, {1}}, {{0.5}, {0.5}}, {{-3}, {0}}, {{7}, {1}}}},
      {"/Domain [0 1] /Size [2] /BitsPerSample 4 /Range [0 15]", "\x1F", {{{0}, {1}}, {{1}, {15}}}},
      // Two inputs, dimension 0 first: the middle is the corners' mean.
      {"/Domain [0 1 0 1] /Size [2 2] /BitsPerSample 8 /Range [0 255] /Decode [0 255]",
       std::string("\x00\x64\xC8\xFF", 4),
       {{{0.5, 0.5}, {138.75}}, {{1, 0}, {100}}, {{0, 1}, {200}}}},
      // Encode and Decode; 16-bit samples; two outputs.
      {"/Domain [0 1] /Size [3] /BitsPerSample 16 /Range [0 1 0 2] /Encode [2 0] /Decode [0 1 0 2]",
       std::string("\x00\x00\xFF\xFF\x80\x00\x40\x00\xFF\xFF\x00\x00", 12),
       {{{0}, {1, 0}}, {{1}, {0, 2}}}},
      // Data shorter than its samples reads zeros past its end.
      {"/Domain [0 1] /Size [4] /BitsPerSample 8 /Range [0 1]", std::string("\xFF\xFF", 2),
       {{{0}, {1}}, {{1}, {0}}}},
      // A Range narrower than the Decode limits the output.
      {"/Domain [0 1] /Size [2] /BitsPerSample 8 /Range [0 0.5] /Decode [0 1]", std::string("\x00\xFF", 2),
       {{{1}, {0.5}}}},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.dictionary);
    function_run f({stream_object("/FunctionType 0 " + c.dictionary, c.data)});
    ASSERT_EQ(f.load_result, 0);
    for (const auto& p : c.points) expect_near(f.at(p.first), p.second);
  }
}

// These functions load without an error and are refused when they are run, so the code is read
// from the evaluation. 0x86000000 answers a sample size of 3 bits and a function of five inputs;
// 0x81000000 answers arrays that are too short and sizes that are zero or not whole.
TEST(PdfFunctions, SampledFunctionRefusals) {
  struct row {
    const char* dictionary;
    uint32_t code;
  };
  const row rows[] = {
      {"/Domain [0 1] /Size [2] /BitsPerSample 3 /Range [0 1]", 0x86000000},
      {"/Domain [0 1 0 1 0 1 0 1 0 1] /Size [2 2 2 2 2] /BitsPerSample 8 /Range [0 1]", 0x86000000},
      {"/Domain [0 1 0 1] /Size [2] /BitsPerSample 8 /Range [0 1]", 0x81000000},
      {"/Domain [0 1] /Size [2.5] /BitsPerSample 8 /Range [0 1]", 0x81000000},
      {"/Domain [0 1] /Size [0] /BitsPerSample 8 /Range [0 1]", 0x81000000},
      {"/Domain [0 1] /Size [2] /BitsPerSample 8 /Range [0 1] /Encode [0]", 0x81000000},
      {"/Domain [0 1] /Size [2] /BitsPerSample 8 /Range [0 1 0 1] /Decode [0 1]", 0x81000000},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.dictionary);
    // 64 bytes cover even the largest row, which needs 2^5 = 32 samples of one byte, so a shortage
    // of data plays no part in the results.
    function_run f({stream_object(std::string("/FunctionType 0 ") + c.dictionary, std::string(64, '\x80'))});
    ASSERT_EQ(f.load_result, 0);
    EXPECT_EQ(uint32_t(f.at({0.5, 0.5, 0.5, 0.5, 0.5})[0]), c.code);
  }
}

// An exponential function gives C0 + x^N * (C1 - C0) for each output: at 0.5 with N 1, the pair 1
// and 0 gives 0.5. Without C0 and C1 they are 0 and 1, so N 2 gives 0.25.
TEST(PdfFunctions, ExponentialAndStitchingFunctions) {
  function_run blend({"<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>"});
  expect_near(blend.at({0.5}), {0.5, 0, 0.5});
  function_run power({"<< /FunctionType 2 /Domain [0 1] /N 2 >>"});
  expect_near(power.at({0.5}), {0.25});
  expect_near(power.at({3}), {9});  // the input is not limited to the Domain
  function_run ranged({"<< /FunctionType 2 /Domain [0 1] /N 2 /Range [0 1] >>"});
  // The same input gave 9 above; here the Range brings the output down to 1.
  expect_near(ranged.at({3}), {1});
  function_run six({"<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0 0 0] /C1 [1 2 3 4 5 6] /N 1 >>"});
  expect_near(six.at({0.5}), {0.5, 1, 1.5, 2, 2.5, 3});

  // The two parts return x and 10 + x, so one output tells both which segment ran and which
  // encoded input it received.
  const std::string identity = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>";
  const std::string plus_ten = "<< /FunctionType 2 /Domain [0 1] /C0 [10] /C1 [11] /N 1 >>";
  function_run stitched({"<< /FunctionType 3 /Domain [0 1] /Functions [6 0 R 7 0 R] /Bounds [0.5]"
                         " /Encode [0 1 0 1] >>",
                         identity, plus_ten});
  ASSERT_EQ(stitched.load_result, 0);
  // The dictionary has no Range, so the number of outputs has to come from the functions it joins.
  EXPECT_EQ(stitched.func.outputs, 1);
  // 0.75 is halfway through the second segment, 0.5 to 1, and is encoded to 0.5, hence 10.5. In
  // the first segment 0.25 is halfway as well and gives 0.5.
  expect_near(stitched.at({0.75}), {10.5});
  expect_near(stitched.at({0.25}), {0.5});
  // Unlike the exponential function above, stitching limits its input to the Domain: 1.2 counts as
  // 1 and gives 11, and -1 counts as 0.
  expect_near(stitched.at({1.2}), {11});
  expect_near(stitched.at({-1}), {0});
  // A last segment of no width yields its Encode start.
  function_run flat({"<< /FunctionType 3 /Domain [0 1] /Functions [6 0 R 7 0 R] /Bounds [1] /Encode [0 1 0.25 1] >>",
                     identity, plus_ten});
  // The input 5 is limited to 1, where the second segment both starts and ends. Scaling by its
  // width would divide by zero, so the Encode start 0.25 is used and the result is 10 + 0.25.
  expect_near(flat.at({5}), {10.25});
  // Stitching that names itself is refused at load.
  function_run self({"<< /FunctionType 3 /Domain [0 1] /Functions [5 0 R] /Bounds [] /Encode [0 1] >>"});
  EXPECT_EQ(uint32_t(self.load_result), 0x8100000Au);
  // Bounds that are no numbers and a short Encode.
  function_run bad_bounds({"<< /FunctionType 3 /Domain [0 1] /Functions [6 0 R 6 0 R] /Bounds [/x]"
                           " /Encode [0 1 0 1] >>",
                           identity});
  EXPECT_EQ(uint32_t(bad_bounds.at({0.5})[0]), 0x84000000u);
  function_run short_encode({"<< /FunctionType 3 /Domain [0 1] /Functions [6 0 R 6 0 R] /Bounds [0.5]"
                             " /Encode [0 1] >>",
                             identity});
  // Two functions need four Encode numbers, a pair for each, and this dictionary gives two.
  EXPECT_EQ(uint32_t(short_encode.at({0.5})[0]), 0x84000000u);
}

TEST(PdfFunctions, LoaderRefusals) {
  struct row {
    const char* object;
    uint32_t code;
  };
  // The low digits of a code tell which entry was at fault, but they depend on the function type:
  // 0x8100000A is a missing Size for type 0, a missing N for type 2 and missing or empty Functions
  // for type 3. The type 4 row is a plain dictionary, with no stream to hold a program.
  const row rows[] = {
      {"42", 0x81000000},
      {"<< /Domain [0 1] >>", 0x81000001},
      {"<< /FunctionType 2 /N 1 >>", 0x81000003},
      {"<< /FunctionType 0 /Domain [0 1] /BitsPerSample 8 >>", 0x8100000A},
      {"<< /FunctionType 0 /Domain [0 1] /Size [2] >>", 0x8100000B},
      {"<< /FunctionType 2 /Domain [0 1] >>", 0x8100000A},
      {"<< /FunctionType 2 /Domain [0 1] /N /x >>", 0x8100000B},
      {"<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [] >>", 0x8100000A},
      {"<< /FunctionType 3 /Domain [0 1] /Functions [] /Encode [] >>", 0x8100000B},
      {"<< /FunctionType 3 /Domain [0 1] /Functions [] /Bounds [] >>", 0x8100000C},
      {"<< /FunctionType 3 /Domain [0 1] /Functions [] /Bounds [] /Encode [] >>", 0x8100000A},
      {"<< /FunctionType 4 /Domain [0 1] >>", 0x81000014},
      {"<< /FunctionType 7 /Domain [0 1] >>", 0x81000000},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.object);
    function_run f({c.object});
    EXPECT_EQ(uint32_t(f.load_result), c.code);
  }
}

// A calculator function of no inputs and one output.
std::vector<double> calculate(const std::string& program, int* code = nullptr) {
  // The empty Domain means that no inputs are pushed. The Range is wide enough to leave the
  // results of these tests unchanged, since outputs are limited to it.
  function_run f({stream_object("/FunctionType 4 /Domain [] /Range [-1000000000 1000000000]", program)});
  EXPECT_EQ(f.load_result, 0);
  std::vector<double> out = f.at({});
  if (code) *code = f.last_code;
  return out;
}

// `value` is the top of the stack when the program ends; entries below it are ignored. For example
// "1 2 3 3 1 roll" turns 1 2 3 into 3 1 2 and yields 2, and a roll by 4 of three entries is the
// same as a roll by 1. Halves round upwards, so 2.5 gives 3 and -2.5 gives -2.
struct calculator_case {
  const char* program;
  double value;
};

// Programs whose answers ghostscript gives too (booleans as 1 and 0).
const calculator_case calculator_cases[] = {
    {"{ 0 1 atan }", 0},           {"{ 1 0 atan }", 90},           {"{ -1 0 atan }", 270},
    {"{ 0 -1 atan }", 180},        {"{ -1 -1 atan }", 225},        {"{ 1 1 atan }", 45},
    {"{ 90 sin }", 1},             {"{ 0 cos }", 1},               {"{ 180 cos }", -1},
    {"{ 10 ln }", 2.302585093},    {"{ 100 log }", 2},             {"{ 2 3 exp }", 8},
    {"{ 16 sqrt }", 4},            {"{ -7 3 mod }", -1},           {"{ 7 -3 mod }", 1},
    {"{ -7 3 idiv }", -2},         {"{ 7 2 div }", 3.5},           {"{ 1 3 bitshift }", 8},
    {"{ -8 -1 bitshift }", -4},    {"{ 1 2 3 3 1 roll }", 2},      {"{ 1 2 3 3 -1 roll }", 1},
    {"{ 1 2 3 3 4 roll }", 2},     {"{ 1 1.0 eq }", 1},            {"{ 1 1.001 eq }", 0},
    {"{ 1 1.0 ne }", 0},           {"{ true true eq }", 1},        {"{ 2.5 round }", 3},
    {"{ -2.5 round }", -2},        {"{ 3.7 truncate }", 3},        {"{ -3.7 cvi }", -3},
    {"{ 5 cvr }", 5},              {"{ 5 neg abs }", 5},           {"{ 3.2 ceiling }", 4},
    {"{ -3.2 floor }", -4},        {"{ 5 not }", -6},              {"{ 12 10 and }", 8},
    {"{ 12 10 or }", 14},          {"{ 12 10 xor }", 6},           {"{ true false or }", 1},
    {"{ true not }", 0},           {"{ 1 2 2 copy add add add }", 6}, {"{ 1 2 3 1 index }", 2},
    {"{ 3 4 exch sub }", 1},      {"{ 1 2 pop }", 1},             {"{ 2 dup mul }", 4},
    {"{ 2 3 lt { 10 } if }", 10},  {"{ 0.75 dup 0.5 gt { pop 1 } { pop 0 } ifelse }", 1},
    {"{ 3 4 ge }", 0},             {"{ 4 4 le }", 1},              {"{ 3 2 sub 0.5 mul }", 0.5},   {"{ 7 3 mul 1 add }", 22},
};

TEST(PdfCalculator, Operators) {
  for (const calculator_case& c : calculator_cases) {
    SCOPED_TRACE(c.program);
    int code = 0;
    const std::vector<double> out = calculate(c.program, &code);
    // Without this check an error code returned as the only element would be compared as if it
    // were the answer.
    ASSERT_EQ(code, 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0], c.value, 1e-6);
  }
  // Inputs are pushed first-deepest; missing outputs are zeros; integer
  // arithmetic wraps; only the low five bits of a shift count.
  function_run two({stream_object("/FunctionType 4 /Domain [0 1 0 1] /Range [-10 10 -10 10 -10 10]", "{ exch sub }")});
  // The stack starts as 0.25 1, exch makes it 1 0.25, and sub leaves 0.75. The program produces
  // one value for three outputs.
  expect_near(two.at({0.25, 1}), {0.75, 0, 0});
  function_run doubled({stream_object("/FunctionType 4 /Domain [0 1] /Range [0 10]", "{ 2 mul }")});
  expect_near(doubled.at({0.75}), {1.5});
  function_run limited({stream_object("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 2 mul }")});
  // The doubled value is 1.5 in both functions; the Range [0 1] cuts it to 1, while [0 10] above
  // lets it through.
  expect_near(limited.at({0.75}), {1});
  // The sum wraps to -2147483648, and the subtraction wraps again to 1. The Range applies to the
  // final output, not to values on the way.
  EXPECT_NEAR(calculate("{ 2147483647 1 add 2147483647 sub }")[0], 1, 0);
  // The low five bits of 33 are 1, so the shift is by one place and gives 2.
  EXPECT_NEAR(calculate("{ 1 33 bitshift }")[0], 2, 0);
  // A lone sign gives the next number its sign.
  EXPECT_NEAR(calculate("{ 2 - 3 mul }")[0], -6, 0);
  EXPECT_NEAR(calculate("{ 1.5 + 2 add }")[0], 3.5, 0);
}

TEST(PdfCalculator, AgreesWithGhostscript) {
  int status = 0;
  // This run is made for its exit status alone, which decides whether the comparison can take
  // place.
  peer::output("gs --version 2>/dev/null", &status);
  if (status != 0) GTEST_SKIP() << "ghostscript is not installed";
  std::string script;
  // All programs run in one ghostscript process. "=" prints the top entry on a line of its own,
  // and "clear" drops what a program leaves below it, so no program sees another's stack.
  for (const calculator_case& c : calculator_cases) script += std::string(c.program) + " exec = clear ";
  const std::string out = peer::output("gs -q -dNODISPLAY -dBATCH -dNOPAUSE -c '" + script + " quit' 2>&1");
  std::istringstream lines(out);
  for (const calculator_case& c : calculator_cases) {
    SCOPED_TRACE(c.program);
    std::string line;
    // Results are matched to programs by position alone, so the loop must go through the table in
    // the same order as the one that built the script.
    ASSERT_TRUE(std::getline(lines, line));
    // ghostscript prints booleans as words, which become 1 and 0 here to match the table. The
    // tolerance used below grows with the value: 0.0001 up to 1, and 0.027 for an angle of 270.
    const double peer = line == "true" ? 1 : line == "false" ? 0 : std::strtod(line.c_str(), nullptr);
    // ghostscript computes reals in single precision.
    EXPECT_NEAR(calculate(c.program)[0], peer, 1e-4 * std::max(1.0, std::fabs(peer))) << line;
  }
}

TEST(PdfCalculator, ErrorsAndLimits) {
  std::string pushes = "{";
  // 101 pushes are one more than the stack's 100 entries.
  for (int n = 0; n < 101; n++) pushes += " 1";
  pushes += " }";
  std::string nested = "{";
  // The 100 procedures inside the outer braces make a nesting 101 deep. The braces balance and
  // each `if` has its boolean, so depth is the reason for the refusal.
  for (int n = 0; n < 100; n++) nested += " true {";
  for (int n = 0; n < 100; n++) nested += " } if";
  nested += " 1 }";
  struct row {
    std::string program;
    uint32_t code;
  };
  // 0x83000000 means too much on the stack or too deep a nesting, 0x83000001 too few operands,
  // 0x84000000 a wrong type, a value out of an operator's domain or unbalanced braces, and
  // 0x81000000 an unknown word. "1 5 index" asks for an entry that is not there, while "1 -1
  // index" has a value that is never valid. A divisor of 0.0000001 is treated as zero.
  const row rows[] = {
      {pushes, 0x83000000},
      {"{ pop }", 0x83000001},
      {"{ 1 add }", 0x83000001},
      {"{ 1 0 div }", 0x84000000},
      {"{ 1 0.0000001 div }", 0x84000000},
      {"{ 1 0 idiv }", 0x84000000},
      {"{ 1 0 mod }", 0x84000000},
      {"{ 1.5 2 idiv }", 0x84000000},
      {"{ -1 sqrt }", 0x84000000},
      {"{ 0 ln }", 0x84000000},
      {"{ true 1 add }", 0x84000000},
      {"{ true 1 eq }", 0x84000000},
      {"{ 1 true and }", 0x84000000},
      {"{ 1 { } eq }", 0x84000000},
      {"{ 1 2 if }", 0x84000000},
      {"{ 1 5 index }", 0x83000001},
      {"{ 1 -1 index }", 0x84000000},
      {"{ 1 3 copy }", 0x83000001},
      {"{ 1 2 3 5 1 roll }", 0x83000001},
      {"{ frobnicate }", 0x81000000},
      {"{ - x }", 0x81000000},
      {"1 2 add", 0x84000000},
      {"{ 1 2 add", 0x84000000},
      {"", 0x84000000},
      {nested, 0x83000000},
  };
  for (const row& c : rows) {
    // The generated programs are long, so the trace shows just their first 60 characters.
    SCOPED_TRACE(c.program.substr(0, 60));
    int code = 0;
    calculate(c.program, &code);
    EXPECT_EQ(uint32_t(code), c.code);
  }
  // Copies beyond the stack's 100 entries.
  std::string many = "{";
  for (int n = 0; n < 60; n++) many += " 1";
  // The count is taken off the stack first; 60 entries and their 60 copies would then make 120.
  many += " 60 copy }";
  int code = 0;
  calculate(many, &code);
  EXPECT_EQ(uint32_t(code), 0x83000000u);
}

}  // namespace
