// The function response in the application record and the reading of the
// function's parameters.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// The response gathers in the application record, which all tests share, so it is cleared before
// and after each one.
class FunctionResponseTest : public ::testing::Test {
 protected:
  void SetUp() override { support::clear_function_response(); }
  void TearDown() override {
    support::clear_function_response();
    // The pointer refers to an array local to a test and would dangle once that test returns.
    support::app()->c_function_params = nullptr;
  }
  std::string response() { return support::app()->cf_message; }
};

TEST_F(FunctionResponseTest, EntriesAreJoinedBySemicolons) {
  // The argument type picks the form: decimal for int, four digits for 16 bits, eight for 32 bits,
  // unpadded hexadecimal for 64 bits, and a format with arguments for text.
  EXPECT_EQ(support::set_function_response("a", 1), 0);
  EXPECT_EQ(support::set_function_response("b", uint16_t{2}), 0);
  EXPECT_EQ(response(), "a: 1; b: 0x0002");
  EXPECT_EQ(support::set_function_response("c", uint32_t{0xAB}), 0);
  EXPECT_EQ(support::set_function_response("d", 0x123456789ABCull), 0);
  EXPECT_EQ(support::set_function_response("e", "%s-%d", "x", -4), 0);
  EXPECT_EQ(response(), "a: 1; b: 0x0002; c: 0x000000AB; d: 0x123456789ABC; e: x--4");
  EXPECT_EQ(support::clear_function_response(), 0);
  EXPECT_EQ(response(), "");
}

TEST_F(FunctionResponseTest, EntriesThatDoNotFitAreRefused) {
  // An entry is cut to 1023 characters.
  const std::string long_value(2000, 'v');
  // "n: " takes 3 of the 1023 characters, which leaves 1020 for the value.
  EXPECT_EQ(support::set_function_response("n", "%s", long_value.c_str()), 0);
  EXPECT_EQ(response(), "n: " + std::string(1020, 'v'));
  // Three more whole entries fill 4 * 1023 + 3 * 2 = 4098 > 4095: the last is refused.
  EXPECT_EQ(support::set_function_response("n", "%s", long_value.c_str()), 0);
  EXPECT_EQ(support::set_function_response("n", "%s", long_value.c_str()), 0);
  const std::string before = response();
  // Three entries and two separators: 3069 + 4 = 3073.
  EXPECT_EQ(before.size(), 3u * 1023 + 2 * 2);
  EXPECT_EQ(support::set_function_response("n", "%s", long_value.c_str()), ERROR_OVERFLOW);
  // A refused entry leaves no part of itself and no separator behind.
  EXPECT_EQ(response(), before);
  // What still fits goes in: 3073 + 2 + entry + 3 < 4096 for an entry of 1017.
  EXPECT_EQ(support::set_function_response("m", "%s", std::string(1014, 'w').c_str()), 0);
  // "m: " and 1014 characters make 1017, so the response grows to 3073 + 2 + 1017 = 4092.
  EXPECT_EQ(response().size(), before.size() + 2 + 1017);
}

TEST_F(FunctionResponseTest, ParametersOfTheFunction) {
  char params[] = "Mode: fast; Verbose: yes; Empty:";
  support::app()->c_function_params = params;
  char out[16];
  // Success returns the length of the value.
  EXPECT_EQ(support::get_function_parameter_string("Mode", out, sizeof out), 4);
  EXPECT_STREQ(out, "fast");
  EXPECT_EQ(support::get_function_parameter_string("Missing", out, sizeof out), ERROR_EOD);
  // "fast" needs five bytes with its end. A buffer that is too small gives the same result as a
  // missing name.
  EXPECT_EQ(support::get_function_parameter_string("Mode", out, 3), ERROR_EOD);  // does not fit
  EXPECT_EQ(support::is_function_parameter_true("Verbose"), 1);
  EXPECT_EQ(support::is_function_parameter_true("Mode"), 0);
  EXPECT_EQ(support::is_function_parameter_true("Missing"), 0);
  // Without any parameters each name counts as missing.
  support::app()->c_function_params = nullptr;
  EXPECT_EQ(support::get_function_parameter_string("Mode", out, sizeof out), ERROR_EOD);
}

}  // namespace
