// svg_cursor: a host program run at build time. It renders pointer pictures
// drawn as SVG into 32 by 32 pixels (0xAARRGGBB, premultiplied by nothing)
// and prints a C++ source that puts them into a module's cursor table.
// Usage: svg_cursor FUNCTION NAME=FILE.svg@X,Y [...] > OUTPUT.cpp
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: svg_cursor FUNCTION NAME=FILE.svg@X,Y ... > OUTPUT.cpp\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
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
