// The colour mixer's arithmetic: hue, saturation and value on a 0 to 255
// scale to and from red, green and blue, in single precision with the
// factors the mixer has always used, so that fields and pictures agree.
#include <bit>
#include <cmath>

#include "FrameWork/Dialog/controls/color_mixer.h"

// Converts between the two colour forms without keeping any state. The factors are fixed as bit
// patterns, so hue scales by exactly the same single-precision number everywhere.
float color_mixer::to_degrees() { return std::bit_cast<float>(0x3FB4B4B5u); }  // 1.4117647
float color_mixer::to_scale() { return std::bit_cast<float>(0x3F355555u); }    // 0.7083333

COLORREF color_mixer::hsv_to_rgb(float hue, float saturation, float value) {
  float degrees = hue * to_degrees();
  // Hue 255 comes to 360 degrees and wraps to red. The negated test also catches a value that is
  // not a number.
  if (degrees >= 360.0f || !(degrees >= 0.0f)) degrees = 0.0f;
  float sector = std::floor(degrees / 60.0f);
  int i = static_cast<int>(sector) % 6;
  float f = degrees / 60.0f - sector;
  float s = saturation / 255.0f, v = value / 255.0f;
  float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
  float r, g, b;
  switch (i) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
  }
  auto byte = [](float x) {
    // Truncates, so a component of 0.5 gives 127.
    int n = static_cast<int>(x * 255.0f);
    return static_cast<COLORREF>(n < 0 ? 0 : n > 255 ? 255 : n);
  };
  return byte(r) | byte(g) << 8 | byte(b) << 16;
}

void color_mixer::rgb_to_hsv(COLORREF color, cm_hsv_s* hsv) {
  int red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
  // Grey has no hue, and returning here also keeps `high - low` and `high` from being zero in the
  // divisions below.
  if (red == green && green == blue) {
    hsv->saturation = 0.0f;
    hsv->value = static_cast<float>(red);
    return;
  }
  float r = red / 255.0f, g = green / 255.0f, b = blue / 255.0f;
  float high = std::fmax(r, std::fmax(g, b)), low = std::fmin(r, std::fmin(g, b));
  float degrees;
  if (red >= green && red >= blue) {
    degrees = 60.0f * (g - b) / (high - low);
    // Shades between magenta and red come out negative: (255, 0, 128) gives about -30 degrees,
    // which becomes 330.
    if (green < blue) degrees += 360.0f;
  } else if (green >= blue) {
    degrees = 60.0f * (b - r) / (high - low) + 120.0f;
  } else {
    degrees = 60.0f * (r - g) / (high - low) + 240.0f;
  }
  hsv->hue = degrees * to_scale();
  hsv->value = high * 255.0f;
  hsv->saturation = (1.0f - low / high) * 255.0f;
}
