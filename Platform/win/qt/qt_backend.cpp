// The toolkit back end of the window layer, built as its own shared library
// and loaded on first need: fonts (faces found through fontconfig) for
// measuring and drawing text into the layer's 32-bit pixels. With no display
// the toolkit runs offscreen.
#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QString>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/win/backend.h"
#include "Platform/win/gdi.h"
#include "Platform/win/qt/qt_application.h"
#include "Platform/win/qt/qt_face_table.h"
#include "Platform/win/qt/qt_windows.h"

namespace {

using namespace win;

// Told by the layer when it loads this library (the layer's display_named).
bool display_named_at_load = false;

}  // namespace

// Shared with the back end's other files (qt_application.h).
void qvxwin_qt_ensure_application() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "cadrel";
  static char option[] = "-platform";
  static char offscreen[] = "offscreen";
  static char* argv[] = {name, nullptr, nullptr, nullptr};
  // Without a display the toolkit draws and measures offscreen; the process
  // environment is left alone, so windows still answer that no screen is there.
  if (!display_named_at_load) {
    argv[1] = option;
    argv[2] = offscreen;
    argc = 3;
  }
  new QApplication(argc, argv);
  // Windows close when the layer destroys them, never on the toolkit's own.
  QApplication::setQuitOnLastWindowClosed(false);
}

namespace {

void ensure_application() { qvxwin_qt_ensure_application(); }

// A font as the toolkit sees it, with the advances of the first 256 code
// points kept, since measuring is done unit by unit as GDI does (no kerning).
struct font_entry {
  QFont font;
  std::unique_ptr<QFontMetrics> metrics;
  int advances[256];
  int scaled_height = 0;
  // The face's own glyphs of the first 256 code points (0: the face has
  // none, and the toolkit's fallback draws the character).
  QRawFont raw;
  quint32 glyphs[256] = {};
  bool raw_ready = false;
};

std::mutex lock;
std::map<std::string, std::unique_ptr<font_entry>> fonts;

QFont make_font(const LOGFONTA& lf, int pixel_size) {
  std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  QFont font(QString::fromLatin1(win::qt_faces::drawn_face(face.empty() ? "Arial" : face.c_str())));
  font.setPixelSize(std::max(pixel_size, 1));
  int weight = lf.lfWeight <= 0 ? 400 : std::clamp<int>(lf.lfWeight, 1, 1000);
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  if ((lf.lfPitchAndFamily & 3) == 1) font.setStyleHint(QFont::Monospace);
  font.setKerning(false);
  return font;
}

font_entry& entry_for(const LOGFONTA& lf) {
  std::string key(reinterpret_cast<const char*>(&lf), offsetof(LOGFONTA, lfFaceName));
  key.append(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  auto& slot = fonts[key];
  if (slot) return *slot;
  auto entry = std::make_unique<font_entry>();
  int height = lf.lfHeight == 0 ? -16 : lf.lfHeight;
  if (height < 0) {
    entry->font = make_font(lf, -height);
  } else {
    // A positive height is the cell height: find the em size that gives it.
    QFont probe = make_font(lf, height);
    QFontMetrics m(probe);
    int cell = std::max(m.height(), 1);
    entry->font = make_font(lf, std::max(1, height * height / cell));
  }
  entry->metrics = std::make_unique<QFontMetrics>(entry->font);
  for (int c = 0; c < 256; ++c) entry->advances[c] = entry->metrics->horizontalAdvance(QChar(static_cast<char16_t>(c)));
  slot = std::move(entry);
  return *slot;
}

int advance_of(font_entry& entry, const char16_t* text, int i, int length) {
  char16_t c = text[i];
  if (c < 256) return entry.advances[c];
  if (c >= 0xD800 && c < 0xDC00 && i + 1 < length) return 0;  // the pair is measured at its second unit
  if (c >= 0xDC00 && c < 0xE000 && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] < 0xDC00)
    return entry.metrics->horizontalAdvance(QString(reinterpret_cast<const QChar*>(text + i - 1), 2));
  return entry.metrics->horizontalAdvance(QChar(c));
}

// Text whose every unit is one of the first 256 code points and a glyph of
// the face itself goes out as one glyph run, each glyph at the pen position
// GDI's advances give: the same places as unit by unit, in one call. Other
// text (a unit the face lacks, beyond the first 256, an underlined or
// struck-out face) is left to the caller.
bool draw_as_glyph_run(font_entry& entry, QPainter* painter, const char16_t* text, int length, int pen, int baseline) {
  if (!entry.raw_ready) {
    entry.raw_ready = true;
    entry.raw = QRawFont::fromFont(entry.font);
    if (entry.raw.isValid()) {
      QString all;
      for (int c = 0; c < 256; ++c) all += QChar(static_cast<char16_t>(c));
      QList<quint32> found = entry.raw.glyphIndexesForString(all);
      for (int c = 0; c < 256 && c < found.size(); ++c) entry.glyphs[c] = found[c];
    }
  }
  // Underlined and struck-out faces keep the toolkit's own decorations.
  if (!entry.raw.isValid() || length <= 0 || entry.font.underline() || entry.font.strikeOut()) return false;
  QList<quint32> glyphs;
  QList<QPointF> positions;
  glyphs.reserve(length);
  positions.reserve(length);
  for (int i = 0; i < length; ++i) {
    const char16_t c = text[i];
    if (c >= 256 || (entry.glyphs[c] == 0 && c != u' ')) return false;
    if (c != u' ') {
      glyphs.push_back(entry.glyphs[c]);
      positions.push_back(QPointF(pen, baseline));
    }
    pen += entry.advances[c];
  }
  if (glyphs.isEmpty()) return true;
  QGlyphRun run;
  run.setRawFont(entry.raw);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  painter->drawGlyphRun(QPointF(0, 0), run);
  return true;
}

// The painter of the last pixels drawn into, kept from one text call to the
// next: a view paints a screen as hundreds of calls into one bitmap, and
// beginning a painter costs as much as the glyphs of a short run. It is kept
// only for the same memory, width and height: the layer hands the pixels of
// a live bitmap with every call, so a match always draws into live memory.
// Between calls the painter only holds the address; ending it and dropping
// its image touch no pixel, so memory the layer frees meanwhile is safe.
struct text_target {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::unique_ptr<QImage> image;
  std::unique_ptr<QPainter> painter;

  QPainter& over(uint32_t* p, int w, int h) {
    if (!painter || p != pixels || w != width || h != height) {
      painter.reset();
      image = std::make_unique<QImage>(reinterpret_cast<uchar*>(p), w, h, w * 4, QImage::Format_RGB32);
      painter = std::make_unique<QPainter>(image.get());
      pixels = p;
      width = w;
      height = h;
    }
    return *painter;
  }
};

class qt_text : public text_backend {
 public:
  bool measure(const LOGFONTA& lf, const char16_t* text, int length, int* advances, SIZE* size) override {
    std::lock_guard guard(lock);
    ensure_application();
    font_entry& entry = entry_for(lf);
    int total = 0;
    for (int i = 0; i < length; ++i) {
      total += advance_of(entry, text, i, length);
      if (advances) advances[i] = total;
    }
    if (size) *size = SIZE{total, entry.metrics->height()};
    return true;
  }

  bool metrics(const LOGFONTA& lf, TEXTMETRICA* out) override {
    std::lock_guard guard(lock);
    ensure_application();
    font_entry& entry = entry_for(lf);
    const QFontMetrics& m = *entry.metrics;
    std::memset(out, 0, sizeof *out);
    out->tmHeight = m.height();
    out->tmAscent = m.ascent();
    out->tmDescent = m.descent();
    out->tmInternalLeading = std::max(0, m.height() - entry.font.pixelSize());
    out->tmExternalLeading = std::max(0, m.leading());
    out->tmAveCharWidth = m.averageCharWidth();
    out->tmMaxCharWidth = m.maxWidth();
    out->tmWeight = lf.lfWeight <= 0 ? 400 : lf.lfWeight;
    out->tmDigitizedAspectX = out->tmDigitizedAspectY = 96;
    out->tmFirstChar = 0x20;
    out->tmLastChar = 0xFF;
    out->tmDefaultChar = 0x1F;
    out->tmBreakChar = 0x20;
    out->tmItalic = lf.lfItalic;
    out->tmUnderlined = lf.lfUnderline;
    out->tmStruckOut = lf.lfStrikeOut;
    // Bit 0 set means a variable pitch, as in Windows' own inverted naming.
    QFontInfo info(entry.font);
    out->tmPitchAndFamily = static_cast<BYTE>((info.fixedPitch() ? 0 : 1) | 0x06);
    out->tmCharSet = lf.lfCharSet;
    return true;
  }

  bool draw(const LOGFONTA& lf, uint32_t* pixels, int width, int height, const RECT& clip, int x, int y,
            const char16_t* text, int length, COLORREF color) override {
    std::lock_guard guard(lock);
    ensure_application();
    font_entry& entry = entry_for(lf);
    QPainter& painter = target.over(pixels, width, height);
    painter.setClipRect(QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top));
    painter.setFont(entry.font);
    painter.setPen(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    int pen = x;
    int baseline = y + entry.metrics->ascent();
    if (draw_as_glyph_run(entry, &painter, text, length, pen, baseline)) return true;
    // Unit by unit at GDI's advances, so drawn text matches measured text.
    for (int i = 0; i < length; ++i) {
      int advance = advance_of(entry, text, i, length);
      bool second_half = text[i] >= 0xDC00 && text[i] < 0xE000 && i > 0;
      if (second_half) painter.drawText(pen, baseline, QString(reinterpret_cast<const QChar*>(text + i - 1), 2));
      else if (!(text[i] >= 0xD800 && text[i] < 0xDC00)) painter.drawText(pen, baseline, QString(QChar(text[i])));
      pen += advance;
    }
    return true;
  }

  text_target target;

  bool face_name(const LOGFONTA& lf, char* out, int size) override {
    std::lock_guard guard(lock);
    ensure_application();
    QByteArray family = QFontInfo(entry_for(lf).font).family().toLatin1();
    if (size <= 0) return false;
    int n = std::min<int>(family.size(), size - 1);
    std::memcpy(out, family.constData(), n);
    out[n] = 0;
    return true;
  }

  bool families(std::vector<font_family>* out) override {
    std::lock_guard guard(lock);
    ensure_application();
    out->clear();
    for (const QString& name : QFontDatabase::families()) {
      // ANSI names only: a family whose name the layer cannot spell is left out.
      bool latin1 = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x100; });
      if (!latin1 || name.isEmpty()) continue;
      font_family family;
      family.face = name.toLatin1().toStdString();
      family.fixed_pitch = QFontDatabase::isFixedPitch(name);
      family.scalable = QFontDatabase::isSmoothlyScalable(name);
      QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(name);
      family.symbol = systems.contains(QFontDatabase::Symbol) && !systems.contains(QFontDatabase::Latin);
      out->push_back(std::move(family));
    }
    return true;
  }

  int add_font_data(const void* data, int size, int* faces) override {
    std::lock_guard guard(lock);
    ensure_application();
    int id = QFontDatabase::addApplicationFontFromData(QByteArray(static_cast<const char*>(data), size));
    if (id < 0) return 0;
    if (faces) *faces = static_cast<int>(QFontDatabase::applicationFontFamilies(id).size());
    // Cached fonts may resolve to another family now.
    fonts.clear();
    return id + 1;
  }

  bool remove_font_data(int id) override {
    std::lock_guard guard(lock);
    ensure_application();
    bool removed = QFontDatabase::removeApplicationFont(id - 1);
    fonts.clear();
    return removed;
  }
};

qt_text text_side;

COLORREF colorref(const QColor& c) {
  return static_cast<COLORREF>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// The desktop as the toolkit sees it: system colours from its palette, the
// screen and its available geometry as the work area.
void desktop(COLORREF* colors, RECT* screen, RECT* work) {
  std::lock_guard guard(lock);
  ensure_application();
  QPalette p = QGuiApplication::palette();
  struct { int index; QPalette::ColorGroup group; QPalette::ColorRole role; } map[] = {
      {COLOR_MENU, QPalette::Active, QPalette::Window},
      {COLOR_WINDOW, QPalette::Active, QPalette::Base},
      {COLOR_MENUTEXT, QPalette::Active, QPalette::WindowText},
      {COLOR_WINDOWTEXT, QPalette::Active, QPalette::Text},
      {COLOR_HIGHLIGHT, QPalette::Active, QPalette::Highlight},
      {COLOR_HIGHLIGHTTEXT, QPalette::Active, QPalette::HighlightedText},
      {COLOR_BTNFACE, QPalette::Active, QPalette::Button},
      {COLOR_BTNSHADOW, QPalette::Active, QPalette::Mid},
      {COLOR_GRAYTEXT, QPalette::Disabled, QPalette::Text},
      {COLOR_BTNTEXT, QPalette::Active, QPalette::ButtonText},
      {COLOR_BTNHIGHLIGHT, QPalette::Active, QPalette::Light},
      {COLOR_3DDKSHADOW, QPalette::Active, QPalette::Shadow},
      {COLOR_3DLIGHT, QPalette::Active, QPalette::Midlight},
      {COLOR_INFOTEXT, QPalette::Active, QPalette::ToolTipText},
      {COLOR_INFOBK, QPalette::Active, QPalette::ToolTipBase},
      {COLOR_HOTLIGHT, QPalette::Active, QPalette::Link},
      {COLOR_MENUBAR, QPalette::Active, QPalette::Window},
  };
  for (auto& m : map) colors[m.index] = colorref(p.color(m.group, m.role));
  if (QScreen* primary = QGuiApplication::primaryScreen()) {
    QRect all = primary->geometry(), available = primary->availableGeometry();
    *screen = RECT{all.left(), all.top(), all.left() + all.width(), all.top() + all.height()};
    *work = RECT{available.left(), available.top(), available.left() + available.width(),
                 available.top() + available.height()};
  }
}

bool save_png(const uint32_t* pixels, int width, int height, const char* path) {
  if (!pixels || width <= 0 || height <= 0 || !path) return false;
  std::lock_guard guard(lock);
  ensure_application();
  QImage image(reinterpret_cast<const uchar*>(pixels), width, height, width * 4, QImage::Format_RGB32);
  return image.save(QString::fromUtf8(path), "PNG");
}

}  // namespace

namespace qvxwin {
void ensure_application() {
  std::lock_guard guard(lock);
  ::ensure_application();
}
}  // namespace qvxwin

extern "C" __attribute__((visibility("default"))) win::backend_entry qvxwin_backend_entry(
    bool display_named, const win::layer_calls* layer) {
  display_named_at_load = display_named;
  // Windows are shown only on a screen; without one the layer makes none.
  win::window_backend* windows = display_named && layer ? qvxwin::make_window_backend(layer) : nullptr;
  return win::backend_entry{&text_side, windows, &desktop, &save_png, qvxwin::style_painter()};
}
