// The script functions over the reference libraries and compressed
// projects: CompressEIS, DecompressEIS, EDGARClearLibrary,
// EDGARImportLibrary, EDGARExportLibrary and the library folder. They need
// the submission model, so the module's start-up hands them to the group.
#include <cstdio>
#include <cstring>
#include <string>

#include <vector>

#include "FrameWork/Frame/frame/app_manager.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/script/script.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/shell/edgar_script.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"
#include "Modules/EDGAR/shell/libraries/ro_library.h"
#include "Modules/EDGAR/shell/libraries/sc_library.h"
#include "Modules/EDGAR/shell/module_control.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace {

constexpr uint32_t ELIB = qvxedgar_script::GROUP_CODE;
constexpr int ELIB_PATH = 4096;
constexpr int ELIB_CIK = 0, ELIB_RO = 1, ELIB_SC = 2;

// CompressEIS: the whole source into a pool, compressed into a block, the
// block written. Only the write's failure is also the last error.
int sk_compress_eis(script* owner, sp_call_s* call) {
  char source[ELIB_PATH] = {}, destination[ELIB_PATH] = {};
  int n = 0, result = 0;
  if ((result = owner->get_parameter(call, &n, source, sizeof source)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, destination, sizeof destination)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  xStringPool pool("EIS Source");
  mem_object block;
  result = pool.append_from_file(source);
  if (result >= 0) result = qvxedgar::sf_compress_file(&pool, &block, nullptr);
  if (result >= 0) {
    result = block.write_data_to_file(destination);
    if (result < 0) owner->set_last_error(result);
  }
  return owner->set_return_code_value(call, result < 0 ? result : 0);
}

// DecompressEIS: the source's failure is 0xC41..., the destination's
// 0xC42... (the decompressor's own pair of opens); every failure is also
// the last error.
int sk_decompress_eis(script* owner, sp_call_s* call) {
  char source[ELIB_PATH] = {}, destination[ELIB_PATH] = {};
  int n = 0, result = 0;
  if ((result = owner->get_parameter(call, &n, source, sizeof source)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, destination, sizeof destination)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  result = qvxedgar::decompress_eis(source, destination, nullptr, 1);
  if (result < 0) owner->set_last_error(result);
  return owner->set_return_code_value(call, result < 0 ? result : 0);
}

// One library of a selector for the length of a call: the module's CIK or
// reporting-owner library, or a series/class library of its own (opened per
// use like the module's would be).
class elib_pick {
 public:
  explicit elib_pick(int selector) : selector_(selector) {
    if (selector == ELIB_CIK) lib_ = &cik_library::module_library();
    if (selector == ELIB_RO) lib_ = &ro_library::module_library();
    if (selector == ELIB_SC) lib_ = &series_;
  }
  // The silent switches go back to 0 whatever happened.
  ~elib_pick() {
    cik_library::module_library().silent = cik_library::module_library().auto_convert = 0;
    ro_library::module_library().silent = ro_library::module_library().auto_convert = 0;
    series_.silent = series_.auto_convert = 0;
  }
  elib_pick(const elib_pick&) = delete;
  elib_pick& operator=(const elib_pick&) = delete;

  // 0 when the selector names a library, else the code.
  int check() const {
    if (selector_ < ELIB_CIK || selector_ > ELIB_SC) return ERROR_RANGE;
    return lib_ == nullptr ? ERROR_FUNCTION_NOT_SUPPORTED : 0;
  }
  int open(int access) {
    lib_->silent = 1;
    if (access != 0) lib_->auto_convert = 1;
    return lib_->open(access, 1);
  }
  void empty() {
    if (selector_ == ELIB_CIK) cik_library::module_library().entries.clear();
    if (selector_ == ELIB_RO) ro_library::module_library().clear();
    if (selector_ == ELIB_SC) series_.clear();
  }
  int import(const char* text) {
    if (selector_ == ELIB_CIK) return cik_library::module_library().import_csv(text, 0);
    if (selector_ == ELIB_RO) return ro_library::module_library().import_csv(text, 0);
    return series_.import_csv(text, nullptr, 0, 1);
  }
  // The CSV text of the CIK (user form) or reporting-owner (with its header
  // line) library.
  int export_csv(xStringPool* pool) {
    if (selector_ == ELIB_RO) return ro_library::module_library().export_csv(pool, 1);
    return cik_library::module_library().export_csv(pool, 1);
  }
  library* lib() { return lib_; }

 private:
  int selector_;
  library* lib_ = nullptr;
  sc_library series_;
};

int elib_code_result(script* owner, sp_call_s* call, int code) {
  if (code < 0) owner->set_last_error(code);
  return owner->set_return_code_value(call, code);
}

// EDGARClearLibrary and EDGARImportLibrary: opened for editing silently,
// emptied or merged into, written by the close. A failed import closes
// without writing.
int elib_edit(script* owner, sp_call_s* call, bool importing) {
  int n = 0, selector = 0, result = 0;
  if ((result = owner->get_parameter(call, &n, &selector)) < 0) return result;
  char* text = nullptr;
  if (importing) {
    text = owner->get_parameter_as_astring(call, &n, &result);
    if (result < 0) return result;
  }
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  elib_pick pick(selector);
  if ((result = pick.check()) < 0) return elib_code_result(owner, call, result);
  if ((result = pick.open(1)) < 0) return elib_code_result(owner, call, result);
  if (importing) {
    result = pick.import(text != nullptr ? text : "");
    if (result < 0) {
      pick.lib()->modified = 0;
      pick.lib()->close();
      return elib_code_result(owner, call, result);
    }
  } else {
    pick.empty();
  }
  pick.lib()->modified = 1;
  return elib_code_result(owner, call, pick.lib()->close());
}

int sk_clear_library(script* owner, sp_call_s* call) { return elib_edit(owner, call, false); }
int sk_import_library(script* owner, sp_call_s* call) { return elib_edit(owner, call, true); }

// EDGARExportLibrary: the CIK library's user form or the reporting-owner
// library as CSV text; the series/class library has no CSV export and gives
// the empty text.
int sk_export_library(script* owner, sp_call_s* call) {
  int n = 0, selector = 0, result = 0;
  if ((result = owner->get_parameter(call, &n, &selector)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  if (selector == ELIB_SC) return owner->set_return_value(call, "");
  elib_pick pick(selector);
  if ((result = pick.check()) < 0) {
    owner->set_last_error(result);
    return owner->set_return_value(call, "");
  }
  xStringPool pool("Library Export");
  result = pick.open(0);
  if (result >= 0) {
    result = pick.export_csv(&pool);
    const int closed = pick.lib()->close();
    if (result >= 0) result = closed;
  }
  if (result < 0) owner->set_last_error(result);
  const char* text = pool.get_pool_size() > 0 ? pool.get_string_pointer(0) : nullptr;
  return owner->set_return_value(call, text != nullptr ? text : "");
}

int sk_get_library_folder(script* owner, sp_call_s* call) {
  int result = owner->check_last_parameter(call, 0);
  if (result < 0) return result;
  std::string folder;
  {
    auto_mutex hold(&edgar_prefs::preferences_lock());
    folder = edgar_prefs::preferences().library_path;
  }
  return owner->set_return_value(call, folder.c_str());
}

// EDGARSetLibraryFolder: a text holding a path delimiter becomes the
// setting for the running process.
int sk_set_library_folder(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  char* folder = owner->get_parameter_as_astring(call, &n, &result);
  if (result < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  if (folder == nullptr || file::is_path(folder) != 1) return elib_code_result(owner, call, ERROR_FILE);
  {
    auto_mutex hold(&edgar_prefs::preferences_lock());
    qvxedgar_pref_s& prefs = edgar_prefs::preferences();
    std::snprintf(prefs.library_path, sizeof prefs.library_path, "%s", folder);
  }
  return owner->set_return_code_value(call, 0);
}


// ---- EDGARSelectForm ----

constexpr int ELIB_TEXT = 256;
constexpr int ELIB_NOT_LIST = static_cast<int>(0x80000FF2u);

int elib_form_order(const void* first, const void* second) {
  return qvxedgar_man::compare_forms_by_name(static_cast<const edgar_form_s*>(first),
                                             static_cast<const edgar_form_s*>(second));
}

int elib_empty_text(script* owner, sp_call_s* call, int code, const char* message) {
  owner->set_last_error(code);
  if (message != nullptr) owner->set_last_error("%s", message);
  return owner->set_return_value(call, "");
}

// The frame's form records (each begins with the form's name) as the
// dialog's records: the forms library's record of that name where it has
// one, else the name alone.
std::vector<edgar_form_s> elib_form_records(app_manager& frame) {
  std::vector<edgar_form_s> records;
  const qvxedgar_man& forms = qvxedgar_man::instance();
  const char* base = static_cast<const char*>(frame.sorted_forms);
  for (int i = 0; base != nullptr && i < frame.form_count(); ++i) {
    edgar_form_s record{};
    std::snprintf(record.name, sizeof record.name, "%.*s", static_cast<int>(sizeof record.name) - 1,
                  base + static_cast<size_t>(i) * app_manager::FORM_RECORD_SIZE);
    for (int k = 0; k < forms.get_form_count(); ++k)
      if (std::strcmp(forms.get_form(k)->name, record.name) == 0) {
        record = *forms.get_form(k);
        break;
      }
    record.excluded = 0;
    records.push_back(record);
  }
  return records;
}

int sk_select_form(script* owner, sp_call_s* call) {
  char title[ELIB_TEXT] = {}, current[ELIB_TEXT] = {};
  int n = 0, result = 0;
  if ((result = owner->get_optional_parameter(call, &n, title, sizeof title)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, current, sizeof current)) < 0) return result;
  const int scope_at = n;
  const bool has_scope = scope_at < owner->get_parameter_count(call);
  if (has_scope) {
    int axes = 0;
    if (owner->is_parameter_array(call, scope_at, &axes) != 1 || axes != 1) return ELIB_NOT_LIST;
    ++n;
  }
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  // 1. The frame and its form list.
  app_manager* frame = static_cast<app_manager*>(qvxedgar_shell::app_record()->amc);
  if (frame == nullptr) return elib_empty_text(owner, call, static_cast<int>(0x86000001u), "No frame infrastructure");
  if ((result = frame->load_form_list(&elib_form_order)) < 0) return elib_empty_text(owner, call, result, nullptr);
  int chosen = -1;
  if (current[0]) {
    chosen = frame->check_form_list(current, &elib_form_order);
    if (chosen < 0)
      return elib_empty_text(owner, call, static_cast<int>(0x84000001u), "Form not in application form list");
  }
  std::vector<edgar_form_s> records = elib_form_records(*frame);
  // 2. The scope: only the forms the list names exactly.
  if (has_scope) {
    for (edgar_form_s& record : records) record.excluded = 1;
    const int count = owner->get_array_elements(call, scope_at, 0);
    for (int i = 0; i < count; ++i) {
      const char* name = owner->get_array_parameter_as_astring(call, scope_at, i, -1, -1);
      if (name == nullptr) continue;
      for (edgar_form_s& record : records)
        if (std::strcmp(record.name, name) == 0) record.excluded = 0;
    }
    if (chosen >= 0 && records[static_cast<size_t>(chosen)].excluded)
      return elib_empty_text(owner, call, static_cast<int>(0x84000002u), "Form not in scope list");
  }
  // 3. The dialog.
  int picked = chosen;
  result = qvxedgar_man::instance().run_form_select(chosen, &picked, records.data(), static_cast<int>(records.size()),
                                                    nullptr, has_scope ? 1 : 0, title);
  if (result < 0) return elib_empty_text(owner, call, result, nullptr);
  if (picked < 0 || picked >= static_cast<int>(records.size())) return owner->set_return_value(call, "");
  return owner->set_return_value(call, records[static_cast<size_t>(picked)].name);
}

}  // namespace

namespace qvxedgar_shell {

void register_library_script_handlers() {
  qvxedgar_script::set_handler(ELIB | 0x001u, &sk_compress_eis);
  qvxedgar_script::set_handler(ELIB | 0x002u, &sk_decompress_eis);
  qvxedgar_script::set_handler(ELIB | 0x036u, &sk_select_form);
  qvxedgar_script::set_handler(ELIB | 0x042u, &sk_clear_library);
  qvxedgar_script::set_handler(ELIB | 0x046u, &sk_export_library);
  qvxedgar_script::set_handler(ELIB | 0x048u, &sk_get_library_folder);
  qvxedgar_script::set_handler(ELIB | 0x049u, &sk_import_library);
  qvxedgar_script::set_handler(ELIB | 0x051u, &sk_set_library_folder);
}

}  // namespace qvxedgar_shell
