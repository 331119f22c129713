// The "AFX" script functions: automation objects created by name, their
// methods and properties called late-bound with the script's arguments
// converted to variants by their declared types, and the web session's
// functions; the group's name table and dispatcher.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Objects/AFXViewer/afx_detail.h"
#include "FrameWork/Objects/AFXViewer/afx_view_dll.h"
#include "FrameWork/Objects/AFXViewer/ole_ie.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/strings/unicode.h"
#include "Platform/automation.h"

namespace {

using namespace automation;

constexpr int INVALID_HANDLE = static_cast<int>(0x85000006u);
constexpr int NAME_SIZE = 256;
using afx_detail::INVOKE_LOCALE;
using afx_detail::NAMES_LOCALE;
constexpr int READ_FIRST_SIZE = 4096;

enum : uint32_t {
  OLEGetObject = 0x5D000001,
  OLERunMethod = 0x5D000002,
  OLEGetProperty = 0x5D000003,
  OLEPutProperty = 0x5D000004,
  OLEIEClose = 0x5D000011,
  OLEIEShow = 0x5D000012,
  OLEIEGet = 0x5D000013,
  OLEIEPost = 0x5D000014,
  OLEIEPostFile = 0x5D000015,
  OLEIERead = 0x5D000016,
  OLEIEIsBusy = 0x5D000017,
};

constexpr gtm_s_entry_s function_rows[] = {
    {"OLEGetObject", OLEGetObject},     {"OLERunMethod", OLERunMethod}, {"OLEGetProperty", OLEGetProperty},
    {"OLEPutProperty", OLEPutProperty}, {"OLEIEClose", OLEIEClose},     {"OLEIEShow", OLEIEShow},
    {"OLEIEGet", OLEIEGet},             {"OLEIEPost", OLEIEPost},       {"OLEIEPostFile", OLEIEPostFile},
    {"OLEIERead", OLEIERead},           {"OLEIEIsBusy", OLEIEIsBusy},   {"", 0},
};

// Equal ignoring the case of ASCII letters.
bool strcasecmp_ascii(const char* a, const char* b) {
  for (; *a != 0 && *b != 0; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

std::u16string from_ansi(const char* text) {
  std::vector<char16_t> wide(std::strlen(text) + 1);
  unicode::map_ansi_to_unicode(text, wide.data(), static_cast<int>(wide.size()));
  return std::u16string(wide.data());
}

std::string to_ansi(const std::u16string& text) {
  std::vector<char> ansi(text.size() * 2 + 1);
  unicode::unicode_map_to_ansi(text.c_str(), ansi.data(), static_cast<int>(ansi.size()));
  return std::string(ansi.data());
}

// One script argument as a variant, by its declared type.
int convert_argument(script* s, sp_call_s* call, int* n, variant* out) {
  const int at = *n;
  const int type = s->get_parameter_native_type(call, at);
  int result = 0;
  switch (type) {
    case 4: {  // boolean
      int value = 0;
      if ((result = s->get_parameter(call, n, &value)) < 0) return result;
      out->vt = VT_BOOL;
      out->integer = value == 1 ? VARIANT_TRUE : static_cast<int16_t>(value & 0xFFFF);
      return 0;
    }
    case 5:
    case 9: {  // char, byte
      unsigned char value = 0;
      if ((result = s->get_parameter(call, n, &value)) < 0) return result;
      out->vt = type == 5 ? VT_I1 : VT_UI1;
      out->integer = type == 5 ? static_cast<int8_t>(value) : value;
      return 0;
    }
    case 6: {  // string
      int error = 0;
      const char* text = s->get_parameter_as_astring(call, n, &error);
      if (error < 0) return error;
      if (std::strcmp(text, "{oleempty}") == 0) {
        out->vt = VT_EMPTY;
        return 0;
      }
      out->vt = VT_BSTR;
      out->text = from_ansi(text);
      return 0;
    }
    case 7:
    case 10:
    case 11: {  // wchar, short, word
      uint16_t value = 0;
      if ((result = s->get_parameter(call, n, &value)) < 0) return result;
      out->vt = type == 11 ? VT_UI2 : VT_I2;
      out->integer = type == 11 ? value : static_cast<int16_t>(value);
      return 0;
    }
    case 8: {  // wstring: through the ANSI code page and back
      int error = 0;
      const wchar16* text = s->get_parameter_as_wstring(call, n, &error);
      if (error < 0) return error;
      out->vt = VT_BSTR;
      out->text = from_ansi(to_ansi(text).c_str());
      return 0;
    }
    case 12:
    case 13: {  // int, dword
      uint32_t value = 0;
      if ((result = s->get_parameter(call, n, &value)) < 0) return result;
      out->vt = type == 12 ? VT_I4 : VT_UI4;
      out->integer = type == 12 ? static_cast<int32_t>(value) : static_cast<int64_t>(value);
      return 0;
    }
    case 14: {  // long
      int64_t value = 0;
      if ((result = s->get_parameter(call, n, &value)) < 0) return result;
      out->vt = VT_I8;
      out->integer = value;
      return 0;
    }
    case 15: {  // qword
      uint64_t value = 0;
      if ((result = s->get_parameter(call, n, &value)) < 0) return result;
      out->vt = VT_UI8;
      out->integer = static_cast<int64_t>(value);
      return 0;
    }
    case 16: {  // float
      double value = 0;
      if ((result = s->get_parameter(call, n, &value)) < 0) return result;
      out->vt = VT_R8;
      out->real = value;
      return 0;
    }
    case 18: {  // 64-bit file time
      FILETIME value{};
      if ((result = s->get_parameter(call, n, &value)) < 0) return result;
      out->vt = VT_FILETIME;
      out->integer = static_cast<int64_t>((static_cast<uint64_t>(value.dwHighDateTime) << 32) | value.dwLowDateTime);
      return 0;
    }
    case 19: {  // handle
      void* handle = nullptr;
      if ((result = s->get_parameter(call, n, &handle)) < 0) return result;
      dispatch* object = afx_view_dll::script_find_ole_object(s, handle);
      if (object == nullptr) {
        s->set_parameter_error(at, "handle must be OLE object");
        return ERROR_SYNTAX;
      }
      object->add_ref();
      out->vt = VT_DISPATCH;
      out->object = object;
      return 0;
    }
    default:
      s->set_parameter_error(at, "unsupported type");
      return ERROR_SYNTAX;
  }
}

void clear_all(std::vector<variant>* arguments) {
  for (variant& value : *arguments) variant_clear(&value);
  arguments->clear();
}

int code_value(script* s, sp_call_s* call, int code) {
  s->set_last_error(code);
  return s->set_return_code_value(call, code);
}

// The result of a method or a get, by its variant type.
int set_result(script* s, sp_call_s* call, variant* value) {
  s->set_last_error(static_cast<int>(value->vt));
  switch (value->vt) {
    case VT_I2: return s->set_return_value(call, static_cast<int>(static_cast<int16_t>(value->integer)));
    case VT_I4:
    case VT_INT: return s->set_return_value(call, static_cast<int>(value->integer));
    case VT_R4:
    case VT_R8: return s->set_return_value(call, value->real);
    case VT_BSTR:
    case VT_LPWSTR: return s->set_return_value(call, value->text.c_str());
    case VT_LPSTR: return s->set_return_value(call, value->ansi.c_str());
    case VT_DISPATCH: {
      dispatch* object = value->object;
      value->object = nullptr;
      if (object == nullptr) return s->set_return_value(call, static_cast<void*>(nullptr));
      const int result = s->register_object(object, afx_view_dll::OLE_OBJECT, call->result.statement, 0);
      if (result < 0) {
        object->release();
        return result;
      }
      return s->set_return_value(call, static_cast<void*>(object));
    }
    case VT_ERROR: return s->set_return_code_value(call, static_cast<int>(value->integer));
    case VT_BOOL: return s->set_return_value(call, static_cast<int16_t>(value->integer) == VARIANT_TRUE ? 1 : 0);
    case VT_UI2: return s->set_return_code_value(call, static_cast<int>(value->integer & 0xFFFF));
    case VT_UI4:
    case VT_UINT: return s->set_return_code_value(call, static_cast<int>(static_cast<uint32_t>(value->integer)));
    case VT_I8: return s->set_return_value(call, value->integer);
    case VT_UI8:
    case VT_FILETIME: return s->set_return_value(call, static_cast<uint64_t>(value->integer));
    default:
      s->set_last_error("Unknown return type (%d)", static_cast<int>(value->vt));
      return s->set_return_code_value(call, 1);
  }
}

// A session handle as the first parameter: 0 and *session (null: the last
// error and code value 0x85000006 are set, *answered is the call's result).
int session_parameter(script* s, sp_call_s* call, int* n, ole_ie** session) {
  void* handle = nullptr;
  int result = s->get_parameter(call, n, &handle);
  if (result < 0) return result;
  *session = afx_view_dll::script_find_ie_object(s, handle);
  return 0;
}

// The functions that take the session alone: the parameter, the check
// that none follows, 0x85000006 for a handle that is no session, then the
// function's own work.
int with_session(script* s, sp_call_s* call, int (*work)(script*, sp_call_s*, ole_ie*)) {
  int n = 0;
  ole_ie* session = nullptr;
  int result = session_parameter(s, call, &n, &session);
  if (result >= 0) result = s->check_last_parameter(call, n);
  if (result < 0) return result;
  if (session == nullptr) return code_value(s, call, INVALID_HANDLE);
  return work(s, call, session);
}

int session_result(script* s, sp_call_s* call, int result) {
  if (result < 0) s->set_last_error(result);
  return s->set_return_code_value(call, result);
}

}  // namespace

const gtm_s_entry_s* afx_view_dll::function_table() { return function_rows; }

int afx_view_dll::sk_ole_get_object(script* s, sp_call_s* call) {
  char name[NAME_SIZE];
  int n = 0;
  int result = s->get_parameter(call, &n, name, sizeof name);
  if (result >= 0) result = s->check_last_parameter(call, n);
  if (result < 0) return result;
  if (strcasecmp_ascii(name, "Internet Explorer")) {
    auto session = std::make_unique<ole_ie>();
    if ((result = s->register_object(session.get(), IE_OBJECT, call->result.statement, 0)) < 0) return result;
    ole_ie* made = session.release();
    if ((result = made->open()) < 0) {
      s->release_object(made);
      return result;
    }
    return s->set_return_value(call, static_cast<void*>(made));
  }
  dispatch* object = nullptr;
  const hresult created = create_object(name, &object);
  if (created < 0 || object == nullptr) {
    s->set_last_error(created);
    return s->set_return_value(call, static_cast<void*>(nullptr));
  }
  if ((result = s->register_object(object, OLE_OBJECT, call->result.statement, 0)) < 0) {
    object->release();
    return result;
  }
  return s->set_return_value(call, static_cast<void*>(object));
}

int afx_view_dll::sk_ole_dispatch(int kind, script* s, sp_call_s* call) {
  // 1. The handle and the member name.
  void* handle = nullptr;
  char member[NAME_SIZE];
  int n = 0;
  int result = s->get_parameter(call, &n, &handle);
  if (result >= 0) result = s->get_parameter(call, &n, member, sizeof member);
  if (result < 0) return result;
  // 2. The arguments, last script parameter first.
  std::vector<variant> arguments;
  const int count = s->get_parameter_count(call);
  while (n < count) {
    variant value;
    if ((result = convert_argument(s, call, &n, &value)) < 0) {
      clear_all(&arguments);
      return result;
    }
    arguments.push_back(std::move(value));
  }
  std::reverse(arguments.begin(), arguments.end());
  // 3. The object.
  dispatch* object = script_find_ole_object(s, handle);
  if (object == nullptr) {
    clear_all(&arguments);
    return code_value(s, call, INVALID_HANDLE);
  }
  // 4. The member's id and the call.
  int32_t id = 0;
  variant value;
  hresult outcome = object->get_ids_of_names(from_ansi(member), NAMES_LOCALE, &id);
  if (outcome >= 0)
    outcome = object->invoke(id, INVOKE_LOCALE, static_cast<uint16_t>(kind), arguments.data(),
                             static_cast<int>(arguments.size()), &value);
  clear_all(&arguments);
  // 5. to 7. The outcome.
  if (outcome < 0) {
    variant_clear(&value);
    s->set_last_error(outcome);
    return s->set_return_code_value(call, 0);
  }
  if (kind == DISPATCH_PROPERTYPUT) {
    variant_clear(&value);
    return s->set_return_code_value(call, 1);
  }
  result = set_result(s, call, &value);
  variant_clear(&value);
  return result;
}

int afx_view_dll::sk_ole_run_method(script* s, sp_call_s* call) { return sk_ole_dispatch(DISPATCH_METHOD, s, call); }
int afx_view_dll::sk_ole_get_property(script* s, sp_call_s* call) {
  return sk_ole_dispatch(DISPATCH_PROPERTYGET, s, call);
}
int afx_view_dll::sk_ole_put_property(script* s, sp_call_s* call) {
  return sk_ole_dispatch(DISPATCH_PROPERTYPUT, s, call);
}

int afx_view_dll::sk_ole_ie_close(script* s, sp_call_s* call) {
  return with_session(s, call, [](script* owner, sp_call_s* c, ole_ie* session) {
    session->close();
    return owner->set_return_code_value(c, 0);
  });
}

int afx_view_dll::sk_ole_ie_show(script* s, sp_call_s* call) {
  return with_session(s, call, [](script* owner, sp_call_s* c, ole_ie* session) {
    return session_result(owner, c, session->show());
  });
}

int afx_view_dll::sk_ole_ie_get(script* s, sp_call_s* call) {
  int n = 0, error = 0;
  ole_ie* session = nullptr;
  int result = session_parameter(s, call, &n, &session);
  if (result < 0) return result;
  const char* url = s->get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  if (session == nullptr) return code_value(s, call, INVALID_HANDLE);
  return session_result(s, call, session->get(std::string(url).c_str()));
}

int afx_view_dll::sk_ole_ie_post(script* s, sp_call_s* call) {
  int n = 0, error = 0;
  ole_ie* session = nullptr;
  int result = session_parameter(s, call, &n, &session);
  if (result < 0) return result;
  const char* url_text = s->get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  const std::string url = url_text;
  const char* data = s->get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  if (session == nullptr) return code_value(s, call, INVALID_HANDLE);
  return session_result(s, call, session->post(url.c_str(), std::string(data).c_str()));
}

int afx_view_dll::sk_ole_ie_post_file(script* s, sp_call_s* call) {
  int n = 0, error = 0;
  ole_ie* session = nullptr;
  int result = session_parameter(s, call, &n, &session);
  if (result < 0) return result;
  std::string texts[3];
  for (std::string& text : texts) {
    const char* given = s->get_parameter_as_astring(call, &n, &error);
    if (error < 0) return error;
    text = given;
  }
  int size = 0;
  const void* data = s->get_parameter_read_pointer(call, &n, &size);
  if (size < 0) return size;
  const std::string bytes(static_cast<const char*>(data), data != nullptr ? static_cast<size_t>(size) : 0);
  char field_name[NAME_SIZE] = "file";
  if ((result = s->get_optional_parameter(call, &n, field_name, sizeof field_name)) < 0) return result;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  if (session == nullptr) return code_value(s, call, INVALID_HANDLE);
  return session_result(s, call,
                        session->post_file(texts[0].c_str(), texts[1].c_str(), texts[2].c_str(), bytes.data(),
                                           static_cast<int>(bytes.size()), field_name));
}

int afx_view_dll::sk_ole_ie_read(script* s, sp_call_s* call) {
  int n = 0;
  ole_ie* session = nullptr;
  int result = session_parameter(s, call, &n, &session);
  if (result >= 0) result = s->check_last_parameter(call, n);
  if (result < 0) return result;
  if (session == nullptr) {
    s->set_last_error(INVALID_HANDLE);
    return s->set_return_value(call, "");
  }
  std::vector<char> buffer(READ_FIRST_SIZE);
  uint32_t length = 0;
  result = session->read_contents(buffer.data(), static_cast<uint32_t>(buffer.size()), &length);
  if ((static_cast<uint32_t>(result) & 0xFF000000u) == static_cast<uint32_t>(ERROR_OVERFLOW)) {
    buffer.resize(static_cast<size_t>(length) + 10 + buffer.size());
    result = session->read_contents(buffer.data(), static_cast<uint32_t>(buffer.size()), &length);
  }
  if (result < 0) {
    s->set_last_error(result);
    return s->set_return_value(call, "");
  }
  return s->set_return_value(call, buffer.data(), static_cast<int>(length));
}

int afx_view_dll::sk_ole_ie_is_busy(script* s, sp_call_s* call) {
  return with_session(s, call, [](script* owner, sp_call_s* c, ole_ie* session) {
    return owner->set_return_code_value(c, session->is_busy() ? 1 : 0);
  });
}

int afx_view_dll::script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  if (session == nullptr || session->owner == nullptr) return 0;
  script* s = session->owner;
  switch (code) {
    case OLEGetObject: return sk_ole_get_object(s, call);
    case OLERunMethod: return sk_ole_run_method(s, call);
    case OLEGetProperty: return sk_ole_get_property(s, call);
    case OLEPutProperty: return sk_ole_put_property(s, call);
    case OLEIEClose: return sk_ole_ie_close(s, call);
    case OLEIEShow: return sk_ole_ie_show(s, call);
    case OLEIEGet: return sk_ole_ie_get(s, call);
    case OLEIEPost: return sk_ole_ie_post(s, call);
    case OLEIEPostFile: return sk_ole_ie_post_file(s, call);
    case OLEIERead: return sk_ole_ie_read(s, call);
    case OLEIEIsBusy: return sk_ole_ie_is_busy(s, call);
    default: return 0;
  }
}
