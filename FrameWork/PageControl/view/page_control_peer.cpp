// The peer code view of a page view's document, which follows the page
// view's caret and selection, and the text a new page-view document starts
// with (a custom template, the standard one, or one empty paragraph).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/template_data.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The parent is asked for at most this many views.
constexpr int PEER_LOOKUP_LIMIT = 512;
constexpr uint32_t TEMPLATE_BUILT_IN_ONLY = 0x10000;
constexpr const char* CUSTOM_TEMPLATE = "Custom/Page View New.htm";
constexpr const char* STANDARD_TEMPLATE = "Page View New.htm";
constexpr const char* EMPTY_PAGE = "<P STYLE=\"margin: 0pt\">&nbsp;</P>\r\r";

bool is_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

// The custom template of the application's template folder, or "".
std::string custom_template_file() {
  const dll_control_s* record = support::app();
  if (record == nullptr || record->template_path[0] == 0) return {};
  std::string folder(record->template_path, strnlen(record->template_path, sizeof record->template_path));
  for (char& c : folder)
    if (c == '\\') c = '/';
  if (folder.back() != '/') folder += '/';
  std::error_code error;
  const std::string file = folder + CUSTOM_TEMPLATE;
  return std::filesystem::is_regular_file(file, error) ? file : std::string();
}

}  // namespace

int page_control::get_peer_view_handle() {
  HWND parent = GetParent(hwnd);
  for (int index = 0; parent != nullptr && index < PEER_LOOKUP_LIMIT; ++index) {
    HWND view = reinterpret_cast<HWND>(SendMessageA(parent, WM_MDI_GET_VIEW_HANDLE, static_cast<WPARAM>(index), 0));
    if (view == nullptr) break;
    if (view == hwnd || SendMessageA(view, WM_GET_WINDOW_TYPE, 0, 0) != PC_PEER_WINDOW_TYPE) continue;
    peer_view = view;
    peer_link = PC_PEER_LINK;
    SendMessageA(view, WM_PEER_VIEW_ATTACH, PC_PEER_LINK, reinterpret_cast<LPARAM>(hwnd));
    return 0;
  }
  peer_view = nullptr;
  return ERROR_EOD;
}

int page_control::update_peer_view(int column, int line, int flag) {
  // 1.
  if (peer_view == nullptr && (get_peer_view_handle() < 0 || peer_view == nullptr)) return 0;
  if (!peer_sync) return 0;
  // 2.
  if (flag == 0) {
    SendMessageA(peer_view, WM_EDIT_SET_MARKER_POS, 0, 0);
    return 0;
  }
  // 3.
  if (column == -1) column = status.caret_x;
  if (line == -1) line = status.caret_y;
  if (document == nullptr || line >= document->get_total_lines() || !is_active_window()) return 0;
  // 4.
  edit_select_s selection{sm.data(), sm_last, status.sel_mode, status.sel_type, 1};
  SendMessageA(peer_view, WM_PEER_SET_SELECT, reinterpret_cast<WPARAM>(&selection), reinterpret_cast<LPARAM>(hwnd));
  // 5.
  int32_t position[2] = {column, line};
  if (column >= 0 && line >= 0) {
    int realized = column;
    if (document->native_to_realized_position(line, column, &realized) >= 0) position[0] = realized;
  }
  SendMessageA(peer_view, WM_PEER_SET_POSITION, reinterpret_cast<WPARAM>(position), reinterpret_cast<LPARAM>(hwnd));
  return 0;
}

int page_control::get_new_file_template(xStringPool* pool, uint32_t flags) {
  if (pool == nullptr) return ERROR_PARAMETER;
  // 1. The template is read with the document's own DTD; the translation
  // mode of the low byte has no other use in this access object.
  sgml_access access;
  // 2. A custom template, else the standard one.
  if (!(flags & TEMPLATE_BUILT_IN_ONLY)) {
    std::string file = custom_template_file();
    if (file.empty()) {
      char found[template_data::PATH_SIZE];
      const int result = template_data::get_filename(STANDARD_TEMPLATE, found, nullptr, 0);
      if (result < 0) return result;
      file = found;
    }
    const int loaded = access.set_file(file.c_str(), 0xFFFFFFFFu);
    if (loaded >= 0) return access.translate_to_buffer(pool, nullptr);
    if (is_severe(loaded)) return loaded;
    access.close(1);
  }
  // 3. One empty paragraph.
  const int loaded = access.set_string(EMPTY_PAGE);
  if (loaded < 0) return is_severe(loaded) ? loaded : 0;
  return access.translate_to_buffer(pool, nullptr);
}
