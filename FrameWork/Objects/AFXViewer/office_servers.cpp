// The Office servers on LibreOffice. Member names compare without case, as
// automation names do; arguments arrive last first, a put's value first.
// Each member answers the automation codes a server gives: an unknown name
// DISP_E_UNKNOWNNAME, a known one called the wrong way
// DISP_E_MEMBERNOTFOUND, a missing or unusable argument DISP_E_BADPARAMCOUNT
// or DISP_E_TYPEMISMATCH, and an office that has quit RPC_E_DISCONNECTED.
#include "FrameWork/Objects/AFXViewer/office_servers.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Objects/AFXViewer/mht_archive.h"
#include "FrameWork/Support/strings/unicode.h"
#include "Platform/automation.h"
#include "Platform/module_path.h"
#include "Platform/office_documents.h"
#include "Platform/process.h"

using namespace automation;
namespace office = platform::office;

namespace office_servers {

namespace {

// Answers automation calls for Word, Excel and PowerPoint by driving an office session. `install`
// registers a `start` function for each program, which creates an `application_object`;
// collections, documents and their parts are then reached from it. A call arrives as a name,
// becomes a number in `get_ids_of_names`, returns through `invoke` and is carried out by the
// class's `run`. One `office_state` is shared by the application, its collections and its
// documents, and its session pointer becomes null on Quit. Objects that depend on another hold a
// reference to it, and document work starts with a check of `live()`.
constexpr hresult E_FAIL = static_cast<hresult>(0x80004005u);
constexpr hresult STG_E_CANTSAVE = static_cast<hresult>(0x80030103u);

enum class program { word, excel, powerpoint };

// ---- Arguments ----

struct call {
  uint16_t flags;
  variant* arguments;
  int count;
  variant* result;

  bool get() const { return (flags & DISPATCH_PROPERTYGET) != 0; }
  bool put() const { return (flags & DISPATCH_PROPERTYPUT) != 0 && count >= 1; }
  bool method() const { return (flags & DISPATCH_METHOD) != 0; }
  // The member's own argument `i` (0 first), or null when not given.
  const variant* argument(int i) const {
    // For SaveAs(path, format) count is 2, so argument(0) reads arguments[1], the path, and
    // argument(1) reads arguments[0], the format. VT_ERROR is how automation passes an optional
    // argument that was left out, so it counts as not given.
    return i < count && arguments[count - 1 - i].vt != VT_EMPTY && arguments[count - 1 - i].vt != VT_ERROR
               ? &arguments[count - 1 - i]
               : nullptr;
  }
  const variant& new_value() const { return arguments[0]; }
};

// Integer types and booleans count as numbers. Floating-point values and numeric text don't, so
// `number_of` answers a type mismatch for them.
bool is_number(const variant& v) {
  switch (v.vt) {
    case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_INT: case VT_UI1: case VT_UI2: case VT_UI4:
    case VT_UI8: case VT_UINT: case VT_BOOL:
      return true;
    default:
      return false;
  }
}

// `*out` is written only on success. Callers rely on this: they preset a default, and the view's
// kept settings survive a put with an unusable value.
hresult number_of(const variant* v, int64_t* out) {
  if (v == nullptr) return DISP_E_BADPARAMCOUNT;
  if (!is_number(*v)) return DISP_E_TYPEMISMATCH;
  *out = v->integer;
  return S_OK;
}

std::u16string units_of(const variant& v) {
  if (v.vt == VT_BSTR || v.vt == VT_LPWSTR) return v.text;
  std::u16string units;
  // Each ANSI byte becomes the code unit of the same value, with no code page applied.
  for (unsigned char c : v.ansi) units += static_cast<char16_t>(c);
  return units;
}

// A file name as the bytes the caller's ANSI text carried; other
// characters as UTF-8.
std::string file_name_of(const variant& v) {
  const std::u16string units = units_of(v);
  // One byte for each unit and the terminator. Only a mapping that returns 0 is used; otherwise
  // the name is converted to UTF-8 below.
  std::vector<char> bytes(units.size() + 1);
  if (unicode::unicode_map_to_ansi(units.c_str(), bytes.data(), static_cast<int>(bytes.size())) == 0)
    return bytes.data();
  // A UTF-16 unit needs at most three bytes in UTF-8, since a surrogate pair takes four bytes for
  // two units. The extra byte holds the terminator.
  std::vector<char> utf8(units.size() * 3 + 1);
  unicode::unicode_to_utf_8(units.c_str(), utf8.data(), static_cast<int>(utf8.size()));
  return utf8.data();
}

std::string utf8_of(const variant& v) {
  const std::u16string units = units_of(v);
  std::vector<char> utf8(units.size() * 3 + 1);
  unicode::unicode_to_utf_8(units.c_str(), utf8.data(), static_cast<int>(utf8.size()));
  return utf8.data();
}

// The type is checked before any conversion, so a number passed as text is refused and not turned
// into an empty string. `file_name` picks the byte-preserving conversion over plain UTF-8.
hresult text_of(const variant* v, std::string* out, bool file_name) {
  if (v == nullptr) return DISP_E_BADPARAMCOUNT;
  if (v->vt != VT_BSTR && v->vt != VT_LPWSTR && v->vt != VT_LPSTR) return DISP_E_TYPEMISMATCH;
  *out = file_name ? file_name_of(*v) : utf8_of(*v);
  return S_OK;
}

// A caller may pass no result, and the answer is then dropped. For VT_BOOL any non-zero value
// becomes VARIANT_TRUE, the form automation callers compare with.
void answer_number(const call& c, uint16_t vt, int64_t value) {
  if (c.result == nullptr) return;
  variant_clear(c.result);
  c.result->vt = vt;
  c.result->integer = vt == VT_BOOL ? (value != 0 ? VARIANT_TRUE : 0) : value;
}

void answer_text(const call& c, const std::u16string& value) {
  if (c.result == nullptr) return;
  variant_clear(c.result);
  c.result->vt = VT_BSTR;
  c.result->text = value;
}

// Gives the result an object; the variant takes the new reference.
void answer_object(const call& c, dispatch* object) {
  // With nowhere to put the object, the reference meant for the caller is given back here, so it
  // doesn't leak.
  if (c.result == nullptr) {
    object->release();
    return;
  }
  variant_clear(c.result);
  c.result->vt = VT_DISPATCH;
  c.result->object = object;
}

// Only the ASCII letters are folded, so the result doesn't depend on the locale. Lengths are
// compared first, which keeps the loop within `b`.
bool same_name(const std::u16string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<char16_t>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char16_t>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// ---- Objects ----

class server_object : public dispatch {
 public:
  hresult get_ids_of_names(const std::u16string& name, uint32_t, int32_t* id) override {
    if (id == nullptr) return E_INVALIDARG;
    const std::vector<const char*>& names = members();
    for (size_t i = 0; i < names.size(); ++i)
      if (same_name(name, names[i])) return *id = static_cast<int32_t>(i) + 1, S_OK;
    return DISP_E_UNKNOWNNAME;
  }
  hresult invoke(int32_t id, uint32_t, uint16_t flags, variant* arguments, int count, variant* result) override {
    const std::vector<const char*>& names = members();
    // Numbers come from the caller and are checked before they index the list. A positive count
    // without an argument array is refused here, so `run` can read the arguments freely.
    if (id < 1 || static_cast<size_t>(id) > names.size() || count < 0 || (count > 0 && arguments == nullptr))
      return DISP_E_MEMBERNOTFOUND;
    return run(names[static_cast<size_t>(id) - 1], call{flags, arguments, count, result});
  }

 protected:
  virtual const std::vector<const char*>& members() const = 0;
  virtual hresult run(std::string_view member, const call& c) = 0;
};

class document_object;

// One application's office and its open documents (not owned; each
// document takes itself off the list when it ends).
struct office_state {
  program kind;
  std::unique_ptr<office::session> office;
  std::mutex lock;
  std::vector<document_object*> documents;
  bool visible = false, alerts = true;
};

// The root object of a program. Collections and documents hold references to it, so it outlives
// them even when the client lets go of it first.
class application_object : public server_object {
 public:
  explicit application_object(std::shared_ptr<office_state> state) : state(std::move(state)) {}
  ~application_object() override;

 protected:
  const std::vector<const char*>& members() const override;
  hresult run(std::string_view member, const call& c) override;

 private:
  std::shared_ptr<office_state> state;
};

class collection_object : public server_object {
 public:
  collection_object(std::shared_ptr<office_state> state, application_object* application)
      : state(std::move(state)), application(application) {
    // The reference lets a client keep the collection after releasing the application, and it
    // keeps the "Application" member answerable.
    application->add_ref();
  }
  ~collection_object() override { application->release(); }

 protected:
  const std::vector<const char*>& members() const override {
    static const std::vector<const char*> names = {"Open", "Count", "Application"};
    return names;
  }
  hresult run(std::string_view member, const call& c) override;

 private:
  std::shared_ptr<office_state> state;
  application_object* application;
};

// Wraps one open document of the office and closes it at the latest when the last reference goes.
// `open` is null once the document has been closed or dropped, while the object itself stays valid
// for clients that still hold it.
class document_object : public server_object {
 public:
  document_object(std::shared_ptr<office_state> state, application_object* application, office::document* open)
      : state(std::move(state)), application(application), open(open) {
    application->add_ref();
    // The parameter `state` hides the member and was emptied by the move above, so the member must
    // be named through `this`.
    std::lock_guard<std::mutex> hold(this->state->lock);
    this->state->documents.push_back(this);
  }
  ~document_object() override {
    {
      // The object leaves the list before it is torn down, so later lookups of the active document
      // can't find it. The lock is released before the office is called.
      std::lock_guard<std::mutex> hold(state->lock);
      std::erase(state->documents, this);
    }
    // A document nobody can reach any more is closed without saving.
    if (open != nullptr && state->office) state->office->close(open);
    application->release();
  }
  // Ends the document when the office quits.
  void drop() {
    // The session must still exist here, as the close goes through it. Setting `open` to null
    // afterwards keeps the destructor from closing the document twice.
    if (open != nullptr && state->office) state->office->close(open);
    open = nullptr;
  }
  // Null both after the document was closed and after the office quit, so one test covers the two
  // cases.
  office::document* live() const { return state->office ? open : nullptr; }
  // Dereferences the session pointer without a check, so call it only after `live()` has returned
  // a document.
  office::session& session() const { return *state->office; }
  application_object* owner() const { return application; }

  // What the document's view remembers of the settings the office has no
  // counterpart for.
  int64_t view_type = 3, revisions_mode = 0;

 protected:
  const std::vector<const char*>& members() const override {
    static const std::vector<const char*> names = {"SaveAs", "Close", "Application", "TrackRevisions", "Repaginate",
                                                   "BuiltInDocumentProperties", "ActiveWindow"};
    return names;
  }
  hresult run(std::string_view member, const call& c) override;

 private:
  hresult save_as(const std::string& path, int64_t format);
  hresult save_web_archive(const std::string& path, const char* filter);
  hresult export_slides(const std::string& path, const char* extension, const char* media_type);

  std::shared_ptr<office_state> state;
  application_object* application;
  office::document* open;
};

// Objects that work on one document and keep it with a reference.
class document_part : public server_object {
 public:
  explicit document_part(document_object* document) : document(document) { document->add_ref(); }
  ~document_part() override { document->release(); }

 protected:
  document_object* document;
};

// The page count is asked for whenever Value is read, not when the property object is made, so a
// held object follows later changes to the document.
class property_object : public document_part {
 public:
  using document_part::document_part;

 protected:
  const std::vector<const char*>& members() const override {
    static const std::vector<const char*> names = {"Value"};
    return names;
  }
  hresult run(std::string_view, const call& c) override {
    if (!c.get()) return DISP_E_MEMBERNOTFOUND;
    if (document->live() == nullptr) return office::DISCONNECTED;
    int32_t pages = 0;
    const hresult r = document->session().page_count(document->live(), &pages);
    if (r < 0) return r;
    answer_number(c, VT_I4, pages);
    return S_OK;
  }
};

// ShowHiddenText goes through to the office, while Type and RevisionsMode are only remembered. A
// closed document answers none of the three.
class view_object : public document_part {
 public:
  using document_part::document_part;

 protected:
  const std::vector<const char*>& members() const override {
    static const std::vector<const char*> names = {"Type", "RevisionsMode", "ShowHiddenText"};
    return names;
  }
  hresult run(std::string_view member, const call& c) override {
    if (document->live() == nullptr) return office::DISCONNECTED;
    if (member == "ShowHiddenText") {
      if (c.put()) {
        int64_t on = 0;
        if (const hresult r = number_of(&c.new_value(), &on); r < 0) return r;
        return document->session().set_flag(document->live(), true, "ShowHiddenText", on != 0 ? 1 : 0);
      }
      if (!c.get()) return DISP_E_MEMBERNOTFOUND;
      int32_t on = 0;
      if (const hresult r = document->session().get_flag(document->live(), true, "ShowHiddenText", &on); r < 0) return r;
      answer_number(c, VT_BOOL, on);
      return S_OK;
    }
    // The values live in the document because each read of View creates a new view object; kept
    // here, they would be lost between two reads.
    int64_t& kept = member == "Type" ? document->view_type : document->revisions_mode;
    // A put stores any number without a range check, and a value of the wrong type leaves the old
    // one in place.
    if (c.put()) return number_of(&c.new_value(), &kept);
    if (!c.get()) return DISP_E_MEMBERNOTFOUND;
    answer_number(c, VT_I4, kept);
    return S_OK;
  }
};

class window_object : public document_part {
 public:
  using document_part::document_part;

 protected:
  const std::vector<const char*>& members() const override {
    static const std::vector<const char*> names = {"View"};
    return names;
  }
  hresult run(std::string_view, const call& c) override {
    if (!c.get()) return DISP_E_MEMBERNOTFOUND;
    answer_object(c, new view_object(document));
    return S_OK;
  }
};

// Execute reads three of its arguments by position: the text to find (0), the replacement (9) and
// the kind of replacing (10). The text is required, and a replacement that isn't given stays
// empty.
class find_object : public document_part {
 public:
  using document_part::document_part;

 protected:
  const std::vector<const char*>& members() const override {
    static const std::vector<const char*> names = {"Execute"};
    return names;
  }
  // Execute(FindText, MatchCase, MatchWholeWord, MatchWildcards,
  // MatchSoundsLike, MatchAllWordForms, Forward, Wrap, Format, ReplaceWith,
  // Replace): replacing all is what the office's replace does.
  hresult run(std::string_view, const call& c) override {
    if (!c.method()) return DISP_E_MEMBERNOTFOUND;
    if (document->live() == nullptr) return office::DISCONNECTED;
    std::string find, replacement;
    int64_t replace = 0;
    if (const hresult r = text_of(c.argument(0), &find, false); r < 0) return r;
    if (c.argument(9) != nullptr)
      if (const hresult r = text_of(c.argument(9), &replacement, false); r < 0) return r;
    if (c.argument(10) != nullptr)
      if (const hresult r = number_of(c.argument(10), &replace); r < 0) return r;
    int32_t replaced = 0;
    // Only 2 is carried out. Leaving the argument out keeps 0 and is refused as well, so a plain
    // search never reaches the office.
    if (replace != 2) return E_INVALIDARG;
    if (const hresult r = document->session().replace_all(document->live(), find, replacement, &replaced); r < 0)
      return r;
    // True when at least one place was replaced; finding nothing is still a success, with the
    // answer False.
    answer_number(c, VT_BOOL, replaced > 0);
    return S_OK;
  }
};

// Find is a property that hands out an object; the other members are methods that pass straight to
// the session. GoTo is the last case and has no name test.
class selection_object : public document_part {
 public:
  using document_part::document_part;

 protected:
  const std::vector<const char*>& members() const override {
    static const std::vector<const char*> names = {"GoTo", "SplitTable", "TypeText", "Find"};
    return names;
  }
  hresult run(std::string_view member, const call& c) override {
    if (document->live() == nullptr) return office::DISCONNECTED;
    office::session& office = document->session();
    if (member == "Find") {
      if (!c.get()) return DISP_E_MEMBERNOTFOUND;
      answer_object(c, new find_object(document));
      return S_OK;
    }
    // From here on the members are methods, so one test serves SplitTable, TypeText and GoTo.
    if (!c.method()) return DISP_E_MEMBERNOTFOUND;
    if (member == "SplitTable") return office.split_table(document->live());
    if (member == "TypeText") {
      std::string value;
      if (const hresult r = text_of(c.argument(0), &value, false); r < 0) return r;
      return office.type_text(document->live(), value);
    }
    // GoTo(What, Which, Count): pages only; Which 1 absolute, -1 the last.
    int64_t what = 0, which = 1, count = 1;
    if (const hresult r = number_of(c.argument(0), &what); r < 0) return r;
    if (c.argument(1) != nullptr)
      if (const hresult r = number_of(c.argument(1), &which); r < 0) return r;
    if (c.argument(2) != nullptr)
      if (const hresult r = number_of(c.argument(2), &count); r < 0) return r;
    // Of the codes for What and Which only the listed ones are accepted, and other values are
    // refused before the office is asked anything.
    if (what != 1 || (which != 1 && which != -1)) return E_INVALIDARG;
    int32_t pages = 0;
    if (const hresult r = office.page_count(document->live(), &pages); r < 0) return r;
    // The target is clamped to the document, with -1 standing for the last page. In five pages,
    // count 3 goes to page 3, 0 goes to page 1, and 9 becomes -1. The cast can't overflow, as the
    // count is at most `pages` by then.
    const int32_t page = which == -1 || count > pages ? -1 : count < 1 ? 1 : static_cast<int32_t>(count);
    return office.go_to_page(document->live(), page);
  }
};

// ---- The application ----

const char* collection_name(program kind) {
  return kind == program::word ? "Documents" : kind == program::excel ? "Workbooks" : "Presentations";
}

application_object::~application_object() = default;

// The lists differ by program, and the three Word-only names at the end are unknown to the other
// two. The active-object code at the end of `run` is thus reached by Word alone.
const std::vector<const char*>& application_object::members() const {
  static const std::vector<const char*> word = {"Quit", "Visible", "DisplayAlerts", "Name", "Documents", "ActiveWindow",
                                                "Selection", "ActiveDocument"};
  static const std::vector<const char*> excel = {"Quit", "Visible", "DisplayAlerts", "Name", "Workbooks"};
  static const std::vector<const char*> powerpoint = {"Quit", "Visible", "DisplayAlerts", "Name", "Presentations"};
  return state->kind == program::word ? word : state->kind == program::excel ? excel : powerpoint;
}

hresult application_object::run(std::string_view member, const call& c) {
  if (member == "Quit") {
    if (!c.method()) return DISP_E_MEMBERNOTFOUND;
    std::vector<document_object*> open;
    {
      std::lock_guard<std::mutex> hold(state->lock);
      // The list is copied so that the lock isn't held while the office closes the documents.
      open = state->documents;
    }
    // Documents must be dropped before the session is reset, because each one closes through it. A
    // second Quit finds nothing left to close and succeeds again.
    for (document_object* document : open) document->drop();
    state->office.reset();
    return S_OK;
  }
  if (member == "Visible" || member == "DisplayAlerts") {
    // A headless office shows nothing and asks nothing; the values are kept.
    bool& kept = member == "Visible" ? state->visible : state->alerts;
    if (c.put()) {
      int64_t on = 0;
      if (const hresult r = number_of(&c.new_value(), &on); r < 0) return r;
      kept = on != 0;
      return S_OK;
    }
    if (!c.get()) return DISP_E_MEMBERNOTFOUND;
    answer_number(c, VT_BOOL, kept);
    return S_OK;
  }
  // What remains can only be read. Name is answered before the session test, so it still works
  // after Quit, as do the two settings above.
  if (!c.get()) return DISP_E_MEMBERNOTFOUND;
  if (member == "Name") {
    answer_text(c, state->kind == program::word    ? u"Microsoft Word"
                   : state->kind == program::excel ? u"Microsoft Excel"
                                                   : u"Microsoft PowerPoint");
    return S_OK;
  }
  if (!state->office) return office::DISCONNECTED;
  if (member == collection_name(state->kind)) {
    answer_object(c, new collection_object(state, this));
    return S_OK;
  }
  // The active document is the one opened last that is still open.
  document_object* active = nullptr;
  {
    std::lock_guard<std::mutex> hold(state->lock);
    if (!state->documents.empty()) active = state->documents.back();
  }
  // With no document on the list there is nothing to answer, and the call fails with the general
  // error.
  if (active == nullptr) return E_FAIL;
  // ActiveDocument hands out an object that already exists, so it needs an added reference. The
  // window and selection are new and bring their own.
  if (member == "ActiveDocument")
    active->add_ref(), answer_object(c, active);
  else if (member == "ActiveWindow")
    answer_object(c, new window_object(active));
  else
    answer_object(c, new selection_object(active));
  return S_OK;
}

hresult collection_object::run(std::string_view member, const call& c) {
  // Answered ahead of the session test, so a client can get back to the application even after
  // Quit.
  if (member == "Application") {
    if (!c.get()) return DISP_E_MEMBERNOTFOUND;
    application->add_ref();
    answer_object(c, application);
    return S_OK;
  }
  if (!state->office) return office::DISCONNECTED;
  if (member == "Count") {
    if (!c.get()) return DISP_E_MEMBERNOTFOUND;
    std::lock_guard<std::mutex> hold(state->lock);
    answer_number(c, VT_I4, static_cast<int64_t>(state->documents.size()));
    return S_OK;
  }
  // Open is the remaining member. The path is read with `file_name` set, so the caller's bytes
  // reach the file system unchanged where they map back to ANSI.
  if (!c.method()) return DISP_E_MEMBERNOTFOUND;
  std::string path;
  if (const hresult r = text_of(c.argument(0), &path, true); r < 0) return r;
  office::document* opened = nullptr;
  if (const hresult r = state->office->open(path, &opened); r < 0) return r;
  // The new object takes charge of the opened document and enters itself on the shared list, which
  // makes it the active one.
  answer_object(c, new document_object(state, application, opened));
  return S_OK;
}

// ---- Documents ----

// Word, Excel and PowerPoint format numbers and the office's filters.
struct format_entry {
  program kind;
  int64_t format;
  const char* filter;
  const char* options;
};
// Searched by program and number together, since the numbers overlap: 6 is rich text for Word and
// delimited text for Excel. Web archives and presentation formats are handled in `save_as` before
// the table is searched.
constexpr format_entry formats[] = {
    {program::word, 0, "MS Word 97", nullptr},
    {program::word, 2, "Text", "MS_1252,CRLF"},
    {program::word, 6, "Rich Text Format", nullptr},
    {program::word, 8, "HTML (StarWriter)", nullptr},
    {program::word, 16, "MS Word 2007 XML", nullptr},
    {program::excel, 6, "Text - txt - csv (StarCalc)", "44,34,1"},
    {program::excel, 23, "Text - txt - csv (StarCalc)", "44,34,1"},
    {program::excel, 44, "HTML (StarCalc)", nullptr},
    {program::excel, 51, "Calc MS Excel 2007 XML", nullptr},
};

hresult document_object::run(std::string_view member, const call& c) {
  // These two need no open document, so they are answered before the `live()` test and keep
  // working after Close.
  if (member == "Application" || member == "ActiveWindow") {
    if (!c.get()) return DISP_E_MEMBERNOTFOUND;
    if (member == "ActiveWindow") {
      answer_object(c, new window_object(this));
    } else {
      application->add_ref();
      answer_object(c, application);
    }
    return S_OK;
  }
  if (live() == nullptr) return office::DISCONNECTED;
  if (member == "Close") {
    if (!c.method()) return DISP_E_MEMBERNOTFOUND;
    const hresult r = session().close(open);
    // Cleared whatever the office answered, so later calls report a disconnected document and the
    // destructor doesn't try to close it again.
    open = nullptr;
    return r;
  }
  if (member == "SaveAs") {
    if (!c.method()) return DISP_E_MEMBERNOTFOUND;
    std::string path;
    // The format used when the caller gives none: 51 for a workbook and 0 for a Word document,
    // both rows of the table.
    int64_t format = state->kind == program::excel ? 51 : 0;
    if (const hresult r = text_of(c.argument(0), &path, true); r < 0) return r;
    if (c.argument(1) != nullptr)
      if (const hresult r = number_of(c.argument(1), &format); r < 0) return r;
    return save_as(path, format);
  }
  if (member == "TrackRevisions") {
    if (c.put()) {
      int64_t on = 0;
      if (const hresult r = number_of(&c.new_value(), &on); r < 0) return r;
      // Any non-zero number switches recording on. Automation's True is -1, so it is brought to 1
      // before it is passed on.
      return session().set_flag(open, false, "RecordChanges", on != 0 ? 1 : 0);
    }
    if (!c.get()) return DISP_E_MEMBERNOTFOUND;
    int32_t on = 0;
    if (const hresult r = session().get_flag(open, false, "RecordChanges", &on); r < 0) return r;
    answer_number(c, VT_BOOL, on);
    return S_OK;
  }
  if (member == "Repaginate") return c.method() ? S_OK : DISP_E_MEMBERNOTFOUND;  // the layout is always current
  // BuiltInDocumentProperties(index): the page count (14) alone.
  if (!c.get()) return DISP_E_MEMBERNOTFOUND;
  int64_t index = 0;
  if (const hresult r = number_of(c.argument(0), &index); r < 0) return r;
  // Other indexes are refused. The number of pages isn't computed here but when the returned
  // object's Value is read.
  if (index != 14) return E_INVALIDARG;
  answer_object(c, new property_object(this));
  return S_OK;
}

// Picks one of three ways to write: a web archive, a folder of slide images, or a direct store
// with a filter. A number unknown for the program is an invalid argument, and nothing is written.
hresult document_object::save_as(const std::string& path, int64_t format) {
  if (state->kind == program::word && format == 9) return save_web_archive(path, "HTML (StarWriter)");
  if (state->kind == program::excel && format == 45) return save_web_archive(path, "HTML (StarCalc)");
  // Presentations are settled completely in this block and never reach the table, which has no
  // rows for them.
  if (state->kind == program::powerpoint) {
    if (format == 17) return export_slides(path, ".jpg", "image/jpeg");
    if (format == 18) return export_slides(path, ".png", "image/png");
    if (format == 23) return export_slides(path, ".emf", "image/x-emf");
    if (format == 11 || format == 24) return session().store(open, path, "Impress MS PowerPoint 2007 XML");
    return E_INVALIDARG;
  }
  for (const format_entry& entry : formats)
    if (entry.kind == state->kind && entry.format == format) return session().store(open, path, entry.filter, entry.options);
  return E_INVALIDARG;
}

// The process id separates running programs and the counter separates calls within one, also
// across threads: process 4711 gets "office-html-4711-1", then "-2". The folder is joined without
// a separator, so `temp_folder()` has to end in one.
std::string scratch_name() {
  static std::atomic<int> counter{0};
  return platform::temp_folder() + "office-html-" + std::to_string(platform::current_process_id()) + "-" +
         std::to_string(++counter);
}

// The office writes the page with its images beside it in a private folder;
// the page and its files become one archive.
hresult document_object::save_web_archive(const std::string& path, const char* filter) {
  namespace fs = std::filesystem;
  const fs::path folder = scratch_name();
  std::error_code error;
  // `create_directory` also returns false when the folder exists already, so a leftover folder is
  // never reused and its files can't slip into the archive.
  if (!fs::create_directory(folder, error)) return STG_E_CANTSAVE;
  // The page takes its name from the target: "/x/report.mht" is written as "report.htm", which
  // then becomes the page's location inside the archive.
  const std::string page = (folder / (fs::path(path).stem().string() + ".htm")).string();
  hresult result = session().store(open, page, filter);
  // Packing is tried only after a successful store. The file error codes of `pack` mean nothing to
  // an automation caller, so any of them becomes one storage error.
  if (result >= 0 && mht_archive::pack(page.c_str(), path.c_str()) != 0) result = STG_E_CANTSAVE;
  // Runs on success and failure alike. The overload with an error code doesn't throw, and a failed
  // removal leaves the result of the save unchanged.
  fs::remove_all(folder, error);
  return result;
}

// One image per slide, "Slide1" ..., in a folder named as the path without
// its extension.
hresult document_object::export_slides(const std::string& path, const char* extension, const char* media_type) {
  namespace fs = std::filesystem;
  fs::path folder = path;
  // "/out/deck.jpg" turns into the folder "/out/deck".
  folder.replace_extension();
  std::error_code error;
  fs::create_directories(folder, error);
  // The return value of `create_directories` is false for a folder that exists already, so the
  // check is whether the folder is there now.
  if (!fs::is_directory(folder, error)) return STG_E_CANTSAVE;
  int32_t slides = 0;
  if (const hresult r = session().slide_count(open, &slides); r < 0) return r;
  for (int32_t i = 0; i < slides; ++i) {
    // The office counts slides from 0 and the file names from 1, so index 0 is written as
    // "Slide1.jpg" for JPEG.
    const std::string file = (folder / ("Slide" + std::to_string(i + 1) + extension)).string();
    // The first failure ends the export, and images written before it stay in the folder.
    if (const hresult r = session().export_slide(open, i, file, media_type); r < 0) return r;
  }
  return S_OK;
}

// The program is a template argument so that each instance is a plain function with the signature
// that registration takes. `*out` is set only when the session has started; on failure the state
// goes away with its last pointer.
template <program kind>
hresult start(dispatch** out) {
  auto state = std::make_shared<office_state>();
  state->kind = kind;
  std::string why;
  if (const hresult r = office::session::start(&state->office, &why); r < 0) {
    // The code alone reaches the caller's error text; the reason goes to
    // the log.
    std::fprintf(stderr, "%s: %s\n", kind == program::word ? "Word" : kind == program::excel ? "Excel" : "PowerPoint",
                 why.c_str());
    return r;
  }
  *out = new application_object(std::move(state));
  return S_OK;
}

}  // namespace

// May be called repeatedly and from several threads: the first call does the work and others wait
// for it. If no office is available then, nothing is registered, and later calls don't look again.
void install() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!office::available()) return;
    register_server("Word.Application", "{000209FF-0000-0000-C000-000000000046}", start<program::word>);
    register_server("Excel.Application", "{00024500-0000-0000-C000-000000000046}", start<program::excel>);
    register_server("PowerPoint.Application", "{91493441-5A91-11CF-8700-00AA0060263B}", start<program::powerpoint>);
  });
}

}  // namespace office_servers
