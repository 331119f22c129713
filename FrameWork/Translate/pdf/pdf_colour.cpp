// Colour spaces as the colour operators select them, and colours converted
// to 32-bit RGB values (red in the low byte).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"

namespace {

double clamp01(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }

uint32_t channel(double v) { return uint32_t(int64_t(v)) & 0xFF; }

uint32_t rgb_of(double r, double g, double b) { return channel(r) | (channel(g) << 8) | (channel(b) << 16); }

uint32_t xyz_to_rgb(double x, double y, double z) {
  auto encode = [](double v) {
    v = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return clamp01(v) * 255;
  };
  return rgb_of(encode(3.241 * x - 1.5374 * y - 0.4986 * z), encode(-0.9692 * x + 1.876 * y + 0.0416 * z),
                encode(0.0556 * x - 0.204 * y + 1.057 * z));
}

}  // namespace

int pdf_to_pdf_image::load_cs_name(const char* name, int* kind, uint32_t* initial, pdf_colext_s* ext) {
  struct device {
    const char* name;
    int kind;
  };
  static const device devices[] = {{"DeviceGray", PDF_CS_DEVICE_GRAY},
                                   {"DeviceRGB", PDF_CS_DEVICE_RGB},
                                   {"CalCMYK", PDF_CS_DEVICE_CMYK},
                                   {"DeviceCMYK", PDF_CS_DEVICE_CMYK},
                                   {"Pattern", PDF_CS_PATTERN}};
  for (const device& d : devices)
    if (std::strcmp(name, d.name) == 0) {
      std::memset(static_cast<void*>(ext), 0, sizeof(*ext));
      *kind = d.kind;
      *initial = d.kind == PDF_CS_PATTERN ? 0xFFFFFF : 0;
      return 0;
    }
  if (resources.color_space < 0) return ERROR_EOD | 4;
  int value = 0;
  if (const int result = store->find_name_in_dictionary(resources.color_space, name, &value); result < 0)
    return result | 4;
  if (value <= 0) return ERROR_EOD | 5;
  if (store->obj(value)->kind != PDF_ARRAY) return ERROR_EOD | 5;
  return load_cs_array(value, kind, initial, ext);
}

// Families whose colours need no tables: the calibrated and ICC spaces as
// their device kinds, and Separation and DeviceN as their alternates with
// their tint marks. Indexed palettes and the tint transforms come with the
// colour-space and function loaders.
int pdf_to_pdf_image::load_cs_array(int array, int* kind, uint32_t* initial, pdf_colext_s* ext) {
  int family = 0;
  if (store->obj(array)->kind != PDF_ARRAY || store->get_array_value(array, 0, &family) < 0 || family <= 0 ||
      store->obj(family)->kind != PDF_NAME)
    return ERROR_EOD | 6;
  char name[PDF_WORD_SIZE];
  if (store->get_name_obj_name(family, name, sizeof(name)) < 0) return ERROR_OVERFLOW | 6;
  auto element = [&](int n, int* out) { return store->get_array_value(array, n, out) >= 0 && *out > 0; };
  if (std::strcmp(name, "ICCBased") == 0) {
    int profile = 0, components = 0;
    if (!element(1, &profile) || store->obj(profile)->kind != PDF_STREAM) return ERROR_EOD | 7;
    if (const int result = store->find_name_in_dictionary(profile, "N", &components); result < 0) return result | 8;
    if (store->obj(components)->kind != PDF_INTEGER) return ERROR_EOD | 8;
    const int n = store->obj(components)->value.integer;
    const int device = n == 1 ? PDF_CS_DEVICE_GRAY : n == 3 ? PDF_CS_DEVICE_RGB : n == 4 ? PDF_CS_DEVICE_CMYK : -1;
    if (device < 0) return ERROR_FUNCTION_NOT_SUPPORTED | 9;
    std::memset(static_cast<void*>(ext), 0, sizeof(*ext));
    *kind = device;
    *initial = 0;
    return 0;
  }
  if (std::strcmp(name, "Separation") == 0 || std::strcmp(name, "DeviceN") == 0) {
    const bool device_n = name[0] == 'D';
    int colorants = 0;
    if (device_n) {
      if (!element(1, &colorants)) return ERROR_EOD | 9;
      if (store->obj(colorants)->kind != PDF_ARRAY) return ERROR_SYNTAX | 10;
    }
    int alternate = 0;
    if (!element(2, &alternate)) return ERROR_EOD | 7;
    int result = 0;
    if (store->obj(alternate)->kind == PDF_ARRAY) {
      if (alternate == array) return ERROR_EOD | 8;
      result = load_cs_array(alternate, kind, initial, ext);
    } else if (store->obj(alternate)->kind == PDF_NAME) {
      char alternate_name[PDF_WORD_SIZE];
      if (const int r = store->get_name_obj_name(alternate, alternate_name, sizeof(alternate_name)); r < 0)
        return r | 8;
      result = load_cs_name(alternate_name, kind, initial, ext);
    } else {
      return ERROR_EOD | 8;
    }
    if (result < 0) return result;
    ext->tint_flags = device_n ? 2 : 1;
    if (device_n) {
      // Copied first: the entry is packed, and std::min binds references.
      const int colorant_count = store->obj(colorants)->child_count;
      ext->tint_inputs = uint8_t(std::min(colorant_count, 32));
    }
    return 0;
  }
  if (std::strcmp(name, "CalCMYK") == 0 || std::strcmp(name, "DeviceCMYK") == 0 ||
      std::strcmp(name, "DeviceRGB") == 0 || std::strcmp(name, "DeviceGray") == 0 ||
      std::strcmp(name, "Pattern") == 0)
    return load_cs_name(name, kind, initial, ext);
  return ERROR_FUNCTION_NOT_SUPPORTED;
}

int pdf_to_pdf_image::cs_color_to_rgb(int kind, uint32_t* rgb, pdf_colext_s* ext, double c1, double c2, double c3,
                                      double c4, const double*) {
  switch (kind) {
    case PDF_CS_DEVICE_GRAY: {
      const double v = clamp01(c1) * 255;
      *rgb = rgb_of(v, v, v);
      return 0;
    }
    case PDF_CS_DEVICE_RGB: *rgb = rgb_of(clamp01(c1) * 255, clamp01(c2) * 255, clamp01(c3) * 255); return 0;
    case PDF_CS_DEVICE_CMYK: {
      const double k = 1 - clamp01(c4);
      *rgb = rgb_of((1 - clamp01(c1)) * 255 * k, (1 - clamp01(c2)) * 255 * k, (1 - clamp01(c3)) * 255 * k);
      return 0;
    }
    case PDF_CS_CAL_RGB: {
      const auto& cal = ext->calibration;
      const double a = std::pow(c1, cal.gamma[0]), b = std::pow(c2, cal.gamma[1]), c = std::pow(c3, cal.gamma[2]);
      const double* m = cal.matrix;
      *rgb = xyz_to_rgb(m[0] * a + m[3] * b + m[6] * c, m[1] * a + m[4] * b + m[7] * c,
                        m[2] * a + m[5] * b + m[8] * c);
      return 0;
    }
    case PDF_CS_CAL_GRAY: {
      const auto& cal = ext->calibration;
      const double a = std::pow(c1, cal.gamma[0]);
      *rgb = xyz_to_rgb(a * cal.white_point[0], a * cal.white_point[1], a * cal.white_point[2]);
      return 0;
    }
    case PDF_CS_LAB: {
      // The range (amin, amax, bmin, bmax) is kept where the gammas are.
      const auto& cal = ext->calibration;
      const double* range = cal.gamma;
      const double l = std::clamp(c1, 0.0, 100.0);
      const double a = std::min(std::max(c2, range[0]), range[1]);
      const double b = std::min(std::max(c3, range[2]), cal.matrix[0]);
      const double m = (l + 16) / 116;
      *rgb = xyz_to_rgb(cal.white_point[0] * cs_lab_g_func(m + a / 500), cal.white_point[1] * cs_lab_g_func(m),
                        cal.white_point[2] * cs_lab_g_func(m - b / 200));
      return 0;
    }
    case PDF_CS_INDEXED: {
      // An index outside the palette takes the nearest entry.
      const double clamped = std::isnan(c1) ? 0 : std::clamp(c1, 0.0, double(ext->highest_index));
      const uint8_t* entry = ext->palette + 3 * int(clamped);
      *rgb = uint32_t(entry[2]) | (uint32_t(entry[1]) << 8) | (uint32_t(entry[0]) << 16);
      return 0;
    }
    case 6:
    case 7:
    case 8:
    case PDF_CS_PATTERN: return ERROR_FUNCTION_NOT_SUPPORTED;
    default: return 0;
  }
}
