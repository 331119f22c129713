// The reflow and alignment popups offscreen, driven by posted keys under a
// watchdog: the command chosen, the custom styles' popup answering the
// chosen style's key, and nothing chosen.
#include <gtest/gtest.h>

#include "FrameWork/Format/preformat/preformat.h"
#include "FrameWork/Format/tools/element_tool.h"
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

namespace preformat_test {
namespace {

class PreformatPopups : public format_testing::popup_frame_test {};

TEST_F(PreformatPopups, TheFixedPopupsAnswerTheirCommands) {
  win::POINT at{10, 10};
  preformat tool;
  keys({win::VK_DOWN, win::VK_DOWN, win::VK_DOWN, win::VK_RETURN});
  EXPECT_EQ(tool.reflow_popup(&at), TOOL_POPUP_CHOSEN | PF_CMD_AS_HANGING);
  keys({win::VK_UP, win::VK_RETURN});
  EXPECT_EQ(tool.align_popup(&at), TOOL_POPUP_CHOSEN | PF_CMD_ALIGN_NUMBERS);
  keys({win::VK_ESCAPE});
  EXPECT_EQ(tool.align_popup(&at), TOOL_POPUP_DISMISSED);
}

TEST_F(PreformatPopups, TheCustomPopupListsTheDefinedStyles) {
  win::POINT at{10, 10};
  preformat tool;
  // The first style taken away: the popup starts with the second.
  tool.props.reflow[0].function_id = 0;
  keys({win::VK_DOWN, win::VK_RETURN});
  EXPECT_EQ(tool.reflow_custom_popup(&at), 0x20000000 | 16072);
  keys({win::VK_ESCAPE});
  EXPECT_EQ(tool.reflow_custom_popup(&at), ERROR_CANCEL);
  support::app()->menu = nullptr;
  EXPECT_EQ(tool.reflow_custom_popup(&at), ERROR_CONDITION);
  EXPECT_NE(platform::ui_last_box_text().find("preformat::reflow_popup"), std::string::npos);
}

}  // namespace
}  // namespace preformat_test
