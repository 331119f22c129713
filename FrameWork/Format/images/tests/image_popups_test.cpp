// The picture and rule popups of the library, chosen from with posted keys
// (separators are passed over), and dismissed.
#include <gtest/gtest.h>

#include "FrameWork/Format/images/html_image.h"
#include "FrameWork/Format/rules/rule.h"
#include "FrameWork/Format/tools/element_tool.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Format/tools/tests/popup_frame_test.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/posted_messages.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Opens the picture, wrap and rule popups with their key presses already queued and compares the
// code each returns. A chosen item comes back as TOOL_POPUP_CHOSEN combined with its command
// number, and Escape as TOOL_POPUP_DISMISSED, so a moved item shows up as a different number.
class PicturePopups : public format_testing::popup_frame_test {};

TEST_F(PicturePopups, ItemsInTheirOrder) {
  POINT at{10, 10};
  html_image tool;
  struct row {
    // The first VK_DOWN lands on the first item, and VK_UP in a newly opened menu on the last.
    std::initializer_list<WPARAM> pressed;
    // Lambdas without captures convert to this pointer, which gives static and member popups one
    // signature.
    int (*open)(html_image&, const POINT*);
    int expected;
  } rows[] = {
      {{VK_DOWN, VK_RETURN}, [](html_image&, const POINT* p) { return html_image::image_general_popup(p); },
       TOOL_POPUP_CHOSEN | 12644},
      {{VK_DOWN, VK_DOWN, VK_RETURN}, [](html_image&, const POINT* p) { return html_image::image_general_popup(p); },
       TOOL_POPUP_CHOSEN | 13052},
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
       [](html_image& t, const POINT* p) { return t.image_wrap_text_popup(p); }, TOOL_POPUP_CHOSEN | 13063},
      {{VK_UP, VK_RETURN}, [](html_image& t, const POINT* p) { return t.image_wrap_text_popup(p); },
       TOOL_POPUP_CHOSEN | 13056},
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, [](html_image&, const POINT* p) { return rule::rule_popup(p); },
       TOOL_POPUP_CHOSEN | 12865},
      {{VK_ESCAPE}, [](html_image&, const POINT* p) { return rule::rule_popup(p); }, TOOL_POPUP_DISMISSED},
  };
  for (const row& r : rows) {
    // Must come before the call, which returns only once an item is chosen or the menu dismissed.
    keys(r.pressed);
    EXPECT_EQ(r.open(tool, &at), r.expected);
  }
}

}  // namespace
