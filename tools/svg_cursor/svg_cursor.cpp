// svg_cursor: a host program run at build time. It renders pointer pictures
// drawn as SVG into 32 by 32 pixels (0xAARRGGBB, premultiplied by nothing)
// and prints a C++ source that puts them into a module's cursor table; with
// --images it renders icons and bitmaps for the module's image table.
// Usage: svg_cursor FUNCTION NAME=FILE.svg@X,Y [...] > OUTPUT.cpp
//        svg_cursor --images FUNCTION NAME=FILE.svg@icon,W,H|bitmap,W,H[,RRGGBB] [...] > OUTPUT.cpp
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int SIZE = 32;

struct cursor_source {
  std::string name, file;
  int hot_x = 0, hot_y = 0;
};

bool parse(const char* arg, cursor_source* out) {
  std::string text = arg;
  size_t equal = text.find('='), at = text.rfind('@'), comma = text.rfind(',');
  if (equal == std::string::npos || at == std::string::npos || comma == std::string::npos || !(equal < at && at < comma))
    return false;
  out->name = text.substr(0, equal);
  out->file = text.substr(equal + 1, at - equal - 1);
  out->hot_x = std::atoi(text.substr(at + 1, comma - at - 1).c_str());
  out->hot_y = std::atoi(text.substr(comma + 1).c_str());
  return !out->name.empty() && !out->file.empty() && out->hot_x >= 0 && out->hot_x < SIZE && out->hot_y >= 0 &&
         out->hot_y < SIZE;
}

// Little-endian words into a byte array.
void put16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
void info_header(std::vector<uint8_t>& out, int width, int height, int bits, uint32_t image_size) {
  put32(out, 40);
  put32(out, static_cast<uint32_t>(width));
  put32(out, static_cast<uint32_t>(height));
  put16(out, 1);
  put16(out, static_cast<unsigned>(bits));
  put32(out, 0);
  put32(out, image_size);
  put32(out, 0), put32(out, 0), put32(out, 0), put32(out, 0);
}

// An icon file of one 32-bit image with its alpha and an AND mask.
std::vector<uint8_t> icon_file(const QImage& image) {
  const int w = image.width(), h = image.height(), mask_row = ((w + 31) / 32) * 4;
  const uint32_t size = static_cast<uint32_t>(40 + w * h * 4 + mask_row * h);
  std::vector<uint8_t> out;
  put16(out, 0), put16(out, 1), put16(out, 1);
  out.push_back(static_cast<uint8_t>(w)), out.push_back(static_cast<uint8_t>(h)), out.push_back(0), out.push_back(0);
  put16(out, 1), put16(out, 32), put32(out, size), put32(out, 22);
  info_header(out, w, h * 2, 32, static_cast<uint32_t>(w * h * 4));
  for (int y = h - 1; y >= 0; --y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      out.push_back(static_cast<uint8_t>(qBlue(row[x]))), out.push_back(static_cast<uint8_t>(qGreen(row[x])));
      out.push_back(static_cast<uint8_t>(qRed(row[x]))), out.push_back(static_cast<uint8_t>(qAlpha(row[x])));
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    std::vector<uint8_t> bits(static_cast<size_t>(mask_row), 0);
    for (int x = 0; x < w; ++x)
      if (qAlpha(row[x]) < 128) bits[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
    out.insert(out.end(), bits.begin(), bits.end());
  }
  return out;
}

// A bitmap has no alpha: whoever draws it leaves out one key colour (magenta
// for a bitmap button, which takes the top-left pixel's colour). Edges drawn
// smoothly over the key would keep key-tinted pixels that are then drawn, so
// the picture is rendered over nothing and each pixel is made fully on, in the
// drawing's own colour, or fully off, in the key colour.
QImage keyed_bitmap(const QImage& rendered, QRgb key) {
  QImage image = rendered.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) row[x] = qAlpha(row[x]) >= 128 ? (row[x] | 0xFF000000u) : (key | 0xFF000000u);
  }
  return image;
}

// A 24-bit bitmap file of an opaque image.
std::vector<uint8_t> bitmap_file(const QImage& image) {
  const int w = image.width(), h = image.height(), row_size = ((w * 3 + 3) / 4) * 4;
  std::vector<uint8_t> out;
  out.push_back('B'), out.push_back('M');
  put32(out, static_cast<uint32_t>(54 + row_size * h)), put32(out, 0), put32(out, 54);
  info_header(out, w, h, 24, static_cast<uint32_t>(row_size * h));
  for (int y = h - 1; y >= 0; --y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int written = 0;
    for (int x = 0; x < w; ++x, written += 3) {
      out.push_back(static_cast<uint8_t>(qBlue(row[x]))), out.push_back(static_cast<uint8_t>(qGreen(row[x])));
      out.push_back(static_cast<uint8_t>(qRed(row[x])));
    }
    for (; written < row_size; ++written) out.push_back(0);
  }
  return out;
}

std::string byte_array(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string code = "const unsigned char " + name + "[] = {";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) code += "\n   ";
    char word[8];
    std::snprintf(word, sizeof word, " %u,", static_cast<unsigned>(bytes[i]));
    code += word;
  }
  return code + "\n};\n\n";
}

// svg_cursor --images FUNCTION NAME=FILE.svg@icon,W,H|bitmap,W,H[,RRGGBB] ...:
// icons and bitmaps for a module's image table; a bitmap's key colour is
// magenta unless it names its own.
int images(int argc, char** argv) {
  std::string code =
      "// Generated at build time by svg_cursor from the library's SVG pictures.\n"
      "#include \"Platform/win/images.h\"\n\nnamespace {\n\n";
  std::string calls;
  for (int i = 3; i < argc; ++i) {
    std::string text = argv[i];
    size_t equal = text.find('='), at = text.rfind('@');
    if (equal == std::string::npos || at == std::string::npos || at < equal) {
      std::fprintf(stderr, "svg_cursor: '%s' is not NAME=FILE.svg@KIND,W,H\n", argv[i]);
      return 1;
    }
    std::string name = text.substr(0, equal), file = text.substr(equal + 1, at - equal - 1), spec = text.substr(at + 1);
    char kind[16] = {};
    int w = 0, h = 0;
    unsigned key = 0xFF00FF;
    const int fields = std::sscanf(spec.c_str(), "%15[a-z],%d,%d,%6x", kind, &w, &h, &key);
    const bool names_key = std::count(spec.begin(), spec.end(), ',') == 3;
    if (fields != (names_key ? 4 : 3) || w <= 0 || h <= 0 || w > 256 || h > 256) {
      std::fprintf(stderr, "svg_cursor: '%s' has no KIND,W,H[,RRGGBB]\n", argv[i]);
      return 1;
    }
    QSvgRenderer renderer(QString::fromStdString(file));
    if (!renderer.isValid()) {
      std::fprintf(stderr, "svg_cursor: %s is not a readable SVG picture\n", file.c_str());
      return 1;
    }
    const bool icon = std::string(kind) == "icon";
    if (!icon && std::string(kind) != "bitmap") {
      std::fprintf(stderr, "svg_cursor: '%s' is neither an icon nor a bitmap\n", argv[i]);
      return 1;
    }
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      renderer.render(&painter);
    }
    const std::string array = "image_" + std::to_string(i);
    code += byte_array(array, icon ? icon_file(image.convertToFormat(QImage::Format_ARGB32))
                                   : bitmap_file(keyed_bitmap(image, static_cast<QRgb>(key))));
    calls += std::string("  if (!win::") + (icon ? "add_icon_resource" : "add_bitmap_resource") + "(module, \"" + name +
             "\", " + array + ", sizeof " + array + ")) failed = -1;\n";
  }
  code += "}  // namespace\n\nint " + std::string(argv[2]) + "(HINSTANCE module) {\n  int failed = 0;\n" + calls +
          "  return failed;\n}\n";
  if (std::fwrite(code.data(), 1, code.size(), stdout) != code.size() || std::fflush(stdout) != 0) return 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: svg_cursor FUNCTION NAME=FILE.svg@X,Y ... > OUTPUT.cpp\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (std::string(argv[1]) == "--images") return argc < 4 ? 2 : images(argc, argv);
  std::string code =
      "// Generated at build time by svg_cursor from the library's SVG pointers.\n"
      "#include <cstdint>\n\n#include \"Platform/win/input.h\"\n\nnamespace {\n\n";
  std::string calls;
  for (int i = 2; i < argc; ++i) {
    cursor_source source;
    if (!parse(argv[i], &source)) {
      std::fprintf(stderr, "svg_cursor: '%s' is not NAME=FILE.svg@X,Y\n", argv[i]);
      return 1;
    }
    QSvgRenderer renderer(QString::fromStdString(source.file));
    if (!renderer.isValid()) {
      std::fprintf(stderr, "svg_cursor: %s is not a readable SVG picture\n", source.file.c_str());
      return 1;
    }
    QImage image(SIZE, SIZE, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      renderer.render(&painter);
    }
    code += "const uint32_t pixels_" + std::to_string(i) + "[] = {";
    for (int y = 0; y < SIZE; ++y) {
      code += "\n   ";
      const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < SIZE; ++x) {
        char word[16];
        std::snprintf(word, sizeof word, " 0x%08X,", static_cast<unsigned>(row[x]));
        code += word;
      }
    }
    code += "\n};\n\n";
    calls += "  if (!win::add_cursor_resource(module, \"" + source.name + "\", " + std::to_string(SIZE) + ", " +
             std::to_string(SIZE) + ", " + std::to_string(source.hot_x) + ", " + std::to_string(source.hot_y) +
             ", pixels_" + std::to_string(i) + ")) failed = -1;\n";
  }
  code += "}  // namespace\n\nint " + std::string(argv[1]) + "(HINSTANCE module) {\n  int failed = 0;\n" + calls +
          "  return failed;\n}\n";
  if (std::fwrite(code.data(), 1, code.size(), stdout) != code.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "svg_cursor: the source could not be written\n");
    return 1;
  }
  return 0;
}
