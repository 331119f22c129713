// An interactive global update inside a frame offscreen: the update dialog
// is confirmed, the run keeps its own log, and a log with errors lands in a
// tab of the information pane for the document; the counters reach
// the function response a script reads.
#include <string>

#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/Format/fields/tests/field_dialog_driver.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/InfoView/pane/tests/pane_jig.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace field_log_tab_test {

using namespace field_dialog_driver;

class FieldLogTab : public pane_jig::PaneTest {};

TEST_F(FieldLogTab, ErrorsOfAnInteractiveUpdateShowInAPaneTab) {
  format::keep_app_record(support::app());
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(document.map_string("<P><!-- Field: Insert; Name: Nobody -->x<!-- Field: /Insert --></P>", &flags, nullptr), 0);
  const std::string name = file("report.htm");
  document.current_name = name.c_str();
  edit_data_exchange exchange;
  ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
  exchange.select_mode = 0;
  const int before = tab_count();
  html_field tool;
  const int rc = run("Update Global Fields", {press(win::IDOK)}, [&] { return tool.update_fields(&exchange, nullptr); });
  pane_jig::pump();
  EXPECT_EQ(rc, 0);
  ASSERT_NE(tool.error_log, nullptr);
  EXPECT_TRUE(tool.owns_log);
  ASSERT_EQ(tab_count(), before + 1);
  // The pane names the tab by the caption; its messages point at the document.
  EXPECT_STREQ(tab(tab_count() - 1).name, "Update Fields");
  EXPECT_NE(response().find("FieldsProcessed: 1; ProcessingErrors: 1"), std::string::npos) << response();
}

}  // namespace field_log_tab_test
