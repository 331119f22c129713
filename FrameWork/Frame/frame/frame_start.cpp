// The frame library's start and end: the record hand-over with the module,
// settings and view functions it registers, the e-mail services, the
// library's clean-up, and the two ways of ending the frame.
#include <cstdlib>
#include <cstring>

#include "FrameWork/Comm/mail/mail.h"
#include "FrameWork/Comm/mail/postmaster.h"
#include "FrameWork/Frame/frame/app_about.h"
#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/frame_managers.h"
#include "FrameWork/Frame/frame/frame_menu.h"
#include "FrameWork/Frame/frame/frame_script.h"
#include "FrameWork/Frame/frame/fw_options.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/fw_dll_control.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_path.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

constexpr const char* LIBRARY_FILE_NAME = "qvxframe.dll";
constexpr uint32_t FRAME_VERSION_WORD = 0x00620006;

// The module's verbs, ended by an empty name.
const dll_verb_s frame_verbs[] = {
    {"GetAppData", {}}, {"GetApplicationData", {}}, {"GetApplicationPreferences", {}}, {"", {}}};

int real_set_global(int mode, const char* alias, const char* host, const char* user, const char* password,
                    unsigned short port, const char* from) {
  return mail::set_global_email_parameters(mode, alias, host, user, password, port, from);
}

const frame_mail_s real_mail{comm::set_postmaster_address, comm::start_postmaster, comm::stop_postmaster,
                             real_set_global};
frame_mail_s mail_in_use = real_mail;

// The permission object set_app_data made.
void* permission_object = nullptr;

}  // namespace

void frame::set_mail_layer(const frame_mail_s& layer) { mail_in_use = layer.start_postmaster ? layer : real_mail; }

const frame_mail_s& frame::mail_layer() { return mail_in_use; }

int frame::set_app_data(dll_control_s* record) {
  // 1. The record's stamp.
  int result = support::check_app_record(record, LIBRARY_FILE_NAME);
  if (result < 0) return result;
  // 2. Kept for the rest of the process.
  frame_module::keep_record(record);
  // 3. The settings object.
  fw_options& options = fw_options::settings();
  std::snprintf(options.name, sizeof options.name, "%s", "Frame");
  app_settings::register_dll(&options);
  // 4. The menu object every module shares.
  if (!record->menu) {
    mb::internal("frame::set_app_data", 1, -1);
    return ERROR_CONDITION;
  }
  // 5. The module object.
  fw_dll_control& module = fw_dll_control::module_object();
  module.verbs = frame_verbs;
  std::snprintf(module.name, sizeof module.name, "%s", "Frame");
  std::snprintf(module.file_name, sizeof module.file_name, "%s", LIBRARY_FILE_NAME);
  module.set_version(FRAME_VERSION_WORD);
  module.instance = frame_module::instance();
  app_control::register_dll(&module);
  // 6. The permission object.
  const frame_permissions_s& maker = frame::permissions();
  if (maker.create) {
    permission_object = maker.create();
    record->upl = permission_object;
  }
  // 7. The script group "Frame".
  frame::script_register();
  // 8. The frame's own view functions.
  menu::register_frame_functions();
  return 0;
}

int frame::start_services() {
  fw_options& o = fw_options::settings();
  if (o.email_send_mode != 1) return 0;
  const frame_mail_s& layer = mail_layer();
  if (o.smtp_from_email[0]) layer.set_postmaster_address(o.smtp_from_email);
  unsigned short port = static_cast<unsigned short>(o.smtp_port);
  if (o.smtp_hostname[0]) layer.start_postmaster(o.smtp_hostname, o.smtp_user, o.smtp_password, port);
  layer.set_global_email_parameters(o.email_send_mode, o.smtp_alias, o.smtp_hostname, o.smtp_user, o.smtp_password,
                                    port, o.smtp_from_email);
  return 0;
}

int frame::unregister_class() {
  dll_control_s* record = frame_module::app();
  auto* description = record ? static_cast<frame_window_s*>(record->frame) : nullptr;
  if (!description || description->atom == 0) return 0;
  win::UnregisterClassA(description->class_name, frame_module::instance());
  description->atom = 0;
  description->class_name[0] = 0;
  return 0;
}

int frame::dll_destroy() {
  dll_control_s* record = frame_module::app();
  // The permission object.
  permission_object = nullptr;
  if (record && record->upl) {
    if (frame::permissions().destroy) frame::permissions().destroy(record->upl);
    record->upl = nullptr;
  }
  // The About box's logo.
  app_about::cleanup();
  unregister_class();
  // The MDI layer's classes.
  mdi_window_class_s* classes = mdi_window_classes();
  for (int i = 0; i < MDI_WINDOW_CLASS_COUNT; i++) {
    if (!classes[i].atom) continue;
    win::UnregisterClassA(classes[i].name, frame_module::instance());
    classes[i].atom = 0;
    classes[i].name[0] = 0;
  }
  // The views' copy of the running function's parameters goes with the
  // library; the record must not keep pointing into it.
  if (xStringPool* pool = vic::function_parameter_pool()) {
    if (record && record->c_function_params) {
      const char* base = pool->get_string_pointer(0);
      if (base && record->c_function_params >= base && record->c_function_params < base + pool->get_pool_size())
        record->c_function_params = nullptr;
    }
    vic::destroy_function_parameter_memory();
  }
  return 0;
}

int frame::close_frame() {
  return win::PostMessageA(frame_module::app()->hwFrame, win::WM_CLOSE, 0, 0) ? 1 : 0;
}

int frame::crash_frame() {
  int answer = mb::ok_cancel(frame_module::instance(), 1106);
  if (answer != mb::IDOK) return ERROR_CANCEL;
  // At once: no shut-down queries, scripts or saving.
  std::_Exit(255);
}
