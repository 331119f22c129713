// The internet group's dispatcher and its address functions: dotted texts,
// clusters of octets and host-name look-ups as scripts see them.
#include <gtest/gtest.h>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/script_internet.h"
#include "FrameWork/Support/fn_strings/tests/internet_fixture.h"
#include "FrameWork/Support/script/script_group_rows.h"

namespace {

// Sends function codes through the internet group's dispatcher and checks what a script gets back.
// Each case fills an internet_call with parameters in order, then run clears the earlier result
// and errors and dispatches the code. A parameter of the wrong kind, count or size makes run
// return an error with extended text. A text or host name that is well formed as a parameter but
// has no address still returns 0, with the value 0 and the reason in last().
constexpr uint32_t ARRAY_TO_IPV4 = 0xF00011;
constexpr uint32_t IPV4_TO_ARRAY = 0xF00012;
constexpr uint32_t IPV4_TO_STRING = 0xF00013;
constexpr uint32_t STRING_TO_IPV4 = 0xF00014;
constexpr uint32_t RESOLVE_HOST_NAME = 0xF00015;

TEST(InternetDispatch, TableIsSortedAndInsideTheGroup) {
  const std::vector<sl_internet_function_s> rows = sl_all_rows(sl_internet::row_count(), sl_internet::row);
  const int count = static_cast<int>(rows.size());
  ASSERT_GT(count, 0);
  for (int i = 0; i < count; ++i) {
    // Dropping the low 20 bits leaves the group number: 0xF00011 >> 20 is 0xF, which is 15.
    EXPECT_EQ(rows[i].code >> 20, 15u) << std::hex << rows[i].code;
    if (i) {
      // Strictly less, so a duplicate code fails here as well as one out of order.
      EXPECT_LT(rows[i - 1].code, rows[i].code) << std::hex << rows[i].code;
    }
  }
}

TEST(InternetDispatch, CodesWithoutABody) {
  // HTTPAddCookies takes anything and stores nothing; the folder-path
  // placeholders give the integer 0.
  internet_call c;
  c.text("http://example.test/").integer(5);
  EXPECT_EQ(c.run(0xF00108), 0);
  EXPECT_EQ(c.type(), 0u);
  for (uint32_t code : {0xF00082u, 0xF00089u}) {
    internet_call p;
    p.text("/a/b/c");
    EXPECT_EQ(p.run(code), 0) << std::hex << code;
    EXPECT_EQ(p.type(), uint32_t(VP_BASE_INTEGER));
    EXPECT_EQ(p.number(), 0);
  }
}

TEST(InternetDispatch, UnknownCodeIsAnInternalError) {
  internet_call c;
  EXPECT_EQ(c.run(0xF00016), ERROR_CONDITION);
  EXPECT_EQ(c.run(0xF0010B), ERROR_CONDITION);
}

TEST(InternetAddress, StringToIPv4) {
  struct {
    const char* text;
    uint32_t value;
    uint32_t last;
  } cases[] = {
      {"192.168.0.1", 0xC0A80001u, 0},
      {"192.168.0.1.", 0xC0A80001u, 0},
      {"1.2.3", 0, 0x84000000u},
      {"1.2.3.4.5", 0, 0x84000000u},
      {"1.2.300.4", 0, 0x84000007u},
      {"1..3.4", 0, 0x84000002u},
      {"-1.2.3.4", 0, 0x84000002u},
      {"1.2.3.4x", 0, 0x84000008u},
      {"", 0, 0x84000000u},
  };
  for (const auto& k : cases) {
    internet_call c;
    c.text(k.text);
    ASSERT_EQ(c.run(STRING_TO_IPV4), 0) << k.text;
    // The cast compares the low 32 bits only, so an address with its top bit set matches however
    // it was widened.
    EXPECT_EQ(uint32_t(c.number()), k.value) << k.text;
    EXPECT_EQ(c.last(), k.last) << k.text;
  }
}

TEST(InternetAddress, StringToIPv4Limits) {
  internet_call c;
  // Exactly 256 characters are already refused, so a text that passes has at most 255.
  c.text(std::string(256, '1'));
  EXPECT_EQ(c.run(STRING_TO_IPV4), SP_ERROR_TOO_LONG);
  EXPECT_EQ(c.extended(), "Parameter 1, maximum of 256 characters.");
  internet_call missing;
  EXPECT_EQ(missing.run(STRING_TO_IPV4), SP_ERROR_MISSING);
  internet_call extra;
  extra.text("1.2.3.4").integer(1);
  EXPECT_EQ(extra.run(STRING_TO_IPV4), SP_ERROR_EXTRA);
}

TEST(InternetAddress, IPv4ToStringAndArray) {
  internet_call c;
  c.integer(0xC0A80001);
  ASSERT_EQ(c.run(IPV4_TO_STRING), 0);
  EXPECT_EQ(c.str(), "192.168.0.1");
  internet_call all;
  all.integer(-1);  // the dword range takes negative numbers
  ASSERT_EQ(all.run(IPV4_TO_STRING), 0);
  EXPECT_EQ(all.str(), "255.255.255.255");
  internet_call over;
  over.integer(0x100000000);
  EXPECT_EQ(over.run(IPV4_TO_STRING), SP_ERROR_RANGE);
  EXPECT_EQ(over.extended(), "Parameter 1, overflow on dword value.");
  internet_call pairs;
  pairs.integer(0xC0A80001);
  ASSERT_EQ(pairs.run(IPV4_TO_ARRAY), 0);
  // Members A to D take the octets from the highest down: 0xC0 is 192, 0xA8 is 168.
  EXPECT_EQ(pairs.cluster_text(), "A:0x000000C0,\rB:0x000000A8,\rC:0x00000000,\rD:0x00000001");
}

TEST(InternetAddress, ArrayToIPv4RefusesOtherKinds) {
  internet_call c;
  c.integer(10);
  EXPECT_EQ(c.run(ARRAY_TO_IPV4), SP_ERROR_TYPE);
  EXPECT_EQ(c.extended(), "Parameter 1, must be integer array.");
  // A call with no parameter also gets the type error, not SP_ERROR_MISSING as STRING_TO_IPV4
  // gives.
  internet_call none;
  EXPECT_EQ(none.run(ARRAY_TO_IPV4), SP_ERROR_TYPE);
}

TEST(InternetAddress, ResolveHostName) {
  internet_call c;
  c.text("localhost");
  ASSERT_EQ(c.run(RESOLVE_HOST_NAME), 0);
  // Needs a machine whose resolver maps localhost to 127.0.0.1.
  EXPECT_EQ(uint32_t(c.number()), 0x7F000001u);
  EXPECT_EQ(c.last(), 0u);
  internet_call empty;
  empty.text("");
  ASSERT_EQ(empty.run(RESOLVE_HOST_NAME), 0);
  EXPECT_EQ(empty.number(), 0);
  EXPECT_EQ(empty.last(), 0xC5000000u | 11001);
}

}  // namespace
