// The window side of the toolkit back end: every shown top-level layer window
// has a toolkit window that paints the layer window's drawing surface, and
// the mouse, keys, close requests and resizes it receives go back to the
// layer as its messages. Toolkit windows live on the application's thread;
// changes made on other threads reach them through its event queue.
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QIcon>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QThread>
#include <QUrl>

#include <string>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "Platform/win/cursor_shapes.h"
#include "Platform/win/input.h"
#include "Platform/win/qt/qt_windows.h"
#include "Platform/win/win_defs.h"

namespace qvxwin {

namespace {

using namespace win;

enum : int { sync_state = 1, repaint = 2 };

class window_side;

// Sets a flag for the time a handler runs, so that windows retired meanwhile
// are deleted only once no handler is on the stack.
struct handler_scope {
  explicit handler_scope(int& depth) : depth(depth) { ++depth; }
  ~handler_scope() { --depth; }
  int& depth;
};

LPARAM point_lparam(int x, int y) {
  return static_cast<LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(x))) |
                             (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}

WPARAM mouse_keys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM keys = 0;
  if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
  if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (buttons & Qt::XButton1) keys |= MK_XBUTTON1;
  if (buttons & Qt::XButton2) keys |= MK_XBUTTON2;
  if (modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

// The virtual key of a toolkit key, 0 for none. Shifted symbols give the key
// they are typed on (a US layout), as Windows reports keys, not characters.
int virtual_key(const QKeyEvent& event, bool* extended) {
  int key = event.key();
  bool keypad = event.modifiers() & Qt::KeypadModifier;
  *extended = false;
  if (keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + (key - Qt::Key_0);
    switch (key) {
      case Qt::Key_Asterisk: return 0x6A;  // VK_MULTIPLY
      case Qt::Key_Plus: return 0x6B;      // VK_ADD
      case Qt::Key_Minus: return 0x6D;     // VK_SUBTRACT
      case Qt::Key_Period: case Qt::Key_Comma: return 0x6E;  // VK_DECIMAL
      case Qt::Key_Slash: *extended = true; return 0x6F;     // VK_DIVIDE
      case Qt::Key_Enter: *extended = true; return VK_RETURN;
      default: break;  // the navigation keys of the keypad, below, not extended
    }
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  quint32 keysym = event.nativeVirtualKey();
  switch (key) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_Print: return 0x2C;
    case Qt::Key_CapsLock: return 0x14;
    case Qt::Key_NumLock: *extended = true; return 0x90;
    case Qt::Key_ScrollLock: return 0x91;
    case Qt::Key_Menu: *extended = true; return 0x5D;
    case Qt::Key_Meta: case Qt::Key_Super_L: *extended = true; return 0x5B;
    case Qt::Key_Super_R: *extended = true; return 0x5C;
    case Qt::Key_Shift: return keysym == 0xFFE2 ? VK_RSHIFT : VK_LSHIFT;
    case Qt::Key_Control: *extended = keysym == 0xFFE4; return keysym == 0xFFE4 ? VK_RCONTROL : VK_LCONTROL;
    case Qt::Key_Alt: *extended = keysym == 0xFFEA; return keysym == 0xFFEA ? VK_RMENU : VK_LMENU;
    case Qt::Key_AltGr: *extended = true; return VK_RMENU;
    default: break;
  }
  int navigation = 0;
  switch (key) {
    case Qt::Key_Insert: navigation = VK_INSERT; break;
    case Qt::Key_Delete: navigation = VK_DELETE; break;
    case Qt::Key_Home: navigation = VK_HOME; break;
    case Qt::Key_End: navigation = VK_END; break;
    case Qt::Key_PageUp: navigation = VK_PRIOR; break;
    case Qt::Key_PageDown: navigation = VK_NEXT; break;
    case Qt::Key_Left: navigation = VK_LEFT; break;
    case Qt::Key_Up: navigation = VK_UP; break;
    case Qt::Key_Right: navigation = VK_RIGHT; break;
    case Qt::Key_Down: navigation = VK_DOWN; break;
    case Qt::Key_Clear: return 0x0C;
    default: break;
  }
  if (navigation) {
    *extended = !keypad;
    return navigation;
  }
  switch (key) {
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 0xBA;
    case Qt::Key_Equal: case Qt::Key_Plus: return 0xBB;
    case Qt::Key_Comma: case Qt::Key_Less: return 0xBC;
    case Qt::Key_Minus: case Qt::Key_Underscore: return 0xBD;
    case Qt::Key_Period: case Qt::Key_Greater: return 0xBE;
    case Qt::Key_Slash: case Qt::Key_Question: return 0xBF;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return 0xC0;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 0xDB;
    case Qt::Key_Backslash: case Qt::Key_Bar: return 0xDC;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 0xDD;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return 0xDE;
    default: return 0;
  }
}

// The text a key-down types, for TranslateMessage; false leaves it to the
// layer's own key table (the toolkit gave none). The text is empty where
// Windows types nothing although the toolkit has text.
bool typed_text(const QKeyEvent& event, int vk, QString* text) {
  *text = event.text();
  if (text->isEmpty()) return false;
  // Delete types nothing; Alt with keypad digits makes one character when
  // Alt goes up, not one per digit.
  bool alt_keypad = vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9 && (event.modifiers() & Qt::AltModifier);
  if (vk == VK_DELETE || alt_keypad) text->clear();
  return true;
}

// The toolkit's pointer for a stock cursor shape; none hides the pointer.
Qt::CursorShape toolkit_cursor(uintptr_t shape) {
  switch (shape) {
    case 0: return Qt::BlankCursor;
    case IDC_IBEAM: return Qt::IBeamCursor;
    case IDC_WAIT: return Qt::WaitCursor;
    case IDC_CROSS: return Qt::CrossCursor;
    case IDC_SIZEALL: return Qt::SizeAllCursor;
    case IDC_SIZENWSE: return Qt::SizeFDiagCursor;
    case IDC_SIZENESW: return Qt::SizeBDiagCursor;
    case IDC_SIZEWE: return Qt::SizeHorCursor;
    case IDC_SIZENS: return Qt::SizeVerCursor;
    case IDC_NO: return Qt::ForbiddenCursor;
    case IDC_HAND: return Qt::PointingHandCursor;
    case IDC_APPSTARTING: return Qt::BusyCursor;
    case IDC_HELP: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
  }
}

// The plain key a sided modifier is reported as in key messages.
int reported_key(int vk) {
  switch (vk) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    default: return vk;
  }
}

class layer_window : public QWidget {
 public:
  layer_window(window_side& side, HWND hwnd, Qt::WindowFlags flags) : QWidget(nullptr, flags), side(side), hwnd(hwnd) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Files dragged from other programs come as URI lists; the layer decides
    // which window takes them.
    setAcceptDrops(true);
    setProperty("qvxwin_hwnd", QVariant::fromValue(static_cast<qulonglong>(reinterpret_cast<uintptr_t>(hwnd))));
  }
  ~layer_window() override;

  // Brings the toolkit window in line with the layer window.
  void follow(const window_view& view);
  void retire() {
    hwnd = nullptr;
    hide();
  }
  bool live() const { return hwnd != nullptr; }
  // Shows the layer's cursor while the pointer is over this window: a
  // stock shape, or a module's own picture.
  void wear_cursor(uintptr_t shape);
  // Shows the layer window's icons as the toolkit window's.
  void wear_icons(HICON big, HICON small);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override { mouse(event, true); }
  void mouseReleaseEvent(QMouseEvent* event) override { mouse(event, false); }
  // The layer tells double clicks from its own click times, on presses.
  void mouseDoubleClickEvent(QMouseEvent*) override {}
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override { key(event, true); }
  void keyReleaseEvent(QKeyEvent* event) override { key(event, false); }
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
  }
  void dropEvent(QDropEvent* event) override;
  void changeEvent(QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  // Tab is a key for the layer window, not a move between toolkit widgets.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  void mouse(QMouseEvent* event, bool down);
  void key(QKeyEvent* event, bool down);
  void placed_by_user();

  window_side& side;
  HWND hwnd;
  uintptr_t worn_picture = 0;  // the module cursor shape worn, 0 for a stock one
  HICON shown_icons[2] = {nullptr, nullptr};  // the big and small icons worn
  // Sizes and places asked of the toolkit whose events have not come back.
  std::deque<QSize> asked_sizes;
  std::deque<QPoint> asked_places;
};

class window_side : public window_backend {
 public:
  explicit window_side(const layer_calls* layer) : layer(*layer) {}

  void window_created(HWND hwnd) override { note(hwnd, sync_state); }
  void window_destroyed(HWND hwnd) override { note(hwnd, sync_state); }
  void window_changed(HWND hwnd) override { note(hwnd, sync_state); }
  void window_invalidated(HWND hwnd) override { note(hwnd, repaint); }
  void surface_changed(HWND top_level) override { note(top_level, repaint); }
  void request_attention(HWND top_level) override {
    if (!QCoreApplication::instance()) return;
    auto alert = [this, top_level] {
      auto found = windows.find(top_level);
      if (found != windows.end()) QApplication::alert(found->second);
    };
    if (toolkit_thread())
      alert();
    else
      QMetaObject::invokeMethod(QCoreApplication::instance(), alert, Qt::QueuedConnection);
  }
  bool beep() override {
    if (!QCoreApplication::instance()) return false;
    // Offscreen there is nobody to hear it: the beep is taken and silent.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return true;
    if (toolkit_thread())
      QApplication::beep();
    else
      QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QApplication::beep(); }, Qt::QueuedConnection);
    return true;
  }
  int desktop_modifiers() override {
    if (!QCoreApplication::instance()) ensure_application();
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return -1;
    // Asks the window system now, not the last event's modifiers.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    int bits = 0;
    if (held & Qt::ShiftModifier) bits |= desktop_shift;
    if (held & Qt::ControlModifier) bits |= desktop_control;
    if (held & Qt::AltModifier) bits |= desktop_alt;
    return bits;
  }
  bool grab(HWND top_level, std::vector<uint32_t>* pixels, int* width, int* height) override {
    if (!QCoreApplication::instance() || !toolkit_thread()) return false;
    flush();  // changes other threads made
    apply(top_level, sync_state | repaint);
    auto found = windows.find(top_level);
    if (found == windows.end() || !found->second->isVisible()) return false;
    layer_window* window = found->second;
    QImage image = window->grab().toImage();
    // One pixel per layer pixel, whatever the screen's scale.
    if (image.size() != window->size()) image = image.scaled(window->size());
    image = image.convertToFormat(QImage::Format_ARGB32);
    *width = image.width();
    *height = image.height();
    pixels->resize(static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
      std::copy(row, row + image.width(), pixels->data() + static_cast<size_t>(y) * image.width());
    }
    return true;
  }
  void cursor_changed(uintptr_t shape) override {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;  // nothing is shown yet
    if (toolkit_thread()) return apply_cursor(shape);
    QMetaObject::invokeMethod(app, [this, shape] { apply_cursor(shape); }, Qt::QueuedConnection);
  }

  // The pointer is over `window` now (null: over none of ours). A retired
  // window, whose events may still be queued, is none of ours.
  void pointer_over(layer_window* window) {
    if (window && !window->live()) window = nullptr;
    pointer = window;
    if (window) window->wear_cursor(shape);
  }

  bool toolkit_thread() override {
    QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
  }

  void pump() override {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (depth == 0) retired.clear();
  }

  const layer_calls& layer;
  int depth = 0;  // handlers of toolkit windows now running
  layer_window* pointer = nullptr;  // the window under the pointer
  uintptr_t shape = IDC_ARROW;      // the layer's cursor

  // Mouse buttons went down here last (for double clicks).
  struct last_press {
    HWND target = nullptr;
    UINT message = 0;
    int button = 0;
    QPoint at;
    std::chrono::steady_clock::time_point when;
  } press;

 private:
  // Applies a change now on the toolkit's thread; from any other thread it
  // is kept and applied there, one queued call for any number of changes.
  void note(HWND hwnd, int what) {
    if (!QCoreApplication::instance()) ensure_application();
    if (toolkit_thread()) {
      apply(hwnd, what);
      return;
    }
    std::lock_guard guard(pending_lock);
    pending[hwnd] |= what;
    if (flush_queued) return;
    flush_queued = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { flush(); }, Qt::QueuedConnection);
  }

  void flush() {
    std::map<HWND, int> taken;
    {
      std::lock_guard guard(pending_lock);
      taken.swap(pending);
      flush_queued = false;
    }
    for (auto& [hwnd, what] : taken) apply(hwnd, what);
  }

  void apply(HWND hwnd, int what) {
    auto found = windows.find(hwnd);
    window_view view;
    bool exists = layer.describe(hwnd, &view);
    if (!exists || !view.shown_top_level) {
      if (found == windows.end()) return;
      if (!exists) {
        if (pointer == found->second) pointer = nullptr;
        found->second->retire();
        retired.emplace_back(found->second);
        windows.erase(found);
      } else {
        found->second->hide();
      }
      return;
    }
    if (found == windows.end()) {
      // Pop-ups without a caption (menus, drop-down lists) sit where the
      // layer puts them, with no frame of the window manager's.
      bool bare = (view.style & WS_POPUP) && (view.style & WS_CAPTION) != WS_CAPTION;
      Qt::WindowFlags flags = bare ? (Qt::ToolTip | Qt::FramelessWindowHint) : Qt::Window;
      found = windows.emplace(hwnd, new layer_window(*this, hwnd, flags)).first;
    }
    layer_window* window = found->second;
    if (what & sync_state) window->follow(view);
    if (what & repaint) window->update();
  }

  void apply_cursor(uintptr_t new_shape) {
    shape = new_shape;
    if (pointer) pointer->wear_cursor(shape);
  }

  std::mutex pending_lock;
  std::map<HWND, int> pending;
  bool flush_queued = false;
  std::map<HWND, layer_window*> windows;
  std::vector<std::unique_ptr<layer_window>> retired;
};

// The side never keeps a window it no longer has as the one under the
// pointer, whatever events reached the window before it went.
void layer_window::wear_cursor(uintptr_t shape) {
  const uint32_t* argb = nullptr;
  int width = 0, height = 0;
  POINT hot{0, 0};
  if (side.layer.cursor_pixels && side.layer.cursor_pixels(shape, &argb, &width, &height, &hot)) {
    if (worn_picture == shape) return;
    QImage picture(reinterpret_cast<const uchar*>(argb), width, height, width * 4, QImage::Format_ARGB32);
    setCursor(QCursor(QPixmap::fromImage(picture.copy()), hot.x, hot.y));
    worn_picture = shape;
    return;
  }
  worn_picture = 0;
  Qt::CursorShape wanted = toolkit_cursor(shape);
  if (cursor().shape() != wanted) setCursor(wanted);
}

// The window's icons go to the desktop as one icon of two sizes (the
// window manager's _NET_WM_ICON); a stale handle adds nothing.
void layer_window::wear_icons(HICON big, HICON small) {
  shown_icons[0] = big;
  shown_icons[1] = small;
  QIcon icon;
  for (HICON each : {big, small}) {
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    if (!each || !side.layer.icon_pixels || !side.layer.icon_pixels(each, &argb, &width, &height)) continue;
    if (width <= 0 || height <= 0 || argb.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) continue;
    QImage picture(reinterpret_cast<const uchar*>(argb.data()), width, height, width * 4, QImage::Format_ARGB32);
    icon.addPixmap(QPixmap::fromImage(picture.copy()));
  }
  setWindowIcon(icon);
}

layer_window::~layer_window() {
  if (side.pointer == this) side.pointer = nullptr;
}

void layer_window::follow(const window_view& view) {
  QString title = QString::fromLatin1(view.title);
  if (windowTitle() != title) setWindowTitle(title);
  if (isEnabled() != view.enabled) setEnabled(view.enabled);
  QRect wanted(view.rect.left, view.rect.top, std::max<int>(view.rect.right - view.rect.left, 1),
               std::max<int>(view.rect.bottom - view.rect.top, 1));
  if (geometry() != wanted) {
    if (size() != wanted.size()) asked_sizes.push_back(wanted.size());
    if (pos() != wanted.topLeft()) asked_places.push_back(wanted.topLeft());
    while (asked_sizes.size() > 16) asked_sizes.pop_front();
    while (asked_places.size() > 16) asked_places.pop_front();
    setGeometry(wanted);
  }
  // Topmost and no-activate windows carry the toolkit's hints; changing a
  // hint hides the window, so it is shown again below.
  const bool topmost = (view.ex_style & WS_EX_TOPMOST) != 0;
  if (topmost != windowFlags().testFlag(Qt::WindowStaysOnTopHint)) setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
  const bool no_activate = (view.ex_style & WS_EX_NOACTIVATE) != 0;
  if (no_activate != windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, no_activate);
    setAttribute(Qt::WA_ShowWithoutActivating, no_activate);
  }
  const qreal opacity = view.alpha / 255.0;
  if (windowOpacity() != opacity) setWindowOpacity(opacity);
  if (view.big_icon != shown_icons[0] || view.small_icon != shown_icons[1]) wear_icons(view.big_icon, view.small_icon);
  if (!isVisible()) show();
}

void layer_window::paintEvent(QPaintEvent* event) {
  handler_scope scope(side.depth);
  QPainter painter(this);
  QRect area = event->rect();
  struct context {
    QPainter* painter;
    QRect area;
    bool drawn;
  } c{&painter, area, false};
  if (hwnd)
    side.layer.read_surface(
        hwnd,
        [](void* data, const uint32_t* pixels, int width, int height) {
          auto* c = static_cast<context*>(data);
          QImage image(reinterpret_cast<const uchar*>(pixels), width, height, width * 4, QImage::Format_RGB32);
          QRect part = c->area.intersected(image.rect());
          if (!part.isEmpty()) c->painter->drawImage(part.topLeft(), image, part);
          // What the surface does not cover yet stays white, as a new surface is.
          QRegion rest = QRegion(c->area).subtracted(QRegion(image.rect()));
          for (const QRect& r : rest) c->painter->fillRect(r, Qt::white);
          c->drawn = true;
        },
        &c);
  if (!c.drawn) painter.fillRect(area, Qt::white);
}

void layer_window::mouse(QMouseEvent* event, bool down) {
  handler_scope scope(side.depth);
  if (!hwnd) return;
  UINT base;
  int vk;
  WPARAM which = 0;  // the X button, in the high word
  switch (event->button()) {
    case Qt::LeftButton: base = WM_LBUTTONDOWN; vk = VK_LBUTTON; break;
    case Qt::RightButton: base = WM_RBUTTONDOWN; vk = VK_RBUTTON; break;
    case Qt::MiddleButton: base = WM_MBUTTONDOWN; vk = VK_MBUTTON; break;
    case Qt::XButton1: base = WM_XBUTTONDOWN; vk = VK_XBUTTON1; which = XBUTTON1; break;
    case Qt::XButton2: base = WM_XBUTTONDOWN; vk = VK_XBUTTON2; which = XBUTTON2; break;
    default: return;
  }
  side.pointer_over(this);
  side.layer.set_key_state(vk, down);
  QPoint global = mapToGlobal(event->position().toPoint());
  side.layer.set_cursor_position(global.x(), global.y());
  POINT at{event->position().toPoint().x(), event->position().toPoint().y()};
  UINT class_style = 0;
  HWND target = side.layer.mouse_target(hwnd, &at, &class_style);
  if (!target) return;
  UINT message = down ? base : base + 1;
  if (down) {
    // A second press of the same button on the same window, soon and near,
    // is a double click for windows whose class asks for them.
    auto now = std::chrono::steady_clock::now();
    auto& last = side.press;
    bool second = last.target == target && last.message == base && last.button == vk &&
                  now - last.when <= std::chrono::milliseconds(500) && std::abs(global.x() - last.at.x()) <= 2 &&
                  std::abs(global.y() - last.at.y()) <= 2;
    if (second && (class_style & CS_DBLCLKS)) {
      message = base + 2;
      last = {};
    } else {
      last = {target, base, vk, global, now};
    }
  }
  WPARAM wparam = mouse_keys(event->buttons(), event->modifiers()) | (which << 16);
  side.layer.post_input(target, message, wparam, point_lparam(at.x, at.y), input_mouse);
}

void layer_window::mouseMoveEvent(QMouseEvent* event) {
  handler_scope scope(side.depth);
  if (!hwnd) return;
  QPoint global = mapToGlobal(event->position().toPoint());
  side.layer.set_cursor_position(global.x(), global.y());
  POINT at{event->position().toPoint().x(), event->position().toPoint().y()};
  side.pointer_over(this);
  if (HWND target = side.layer.mouse_target(hwnd, &at, nullptr))
    side.layer.post_input(target, WM_MOUSEMOVE, mouse_keys(event->buttons(), event->modifiers()),
                          point_lparam(at.x, at.y), input_mouse);
}

void layer_window::wheelEvent(QWheelEvent* event) {
  handler_scope scope(side.depth);
  if (!hwnd) return;
  QPoint global = event->globalPosition().toPoint();
  int delta = event->angleDelta().y();
  UINT message = WM_MOUSEWHEEL;
  if (delta == 0) {
    delta = event->angleDelta().x();
    message = WM_MOUSEHWHEEL;
  }
  if (delta == 0) return;
  HWND target = side.layer.key_target(hwnd);
  if (!target) return;
  WPARAM keys = mouse_keys(event->buttons(), event->modifiers());
  WPARAM wparam = (keys & 0xFFFF) | (static_cast<WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16);
  side.layer.post(target, message, wparam, point_lparam(global.x(), global.y()));
}

void layer_window::key(QKeyEvent* event, bool down) {
  handler_scope scope(side.depth);
  if (!hwnd) return;
  bool extended = false;
  int vk = virtual_key(*event, &extended);
  // Keys of other layouts type their text under VK_PACKET, the key Windows
  // gives characters that no key of its own stands for.
  if (vk == 0 && !event->text().isEmpty()) vk = VK_PACKET;
  if (vk == 0) return;
  // Auto-repeat sends ups between downs: only the downs are kept.
  if (!down && event->isAutoRepeat()) return;
  side.layer.set_key_state(vk, down);
  int reported = reported_key(vk);
  bool alt = (event->modifiers() & Qt::AltModifier) || reported == VK_MENU;
  bool control = event->modifiers() & Qt::ControlModifier;
  if (reported == VK_MENU && !down) alt = true;
  bool system = (alt && !control) || reported == VK_F10;  // F10 opens the menu bar
  UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  quint32 native = event->nativeScanCode();
  LPARAM lparam = 1;
  if (native >= 8 && native < 8 + 0x80) lparam |= static_cast<LPARAM>((native - 8) & 0xFF) << 16;
  if (extended) lparam |= LPARAM{1} << 24;
  if (alt && !control) lparam |= LPARAM{1} << 29;
  if (!down || event->isAutoRepeat()) lparam |= LPARAM{1} << 30;
  if (!down) lparam |= LPARAM{1} << 31;
  HWND target = side.layer.key_target(hwnd);
  if (!target) return;
  QString text;
  if (down && typed_text(*event, vk, &text))
    side.layer.post_key(target, message, static_cast<WPARAM>(reported), lparam,
                        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int>(text.size()));
  else
    side.layer.post(target, message, static_cast<WPARAM>(reported), lparam);
}

// Text an input method commits arrives as characters, one WM_CHAR per UTF-16
// unit, without key messages.
void layer_window::inputMethodEvent(QInputMethodEvent* event) {
  handler_scope scope(side.depth);
  event->accept();
  if (!hwnd || event->commitString().isEmpty()) return;
  HWND target = side.layer.key_target(hwnd);
  if (!target) return;
  for (QChar unit : event->commitString()) side.layer.post(target, WM_CHAR, unit.unicode(), 1);
}

QVariant layer_window::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImEnabled) return true;
  return QWidget::inputMethodQuery(query);
}

void layer_window::dropEvent(QDropEvent* event) {
  handler_scope scope(side.depth);
  if (!hwnd || !side.layer.drop_files) return;
  std::string list;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) list += url.toString(QUrl::FullyEncoded).toStdString() + "\r\n";
  if (list.empty()) return;
  POINT at{event->position().toPoint().x(), event->position().toPoint().y()};
  HWND target = side.layer.mouse_target(hwnd, &at, nullptr);
  if (target && side.layer.drop_files(target, at, list.c_str())) event->acceptProposedAction();
}

void layer_window::closeEvent(QCloseEvent* event) {
  handler_scope scope(side.depth);
  // The layer window decides: it is destroyed when its procedure lets WM_CLOSE
  // reach the default procedure.
  event->ignore();
  if (hwnd) side.layer.post(hwnd, WM_CLOSE, 0, 0);
}

// The window manager's activation: the layer window becomes the active one
// of its thread (and takes the focus), or stops being it. Its minimising,
// maximising and restoring reach the layer window as WM_SIZE kinds.
void layer_window::changeEvent(QEvent* event) {
  handler_scope scope(side.depth);
  QWidget::changeEvent(event);
  if (!hwnd) return;
  if (event->type() == QEvent::ActivationChange)
    side.layer.post_input(hwnd, WM_NULL, 0, 0, isActiveWindow() ? input_activate : input_deactivate);
  if (event->type() == QEvent::WindowStateChange) {
    WPARAM state = isMinimized() ? SIZE_MINIMIZED : isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
    side.layer.post_input(hwnd, WM_NULL, state, 0, input_state);
  }
}

void layer_window::enterEvent(QEnterEvent* event) {
  handler_scope scope(side.depth);
  QWidget::enterEvent(event);
  side.pointer_over(this);
}

// The pointer left the toolkit window: a window of it that watches the
// mouse hears WM_MOUSELEAVE.
void layer_window::leaveEvent(QEvent* event) {
  handler_scope scope(side.depth);
  QWidget::leaveEvent(event);
  if (side.pointer == this) side.pointer = nullptr;
  if (hwnd) side.layer.post_input(hwnd, WM_NULL, 0, 0, input_leave);
}

void layer_window::resizeEvent(QResizeEvent* event) {
  handler_scope scope(side.depth);
  auto asked = std::find(asked_sizes.begin(), asked_sizes.end(), event->size());
  if (asked != asked_sizes.end()) {
    asked_sizes.erase(asked_sizes.begin(), asked + 1);
    return;
  }
  placed_by_user();
}

void layer_window::moveEvent(QMoveEvent* event) {
  handler_scope scope(side.depth);
  auto asked = std::find(asked_places.begin(), asked_places.end(), event->pos());
  if (asked != asked_places.end()) {
    asked_places.erase(asked_places.begin(), asked + 1);
    return;
  }
  placed_by_user();
}

// The user (or the window manager) moved or sized the window: the layer
// window follows, on the thread that owns it.
void layer_window::placed_by_user() {
  if (!hwnd || !isVisible()) return;
  window_view view;
  if (!side.layer.describe(hwnd, &view) || !view.shown_top_level) return;
  QRect now = geometry();
  QRect layer(view.rect.left, view.rect.top, view.rect.right - view.rect.left, view.rect.bottom - view.rect.top);
  if (now == layer) return;
  if (view.thread == side.layer.current_thread()) return side.layer.place(hwnd, now.x(), now.y(), now.width(), now.height());
  auto pair = [](int low, int high) {
    return static_cast<uint64_t>(static_cast<uint32_t>(low)) | (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32);
  };
  side.layer.post_input(hwnd, WM_NULL, pair(now.x(), now.y()), static_cast<LPARAM>(pair(now.width(), now.height())),
                        input_place);
}

}  // namespace

win::window_backend* make_window_backend(const win::layer_calls* layer) {
  static auto* side = new window_side(layer);
  return side;
}

}  // namespace qvxwin
