// The debug information window's lines for a paused script: the order of
// the blocks at the top level and inside a function, the stack and error
// block, and the value text of each class and type of variable.
#include "FrameWork/TextEdit/script/debug_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/status_array.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

struct shown_line {
  std::string label;
  std::string value;
  int style;
};

class DebugLines : public ::testing::Test {
 protected:
  variable_pool* globals() { return engine.global_pool(); }

  // A scalar variable of a class and type, holding value.
  int scalar(variable_pool* pool, const char* name, uint32_t storage, int type, int64_t value) {
    int entry = pool->add(name, static_cast<uint32_t>(type));
    vp_entry_s* record = pool->get_record(entry);
    record->class_word = storage;
    record->value.integer = value;
    return entry;
  }
  std::string value_of(variable_pool* pool, int entry) {
    std::string text;
    if (!debug_variable_text(pool, entry, &text)) return "(no line)";
    return text;
  }
  std::vector<shown_line> fill(const debug_pause_s& pause, const debug_script_state_s& state) {
    EXPECT_EQ(debug_fill_array(&array, pause, state), 0);
    std::vector<shown_line> lines;
    for (const sw_entry_s& entry : array.entries) lines.push_back({entry.label, entry.value, entry.label_style});
    return lines;
  }
  static std::vector<std::string> labels(const std::vector<shown_line>& lines) {
    std::vector<std::string> out;
    for (const shown_line& line : lines) out.push_back(line.label);
    return out;
  }

  script engine;
  status_array array;
};

TEST_F(DebugLines, APauseAtTheTopLevelListsTheGlobalsWithTheStackBlock) {
  scalar(globals(), "count", VP_CLASS_INTEGER, VP_TYPE_INT, 7);
  debug_pause_s pause;
  pause.globals = globals();
  pause.depth = 1;
  debug_script_state_s state;
  state.functions = {"main"};
  std::vector<shown_line> lines = fill(pause, state);
  EXPECT_EQ(labels(lines), (std::vector<std::string>{"Cadrel Debug Information", "", "Globals", "Stack:",
                                                      "  Functions:", "Last Error:", "  Code:", "  'count'"}));
  EXPECT_EQ(lines[0].style, 0);  // a header
  EXPECT_EQ(lines[2].style, 0);
  EXPECT_EQ(lines[4].value, "main( )");
  EXPECT_EQ(lines[6].value, "0x00000000 [0]");
  EXPECT_EQ(lines[6].style, 2);  // no error: a plain line
  EXPECT_EQ(lines[7].value, "7 [0x00000007]");
  // The variable line carries its pool and index for the value view.
  EXPECT_EQ(array.entries[7].pointers[0], static_cast<void*>(globals()));
  EXPECT_EQ(array.entries[7].signed_slots[0], 0);
  EXPECT_EQ(array.split_percent, 40);
  EXPECT_EQ(array.max_split_x, 95);
  EXPECT_EQ(array.default_tabs[1].alignment, 6);
  EXPECT_EQ(array.default_tabs[2].color, 0x20A020u);
}

TEST_F(DebugLines, NoVariablesAtTheTopLevelSaySo) {
  debug_pause_s pause;
  debug_script_state_s state;
  for (variable_pool* pool : {static_cast<variable_pool*>(nullptr), globals()}) {
    pause.globals = pool;
    std::vector<shown_line> lines = fill(pause, state);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().label, "(no varaibles)");
    // Depth 0: no stack lines.
    EXPECT_EQ(labels(lines), (std::vector<std::string>{"Cadrel Debug Information", "", "Globals", "Last Error:",
                                                        "  Code:", "(no varaibles)"}));
  }
  // A pool of functions alone shows no line either.
  int f = globals()->add("f", VP_TYPE_PROTOTYPE);
  globals()->get_record(f)->class_word = VP_CLASS_FUNCTION;
  pause.globals = globals();
  EXPECT_EQ(fill(pause, state).back().label, "(no varaibles)");
}

TEST_F(DebugLines, InsideAFunctionTheLocalsFollowTheStackAndTheError) {
  auto locals = script::new_variable_pool(&engine);
  scalar(globals(), "g", VP_CLASS_INTEGER, VP_TYPE_INT, 1);
  scalar(locals.get(), "i", VP_CLASS_INTEGER, VP_TYPE_INT, -2);
  debug_pause_s pause;
  pause.globals = globals();
  pause.locals = locals.get();
  pause.depth = 2;
  debug_script_state_s state;
  state.functions = {"--implied entry--", "main", "Sum"};
  state.error_code = -1;
  state.error_message = "Bad thing";
  std::vector<shown_line> lines = fill(pause, state);
  EXPECT_EQ(labels(lines),
            (std::vector<std::string>{"Cadrel Debug Information", "", "Globals", "", "Locals", "Stack:", "  Functions:",
                                      "", "", "Last Error:", "  Code:", "  Message:", "  'i'"}));
  EXPECT_EQ(lines[6].value, "--implied entry--");  // a name beginning with "-" takes no brackets
  EXPECT_EQ(lines[7].value, "main( )");
  EXPECT_EQ(lines[8].value, "Sum( )");
  EXPECT_EQ(lines[10].value, "0xFFFFFFFF [-1]");
  EXPECT_EQ(lines[10].style, 3);  // accented
  EXPECT_EQ(lines[11].value, "Bad thing");
  EXPECT_EQ(lines[12].value, "-2 [0xFFFFFFFE]");
  EXPECT_EQ(array.entries[12].pointers[0], static_cast<void*>(locals.get()));
}

TEST_F(DebugLines, IntegerValuesByType) {
  struct row {
    int type;
    int64_t value;
    const char* shown;
  };
  const row rows[] = {
      {VP_TYPE_BOOL, 1, "TRUE [1]"},
      {VP_TYPE_BOOL, 0, "FALSE [0]"},
      {VP_TYPE_CHAR, 10, "'.' [0x0A/10]"},
      {VP_TYPE_CHAR, 'A', "'A' [0x41/65]"},
      {VP_TYPE_WCHAR, 'z', "'z' [0x007A/122]"},
      {VP_TYPE_WCHAR, 9, "'.' [0x0009/9]"},
      {VP_TYPE_BYTE, 255, "0xFF [255]"},
      {VP_TYPE_SHORT, 0xFFFF, "-1 [0xFFFF]"},
      {VP_TYPE_WORD, 0x1234, "0x1234 [4660]"},
      {VP_TYPE_INT, 255, "255 [0x000000FF]"},
      {VP_TYPE_DWORD, 0xFFFFFFFF, "0xFFFFFFFF [4294967295]"},
      {VP_TYPE_LONG, 0x100000002LL, "4294967298 [0x0000000100000002]"},
      {VP_TYPE_QWORD, -1, "0xFFFFFFFFFFFFFFFF [-1]"},
  };
  for (const row& r : rows) {
    int entry = scalar(globals(), "v", VP_CLASS_INTEGER, r.type, r.value);
    EXPECT_EQ(value_of(globals(), entry), r.shown) << debug_type_name(r.type) << " " << r.value;
  }
}

TEST_F(DebugLines, OtherClassesByTheirOwnForms) {
  int symbol = scalar(globals(), "s", VP_CLASS_SYMBOL, VP_TYPE_INT, 0);
  int object = scalar(globals(), "o", VP_CLASS_OBJECT, VP_TYPE_CLASS, 0);
  int hidden = scalar(globals(), "h", 0x80000000u, VP_TYPE_INT, 0);
  int real = scalar(globals(), "r", VP_CLASS_FLOAT, VP_TYPE_FLOAT, 0);
  globals()->get_record(real)->value.real = 2.5;
  int handle = globals()->add_variable("hd", reinterpret_cast<void*>(uintptr_t(0x7EE00010)));
  int text = globals()->add_variable("t", "two\nlines", 0);
  int longer = globals()->add_variable("long", std::string(300, 'x').c_str(), 0);
  EXPECT_EQ(value_of(globals(), symbol), "[Symbol]");
  EXPECT_EQ(value_of(globals(), object), "--Object--");
  EXPECT_EQ(value_of(globals(), hidden), "(no line)");
  EXPECT_EQ(value_of(globals(), real), "2.500000");
  EXPECT_EQ(value_of(globals(), handle), "0x7EE00010 (handle)");
  EXPECT_EQ(value_of(globals(), text), "two\nlines");
  EXPECT_EQ(value_of(globals(), longer), std::string(256, 'x'));
  // Out of range or no pool: no line, no crash.
  EXPECT_EQ(value_of(globals(), -1), "(no line)");
  EXPECT_EQ(value_of(globals(), globals()->get_entry_count()), "(no line)");
  EXPECT_EQ(value_of(nullptr, 0), "(no line)");
}

TEST_F(DebugLines, ArraysShowTheirUsedAndAllocatedSizes) {
  int entry = globals()->add("grid", VP_TYPE_INT);
  vp_entry_s* record = globals()->get_record(entry);
  record->class_word = VP_CLASS_ARRAY;
  record->value.array.axis_byte = 2;
  record->value.array.axis[0] = vp_axis_s{10, 2};
  record->value.array.axis[1] = vp_axis_s{4, -1};
  EXPECT_EQ(value_of(globals(), entry), "Dim 3x0 (10x4)");
  record->value.array.axis_byte = 1;
  EXPECT_EQ(value_of(globals(), entry), "Dim 3 (10)");
  record->value.array.axis[0] = vp_axis_s{0, 0};  // keep the pool's own release from seeing storage
}

TEST_F(DebugLines, TypeNamesAndSizesOfTheValueViews) {
  struct row {
    int type;
    const char* name;
    int bits;
  };
  const row rows[] = {{0, "null", 0},      {5, "char", 8},    {10, "short", 16},   {12, "int", 32},
                      {15, "qword", 64},   {16, "real", 64},  {17, "-error-", 0}, {18, "datetime", 0},
                      {19, "handle", 32},  {20, "void", 0},   {21, "-error-", 0}, {-1, "-error-", 0}};
  for (const row& r : rows) {
    EXPECT_STREQ(debug_type_name(r.type), r.name) << r.type;
    EXPECT_EQ(debug_type_bits(r.type), r.bits) << r.type;
  }
}

TEST_F(DebugLines, AMissingArrayIsTheEndOfData) {
  debug_pause_s pause;
  EXPECT_EQ(debug_fill_array(nullptr, pause, debug_script_state_s{}), ERROR_EOD);
  status_array stale;
  stale.size_stamp = 0;
  EXPECT_EQ(debug_fill_array(&stale, pause, debug_script_state_s{}), ERROR_EOD);
  EXPECT_TRUE(stale.entries.empty());
}

}  // namespace

namespace {

TEST(DebugValueViews, StringsByDisplayMode) {
  struct row {
    const char* text;
    int mode;
    const char* shown;
  };
  const row rows[] = {
      {"a\rb\rc", DEBUG_STRING_ADJUSTED, "a\r\nb\r\nc"},  // returns alone get line feeds
      {"a\r\nb\rc", DEBUG_STRING_ADJUSTED, "a\r\nb\rc"},  // a text with a line feed is as it is
      {"a\nb", DEBUG_STRING_ADJUSTED, "a\nb"},
      {"a\rb", DEBUG_STRING_NATIVE, "a\rb"},
      {"", DEBUG_STRING_ADJUSTED, ""},
      {"", DEBUG_STRING_HEX, ""},
  };
  for (const row& r : rows) EXPECT_EQ(debug_string_display(r.text, r.mode), r.shown) << r.text << " " << r.mode;
  const std::string hex = debug_string_display("AB\x01", DEBUG_STRING_HEX);
  EXPECT_NE(hex.find("41 42 01"), std::string::npos) << hex;
  // The dump stops at 800 bytes.
  const std::string long_dump = debug_string_display(std::string(5000, 'z'), DEBUG_STRING_HEX);
  EXPECT_EQ(std::count(long_dump.begin(), long_dump.end(), '\n'), 800 / 16 - 1);
}

TEST(DebugValueViews, ALongStringSaysItIsNotShownWhole) {
  EXPECT_STREQ(debug_string_note(70000), "String is too large to display completely.");
  EXPECT_STREQ(debug_string_note(65521), "String is too large to display completely.");
  EXPECT_STREQ(debug_string_note(65520), "");
  EXPECT_STREQ(debug_string_note(0), "");
}

TEST(DebugValueViews, ArrayRowsReportTheirProgress) {
  std::vector<std::string> texts;
  int reports = 0;
  for (int row = 0; row <= 1100; ++row) {
    reports += debug_rows_report_due(row);
    const std::string text = debug_rows_progress_text(row, 1100);
    if (!text.empty()) texts.push_back(text);
  }
  EXPECT_EQ(reports, 4);  // 256, 512, 768, 1024
  EXPECT_EQ(texts, (std::vector<std::string>{"Row 512 of 1100", "Row 1024 of 1100"}));
  EXPECT_STREQ(debug_rows_stopped_text(2), "**STOPPED**");
  EXPECT_STREQ(debug_rows_stopped_text(ERROR_CANCEL), "**STOPPED**");
  EXPECT_STREQ(debug_rows_stopped_text(static_cast<int>(0x82100000u)), "**STOPPED**");
  EXPECT_STREQ(debug_rows_stopped_text(1), "");
  EXPECT_STREQ(debug_rows_stopped_text(ERROR_EOD), "");
}

}  // namespace
