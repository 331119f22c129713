// The console window: its class and opening, the write message that puts
// text at the current line and column, scrolling to the line written, the
// fonts, and painting runs of equal attributes.
#include "FrameWork/Support/ui/console_window.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/console.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/support_module.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "FrameWork/Support/strings/xstring_parameter.h"
#include "FrameWork/Support/strings/xstring_pointer.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "FrameWork/Support/ui/color_palette.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int LINE_LIMIT = 1048576;  // characters a console line holds
constexpr const char* DEFAULT_FACE = "Lucida Console";

// Handed to the console by register_class and withdrawn by unregister_class, so the console
// reaches open and text_of through it while the class is registered.
const console::window_host host{&console_window::open, &console_window::text_of};

// The classic console colours for attributes whose low bits name one.
constexpr COLORREF attribute_colors[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                           0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                           0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Runs while statics are initialised and leaves register_class as a hook, so the window class is
// not registered until that hook is called.
const bool console_hooks_installed = [] {
  support::set_base_hook(support::base_hook::register_console_window, &console_window::register_class);
  return true;
}();

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which a signed char can hold.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Three hex digits (each doubled) or six, red first; false when not hex.
bool read_hex_color(const char* digits, COLORREF* color) {
  size_t length = std::strlen(digits);
  if (length != 3 && length != 6) return false;
  int values[6];
  for (size_t i = 0; i < length; ++i)
    if ((values[i] = hex_digit(digits[i])) < 0) return false;
  int r, g, b;
  if (length == 3) {
    // Multiplying by 17 doubles a hex digit: 0xA * 17 = 170 = 0xAA.
    r = values[0] * 17, g = values[1] * 17, b = values[2] * 17;
  } else {
    r = values[0] * 16 + values[1], g = values[2] * 16 + values[3], b = values[4] * 16 + values[5];
  }
  *color = RGB(r, g, b);
  return true;
}

// A colour parameter: "rgb(...)", "#rgb" or "#rrggbb", bare hex digits of
// those lengths, or a colour name. A value that does not parse leaves the
// colour as it was.
void read_color(const char* parameters, const char* name, COLORREF* color) {
  char value[128];
  if (xString::get_parameter_value(parameters, name, value, sizeof value, ";") != 0 || !value[0]) return;
  unsigned long parsed = 0;
  // The forms are tried in this order, and the first that matches decides, except for a value
  // starting with a digit: if it is not valid hex it goes on to the name lookup.
  if (strncasecmp(value, "rgb", 3) == 0) {
    if (color_palette::decimal_to_rgb(value, &parsed) >= 0) *color = static_cast<COLORREF>(parsed);
  } else if (value[0] == '#') {
    read_hex_color(value + 1, color);
  } else if (std::isdigit(static_cast<unsigned char>(value[0])) && read_hex_color(value, color)) {
  } else if (color_palette::name_to_rgb(value, &parsed, nullptr) >= 0) {
    *color = static_cast<COLORREF>(parsed);
  }
}

// A parameter that is absent leaves its output alone, so callers set their defaults first. The
// name buffer needs room for the 64 bytes of face.
void read_font(const char* parameters, char* name, int* size) {
  char face[64];
  if (xString::get_parameter_value(parameters, "FontName", face, sizeof face, ";") == 0) std::strcpy(name, face);
  int value = 0;
  if (xString::get_parameter_value(parameters, "FontSize", &value, ";") == 0) *size = value;
}

}  // namespace

// Creates the text object but no window, font or line, which is what lets open use an instance for
// measuring alone. The starting attribute has its low six bits clear, so text is painted in
// text_color with the normal font.
console_window::console_window()
    : text(new mapped_data()), column(0), current_line(0), attribute(0x40000000), update_mode(1), rows(0),
      columns(0), font_name{}, font_size(0), text_color(DEFAULT_TEXT_COLOR), line_height(0), text_height(0),
      character_width(0), widest_line(0) {
  // text_of compares this name before it casts a window's object to console_window, so the two
  // strings must stay equal.
  std::strncpy(derived_class_name, "console_window", sizeof derived_class_name - 1);
  derived_class_size = sizeof(console_window);
}

// The object owns its text, so a pointer obtained from text_of ends with the window.
console_window::~console_window() { delete text; }

LRESULT console_window::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  wm_packet_s packet{window, message, wparam, lparam, nullptr, static_cast<uint32_t>(wparam),
                     static_cast<uint32_t>(lparam), 0};
  auto* object = reinterpret_cast<wfc*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!object) {
    // Messages Windows sends before WM_CREATE, such as WM_NCCREATE, have no object yet and take
    // the default handling. So do those arriving after destroy_class_message has cleared the
    // pointer.
    if (message != WM_CREATE) return DefWindowProcA(window, message, wparam, lparam);
    auto* made = new (std::nothrow) console_window();
    if (!made) return -1;
    LRESULT r = made->message_dispatch(&packet);
    // When creation fails, the object is deleted here unless the window already holds it. In that
    // case it is left to destroy_class_message, and deleting it in both places would free it
    // twice.
    if (r < 0 && GetWindowLongPtrA(window, GWLP_USERDATA) != reinterpret_cast<LONG_PTR>(made)) delete made;
    return r;
  }
  return object->message_dispatch(&packet);
}

int console_window::register_class() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &console_window::procedure;
  wc.hInstance = support::app() ? support::app()->hAppInst : nullptr;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW));
  wc.lpszClassName = "console_window";
  if (!RegisterClassExA(&wc)) {
    DWORD error = GetLastError();
    // A class that is already registered counts as success, so the function can be called again.
    if (error != ERROR_CLASS_ALREADY_EXISTS) {
      mb::internal("console_window::register_class", 1, static_cast<int>(error));
      return ERROR_WINDOWS_API | static_cast<int>(error);
    }
  }
  // Set after the class exists, because open cannot create a window without it.
  console::set_window_host(&host);
  return 0;
}

int console_window::unregister_class() {
  // The host goes first, so the console is not left with an open function whose class is gone.
  console::set_window_host(nullptr);
  UnregisterClassA("console_window", nullptr);
  return 0;
}

HWND console_window::open(int index, const char* title, const char* parameters) {
  static int default_columns = 0, default_rows = 0;
  if (!default_columns) default_columns = 80, default_rows = 24;
  // The defaults go in first and stay when the parameters name no Width or Height. Both are
  // counted in characters and lines, not pixels.
  int width_in_columns = default_columns, height_in_rows = default_rows;
  xString::get_parameter_value(parameters, "Width", &width_in_columns, ";");
  xString::get_parameter_value(parameters, "Height", &height_in_rows, ";");
  int scroll = 1;
  char word[64];
  // Accepts a true or false word, or else a number. The value affects the height below; the window
  // style has both scroll bars either way.
  if (xString::get_parameter_value(parameters, "Scroll", word, sizeof word, ";") == 0) {
    if (xString::is_true(word)) scroll = 1;
    else if (xString::is_false(word)) scroll = 0;
    else scroll = std::atoi(word);
  }
  if (!title || !*title) title = "Console";

  // A window object that is not yet a window measures the font.
  console_window probe;
  char face[128] = "";
  int size = 0;
  read_font(parameters, face, &size);
  // The caller gets just a null handle, so the low 16 bits of the failure are left where
  // GetLastError finds them.
  if (int result = probe.set_up_fonts(face, size); result < 0) {
    SetLastError(static_cast<DWORD>(result) & 0xFFFF);
    return nullptr;
  }
  int frame_x = GetSystemMetrics(SM_CXFRAME), frame_y = GetSystemMetrics(SM_CYFRAME);
  int caption = GetSystemMetrics(SM_CYCAPTION);
  // The client area is turned into an outer size by adding borders, caption and scroll bars. 80
  // columns of 8 pixels need 640 pixels before those additions.
  int width = width_in_columns * probe.character_width + 2 * frame_x + GetSystemMetrics(SM_CXVSCROLL);
  int height = height_in_rows * probe.line_height + caption + 2 * frame_y + (scroll ? GetSystemMetrics(SM_CYHSCROLL) : 0);

  // Centred on the frame, then cascaded by the slot index.
  HWND frame = support::app()->hwFrame;
  // The whole screen is the area to centre on when there is no usable frame window.
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (frame && IsWindow(frame)) GetWindowRect(frame, &area);
  // Each slot moves one caption height right and down, so the title of the window beneath stays
  // visible. With a caption of 23 pixels, slot 2 is shifted by 46.
  int x = area.left + (area.right - area.left - width) / 2 + index * caption;
  int y = area.top + (area.bottom - area.top - height) / 2 + index * caption;
  // The parameters travel as the creation data and are read again in create_window. WM_CREATE is
  // handled before this call returns, so the text need not live longer for it.
  return CreateWindowExA(0, "console_window", title, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_VSCROLL | WS_HSCROLL,
                         x, y, width, height, frame, nullptr, support::app()->hAppInst,
                         const_cast<char*>(parameters));
}

mapped_data* console_window::text_of(HWND window) {
  if (!IsWindow(window)) return nullptr;
  // The window may belong to another class, so the object it answers with is validated and its
  // class name compared before the downcast. The returned text still belongs to the window.
  auto* object = reinterpret_cast<wfc*>(SendMessageA(window, console::WM_CLASS_QUERY, 0, 0));
  if (!wfc::is_valid_class(object) || std::strcmp(object->derived_class_name, "console_window") != 0) return nullptr;
  return static_cast<console_window*>(object)->text;
}

void* console_window::get_window_class_pointer() { return static_cast<wfc*>(this); }

LRESULT console_window::private_message(wm_packet_s* packet, int* code) {
  // Every message other than the console write goes on to the base class. A failed write reports
  // its code both through the pointer and as the result.
  if (packet->message != WM_CONSOLE_WRITE) return wfc::private_message(packet, code);
  int result = write(reinterpret_cast<const char*>(packet->lparam));
  if (result < 0) {
    *code = result;
    return result;
  }
  return 0x20000000;
}

int console_window::create_window(CREATESTRUCTA* create) {
  const char* parameters = create ? static_cast<const char*>(create->lpCreateParams) : nullptr;
  // A pointer that cannot be read as a string is treated as absent, and the window then opens with
  // its default colours and font.
  if (parameters && xString::is_bad_string_pointer(parameters, 0)) parameters = nullptr;
  if (parameters) {
    read_color(parameters, "Color", &text_color);
    read_color(parameters, "Background", &background_color);
    read_font(parameters, font_name, &font_size);
  }
  if (int result = text->map_new(0, 0, 0); result < 0) return result;
  text->insert_line(0, "");
  // Passes the member itself as the name, which set_up_fonts recognises and does not copy. If the
  // fonts fail here, line_height stays 0 and paint_client stops after the background.
  set_up_fonts(font_name, font_size);
  SendMessageA(support::app()->hwFrame, WM_MESSAGE_HANDLE_ADD, 0, reinterpret_cast<LPARAM>(hwnd));
  return 0;
}

LRESULT console_window::destroy_class_message(wm_packet_s* packet) {
  SendMessageA(support::app()->hwFrame, WM_MESSAGE_HANDLE_DELETE, 0, reinterpret_cast<LPARAM>(packet->hwnd));
  normal_font.cleanup();
  bold_font.cleanup();
  console::window_destroyed(packet->hwnd);
  // The pointer is cleared before the object is deleted because the window still receives messages
  // afterwards, WM_NCDESTROY among them, and procedure would otherwise use freed memory. No member
  // may be touched after the delete.
  SetWindowLongPtrA(packet->hwnd, GWLP_USERDATA, 0);
  delete this;
  return 0;
}

// A size of -1 releases the fonts and creates none, 0 keeps the present size, and other values are
// raised to the minimum if below it. An empty or null name selects DEFAULT_FACE.
int console_window::set_up_fonts(const char* name, int size) {
  normal_font.cleanup();
  bold_font.cleanup();
  if (size == -1) return 0;
  // Copying font_name onto itself would make snprintf read and write the same memory, which is
  // undefined, so that case is left out.
  if (name != font_name) std::snprintf(font_name, sizeof font_name, "%s", name ? name : "");
  if (size != 0) font_size = size;
  if (font_size < MINIMUM_FONT_SIZE) font_size = MINIMUM_FONT_SIZE;
  LOGFONTA description{};
  // A negative height asks Windows for a character height instead of a cell height. A font_size of
  // 100 would give 2 - 17 = -15.
  description.lfHeight = 2 - font_size * 17 / 100;
  description.lfWeight = FW_NORMAL;
  description.lfPitchAndFamily = FIXED_PITCH;
  xString::copy_and_truncate(font_name[0] ? font_name : DEFAULT_FACE, description.lfFaceName, LF_FACESIZE);
  if (int result = normal_font.create_font(&description); result < 0) {
    mb::internal("console_window::set_up_fonts", 1, result);
    return result | ERROR_WINDOWS_API;
  }
  // The bold font differs in weight alone, so it keeps the same face and height and can share the
  // grid measured from the normal font.
  description.lfWeight = FW_BOLD;
  if (int result = bold_font.create_font(&description); result < 0) {
    mb::internal("console_window::set_up_fonts", 2, result);
    return result | ERROR_WINDOWS_API;
  }
  // The screen's device context is used because the measuring object in open has no window. The
  // old font is selected back before the context is released.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, normal_font.get_hfont());
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  text_height = metrics.tmHeight;
  line_height = metrics.tmHeight + metrics.tmInternalLeading;
  character_width = metrics.tmAveCharWidth;
  // Counts whole lines only: 480 pixels with lines of 18 give 26. The tests avoid dividing by zero
  // metrics.
  rows = line_height > 0 ? client_height / line_height : 0;
  columns = character_width > 0 ? static_cast<uint32_t>(client_width / character_width) : 0;
  return 0;
}

int console_window::read_current_line() {
  // The buffers are allocated at full size on first use, about 1 MB of text and four times that in
  // attributes, and then kept. On failure both are emptied so that the next call tries again.
  if (line_text_.empty()) {
    try {
      line_text_.resize(LINE_LIMIT + 1);
      line_attributes_.resize(LINE_LIMIT + 1);
    } catch (const std::bad_alloc&) {
      line_text_.clear();
      line_attributes_.clear();
      return ERROR_MEMORY;
    }
  }
  // Clears just the part the previous line used and its terminator, not the whole million places.
  // This relies on line_length_ covering everything written to the buffers, which write ensures as
  // it advances.
  std::fill(line_text_.begin(), line_text_.begin() + line_length_ + 1, 0);
  std::fill(line_attributes_.begin(), line_attributes_.begin() + line_length_ + 1, 0);
  line_length_ = 0;
  int length = 0;
  // If the line cannot be read it is treated as empty, since the length was set to 0 beforehand.
  if (text->read_line(current_line, line_text_.data(), line_attributes_.data(), &length) >= 0)
    line_length_ = std::clamp(length, 0, LINE_LIMIT);
  return 0;
}

int console_window::write_current_line() {
  return text->write_line(current_line, line_text_.data(), line_attributes_.data(), static_cast<uint32_t>(line_length_));
}

void console_window::keep_current_line_visible() {
  // At least one line counts as visible, because rows is 0 when the window is lower than a line.
  int visible = std::max(rows, 1);
  if (current_line >= vscroll_position + visible) {
    vscroll_position = current_line - visible + 1;
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(text->get_total_lines() - 1, 0),
                    static_cast<UINT>(visible), vscroll_position, 0};
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
  }
  // The horizontal range grows with the longest line written and does not shrink. The position is
  // left out of the flags, so the view stays where it is.
  if (line_length_ > widest_line) {
    widest_line = line_length_;
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, widest_line, columns, 0, 0};
    SetScrollInfo(hwnd, SB_HORZ, &info, TRUE);
  }
}

// Line and column persist between calls, so a text without a line end is continued by the next
// one. The current line is edited in the buffers and goes back to the text object when it is left
// or the call ends.
int console_window::write(const char* written) {
  if (!written) return ERROR_PARAMETER;
  if (int result = read_current_line(); result < 0) return result;
  for (const char* p = written; *p; ++p) {
    auto c = static_cast<unsigned char>(*p);
    // Moves back without erasing; the next character replaces the one there.
    if (c == '\b') {
      if (column > 0) --column;
    } else if (c == '\n' || c == '\v' || c == '\f') {
      // The old line must be stored before current_line moves, since write_current_line uses it as
      // the target. A new line is inserted only past the end; an existing one is read back and
      // overwritten in place.
      write_current_line();
      ++current_line;
      column = 0;
      if (current_line >= text->get_total_lines()) text->insert_line(current_line, "");
      read_current_line();
    } else if (c == '\r') {
      // Stays on the same line and keeps its length, so "ab\rc" ends as "cb".
      column = 0;
    } else if (c >= 32 && column < LINE_LIMIT) {
      line_text_[column] = static_cast<char>(c);
      line_attributes_[column] = attribute;
      if (++column > line_length_) line_length_ = column;
    }
  }
  // Painting reads from the text object, not from these buffers, so an unfinished line must be
  // stored before the window is updated.
  write_current_line();
  keep_current_line_visible();
  update_window(static_cast<int>(update_mode));
  return 0;
}

int console_window::paint_client(gdi_object* gdi) {
  // Bits 24-31 set are the palette's mark for "no colour", so black is used. The member itself is
  // changed, not just this painting.
  if (background_color == 0xFF000000u) background_color = 0;
  HBRUSH background = CreateSolidBrush(background_color);
  RECT all{0, 0, client_width, client_height};
  gdi->fill_rect(&all, background);
  DeleteObject(background);
  if (line_height <= 0 || !text) return 0;
  HDC dc = gdi->hdc;
  // Characters are drawn without a background of their own, so the fill above shows between them.
  int old_mode = SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old_font = SelectObject(dc, normal_font.get_hfont());
  std::vector<char> line;
  std::vector<uint32_t> attributes;
  int first_line = vscroll_position, first_column = hscroll_position;
  // One line more than the whole rows is included, so a line partly visible at the bottom is
  // painted. With no lines the limit is -1 and the loop does not run.
  int last_line = std::min(first_line + rows, text->get_total_lines() - 1);
  for (int at = first_line; at <= last_line; ++at) {
    int length = 0, size = 0;
    // The size is asked first so that both buffers can hold the line and a terminator. A line that
    // cannot be read leaves its row blank.
    if (text->get_native_data_size(at, &size, nullptr) < 0) continue;
    line.assign(static_cast<size_t>(size) + 1, 0);
    attributes.assign(static_cast<size_t>(size) + 1, 0);
    if (text->read_line(at, line.data(), attributes.data(), &length) < 0) continue;
    length = std::min(length, size);
    // One extra column covers a character cut by the right edge. A line that ends left of the
    // scrolled view gives an end at or below the start and draws nothing.
    int end = std::min<int>(length, first_column + static_cast<int>(columns) + 1);
    int y = 1 + line_height * (at - first_line);
    for (int start = first_column; start < end;) {
      // Neighbours with equal attributes are drawn in one call: attributes 0, 0, 0x20, 0x20 make
      // two runs, the second in bold.
      int stop = start + 1;
      while (stop < end && attributes[stop] == attributes[start]) ++stop;
      uint32_t a = attributes[start];
      SelectObject(dc, (a & 0x20) ? bold_font.get_hfont() : normal_font.get_hfont());
      // Low five bits of 0 mean the window's text colour. Otherwise the low four choose from the
      // table, so 0x10 is how an attribute asks for black, and 0x0C gives 0x0000FF, red.
      SetTextColor(dc, (a & 0x1F) == 0 ? text_color : attribute_colors[a & 0x0F]);
      TextOutA(dc, character_width * (start - first_column) + 1, y, line.data() + start, stop - start);
      start = stop;
    }
  }
  // The previous font goes back because GDI does not delete a font while it is selected, which
  // would defeat a later cleanup of the two fonts.
  SelectObject(dc, old_font);
  SetBkMode(dc, old_mode);
  return 0;
}
