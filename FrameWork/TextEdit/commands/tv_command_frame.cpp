// The command frame's result rules and the overrides of the text view that
// use no editing tool: message-only commands, commands that do nothing and
// the popups of the view's own, the application's and the plug-ins' menus.
#include "FrameWork/TextEdit/commands/tv_command_frame.h"

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/script/tv_debug_window.h"
#include "FrameWork/TextEdit/script/tv_script_include.h"
#include "FrameWork/TextEdit/script/tv_script_run.h"

int register_tv_command_resources(HINSTANCE module);  // commands/tv_commands.rc

namespace {

constexpr int DISPATCH_AGAIN_FIRST = 0x20000000;
constexpr int DISPATCH_AGAIN_LAST = 0x3FFFFFFF;

int show_only(const char* message, const char* icon) {
  mb::ok(message, icon);
  return 0;
}

// The three kinds of popup the view shows without a tool.
int popup_resource(const char* menu, win::POINT* point) {
  tv_register_command_resources();
  return menu_support::present_popup_menu(textview::instance(), menu, point, 0);
}

int popup_tracked(const char* menu, win::POINT* point) {
  tv_register_command_resources();
  auto* application_menu = static_cast<menu_support*>(textview::app()->menu);
  if (!menu_support::is_valid_class(application_menu)) return ERROR_CONDITION;
  return application_menu->track_popup(textview::instance(), menu, point, nullptr);
}

int popup_extension(const char* group, win::POINT* point) { return menu_static::display_extensions_popup(point, group); }

}  // namespace

int tv_register_command_resources() {
  static const int result = register_tv_command_resources(textview::instance());
  return result;
}

int tv_apply_rule(text_view& view, tv_result_rule rule, int result) {
  switch (rule) {
    case tv_result_rule::pass: return result;
    case tv_result_rule::zero: return result < 0 ? result : 0;
    case tv_result_rule::ignore: return 0;
    case tv_result_rule::follow:
      // A request to dispatch again is the IDE's to run, not a function id.
      if (result > 0 && !(result >= DISPATCH_AGAIN_FIRST && result <= DISPATCH_AGAIN_LAST))
        return view.menu_function_dispatch(result, nullptr, 0, 0);
      return result;
  }
  return result;
}

int tv_unknown_argument(const char* operation) {
  mb::internal(operation, 1, -1);
  return ERROR_PARAMETER | 1;
}

// The overrides' parameters are the operations' own; these families use
// none of them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define TV_MESSAGE_OVERRIDE(name, form, message, icon) \
  VIC_RETURN_##form text_view::name VIC_PARAMETERS_##form { return show_only(message, icon); }
#define TV_QUIET_OVERRIDE(name, form) \
  VIC_RETURN_##form text_view::name VIC_PARAMETERS_##form { return 0; }
#define TV_POPUP_OVERRIDE(name, kind, menu) \
  int text_view::name(win::POINT* point) { return popup_##kind(menu, point); }
#include "FrameWork/TextEdit/view/tv_frame_overrides.inc"
#undef TV_MESSAGE_OVERRIDE
#undef TV_QUIET_OVERRIDE
#undef TV_POPUP_OVERRIDE
#pragma GCC diagnostic pop

// The script editor's commands: the run and debug commands, the debug
// information window, and preprocess, crunch and navigation (script/).
int text_view::script_run(int id) { return tv_script_run(this, id); }
int text_view::script_run_file() { return tv_script_run_file(this); }
int text_view::script_run_options() { return tv_script_run_options(this); }
int text_view::script_run_stop(int id) { return tv_script_run_stop(id); }
int text_view::script_break_toggle() { return tv_script_break_toggle(this); }
int text_view::script_view_debug() { return tv_script_view_debug(this); }
int text_view::script_preprocess() { return tv_script_preprocess(this); }
int text_view::script_crunch() { return tv_script_crunch(this); }
int text_view::script_go_to_declaration() { return tv_script_go_to_item(this, 0); }
int text_view::script_go_to_definition() { return tv_script_go_to_item(this, 1); }
int text_view::script_open_include() { return tv_script_open_include(this); }
