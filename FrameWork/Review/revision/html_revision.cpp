// The revision-tools object: its set-up over an edit exchange and the
// change text that the R-tag normalisation collects for its log.
#include "FrameWork/Review/revision/html_revision.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "FrameWork/Review/revision/revision_tokens.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "FrameWork/Support/ui/menu_static.h"

int register_revision_dialogs(HINSTANCE module);

namespace {

// The library's module handle is the address of this mark.
const char revision_library_mark = 0;

}  // namespace

HINSTANCE html_revision::instance() {
  static std::once_flag registered;
  HINSTANCE module = reinterpret_cast<HINSTANCE>(const_cast<char*>(&revision_library_mark));
  std::call_once(registered, [module] { register_revision_dialogs(module); });
  return module;
}

int html_revision::tools_menu_popup(const win::POINT* point) {
  return menu_static::present_popup_menu(instance(), "HTMLRevisionToolsPopup", point, 0);
}

html_revision::html_revision() : parameters(std::make_unique<parameter>()), access(std::make_unique<sgml_access>()) {
  object_size = sizeof(html_revision);
  std::strcpy(class_name, "html_revision");
}

html_revision::~html_revision() = default;

int html_revision::setup_sgml_stuff(edit_data_exchange* given) {
  exchange = given;
  if (!given || !given->document) return ERROR_PARAMETER;
  if (const int rc = access->setup(given->document, -1, -1, -1, -1); rc < 0) return rc;
  item_text = access->get_item_buffer();
  return 0;
}

void html_revision::clear_change() {
  change_length = 0;
  change_text[0] = 0;
}

void html_revision::add_change_text(const char* text, int length) {
  if (change_length > CHANGE_TEXT_LIMIT || !text) return;
  length = std::min(length, CHANGE_TEXT_LIMIT - change_length);
  if (length <= 0) return;
  std::memcpy(change_text + change_length, text, static_cast<size_t>(length));
  change_length += length;
  change_text[change_length] = 0;
}

void html_revision::add_change_space() {
  if (change_length > 0) add_change_text(" ", 1);
}

int html_revision::log_change(class log* change_log, const char* format) {
  if (!change_log) return 0;
  char shown[sizeof change_text];
  std::memcpy(shown, change_text, sizeof shown);
  xString::trail_off(shown, LOGGED_TEXT_LIMIT);
  // No position until normalize_log_positions finds the change's R tag: a
  // line without one must not point at the start of the document.
  log_entry_s entry{};
  entry.sx = entry.sy = entry.ex = entry.ey = -1;
  entry.dword_1 = CHANGE_ENTRY_MARKER;
  const int rc = change_log->add_message(&entry, format, shown);
  return rc < 0 ? rc : 0;
}
