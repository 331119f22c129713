// The dialog (group 8) built-in functions: the table of their names and
// codes, the page class of script dialogs that turns page events into calls
// of the script's event functions, and the modeless dialogs a script keeps.
#pragma once
#include <cstdint>

#include "FrameWork/Support/script/script_dialog.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"

class script;
class sl_resource_object;
struct sp_call_s;

using sl_dialog_handler = int (script::*)(sp_call_s* call);

struct sl_dialog_function_s {
  const char* name;
  uint32_t code;
  // Null while the function's handler is not built.
  sl_dialog_handler handler;
};

namespace sl_dialogs {

// The number of rows, which are sorted by code.
int row_count();
// The row at a place (0 to row_count() - 1), its name read from the group's
// text; an empty row outside them.
sl_dialog_function_s row(int index);
// Whether the group holds a code, with the handler of its first row then.
bool find(uint32_t code, sl_dialog_handler* handler);
// The event names, in link order.
extern const char* const event_names[SL_DIALOG_EVENT_COUNT];

constexpr int MAX_NESTING = 10;
constexpr int MAX_MODELESS = 4;
constexpr int MAX_PAGES = 16;
constexpr int NAME_SIZE = 64;
constexpr int PREFIX_SIZE = 32;
// The value and last error of the dialog window functions with no dialog.
constexpr int NO_DIALOG = static_cast<int>(0x8A000006u);
// A control or dialog id of 0, which names nothing.
constexpr int RANGE_ID_ZERO = static_cast<int>(0x87000001u);

}  // namespace sl_dialogs

// One entry of a page's control colour table; a null window ends the used part.
struct sl_control_color_s {
  int32_t id;
  HWND window;
  uint32_t colour;
};

class sl_basic_page : public dialog_page {
 public:
  static constexpr int POOL_SIZE = 128;
  static constexpr int COLOR_ENTRIES = 256;
  static constexpr int HELP_SIZE = 4096;

  sl_basic_page(sl_dialog_s* links, const char* prefix);
  ~sl_basic_page() override;

  sl_dialog_s* links;
  // The prefix the links were resolved with: event functions run by name.
  char prefix[sl_dialogs::PREFIX_SIZE] = {};
  char script_help_topic[HELP_SIZE] = {};
  int script_failed = 0;
  int return_value = 0;
  int close_box_pending = 0;
  HWND next_clipboard_viewer = nullptr;
  bool in_clipboard_chain = false;
  win::HMENU menu = nullptr;
  int clipboard_busy = 0;
  sl_resource_object* resources[POOL_SIZE] = {};
  sl_control_color_s* control_colors = nullptr;

  int load() override;
  int destroy() override;
  int ok() override;
  int cancel() override;
  int help() override;
  int action() override;
  int notify() override;
  int validate() override;
  int enterpage() override;
  int exitpage(int cancelling) override;
  int timer() override;
  int64_t pre_message() override;
  int dialog_sizing() override;
  int dialog_sized() override;

  // Runs the linked function of the event with the current message's
  // parameters of the kind (0 to 4): its int result, 0 for any other
  // result, or the negative code of a script error.
  int call_event_function(int event, int kind);

 private:
  void release_pool();
  void clipboard_chain_message();
};

// The dialogs of DialogWindow; a slot once taken stays taken.
struct sl_modeless_dialogs_s {
  dialog* dialogs[sl_dialogs::MAX_MODELESS] = {};
  sl_dialog_s links[sl_dialogs::MAX_MODELESS] = {};
};
