// Resource strings: string-table entries cut to their buffers, empty and
// missing entries, whole HTML and XML resources of a registered module into
// a buffer and a pool, the 16-bit hash and address extraction.
#include "FrameWork/Support/strings/xstring_resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/resource_table.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/strings/xstring_email.h"
#include "FrameWork/Support/strings/xstring_hash.h"

namespace {

// A library of the test's own, with its string table and resources.
char module_mark;
// Only the address of the mark matters: it is unique in the process and so serves as a module
// handle that no real module has.
HINSTANCE test_module() { return &module_mark; }

// Longer than the 255 characters that get_string gives, yet well within the 4K variant, so one
// entry shows both limits.
const std::string long_entry(300, 'L');

// Number 2 exists but is empty, while unknown numbers give null. The readers under test treat the
// two alike.
const char* test_strings(int id) {
  if (id == 1) return "short entry";
  if (id == 2) return "";
  if (id == 3) return long_entry.c_str();
  return nullptr;
}

// Sizes count the bytes without the literal's terminator: 4 + 1 + 4 = 9 for the XML entry, whose
// inner NUL would end a string-length count at 4. The empty entry has null data, so its size must
// be looked at before its pointer is used.
const support::resource_entry_s test_resources[] = {
    {support::RESOURCE_TYPE_HTML, "PAGE.HTM", "<p>hi</p>", 9},
    {support::RESOURCE_TYPE_XML, "DATA", "<a/>\0<b/>", 9},  // not NUL-ended, with a NUL inside
    {support::RESOURCE_TYPE_HTML, "EMPTY", nullptr, 0},
};

const support::resource_entry_s* test_reader(const char* type, const char* name) {
  // The count must follow the number of entries in the table above.
  return support::find_resource_in(test_resources, 3, type, name);
}

// The tables are registered by module handle outside the fixture object, so each test sets them up
// and puts null readers back afterwards. Otherwise they would stay in place for later tests in the
// process.
class ResourceStrings : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(support::register_string_table(test_module(), test_strings), 0);
    ASSERT_EQ(support::register_resource_table(test_module(), test_reader), 0);
  }
  void TearDown() override {
    support::register_string_table(test_module(), nullptr);
    support::register_resource_table(test_module(), nullptr);
  }
};

TEST_F(ResourceStrings, StringTableEntries) {
  char out[4096];
  EXPECT_EQ(xString::get_string(test_module(), 1, out, 0), 11);
  EXPECT_STREQ(out, "short entry");
  // A cut entry is no error: the result is the number of characters written, here 255 of 300.
  EXPECT_EQ(xString::get_string(test_module(), 3, out, 0), 255);
  EXPECT_EQ(std::string(out), long_entry.substr(0, 255));
  EXPECT_EQ(xString::get_string_4k(test_module(), 3, out, 0), 300);
  EXPECT_EQ(std::string(out), long_entry);
  // The base library's own table through a null module.
  EXPECT_GT(xString::get_string(nullptr, 7001, out, 0), 0);
  EXPECT_NE(std::strstr(out, "bad pointer"), nullptr);
}

TEST_F(ResourceStrings, EmptyAndMissingEntries) {
  char out[256] = "stale";
  {
    // This counter has a block of its own so that it covers only the calls with a last argument of
    // 1. Those answer 0 for an empty or missing entry and show no box, while the calls further
    // down, with 0, answer ERROR_RESOURCE.
    box_counter boxes;
    EXPECT_EQ(xString::get_string(test_module(), 2, out, 1), 0);
    EXPECT_EQ(xString::get_string(test_module(), 99, out, 1), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(boxes.count(), 0u);
  }
  box_counter boxes;
  // The buffer was emptied above, so it is filled again; without this the check for an empty
  // string would prove nothing.
  std::strcpy(out, "stale");
  EXPECT_EQ(xString::get_string(test_module(), 2, out, 0), ERROR_RESOURCE);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(xString::get_string_4k(test_module(), 99, out, 0), ERROR_RESOURCE);
}

TEST_F(ResourceStrings, WholeResourcesIntoABuffer) {
  char out[64] = "stale";
  // The table has the name in capitals, so this also shows that names are found without regard to
  // case.
  EXPECT_EQ(xString::get_html_string(test_module(), "page.htm", out, 0), 0);
  EXPECT_STREQ(out, "<p>hi</p>");
  // Unlike an empty string-table entry, an empty resource is a success, and it clears the page
  // left in the buffer.
  EXPECT_EQ(xString::get_html_string(test_module(), "empty", out, 0), 0);
  EXPECT_STREQ(out, "");
  box_counter boxes;
  std::strcpy(out, "stale");
  // Same name, other type.
  EXPECT_EQ(xString::get_xml_string(test_module(), "page.htm", out, 1), ERROR_RESOURCE);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(boxes.count(), 0u);
  // The base library has no resources of its own yet.
  EXPECT_EQ(xString::get_html_string("page.htm", out, 1), ERROR_RESOURCE);
  EXPECT_EQ(xString::get_xml_string(nullptr, "DATA", out, 0), ERROR_RESOURCE);
}

TEST_F(ResourceStrings, WholeResourcesIntoAPool) {
  xStringPool pool;
  ASSERT_EQ(pool.put_string("old"), 0);
  // The resource replaces the pool's content and no terminator is added, so the size is exactly 9
  // with nothing of "old" left.
  EXPECT_EQ(xString::get_xml_string(test_module(), "DATA", &pool, 0), 0);
  EXPECT_EQ(pool.get_pool_size(), 9);
  // The length is given on both sides because a plain string comparison would stop at the inner
  // NUL.
  EXPECT_EQ(std::string(pool.get_string_pointer(0), 9), std::string("<a/>\0<b/>", 9));
  box_counter boxes;
  EXPECT_EQ(xString::get_html_string(test_module(), "missing", &pool, 1), ERROR_RESOURCE);
  EXPECT_EQ(pool.get_pool_size(), 9);  // untouched
}

TEST(HashString16, MultipliesBy33Modulo65536) {
  // From 0 the steps are 97, then 97 * 33 + 98 = 3299, then 3299 * 33 + 99 = 108966, which leaves
  // 43430 modulo 65536.
  EXPECT_EQ(xString::hash_string_16("abc", 0), 43430);
  // With no characters the start value comes back, so a hash can be carried on from one piece of
  // text to the next.
  EXPECT_EQ(xString::hash_string_16("", 517), 517);
  EXPECT_EQ(xString::hash_string_16("\xFF", 1), 33 + 255);  // bytes count unsigned
}

TEST(EmailFromNamedEmail, Forms) {
  struct email_case {
    const char* text;
    const char* address;
  };
  // The address is cut out only when a '<' has a '>' after it. In the other forms the whole text
  // is the answer, and the result is 0 in every case.
  const email_case cases[] = {
      {"Ann Lee <ann@example.com>", "ann@example.com"},
      {"ann@example.com", "ann@example.com"},
      {"a>b <c@d>", "a>b <c@d>"},  // '>' before '<': the whole text
      {"Ann <ann@example.com", "Ann <ann@example.com"},
      {"<>", ""},
  };
  for (const auto& c : cases) {
    char out[64];
    EXPECT_EQ(xString::email_from_named_email(c.text, out), 0);
    EXPECT_STREQ(out, c.address) << c.text;
  }
}

}  // namespace
