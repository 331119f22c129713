#include "FrameWork/Support/script/script_group_rows.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct host {
  int first(int* value) { return *value = 1; }
  int second(int* value) { return *value = 2; }
  int third(int* value) { return *value = 3; }
};
using host_handler = int (host::*)(int*);

struct host_row_s {
  const char* name;
  uint32_t code;
  host_handler handler;
};

// Two names of one code, a row without a name, a row without a handler,
// neighbouring codes and a gap: each a place where a search that is off by
// one lands on the wrong row.
constexpr host_row_s rows[] = {
    {"Alpha", 0x10, &host::first},  {"AlphaAlias", 0x10, &host::first}, {nullptr, 0x11, &host::second},
    {"", 0x12, &host::third},       {"Answered", 0x20, nullptr},         {"Last", 0xFFFFFFFFu, &host::second},
};
using group = sl_group_rows<rows>;

constexpr host_row_s one_row[] = {{"Only", 7, &host::third}};

TEST(GroupRows, EachRowReadsBackWithItsNameCodeAndHandler) {
  ASSERT_EQ(group::count, 6);
  for (int n = 0; n < group::count; ++n) {
    const host_row_s row = group::row(n);
    EXPECT_EQ(row.code, rows[n].code) << n;
    EXPECT_TRUE(row.handler == rows[n].handler) << n;
    if (rows[n].name == nullptr) {
      EXPECT_EQ(row.name, nullptr) << n;
    } else {
      ASSERT_NE(row.name, nullptr) << n;
      EXPECT_STREQ(row.name, rows[n].name) << n;
    }
  }
  for (int outside : {-1, 6, 1000}) {
    const host_row_s row = group::row(outside);
    EXPECT_EQ(row.name, nullptr);
    EXPECT_EQ(row.code, 0u);
    EXPECT_TRUE(row.handler == nullptr);
  }
}

TEST(GroupRows, CodesFindTheirHandlerAndOthersNone) {
  const struct {
    uint32_t code;
    bool found;
    host_handler handler;
  } cases[] = {
      {0x0F, false, nullptr},      {0x10, true, &host::first}, {0x11, true, &host::second},
      {0x12, true, &host::third},  {0x13, false, nullptr},     {0x1F, false, nullptr},
      {0x20, true, nullptr},       {0x21, false, nullptr},     {0xFFFFFFFEu, false, nullptr},
      {0xFFFFFFFFu, true, &host::second}, {0, false, nullptr},
  };
  for (const auto& each : cases) {
    host_handler handler = &host::third;  // left alone when the code is not found
    EXPECT_EQ(group::find(each.code, &handler), each.found) << std::hex << each.code;
    if (each.found) {
      EXPECT_TRUE(handler == each.handler) << std::hex << each.code;
    } else {
      EXPECT_TRUE(handler == &host::third) << std::hex << each.code;
    }
  }
  host h;
  int value = 0;
  host_handler handler = nullptr;
  ASSERT_TRUE(group::find(0x12, &handler));
  EXPECT_EQ((h.*handler)(&value), 3);
}

TEST(GroupRows, AOneRowGroup) {
  using single = sl_group_rows<one_row>;
  host_handler handler = nullptr;
  EXPECT_TRUE(single::find(7, &handler));
  EXPECT_TRUE(handler == &host::third);
  EXPECT_FALSE(single::find(6, &handler));
  EXPECT_FALSE(single::find(8, &handler));
  EXPECT_STREQ(single::row(0).name, "Only");
}

TEST(GroupRows, AllRowsListsThemInOrder) {
  const auto all = sl_all_rows(group::count, &group::row);
  ASSERT_EQ(all.size(), 6u);
  EXPECT_STREQ(all[1].name, "AlphaAlias");
  EXPECT_EQ(all[5].code, 0xFFFFFFFFu);
  EXPECT_TRUE(sl_all_rows(0, &group::row).empty());
}

}  // namespace
