// Notification records: the text form in its own field order, and the HTML
// form and field writers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/tests/collab_fixture.h"

namespace {

using collab_testing::record_scope;

// Checks how a notification record moves between its quoted, comma-separated text form, its
// in-memory form and its HTML form. parse turns a line into a record and to_text turns it back, so
// a test can compare a whole round trip; to_html fills a template's placeholders from a record.
// The helpers check the library's result code themselves, and parse also takes the code to expect,
// so refused lines go through the same path. The HTML test holds a record_scope because the
// function message comes from the application record.
cm_c_alert_s parse(const char* line, int expected = 0) {
  cm_c_alert_s alert{};
  EXPECT_EQ(collaboration::notify_string_to_data(line, &alert), expected) << line;
  return alert;
}

std::string to_text(const cm_c_alert_s& alert) {
  // Filled with 'x' rather than zeros, so the comparison holds only if the writer starts at the
  // first byte and ends its text itself. The task writer differs: it appends behind what the
  // buffer holds.
  std::vector<char> text(20000, 'x');
  text[0] = 'x';
  EXPECT_EQ(collaboration::notify_data_to_string(&alert, text.data()), 0);
  return text.data();
}

TEST(AlertRecord, TextFormOrderDiffersFromTheRecord) {
  // Events, Mode, Subject, Notify Text, Email, Owner, Date Created, User Data.
  const char* line = "\"v1.0\",\"FILE_SAVE\",\"Post-Process Email\",\"Saved\",\"a\\r\\nb\",\"x@y.z\",\"Ann\","
                     "\"2024-01-02T03:04:05Z\",\"other\"";
  cm_c_alert_s alert = parse(line);
  // Looked up by constant, not by place in the line. The notify text keeps its line break as the
  // four written characters, since reading does not decode escapes.
  const std::pair<int, const char*> fields[] = {
      {CM_ALERT_EVENTS, "FILE_SAVE"}, {CM_ALERT_SUBJECT, "Saved"},  {CM_ALERT_NOTIFY_TEXT, "a\\r\\nb"},
      {CM_ALERT_MODE, "Post-Process Email"}, {CM_ALERT_EMAIL, "x@y.z"}, {CM_ALERT_OWNER, "Ann"},
      {CM_ALERT_DATE_CREATED, "2024-01-02T03:04:05Z"}, {CM_ALERT_USER_DATA, "other"}};
  for (const auto& [field, text] : fields) EXPECT_STREQ(collaboration::alert_field(&alert, field), text) << field;
  // Written back the same, over whatever the output held.
  EXPECT_EQ(to_text(alert), line);
  // Offset 0 stands for an empty field, so no stored text may begin there; the first one begins at
  // 3.
  EXPECT_EQ(alert.field_offset[CM_ALERT_EVENTS], 3);
}

TEST(AlertRecord, EmptyShortAndOddLines) {
  cm_c_alert_s empty{};
  std::string expected = "\"v1.0\"";
  for (int i = 0; i < 8; ++i) expected += ",\"\"";
  EXPECT_EQ(to_text(empty), expected);
  cm_c_alert_s back = parse(expected.c_str());
  for (int i = 0; i < CM_ALERT_FIELD_COUNT; ++i) EXPECT_EQ(back.field_offset[i], 0);
  // Fewer than nine fields, another version.
  cm_c_alert_s shorter = parse("\"v7\",\"EV\",\"Pre-Process Popup\"");
  EXPECT_STREQ(collaboration::alert_field(&shorter, CM_ALERT_MODE), "Pre-Process Popup");
  EXPECT_STREQ(collaboration::alert_field(&shorter, CM_ALERT_SUBJECT), "");
  // The identifier and stamp stay as they were.
  cm_c_alert_s kept{};
  std::strcpy(kept.alert_id, "UA00002");
  std::strcpy(kept.time_stamp, "stamp");
  ASSERT_EQ(collaboration::notify_string_to_data("\"v1.0\",\"E\"", &kept), 0);
  EXPECT_STREQ(kept.alert_id, "UA00002");
  EXPECT_STREQ(kept.time_stamp, "stamp");
  // The area's limit.
  parse(("\"v1.0\",\"" + std::string(4090, 'e') + "\"").c_str(), 0);
  parse(("\"v1.0\",\"\",\"" + std::string(4091, 'm') + "\"").c_str(), ERROR_OVERFLOW);
}

std::string to_html(const cm_c_alert_s& alert, const char* template_text) {
  cm_template_s request{};
  request.template_text = template_text;
  std::vector<char> text(40000, 0);
  EXPECT_EQ(collaboration::notify_data_to_html(&alert, text.data(), &request), 0);
  return text.data();
}

TEST(AlertRecord, HtmlForm) {
  record_scope scope;
  std::strcpy(scope.record->cf_message, "Saved 3 files");
  cm_c_alert_s alert = parse("\"v1.0\",\"FILE_SAVE\",\"Post-Process Email\",\"if a < b\",\"line one\\r\\nline two\",\"\","
                             "\"Ann\",\"\",\"\"");
  std::strcpy(alert.alert_id, "PA00003");
  // An empty field becomes a non-breaking space, and placeholder names match in any capitals. The
  // location is not stored as a field: the P of PA00003 gives it.
  const struct {
    const char* template_text;
    const char* html;
  } cases[] = {
      {"{{email}}", "&nbsp;"},
      {"{{SUBJECT}}", "if a &lt; b"},
      {"{{notify_text}}", "line one<BR>line two"},
      {"{{notify_id}} {{Location}} {{events}} {{notify_mode}}", "PA00003 Project FILE_SAVE Post-Process Email"},
      {"{{function_message}}|{{change}}|{{project_title}}", "Saved 3 files|&nbsp;|&nbsp;"},
      {"{{owner}}{{owner}}", "AnnAnn"},
  };
  for (const auto& c : cases) EXPECT_EQ(to_html(alert, c.template_text), c.html) << c.template_text;
  // X names no location, and the placeholder then becomes nothing at all, unlike an empty field.
  std::strcpy(alert.alert_id, "XA00001");
  EXPECT_EQ(to_html(alert, "[{{location}}]"), "[]");
}

TEST(AlertRecord, FieldWriters) {
  char out[4096] = "old";
  const struct {
    const char* text;
    // The two writers agree on empty texts and on the ampersand. They part on a leading blank and
    // on a written line break: the field writer converts both, the date writer leaves them.
    const char* field;
    const char* date;
  } cases[] = {
      {nullptr, "&nbsp;", "&nbsp;"},
      {"", "&nbsp;", "&nbsp;"},
      {"two words", "two words", "two words"},
      {" lead", "&nbsp;lead", " lead"},
      {"a\\r\\nb", "a<BR>b", "a\\r\\nb"},
      {"x & y", "x &amp; y", "x &amp; y"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(collaboration::html_get_field(c.text, out), 0);
    EXPECT_STREQ(out, c.field) << (c.text ? c.text : "null");
    ASSERT_EQ(collaboration::html_get_field_date(c.text, out), 0);
    EXPECT_STREQ(out, c.date) << (c.text ? c.text : "null");
  }
}

}  // namespace
