// Template files: what the reader makes of groups and items (and of lines
// it must pass over), the file written anew, and the tasks of its items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/tests/collab_fixture.h"
#include "FrameWork/Collaboration/templates/ct_manager.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// The part of an entry that a test can state outright. The line position and the grid row are left
// out, so a comparison does not depend on where a line lies in the pool.
struct shown_entry {
  int kind;
  int location;
  int type;
  std::string name;
  bool operator==(const shown_entry& other) const {
    return kind == other.kind && location == other.location && type == other.type && name == other.name;
  }
};
// Google Test uses this to print both lists readably when a comparison fails.
std::ostream& operator<<(std::ostream& out, const shown_entry& e) {
  return out << "{" << e.kind << ", " << e.location << ", " << e.type << ", \"" << e.name << "\"}";
}

// Keeps the order of the index, so comparing two results checks the sequence as well as the
// contents.
std::vector<shown_entry> entries_of(const cm_ct_manager& manager) {
  std::vector<shown_entry> shown;
  for (const template_entry& e : manager.entries) shown.push_back({e.kind, e.location, e.type, e.name});
  return shown;
}

// The subject is the second field, the one the reader takes as the entry's name. Without a status
// the third field is there but empty.
std::string text_form(const char* subject, const char* status = "") {
  return std::string("\"v1.0\",\"") + subject + "\",\"" + status + "\"";
}
// A complete item line. The time in its key holds colons without a blank after them, so the reader
// has to look for ": " to find where the text starts.
std::string item(const char* subject, const char* status = "") {
  return "UT99000@2026-01-01T00:00:00: " + text_form(subject, status);
}

constexpr int TASK = CM_TYPE_TASK;

}  // namespace

// Two groups of two tasks are written with the items numbered 99000 to 99003
// and read back in the same order.
TEST(TemplateFile, TwoGroupsOfTwoTasksRoundTrip) {
  cm_ct_manager made;
  std::strcpy(made.prefix, "UT");
  std::strcpy(made.name, "User Tasks");
  template_entry group;
  std::strcpy(group.name, "Filing");
  made.insert_template_entry(0, group, nullptr);
  template_entry task;
  task.kind = 1;
  // The key "TT0@x" is a filler: writing replaces everything up to the first ": ", which the
  // numbers checked below confirm.
  made.insert_template_entry(1, task, ("TT0@x: " + text_form("Draft", "Not Started")).c_str());
  made.insert_template_entry(2, task, ("TT0@x: " + text_form("Review")).c_str());
  std::strcpy(group.name, "Closing");
  made.insert_template_entry(3, group, nullptr);
  made.insert_template_entry(4, task, ("TT0@x: " + text_form("Sign")).c_str());
  made.insert_template_entry(5, task, ("TT0@x: " + text_form("File")).c_str());
  std::string text;
  ASSERT_EQ(made.write_templates(&text), 0);

  // rfind with start 0 can match only at the beginning, so this checks how the text starts. The
  // user and time that follow vary and are not compared.
  EXPECT_EQ(text.rfind("[Control]\r\nPrefix: UT\r\nName: User Tasks\r\nUpdated By: ", 0), 0u) << text;
  EXPECT_EQ(text.find("Comment:"), std::string::npos) << "an empty comment is not written";
  std::vector<std::string> keys;
  // Each match starts at the CR LF, so two characters are skipped to cut out the seven of prefix
  // and number, and the search goes on after them.
  for (size_t at = 0; (at = text.find("\r\nUT99", at)) != std::string::npos; at += 2) keys.push_back(text.substr(at + 2, 7));
  EXPECT_EQ(keys, (std::vector<std::string>{"UT99000", "UT99001", "UT99002", "UT99003"}));
  EXPECT_NE(text.find("\r\n\r\n[Group: Filing]\r\nUT99000@"), std::string::npos);
  EXPECT_NE(text.find(": \"v1.0\",\"Draft\",\"Not Started\"\r\n"), std::string::npos);

  // A second manager, so that what it holds can come only from the written text.
  cm_ct_manager read;
  read.append_text(text);
  ASSERT_EQ(read.read_templates(), 0);
  EXPECT_EQ(entries_of(read), (std::vector<shown_entry>{{0, 2, TASK, "Filing"},
                                                        {1, 2, TASK, "Draft"},
                                                        {1, 2, TASK, "Review"},
                                                        {0, 2, TASK, "Closing"},
                                                        {1, 2, TASK, "Sign"},
                                                        {1, 2, TASK, "File"}}));
  // The index counts groups too: 0 is the group "Filing" and 1 its first task.
  cm_c_task_s first{};
  ASSERT_EQ(read.get_template_task(1, &first), 0);
  EXPECT_STREQ(collaboration::task_field(&first, CM_TASK_STATUS), "Not Started");
}

// Lines the reader passes over: items before the first group or after a
// section that is no group, items without a subject, keys of the control
// section other than Prefix; any line end is accepted.
TEST(TemplateFile, TheReaderKeepsOnlyItemsOfGroups) {
  cm_ct_manager read;
  // ET means location 1 and the task type. "Orphan" comes before any group, and "After other"
  // follows a section that is none. The ends "\n\r" and a lone "\r" are mixed in between to show
  // that they separate lines as well.
  read.append_text("[Control]\nName: ignored\nPrefix: ET\r\n" + item("Orphan") + "\r\n[Group:NoBlank]\n\r" +
                   item("Kept") + "\n\r" + item("") + "\r\nno colon here\r\n[Other]\r\n" + item("After other") +
                   "\r[Group:  Spaced ]]\r\n" + item("Last") + "\n");
  ASSERT_EQ(read.read_templates(), 0);
  // "NoBlank" gives an empty name because a name starts after the first blank. "Spaced " keeps the
  // blank that stood before its brackets.
  EXPECT_EQ(entries_of(read), (std::vector<shown_entry>{{0, 1, TASK, ""},
                                                        {1, 1, TASK, "Kept"},
                                                        {0, 1, TASK, "Spaced "},
                                                        {1, 1, TASK, "Last"}}));
}

// Each file read after another sets the location and type of what follows
// its own "[Control]"; entries before any prefix have type -1.
TEST(TemplateFile, SeveralFilesReadOneAfterTheOther) {
  cm_ct_manager read;
  // This text has no line end of its own; append_text adds one, so the "[Control]" of the next
  // text starts a fresh line.
  read.append_text("[Group: Early]\r\n" + item("Before prefix"));
  read.append_text("[Control]\r\nPrefix: CA\r\n[Group: Custom]\r\n" + item("Alert"));
  // Neither letter is known: Z gives location 0 and q the type 0x80000000, which replace the
  // values that CA had set.
  read.append_text("[Control]\r\nPrefix: Zq\r\n[Group: Odd]\r\n");
  ASSERT_EQ(read.read_templates(), 0);
  EXPECT_EQ(entries_of(read), (std::vector<shown_entry>{{0, 0, -1, "Early"},
                                                        {1, 0, -1, "Before prefix"},
                                                        {0, 5, CM_TYPE_NOTIFICATION, "Custom"},
                                                        {1, 5, CM_TYPE_NOTIFICATION, "Alert"},
                                                        {0, 0, static_cast<int>(0x80000000u), "Odd"}}));
}

TEST(TemplateFile, ReadingAnItemsTaskAndItsErrors) {
  cm_ct_manager manager;
  cm_c_task_s task{};
  // Nothing was appended yet, and that is reported before the index is looked at.
  EXPECT_EQ(manager.get_template_task(0, &task), CT_ERROR_NO_LINES);
  manager.append_text("[Control]\r\nPrefix: UT\r\n[Group: G]\r\n" + item("One"));
  manager.read_templates();
  // The group is entry 0 and the item entry 1, so 2 is the first index out of range.
  EXPECT_EQ(manager.get_template_task(2, &task), CT_ERROR_RANGE);
  EXPECT_EQ(manager.get_template_task(-1, &task), CT_ERROR_RANGE);
  EXPECT_EQ(manager.get_template_task(0, &task), CT_ERROR_NOT_ITEM);
  EXPECT_EQ(manager.get_template_task(1, &task), 0);
  EXPECT_STREQ(collaboration::task_field(&task, CM_TASK_SUBJECT), "One");
  // Far beyond the end of the pool, so fetching the line fails.
  manager.entries[1].line = 1 << 30;
  EXPECT_EQ(manager.get_template_task(1, &task), CT_ERROR_UNREADABLE);
}

// Removed entries write nothing; with every entry removed only the control
// lines remain. A manager without a prefix writes nothing at all.
TEST(TemplateFile, RemovedEntriesAndAMissingPrefix) {
  cm_ct_manager manager;
  manager.append_text("[Control]\r\nPrefix: UT\r\n[Group: G]\r\n" + item("One"));
  manager.read_templates();
  std::string text;
  // Reading "Prefix: UT" sets the location and type of the entries but not the manager's own
  // prefix, so writing is refused until it is filled in.
  EXPECT_EQ(static_cast<uint32_t>(manager.write_templates(&text)), 0xC8000000u);
  std::strcpy(manager.prefix, "UT");
  std::strcpy(manager.comment, "Generated by Cadrel");
  // Kind -1 is neither a group nor an item, and the writer passes it over.
  for (template_entry& e : manager.entries) e.kind = -1;
  ASSERT_EQ(manager.write_templates(&text), 0);
  EXPECT_EQ(text.find("[Group"), std::string::npos);
  EXPECT_NE(text.find("\r\nComment: Generated by Cadrel\r\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(TemplateFile, EntriesAreInsertedAtClampedPositionsAndSwapped) {
  cm_ct_manager manager;
  template_entry e;
  for (const char* name : {"b", "c"}) {
    std::strcpy(e.name, name);
    // Each call stores a copy, so the one entry can be filled again. Position 99 becomes the end
    // of the list, giving b, c.
    manager.insert_template_entry(99, e, nullptr);
  }
  std::strcpy(e.name, "a");
  EXPECT_EQ(manager.insert_template_entry(-5, e, nullptr), 0);
  // With "a" put in front the list is a, b, c; swapping the first and last gives c, b, a. The two
  // refused swaps below change nothing.
  EXPECT_EQ(manager.swap_template_entries(0, 2), 0);
  EXPECT_EQ(static_cast<uint32_t>(manager.swap_template_entries(1, 1)), 0x80000000u);
  EXPECT_EQ(static_cast<uint32_t>(manager.swap_template_entries(0, 3)), 0x80000000u);
  std::string names;
  for (const template_entry& each : manager.entries) names += each.name;
  EXPECT_EQ(names, "cba");
}
