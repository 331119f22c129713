// The EDGAR library's start-up and module object (see module_control.h):
// the fallback record filled at load, set_app_data's registrations, the
// forms version and the Section 16 switch after start-up, the shutdown, and
// what unloading removes.
#include "Modules/EDGAR/shell/edgar_script.h"
#include "Modules/EDGAR/shell/module_control.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Frame/frame/app_about.h"
#include "FrameWork/Frame/frame/app_manager.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/xstring_append.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/sec_cik_lookup.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/shell/edgar_options.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"
#include "Modules/EDGAR/shell/libraries/ro_library.h"
#include "Modules/EDGAR/shell/libraries/sc_library.h"
#include "Modules/EDGAR/submission/library_runners.h"
#include "Platform/module_path.h"
#include "Platform/win/icons.h"
#include "Platform/win/images.h"
#include "Platform/win/window.h"

// The library's icons, rendered by the build into its image table.
int register_edgar_icons(HINSTANCE module);

namespace qvxedgar_shell {
const dll_verb_s* verb_table();
const dll_named_data_s* named_data_table();
}  // namespace qvxedgar_shell

namespace {

constexpr char LIBRARY_FILE_NAME[] = "qvxedgar.dll";
constexpr char MODULE_NAME[] = "qvxedgar";

// The record until the host hands over its own: zeroed at load, then given
// the library's own path and the temporary folder.
dll_control_s* fallback_record() {
  static dll_control_s* record = [] {
    static dll_control_s own{};
    own.cs_size = APP_RECORD_SIZE;
    own.hResult = INVALID_HANDLE_VALUE;
    own.hfADM = INVALID_HANDLE_VALUE;
    support::set_record_text(own.app_name, "Quorvane DLL");
    support::set_record_text(own.app_title, "Quorvane DLL");
    support::set_record_text(own.app_path, platform::module_file_name(reinterpret_cast<const void*>(&fallback_record)));
    std::string temporary = platform::temp_folder();
    if (!temporary.empty() && temporary.back() != '/') temporary += '/';
    support::set_record_text(own.tmp_path, temporary);
    return &own;
  }();
  return record;
}

dll_control_s* current_record = fallback_record();
int current_mode = 0;
qvxedgar_dll_control module_object;

// The library's module handle: its image table is entered under it.
char module_mark;

// The four icons, in the order their numbers give; loaded on first use.
constexpr const char* EDGAR_ICON_NAMES[qvxedgar_shell::ICON_COUNT] = {"GETMAIL_ICON", "SUBMIT_ICON", "IMPCLIP_ICON",
                                                                     "MERCLIP_ICON"};
struct edgar_icons_s {
  HICON icon[qvxedgar_shell::ICON_COUNT] = {};
  bool loaded = false;
};
edgar_icons_s edgar_icons;

// The high half of the record's app_bits in hosts of the EDGAR family.
constexpr uint32_t EDGAR_HOST_BITS = 0x1018;

// The application manager's form records begin with the form's name.
int edgar_form_name_order(const void* first, const void* second) {
  return qvxedgar_man::compare_forms_by_name(static_cast<const edgar_form_s*>(first),
                                             static_cast<const edgar_form_s*>(second));
}

// Unloading runs once, when the library's statics are destroyed. What it
// reads is made first, so that it is still there then.
struct unload_guard {
  unload_guard() {
    (void)edgar_prefs::preferences_lock();
    (void)the_mail_box();
  }
  ~unload_guard() { qvxedgar_shell::unload_module(); }
} unload_at_exit;

}  // namespace

namespace qvxedgar_shell {

dll_control_s* app_record() { return current_record; }
int start_mode() { return current_mode; }
qvxedgar_dll_control& module_control() { return module_object; }

HINSTANCE module_instance() { return reinterpret_cast<HINSTANCE>(&module_mark); }

HICON icon(int which) {
  if (which < 0 || which >= ICON_COUNT) return nullptr;
  if (!edgar_icons.loaded) {
    edgar_icons.loaded = true;
    register_edgar_icons(module_instance());
    for (int i = 0; i < ICON_COUNT; ++i) {
      edgar_icons.icon[i] = static_cast<HICON>(
          win::LoadImageA(module_instance(), EDGAR_ICON_NAMES[i], win::IMAGE_ICON, 16, 16, win::LR_DEFAULTCOLOR));
      // The library goes on without an icon that cannot be loaded.
      if (!edgar_icons.icon[i]) mb::internal("DllMain-qvxedgarIcon", i + 1, static_cast<int>(win::GetLastError()));
    }
  }
  return edgar_icons.icon[which];
}

void unload_module() {
  if (edgar_icons.loaded) {
    for (HICON& loaded : edgar_icons.icon) {
      if (loaded) win::DestroyIcon(loaded);
      loaded = nullptr;
    }
    edgar_icons.loaded = false;
  }
  // The mailbox: its list saved, its lock file deleted when still held.
  the_mail_box().unload();
}

}  // namespace qvxedgar_shell

namespace qvxedgar_shell {

// The reader and manager windows of the module's three reference
// libraries, behind qvxedgar_man's lib_ entry points.
void register_library_runners() {
  static const qvxedgar_library_runners_s runners = [] {
    qvxedgar_library_runners_s r;
    r.cik_editor = [] { return cik_library::module_library().run_editor(); };
    r.cik_reader = [] { return cik_library::module_library().run_reader(); };
    r.ro_editor = [] { return ro_library::module_library().run_editor(); };
    r.ro_reader = [](char* issuer_cik, char* ticker) { return ro_library::module_library().run_reader(issuer_cik, ticker); };
    r.sc_editor = [] { return sc_library::module_library().run_editor(); };
    r.sc_reader = [] { return sc_library::module_library().run_reader(); };
    r.sc_reader_with = [](const char* filer, const char* subject, mem_object* co_registrants) {
      return sc_library::module_library().run_reader(filer, subject, co_registrants);
    };
    return r;
  }();
  qvxedgar_libraries::set_runners(&runners);
}

int set_app_data(dll_control_s* record, int mode) {
  // 1. Nothing is registered for a record that is not one.
  if (const int refused = support::check_app_record(record, LIBRARY_FILE_NAME); refused < 0) return refused;
  // 2.
  current_record = record;
  current_mode = mode;
  qvxedgar_options& settings = qvxedgar_shell::options();
  settings.set_mode(mode);
  // 3.
  std::snprintf(settings.name, sizeof settings.name, "%s", MODULE_NAME);
  app_settings::register_dll(&settings);
  // 4.
  module_object.verbs = qvxedgar_shell::verb_table();
  module_object.named_data = qvxedgar_shell::named_data_table();
  module_object.start(record, LIBRARY_FILE_NAME, MODULE_NAME,
                      reinterpret_cast<const void*>(&qvxedgar_shell::set_app_data), DLL_VERSION_WORD);
  module_object.instance = module_instance();
  // 5. The session manager exists in full operation only.
  if (mode == 0) sec_man::create();
  // 6. The script group, in every mode.
  qvxedgar_script::script_register();
  register_script_handlers();
  register_response_script_handlers();
  register_validate_script_handlers();
  register_next_script_handlers();
  // 7. Validation tells the CIK look-up's failure texts from company names.
  qvxedgar::set_cik_name_test([](const char* name, const void*) { return sec_cik_lookup::is_name_bad_cik_ccc(name); });
  // 8. The model reads the module's settings and the session mode.
  register_submission_access();
  // 9. The manager's library entry points open the module's libraries.
  register_library_runners();
  return 0;
}

}  // namespace qvxedgar_shell

int qvxedgar_dll_control::post_startup() {
  dll_control_s* record = current_record;
  // 1. The forms library (it reports its own failure).
  qvxedgar_man& forms = qvxedgar_man::instance();
  forms.load_forms_library();
  // 2. The submission DTD from its built-in tables (the others load where
  // they are read).
  (void)qvxedgar::ldtd();
  // 3. The about box shows the forms version.
  app_about::set_edgar_version(forms.get_forms_version());
  // 4. "EDGAR Version:" and the version, each only when it fits.
  if (xString::cat_with_delimiter(record->sup_version_info, "EDGAR Version:", "; ",
                                  sizeof record->sup_version_info) >= 0)
    xString::cat_with_delimiter(record->sup_version_info, forms.get_forms_version(), " ",
                                sizeof record->sup_version_info);
  // 5.
  if (forms.get_allow_legacy_section16()) record->flags |= APP_FLAG_LEGACY_SECTION_16;
  // 6. A host of the EDGAR family orders its form list by EDGAR's rules.
  if ((record->app_bits >> 16) == EDGAR_HOST_BITS && record->amc)
    static_cast<app_manager*>(record->amc)->load_form_list(edgar_form_name_order);
  return 0;
}

int qvxedgar_dll_control::query_shutdown(char*) { return 0; }
// The frame is about to go: Get Mail is told to stop and the mailbox's
// tab is not loaded again.
int qvxedgar_dll_control::pre_destroy() {
  mail_box& box = the_mail_box();
  box.running = 0;
  box.stop_display = 1;
  box.signal_wake();
  return 0;
}

// Get Mail is given 30 waits of a second to end (a thread that has not
// ended then is left to end at its flag), then the session manager its
// own threads' time.
int qvxedgar_dll_control::shutdown() {
  sec_man::mail_shutdown();
  return sec_man::shutdown();
}

int qvxedgar_dll_control::get_named_data(int index, const char*, char* parameters, xStringPool* pool) {
  if (!pool) return 0;
  switch (index) {
    case 0: {
      // The newest mailbox entries as an HTML table ("Format: HTML; Size: 5;"
      // unless the field asks otherwise).
      const int listed = the_mail_box().get_list_as_html(pool, parameters);
      return listed < 0 ? listed : 0;
    }
    case 1: pool->append_string(qvxedgar::EDPCover); break;
    case 2: pool->append_string(qvxedgar::EDPSeries); break;
    default: break;
  }
  return 0;
}

int qvxedgar_man::set_app_data(dll_control_s* record, int mode) { return qvxedgar_shell::set_app_data(record, mode); }
