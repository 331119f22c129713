/*
 * Calls the static entry points of graphics directly, with no script running: start-up with a
 * refused and an accepted record, removal of the preview class, the name table, the descriptions
 * and the dispatcher.
 */
#include "FrameWork/Graphics/script/graphics.h"

#include <gtest/gtest.h>

#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script_names.h"

namespace {

TEST(GraphicsModule, StartUpChecksTheRecordAndRegistersTheClassOnce) {
  dll_control_s wrong{};
  wrong.cs_size = 12;
  EXPECT_EQ(graphics::set_app_data(&wrong), ERROR_PARAMETER);
  dll_control_s* record = support::default_app_record();
  ASSERT_EQ(graphics::set_app_data(record), 0);
  EXPECT_TRUE(graphics::preview_class_registered());
  EXPECT_EQ(graphics::app(), record);
  // A second start-up keeps the class it registered.
  ASSERT_EQ(graphics::set_app_data(record), 0);
  EXPECT_TRUE(graphics::preview_class_registered());
  // Also leaves the class unregistered for whatever test runs next in this process.
  graphics::dll_destroy();
  EXPECT_FALSE(graphics::preview_class_registered());
}

TEST(GraphicsModule, NameTableDescriptionsAndUnknownCodes) {
  int rows = 0;
  for (const gtm_s_entry_s* row = graphics::function_table(); row->name[0]; ++row, ++rows)
    EXPECT_EQ(row->token & 0xFF000000u, graphics::GROUP_CODE) << row->name;
  // ImageLoad and ImageOpen count separately, though one function serves both.
  EXPECT_EQ(rows, 13);
  char text[64] = "x";
  graphics::script_get_object_description(nullptr, graphics::IMAGE_OBJECT, text);
  EXPECT_STREQ(text, "Image Object");
  graphics::script_get_object_description(nullptr, 0x57000002, text);
  EXPECT_STREQ(text, "");
  // The zeroed session has no owner, so the dispatcher returns before it touches the null call.
  sl_dll_session_s session{};
  EXPECT_EQ(graphics::script_function_dispatch(&session, 0x57000020, nullptr), 0);
}

}  // namespace
