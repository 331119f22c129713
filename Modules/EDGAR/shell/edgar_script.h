#pragma once
// The "EDGAR Data Support (qvxedgar)" script group: its function tables,
// its handle kinds, the release and description of its handles and the
// dispatch of every group-0x61 call to its handler.
#include <cstdint>

#include "FrameWork/Support/strings/token_table.h"

class script;
class ea_object;
class edgar_message;
struct sp_call_s;
struct sl_dll_session_s;

class qvxedgar_script {
 public:
  static constexpr uint32_t GROUP_CODE = 0x61000000u;
  static constexpr int EA_OBJECT = 0x61000001;
  static constexpr int EM_OBJECT = 0x61000002;
  static constexpr int ES_OBJECT = 0x61000003;
  // The handle given is not a live object of the kind a function needs.
  static constexpr int INVALID_HANDLE = static_cast<int>(0x85000006u);
  static const char* const DISPLAY_NAME;

  // The IDE's full table of 79 names and CadrelBasic's reduced one of 18,
  // each ended by an empty name.
  static const gtm_s_entry_s* function_table();
  static const gtm_s_entry_s* console_function_table();
  static int function_count();
  static int console_function_count();
  // The same names as images made when the program is compiled, as the
  // groups register them.
  static const gtm::sorted_image_s* function_image();
  static const gtm::sorted_image_s* console_function_image();

  // The full group (module start-up) and the console's reduced group.
  static int script_register();
  static int script_register_console();

  static int script_session_end(sl_dll_session_s* session);
  static int script_object_release(sl_dll_session_s* session, int index);
  static int script_get_object_description(sl_dll_session_s* session, int type, char* text);
  static int script_console_object_release(sl_dll_session_s* session, int index);
  static int script_console_object_description(sl_dll_session_s* session, int type, char* text);
  static int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call);
  static int script_console_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call);
  static ea_object* script_find_ea_object(script* owner, void* handle);

  // Functions whose work lives above this group's own sources (the
  // submission model, which CadrelBasic does not link) are handed in by
  // the module's start-up: the full dispatch calls the handler set for a
  // code of the full table that this group does not serve itself. A null
  // handler clears it; a code outside the full table is refused with
  // ERROR_PARAMETER, as is one more than the full table holds.
  using call_handler = int (*)(script* owner, sp_call_s* call);
  static int set_handler(uint32_t code, call_handler handler);
  // Message and system objects are made by functions whose classes
  // CadrelBasic does not link; their start-up hands in how one is freed.
  // A kind outside the group's three, or a null, is refused with
  // ERROR_PARAMETER.
  using object_releaser = void (*)(void* object);
  static int set_object_releaser(int type, object_releaser releaser);
  // The message object behind a handle of this script (in
  // edgar_script_message.cpp, with the message functions); null when the
  // handle is no live message object.
  static edgar_message* script_find_em_object(script* owner, void* handle);

  // The archive family.
  static int sk_edgar_archive_open(script* owner, sp_call_s* call);
  static int sk_edgar_archive_get_object_type(script* owner, sp_call_s* call);
  static int sk_edgar_archive_get_file_count(script* owner, sp_call_s* call);
  static int sk_edgar_archive_get_doc_name(script* owner, sp_call_s* call);
  static int sk_edgar_archive_get_doc_type(script* owner, sp_call_s* call);
  static int sk_edgar_archive_get_doc_description(script* owner, sp_call_s* call);
  static int sk_edgar_archive_get_doc_file_type(script* owner, sp_call_s* call);
  static int sk_edgar_archive_get_doc_file(script* owner, sp_call_s* call);
  static int sk_edgar_archive_get_property(script* owner, sp_call_s* call);
  static int sk_edgar_archive_get_owner(script* owner, sp_call_s* call);
  // The public EDGAR fetches.
  static int sk_edgar_fetch_archive_list(script* owner, sp_call_s* call);
  static int sk_edgar_fetch_file_number_info(script* owner, sp_call_s* call);
  static int sk_edgar_fetch_filings_by_cik(script* owner, sp_call_s* call);
  static int sk_edgar_fetch_filings_by_file_number(script* owner, sp_call_s* call);
  // The look-ups of a CIK's company, series and classes (in both tables).
  static int sk_edgar_get_class_table(script* owner, sp_call_s* call);
  static int sk_edgar_lookup_cik(script* owner, sp_call_s* call);
  static int sk_edgar_lookup_class(script* owner, sp_call_s* call);
  static int sk_edgar_lookup_series(script* owner, sp_call_s* call);
  // Exported, does nothing; no code reaches it.
  static int sk_edgar_update_library_entry(script* owner, sp_call_s* call);
};
