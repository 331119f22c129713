// The Office conversions' failures against stand-in Word and Excel servers
// that fail one member: the message each failure shows (none under the
// no-box flag), the code it answers, and no work folder left behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/script/script_hooks.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "FrameWork/Translate/exchange/translate_options.h"
#include "Platform/automation.h"
#include "Platform/module_path.h"
#include "Platform/process.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace automation;

// The member the stand-ins fail, with the code they fail it with.
std::u16string office_failing_member;
// The value has its top bit set, so the unsigned literal is cast to the signed result type. The
// test later looks for the same digits, 0x800A1066, in the shown text, which ties each message to
// the server's own answer.
constexpr hresult OFFICE_FAILURE = static_cast<hresult>(0x800A1066u);

// Every member is known and succeeds, its objects are more stand-ins,
// except the failing member.
class office_stand_in : public dispatch {
 public:
  // An id is the name's index in this object's table: the first name asked for gets 0, the second
  // 1, and a repeated name gets its old id again. invoke indexes the table with that id unchecked,
  // so it must be called with ids this object gave out.
  hresult get_ids_of_names(const std::u16string& name, uint32_t, int32_t* id) override {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return *id = static_cast<int32_t>(i), S_OK;
    names.push_back(name);
    *id = static_cast<int32_t>(names.size()) - 1;
    return S_OK;
  }
  // The failing name is compared before the flags are looked at, so the member fails whether it is
  // called, read or set.
  hresult invoke(int32_t id, uint32_t, uint16_t flags, variant*, int, variant* result) override {
    const std::u16string& member = names[static_cast<size_t>(id)];
    if (member == office_failing_member) return OFFICE_FAILURE;
    if (flags == DISPATCH_PROPERTYPUT || !result) return S_OK;
    // These four members answer the integer 1. Close, Quit and SaveAs leave the result as the
    // caller passed it, and the other names answer a further object.
    if (member == u"Value" || member == u"Type" || member == u"RevisionsMode" || member == u"ShowHiddenText") {
      result->vt = VT_I4;
      result->integer = 1;
    } else if (member != u"Close" && member != u"Quit" && member != u"SaveAs") {
      result->vt = VT_DISPATCH;
      // The new object starts with an empty name table, so ids do not carry over from its parent.
      // The failing name is shared by the whole process, so a member fails however deep in the
      // object chain it is reached.
      result->object = new office_stand_in;
    }
    return S_OK;
  }

 private:
  std::vector<std::u16string> names;
};

const char* const OFFICE_PROGRAMS[] = {"Word.Application", "Excel.Application"};

struct office_failures : ::testing::Test {
  std::string folder = test_support::scratch_folder("translate_office_failures_").string();
  void SetUp() override {
    std::filesystem::create_directories(folder);
    register_class(OFFICE_PROGRAMS[0], "{000209FF-0000-0000-C000-000000000046}",
                   []() -> dispatch* { return new office_stand_in; });
    register_class(OFFICE_PROGRAMS[1], "{00024500-0000-0000-C000-000000000046}",
                   []() -> dispatch* { return new office_stand_in; });
    translate::initialize_conversion_list();
    *translate::pre_process_hook() = sl_hook_s{};
    *translate::post_process_hook() = sl_hook_s{};
    // The runner answers the boxes in place of a user, and their texts are then read from
    // box_texts().
    mb::set_dialog_runner(test_boxes::answer_box<1>);
  }
  void TearDown() override {
    std::error_code left;
    // The error_code overload reports a failed removal instead of throwing out of the teardown.
    std::filesystem::remove_all(folder, left);
    // The registry is the process's: the tests after these expect no Office.
    for (const char* program : OFFICE_PROGRAMS) revoke_class(program);
    mb::set_dialog_runner(nullptr);
    office_failing_member.clear();
  }
  // The process id in the prefix keeps other processes' folders out of the count, and the closing
  // dash keeps id 12 from matching a folder of id 123. A temp folder that cannot be opened counts
  // as 0.
  static int work_folders_left() {
    const std::string mine = "Import2-" + std::to_string(platform::current_process_id()) + "-";
    int count = 0;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(platform::temp_folder(), ignored))
      if (entry.path().filename().string().rfind(mine, 0) == 0) ++count;
    return count;
  }
};

TEST_F(office_failures, EachFailureShowsItsMessageAndAnswersItsCode) {
  const std::string doc = folder + "/a.doc", xls = folder + "/a.xls";
  for (const std::string& name : {doc, xls}) std::ofstream(name) << "document";
  // The set starts from the stored values and asks for soft page breaks while keeping existing
  // ones. Only the "doc breaks" row passes it.
  hth_options_s breaks;
  translate_options::get_hth_options(&breaks);
  breaks.add_soft_page_breaks = 1;
  breaks.remove_page_breaks = 0;
  const struct {
    const char16_t* failing;
    const char* kind;  // "doc", "doc breaks", "xls html", "xls text"
    int result;
    const char* box;
  } rows[] = {
      {u"Open", "doc", ERROR_CANCEL, "Direct Microsoft Office-Word conversion failed on open. "},
      {u"SaveAs", "doc", ERROR_CANCEL, "Direct Microsoft Office-Word conversion failed on save. "},
      {u"Repaginate", "doc breaks", ERROR_CANCEL, "Direct Microsoft Office Word page break conversion failed. "},
      {u"Open", "xls html", ERROR_CANCEL, "Direct Microsoft Office-Excel conversion failed on open. "},
      {u"SaveAs", "xls html", ERROR_CANCEL, "Direct Microsoft Office-Excel conversion failed on save. "},
      // A failed save of the CSV is a condition, not a cancel.
      {u"SaveAs", "xls text", ERROR_CONDITION, "Direct Microsoft Office-Excel conversion failed on save. "},
  };
  const std::string out = folder + "/out.file";
  for (const auto& row : rows) {
    office_failing_member = row.failing;
    // Each row runs twice: first with boxes suppressed, then with them shown. The result must be
    // the same both times.
    for (const uint32_t flags : {XLF_NO_MESSAGE_BOXES, 0u}) {
      test_boxes::box_texts().clear();
      translate object;
      object.flags = flags;
      const std::string kind = row.kind;
      // Without this the "doc breaks" row would run both passes under the same flags.
      breaks.flags = flags;  // a given set's flags word becomes the object's
      const int result = kind == "doc"          ? object.doc_to_html(doc.c_str(), out.c_str(), nullptr, nullptr)
                         : kind == "doc breaks" ? object.doc_to_html(doc.c_str(), out.c_str(), nullptr, &breaks)
                         : kind == "xls html"   ? object.xls_to_html(xls.c_str(), out.c_str(), nullptr)
                                                : object.xls_to_print_image(xls.c_str(), out.c_str(), nullptr);
      EXPECT_EQ(result, row.result) << row.kind << " " << flags;
      if (flags) {
        EXPECT_TRUE(test_boxes::box_texts().empty()) << row.kind;
      } else {
        // An ASSERT, because the next lines index the first text and would read past an empty
        // list.
        ASSERT_EQ(test_boxes::box_texts().size(), 1u) << row.kind;
        // The wrapper's own text follows, with the server's code.
        EXPECT_EQ(test_boxes::box_texts()[0].find(row.box), 0u) << test_boxes::box_texts()[0];
        EXPECT_NE(test_boxes::box_texts()[0].find("0x800A1066"), std::string::npos) << test_boxes::box_texts()[0];
      }
      // Every row writes to the same path, so a file left by one row would also fail the rows
      // after it.
      EXPECT_FALSE(std::filesystem::exists(out)) << row.kind;
      EXPECT_EQ(work_folders_left(), 0) << row.kind;
    }
  }
}

}  // namespace
