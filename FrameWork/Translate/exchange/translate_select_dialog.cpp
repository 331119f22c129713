// The "Open/Import File" dialog: the destinations offered for the source
// format, the window that receives the result, the options of the pair, and
// the choice remembered for the next import of the same format.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "FrameWork/Translate/exchange/translate_options.h"
#include "FrameWork/Translate/exchange/translate_strings.h"

// Compiled from translate_dialogs.rc.
int register_translate_dialog_templates(HINSTANCE module);
// Rendered from the art of the print-image pages.
int register_translate_scaling_images(HINSTANCE module);
int translate_shown_default_view(uint32_t format);

namespace {

constexpr int SOURCE_TEXT = 201, DESTINATION_LIST = 202, VIEW_LIST = 203, SETUP_BUTTON = 204, DESCRIPTION_TEXT = 205;
constexpr int NOTICE_SELECTION_CHANGE = 1, NOTICE_CLICKED = 0;
// A list selection is required; its first item ("(select ...)") is no choice.
constexpr int SELECTION_REQUIRED = 0x1, FIRST_ITEM_REFUSED = 0x2;
constexpr int32_t KEEP_GIVEN_VIEW = 0x100000;
// The page's answer when the window cannot take the format.
constexpr int VIEW_REFUSED = static_cast<int>(0x800000CBu);

bool is_generic_text(uint32_t format) {
  switch (format) {
    case FT_ANSI: case FT_OEM: case FT_UNICODE: case FT_ASCII: case FT_UTF_8: case FT_MAC: case FT_TEXT:
      return true;
    default:
      return false;
  }
}

// "PDFtoHTML" is shown as "PDF to HTML".
void spaced_name(const char* name, char* out, size_t size) {
  const char* to = std::strstr(name, "to");
  if (!to) {
    std::snprintf(out, size, "%s", name);
    return;
  }
  std::snprintf(out, size, "%.*s to %s", static_cast<int>(to - name), name, to + 2);
}

void keep_select_page(dialog_page*) {}

class select_format_page : public dialog_page {
 public:
  explicit select_format_page(translate_select_s* record) : select(record) {}
  ~select_format_page() override = default;

  int load() override;
  int action() override;
  int validate() override;

 private:
  // The candidate shown on line `line` of the destination list, or 0.
  int candidate_at(int line) const {
    return line >= 0 && line < shown ? select->candidates[line] : 0;
  }
  void show_entry(int line, bool set_view);
  void enable_setup(int line);

  translate_select_s* select;
  int shown = 0;
};

void select_format_page::show_entry(int line, bool set_view) {
  const int index = candidate_at(line);
  if (!index) return;
  xlcl_entry_s entry;
  {
    std::lock_guard<std::recursive_mutex> hold(translate::list_lock());
    entry = translate::conversion_list()[index];
  }
  tc_set(DESCRIPTION_TEXT, entry.description);
  if (set_view) cb_select_lb_item(VIEW_LIST, translate_shown_default_view(entry.destination_format));
}

void select_format_page::enable_setup(int line) {
  const int index = candidate_at(line);
  uint32_t destination = 0;
  if (index) {
    std::lock_guard<std::recursive_mutex> hold(translate::list_lock());
    destination = translate::conversion_list()[index].destination_format;
  }
  if (index && translate::set_has_options(select->source_format, destination) == 0)
    ctrl_enable(SETUP_BUTTON);
  else
    ctrl_disable(SETUP_BUTTON);
}

int select_format_page::load() {
  if (select->caption && select->caption[0]) set_caption(select->caption);
  char text[512] = {};
  if (is_generic_text(select->source_format))
    std::snprintf(text, sizeof text, "%s", "Text Format (generic)");
  else
    file_types::get_format_description(select->source_format, text);
  tc_set(SOURCE_TEXT, text);

  uint32_t remembered_destination = 0;
  int remembered_view = 0;
  const bool remembered =
      translate::find_recent_choice(select->source_format, &remembered_destination, &remembered_view) == 0;

  int first_remembered = -1, last_asked = -1;
  {
    std::lock_guard<std::recursive_mutex> hold(translate::list_lock());
    const xlcl_entry_s* list = translate::conversion_list();
    for (shown = 0; shown < XL_CANDIDATE_SLOTS - 1 && select->candidates[shown] > 0 &&
                    select->candidates[shown] < XLCL_ENTRY_COUNT;
         ++shown) {
      const xlcl_entry_s& entry = list[select->candidates[shown]];
      char description[512] = {}, name[64] = {}, line[600];
      file_types::get_format_description(entry.destination_format, description);
      spaced_name(entry.name, name, sizeof name);
      std::snprintf(line, sizeof line, "%s (%s)", description, name);
      cb_add_string(DESTINATION_LIST, line);
      if (remembered && first_remembered < 0 && entry.destination_format == remembered_destination)
        first_remembered = shown;
      if (select->destination_format && entry.destination_format == select->destination_format) last_asked = shown;
    }
  }
  if (shown == 0) {
    translate_strings::register_tables();
    mb::ok(translate_strings::module(), translate_strings::MSG_NO_TRANSLATION_MODULE);
    post_cancel();
    return 1;
  }
  const int line = first_remembered >= 0 ? first_remembered : (last_asked >= 0 ? last_asked : 0);
  cb_select_lb_item(DESTINATION_LIST, line);
  show_entry(line, false);

  cb_load_list(translate_strings::module(), VIEW_LIST, translate_strings::VIEW_LIST_BASE);
  int view = select->view;
  if (!view) {
    if (remembered) {
      view = remembered_view;
    } else {
      std::lock_guard<std::recursive_mutex> hold(translate::list_lock());
      view = translate_shown_default_view(translate::conversion_list()[candidate_at(line)].destination_format);
    }
  }
  if (view < 0 || view > XL_VIEW_SPECIAL) view = 0;
  cb_select_lb_item(VIEW_LIST, view);
  if (select->view_fixed) ctrl_disable(VIEW_LIST);
  enable_setup(line);
  return 1;
}

int select_format_page::action() {
  if (c_id == DESTINATION_LIST && c_ac == NOTICE_SELECTION_CHANGE) {
    const int line = cb_get_lb_current_selection(DESTINATION_LIST);
    show_entry(line, (select->flags & KEEP_GIVEN_VIEW) == 0);
    enable_setup(line);
  } else if (c_id == SETUP_BUTTON && c_ac == NOTICE_CLICKED) {
    translate_options::options_query(-1, nullptr, nullptr);
  }
  return 0;
}

int select_format_page::validate() {
  translate_strings::register_tables();
  const int line = cb_get_select(DESTINATION_LIST, nullptr, "Destination Format", SELECTION_REQUIRED);
  if (line < 0) return line;
  const int index = candidate_at(line);
  if (!index) return ERROR_PARAMETER;
  uint32_t destination = 0;
  {
    std::lock_guard<std::recursive_mutex> hold(translate::list_lock());
    destination = translate::conversion_list()[index].destination_format;
  }
  int view = select->view;
  if ((select->flags & KEEP_GIVEN_VIEW) == 0) {
    view = cb_get_select(VIEW_LIST, nullptr, "Destination Window", SELECTION_REQUIRED | FIRST_ITEM_REFUSED);
    if (view < 0) return view;
    if (select->view != 0 && select->view != view) {
      mb::ok(translate_strings::module(), translate_strings::MSG_VIEW_MUST_MATCH);
      return VIEW_REFUSED;
    }
  }
  const bool allowed = translate::check_format_and_view(destination, view) == 0 ||
                       (view == XL_VIEW_TEXT && translate::check_format_and_view(destination, XL_VIEW_PAGE) == 0);
  if (!allowed) {
    mb::ok(translate_strings::module(), translate_strings::MSG_VIEW_NOT_COMPATIBLE);
    return VIEW_REFUSED;
  }
  select->conversion = index;
  select->destination_format = destination;
  select->view = view;
  translate::remember_choice(select->source_format, destination, view);
  return 0;
}

}  // namespace

HINSTANCE translate_dialog_module() {
  HINSTANCE own = translate_strings::module();
  static std::once_flag registered;
  std::call_once(registered, [own] {
    translate_strings::register_tables();
    // The option pages' colour control.
    dialog_module::register_window_classes();
    register_translate_dialog_templates(own);
    register_translate_scaling_images(own);
  });
  return own;
}

int translate::run_select_dialog(translate_select_s* select) {
  if (!select) return ERROR_PARAMETER;
  select_format_page page(select);
  std::snprintf(page.template_name, sizeof page.template_name, "%s", "TRANSLATE01DLG");
  page.module = translate_dialog_module();
  page.release = &keep_select_page;
  ::dialog d;
  d.mode = ::dialog::MODAL;
  d.hinstance = page.module;
  d.pages[0] = &page;
  const int result = d.open();
  if (result == 0) return 0;
  return result < 0 ? result : ERROR_CANCEL;
}
