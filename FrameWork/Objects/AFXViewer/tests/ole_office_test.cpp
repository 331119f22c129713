// The Office wrappers against recording stand-ins for the Word, Excel and
// PowerPoint servers: the calls each operation makes, their order and
// arguments, Word's page-break and soft-hyphen passes with their progress,
// cancellation and restore rules, and the answers where no server exists.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FrameWork/Objects/AFXViewer/ole_office.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

using namespace automation;

// What the stand-ins do and what they saw.
struct office_world {
  std::vector<std::string> calls;
  int pages = 1;
  int close_failures = 0;
  bool execute_fails = false;
};
office_world world;

// The text in ASCII, "#" for anything else.
std::string narrow_marked(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '#';
  return out;
}

std::string shown(const variant& v) {
  switch (v.vt) {
    case VT_BSTR: return "'" + narrow_marked(v.text) + "'";
    case VT_BOOL: return v.integer ? "true" : "false";
    case VT_I4: return std::to_string(v.integer);
    case VT_INT: return "int " + std::to_string(v.integer);
    default: return "vt" + std::to_string(v.vt);
  }
}

// Every member is known; the label says which object of the server it is.
class stand_in : public dispatch {
 public:
  explicit stand_in(std::string label) : label(std::move(label)) {}
  hresult get_ids_of_names(const std::u16string& name, uint32_t, int32_t* id) override {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return *id = static_cast<int32_t>(i), S_OK;
    names.push_back(name);
    *id = static_cast<int32_t>(names.size()) - 1;
    return S_OK;
  }
  hresult invoke(int32_t id, uint32_t, uint16_t flags, variant* arguments, int count, variant* result) override {
    const std::string member = narrow_marked(names[static_cast<size_t>(id)]);
    std::string line = label + "." + member + (flags == DISPATCH_PROPERTYPUT ? "=" : flags == DISPATCH_PROPERTYGET ? "?" : "(");
    for (int i = count - 1; i >= 0; --i) line += (i < count - 1 ? "," : "") + shown(arguments[i]);
    if (flags == DISPATCH_METHOD) line += ")";
    world.calls.push_back(line);
    static const std::map<std::string, std::string> children = {
        {"Documents", "documents"}, {"Workbooks", "workbooks"},     {"Presentations", "presentations"},
        {"Open", "document"},       {"Application", "app"},        {"ActiveWindow", "window"},
        {"View", "view"},           {"Selection", "selection"},    {"Find", "find"},
        {"BuiltInDocumentProperties", "property"}};
    if (flags == DISPATCH_PROPERTYPUT) return S_OK;
    if (auto child = children.find(member); child != children.end()) {
      result->vt = VT_DISPATCH;
      result->object = new stand_in(child->second);
    } else if (member == "Value") {
      result->vt = VT_I4, result->integer = world.pages;
    } else if (member == "Type" || member == "RevisionsMode") {
      result->vt = VT_I4, result->integer = member == "Type" ? 1 : 2;
    } else if (member == "ShowHiddenText") {
      result->vt = VT_BOOL, result->integer = VARIANT_TRUE;
    } else if (member == "Close" && world.close_failures > 0) {
      --world.close_failures;
      return static_cast<hresult>(0x800A1066u);
    } else if (member == "Execute" && world.execute_fails) {
      return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
  }

 private:
  std::string label;
  std::vector<std::u16string> names;
};

const char* const PROGRAMS[] = {"Word.Application", "Excel.Application", "PowerPoint.Application"};

// The stand-in servers for one test: taken back at its end, as the class
// registry is the process's and the tests after it expect no Office.
struct servers_registered {
  servers_registered() {
    register_class(PROGRAMS[0], "{000209FF-0000-0000-C000-000000000046}", []() -> dispatch* { return new stand_in("word"); });
    register_class(PROGRAMS[1], "{00024500-0000-0000-C000-000000000046}", []() -> dispatch* { return new stand_in("excel"); });
    register_class(PROGRAMS[2], "{91493441-5A91-11CF-8700-00AA0060263B}", []() -> dispatch* { return new stand_in("powerpoint"); });
    world = office_world{};
  }
  ~servers_registered() {
    for (const char* program : PROGRAMS) revoke_class(program);
  }
  servers_registered(const servers_registered&) = delete;
  servers_registered& operator=(const servers_registered&) = delete;
};

std::vector<std::string> taken() {
  std::vector<std::string> calls;
  calls.swap(world.calls);
  return calls;
}

using calls = std::vector<std::string>;

// Without servers.
TEST(OleOfficeMissing, NothingIsAvailableAndSetupFailsWithItsText) {
  EXPECT_EQ(ole_word::is_available(), 0);
  EXPECT_EQ(ole_excel::is_available(), 0);
  EXPECT_EQ(ole_powp::is_available(), 0);
  ole_word word;
  EXPECT_EQ(static_cast<uint32_t>(word.setup()), 0xC40401F3u);
  EXPECT_NE(std::string(word.error_text).find("(Code: 0x800401F3)"), std::string::npos) << word.error_text;
}

TEST(OleOffice, AConversionOfEachProgram) {
  servers_registered servers;
  {
    ole_word word;
    ASSERT_EQ(word.setup(), 0);
    ASSERT_EQ(word.document_open("/tmp/in.doc"), 0);
    ASSERT_EQ(word.document_save_as_rtf("/tmp/out.rtf"), 0);
    ASSERT_EQ(word.document_save_as_mht("/tmp/out.mht"), 0);
    ASSERT_EQ(word.document_close(), 0);
  }
  EXPECT_EQ(taken(), (calls{"word.Documents?", "documents.Open('/tmp/in.doc',false,false,false)",
                            "document.SaveAs('/tmp/out.rtf',6,false,'',false)",
                            "document.SaveAs('/tmp/out.mht',9,false,'',false)", "document.Close()", "word.Quit()"}));
  {
    ole_excel excel;
    ASSERT_EQ(excel.setup(), 0);
    ASSERT_EQ(excel.document_open("/tmp/in.xlsx"), 0);
    ASSERT_EQ(excel.document_save_as_csv("/tmp/out.csv"), 0);
  }
  EXPECT_EQ(taken(), (calls{"excel.DisplayAlerts=false", "excel.Workbooks?", "workbooks.Open('/tmp/in.xlsx')",
                            "document.SaveAs('/tmp/out.csv',23)", "document.Close()", "excel.Quit()"}));
  {
    ole_powp slides;
    ASSERT_EQ(slides.setup(), 0);
    ASSERT_EQ(slides.document_open("/tmp/in.pptx"), 0);
    ASSERT_EQ(slides.export_meta("/tmp/out.emf"), 0);
  }
  EXPECT_EQ(taken(), (calls{"powerpoint.DisplayAlerts=false", "powerpoint.Presentations?",
                            "presentations.Open('/tmp/in.pptx',int 0)", "powerpoint.Visible=int -3",
                            "document.SaveAs('/tmp/out.emf',23)", "document.Close()", "powerpoint.Quit()"}));
}

TEST(OleOffice, AFailedCloseKeepsTheDocumentUntilTheEnd) {
  servers_registered servers;
  world.close_failures = 2;
  {
    ole_word word;
    ASSERT_EQ(word.setup(), 0);
    ASSERT_EQ(word.document_open("/tmp/a.doc"), 0);
    EXPECT_EQ(static_cast<uint32_t>(word.document_close()), 0xC40A1066u);
    EXPECT_NE(word.document, nullptr);
    EXPECT_NE(std::string(word.error_text).find("(Code: 0x800A1066)"), std::string::npos) << word.error_text;
  }
  const calls seen = taken();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "document.Close()"), 2);
  EXPECT_EQ(seen.back(), "word.Quit()");
}

// The page-break pass: markers from the last page up, the progress as the
// pages go, and the view's settings back as they were.
TEST(OleOffice, PageBreaksOfAThreePageDocument) {
  servers_registered servers;
  world.pages = 3;
  ole_word word;
  ASSERT_EQ(word.setup(), 0);
  ASSERT_EQ(word.document_open("/tmp/b.doc"), 0);
  taken();
  std::vector<int> seen;
  auto record = [](void* context, int percent) {
    static_cast<std::vector<int>*>(context)->push_back(percent);
    return 0;
  };
  ASSERT_EQ(word.run_edit_operations(1, 0, &seen, record), 0);
  EXPECT_EQ(seen, (std::vector<int>{33, 66}));
  const std::string marker = "selection.TypeText(' ##soft-page## ')";
  EXPECT_EQ(taken(), (calls{"document.Application?", "app.ActiveWindow?", "window.View?", "view.Type?", "view.Type=3",
                            "view.RevisionsMode?", "view.RevisionsMode=0", "view.ShowHiddenText?",
                            "view.ShowHiddenText=0", "document.TrackRevisions=false", "app.Selection?",
                            "document.Repaginate()", "document.BuiltInDocumentProperties?14", "property.Value?",
                            "selection.GoTo(1,-1,1)", "selection.GoTo(1,1,3)", "selection.SplitTable()",
                            "view.ShowHiddenText=1", marker, "view.ShowHiddenText=0", "selection.GoTo(1,1,2)",
                            "selection.SplitTable()", "view.ShowHiddenText=1", marker, "view.ShowHiddenText=0",
                            "view.ShowHiddenText=true", "view.RevisionsMode=2", "view.Type=1"}));
}

TEST(OleOffice, EditOperationEdges) {
  servers_registered servers;
  world.pages = 1;
  ole_word word;
  ASSERT_EQ(word.setup(), 0);
  ASSERT_EQ(word.document_open("/tmp/c.doc"), 0);
  taken();
  // Nothing asked for: no call at all.
  EXPECT_EQ(word.run_edit_operations(0, 0, nullptr, nullptr), 0);
  EXPECT_TRUE(taken().empty());
  // One page: no marker.
  EXPECT_EQ(word.run_edit_operations(1, 0, nullptr, nullptr), 0);
  calls seen = taken();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "selection.TypeText(' ##soft-page## ')"), 0);
  // A cancelled pass still restores the view.
  world.pages = 4;
  EXPECT_EQ(word.run_edit_operations(1, 0, nullptr, [](void*, int) { return -1; }), ERROR_CANCEL);
  seen = taken();
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(calls(seen.end() - 3, seen.end()), (calls{"view.ShowHiddenText=true", "view.RevisionsMode=2", "view.Type=1"}));
  // Soft hyphens: one replace-all; when it fails the page breaks are skipped.
  EXPECT_EQ(word.run_edit_operations(0, 1, nullptr, nullptr), 0);
  seen = taken();
  EXPECT_NE(std::find(seen.begin(), seen.end(),
                      "find.Execute('#',false,false,false,false,false,true,1,false,'-',2)"),
            seen.end());
  world.execute_fails = true;
  EXPECT_EQ(static_cast<uint32_t>(word.run_edit_operations(1, 1, nullptr, nullptr)), 0xC4020005u);
  seen = taken();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "document.Repaginate()"), 0);
  EXPECT_EQ(seen.back(), "view.Type=1");
}

}  // namespace
