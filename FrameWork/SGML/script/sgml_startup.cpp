// The library's start-up: the default record it works on from load, the
// host's record taken at start-up, the script group's registration, the
// process-wide tables the group's functions rely on and their release when
// the library is unloaded (or the program ends, when it is linked in).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/xbrl_dtd.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/SGML/script/sgml_script.h"
#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_names.h"
#include "Platform/clock.h"
#include "Platform/module_path.h"

namespace {

// The library's own file name, shown as the caption of its start-up error.
constexpr const char* LIBRARY_FILE_NAME = "qvxsgml.dll";
constexpr const char* MODULE_NAME = "SGML";
constexpr uint32_t MODULE_VERSION = 0x00620006;

dll_control module_object;
dll_control_s* kept_record = nullptr;

// The record the library works on until the host hands in its own: zero
// but for the defaults, set on the record's first use (a host that hands in
// its record at start never has the library's pages of it written).
dll_control_s default_storage{};

void copy_text(char* target, size_t size, const std::string& text) {
  const size_t n = std::min(size - 1, text.size());
  std::memcpy(target, text.data(), n);
  target[n] = 0;
}

// The library's entry and exit: made when the library is loaded (before
// any of its functions can run), destroyed when it is unloaded or, linked
// into a program, when the program ends.
struct library_process {
  library_process() { sgml::process_attach(); }
  ~library_process() { sgml::process_detach(); }
};

int session_end_nothing(sl_dll_session_s*) { return 0; }

void fill_default_record(dll_control_s& r) {
  r.hResult = INVALID_HANDLE_VALUE;
  r.sec_mode = 0;
  r.hAppInst = nullptr;
  r.hwFrame = nullptr;
  r.hwMDIClient = nullptr;
  copy_text(r.app_name, sizeof r.app_name, "Quorvane Default DLL");
  copy_text(r.app_title, sizeof r.app_title, "Quorvane Default DLL");
  copy_text(r.app_path, sizeof r.app_path,
            platform::module_file_name(reinterpret_cast<const void*>(&sgml::set_app_data)));
  copy_text(r.tmp_path, sizeof r.tmp_path, platform::temp_folder());
  r.tmp_base[0] = 0;
  r.ini_name[0] = 0;
  r.adm_flag = 0;
  r.fnADM[0] = 0;
  r.hfADM = INVALID_HANDLE_VALUE;
}

dll_control_s* default_record() {
  static dll_control_s* const record = [] {
    fill_default_record(default_storage);
    return &default_storage;
  }();
  return record;
}

}  // namespace

void sgml::process_attach() {
  // The namespace table's lock is made now, so that it outlives the exit
  // step below, which takes it.
  xbrl_dts::wk_lock();
}

void sgml::process_detach() { xbrl_dts::release_wk_namespaces(); }

namespace {
library_process library_entry;
}  // namespace

dll_control_s* sgml::app_record() { return kept_record != nullptr ? kept_record : default_record(); }

int sgml::set_app_data(dll_control_s* record) {
  // 1-5. The record check with its box, and the module object registered in
  // the module table (a full table leaves start-up successful).
  int result = module_object.start(record, LIBRARY_FILE_NAME, MODULE_NAME,
                                   reinterpret_cast<const void*>(&sgml::set_app_data), MODULE_VERSION);
  if (result < 0) return result;
  kept_record = record;
  // 6. The unique-id generator.
  vtq_support::seed_unique_ids(static_cast<uint32_t>(platform::tick_count_ms()));
  // The DTD engine's hooks into the layers above it: the CSS validator for
  // style attributes, the well-known namespaces from the XBRL side's table
  // and the XBRL vocabularies for the DTDs it makes.
  dtd::set_css_validator_hook(static_cast<dtd_css_validator>(&css_validate::validate_value));
  dtd::set_css_position_hook(&css_validate::note_position);
  dtd::set_css_position_seen_hook(&css_validate::noted_position);
  dtd::set_known_namespace_hook(&xbrl_dts::known_namespace_uri);
  xbrl_dtd::set_append_hook(&xbrl_dtd::append_standard_schemas);
  // 7. The script group. The namespace table loads on its first look-up.
  script_register();
  return 0;
}

int sgml::script_register() {
  // A process registers the group once, however often it is started.
  script::dll_register_group({GROUP_CODE, nullptr, MODULE_NAME, nullptr, &session_end_nothing, &script_object_release,
                              &script_get_object_description, &script_function_dispatch, function_names_image()});
  return 0;
}
