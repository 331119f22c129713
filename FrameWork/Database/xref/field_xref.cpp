// The field cross-reference dialog: its page fills the grid with one row
// per source field and a drop-down of the destinations in the third column,
// and on OK maps each row's choice back to a byte, refusing a destination
// chosen twice.
#include "FrameWork/Database/xref/field_xref.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Database/lines/database_strings.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"

// The dialog's template, compiled from field_xref.rc.
int register_field_xref_templates(HINSTANCE module);

namespace {

constexpr char TEMPLATE[] = "FieldCrossReference01Dlg";
constexpr char NOT_CHOSEN[] = "(select field)";
constexpr int DROP_DOWN_CELL = 7;
constexpr int CHOICE_ATTRIBUTE = 0;
constexpr int GRID_MODE = 3;
// The page stays open with the grid focused.
constexpr int REFUSED = static_cast<int>(0x800000C9u);

HINSTANCE own_module() {
  static const bool registered = [] {
    database_strings::register_table();
    return register_field_xref_templates(database_strings::instance()) == 0;
  }();
  (void)registered;
  return database_strings::instance();
}

int store_names(const char* names, char (*out)[field_xref::NAME_SIZE]) {
  std::memset(out, 0, sizeof(char[field_xref::MAX_FIELDS][field_xref::NAME_SIZE]));
  if (names == nullptr) return 0;
  int count = 0;
  for (const char* at = names; *at != 0 && count < field_xref::MAX_FIELDS; at += std::strlen(at) + 1)
    std::snprintf(out[count++], field_xref::NAME_SIZE, "%s", at);
  return count;
}

class xref_page : public dialog_page {
 public:
  xref_page(field_xref* owner, uint8_t* mapping) : owner(owner), mapping(mapping) {}

  int load() override {
    HWND page = hw_page;
    static const int positions[] = {20, 130, 250, 0};
    static const char* const headings[] = {"Pos", "Source Field", "Destination Field", ""};
    dc_ctrl::set_column_positions(page, field_xref::GRID, positions, 0);
    dc_ctrl::set_column_headings(page, field_xref::GRID, headings);
    dc_ctrl::set_grid_mode(page, field_xref::GRID, GRID_MODE);
    const int height = dc_ctrl::set_row_default_height(page, field_xref::GRID, -1);
    if (height > 0) dc_ctrl::set_row_default_height(page, field_xref::GRID, height + 3);
    const int destinations = owner->destination_count();
    std::string choices;
    for (int i = 0; i < destinations; ++i) choices += std::string(owner->destination(i)) + "|";
    choices += NOT_CHOSEN;
    for (int row = 0; row < owner->source_count(); ++row) {
      const uint8_t chosen = mapping[row];
      const char* shown = chosen < destinations ? owner->destination(chosen) : NOT_CHOSEN;
      char text[3 * field_xref::NAME_SIZE];
      std::snprintf(text, sizeof text, "%d\t%s\t%s", row + 1, owner->source(row), shown);
      const int added = dc_ctrl::add_string(page, field_xref::GRID, text, 0);
      const int at = added >= 0 ? added : row;
      dc_ctrl::set_cell_type(page, field_xref::GRID, at, 2, DROP_DOWN_CELL);
      dc_ctrl::set_cell_attribute(page, field_xref::GRID, at, 2, CHOICE_ATTRIBUTE, choices.c_str());
    }
    return 1;
  }

  int validate() override {
    HWND page = hw_page;
    const int rows = owner->source_count();
    uint8_t chosen[field_xref::MAX_FIELDS];
    for (int row = 0; row < rows; ++row) {
      char text[4096] = "";
      dc_ctrl::get_cell_text(page, field_xref::GRID, row, 2, text);
      chosen[row] = field_xref::NO_DESTINATION;
      for (int i = 0; i < owner->destination_count(); ++i)
        if (std::strcmp(text, owner->destination(i)) == 0) {
          chosen[row] = static_cast<uint8_t>(i);
          break;
        }
    }
    for (int row = 0; row < rows; ++row) {
      if (chosen[row] == field_xref::NO_DESTINATION) continue;
      for (int other = 0; other < rows; ++other) {
        if (other == row || chosen[other] != chosen[row]) continue;
        mb::ok(own_module(), field_xref::MESSAGE_USED_TWICE, owner->destination(chosen[row]));
        dc_ctrl::set_row_selection(page, field_xref::GRID, other);
        return REFUSED;
      }
    }
    std::memcpy(mapping, chosen, static_cast<size_t>(rows));
    return 0;
  }

 private:
  field_xref* owner;
  uint8_t* mapping;
};

}  // namespace

int field_xref::import_source_names(const char* names) { return store_names(names, sources); }
int field_xref::set_field_names(const char* names) { return store_names(names, destinations); }

int field_xref::source_count() const {
  int count = 0;
  while (count < MAX_FIELDS && sources[count][0] != 0) ++count;
  return count;
}

int field_xref::destination_count() const {
  int count = 0;
  while (count < MAX_FIELDS && destinations[count][0] != 0) ++count;
  return count;
}

int field_xref::cross_reference_query(uint8_t* mapping, int) {
  if (mapping == nullptr) return ERROR_PARAMETER;
  dialog d;
  auto* page = new xref_page(this, mapping);
  std::snprintf(page->template_name, sizeof page->template_name, "%s", TEMPLATE);
  page->module = own_module();
  d.hinstance = own_module();
  d.pages[0] = page;
  const int result = d.open();
  return result < 0 ? result : 0;
}

int field_xref::dvt_entry() {
  static const char sample_sources[] = "Company Name\0Street Address\0City\0Postal Code\0Telephone\0";
  static const char sample_destinations[] = "Field 1\0Field 2\0Field 3\0Field 4\0Field 5\0";
  import_source_names(sample_sources);
  set_field_names(sample_destinations);
  uint8_t mapping[MAX_FIELDS];
  std::memset(mapping, NO_DESTINATION, sizeof mapping);
  return cross_reference_query(mapping, 0);
}
