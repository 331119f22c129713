// Compares a picture the window layer drew with its reference PNG: sizes
// must match, and pixels may differ by a channel tolerance (text
// anti-aliasing moves with the font version) in at most a small share of
// the picture. Writes a picture of the differences beside the result.
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int channel_gap(QRgb a, QRgb b) {
  int gap = std::abs(qRed(a) - qRed(b));
  gap = std::max(gap, std::abs(qGreen(a) - qGreen(b)));
  return std::max(gap, std::abs(qBlue(a) - qBlue(b)));
}

}  // namespace

// png_compare result.png reference.png [tolerance [per-mille]]
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: png_compare result.png reference.png [tolerance [per-mille]]\n");
    return 2;
  }
  int tolerance = argc > 3 ? std::atoi(argv[3]) : 64;
  int per_mille = argc > 4 ? std::atoi(argv[4]) : 8;
  QImage result(QString::fromLocal8Bit(argv[1])), reference(QString::fromLocal8Bit(argv[2]));
  if (result.isNull() || reference.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", result.isNull() ? argv[1] : argv[2]);
    return 1;
  }
  if (result.size() != reference.size()) {
    std::fprintf(stderr, "size %dx%d, reference %dx%d\n", result.width(), result.height(), reference.width(),
                 reference.height());
    return 1;
  }
  result = result.convertToFormat(QImage::Format_RGB32);
  reference = reference.convertToFormat(QImage::Format_RGB32);
  QImage marks(result.size(), QImage::Format_RGB32);
  marks.fill(Qt::white);
  long differing = 0;
  for (int y = 0; y < result.height(); ++y) {
    auto* a = reinterpret_cast<const QRgb*>(result.constScanLine(y));
    auto* b = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
    for (int x = 0; x < result.width(); ++x)
      if (channel_gap(a[x], b[x]) > tolerance) {
        ++differing;
        marks.setPixel(x, y, qRgb(255, 0, 0));
      }
  }
  long allowed = static_cast<long>(result.width()) * result.height() * per_mille / 1000;
  std::printf("%ld of %d pixels differ (at most %ld allowed)\n", differing, result.width() * result.height(),
              allowed);
  if (differing > allowed) {
    std::string out = std::string(argv[1]) + ".diff.png";
    marks.save(QString::fromLocal8Bit(out.c_str()), "PNG");
    std::fprintf(stderr, "differences marked in %s\n", out.c_str());
    return 1;
  }
  return 0;
}
