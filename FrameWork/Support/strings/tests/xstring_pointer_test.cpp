// Pointer tests: null pointers and sizes are bad for every form; the forms
// with a caller name report; scope includes both ends.
#include "FrameWork/Support/strings/xstring_pointer.h"

#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/user_interface.h"

// The casts pick the overload: a null literal alone does not say whether the pointer form or the
// integer address form is meant, and the type of the size matters in the same way.
TEST(PointerTests, NullAndZeroSizeAreBad) {
  char buffer[16] = {};
  box_counter boxes;
  EXPECT_EQ(xString::is_bad_write_pointer(static_cast<void*>(nullptr), uint64_t(16)), ERROR_CONDITION);
  EXPECT_EQ(xString::is_bad_write_pointer(static_cast<void*>(nullptr), 16), ERROR_CONDITION);
  EXPECT_EQ(xString::is_bad_write_pointer(uint64_t(0), uint64_t(16)), ERROR_CONDITION);
  EXPECT_EQ(xString::is_bad_pointer(nullptr, 16), ERROR_CONDITION);
  EXPECT_EQ(xString::is_bad_read_pointer(static_cast<void*>(nullptr), 16), ERROR_CONDITION);
  EXPECT_EQ(xString::is_bad_read_pointer(uint64_t(0), 16), ERROR_CONDITION);
  // The forms without a caller name answer by result alone and show no box.
  EXPECT_EQ(boxes.count(), 0u);

  // From here the pointer is good and only the size is wrong; zero and negative sizes fail just as
  // a null pointer does.
  EXPECT_EQ(xString::is_bad_write_pointer(buffer, 0), ERROR_CONDITION);
  EXPECT_EQ(xString::is_bad_write_pointer(buffer, uint64_t(0)), ERROR_CONDITION);
  EXPECT_EQ(xString::is_bad_read_pointer(buffer, 0), ERROR_CONDITION);
  EXPECT_EQ(xString::is_bad_read_pointer(buffer, -1), ERROR_CONDITION);
  EXPECT_EQ(xString::is_bad_write_pointer(buffer, 16), 0);
  EXPECT_EQ(xString::is_bad_read_pointer(buffer, 16), 0);
}

// A null or empty caller name falls back to the name of the function itself. The text has to be
// read straight after each call, since the next report replaces it.
TEST(PointerTests, NamedFormsReportWithTheCaller) {
  box_counter boxes;
  EXPECT_EQ(xString::is_bad_write_pointer(nullptr, "demo::write", 16), ERROR_CONDITION);
  EXPECT_EQ(platform::ui_last_box_text(), "Application internal error, bad pointer \"demo::write\".");
  EXPECT_EQ(xString::is_bad_pointer(nullptr, nullptr, 16), ERROR_CONDITION);
  EXPECT_EQ(platform::ui_last_box_text(), "Application internal error, bad pointer \"xs::is_bad_pointer\".");
  EXPECT_EQ(xString::is_bad_read_pointer(nullptr, "", 16), ERROR_CONDITION);
  EXPECT_EQ(platform::ui_last_box_text(), "Application internal error, bad pointer \"xs::is_bad_read_pointer\".");
  EXPECT_EQ(xString::is_bad_string_pointer(static_cast<const char*>(nullptr), nullptr, 0), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 4u);
  char ok[4] = "abc";
  // A good pointer adds no report, so the count stays at the four failures above.
  EXPECT_EQ(xString::is_bad_string_pointer(ok, "demo", 0), 0);
  EXPECT_EQ(boxes.count(), 4u);
}

// For strings a size of 0 is accepted, while the plain read and write forms refuse it; only the
// null pointer makes these fail.
TEST(PointerTests, StringForms) {
  const char text[] = "abc";
  const char16_t wide[] = u"abc";
  EXPECT_EQ(xString::is_bad_string_pointer(text, 0), 0);
  EXPECT_EQ(xString::is_bad_string_pointer(static_cast<const char*>(nullptr), 0), ERROR_CONDITION);
  EXPECT_EQ(xString::is_bad_string_pointer(wide, 0), 0);
  EXPECT_EQ(xString::is_bad_string_pointer(static_cast<const char16_t*>(nullptr), 3), ERROR_CONDITION);
  EXPECT_EQ(xString::is_bad_string_pointer(reinterpret_cast<uint64_t>(text), 3), 0);
}

TEST(PointerTests, ScopeIncludesBothEnds) {
  // The two spare bytes keep block + 11 inside the array, so that forming the pointer is valid C++
  // even though it lies outside the 10-byte block.
  char storage[12] = {};
  const char* block = storage;  // a 10-byte block with room beyond it
  EXPECT_EQ(xString::is_pointer_in_scope(block, 10, block), 1);
  // The address just past the block counts as inside, so a result of 1 does not mean that a byte
  // can be read there.
  EXPECT_EQ(xString::is_pointer_in_scope(block, 10, block + 10), 1);
  EXPECT_EQ(xString::is_pointer_in_scope(block, 10, block + 11), 0);
  EXPECT_EQ(xString::is_pointer_in_scope(block, 10, nullptr), 0);
}
