// The pane window and its tabs: opening, showing and hiding the pane, new
// tabs with room made by closing the last tab not kept, closing and
// activating tabs, and the log tabs made from a message log, a document's
// line records, a saved XML log file and the script logs.
#include <cctype>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Frame/views/tab_rack.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/InfoView/pane/info_view_detail.h"
#include "FrameWork/InfoView/pane/iv_log_proc.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

using info_view_detail::HANDLED;
constexpr int PART_TAB_RACK = MDI_CODE_BOTTOM_BAND;
constexpr UINT WM_SETICON = 0x0080;
constexpr WPARAM ICON_SMALL = 0;

bool handled(LRESULT answer) { return (static_cast<uint32_t>(answer) >> 24) == 0x20; }

HWND pane() {
  HWND window = info_view::app()->hwInfoView;
  return window && IsWindow(window) ? window : nullptr;
}

// The command-line parameters mdi_open_tab reads (see set_parameter_seam).
info_view_parameter_s* (*parameter_seam)(const char* name) = nullptr;

}  // namespace

void info_view::set_parameter_seam(info_view_parameter_s* (*find)(const char* name)) { parameter_seam = find; }

// ---- The pane ----

int info_view::open_view() {
  dll_control_s* app = info_view::app();
  if (pane()) return 0;
  auto* frame = static_cast<frame_window_s*>(app->frame);
  if (!frame) {
    mb::internal("info_view::open_view", 1, -1);
    return ERROR_CONDITION;
  }
  auto request = std::make_unique<fw_create_window_s>();
  std::memset(request.get(), 0, sizeof(fw_create_window_s));
  request->size = FW_CREATE_WINDOW_SIZE;
  std::snprintf(request->tag, sizeof request->tag, "%s", FW_CREATE_WINDOW_TAG);
  request->kind = FW_DOCKED_PANE;
  request->flags = 0x10010;
  request->frame = frame;
  const int W = frame->area_width, H = frame->area_height;
  request->x = W / 30;
  request->y = H - H / 4;
  request->height = H / 4 - H / 40;
  request->width = W - W / 5;
  std::snprintf(request->bottom_band_class, sizeof request->bottom_band_class, "%s", TAB_RACK_CLASS);
  if (int rc = frame::create_window(request.get()); rc < 0) return rc;
  HWND window = request->window;
  if (!window) return ERROR_CONDITION;
  SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(pane_icon()));
  SetWindowTextA(window, "Information View");
  app->hwInfoView = window;
  if (frame->frame_window) SetFocus(frame->frame_window);
  return 0;
}

int info_view::show_view(int mode) {
  HWND window = pane();
  auto* manager = frame::get_mdi_class();
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  bool show = mode == 1;
  if (mode == 0) show = !shift && !(window && IsWindowVisible(window));
  if (!show) {
    if (window && manager) manager->hide_dock(window);
    return 0;
  }
  if (window && manager) return manager->show_dock(window) < 0 ? ERROR_CONDITION : 0;
  return open_view();
}

HWND info_view::tab_rack_window() {
  HWND window = pane();
  if (!window) return nullptr;
  LRESULT answer = SendMessageA(window, WM_GET_CONTAINER_WINDOW, PART_TAB_RACK, 0);
  HWND rack = answer > 0 && !((static_cast<uint64_t>(answer) >> 24) == 0xC6) ? reinterpret_cast<HWND>(answer) : nullptr;
  return rack && IsWindow(rack) ? rack : nullptr;
}

int info_view::make_room(HWND rack) {
  HWND window = pane();
  const LRESULT most = window ? SendMessageA(window, WM_MDI_GET_MAX_VIEW_COUNT, 0, 0) : 0;
  if (most <= 0) return 1;
  const LRESULT used = SendMessageA(window, WM_MDI_GET_VIEW_COUNT, 0, 0);
  if (used >= most && rack) SendMessageA(rack, TM_TAB_CLOSE, 3, 0);
  return 0;
}

int info_view::insert_tab(HWND rack, const char* name, HWND view, HICON icon, bool keep) {
  auto record = std::make_unique<tab_entry_s>();
  std::memset(record.get(), 0, sizeof(tab_entry_s));
  std::snprintf(record->name, sizeof record->name, "%s", name);
  record->name_length = static_cast<int32_t>(std::strlen(record->name));
  record->window = view;
  record->icon = icon;
  record->flags = keep ? TAB_KEPT : 0;
  const LRESULT answer = SendMessageA(rack, TM_TAB_INSERT, 0, reinterpret_cast<LPARAM>(record.get()));
  return answer < 0 ? static_cast<int>(answer) : 0;
}

HWND info_view::add_view(const char* class_name) {
  HWND window = pane();
  if (!window) return nullptr;
  mdi_add_view_s add{sizeof(mdi_add_view_s), class_name, WS_CHILD, 0, 0};
  return reinterpret_cast<HWND>(SendMessageA(window, WM_MDI_ADD_VIEW, 0, reinterpret_cast<LPARAM>(&add)));
}

// ---- Tabs ----

int info_view::tab_new(int kind, const char* name, HICON icon, HWND* view_out, int keep) {
  if (view_out) *view_out = nullptr;
  if (!name || std::strlen(name) >= IV_TAB_NAME_SIZE) {
    mb::internal("info_view::tab_new", 1, -1);
    return ERROR_PARAMETER;
  }
  support::log_new_line(nullptr);
  support::log_print("        InfoView tab_new(): %s", name);
  if (int rc = open_view(); rc < 0) return rc;
  HWND rack = tab_rack_window();
  if (make_room(rack)) {
    mb::internal("info_view::tab_new", 2, -1);
    return ERROR_CONDITION;
  }
  if (kind != 0 && kind != 1) {
    mb::internal("info_view::tab_new", 1, -1);
    return 0xC6000001;
  }
  HWND view = add_view(kind == 0 ? IV_LOG_WINDOW_CLASS : IV_TABLE_WINDOW_CLASS);
  if (view_out) *view_out = view;
  if (!view) {
    mb::internal("info_view::tab_new", 3, -1);
    return ERROR_CONDITION;
  }
  return rack ? insert_tab(rack, name, view, icon, keep != 0) : 0;
}

static int close_request(WPARAM mode, LPARAM what) {
  if (!pane()) return 0x80000001;
  HWND rack = info_view::tab_rack_window();
  if (!rack) return 0x80000002;
  const LRESULT answer = SendMessageA(rack, TM_TAB_CLOSE, mode, what);
  return handled(answer) ? static_cast<int>(answer) : 0x80000003;
}

int info_view::tab_close(const char* name) { return close_request(5, reinterpret_cast<LPARAM>(name)); }

int info_view::tab_close(int index) { return close_request(0, index); }

int info_view::tab_activate(int index) {
  if (HWND rack = tab_rack_window()) SendMessageA(rack, TM_ACTIVATE_TAB, static_cast<WPARAM>(index), 0);
  return 0;
}

int info_view::tab_activate(HWND view) {
  HWND rack = tab_rack_window();
  if (!rack) return 0;
  const LRESULT found = SendMessageA(rack, TM_FIND_ENTRY, 0, reinterpret_cast<LPARAM>(view));
  if (handled(found)) tab_activate(static_cast<int>(found & 0xFFFFF));
  return 0;
}

int info_view::tab_disable(HWND view) {
  EnableWindow(view, FALSE);
  return 0;
}

int info_view::tab_enable(HWND view) {
  EnableWindow(view, TRUE);
  return 0;
}

// ---- Log views ----

int info_view::log_check_handle(HWND window) { return iv_log_proc::of_window(window) ? 1 : 0; }

iv_log_proc* info_view::log_get_class_pointer(HWND window) { return iv_log_proc::of_window(window); }

int info_view::log_give_data(HWND view, mapped_data* document, xStringPool* index) {
  if (!iv_log_proc::of_window(view)) {
    mb::internal("info_view::log_give_pool", 1, -1);
    return 0xC6000001;
  }
  iv_attach_index(document, index);
  const LRESULT answer = SendMessageA(view, WM_SET_MAP_CLASS, 2, reinterpret_cast<LPARAM>(document));
  return answer < 0 ? static_cast<int>(answer) : 1;
}

// ---- Tabs made from other sources ----

int info_view::tab_create_from_log_class(log* source, const char* target, HWND owner, const char* name,
                                         HICON icon) {
  info_view_log model;
  iv_index_entry_s entry{};
  entry.target = target;
  entry.owner_window = owner;
  model.tab_icon = reinterpret_cast<intptr_t>(icon);
  model.import_log(source, &entry, 0, nullptr);
  return model.display_tab(name, nullptr);
}

int info_view::tab_create_from_mapped_data(mapped_data* document, HWND owner, const char* name, HICON icon,
                                           int first_line, int end_line) {
  if (!document) return ERROR_PARAMETER;
  info_view_log model;
  model.tab_icon = reinterpret_cast<intptr_t>(icon);
  // The document's message objects when it has a list of them, else the
  // data records of its lines.
  const int rc = document->get_reference_objects()
                     ? model.add_from_object_list(document, nullptr, owner, 0, 0)
                     : model.add_from_mapped_data(document, nullptr, owner, first_line, end_line, true);
  if (rc < 0 && static_cast<uint32_t>(rc) >= 0xC0000000u) return rc;
  return model.display_tab(name, nullptr);
}

int info_view::tab_count_available_messages(mapped_data* document, int* errors, int* warnings, int* advisories) {
  if (!document) return ERROR_PARAMETER;
  int counts[3] = {0, 0, 0}, total = 0;
  std::vector<char> buffer(1024);
  for (int line = 0; line < document->get_total_lines(); line++) {
    for (int cursor = 0;;) {
      int size = static_cast<int>(buffer.size());
      const int rc = document->get_data_record(line, &cursor, buffer.data(), &size);
      if (rc < 0 && static_cast<uint32_t>(rc) >= 0xC0000000u) return rc;
      if (rc < 0) break;
      uint32_t flags = 0;
      std::memcpy(&flags, buffer.data() + 12, sizeof flags);
      total++;
      if (flags == 4 || flags == 5) counts[0]++;
      else if (flags == 3) counts[1]++;
      else if (flags == 2) counts[2]++;
    }
  }
  if (errors) *errors = counts[0];
  if (warnings) *warnings = counts[1];
  if (advisories) *advisories = counts[2];
  return total;
}

int info_view::mdi_open_tab(const char* file_name, uint32_t file_type) {
  if (!file_name) return ERROR_PARAMETER;
  if (file_type == 0) {
    file_data_s data{};
    if (file_types::get_file_type(file_name, &data) >= 0) file_type = data.f_type;
  }
  if (file_type != IV_XML_LOG_FILE_TYPE) {
    mb::ok(instance(), 1001);
    return ERROR_FUNCTION_NOT_SUPPORTED;
  }
  log source;
  source.import_log(file_name);
  int open_line = -1;
  std::string base_path;
  if (parameter_seam) {
    if (info_view_parameter_s* p = parameter_seam("LogOpenLine"); p && !p->taken) {
      open_line = std::atoi(p->value ? p->value : "");
      p->taken = 1;
    }
    if (info_view_parameter_s* p = parameter_seam("LogBasePath"); p && !p->taken) {
      base_path.assign(p->value ? p->value : "", 0, 4096);
      p->taken = 1;
    }
  }
  if (!source.name[0]) {
    char part[256] = "";
    file::get_filename(file_name, part, sizeof part);
    std::snprintf(source.name, sizeof source.name, "%s", part);
  }
  if (!base_path.empty()) {
    std::string folder(file_name);
    const size_t cut = folder.find_last_of("/\\");
    folder = cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
    for (size_t at; (at = [&] {
                      std::string lower(base_path);
                      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                      return lower.find("%infile%");
                    }()) != std::string::npos;)
      base_path.replace(at, 8, folder);
    std::snprintf(source.base_path, log::PATH_SIZE, "%s", base_path.c_str());
  }
  info_view_log model;
  iv_index_entry_s entry{};
  entry.target = source.default_target && source.default_target[0] ? source.default_target : nullptr;
  int rc = model.import_log(&source, &entry, 0, nullptr);
  model.no_summary_box = 1;
  HWND view = nullptr;
  const int shown = model.display_tab(source.name, &view);
  if (shown < 0) return shown;
  if (open_line >= 0 && view) PostMessageA(view, WM_EDIT_SELECT_LINE, 0, open_line);
  return rc < 0 && rc != static_cast<int>(ERROR_SOFT) ? rc : 0;
}

int info_view::script_present_logs() {
  char folder_path[4096] = "";
  file::get_application_data_path(folder_path, 0);
  std::string pattern = std::string(folder_path) + "CadrelLogs/*.log";
  folder list;
  // Every item but folders; a folder that does not exist holds no logs.
  const int listed = list.append_to_list(pattern.c_str(), ~0x10, 0, 0);
  if (listed < 0 && static_cast<uint32_t>(listed) >= 0xC0000000u) return listed;
  if (list.get_file_count() <= 0) return ERROR_EOD;
  for (int i = 0; i < list.count(); i++) {
    char name[4096] = "";
    if (list.get_qualified_filename(i, name) < 0 || list.is_folder(i)) continue;
    // A log that could not be shown stays, so that nothing is lost.
    if (mdi_open_tab(name, IV_XML_LOG_FILE_TYPE) < 0) {
      support::log_print("    InfoView: script log not shown, kept: %s", name);
      continue;
    }
    file::delete_file(name);
  }
  return 0;
}

// ---- The tab functions of both views ----

int info_view::tab_command(HWND view, int function, const char* name) {
  HWND rack = tab_rack_window();
  if (!rack) {
    mb::internal(name, 1, -1);
    return ERROR_CONDITION;
  }
  switch (function) {
    case 12404: PostMessageA(rack, TM_TAB_CLOSE, 4, reinterpret_cast<LPARAM>(view)); return 0;
    case 12405: PostMessageA(rack, TM_TAB_CLOSE, 1, 0); return 0;
    case 12406:
      SendMessageA(rack, TM_KEEP_TAB, 3, -1);
      SendMessageA(rack, TM_ENSURE_VISIBLE, 0, 0);
      return 0;
    case 12407:
    case 12408: {
      const int active = static_cast<int>(SendMessageA(rack, TM_GET_ACTIVE, 0, 0));
      const int count = static_cast<int>(SendMessageA(rack, TM_GET_COUNT, 0, 0));
      const int to = function == 12407 ? active + 1 : active - 1;
      if (to < 0 || to >= count) return ERROR_CANCEL;
      SendMessageA(rack, TM_ACTIVATE_TAB, static_cast<WPARAM>(to), 0);
      return 0;
    }
    default: return ERROR_FUNCTION_NOT_SUPPORTED;
  }
}
