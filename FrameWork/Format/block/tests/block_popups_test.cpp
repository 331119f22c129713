// The block tool's popups: the alignment and preformatted menus of the
// library, and the reflow menu built from the layouts with their keys.
#include <gtest/gtest.h>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Format/tools/tests/popup_frame_test.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/posted_messages.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

class BlockPopups : public format_testing::popup_frame_test {};

TEST_F(BlockPopups, TheLibrarysMenus) {
  POINT at{10, 10};
  block tool;
  keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
  EXPECT_EQ(tool.block_align_popup(&at), TOOL_POPUP_CHOSEN | 12804);
  keys({VK_DOWN, VK_RETURN});
  EXPECT_EQ(tool.preformat_popup(&at), TOOL_POPUP_CHOSEN | 11877);
  // Without the menu support: an internal error report.
  support::app()->menu = nullptr;
  EXPECT_EQ(tool.block_align_popup(&at), ERROR_CONDITION);
  EXPECT_NE(platform::ui_last_box_text().find("block::block_align_popup"), std::string::npos);
}

TEST_F(BlockPopups, TheReflowMenuListsTheLayouts) {
  POINT at{10, 10};
  block tool;
  keys({VK_DOWN, VK_DOWN, VK_RETURN});
  EXPECT_EQ(tool.reflow_popup(&at), TOOL_POPUP_CHOSEN | 16072) << "the second layout, Hang-2";
  keys({VK_ESCAPE});
  EXPECT_EQ(tool.reflow_popup(&at), ERROR_CANCEL);
}

}  // namespace
