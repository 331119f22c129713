// Field readers: types, blanks, required and keep-blanks bits, unsigned
// limits, hexadecimal and octal-looking texts, file-name checks and the
// refusal messages they show, on a small dialog of edits and a combo box.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/input.h"
#include "Platform/win/tests/dialog_template_builder.h"
#include "Platform/win/window.h"

using namespace win;
using win::testing::template_builder;

namespace {

constexpr int REQUIRED = static_cast<int>(0x80000000u);
constexpr int KEEP_BLANKS = 0x40000000;
constexpr int MAXIMUM = 0x20000000;
constexpr int NON_ZERO = 0x10000000;
constexpr int type(int t) { return t << 24; }

class FieldReaderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    platform::ui_set_quiet(true);
    template_builder t(WS_POPUP, 0, 0, 200, 100, u"Fields", 8, u"DejaVu Sans");
    t.control(u"Edit", u"", 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 100, 12);
    t.control(u"Edit", u"", 30, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 20, 100, 12);
    t.control(u"ComboBox", u"", 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x3 /*CBS_DROPDOWNLIST*/, 5, 35, 100,
              60);
    dialog = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    saved_flags = support::app()->flags;
  }
  void TearDown() override {
    support::app()->flags = saved_flags;
    DestroyWindow(dialog);
    platform::ui_set_quiet(false);
  }
  // The reader's result, the box shown (empty for none) and whether the
  // field got the focus.
  struct outcome {
    int result;
    std::string box;
    bool focused;
  };
  template <typename F>
  outcome read(F reader) {
    SetFocus(GetDlgItem(dialog, 30));
    platform::ui_reset_box_count();
    int result = reader();
    return {result, platform::ui_box_count() ? platform::ui_last_box_text() : std::string(),
            GetFocus() == GetDlgItem(dialog, 10)};
  }
  HWND dialog = nullptr;
  uint64_t saved_flags = 0;
};

TEST_F(FieldReaderTest, TypedFieldsAreCheckedAndRefusedWithTheirMessages) {
  struct case_ {
    const char* text;
    int flags;
    uint64_t maximum;  // behind the value pointer
    int result;
    const char* box;  // a part of the message, "" for none
    uint64_t value;   // stored for types 1 and 8
  };
  const uint64_t untouched = 0xDEADBEEF;
  const case_ cases[] = {
      {"   ", REQUIRED | type(4), 0, ERROR_SOFT, "The field \"F\" is required.", untouched},
      {"\xA0 \xA0", REQUIRED | type(4), 0, ERROR_SOFT, "is required", untouched},
      {"  ", REQUIRED | KEEP_BLANKS | type(4), 0, 0, "", untouched},
      {"abcdefghijklmnopqrstuvwxyz0123456789", type(4), 0, ERROR_SOFT, "can contain a maximum of 31 characters",
       untouched},
      {"-5", type(1), 0, ERROR_SOFT, "The value must be numeric.", untouched},
      {"-5", KEEP_BLANKS | MAXIMUM | type(1) | 100, 0, ERROR_SOFT, "cannot be larger than 100.", untouched},
      {"-5", KEEP_BLANKS | type(1), 0, 0, "", static_cast<uint64_t>(-5)},
      {"", type(1), 0, ERROR_SOFT, "must be numeric", untouched},
      {" 42 ", type(1), 0, 0, "", 42},
      {"18446744073709551615", type(1), 0, 0, "", UINT64_MAX},
      {"18446744073709551616", type(1), 0, ERROR_SOFT, "must be numeric", untouched},
      {"0", NON_ZERO | type(1), 0, ERROR_SOFT, "must be non-zero", untouched},
      {"500", MAXIMUM | type(1), 400, ERROR_SOFT, "cannot be larger than 400.", 400},
      {"0x10", MAXIMUM | type(8) | 15, 0, ERROR_SOFT, "cannot be larger than 15.", untouched},
      {"0", NON_ZERO | type(8), 0, ERROR_SOFT, "The value must be hex.", untouched},
      {"ff", type(8), 0, 0, "", 255},
      {"", type(8), 0, 0, "", 0},
      {"fg", type(8), 0, ERROR_SOFT, "must be hex", untouched},
      {"1,234.5", type(2) | 0x30, 0, 0, "", untouched},
      {"1,234.5", type(2) | 0x10, 0, ERROR_SOFT, "Syntax error in the field \"F\". ", untouched},
      {"$12.00", type(3), 0, 0, "", untouched},
      {"12x", type(3), 0, ERROR_SOFT, "must be currency", untouched},
      {"anything", type(9), 0, ERROR_SOFT, "", untouched},
      {"7", KEEP_BLANKS | type(8), 0, ERROR_PARAMETER | 6, "", untouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + std::string(" flags ") + std::to_string(c.flags));
    SetDlgItemTextA(dialog, 10, c.text);
    char text[32] = "xx";
    uint64_t value = c.maximum ? c.maximum : untouched;
    outcome o = read([&] { return tc::get_field(dialog, 10, "F", text, sizeof text, c.flags, &value); });
    EXPECT_EQ(o.result, c.result);
    if (*c.box) {
      EXPECT_NE(o.box.find(c.box), std::string::npos) << o.box;
    } else if (c.result != (ERROR_PARAMETER | 6)) {
      EXPECT_EQ(o.box, "");
    }
    EXPECT_EQ(value, c.value);
    bool moves_focus = c.result == ERROR_SOFT;
    EXPECT_EQ(o.focused, moves_focus);
  }
  // A maximum check without a maximum is the caller's fault.
  SetDlgItemTextA(dialog, 10, "5");
  char text[8];
  EXPECT_EQ(tc::get_field(dialog, 10, "F", text, sizeof text, MAXIMUM | type(1), nullptr), ERROR_PARAMETER | 7);
  EXPECT_EQ(tc::get_field(dialog, 10, "F", text, sizeof text, MAXIMUM | type(8), nullptr), ERROR_PARAMETER | 7);
}

TEST_F(FieldReaderTest, FileNamesAreCheckedInOrderWithoutMovingTheFocus) {
  std::string folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/field_reader_test";
  std::system(("mkdir -p " + folder).c_str());
  std::string existing = folder + "/present.txt";
  std::ofstream(existing) << "x";
  struct case_ {
    std::string text;
    int checks;
    const char* box;
  };
  const case_ cases[] = {
      {existing, 0x001, ""},
      {folder + "/absent.txt", 0x001, "File specified does not exist for field \"F\"."},
      {"(NONE)", 0x001, ""},  // a listed word needs no file
      {"relative/name.txt", 0x010, "must be a qualified path"},
      {folder + "/absent/x.txt", 0x080, "Path specified does not exist"},
      {folder + "/noextension", 0x020, "requires an extension"},
      {folder + "/absent.txt", 0x002, "File specified does not exist"},
      {existing, 0x002 | 0x004, ""},
  };
  static const char words[] = "(none)\0(all)\0";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SetDlgItemTextA(dialog, 10, c.text.c_str());
    char text[512];
    outcome o = read([&] {
      return tc::get_field(dialog, 10, "F", text, sizeof text, type(0) | c.checks, const_cast<char*>(words));
    });
    EXPECT_EQ(o.result, *c.box ? ERROR_SOFT : 0);
    EXPECT_EQ(o.box.empty(), !*c.box) << o.box;
    if (*c.box) { EXPECT_NE(o.box.find(c.box), std::string::npos) << o.box; }
    EXPECT_FALSE(o.focused);
  }
  // Overwriting asks: OK keeps the name, Cancel refuses it.
  SetDlgItemTextA(dialog, 10, existing.c_str());
  char text[512];
  EXPECT_EQ(tc::get_field(dialog, 10, "F", text, sizeof text, type(0) | 0x001 | 0x008, nullptr), 0);
  support::app()->flags |= mb::FLAG_SILENT_CANCEL;
  EXPECT_EQ(tc::get_field(dialog, 10, "F", text, sizeof text, type(0) | 0x001 | 0x008, nullptr), ERROR_SOFT);
  std::remove(existing.c_str());
}

TEST_F(FieldReaderTest, RangeChecksReadLeadingZerosAsHexadecimal) {
  struct case_ {
    const char* text;
    int minimum, maximum;
    int result;
    const char* box;
  };
  const case_ cases[] = {
      {"08", 0, 10, 8, ""},
      {"010", 0, 10, ERROR_SOFT, "It can be from 0 to 10."},
      {"0xFF", 0, 300, 255, ""},
      {"5x", 0, 10, ERROR_SOFT, "must be hex"},
      {"x5", 0, 10, ERROR_SOFT, "must be numeric"},
      {"7", 0, 10, 7, ""},
      {"-", 0, 10, ERROR_SOFT, "must be numeric"},
      {"0x100000000", 0, 10, ERROR_SOFT, "must be hex"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    outcome o = read([&] { return tc::range_check(dialog, 10, "R", c.text, c.minimum, c.maximum, nullptr); });
    EXPECT_EQ(o.result, c.result);
    if (*c.box) { EXPECT_NE(o.box.find(c.box), std::string::npos) << o.box; }
    EXPECT_EQ(o.focused, c.result == ERROR_SOFT);
  }
  int out = 0;
  EXPECT_EQ(tc::range_check(dialog, 10, "R", "-3", -5, 5, &out), 0);
  EXPECT_EQ(out, -3);
  EXPECT_EQ(tc::range_check(dialog, 10, "R", "-3", -5, 5, nullptr), ERROR_PARAMETER | 6);
}

TEST_F(FieldReaderTest, WideReadersConvertAndLimitByTheirUnits) {
  SetDlgItemTextW(dialog, 10, u" Gr\u00FC\u00DFe \u20AC ");
  char utf8[32];
  ASSERT_EQ(tc::get_field_utf(dialog, 10, "W", utf8, sizeof utf8, type(4), nullptr), 0);
  EXPECT_STREQ(utf8, "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC");
  outcome o = read([&] { return tc::get_field_utf(dialog, 10, "W", utf8, 8, type(4), nullptr); });
  EXPECT_EQ(o.result, ERROR_SOFT);  // 10 bytes of UTF-8 do not fit in 8
  EXPECT_NE(o.box.find("maximum of 7 characters"), std::string::npos);

  wchar16 wide[16];
  SetDlgItemTextW(dialog, 10, u"1F");
  uint64_t value = 0;
  ASSERT_EQ(tc::get_field_unicode(dialog, 10, "W", wide, 16, type(8), &value), 0);
  EXPECT_EQ(value, 31u);
  EXPECT_EQ(std::u16string(wide), u"1F");
  EXPECT_EQ(tc::get_field_unicode(dialog, 10, "W", wide, 16, type(2), nullptr), ERROR_SOFT);
  EXPECT_EQ(tc::get_field_unicode(dialog, 10, "W", wide, 2, type(4), nullptr), ERROR_SOFT);
}

TEST_F(FieldReaderTest, ComboSelectionsMayBeRequiredOrSkipAPrompt) {
  for (const char* item : {"(choose)", "Apple", "Banana"}) cb::add_string(dialog, 20, item);
  char text[64] = "x";
  EXPECT_EQ(cb::get_select(dialog, 20, text, "C", 0), 0);  // nothing selected, nothing required
  EXPECT_STREQ(text, "");
  outcome o = read([&] { return cb::get_select(dialog, 20, text, "C", 1); });
  EXPECT_EQ(o.result, ERROR_SOFT);
  SendDlgItemMessageA(dialog, 20, CB_SETCURSEL, 0, 0);
  EXPECT_EQ(cb::get_select(dialog, 20, text, "C", 0), 0);
  EXPECT_STREQ(text, "(choose)");
  EXPECT_EQ(cb::get_select(dialog, 20, text, "C", 2), ERROR_SOFT);  // item 0 is a prompt
  SendDlgItemMessageA(dialog, 20, CB_SETCURSEL, 2, 0);
  EXPECT_EQ(cb::get_select(dialog, 20, text, "C", 3), 2);
  EXPECT_STREQ(text, "Banana");
  EXPECT_EQ(cb::get_select(dialog, 20, nullptr, "C", 3), 2);
}

}  // namespace
