// The popup menus of the table tool: each names a menu of the library and
// answers the chosen function (Part of the element tool frame's shape).
#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tools/format_base.h"

namespace {

// TABLE_RULE_DELETE_POPUP: the function that asks for the delete menu.
constexpr int RULE_DELETE_POPUP = 14202;

}  // namespace

int table::table_background_popup(const win::POINT* point) {
  return present_popup(format::is_edgar_mode() ? "FormatTableBackgroundEDGARPopup" : "FormatTableBackgroundPopup",
                       point);
}

int table::table_border_popup(const win::POINT* point) { return present_popup("FormatTableBorderPopup", point); }

int table::table_rule_popup(const win::POINT* point, int function) {
  return present_popup(function == RULE_DELETE_POPUP ? "FormatTableRuleDeletePopup" : "FormatTableRuleInsertPopup",
                       point);
}

int table::merge_popup(const win::POINT* point) { return present_popup("FormatTableMergePopup", point); }

int table::insert_popup(const win::POINT* point, int flag) {
  return present_popup(flag != 0 ? "FormatTableInsertPopup" : "FormatTableInsertItemsPopup", point);
}

int table::table_general_popup(const win::POINT* point) { return present_popup("FormatTableGeneralPopup", point); }

int table::table_properties_popup(const win::POINT* point) { return present_popup("FormatTablePropsPopup", point); }
