// The automation library's start-up `afx_view_dll` and its script group
// "AFX" (0x5D): automation objects by name (handles of kind 0x5D000002
// owning one reference) with late-bound methods and properties, and the web
// session "Internet Explorer" (kind 0x5D000001).
#pragma once
#include <cstdint>

struct dll_control_s;
struct sl_dll_session_s;
struct sp_call_s;
struct gtm_s_entry_s;
class script;
class ole_ie;

namespace automation {
class dispatch;
}

class afx_view_dll {
 public:
  static constexpr uint32_t GROUP_CODE = 0x5D000000;
  static constexpr int IE_OBJECT = 0x5D000001;
  static constexpr int OLE_OBJECT = 0x5D000002;
  static constexpr uint32_t MODULE_VERSION = 0x00620006;

  static int set_app_data(dll_control_s* record);
  static int script_register();
  static int script_destroy(sl_dll_session_s* session);
  static int script_object_release(sl_dll_session_s* session, int index);
  static int script_get_object_description(sl_dll_session_s* session, int kind, char* text);
  // The interface of an OLE handle, or a session handle's member-less
  // object; one use counted on the entry. Null otherwise.
  static automation::dispatch* script_find_ole_object(script* s, void* handle);
  static ole_ie* script_find_ie_object(script* s, void* handle);
  static int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call);
  static const gtm_s_entry_s* function_table();

  static int sk_ole_get_object(script* s, sp_call_s* call);
  static int sk_ole_run_method(script* s, sp_call_s* call);
  static int sk_ole_get_property(script* s, sp_call_s* call);
  static int sk_ole_put_property(script* s, sp_call_s* call);
  static int sk_ole_dispatch(int kind, script* s, sp_call_s* call);
  static int sk_ole_ie_close(script* s, sp_call_s* call);
  static int sk_ole_ie_show(script* s, sp_call_s* call);
  static int sk_ole_ie_get(script* s, sp_call_s* call);
  static int sk_ole_ie_post(script* s, sp_call_s* call);
  static int sk_ole_ie_post_file(script* s, sp_call_s* call);
  static int sk_ole_ie_read(script* s, sp_call_s* call);
  static int sk_ole_ie_is_busy(script* s, sp_call_s* call);
};
