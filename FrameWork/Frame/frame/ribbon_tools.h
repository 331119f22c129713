// The ribbon's tools: lightweight buttons drawn by their group into the
// ribbon body (or the frame caption), and custom controls, which are child
// windows of their own. Each tool shows one menu function: picture, text,
// tooltip, key tip and state come from the function's definition and status.
#pragma once
#include <cstdint>

#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

class ribbon_group;

// Tool kinds.
constexpr int RT_SMALL = 0, RT_LARGE = 1, RT_TEXT = 2, RT_CUSTOM = 3;
// Tool flags: a toggle; an arrow (or split) part at the right or the bottom.
constexpr uint32_t RT_TOGGLE = 0x10;
constexpr uint32_t RT_ARROW = 0x20;
constexpr uint32_t RT_ARROW_RIGHT = 0x21;
constexpr uint32_t RT_ARROW_BOTTOM = 0x22;
// The message a custom control gets while its group is hot (lParam 1) or
// not (0), and the one it sends the body with its mouse position.
constexpr UINT RB_GROUP_HOT_MESSAGE = 3122;
constexpr UINT RB_MOUSE_OVER_MESSAGE = 3128;
// The colour the ribbon's pictures leave transparent.
constexpr COLORREF RB_TRANSPARENT = 0xCC00FF;
// The hover message, which the layer's message list does not name.
constexpr UINT RB_WM_MOUSEHOVER = 0x02A1;
// How long the mouse rests before a hover message.
constexpr DWORD RB_HOVER_TIME = 400;
// A chosen tool's id with this bit: the tool is disabled.
constexpr int RB_DISABLED_BIT = 0x10000;

// One tool as the ribbon file describes it.
struct ribbon_tool_s {
  int32_t kind;
  uint32_t flags;
  menu_function_s function;
  int32_t alt_id;  // -1: none
  char alt_description[512];
  uint32_t style;  // custom controls
  char class_name[64];
  int32_t height_units, width_units;  // twentieths of the menu-bar height
};

class ts_tool {
 public:
  ts_tool() = default;
  virtual ~ts_tool() = default;
  ts_tool(const ts_tool&) = delete;
  ts_tool& operator=(const ts_tool&) = delete;

  virtual int init(const ribbon_tool_s& description);
  virtual int place(int x, int y);
  virtual int remeasure();
  virtual int move(int x, int y);
  virtual int get_size(int* width, int* height);
  virtual int get_tool_window(HWND* window);
  virtual int update_state();
  virtual int hide();
  virtual int show_if_fits(int right, int bottom);
  virtual int set_enabled();
  virtual int set_disabled();
  virtual int set_checked();
  virtual int set_unchecked();
  virtual int set_group_hot(int hot);
  virtual int paint(win::HDC hdc);
  virtual int paint_key_tip(win::HDC hdc, win::RECT rect);
  virtual int paint_alt_key_tip(win::HDC hdc, win::RECT rect);
  virtual int mouse_move(int x, win::POINT point);
  virtual int click(int x, win::POINT point);
  virtual int mouse_leave();

  // The display text of a function's short text: no "&" markers, five
  // characters fewer after a leading "Show", cut at the first "...".
  static void make_display_text(const char* short_text, char* out, int size);
  // Width of a text in one of the theme's fonts, on a device context of
  // the frame window.
  static int text_width(const char* text, int font);

  bool is_split() const { return (description.flags & RT_ARROW) && description.alt_id != -1; }
  bool has_arrow() const { return (description.flags & RT_ARROW) != 0; }
  bool arrow_at_bottom() const { return (description.flags & RT_ARROW_BOTTOM) == RT_ARROW_BOTTOM; }
  // The arrow (or split) part of the tool's rectangle.
  win::RECT arrow_rect() const;
  win::RECT rect() const { return win::RECT{x, y, x + width, y + height}; }
  int function_id() const { return description.function.FunctionID; }
  // The key tip text (the definition's ribbon letters), empty when none.
  const char* key_tip() const { return key_tip_; }
  void set_key_tip_shown(int shown);
  void set_owner(ribbon_group* owner) { group = owner; }
  void invalidate();

  int enabled = 0;
  int visible = 0;
  int hot = 0;
  int split_hot = 0;
  int checked = 0;
  int x = 0, y = 0, width = 0, height = 0;
  ribbon_group* group = nullptr;
  ribbon_tool_s description{};
  char text[64]{};
  int key_tip_shown = 0;
  // Where the tool draws: the ribbon body or the frame window.
  HWND window = nullptr;

 protected:
  void show_tooltips(bool split);
  void close_tooltips();
  char key_tip_[4]{};
};

class ts_button : public ts_tool {
 public:
  int init(const ribbon_tool_s& description) override;
  int place(int x, int y) override;
  int remeasure() override;
  int move(int x, int y) override;
  int paint(win::HDC hdc) override;
  int click(int x, win::POINT point) override;

  int pressed = 0;
  int split_pressed = 0;

 protected:
  void paint_look(win::HDC hdc);
  // centre_x: where a bottom arrow is centred; -1 for the middle of its part.
  void paint_arrow(win::HDC hdc, int centre_x = -1);
  void paint_tips(win::HDC hdc);
  void paint_icon(win::HDC hdc, uint32_t size, int x, int y, int width, int height);
  int text_font() const;
  // Follows the mouse while the button is held; true when released inside.
  bool track_press(bool on_split);
};

class ts_lbutton : public ts_button {
 public:
  int init(const ribbon_tool_s& description) override;
  int remeasure() override;
  int paint(win::HDC hdc) override;
  // Whether the text goes on two lines (split at the first blank).
  bool two_lines() const;
  // The gap before, and the width of, a bottom arrow drawn after the second line.
  static constexpr int ARROW_GAP = 3, ARROW_WIDTH = 5;
};

class ts_tbutton : public ts_button {
 public:
  int init(const ribbon_tool_s& description) override;
  int remeasure() override;
  int paint(win::HDC hdc) override;
};

class ts_custom : public ts_tool {
 public:
  ~ts_custom() override;
  int init(const ribbon_tool_s& description) override;
  int place(int x, int y) override;
  int remeasure() override;
  int move(int x, int y) override;
  int get_size(int* width, int* height) override;
  int get_tool_window(HWND* window) override;
  int update_state() override;
  int hide() override;
  int show_if_fits(int right, int bottom) override;
  int set_enabled() override;
  int set_disabled() override;
  int set_group_hot(int hot) override;
  int paint(win::HDC hdc) override;
  int mouse_leave() override;
  virtual int reserved() { return 0; }

  HWND control = nullptr;

 private:
  void scaled_size(int* w, int* h) const;
};

// A tool of the description's kind, initialised; null for an unknown kind.
ts_tool* make_ribbon_tool(const ribbon_tool_s& description);
