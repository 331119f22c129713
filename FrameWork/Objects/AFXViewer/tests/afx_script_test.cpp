// The "AFX" group run by scripts against an in-process test automation
// object: how arguments of each declared type arrive, in which order, how
// each result type comes back, and the answers for bad handles and names.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FrameWork/Objects/AFXViewer/afx_view_dll.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "Platform/automation.h"

namespace {

using namespace automation;

std::string narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

std::u16string widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Members by id: the names below, in order.
const char* const MEMBERS[] = {"Describe", "Name", "Nothing", "Answer", "Half", "Yes", "No", "Short", "Word", "Big",
                               "Huge", "Code", "Child", "Odd", "Fail", "Text"};

class test_object : public dispatch {
 public:
  hresult get_ids_of_names(const std::u16string& name, uint32_t, int32_t* id) override {
    for (int i = 0; i < static_cast<int>(std::size(MEMBERS)); ++i)
      if (narrow(name) == MEMBERS[i]) {
        *id = i;
        return S_OK;
      }
    return DISP_E_UNKNOWNNAME;
  }
  hresult invoke(int32_t id, uint32_t, uint16_t flags, variant* arguments, int count, variant* result) override {
    const std::string member = MEMBERS[id];
    if (member == "Describe") {  // each argument as type:value, in array order
      std::string text;
      for (int i = 0; i < count; ++i) {
        const variant& a = arguments[i];
        char piece[128];
        if (a.vt == VT_BSTR)
          std::snprintf(piece, sizeof piece, "%d:%s", a.vt, narrow(a.text).c_str());
        else if (a.vt == VT_R8)
          std::snprintf(piece, sizeof piece, "%d:%g", a.vt, a.real);
        else if (a.vt == VT_DISPATCH)
          std::snprintf(piece, sizeof piece, "%d:%s", a.vt, a.object != nullptr ? "object" : "null");
        else
          std::snprintf(piece, sizeof piece, "%d:%lld", a.vt, static_cast<long long>(a.integer));
        text += (i > 0 ? ";" : "") + std::string(piece);
      }
      result->vt = VT_BSTR;
      result->text = widen(text);
    } else if (member == "Name") {
      if (flags == DISPATCH_PROPERTYPUT) {
        if (count < 1 || arguments[0].vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
        name = narrow(arguments[0].text);
        if (count > 1) name += "[" + std::to_string(arguments[1].integer) + "]";
      } else {
        result->vt = VT_BSTR;
        result->text = widen(name);
      }
    } else if (member == "Answer") {
      result->vt = VT_I4, result->integer = 42;
    } else if (member == "Half") {
      result->vt = VT_R8, result->real = 0.5;
    } else if (member == "Yes" || member == "No") {
      result->vt = VT_BOOL, result->integer = member == "Yes" ? VARIANT_TRUE : 0;
    } else if (member == "Short") {
      result->vt = VT_I2, result->integer = -2;
    } else if (member == "Word") {
      result->vt = VT_UI2, result->integer = 65535;
    } else if (member == "Big") {
      result->vt = VT_I8, result->integer = -5000000000LL;
    } else if (member == "Huge") {
      result->vt = VT_UI8, result->integer = static_cast<int64_t>(18000000000000000000ULL);
    } else if (member == "Code") {
      result->vt = VT_ERROR, result->integer = static_cast<int32_t>(0x80004005u);
    } else if (member == "Child") {
      result->vt = VT_DISPATCH, result->object = new test_object;
    } else if (member == "Odd") {
      result->vt = VT_NULL;
    } else if (member == "Fail") {
      return static_cast<hresult>(0x80020009u);
    } else if (member == "Text") {
      result->vt = VT_LPSTR, result->ansi = "narrow";
    }
    return S_OK;
  }
  std::string name = "first";
};

dispatch* make_test_object() { return new test_object; }

std::string run(const std::string& body) {
  static const bool started = [] {
    register_class("Cadrel.TestObject", "{6B29FC40-CA47-1067-B31D-00DD010662DA}", &make_test_object);
    return afx_view_dll::set_app_data(support::app()) == 0;
  }();
  EXPECT_TRUE(started);
  return script_testing::run_script("int main() {\n  handle o;\n  handle c;\n  int r;\n  string s;\n" + body +
                                    "\n  return 0;\n}\n");
}

// Arguments arrive last first, converted by their declared types.
TEST(AfxScripts, ArgumentsByTypeInReverseOrder) {
  std::string out = run(R"(
  boolean t;
  boolean two;
  byte b;
  short sh;
  word w;
  dword d;
  long l;
  qword q;
  wstring ws;
  t = 1;
  two = 2;
  b = 200;
  sh = -3;
  w = 60000;
  d = 4000000000;
  l = -9;
  q = 7;
  ws = L"wide";
  o = OLEGetObject("Cadrel.TestObject");
  s = OLERunMethod(o, "Describe", 5, 2.5, "text", "{oleempty}", t, two);
  printf("%s | %d\n", s, GetLastError());
  s = OLERunMethod(o, "Describe", b, sh, w, d, l, q, ws, o);
  printf("%s\n", s);
)");
  EXPECT_EQ(out,
            "11:2;11:-1;0:0;8:text;5:2.5;3:5 | 8\n"
            "9:object;8:wide;21:7;20:-9;19:4000000000;18:60000;2:-3;17:200\n");
}

// Each result type as the script sees it, with the last error set to the
// result's variant type.
TEST(AfxScripts, ResultsByType) {
  std::string out = run(R"(
  long big;
  o = OLEGetObject("Cadrel.TestObject");
  r = OLEGetProperty(o, "Answer"); printf("answer %d %d\n", r, GetLastError());
  printf("half %g %d\n", OLEGetProperty(o, "Half"), GetLastError());
  printf("yes %d no %d\n", OLEGetProperty(o, "Yes"), OLEGetProperty(o, "No"));
  printf("short %d %d\n", OLEGetProperty(o, "Short"), GetLastError());
  printf("word %u %d\n", OLEGetProperty(o, "Word"), GetLastError());
  big = OLEGetProperty(o, "Big"); printf("big %s\n", FormatString("%d", big));
  printf("code %08X %d\n", OLEGetProperty(o, "Code"), GetLastError());
  s = OLEGetProperty(o, "Name"); printf("name %s %d\n", s, GetLastError());
  s = OLEGetProperty(o, "Text"); printf("text %s %d\n", s, GetLastError());
  r = OLERunMethod(o, "Nothing"); printf("nothing %d %d '%s'\n", r, GetLastError(), GetLastErrorMessage());
  r = OLERunMethod(o, "Odd"); printf("odd %d %d '%s'\n", r, GetLastError(), GetLastErrorMessage());
  c = OLEGetProperty(o, "Child");
  printf("child %d %d\n", c != 0, OLEGetProperty(c, "Answer"));
  r = OLEPutProperty(o, "Name", 3, "second"); printf("put %d\n", r);
  s = OLEGetProperty(o, "Name"); printf("name %s\n", s);
)");
  EXPECT_EQ(out,
            "answer 42 3\n"
            "half 0.5 5\n"
            "yes 1 no 0\n"
            "short -2 2\n"
            "word 65535 18\n"
            "big -5000000000\n"
            "code 80004005 10\n"
            "name first 8\n"
            "text narrow 30\n"
            "nothing 1 0 'Unknown return type (0)'\n"
            "odd 1 1 'Unknown return type (1)'\n"
            "child 1 42\n"
            "put 1\n"
            "name second[3]\n");
}

// Names nobody registered, members the object does not know, bad handles,
// and a session handle given to the generic functions.
TEST(AfxScripts, UnknownNamesMembersAndHandles) {
  std::string out = run(R"(
  handle ie;
  o = OLEGetObject("Word.Application");
  printf("progid %d %08X\n", o == 0, GetLastError());
  o = OLEGetObject("{00000000-0000-0000-0000-000000000001}");
  printf("class id %d %08X\n", o == 0, GetLastError());
  o = OLEGetObject("Cadrel.TestObject");
  r = OLERunMethod(o, "Missing"); printf("missing %d %08X\n", r, GetLastError());
  r = OLERunMethod(o, "Fail"); printf("fail %d %08X\n", r, GetLastError());
  r = OLERunMethod(0, "Answer"); printf("no object %08X %08X\n", r, GetLastError());
  ie = OLEGetObject("internet EXPLORER");
  printf("session %d\n", ie != 0);
  r = OLERunMethod(ie, "Navigate", "http://127.0.0.1/"); printf("generic on session %d %08X\n", r, GetLastError());
  printf("busy %d, close %d\n", OLEIEIsBusy(ie), OLEIEClose(ie));
  r = OLEIEShow(ie); printf("show %08X\n", r);
  r = OLEIEGet(o, "http://127.0.0.1/"); printf("get on object %08X %08X\n", r, GetLastError());
  s = OLEIERead(0); printf("read of 0 '%s' %08X\n", s, GetLastError());
  s = OLEIERead(ie); printf("read before a page '%s' %08X\n", s, GetLastError());
)");
  EXPECT_EQ(out,
            "progid 1 800401F3\n"
            "class id 1 80040154\n"
            "missing 0 80020006\n"
            "fail 0 80020009\n"
            "no object 85000006 85000006\n"
            "session 1\n"
            "generic on session 0 80020006\n"
            "busy 0, close 0\n"
            "show 00000000\n"
            "get on object 85000006 85000006\n"
            "read of 0 '' 85000006\n"
            "read before a page '' C4000001\n");
}

// A handle argument that is not an automation object is a parameter error
// naming its position, which ends the script.
TEST(AfxScripts, AHandleArgumentMustBeAnObject) {
  testing::internal::CaptureStderr();
  std::string out = run(R"(
  o = OLEGetObject("Cadrel.TestObject");
  c = 0;
  s = OLERunMethod(o, "Describe", c);
  printf("after '%s'\n", s);
)");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "");
  EXPECT_NE(said.find("Parameter 3, handle must be OLE object"), std::string::npos) << said;
}

}  // namespace
