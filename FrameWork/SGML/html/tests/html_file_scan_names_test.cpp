// The context scanner's name pools: ids and names, classes and referenced
// files collected on request, found and sorted, and kept readable when the
// string pool moves as it grows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"

namespace {

class ScanNames : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    scan.set_control_flags(HFS_SILENT);
  }
  int run(const std::string& text, int flags) {
    EXPECT_EQ(access.set_string(text.c_str()), 0);
    EXPECT_EQ(scan.set_sgml_access(&access), 0);
    scan.set_scan_flags(flags);
    return scan.scan_section();
  }
  static std::vector<std::string> texts(cfs_name_s* records, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.emplace_back(records[i].name ? records[i].name : "(null)");
    return out;
  }
  sgml_access access;
  html_file_scan scan;
};

TEST_F(ScanNames, IdsNamesClassesAndObjects) {
  const char* page =
      "<section id=top><a name=n1 href=\" a.gif \">x</a>"
      "<meta name=keywords><p id=\"\" class=\"big red\">"
      "<img src=b.gif usemap=\"#m\"><div style=\"background-image: url(c.png)\">"
      "<div style=\"background-image: none\"><a id=top>";
  ASSERT_EQ(run(page, HFS_COLLECT_NAMES | HFS_COLLECT_CLASSES | HFS_COLLECT_OBJECTS), 0);
  int count = 0;
  cfs_name_s* names = scan.namespace_get_array(&count);
  // The META name is not collected; the empty id is; the same id twice gives two records.
  EXPECT_EQ(texts(names, count), (std::vector<std::string>{"top", "n1", "", "top"}));
  EXPECT_EQ(names[0].x, 0);
  EXPECT_EQ(names[1].attribute_token, 0x300000D0u);
  cfs_name_s* classes = scan.class_get_array(&count);
  EXPECT_EQ(texts(classes, count), (std::vector<std::string>{"big red"}));
  cfs_name_s* objects = scan.object_get_array(&count);
  const std::vector<std::string> files = texts(objects, count);
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0], "a.gif");
  EXPECT_EQ(files[1], "b.gif");
  EXPECT_EQ(files[2], "#m");
  EXPECT_NE(files[3].find("c.png"), std::string::npos);
  EXPECT_EQ(objects[3].attribute_token, 0x70000017u);
  // The record after the last one is zeroed.
  EXPECT_EQ(objects[count].name, nullptr);
}

TEST_F(ScanNames, PoolsOnlyWhenAsked) {
  ASSERT_EQ(run("<a id=x href=y>", 0), 0);
  int count = -1;
  EXPECT_EQ(scan.namespace_get_array(&count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(scan.object_find("y", 0), ERROR_EOD);
}

TEST_F(ScanNames, FindAndSortObjects) {
  ASSERT_EQ(run("<img src=b.gif><img src=A.gif><img src=a.gif><img src=a.gif>", HFS_COLLECT_OBJECTS), 0);
  EXPECT_EQ(scan.object_find("a.gif", 0), 2);
  EXPECT_EQ(scan.object_find("a.gif", 3), 3);
  EXPECT_EQ(scan.object_find("a.gif", 4), ERROR_EOD);
  EXPECT_EQ(scan.object_find("A.GIF", 0), ERROR_EOD);

  struct order_case {
    uint32_t flags;
    std::vector<int> order;
  };
  const order_case cases[] = {{0, {0, 1, 2, 3}}, {1, {1, 2, 3, 0}}, {0x41, {0, 2, 3, 1}}};
  for (const order_case& c : cases) {
    int* index = nullptr;
    ASSERT_EQ(scan.object_get_index(&index, c.flags), 4);
    EXPECT_EQ(std::vector<int>(index, index + 4), c.order) << "flags " << c.flags;
  }
}

// Enough references to make the string pool grow several times: every name
// collected before a growth still reads correctly after it.
TEST_F(ScanNames, NamesSurviveStringPoolGrowth) {
  std::string page;
  std::vector<std::string> expected;
  for (int i = 0; i < 3000; ++i) {
    const std::string name = "image-" + std::to_string(i) + std::string(static_cast<size_t>(i % 40), 'x') + ".png";
    page += "<img src=\"" + name + "\" id=i" + std::to_string(i) + ">\r";
    expected.push_back(name);
  }
  ASSERT_EQ(run(page, HFS_COLLECT_OBJECTS | HFS_COLLECT_NAMES), 0);
  int count = 0;
  cfs_name_s* objects = scan.object_get_array(&count);
  EXPECT_EQ(texts(objects, count), expected);
  cfs_name_s* names = scan.namespace_get_array(&count);
  ASSERT_EQ(count, 3000);
  EXPECT_STREQ(names[0].name, "i0");
  EXPECT_STREQ(names[2999].name, "i2999");
  EXPECT_EQ(names[2999].y, 2999);

  // A reset empties the pools; a new scan fills them again from the start.
  scan.reset();
  ASSERT_EQ(scan.scan_section(), 0);
  objects = scan.object_get_array(&count);
  ASSERT_EQ(count, 3000);
  EXPECT_EQ(objects[0].name, expected[0]);
}

}  // namespace
