// Standard parts of the layer's controls drawn by the application's style
// (Fusion unless the desktop names another) into the layer's pixels, with a
// palette made from the layer's system colour table.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <mutex>

#include "Platform/win/backend.h"
#include "Platform/win/gdi.h"
#include "Platform/win/qt/qt_application.h"

namespace {

using namespace win;

// A COLORREF keeps red in its lowest byte, the reverse of the toolkit's own RGB order, so the
// bytes are taken apart one by one: 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF. The top byte
// is dropped.
QColor from_colorref(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The toolkit's palette roles in the layer's system colours, so that a
// program that changes them (SetSysColors) sees its colours in the parts.
QPalette palette_of(const COLORREF* colors) {
  // Starting from the application's palette leaves the roles not set below with the desktop's
  // colours.
  QPalette p = QApplication::palette();
  // Without a colour table the parts are drawn in the application's own palette.
  if (!colors) return p;
  auto set = [&](QPalette::ColorRole role, int index) { p.setColor(role, from_colorref(colors[index])); };
  set(QPalette::Window, COLOR_BTNFACE);
  set(QPalette::Button, COLOR_BTNFACE);
  set(QPalette::WindowText, COLOR_BTNTEXT);
  set(QPalette::ButtonText, COLOR_BTNTEXT);
  set(QPalette::Base, COLOR_WINDOW);
  set(QPalette::Text, COLOR_WINDOWTEXT);
  set(QPalette::Highlight, COLOR_HIGHLIGHT);
  set(QPalette::HighlightedText, COLOR_HIGHLIGHTTEXT);
  set(QPalette::Light, COLOR_BTNHIGHLIGHT);
  set(QPalette::Midlight, COLOR_3DLIGHT);
  set(QPalette::Mid, COLOR_BTNSHADOW);
  set(QPalette::Dark, COLOR_BTNSHADOW);
  set(QPalette::Shadow, COLOR_3DDKSHADOW);
  // This has to follow the calls above: setColor without a group writes the active, inactive and
  // disabled groups alike, and would overwrite the grey text put here.
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
    p.setColor(QPalette::Disabled, role, from_colorref(colors[COLOR_GRAYTEXT]));
  return p;
}

// Turns the layer's part flags into the toolkit's state bits. Raised or sunken, and on, off or no
// change, are exclusive choices, so exactly one of each is set even for a request with no flags.
QStyle::State state_of(unsigned s) {
  QStyle::State out = QStyle::State_None;
  if (!(s & part_disabled)) out |= QStyle::State_Enabled | QStyle::State_Active;
  if (s & part_pressed) out |= QStyle::State_Sunken;
  else out |= QStyle::State_Raised;
  // Checked wins over mixed: a request with both flags gives State_On only.
  if (s & part_checked) out |= QStyle::State_On;
  else if (s & part_mixed) out |= QStyle::State_NoChange;
  else out |= QStyle::State_Off;
  // Styles such as Fusion show the focus mark only when the focus is also flagged as coming from
  // the keyboard, hence both bits.
  if (s & part_focused) out |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
  if (s & part_hot) out |= QStyle::State_MouseOver;
  if (s & part_selected) out |= QStyle::State_Selected;
  if (s & part_open) out |= QStyle::State_Open;
  if (s & part_has_children) out |= QStyle::State_Children;
  return out;
}

// The common part of every option, to be called before a caller adjusts its rectangle or state,
// since both are assigned here and earlier changes would be lost.
void fill_option(QStyleOption& option, const style_request& r) {
  // The right and bottom edges are exclusive, so the differences are the size: left 10 and right
  // 90 give a width of 80.
  option.rect = QRect(r.rect.left, r.rect.top, r.rect.right - r.rect.left, r.rect.bottom - r.rect.top);
  option.state = state_of(r.state);
  option.palette = palette_of(r.colors);
  option.direction = Qt::LeftToRight;
}

void draw_button(QStyle* style, QPainter& painter, const style_request& r) {
  QStyleOptionButton option;
  fill_option(option, r);
  // Being the default button is a feature of the option, not a state bit, so state_of cannot pass
  // it on.
  if (r.state & part_default) option.features |= QStyleOptionButton::DefaultButton;
  // Only the bevel is drawn, without a caption.
  style->drawControl(QStyle::CE_PushButtonBevel, &option, &painter);
}

// Draws the button first and the arrow over it. The arrow has an option of its own, so shrinking
// its rectangle leaves the panel at full size.
void draw_arrow_button(QStyle* style, QPainter& painter, const style_request& r, QStyle::PrimitiveElement arrow) {
  QStyleOptionButton panel;
  fill_option(panel, r);
  style->drawPrimitive(QStyle::PE_PanelButtonBevel, &panel, &painter);
  QStyleOption option;
  fill_option(option, r);
  // A fifth of the shorter side is left free around the arrow, but at least 2 pixels: a 17 by 17
  // button gives an inset of 3 and an arrow area of 11 by 11, an 8 by 8 one an inset of 2 and 4 by
  // 4.
  int inset = std::max(2, std::min(option.rect.width(), option.rect.height()) / 5);
  option.rect.adjust(inset, inset, -inset, -inset);
  // The arrow moves with the pressed button, by one pixel right and down.
  if (r.state & part_pressed) option.rect.translate(1, 1);
  style->drawPrimitive(arrow, &option, &painter);
}

void draw_tab(QStyle* style, QPainter& painter, const style_request& r) {
  QStyleOptionTab option;
  fill_option(option, r);
  option.shape = QTabBar::RoundedNorth;
  // A negative value is the first tab, 1 the last, 2 a tab standing alone; 0 and anything above 2
  // count as a middle one.
  option.position = r.value < 0   ? QStyleOptionTab::Beginning
                    : r.value == 1 ? QStyleOptionTab::End
                    : r.value == 2 ? QStyleOptionTab::OnlyOneTab
                                   : QStyleOptionTab::Middle;
  style->drawControl(QStyle::CE_TabBarTabShape, &option, &painter);
}

void draw_progress(QStyle* style, QPainter& painter, const style_request& r, bool contents) {
  QStyleOptionProgressBar option;
  fill_option(option, r);
  option.minimum = r.minimum;
  // The maximum is raised to the minimum if it lies below, because std::clamp needs ordered
  // bounds. With 0 to 100, a value of 130 becomes 100; with 10 to 5, the range and the progress
  // all become 10.
  option.maximum = std::max(r.maximum, r.minimum);
  option.progress = std::clamp(r.value, option.minimum, option.maximum);
  // The toolkit reads the bar's direction from this bit; without it the bar would be drawn as a
  // vertical one.
  option.state |= QStyle::State_Horizontal;
  style->drawControl(contents ? QStyle::CE_ProgressBarContents : QStyle::CE_ProgressBarGroove, &option, &painter);
}

// A scroll bar's track and thumb at the layer's own geometry: the track in
// a shade of the face, the thumb as the style's raised button inside it.
void draw_scroll_piece(QStyle* style, QPainter& painter, const style_request& r, bool vertical, bool thumb) {
  QStyleOptionButton option;
  fill_option(option, r);
  if (!thumb) {
    // The factor divides the colour's brightness: a face of 240 becomes about 222 at 108, and 192
    // at 125 while the track is pressed.
    QColor track = option.palette.color(QPalette::Window).darker((r.state & part_pressed) ? 125 : 108);
    painter.fillRect(option.rect, track);
    return;
  }
  // One pixel of track stays visible along each long side of the thumb.
  if (vertical) option.rect.adjust(1, 0, -1, 0);
  else option.rect.adjust(0, 1, 0, -1);
  // The thumb looks raised even while pressed, so the sunken bit from state_of is exchanged for
  // the raised one.
  option.state &= ~QStyle::State_Sunken;
  option.state |= QStyle::State_Raised;
  style->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
}

// The top of a group box's frame where the layer puts it (half a line below
// the caption's top): Fusion sets its frame a whole caption lower.
int group_box_shift(QStyle* style, const QStyleOption& option) {
  if (style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) return 0;
  // With an indicator 14 high and a font 16 high the shift is 20.
  return std::max(style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight), option.fontMetrics.height()) + 4;
}

// Returns false only for a part it does not know, before anything is drawn; draw passes that
// result on to its caller.
bool draw_part(QStyle* style, QPainter& painter, const style_request& r) {
  switch (r.part) {
    case part_push_button: draw_button(style, painter, r); return true;
    case part_check_box: {
      QStyleOptionButton option;
      fill_option(option, r);
      style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
      return true;
    }
    case part_radio_button: {
      QStyleOptionButton option;
      fill_option(option, r);
      style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &painter);
      return true;
    }
    case part_group_box: {
      QStyleOptionFrame option;
      fill_option(option, r);
      option.lineWidth = 1;
      // Only the top edge moves, so the frame grows upwards and its bottom stays: a shift of 20
      // turns top 30 and bottom 130 into 10 and 130. The painter's clip still bounds what is
      // drawn.
      option.rect.adjust(0, -group_box_shift(style, option), 0, 0);
      style->drawPrimitive(QStyle::PE_FrameGroupBox, &option, &painter);
      return true;
    }
    case part_combo_button: draw_arrow_button(style, painter, r, QStyle::PE_IndicatorArrowDown); return true;
    case part_spin_up: draw_arrow_button(style, painter, r, QStyle::PE_IndicatorArrowUp); return true;
    case part_spin_down: draw_arrow_button(style, painter, r, QStyle::PE_IndicatorArrowDown); return true;
    case part_spin_left: draw_arrow_button(style, painter, r, QStyle::PE_IndicatorArrowLeft); return true;
    case part_spin_right: draw_arrow_button(style, painter, r, QStyle::PE_IndicatorArrowRight); return true;
    case part_scroll_up: draw_arrow_button(style, painter, r, QStyle::PE_IndicatorArrowUp); return true;
    case part_scroll_down: draw_arrow_button(style, painter, r, QStyle::PE_IndicatorArrowDown); return true;
    case part_scroll_left: draw_arrow_button(style, painter, r, QStyle::PE_IndicatorArrowLeft); return true;
    case part_scroll_right: draw_arrow_button(style, painter, r, QStyle::PE_IndicatorArrowRight); return true;
    case part_tab: draw_tab(style, painter, r); return true;
    case part_tab_page: {
      QStyleOptionTabWidgetFrame option;
      fill_option(option, r);
      option.shape = QTabBar::RoundedNorth;
      style->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter);
      return true;
    }
    case part_progress_groove: draw_progress(style, painter, r, false); return true;
    case part_progress_bar: draw_progress(style, painter, r, true); return true;
    case part_header_item: {
      QStyleOptionHeader option;
      fill_option(option, r);
      option.orientation = Qt::Horizontal;
      option.position = QStyleOptionHeader::Middle;
      style->drawControl(QStyle::CE_HeaderSection, &option, &painter);
      return true;
    }
    case part_tree_expander: {
      // Only the box with its sign or arrow: the layer draws its own lines.
      QStyleOption option;
      fill_option(option, r);
      // The box is drawn only for an item with children, so the bit is set whatever the request
      // says; State_Open, from part_open, chooses between the two signs.
      option.state |= QStyle::State_Children;
      option.state &= ~(QStyle::State_Sibling | QStyle::State_Item);
      style->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter);
      return true;
    }
    case part_scroll_track_vertical: draw_scroll_piece(style, painter, r, true, false); return true;
    case part_scroll_track_horizontal: draw_scroll_piece(style, painter, r, false, false); return true;
    case part_scroll_thumb_vertical: draw_scroll_piece(style, painter, r, true, true); return true;
    case part_scroll_thumb_horizontal: draw_scroll_piece(style, painter, r, false, true); return true;
    case part_edit_frame: {
      QStyleOptionFrame option;
      fill_option(option, r);
      option.lineWidth = 1;
      option.state |= QStyle::State_Sunken;
      style->drawPrimitive(QStyle::PE_FrameLineEdit, &option, &painter);
      return true;
    }
    case part_sunken_frame: {
      QStyleOptionFrame option;
      fill_option(option, r);
      option.lineWidth = 1;
      option.state |= QStyle::State_Sunken;
      option.frameShape = QFrame::StyledPanel;
      style->drawPrimitive(QStyle::PE_Frame, &option, &painter);
      return true;
    }
    case part_size_grip: {
      QStyleOptionSizeGrip option;
      fill_option(option, r);
      option.corner = Qt::BottomRightCorner;
      style->drawControl(QStyle::CE_SizeGrip, &option, &painter);
      return true;
    }
    case part_menu_bar_item: {
      QStyleOptionMenuItem option;
      fill_option(option, r);
      option.menuItemType = QStyleOptionMenuItem::Normal;
      // The bar's background, and the raised or sunken item when chosen.
      painter.fillRect(option.rect, option.palette.color(QPalette::Window));
      // Selected and pressed items look the same, a flat fill that replaces the background.
      if (r.state & (part_selected | part_pressed))
        painter.fillRect(option.rect, option.palette.color(QPalette::Highlight));
      return true;
    }
    case part_tool_button: {
      QStyleOptionToolButton option;
      fill_option(option, r);
      // A tool button at rest draws nothing and still counts as handled, so the pixels beneath it
      // stay as they were.
      if (r.state & (part_pressed | part_checked | part_hot)) {
        option.state |= QStyle::State_AutoRaise;
        style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter);
      }
      return true;
    }
    default: return false;
  }
}

struct qt_style_painter final : style_backend {
  // Held for the whole of a draw, so that requests from several threads take turns at the
  // application's style.
  std::mutex lock;

  bool draw(uint32_t* pixels, int width, int height, const style_request& r) override {
    if (!pixels || width <= 0 || height <= 0) return false;
    std::lock_guard guard(lock);
    // Must come before the style is asked for, which belongs to the application.
    qvxwin_qt_ensure_application();
    QStyle* style = QApplication::style();
    if (!style) return false;
    // The image wraps the caller's pixels without copying, so the painter writes straight into
    // them. They must be rows of exactly width * 4 bytes with no padding, and stay valid until the
    // call returns.
    QImage image(reinterpret_cast<uchar*>(pixels), width, height, width * 4, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setClipRect(QRect(r.clip.left, r.clip.top, r.clip.right - r.clip.left, r.clip.bottom - r.clip.top));
    painter.setRenderHint(QPainter::Antialiasing, true);
    bool drawn = draw_part(style, painter, r);
    painter.end();
    return drawn;
  }
};

}  // namespace

namespace qvxwin {
// Made at the first call and kept here, so callers must not delete it. Everyone gets the same
// object and so shares its lock.
win::style_backend* style_painter() {
  static qt_style_painter painter;
  return &painter;
}
}  // namespace qvxwin
