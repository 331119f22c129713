// The face helpers: generic families, CSS family lists, the compatibility
// table and character sets.
#include "FrameWork/Support/ui/font.h"

#include <gtest/gtest.h>

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"

namespace {

TEST(FontFacesTest, GenericFamilies) {
  // Names match in any case but only as a whole: "SANS-SERIF" is found, "serif " with its trailing
  // blank is not, and a failed lookup leaves face empty.
  struct { const char* name; int result; const char* face; } cases[] = {
      {"Serif", 0, "Times New Roman"}, {"SANS-SERIF", 0, "Arial"}, {"cursive", 0, "Comic Sans MS"},
      {"monospace", 0, "Courier New"},  {"fantasy", ERROR_EOD, ""},  {"serif ", ERROR_EOD, ""},
  };
  for (auto& c : cases) {
    char name[64], face[64] = "";
    std::strcpy(name, c.name);
    EXPECT_EQ(font::translate_generic(name, face), c.result) << c.name;
    EXPECT_STREQ(face, c.face);
  }
  char in_place[64] = "serif";
  // With a null second argument the face replaces the name in its own buffer, which therefore
  // needs room for the longer text: 5 characters become 15 here.
  EXPECT_EQ(font::translate_generic(in_place, nullptr), 0);
  EXPECT_STREQ(in_place, "Times New Roman");
}

TEST(FontFacesTest, FamilyListsGiveTheirNamesOneByOne) {
  char list[64] = "Arial,  Times, \"Courier New\"";
  char first[64];
  // Each call cuts the first name, its comma and the blanks after it from list itself, so list
  // must be writable and the calls depend on their order.
  font::extract_font_name(list, first);
  EXPECT_STREQ(first, "Arial");
  EXPECT_STREQ(list, "Times, \"Courier New\"");
  font::extract_font_name(list, first);
  EXPECT_STREQ(first, "Times");
  font::extract_font_name(list, first);
  // Quotes stay part of the name, and taking the last name leaves an empty list.
  EXPECT_STREQ(first, "\"Courier New\"");
  EXPECT_STREQ(list, "");
  char single[64];
  font::adjust_to_single_name("Verdana \t, Arial", single);
  EXPECT_STREQ(single, "Verdana");
  font::adjust_to_single_name("Verdana", single);
  EXPECT_STREQ(single, "Verdana");
}

TEST(FontFacesTest, CompatibilityTableAndCharacterSets) {
  int property = 0;
  EXPECT_EQ(font::get_compatibility_props("wingdings", &property), 33);
  EXPECT_EQ(property, 0x100003);
  EXPECT_EQ(font::get_compatibility_props("Bookshelf Symbol 7", nullptr), 0);
  EXPECT_EQ(font::get_compatibility_props("WST_Swed", &property), 42);
  EXPECT_EQ(font::get_compatibility_props("Arial", &property), ERROR_EOD);
  // Starts at a value the check below does not accept, so a call that wrote nothing would show.
  int charset = -1;
  EXPECT_EQ(font::get_character_set("Arial", &charset), 0);
  EXPECT_EQ(charset, 1);
}

}  // namespace
