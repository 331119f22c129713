// The window (group 2) function table: every name and code of the group and
// the method of script that serves it, sorted by code.
#include <algorithm>
#include <iterator>

#include "FrameWork/Support/fn_windows/script_windows.h"
#include "FrameWork/Support/script/script.h"

namespace {

// clang-format off
const sl_windows_function_s rows[] = {
    {"GetComputerName", 0x200001, &script::get_computer_name},
    {"GetOperatingSystemFolder", 0x200005, &script::get_operating_system_folder},
    {"GetOperatingSystemName", 0x200006, &script::get_operating_system_name},
    {"GetOperatingSystemVersion", 0x200007, &script::get_operating_system_version},
    {"GetSystemInformation", 0x200008, &script::get_system_information},
    {"GetUserName", 0x200009, &script::get_user_name},
    {"GetSystemMetrics", 0x20000A, &script::get_system_metrics},
    {"GetEnvironmentVariables", 0x20000B, &script::get_environment_strings},
    {"GetPlatformType", 0x20000C, &script::get_platform_type},
    {"IsProcessAdministrator", 0x200011, &script::is_process_administrator},
    {"IsProcessElevated", 0x200012, &script::is_process_elevated},
    {"IsWindows64Bit", 0x200013, &script::is_windows_64_bit},
    {"TranslateWindowsError", 0x200014, &script::translate_windows_error},
    {"IsUserInGroup", 0x200015, &script::is_user_in_group},
    {"GetSIDForName", 0x200016, &script::get_sid_for_name},
    {"GetNameForSID", 0x200017, &script::get_name_for_sid},
    {"ClientToScreen", 0x200040, &script::client_to_screen},
    {"CloseWindow", 0x200041, &script::close_window},
    {"FindWindow", 0x200046, &script::find_window},
    {"GetCursorPosition", 0x200048, &script::get_cursor_position},
    {"GetDesktopWindow", 0x200049, &script::get_desktop_window},
    {"GetFocus", 0x20004A, &script::get_focus},
    {"GetParentWindow", 0x200051, &script::get_parent_window},
    {"GetWindowText", 0x200057, &script::get_window_text},
    {"IsWindowHandleValid", 0x200059, &script::is_window_handle_valid},
    {"IsWindowVisible", 0x200061, &script::is_window_visible},
    {"IsWindowIcon", 0x200062, &script::is_window_icon},
    {"IsWindowMaximized", 0x200063, &script::is_window_maximized},
    {"MinimizeWindow", 0x200064, &script::minimize_window},
    {"PostMessage", 0x200066, &script::post_message},
    {"SendMessage", 0x200068, &script::send_message},
    {"SetCursor", 0x200069, &script::set_cursor},
    {"SetCursorPosition", 0x200071, &script::set_cursor_position},
    {"SetFocus", 0x200072, &script::set_focus},
    {"SetWindowText", 0x200076, &script::set_window_text},
    {"IsKeyPressed", 0x200091, &script::is_key_pressed},
    {"KeyboardAction", 0x200092, &script::keyboard_action},
    {"MenuAddFunction", 0x200101, &script::menu_add_function},
    {"MenuEnumerateFunctions", 0x200102, &script::menu_enumerate_functions},
    {"MenuFindFunctionID", 0x200103, &script::menu_find_function_id},
    {"MenuFindFunctionIndex", 0x200104, &script::menu_find_function_index},
    {"MenuGetBitmap", 0x200105, &script::menu_get_bitmap},
    {"MenuGetBitmaps", 0x200106, &script::menu_get_bitmaps},
    {"MenuGetBitmapName", 0x200107, &script::menu_get_bitmap_name},
    {"MenuGetDescription", 0x200108, &script::menu_get_description},
    {"MenuGetFunctionCode", 0x200109, &script::menu_get_function_code},
    {"MenuGetFunctionID", 0x200111, &script::menu_get_function_id},
    {"MenuGetFunctionProperties", 0x200112, &script::menu_get_function_properties},
    {"MenuGetMenuName", 0x200113, &script::menu_get_menu_name},
    {"MenuGetRibbonName", 0x200114, &script::menu_get_ribbon_name},
    {"MenuReplacePopup", 0x200121, &script::menu_replace_popup},
    {"MenuTrackAdHocPopup", 0x200122, &script::menu_track_ad_hoc_popup},
    {"MenuTrackPopup", 0x200123, &script::menu_track_popup},
    {"DialogSetAdHocMenu", 0x200131, &script::dialog_set_ad_hoc_menu},
    {"DialogSetMenu", 0x200132, &script::dialog_set_menu},
    {"GetApplicationFrameWindow", 0x200151, &script::get_application_frame_window},
    {"GetApplicationMDIWindow", 0x200152, &script::get_application_mdi_window},
    {"GetDashboardWindow", 0x200153, &script::get_dashboard_window},
    {"GetInfoViewWindow", 0x200154, &script::get_infoview_window},
    {"GetProgressWindow", 0x200155, &script::get_progress_window},
    {"GetProjectMDIWindow", 0x200156, &script::get_project_mdi_window},
    {"GetProjectTabWindow", 0x200157, &script::get_project_tab_window},
    {"GetManagementViewWindow", 0x200158, &script::get_management_view_window},
    {"HelpDisplayTopic", 0x200171, &script::help_display_topic},
    {"EditWindowSetCaret", 0x200181, &script::edit_window_set_caret},
    {"ClipboardAttachDialog", 0x200201, &script::clipboard_attach_dialog},
    {"ClipboardCreate", 0x200202, &script::clipboard_create},
    {"ClipboardGetApplication", 0x200203, &script::clipboard_get_application},
    {"ClipboardGetCSVData", 0x200206, &script::clipboard_get_csv_data},
    {"ClipboardGetCSVText", 0x200207, &script::clipboard_get_csv_text},
    {"ClipboardGetData", 0x200208, &script::clipboard_get_data},
    {"ClipboardGetDIB", 0x200209, &script::clipboard_get_dib},
    {"ClipboardGetFormatCode", 0x20020A, &script::clipboard_get_format_code},
    {"ClipboardGetFormatDescription", 0x20020B, &script::clipboard_get_format_desc},
    {"ClipboardGetFormatName", 0x20020C, &script::clipboard_get_format_name},
    {"ClipboardGetFormatSize", 0x20020D, &script::clipboard_get_format_size},
    {"ClipboardGetFormats", 0x20020E, &script::clipboard_get_formats},
    {"ClipboardGetGIF", 0x200211, &script::clipboard_get_gif},
    {"ClipboardGetHTML", 0x200212, &script::clipboard_get_html},
    {"ClipboardGetHTMLComponents", 0x200213, &script::clipboard_get_html_components},
    {"ClipboardGetJPG", 0x200214, &script::clipboard_get_jpg},
    {"ClipboardGetPNG", 0x200216, &script::clipboard_get_png},
    {"ClipboardGetRTF", 0x200217, &script::clipboard_get_rtf},
    {"ClipboardGetText", 0x200218, &script::clipboard_get_text},
    {"ClipboardGetUnicode", 0x20021A, &script::clipboard_get_unicode},
    {"ClipboardGetUTF", 0x20021B, &script::clipboard_get_utf},
    {"ClipboardIsCSVAvailable", 0x200222, &script::clipboard_is_csv_available},
    {"ClipboardIsDIBAvailable", 0x200223, &script::clipboard_is_dib_available},
    {"ClipboardIsGIFAvailable", 0x200224, &script::clipboard_is_gif_available},
    {"ClipboardIsHTMLAvailable", 0x200225, &script::clipboard_is_html_available},
    {"ClipboardIsImageAvailable", 0x200226, &script::clipboard_is_img_available},
    {"ClipboardIsJPGAvailable", 0x200227, &script::clipboard_is_jpg_available},
    {"ClipboardIsMetaAvailable", 0x200228, &script::tool_control_set_state},
    {"ClipboardIsPNGAvailable", 0x200229, &script::clipboard_is_png_available},
    {"ClipboardIsFormatAvailable", 0x20022D, &script::clipboard_is_format_available},
    {"ClipboardIsRTFAvailable", 0x200231, &script::clipboard_is_rtf_available},
    {"ClipboardIsTextAvailable", 0x200232, &script::clipboard_is_text_available},
    {"ClipboardOpen", 0x200233, &script::clipboard_open},
    {"ClipboardSetCSV", 0x200236, &script::clipboard_set_csv},
    {"ClipboardSetDIB", 0x200237, &script::clipboard_set_dib},
    {"ClipboardSetGIF", 0x200238, &script::clipboard_set_gif},
    {"ClipboardSetHTML", 0x200239, &script::clipboard_set_html},
    {"ClipboardIsUnicodeAvailable", 0x20023A, &script::clipboard_is_unicode_available},
    {"ClipboardSetData", 0x20023B, &script::clipboard_set_data},
    {"ClipboardRegisterFormat", 0x20023C, &script::clipboard_register_format},
    {"ClipboardSetJPG", 0x200241, &script::clipboard_set_jpg},
    {"ClipboardSetPNG", 0x200243, &script::clipboard_set_png},
    {"ClipboardSetRTF", 0x200244, &script::clipboard_set_rtf},
    {"ClipboardSetText", 0x200245, &script::clipboard_set_text},
    {"ClipboardSetUnicode", 0x200246, &script::clipboard_set_unicode},
    {"ClipboardSetUTF", 0x200247, &script::clipboard_set_utf},
    {"LoadBitmap", 0x200301, &script::load_bitmap},
    {"LoadIcon", 0x200302, &script::load_icon},
    {"EnumerateModuleResources", 0x200305, &script::enumerate_module_resources},
    {"GetModuleResource", 0x200306, &script::get_module_resource},
    {"ReplaceModuleResource", 0x200307, &script::replace_module_resource},
    {"ReplaceModuleIcon", 0x200308, &script::replace_module_icon},
    {"EnumerateSystemFonts", 0x200401, &script::enumerate_system_fonts},
};
// clang-format on

}  // namespace

namespace sl_windows {

const sl_windows_function_s* table(int* count) {
  if (count != nullptr) *count = static_cast<int>(std::size(rows));
  return rows;
}

const sl_windows_function_s* find(uint32_t code) {
  const sl_windows_function_s* end = rows + std::size(rows);
  const sl_windows_function_s* row =
      std::lower_bound(rows, end, code, [](const sl_windows_function_s& r, uint32_t c) { return r.code < c; });
  return row != end && row->code == code ? row : nullptr;
}

}  // namespace sl_windows
