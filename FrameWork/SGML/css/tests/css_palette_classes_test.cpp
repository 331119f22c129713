// The class names a document's style sheets give an element (the property
// pages' CLASS list): classes of that element, of any element and of no
// named element; not classes of other elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

TEST(PaletteClasses, ClassesThatApplyToTheElement) {
  platform::ui_set_quiet(true);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(document.map_string("<html><head><style>\r"
                                ".note { color: red }\r"
                                "p.lead, div.box { margin: 0 }\r"
                                "*.star { color: blue }\r"
                                "div .inner { color: green }\r"
                                "</style></head><body><p>x</p></body></html>",
                                &flags, nullptr),
            0);
  std::vector<std::string> names;
  ASSERT_EQ(css::document_class_names(&document, 0x10000055u, &names), 0);  // P
  EXPECT_EQ(names, (std::vector<std::string>{"note", "lead", "star"}));
  // The selector reader takes "div .inner" as DIV with the class "inner".
  ASSERT_EQ(css::document_class_names(&document, 0x10000023u, &names), 0);  // DIV
  EXPECT_EQ(names, (std::vector<std::string>{"note", "box", "star", "inner"}));

  mapped_data plain;
  ASSERT_EQ(plain.map_string("<p>no sheets</p>", &flags, nullptr), 0);
  css::document_class_names(&plain, 0x10000055u, &names);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(css::document_class_names(nullptr, 0x10000055u, &names), ERROR_PARAMETER);
}

}  // namespace
