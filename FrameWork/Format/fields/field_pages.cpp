// The field tool's dialog pages: the global update choices, the Insert
// field name, the field chooser of the properties and delete commands,
// the Named-Area, Set, Sequence and Auto-TOC properties.
#include "FrameWork/Format/fields/field_pages.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Format/fields/field_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/structure/html_linking.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"

using namespace field_tokens;

namespace {

// The notification codes as Windows defines them. Their values repeat between kinds of control, so
// c_id has to be checked along with c_ac.
constexpr int BN_CLICKED_CODE = 0, LBN_SELCHANGE_CODE = 1, LBN_DBLCLK_CODE = 2;

// A page of the module with its template; released by its dialog.
class field_page : public dialog_page {
 public:
  // The release function deletes the page, so a page must be made with new and left alone once its
  // dialog has run. Results therefore travel through the pointers given to the constructor, not
  // through the page.
  explicit field_page(const char* name) {
    std::snprintf(template_name, sizeof template_name, "%s", name);
    module = format::instance();
    release = [](dialog_page* page) { delete page; };
  }
  // Puts the focus on the faulty control and returns ERROR_SOFT with the control number in its low
  // bits, which validate passes on to turn down OK.
  int refuse(int control) {
    ctrl_focus(control);
    return static_cast<int>(static_cast<uint32_t>(ERROR_SOFT) | static_cast<uint32_t>(control));
  }
};

// One page in a sheet: the sheet gives the page its OK and Cancel.
int run_page(dialog_page* page, const char* caption) {
  // Hands the page over to the sheet, so callers pass a new page and keep no pointer to it.
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::PROPERTY_SHEET;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", caption);
  std::snprintf(page->page_text, sizeof page->page_text, "%s", caption);
  sheet.pages[0] = page;
  const int opened = sheet.open();
  // A positive result of the sheet becomes ERROR_CANCEL, so callers see only 0 for OK or a
  // negative number.
  if (opened != 0) return opened < 0 ? opened : ERROR_CANCEL;
  return 0;
}

// ---- Update ----

class field_update_page : public field_page {
 public:
  // The page keeps the pointer, not a copy; the request must live until the dialog has closed.
  explicit field_update_page(fld_update_s* given) : field_page("FieldUpdate01Dlg"), request(given) {}
  int load() override {
    bc::set(hw_page, 201, request->include_text);
    bc::set(hw_page, 202, request->force_update);
    bc::set(hw_page, 203, request->page_numbers);
    bc::set(hw_page, 204, request->sequence_numbers);
    bc::set(hw_page, 205, request->inserts);
    // Comes after the boxes are set because it reads the state of box 201.
    enable_force();
    return 0;
  }
  int action() override {
    if (c_id == 201 && c_ac == BN_CLICKED_CODE) enable_force();
    return 0;
  }
  int validate() override {
    request->include_text = bc::get(hw_page, 201) ? 1 : 0;
    // Read even while the box is disabled, so force_update can be 1 with include_text at 0.
    request->force_update = bc::get(hw_page, 202) ? 1 : 0;
    request->page_numbers = bc::get(hw_page, 203) ? 1 : 0;
    request->sequence_numbers = bc::get(hw_page, 204) ? 1 : 0;
    request->inserts = bc::get(hw_page, 205) ? 1 : 0;
    return 0;
  }

 private:
  // Forcing an update concerns only Include-Text fields, so its box follows box 201.
  void enable_force() {
    if (bc::get(hw_page, 201))
      ctrl_enable(202);
    else
      ctrl_disable(202);
  }
  fld_update_s* request;
};

// ---- Insert ----

class field_insert_page : public field_page {
 public:
  field_insert_page(bool properties, char* given_name, int* given_update)
      : field_page(properties ? "InsertProps01Dlg" : "FieldInsert01Dlg"), name(given_name), update(given_update) {}
  int load() override {
    cb::load_list(format::instance(), hw_page, 201, LIST_INSERT_NAMES);
    if (!name[0]) {
      // The opening bracket matters: insert_name_check takes a text that begins with one as no
      // choice, so OK with this line still selected is refused.
      cb::insert_string(hw_page, 201, 0, "(select field type)");
      cb::select_lb_item(hw_page, 201, 0, 1);
    } else {
      const int count = cb::get_lb_item_count(hw_page, 201);
      int found = -1;
      char line[512];
      const size_t length = std::strlen(name);
      // A list line may carry more text after the name, so the name must be followed by a blank or
      // the end of the line. "FileName" thus finds its own line and not "FileNamePath". The
      // character at `length` is looked at only after the first `length` characters agree, so it
      // lies within the line.
      for (int i = 0; i < count && found < 0; ++i)
        if (cb::get_lb_item(hw_page, 201, i, line) >= 0 && std::strncmp(line, name, length) == 0 &&
            (line[length] == ' ' || !line[length]))
          found = i;
      if (found >= 0)
        cb::select_lb_item(hw_page, 201, found, 1);
      else
        cb::set_edit_text(hw_page, 201, name);
    }
    bc::set(hw_page, 202, *update);
    return 0;
  }
  int validate() override {
    char text[1024] = {};
    cb::get_edit_text(hw_page, 201, text, sizeof text);
    std::string chosen;
    // The name and the update choice are stored only after this check, so a refused OK leaves the
    // caller's values alone.
    const int check = field_pages::insert_name_check(text, &chosen);
    if (check == MSG_SELECT_TYPE) {
      mb::ok(format::instance(), MSG_SELECT_TYPE);
      return refuse(201);
    }
    if (check == MSG_PARAMETER_LONG) {
      mb::ok(format::instance(), MSG_PARAMETER_LONG, 127);
      return refuse(201);
    }
    // The caller's buffer must hold 128 characters; the check has limited the name to 127, so it
    // fits with its end mark.
    std::snprintf(name, 128, "%s", chosen.c_str());
    *update = bc::get(hw_page, 202) ? 1 : 0;
    return 0;
  }

 private:
  char* name;
  int* update;
};

// ---- Choosing a field of the stack ----

class field_select_page : public field_page {
 public:
  // A delete_content that is given and not negative turns the page into the delete dialog.
  // Otherwise the member is null, and box 203 is neither set nor read.
  field_select_page(const sgml_field_stk_s* given, int entries, int* given_chosen, int* given_delete)
      : field_page(given_delete && *given_delete >= 0 ? "FieldDelete01Dlg" : "FieldSelect01Dlg"),
        stack(given),
        count(entries),
        chosen(given_chosen),
        delete_content(given_delete && *given_delete >= 0 ? given_delete : nullptr) {}
  int load() override {
    const int stops[] = {10, 45, 90, 120, 0};  // ended by 0
    lb::set_tab_stops(hw_page, 201, stops);
    // Lines are added in stack order because the selected line number is used directly as the
    // index into the stack; a sorted list would pick the wrong field.
    for (int i = 0; i < count; ++i) {
      const sgml_field_stk_entry_s& e = stack->entries[i];
      char line[512];
      // Positions are stored from 0 and shown from 1: start_y 0 with start_x 4 appears as "1 : 5".
      // A long text is cut to the line buffer here, and action shows the entry's own text in
      // control 202.
      std::snprintf(line, sizeof line, "%d\t%d : %d\t%s\t%s", i, e.start_y + 1, e.start_x + 1, e.name, e.text);
      lb::add_string(hw_page, 201, line, 1);
    }
    if (delete_content) bc::set(hw_page, 203, *delete_content);
    return 0;
  }
  int action() override {
    if (c_id != 201) return 0;
    if (c_ac == LBN_SELCHANGE_CODE) {
      const int at = lb::get_current_selection(hw_page, 201);
      if (at >= 0 && at < count) tc::set(hw_page, 202, stack->entries[at].text);
    } else if (c_ac == LBN_DBLCLK_CODE) {
      // A double click acts as OK, so the choice still has to pass validate.
      post_ok();
    }
    return 0;
  }
  int validate() override {
    const int at = lb::get_current_selection(hw_page, 201);
    // The list reports a negative number when nothing is selected, and with an empty stack this
    // test refuses every OK.
    if (at < 0 || at >= count) {
      mb::ok(format::instance(), MSG_SELECT_FIELD);
      return refuse(201);
    }
    *chosen = at;
    if (delete_content) *delete_content = bc::get(hw_page, 203) ? 1 : 0;
    return 0;
  }

 private:
  const sgml_field_stk_s* stack;
  int count;
  int* chosen;
  int* delete_content;
};

// ---- Named-Area and Set ----

class named_area_page : public field_page {
 public:
  explicit named_area_page(fld_named_s* given) : field_page("NamedAreaProps01Dlg"), record(given) {}
  int load() override {
    tc::set(hw_page, 201, record->name);
    bc::set(hw_page, 202, record->ignore);
    return 0;
  }
  int validate() override {
    char name[256] = {};
    tc::get(hw_page, 201, name, sizeof name);
    char reason[256] = {};
    // The buffer is larger than the 127 characters allowed, so an overlong name is refused instead
    // of being cut without notice. A nonzero answer of validate_namespace_value means the name is
    // not valid, and its reason goes into the message.
    if (!name[0] || std::strlen(name) > 127 || sgml_element::validate_namespace_value(name, reason)) {
      mb::ok(format::instance(), MSG_INVALID_VALUE, "Area Name", reason[0] ? reason : "required");
      return refuse(201);
    }
    std::snprintf(record->name, sizeof record->name, "%s", name);
    record->ignore = bc::get(hw_page, 202) ? 1 : 0;
    return 0;
  }

 private:
  fld_named_s* record;
};

class set_field_page : public field_page {
 public:
  explicit set_field_page(sgml_field_set_s* given) : field_page("SetFieldProps01Dlg"), record(given) {}
  int load() override {
    tc::set(hw_page, 201, record->name);
    tc::set(hw_page, 202, record->value);
    tc::set(hw_page, 203, record->id);
    ctrl_focus(202);
    cb::set_edit_select(hw_page, 202, 0, -1);
    return 0;
  }
  int validate() override {
    char name[64] = {};
    tc::get(hw_page, 201, name, sizeof name);
    // Only the name is required; the value and the id may be empty. The test comes before any
    // write, so a refusal leaves the record unchanged.
    if (!name[0]) {
      mb::ok(format::instance(), MSG_INVALID_VALUE, "Variable Name", "required");
      return refuse(201);
    }
    std::snprintf(record->name, sizeof record->name, "%s", name);
    tc::get(hw_page, 202, record->value, sizeof record->value);
    tc::get(hw_page, 203, record->id, sizeof record->id);
    return 0;
  }

 private:
  sgml_field_set_s* record;
};

// ---- Sequence ----

class sequence_page : public field_page {
 public:
  sequence_page(bool given_properties, fld_sequence_s* given, int* given_update)
      : field_page(given_properties ? "SequenceProps01aDlg" : "SequenceInsert01aDlg"),
        properties(given_properties),
        record(given),
        update(given_update) {}
  int load() override {
    cb::load_list(format::instance(), hw_page, 201, LIST_SEQUENCE_STYLES);
    cb::load_list(format::instance(), hw_page, 202, LIST_SEQUENCE_STARTS);
    cb::load_list(format::instance(), hw_page, 203, LIST_SEQUENCE_NAMES);
    // The ordinal doubles as the line number in the style list, and validate turns the line back
    // into a name the same way, so the list must keep the order of the sequence types. An unknown
    // style selects the first line.
    const int style = sgml_field::get_sequence_type_ordinal(record->style);
    cb::select_lb_item(hw_page, 201, style < 0 ? 0 : style, 1);
    if (record->value[0])
      cb::set_edit_text(hw_page, 202, record->value);
    else
      cb::select_lb_item(hw_page, 202, 0, 1);
    if (record->name[0])
      cb::set_edit_text(hw_page, 203, record->name);
    else
      cb::select_lb_item(hw_page, 203, 0, 1);
    // Boxes 204 and 205 are used only for the properties dialog. When inserting, neither they nor
    // `update` are touched.
    if (properties) {
      bc::set(hw_page, 204, record->hidden);
      bc::set(hw_page, 205, *update);
    }
    return 0;
  }
  int validate() override {
    const int style = cb::get_lb_current_selection(hw_page, 201);
    if (style < 0) {
      mb::ok(format::instance(), MSG_SELECT_SEQUENCE);
      return refuse(201);
    }
    char start[64] = {}, name[128] = {};
    cb::get_edit_text(hw_page, 202, start, sizeof start);
    cb::get_edit_text(hw_page, 203, name, sizeof name);
    // The limit of 11 also leaves room for "(continue)", which is 10 characters long and passes
    // through this same test.
    if (!start[0] || std::strlen(start) > 11) {
      mb::ok(format::instance(), MSG_INVALID_VALUE, "Starting At Number", start);
      return refuse(202);
    }
    if (!name[0] || std::strlen(name) > 63) {
      mb::ok(format::instance(), MSG_INVALID_VALUE, "Sequence Name", name);
      return refuse(203);
    }
    char style_name[64] = {};
    sgml_field::get_sequence_type_string(style, style_name);
    // The two bracketed texts stand for an empty value and an empty name. They are stored that
    // way, and load shows the first list line for an empty one.
    const bool no_start = std::strcmp(start, "(continue)") == 0;
    const bool no_name = std::strcmp(name, "(default)") == 0;
    // The Legal style cannot be combined with the sequence name PageNo; the focus goes to the
    // name, though a change of style would also do.
    if (std::strcmp(style_name, "Legal") == 0 && std::strcmp(name, "PageNo") == 0) {
      mb::ok(format::instance(), MSG_LEGAL_PAGENO);
      return refuse(203);
    }
    // The record is written only from here on, after all the checks, so a refused OK cannot leave
    // it half changed.
    std::snprintf(record->style, sizeof record->style, "%s", style_name);
    std::snprintf(record->value, sizeof record->value, "%s", no_start ? "" : start);
    std::snprintf(record->name, sizeof record->name, "%s", no_name ? "" : name);
    if (properties) {
      record->hidden = bc::get(hw_page, 204) ? 1 : 0;
      *update = bc::get(hw_page, 205) ? 1 : 0;
    }
    return 0;
  }

 private:
  bool properties;
  fld_sequence_s* record;
  int* update;
};

// ---- Auto-TOC ----

class auto_toc_page : public field_page {
 public:
  auto_toc_page(html_field* given_tool, fld_auto_toc_s* given, int* given_update)
      : field_page("AutoTOCProps01Dlg"), tool(given_tool), record(given), update(given_update) {}
  int load() override {
    cb::set_edit_text(hw_page, 201, record->levels);
    cb::set_edit_text(hw_page, 202, record->filter);
    tc::set(hw_page, 203, record->options);
    tc::set(hw_page, 205, record->style);
    // The update box starts clear whatever *update holds; only the choice made in the dialog is
    // reported.
    bc::set(hw_page, 207, 0);
    return 0;
  }
  int validate() override {
    // The controls are read into a trial record, so the caller's record stays as it was until the
    // levels are accepted.
    fld_auto_toc_s trial{};
    cb::get_edit_text(hw_page, 201, trial.levels, sizeof trial.levels);
    cb::get_edit_text(hw_page, 202, trial.filter, sizeof trial.filter);
    tc::get(hw_page, 203, trial.options, sizeof trial.options);
    tc::get(hw_page, 205, trial.style, sizeof trial.style);
    html_toc_build_s request;
    char error[256] = {};
    // Only the levels are handed to the tool's parser, so that a failure can be blamed on that
    // control alone. The result in `request` is not used further.
    fld_auto_toc_s levels_only{};
    std::snprintf(levels_only.levels, sizeof levels_only.levels, "%s", trial.levels);
    if (tool->auto_toc_load_build_data(&levels_only, &request, error) < 0) {
      mb::ok(format::instance(), MSG_PARAMETER_SYNTAX, "Levels");
      return refuse(201);
    }
    // The dialog has no control for templ. It is carried over from the old record, since the
    // assignment below replaces every member and would otherwise empty it.
    std::snprintf(trial.templ, sizeof trial.templ, "%s", record->templ);
    *record = trial;
    *update = bc::get(hw_page, 207) ? 1 : 0;
    return 0;
  }

 private:
  html_field* tool;
  fld_auto_toc_s* record;
  int* update;
};

}  // namespace

namespace field_pages {

// Takes the first word of the text: "  FileName (name only)" gives "FileName". The line "(select
// field type)" gives "(select", whose bracket brings MSG_SELECT_TYPE, as an empty or null text
// does. On a refusal `name` is not written; 0 means it was.
int insert_name_check(const char* text, std::string* name) {
  std::string word = text ? text : "";
  while (!word.empty() && word.front() == ' ') word.erase(word.begin());
  const size_t blank = word.find(' ');
  if (blank != std::string::npos) word.resize(blank);
  if (word.empty() || word[0] == '(') return MSG_SELECT_TYPE;
  // Leaves room for the end mark in the 128-character buffer that the insert page writes to.
  if (word.size() > 127) return MSG_PARAMETER_LONG;
  *name = word;
  return 0;
}

int run_update(fld_update_s* request) { return run_page(new field_update_page(request), "Update Global Fields"); }

// On entry `name` must be a terminated string, empty for a new field, because the page looks it up
// in its list.
int run_insert(char* name, int* update, bool properties) {
  return run_page(new field_insert_page(properties, name, update),
                  properties ? "Insert Field Properties" : "Create \"Insert\" Field");
}

// delete_content carries a request and an answer: null or a negative value asks for a plain
// selection, while 0 or 1 asks for the delete dialog and sets how its box starts. After OK it
// holds the state of the box.
int run_select(const sgml_field_stk_s* stack, int count, int* chosen, int* delete_content) {
  const bool deleting = delete_content && *delete_content >= 0;
  return run_page(new field_select_page(stack, count, chosen, delete_content), deleting ? "Delete Field" : "Select Field");
}

int run_named_area(fld_named_s* record) { return run_page(new named_area_page(record), "Named-Area Properties"); }

int run_set(sgml_field_set_s* record) { return run_page(new set_field_page(record), "Set Field Variable Properties"); }

// Without `properties` the page does not use `update`, so it matters only for the properties
// dialog.
int run_sequence(fld_sequence_s* record, int* update, bool properties) {
  return run_page(new sequence_page(properties, record, update),
                  properties ? "Automatic Sequence Numbering" : "Insert/Make Automatic Sequence Number");
}

// new_field changes only the caption; the page and its checks are the same in both cases.
int run_auto_toc(html_field* tool, fld_auto_toc_s* record, int* update, bool new_field) {
  return run_page(new auto_toc_page(tool, record, update), new_field ? "Insert Auto-TOC Field" : "Auto-TOC Properties");
}

}  // namespace field_pages
