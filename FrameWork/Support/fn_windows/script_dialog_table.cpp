// The dialog (group 8) function table: every name and code of the group and
// the method of script that serves it, sorted by code. The check box text
// and image functions share the button handlers, ProgressControlSetColor
// the delta update's.
#include <algorithm>
#include <iterator>

#include "FrameWork/Support/fn_windows/script_dialogs.h"
#include "FrameWork/Support/script/script.h"

namespace {

// Functions whose handlers are not in this program yet: they answer as an
// unknown code does.
constexpr sl_dialog_handler NOT_BUILT = nullptr;

// clang-format off
const sl_dialog_function_s rows[] = {
    {"DialogBox", 0x800101, &script::dialog_box},
    {"DialogWindow", 0x800102, &script::dialog_window},
    {"DialogEnumerateControls", 0x800111, NOT_BUILT},  // script::dialog_enumerate_controls
    {"DialogGetCaption", 0x800112, &script::dialog_get_caption},
    {"DialogGetFrameHeight", 0x800113, &script::dialog_get_frame_height},
    {"DialogGetFrameWidth", 0x800114, &script::dialog_get_frame_width},
    {"DialogGetFrameXPosition", 0x800115, &script::dialog_get_frame_x_position},
    {"DialogGetFrameYPosition", 0x800116, &script::dialog_get_frame_y_position},
    {"DialogGetPageHandle", 0x800117, &script::dialog_get_page_handle},
    {"DialogGetPageHeight", 0x800118, &script::dialog_get_page_height},
    {"DialogGetPageWidth", 0x800119, &script::dialog_get_page_width},
    {"DialogGetPageXPosition", 0x800121, &script::dialog_get_page_x_position},
    {"DialogGetPageYPosition", 0x800122, &script::dialog_get_page_y_position},
    {"DialogGetResourceName", 0x800123, &script::dialog_get_resource_name},
    {"DialogKillTimer", 0x800124, &script::dialog_kill_timer},
    {"DialogPositionCenter", 0x800125, &script::dialog_position_center},
    {"DialogPositionLeft", 0x800126, &script::dialog_position_left},
    {"DialogPositionAtMouse", 0x800127, &script::dialog_position_at_mouse},
    {"DialogPositionRight", 0x800128, &script::dialog_position_right},
    {"DialogPostCancel", 0x800129, &script::dialog_post_cancel},
    {"DialogPostOK", 0x800131, &script::dialog_post_ok},
    {"DialogSetCaption", 0x800132, &script::dialog_set_caption},
    {"DialogSetHelp", 0x800133, &script::dialog_set_help},
    {"DialogSetIcon", 0x800134, NOT_BUILT},  // script::dialog_set_icon
    {"DialogSetMaximumSize", 0x800135, &script::dialog_set_maximum_size},
    {"DialogSetMinimumSize", 0x800136, &script::dialog_set_minimum_size},
    {"DialogSetPageColor", 0x800137, NOT_BUILT},  // script::dialog_set_page_color
    {"DialogSetPosition", 0x800138, &script::dialog_set_position},
    {"DialogSetReturnValue", 0x800139, &script::dialog_set_return_value},
    {"DialogSetTimer", 0x800141, &script::dialog_set_timer},
    {"IsDialogOpen", 0x800151, &script::is_dialog_open},
    {"IsDialogPropertySheet", 0x800152, &script::is_dialog_property_sheet},
    {"ControlChangeColor", 0x800171, &script::control_change_color},
    {"ControlChangeFont", 0x800172, &script::control_change_font},
    {"ControlDisable", 0x800173, &script::control_disable},
    {"ControlEnable", 0x800174, &script::control_enable},
    {"ControlGetHandle", 0x800175, &script::control_get_handle},
    {"ControlGetID", 0x800176, &script::control_get_id},
    {"ControlGetPosition", 0x800177, &script::control_get_position},
    {"ControlGetWindowStyle", 0x800178, &script::control_get_window_style},
    {"ControlHide", 0x800179, &script::control_hide},
    {"ControlHideGroup", 0x800181, &script::control_hide_group},
    {"ControlIsEnabled", 0x800182, &script::control_is_enabled},
    {"ControlIsHidden", 0x800183, &script::control_is_hidden},
    {"ControlSendMessage", 0x800184, &script::control_send_message},
    {"ControlSetFocus", 0x800185, &script::control_set_focus},
    {"ControlSetPosition", 0x800186, &script::control_set_position},
    {"ControlShow", 0x800187, &script::control_show},
    {"ControlShowGroup", 0x800188, &script::control_show_group},
    {"ControlUpdate", 0x800189, &script::control_update},
    {"GetMessageParameter", 0x800191, &script::get_message_parameter},
    {"ButtonGetText", 0x800201, NOT_BUILT},  // script::button_get_text
    {"ButtonSetImage", 0x800202, NOT_BUILT},  // script::button_set_image
    {"ButtonSetText", 0x800203, NOT_BUILT},  // script::button_set_text
    {"CheckboxGetState", 0x800211, NOT_BUILT},  // script::checkbox_get_state
    {"CheckboxGetText", 0x800212, NOT_BUILT},  // script::button_get_text
    {"CheckboxHighlight", 0x800213, NOT_BUILT},  // script::checkbox_highlight
    {"CheckboxSetImage", 0x800214, NOT_BUILT},  // script::button_set_image
    {"CheckboxSetState", 0x800215, NOT_BUILT},  // script::checkbox_set_state
    {"CheckboxSetText", 0x800216, NOT_BUILT},  // script::button_set_text
    {"ComboBoxAddArray", 0x800241, NOT_BUILT},  // script::combo_box_add_array
    {"ComboBoxAddItem", 0x800242, NOT_BUILT},  // script::combo_box_add_item
    {"ComboBoxDeleteItem", 0x800243, NOT_BUILT},  // script::combo_box_delete_item
    {"ComboBoxFindItem", 0x800244, NOT_BUILT},  // script::combo_box_find_item
    {"ComboBoxFindItemExact", 0x800245, NOT_BUILT},  // script::combo_box_find_item_exact
    {"ComboBoxGetArray", 0x800246, NOT_BUILT},  // script::combo_box_get_array
    {"ComboBoxGetDropWidth", 0x800247, NOT_BUILT},  // script::combo_box_get_drop_width
    {"ComboBoxGetEditText", 0x800248, NOT_BUILT},  // script::combo_box_get_edit_text
    {"ComboBoxGetItemCount", 0x800249, NOT_BUILT},  // script::combo_box_get_item_count
    {"ComboBoxGetItemText", 0x800251, NOT_BUILT},  // script::combo_box_get_item_text
    {"ComboBoxGetSelectIndex", 0x800252, NOT_BUILT},  // script::combo_box_get_select_index
    {"ComboBoxGetSelectString", 0x800253, NOT_BUILT},  // script::combo_box_get_select_string
    {"ComboBoxInsertItem", 0x800254, NOT_BUILT},  // script::combo_box_insert_item
    {"ComboBoxLimitEditSize", 0x800255, NOT_BUILT},  // script::combo_box_limit_edit_size
    {"ComboBoxLoadList", 0x800256, NOT_BUILT},  // script::combo_box_load_list
    {"ComboBoxLoadFolder", 0x800257, NOT_BUILT},  // script::combo_box_load_folder
    {"ComboBoxReset", 0x800258, NOT_BUILT},  // script::combo_box_reset
    {"ComboBoxSelectItem", 0x800259, NOT_BUILT},  // script::combo_box_select_item
    {"ComboBoxSetDropWidth", 0x800261, NOT_BUILT},  // script::combo_box_set_drop_width
    {"ComboBoxSetEditText", 0x800262, NOT_BUILT},  // script::combo_box_set_edit_text
    {"ComboBoxShowDropDown", 0x800263, NOT_BUILT},  // script::combo_box_show_drop_down
    {"DateControlGet", 0x800271, NOT_BUILT},  // script::date_control_get
    {"DateControlSet", 0x800272, NOT_BUILT},  // script::date_control_set
    {"DateControlSetRange", 0x800273, NOT_BUILT},  // script::date_control_set_range
    {"TimeControlGet", 0x800274, NOT_BUILT},  // script::time_control_get
    {"TimeControlSet", 0x800275, NOT_BUILT},  // script::time_control_set
    {"HypertextControlGetState", 0x800281, NOT_BUILT},  // script::hypertext_control_get_state
    {"HypertextControlGetText", 0x800282, NOT_BUILT},  // script::hypertext_control_get_text
    {"HypertextControlSetText", 0x800283, NOT_BUILT},  // script::hypertext_control_set_text
    {"IPAddressControlClear", 0x800291, NOT_BUILT},  // script::ip_address_control_clear
    {"IPAddressControlGetAddress", 0x800292, NOT_BUILT},  // script::ip_address_control_get_address
    {"IPAddressControlGetState", 0x800293, NOT_BUILT},  // script::ip_address_control_get_state
    {"IPAddressControlIsEmpty", 0x800294, NOT_BUILT},  // script::ip_address_control_is_empty
    {"IPAddressControlSetAddress", 0x800295, NOT_BUILT},  // script::ip_address_control_set_address
    {"IPAddressControlSetFocus", 0x800296, NOT_BUILT},  // script::ip_address_control_set_focus
    {"IPAddressControlSetRange", 0x800297, NOT_BUILT},  // script::ip_address_control_set_range
    {"ListBoxAddArray", 0x800301, NOT_BUILT},  // script::list_box_add_array
    {"ListBoxAddItem", 0x800302, NOT_BUILT},  // script::list_box_add_item
    {"ListBoxDeleteItem", 0x800303, NOT_BUILT},  // script::list_box_delete_item
    {"ListBoxFindItem", 0x800304, NOT_BUILT},  // script::list_box_find_item
    {"ListBoxGetArray", 0x800305, NOT_BUILT},  // script::list_box_get_array
    {"ListBoxGetItemCount", 0x800306, NOT_BUILT},  // script::list_box_get_item_count
    {"ListBoxGetItemText", 0x800307, NOT_BUILT},  // script::list_box_get_item_text
    {"ListBoxGetSelectArray", 0x800308, NOT_BUILT},  // script::list_box_get_select_array
    {"ListBoxGetSelectCount", 0x800309, NOT_BUILT},  // script::list_box_get_select_count
    {"ListBoxGetSelectIndex", 0x800311, NOT_BUILT},  // script::list_box_get_select_index
    {"ListBoxGetSelectList", 0x800312, NOT_BUILT},  // script::list_box_get_select_list
    {"ListBoxInsertItem", 0x800313, NOT_BUILT},  // script::list_box_insert_item
    {"ListBoxLoadList", 0x800314, NOT_BUILT},  // script::list_box_load_list
    {"ListBoxLoadFolder", 0x800315, NOT_BUILT},  // script::list_box_load_folder
    {"ListBoxReplaceItem", 0x800316, NOT_BUILT},  // script::list_box_replace_item
    {"ListBoxReset", 0x800317, NOT_BUILT},  // script::list_box_reset
    {"ListBoxSetCaret", 0x800318, NOT_BUILT},  // script::list_box_set_caret
    {"ListBoxSelectItem", 0x800319, NOT_BUILT},  // script::list_box_select_item
    {"ListBoxSetSelectIndex", 0x80031A, NOT_BUILT},  // script::list_box_set_select_index
    {"ListBoxSetTabPositions", 0x800321, NOT_BUILT},  // script::list_box_set_tab_positions
    {"ListBoxTestItemSelect", 0x800322, NOT_BUILT},  // script::list_box_test_item_select
    {"ProgressControlDeltaUpdate", 0x800341, NOT_BUILT},  // script::progress_control_delta_update
    {"ProgressControlSetRange", 0x800342, NOT_BUILT},  // script::progress_control_set_range
    {"ProgressControlSetColor", 0x800343, NOT_BUILT},  // script::progress_control_delta_update
    {"ProgressControlUpdate", 0x800344, NOT_BUILT},  // script::progress_control_update
    {"RichEditGetRTF", 0x800361, NOT_BUILT},  // script::rich_edit_get_rtf
    {"RichEditGetText", 0x800362, NOT_BUILT},  // script::rich_edit_get_text
    {"RichEditSetRTF", 0x800363, NOT_BUILT},  // script::rich_edit_set_rtf
    {"RichEditSetText", 0x800364, NOT_BUILT},  // script::rich_edit_set_text
    {"ScrollbarGetPosition", 0x800371, NOT_BUILT},  // script::scrollbar_get_position
    {"ScrollbarGetTrack", 0x800372, NOT_BUILT},  // script::scrollbar_get_track
    {"ScrollbarSetPageSize", 0x800373, NOT_BUILT},  // script::scrollbar_set_page_size
    {"ScrollbarSetPosition", 0x800374, NOT_BUILT},  // script::scrollbar_set_position
    {"ScrollbarSetRange", 0x800375, NOT_BUILT},  // script::scrollbar_set_range
    {"StaticControlGetText", 0x800381, NOT_BUILT},  // script::static_control_get_text
    {"StaticControlSetImage", 0x800383, NOT_BUILT},  // script::static_control_set_image
    {"StaticControlSetText", 0x800384, NOT_BUILT},  // script::static_control_set_text
    {"TabControlAdd", 0x800401, NOT_BUILT},  // script::tab_control_add
    {"TabControlDelete", 0x800402, NOT_BUILT},  // script::tab_control_delete
    {"TabControlDeleteAll", 0x800403, NOT_BUILT},  // script::tab_control_delete_all
    {"TabControlGetCount", 0x800404, NOT_BUILT},  // script::tab_control_get_count
    {"TabControlGetSelection", 0x800405, NOT_BUILT},  // script::tab_control_get_selection
    {"TabControlInsert", 0x800406, NOT_BUILT},  // script::tab_control_insert
    {"TabControlSelect", 0x800407, NOT_BUILT},  // script::tab_control_select
    {"TrackbarClearSelect", 0x800421, NOT_BUILT},  // script::trackbar_clear_select
    {"TrackbarClearTicks", 0x800422, NOT_BUILT},  // script::trackbar_clear_ticks
    {"TrackbarGetBuddy", 0x800423, NOT_BUILT},  // script::trackbar_get_buddy
    {"TrackbarGetChannelRect", 0x800424, NOT_BUILT},  // script::trackbar_get_channel_rect
    {"TrackbarGetLineSize", 0x800425, NOT_BUILT},  // script::trackbar_get_line_size
    {"TrackbarGetTickCount", 0x800426, NOT_BUILT},  // script::trackbar_get_tick_count
    {"TrackbarGetPageSize", 0x800427, NOT_BUILT},  // script::trackbar_get_page_size
    {"TrackbarGetSliderPosition", 0x800428, NOT_BUILT},  // script::trackbar_get_slider_position
    {"TrackbarGetTickMarks", 0x800429, NOT_BUILT},  // script::trackbar_get_tick_marks
    {"TrackbarGetRange", 0x800431, NOT_BUILT},  // script::trackbar_get_range
    {"TrackbarGetSelectRange", 0x800432, NOT_BUILT},  // script::trackbar_get_select_range
    {"TrackbarGetSliderSize", 0x800433, NOT_BUILT},  // script::trackbar_get_slider_size
    {"TrackbarGetSliderRect", 0x800434, NOT_BUILT},  // script::trackbar_get_slider_rect
    {"TrackbarGetTickPosition", 0x800435, NOT_BUILT},  // script::trackbar_get_tick_position
    {"TrackbarGetTooltipWindow", 0x800436, NOT_BUILT},  // script::trackbar_get_tooltip_window
    {"TrackbarSetBuddy", 0x800437, NOT_BUILT},  // script::trackbar_set_buddy
    {"TrackbarSetLineSize", 0x800438, NOT_BUILT},  // script::trackbar_set_line_size
    {"TrackbarSetPageSize", 0x800439, NOT_BUILT},  // script::trackbar_set_page_size
    {"TrackbarSetSliderPosition", 0x800441, NOT_BUILT},  // script::trackbar_set_slider_position
    {"TrackbarSetRange", 0x800442, NOT_BUILT},  // script::trackbar_set_range
    {"TrackbarSetSelectRange", 0x800443, NOT_BUILT},  // script::trackbar_set_select_range
    {"TrackbarSetSliderSize", 0x800445, NOT_BUILT},  // script::trackbar_set_slider_size
    {"TrackbarSetTickMark", 0x800446, NOT_BUILT},  // script::trackbar_set_tick_mark
    {"TrackbarSetTickFrequency", 0x800447, NOT_BUILT},  // script::trackbar_set_tick_frequency
    {"TrackbarSetTooltipPosition", 0x800448, NOT_BUILT},  // script::trackbar_set_tooltip_position
    {"TrackbarSetTooltip", 0x800449, NOT_BUILT},  // script::trackbar_set_tooltip
    {"EditGetText", 0x800481, NOT_BUILT},  // script::edit_get_text
    {"EditGetUnicode", 0x800482, NOT_BUILT},  // script::edit_get_unicode
    {"EditGetUTF", 0x800483, NOT_BUILT},  // script::edit_get_utf
    {"EditSetText", 0x800485, NOT_BUILT},  // script::edit_set_text
    {"ToolControlAddButton", 0x800501, NOT_BUILT},  // script::tool_control_add_button
    {"ToolControlAddSpacer", 0x800502, NOT_BUILT},  // script::tool_control_add_spacer
    {"ToolControlSetPadding", 0x800503, NOT_BUILT},  // script::tool_control_set_padding
    {"ToolControlSetState", 0x800504, &script::tool_control_set_state},
};
// clang-format on

}  // namespace

namespace sl_dialogs {

const sl_dialog_function_s* table(int* count) {
  if (count != nullptr) *count = static_cast<int>(std::size(rows));
  return rows;
}

const sl_dialog_function_s* find(uint32_t code) {
  const sl_dialog_function_s* end = rows + std::size(rows);
  const sl_dialog_function_s* row =
      std::lower_bound(rows, end, code, [](const sl_dialog_function_s& r, uint32_t c) { return r.code < c; });
  return row != end && row->code == code ? row : nullptr;
}

}  // namespace sl_dialogs
