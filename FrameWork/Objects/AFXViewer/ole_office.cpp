// The Office wrappers: every step a late-bound call by member name, each
// failure reported through the error text and the code with
// ERROR_FILE_EXTERNAL.
#include "FrameWork/Objects/AFXViewer/ole_office.h"

#include "FrameWork/Objects/AFXViewer/afx_detail.h"
#include "FrameWork/Objects/AFXViewer/office_servers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text_data.h"
#include "FrameWork/Support/strings/unicode.h"
#include "Platform/profile_file.h"
#include "Platform/settings_storage.h"

using namespace automation;

namespace {

// Drives an office application by late-bound calls, from creating it to quitting it. setup makes
// the application object, document_open fetches its document collection and hands over to the
// program's own open_document, and saving, Word's edit operations and closing then work on the
// document stored there. Calls go through process_ole_method, which looks up a member name and
// invokes it; reported failures go through failed, which fills error_text before the code is
// returned. The application, collection and document pointers are owned references, each let go
// through release.
constexpr hresult E_FAIL = static_cast<hresult>(0x80004005u);
using afx_detail::INVOKE_LOCALE;
using afx_detail::NAMES_LOCALE;

variant boolean(bool value) {
  variant v;
  v.vt = VT_BOOL;
  // Automation's true is VARIANT_TRUE, which is -1 with all 16 bits set, so a plain 1 would not
  // do.
  v.integer = value ? VARIANT_TRUE : 0;
  return v;
}

variant i4(int value) {
  variant v;
  v.vt = VT_I4;
  v.integer = value;
  return v;
}

// Differs from i4 only in the type tag, VT_INT instead of VT_I4; the PowerPoint calls use this
// one.
variant int_value(int value) {
  variant v;
  v.vt = VT_INT;
  v.integer = value;
  return v;
}

variant text(const char* ansi) {
  variant v;
  v.vt = VT_BSTR;
  std::vector<char16_t> wide(std::strlen(ansi) + 1);
  unicode::map_ansi_to_unicode(ansi, wide.data(), static_cast<int>(wide.size()));
  v.text = wide.data();
  return v;
}

variant wide_text(const char16_t* units) {
  variant v;
  v.vt = VT_BSTR;
  v.text = units;
  return v;
}

// Clearing the pointer makes a second release harmless, which the destructor depends on after a
// successful document_close.
void release(dispatch** object) {
  if (*object != nullptr) (*object)->release();
  *object = nullptr;
}

}  // namespace

// ---- ole_generic ----

int ole_generic::process_error(int code) {
  // 0x80070002 is looked up as system error 2, other codes whole. When no system text exists,
  // 0x80040205 becomes "IDispatch error #5", because the low word counts from 0x200. fallback is
  // declared outside the branch since system may point into it until the final formatting.
  const uint32_t value = static_cast<uint32_t>(code);
  const char* system = support::result_text::windows_error_text(
      (value & 0xFFFF0000u) == 0x80070000u ? static_cast<int>(value & 0xFFFF) : code);
  char fallback[64];
  if (system == nullptr) {
    if ((value & 0xFFFF0000u) == 0x80040000u && (value & 0xFFFF) >= 0x200)
      std::snprintf(fallback, sizeof fallback, "IDispatch error #%d", static_cast<int>((value & 0xFFFF) - 0x200));
    else
      std::snprintf(fallback, sizeof fallback, "Unknown error 0x%0X", value);
    system = fallback;
  }
  std::snprintf(error_text, sizeof error_text, "%s (Code: 0x%08X)", system, value);
  return code;
}

// The text is made from the plain code, before ERROR_FILE_EXTERNAL is mixed in. A negative code
// stays negative after the OR, so callers can go on testing for results below 0.
int ole_generic::failed(int code) {
  process_error(code);
  return code | ERROR_FILE_EXTERNAL;
}

int ole_generic::process_ole_method(int kind, dispatch* object, variant* result, const char16_t* name, int count,
                                    variant* arguments) {
  // A null object becomes an ordinary failure here, so callers can chain lookups or call on an
  // unset document without testing first.
  if (object == nullptr) return E_FAIL;
  int32_t id = 0;
  hresult outcome = object->get_ids_of_names(name, NAMES_LOCALE, &id);
  if (outcome < 0) return outcome;
  // Takes the result of a call whose caller wants none, so that a returned object or string is
  // still freed. When result is given, what it holds is the caller's to clear.
  variant ignored;
  outcome = object->invoke(id, INVOKE_LOCALE, static_cast<uint16_t>(kind), arguments, count,
                           result != nullptr ? result : &ignored);
  variant_clear(&ignored);
  return outcome;
}

int ole_generic::process_ole_method(int kind, dispatch* object, variant* result, const char16_t* name,
                                    std::initializer_list<variant> arguments) {
  // IDispatch expects its arguments last first. Callers write them in the member's natural order,
  // so {name, format} is handed on as format, name.
  std::vector<variant> reversed(arguments.begin(), arguments.end());
  std::reverse(reversed.begin(), reversed.end());
  return process_ole_method(kind, object, result, name, static_cast<int>(reversed.size()), reversed.data());
}

// The path ends with a slash, so callers append a file name directly. It is cut to size without an
// error, and the folder is not created here.
int ole_generic::get_application_data_path(char* path, int size) {
  if (path == nullptr || size <= 0) return ERROR_PARAMETER;
  std::string folder = platform::user_config_folder();
  if (folder.empty()) return ERROR_WINDOWS_API | 3;
  if (folder.back() != '/') folder += '/';
  folder += "Quorvane/";
  std::snprintf(path, static_cast<size_t>(size), "%s", folder.c_str());
  return 0;
}

// ---- The shared steps ----

ole_office::~ole_office() {
  // The document is closed before its application quits. document_close already drops both
  // references when it succeeds; the releases after it matter when Close failed.
  if (document != nullptr) {
    document_close();
    release(&document);
    release(&collection);
  }
  if (application != nullptr) {
    quit();
    release(&application);
  }
}

int ole_office::setup() {
  // The servers have to be registered before create_object can find the program's id.
  office_servers::install();
  dispatch* made = nullptr;
  const hresult created = create_object(prog_id, &made);
  if (created < 0 || made == nullptr) return failed(created < 0 ? created : E_FAIL);
  // The old application is let go only once a new one exists, so a failed creation leaves the
  // previous one usable. If turning off the alerts fails afterwards, the new application is kept
  // although an error is returned.
  release(&application);
  application = made;
  if (hide_alerts()) {
    const int result = process_ole_method(DISPATCH_PROPERTYPUT, application, nullptr, u"DisplayAlerts", {boolean(false)});
    if (result < 0) return failed(result);
  }
  return 0;
}

int ole_office::document_open(const char* path) {
  variant found;
  int result = process_ole_method(DISPATCH_PROPERTYGET, application, &found, collection_name, {});
  if (result < 0) return failed(result);
  release(&collection);
  // The reference passes from the variant to the member. Nulling found.object leaves a single
  // owner, and the open_document functions do the same with opened.
  collection = found.object;
  found.object = nullptr;
  return open_document(path != nullptr ? path : "");
}

// When Close fails, both references are kept, so the call can be repeated.
int ole_office::document_close() {
  const int result = process_ole_method(DISPATCH_METHOD, document, nullptr, u"Close", {});
  if (result < 0) return failed(result);
  release(&document);
  release(&collection);
  return 0;
}

int ole_office::quit() {
  const int result = process_ole_method(DISPATCH_METHOD, application, nullptr, u"Quit", {});
  return result < 0 ? failed(result) : 0;
}

// Arguments go by position. Word's longer form adds no locking for comments, an empty password and
// no entry in the list of recent files.
int ole_office::save_as(const char* path, int format, bool word_arguments) {
  const char* name = path != nullptr ? path : "";
  const int result =
      word_arguments
          ? process_ole_method(DISPATCH_METHOD, document, nullptr, u"SaveAs",
                               {text(name), i4(format), boolean(false), wide_text(u""), boolean(false)})
          : process_ole_method(DISPATCH_METHOD, document, nullptr, u"SaveAs", {text(name), i4(format)});
  return result < 0 ? failed(result) : 0;
}

// ---- Opening, per program ----

namespace {
// Registers first for the same reason as setup, but creates no application object.
int registered(const char* prog_id) {
  office_servers::install();
  return class_registered(prog_id) ? 1 : 0;
}
}  // namespace

int ole_word::is_available() { return registered(PROG_ID); }
int ole_excel::is_available() { return registered(PROG_ID); }
int ole_powp::is_available() { return registered(PROG_ID); }

int ole_word::open_document(const char* path) {
  char folder[4096];
  std::string ini = "Automation.ini";
  if (get_application_data_path(folder, sizeof folder) == 0) ini = std::string(folder) + ini;
  char shown[32] = "";
  platform::profile_get_string("Debug", "Show Word", "0", shown, sizeof shown, ini.c_str());
  // The setting must be exactly "1". The result is ignored, since a document can be opened without
  // a visible window.
  if (std::strcmp(shown, "1") == 0) process_ole_method(DISPATCH_PROPERTYPUT, application, nullptr, u"Visible", {boolean(true)});
  variant opened;
  const int result = process_ole_method(DISPATCH_METHOD, collection, &opened, u"Open",
                                        {text(path), boolean(false), boolean(false), boolean(false)});
  if (result < 0) return failed(result);
  // Reached only after a successful Open, so a failed one leaves the earlier document in place.
  release(&document);
  document = opened.object;
  opened.object = nullptr;
  return 0;
}

int ole_excel::open_document(const char* path) {
  variant opened;
  const int result = process_ole_method(DISPATCH_METHOD, collection, &opened, u"Open", {text(path)});
  if (result < 0) return failed(result);
  release(&document);
  document = opened.object;
  opened.object = nullptr;
  return 0;
}

int ole_powp::open_document(const char* path) {
  variant opened;
  // The 0 is Open's read-only argument, so the presentation can be changed.
  const int result = process_ole_method(DISPATCH_METHOD, collection, &opened, u"Open", {text(path), int_value(0)});
  if (result < 0) return failed(result);
  release(&document);
  document = opened.object;
  opened.object = nullptr;
  process_ole_method(DISPATCH_PROPERTYPUT, application, nullptr, u"Visible", {int_value(-3)});
  return 0;
}

// ---- Word's preparation of a document ----

int ole_word::run_edit_operations(int page_breaks, int soft_hyphens, void* context, progress_callback progress) {
  // 1. Nothing asked for.
  if (page_breaks == 0 && soft_hyphens == 0) return 0;
  // 2. The application, its window and the window's view.
  dispatch *app = nullptr, *window = nullptr, *view = nullptr;
  auto release_all = [&] {
    release(&view);
    release(&window);
    release(&app);
  };
  // Moves the found object out of the variant, so the caller owns it and release_all gives it
  // back. The three pointers start as null, which lets release_all run after a failure at any
  // step.
  auto get_object = [&](dispatch* from, const char16_t* name, dispatch** out) {
    variant found;
    const int r = process_ole_method(DISPATCH_PROPERTYGET, from, &found, name, {});
    *out = found.object;
    found.object = nullptr;
    return r;
  };
  int result = get_object(document, u"Application", &app);
  if (result >= 0) result = get_object(app, u"ActiveWindow", &window);
  if (result >= 0) result = get_object(window, u"View", &view);
  if (result < 0) {
    release_all();
    return failed(result);
  }
  // 3. The view's settings remembered and set for the work.
  auto get_number = [&](dispatch* from, const char16_t* name, int64_t* out) {
    variant value;
    const int r = process_ole_method(DISPATCH_PROPERTYGET, from, &value, name, {});
    *out = value.integer;
    variant_clear(&value);
    return r;
  };
  auto put = [&](dispatch* on, const char16_t* name, variant value) {
    return process_ole_method(DISPATCH_PROPERTYPUT, on, nullptr, name, {value});
  };
  int64_t type = 0, revisions = 0, hidden = 0;
  // Each setting is read before it is overwritten, and the chain stops at the first failure,
  // leaving result negative. Revision tracking goes off last, so the edits that follow are not
  // recorded as revisions.
  if ((result = get_number(view, u"Type", &type)) >= 0 && (result = put(view, u"Type", i4(3))) >= 0 &&
      (result = get_number(view, u"RevisionsMode", &revisions)) >= 0 &&
      (result = put(view, u"RevisionsMode", i4(0))) >= 0 &&
      (result = get_number(view, u"ShowHiddenText", &hidden)) >= 0 &&
      (result = put(view, u"ShowHiddenText", i4(0))) >= 0)
    result = put(document, u"TrackRevisions", boolean(false));
  if (result < 0) {
    release_all();
    return failed(result);
  }
  // 4. and 5. The work.
  int work = soft_hyphens == 1 ? replace_soft_hyphens(app) : 0;
  // Hyphens come first because the replacement can shift lines and with them the page ends that
  // are counted afterwards. A failed replacement skips the page breaks.
  if (work == 0 && page_breaks == 1) work = insert_page_breaks(app, view, context, progress);
  // 6. The settings restored, whatever the work gave.
  variant old_hidden;
  old_hidden.vt = VT_BOOL;
  // The setting was read as a number but goes back as a Boolean. The signed 16-bit cast turns
  // 0xFFFF into -1, the true value of VT_BOOL.
  old_hidden.integer = static_cast<int16_t>(hidden & 0xFFFF);
  if ((result = put(view, u"ShowHiddenText", old_hidden)) >= 0 &&
      (result = put(view, u"RevisionsMode", i4(static_cast<int>(revisions)))) >= 0)
    result = put(view, u"Type", i4(static_cast<int>(type)));
  release_all();
  // A failure to restore the view is returned in preference to the work's own result, even when
  // the work succeeded.
  if (result < 0) return failed(result);
  // 7. The work's result.
  return work;
}

int ole_word::insert_page_breaks(dispatch* app, dispatch* view, void* context, progress_callback progress) {
  variant found;
  int result = process_ole_method(DISPATCH_PROPERTYGET, app, &found, u"Selection", {});
  if (result < 0) return failed(result);
  dispatch* selection = found.object;
  found.object = nullptr;
  // Every return from here on passes through done, so the selection is released on each path.
  auto done = [&](int code) {
    release(&selection);
    return code;
  };
  // Brings the layout up to date first, since the page count read next decides where the markers
  // go.
  if ((result = process_ole_method(DISPATCH_METHOD, document, nullptr, u"Repaginate", {})) < 0) return done(failed(result));
  variant property;
  if ((result = process_ole_method(DISPATCH_PROPERTYGET, document, &property, u"BuiltInDocumentProperties", {i4(14)})) < 0)
    return done(failed(result));
  variant count;
  result = process_ole_method(DISPATCH_PROPERTYGET, property.object, &count, u"Value", {});
  // Cleared before the result is tested, so the property object is freed on failure too.
  variant_clear(&property);
  if (result < 0) return done(failed(result));
  const uint32_t pages = static_cast<uint32_t>(count.integer & 0xFFFFFFFF);
  process_ole_method(DISPATCH_METHOD, selection, nullptr, u"GoTo", {i4(1), i4(-1), i4(1)});
  uint32_t last_percent = 0;
  // Works from the last page back to page 2, so a marker does not move the starts of pages still
  // to come. For 3 pages it visits 3 and 2 and reports 33 and 66 percent. With 0 or 1 page the
  // body never runs, which also keeps the division away from zero.
  for (uint32_t page = pages, remaining = pages - 1; page >= 2 && pages >= 2; --page, --remaining) {
    if (progress != nullptr) {
      const uint32_t percent = (pages - remaining) * 100 / pages;
      // The callback runs only when the whole percentage changes, so with 300 pages the first
      // step, at 0 percent, is silent. A negative answer cancels: markers already typed stay, and
      // run_edit_operations still restores the view.
      if (percent != last_percent) {
        last_percent = percent;
        if (progress(context, static_cast<int>(percent)) < 0) return done(ERROR_CANCEL);
      }
    }
    process_ole_method(DISPATCH_METHOD, selection, nullptr, u"GoTo", {i4(1), i4(1), i4(static_cast<int>(page))});
    // Matters where the page starts inside a table, to make room for text above the row. Elsewhere
    // it may fail, which is why the result is ignored.
    process_ole_method(DISPATCH_METHOD, selection, nullptr, u"SplitTable", {});
    // Hidden text is shown only while the marker is typed. It is off again before the next GoTo,
    // so pages are sought under the same view setting as when they were counted.
    process_ole_method(DISPATCH_PROPERTYPUT, view, nullptr, u"ShowHiddenText", {i4(1)});
    process_ole_method(DISPATCH_METHOD, selection, nullptr, u"TypeText", {text(PAGE_MARKER)});
    process_ole_method(DISPATCH_PROPERTYPUT, view, nullptr, u"ShowHiddenText", {i4(0)});
  }
  return done(0);
}

int ole_word::replace_soft_hyphens(dispatch* app) {
  variant found;
  int result = process_ole_method(DISPATCH_PROPERTYGET, app, &found, u"Selection", {});
  if (result < 0) return failed(result);
  dispatch* selection = found.object;
  found.object = nullptr;
  variant finder;
  result = process_ole_method(DISPATCH_PROPERTYGET, selection, &finder, u"Find", {});
  // Execute takes its arguments by position: the text sought (the soft hyphen, 0xAD), five
  // matching switches, forward, wrap, format, the replacement and the replace mode. Finding no
  // soft hyphen is not treated as an error; only a failed call is.
  if (result >= 0)
    result = process_ole_method(DISPATCH_METHOD, finder.object, nullptr, u"Execute",
                                {text("\xAD"), boolean(false), boolean(false), boolean(false), boolean(false),
                                 boolean(false), boolean(true), i4(1), boolean(false), text("-"), i4(2)});
  // Both objects are let go before the result is examined, so success and failure share one
  // clean-up.
  variant_clear(&finder);
  release(&selection);
  return result < 0 ? failed(result) : 0;
}
