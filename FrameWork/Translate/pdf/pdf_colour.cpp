// Colour spaces as the colour operators select them, and colours converted
// to 32-bit RGB values (red in the low byte).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"

namespace {

// Turns a colour space given by name or array into a kind, an initial colour and a parameter
// block, and later turns components into RGB from that kind and block. Name and array loading
// reach each other, by way of load_cs_element where one space is built on another, and cs_depth
// bounds that nesting. The block has to stay with the kind it was loaded with, because the same
// fields hold gammas for one kind and a Lab range for another. Tinted spaces keep the kind of
// their alternate and only add a function to the block, which cs_color_to_rgb runs before it looks
// at the kind.
double clamp01(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }

// The cast drops the fraction, so 127.5 gives 127. Callers clamp first, which also turns NaN into
// 0; converting NaN to an integer would be undefined.
uint32_t channel(double v) { return uint32_t(int64_t(v)) & 0xFF; }

uint32_t rgb_of(double r, double g, double b) { return channel(r) | (channel(g) << 8) | (channel(b) << 16); }

// Applies the linear XYZ to sRGB matrix, then the sRGB transfer curve to each channel. Negative
// values take the linear branch, so pow gets no negative base, and the clamp after it brings them
// to 0. A linear 0.5 encodes to about 0.7354, which is stored as 187.
uint32_t xyz_to_rgb(double x, double y, double z) {
  auto encode = [](double v) {
    v = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return clamp01(v) * 255;
  };
  return rgb_of(encode(3.241 * x - 1.5374 * y - 0.4986 * z), encode(-0.9692 * x + 1.876 * y + 0.0416 * z),
                encode(0.0556 * x - 0.204 * y + 1.057 * z));
}

}  // namespace

// Device names are tried before the resources, so a resource of the same name cannot replace them.
// Any other name must lead to an array in the ColorSpace resources.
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
      // Clearing the block also clears tint_flags; a tint function left from an earlier space
      // would otherwise be run on device colours.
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

// A space given by an element of a colour-space array: an array or a name;
// `not_space_code` is the detail for anything else.
int pdf_to_pdf_image::load_cs_element(int element, int* kind, uint32_t* initial, pdf_colext_s* ext,
                                      int not_space_code) {
  if (store->obj(element)->kind == PDF_ARRAY) return load_cs_array(element, kind, initial, ext);
  if (store->obj(element)->kind != PDF_NAME) return ERROR_EOD | not_space_code;
  char name[PDF_WORD_SIZE];
  if (const int r = store->get_name_obj_name(element, name, sizeof(name)); r < 0) return r | not_space_code;
  return load_cs_name(name, kind, initial, ext);
}

// The first element names the family and decides how the others are read. The number OR-ed into an
// error tells which element or step failed.
int pdf_to_pdf_image::load_cs_array(int array, int* kind, uint32_t* initial, pdf_colext_s* ext) {
  int family = 0;
  if (store->obj(array)->kind != PDF_ARRAY || store->get_array_value(array, 0, &family) < 0 || family <= 0 ||
      store->obj(family)->kind != PDF_NAME)
    return ERROR_EOD | 6;
  char name[PDF_WORD_SIZE];
  if (store->get_name_obj_name(family, name, sizeof(name)) < 0) return ERROR_OVERFLOW | 6;
  // Spaces built on spaces (alternates, bases) nest to a depth, so that an
  // array that names itself ends.
  if (cs_depth >= PDF_MAX_CS_NESTING) return ERROR_EOD | 8;
  // Every cycle of spaces passes through this method, also one that goes through a resource name,
  // so counting here is enough. The guard takes the count back on each return below.
  cs_depth++;
  struct leave {
    int* counter;
    ~leave() { (*counter)--; }
  } guard{&cs_depth};
  auto element = [&](int n, int* out) { return store->get_array_value(array, n, out) >= 0 && *out > 0; };
  if (std::strcmp(name, "CalGray") == 0 || std::strcmp(name, "CalRGB") == 0 || std::strcmp(name, "Lab") == 0)
    return load_cs_calibrated(array, name, kind, initial, ext);
  if (std::strcmp(name, "Indexed") == 0) return load_cs_indexed(array, kind, initial, ext);
  // The profile data is not read: only N counts, and 1, 3 or 4 components select the gray, RGB or
  // CMYK device space. Any other N, such as 2, is reported as unsupported.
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
    // The alternate has to be loaded before the tint fields are set, since loading it overwrites
    // the whole block. Its kind and initial colour stay as the result, so the tint function's
    // output is later read as a colour of the alternate.
    if (const int result = load_cs_element(alternate, kind, initial, ext, 8); result < 0) return result;
    ext->tint_flags = device_n ? 2 : 1;
    if (device_n) {
      // Copied first: the entry is packed, and std::min binds references.
      const int colorant_count = store->obj(colorants)->child_count;
      ext->tint_inputs = uint8_t(std::min(colorant_count, 32));
    }
    int function = 0;
    if (!element(3, &function)) return ERROR_EOD | (device_n ? 11 : 9);
    if (const int result = load_function(function, &ext->tint_transform); result < 0)
      return result | (device_n ? 12 : 10);
    return 0;
  }
  // An array may hold just a device name, as in [/DeviceRGB]. These names are all in
  // load_cs_name's own table, so this call does not go on to the resources.
  if (std::strcmp(name, "CalCMYK") == 0 || std::strcmp(name, "DeviceCMYK") == 0 ||
      std::strcmp(name, "DeviceRGB") == 0 || std::strcmp(name, "DeviceGray") == 0 ||
      std::strcmp(name, "Pattern") == 0)
    return load_cs_name(name, kind, initial, ext);
  return ERROR_EOD | 30;
}

// Everything is collected in a local block and copied out at the end, so a failure leaves the
// caller's block as it was. WhitePoint is required with three numbers; the other entries have
// defaults.
int pdf_to_pdf_image::load_cs_calibrated(int array, const char* family, int* kind, uint32_t* initial,
                                         pdf_colext_s* ext) {
  pdf_colext_s local;
  std::memset(static_cast<void*>(&local), 0, sizeof(local));
  auto& cal = local.calibration;
  int dictionary = 0;
  if (store->get_array_value(array, 1, &dictionary) < 0 || dictionary <= 0 ||
      store->obj(dictionary)->kind != PDF_DICTIONARY)
    return ERROR_EOD | 7;
  const bool gray = std::strcmp(family, "CalGray") == 0, lab = std::strcmp(family, "Lab") == 0;
  // The Lab range sits where the gammas are, running into the matrix.
  double* range = cal.gamma;
  // The default Lab range is -100 to 100 for both a and b. Its fourth number, the upper limit of
  // b, goes to matrix[0] because gamma has only three places.
  if (lab) {
    range[0] = -100;
    range[1] = 100;
    range[2] = -100;
    cal.matrix[0] = 100;
  } else {
    cal.gamma[0] = cal.gamma[1] = cal.gamma[2] = 1;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::copy(identity, identity + 9, cal.matrix);
  }
  auto number_at = [&](int list, int n, double* out) {
    int value = 0;
    return store->get_array_value(list, n, &value) >= 0 && value > 0 &&
           store->get_number_obj_value_auto(value, out) >= 0;
  };
  // Present elements replace the defaults; a present element that is no
  // number gives 0.
  auto fill = [&](int list, int count, const std::function<double*(int)>& slot) {
    // A short array replaces only the leading defaults, and elements past count are ignored, so
    // the slots stay within their fields.
    const int elements = std::min(store->obj(list)->child_count, count);
    for (int n = 0; n < elements; n++) {
      double v = 0;
      *slot(n) = number_at(list, n, &v) ? v : 0;
    }
  };
  int white = 0;
  if (const int r = store->find_name_in_dictionary(dictionary, "WhitePoint", &white); r < 0) return r | 8;
  if (store->obj(white)->kind != PDF_ARRAY) return ERROR_EOD | 8;
  for (int n = 0; n < 3; n++)
    if (!number_at(white, n, &cal.white_point[n])) return ERROR_EOD | (9 + n);
  int list = 0;
  if (store->find_name_in_dictionary(dictionary, "BlackPoint", &list, PDF_ARRAY) >= 0)
    fill(list, 3, [&](int n) { return &cal.black_point[n]; });
  if (gray) {
    int gamma = 0;
    double v = 0;
    if (store->find_name_in_dictionary(dictionary, "Gamma", &gamma) >= 0 && gamma > 0)
      cal.gamma[0] = store->get_number_obj_value_auto(gamma, &v) >= 0 ? v : 0;
  } else if (!lab) {
    if (store->find_name_in_dictionary(dictionary, "Gamma", &list, PDF_ARRAY) >= 0)
      fill(list, 3, [&](int n) { return &cal.gamma[n]; });
    if (store->find_name_in_dictionary(dictionary, "Matrix", &list, PDF_ARRAY) >= 0)
      fill(list, 9, [&](int n) { return &cal.matrix[n]; });
  } else if (store->find_name_in_dictionary(dictionary, "Range", &list, PDF_ARRAY) >= 0) {
    // Elements 0 to 2 are amin, amax and bmin; element 3, bmax, goes to matrix[0], where the
    // conversion looks for it.
    fill(list, 4, [&](int n) { return n < 3 ? &range[n] : &cal.matrix[0]; });
  }
  std::memcpy(static_cast<void*>(ext), &local, sizeof(local));
  *kind = gray ? PDF_CS_CAL_GRAY : lab ? PDF_CS_LAB : PDF_CS_CAL_RGB;
  *initial = 0;
  return 0;
}

// Converts the whole palette to RGB now, so that a later colour needs only a table lookup and the
// base space is no longer needed. The caller's block is written only after every step has
// succeeded.
int pdf_to_pdf_image::load_cs_indexed(int array, int* kind, uint32_t* initial, pdf_colext_s* ext) {
  // Step 1.
  int base = 0;
  if (store->get_array_value(array, 1, &base) < 0 || base <= 0) return ERROR_EOD | 7;
  int base_kind = -1;
  uint32_t base_initial = 0;
  // The base has its own block because its calibration and tint function are needed while the
  // palette is built, and the indexed space's block has no room for them beside its own result.
  auto base_ext = std::make_unique<pdf_colext_s>();
  if (const int r = load_cs_element(base, &base_kind, &base_initial, base_ext.get(), 8); r < 0) return r;
  // Step 2.
  int hival_entry = 0;
  if (store->get_array_value(array, 2, &hival_entry) < 0 || hival_entry <= 0 ||
      store->obj(hival_entry)->kind != PDF_INTEGER)
    return ERROR_EOD | 9;
  const int hival = store->obj(hival_entry)->value.integer;
  // This bound keeps the palette at 256 entries or fewer and lets the highest index fit in one
  // byte.
  if (hival < 0 || hival > 255) return ERROR_SYNTAX | 10;
  // Step 3.
  int lookup = 0;
  if (store->get_array_value(array, 3, &lookup) < 0 || lookup <= 0) return ERROR_EOD | 11;
  std::vector<uint8_t> bytes;
  if (store->obj(lookup)->kind == PDF_STRING) {
    const int stored = store->obj(lookup)->value.data.data_length;
    bytes.resize(size_t(stored) + 1);
    const int got = store->get_string_obj_value(lookup, reinterpret_cast<char*>(bytes.data()), stored + 1);
    if (got < 0) return got;
    bytes.resize(size_t(got));
  } else if (store->obj(lookup)->kind == PDF_STREAM) {
    // The buffer is released by hand on each path, after its bytes are copied. A stream that gives
    // no data leaves the lookup empty, which step 5 accepts.
    mem_object data;
    data.acd.flags |= MEM_SILENT;
    if (const int r = store->get_stream_obj_data(lookup, &data); r < 0) {
      if (data.is_allocated()) data.release();
      return r;
    }
    if (data.is_allocated()) {
      const auto* p = static_cast<const uint8_t*>(data.acd.pointer);
      bytes.assign(p, p + data.acd.used);
      data.release();
    }
  } else {
    return ERROR_EOD | 11;
  }
  // Step 4.
  int components = 0;
  // An indexed or pattern base falls to the default and is refused, so a palette cannot refer to
  // another palette.
  switch (base_kind) {
    case PDF_CS_DEVICE_GRAY:
    case PDF_CS_CAL_GRAY: components = 1; break;
    case PDF_CS_DEVICE_RGB:
    case PDF_CS_CAL_RGB:
    case PDF_CS_LAB: components = 3; break;
    case PDF_CS_DEVICE_CMYK: components = 4; break;
    case 6:
    case 7:
    case 8: return ERROR_FUNCTION_NOT_SUPPORTED | 12;
    default: return ERROR_SYNTAX | 12;
  }
  // Step 5: a lookup shorter than the palette gives 0 for the missing bytes.
  pdf_colext_s local;
  std::memset(static_cast<void*>(&local), 0, sizeof(local));
  for (int i = 0; i <= hival; i++) {
    double c[4] = {};
    for (int k = 0; k < components; k++) {
      // Entries lie one after another without padding: with three components, entry 2 takes bytes
      // 6, 7 and 8.
      const size_t at = size_t(i) * size_t(components) + size_t(k);
      c[k] = (at < bytes.size() ? bytes[at] : 0) / 255.0;
    }
    // Lab components are read in their own ranges.
    if (base_kind == PDF_CS_LAB) {
      const double* range = base_ext->calibration.gamma;
      c[0] *= 100;
      // Byte 0 gives the lower limit and byte 255 the upper one. With a range of -100 to 100, byte
      // 51 is 0.2 and gives -60.
      c[1] = range[0] + c[1] * (range[1] - range[0]);
      c[2] = range[2] + c[2] * (base_ext->calibration.matrix[0] - range[2]);
    }
    uint32_t rgb = 0;
    if (cs_color_to_rgb(base_kind, &rgb, base_ext.get(), c[0], c[1], c[2], c[3], nullptr) < 0) return ERROR_SYNTAX | 13;
    // The palette is stored blue, green, red, the reverse of the byte order in rgb. The initial
    // colour below and the indexed case of cs_color_to_rgb both read it back in that order.
    local.palette[3 * i] = uint8_t(rgb >> 16);
    local.palette[3 * i + 1] = uint8_t(rgb >> 8);
    local.palette[3 * i + 2] = uint8_t(rgb);
  }
  // Step 6.
  local.highest_index = uint8_t(hival);
  std::memcpy(static_cast<void*>(ext), &local, sizeof(local));
  *kind = PDF_CS_INDEXED;
  *initial = uint32_t(local.palette[2]) | (uint32_t(local.palette[1]) << 8) | (uint32_t(local.palette[0]) << 16);
  return 0;
}

int pdf_to_pdf_image::cs_xyz_to_rgb(int, uint32_t* rgb, pdf_colext_s*, double x, double y, double z) {
  *rgb = xyz_to_rgb(x, y, z);
  return 0;
}

// A null ext is accepted only for kinds that need no parameters; the calibrated, Lab and indexed
// cases read it unchecked. The components in more start with the fifth.
int pdf_to_pdf_image::cs_color_to_rgb(int kind, uint32_t* rgb, pdf_colext_s* ext, double c1, double c2, double c3,
                                      double c4, const double* more) {
  // Step 1: the tint transform; when it fails the components stay.
  if (ext && (ext->tint_flags == 1 || ext->tint_flags == 2)) {
    pdf_func_s* func = &ext->tint_transform;
    const int given = ext->tint_flags == 1 ? 1 : std::max<int>(ext->tint_inputs, 1);
    // Sized for whichever is largest: the function's declared inputs, the given components or the
    // four fixed ones. Inputs that were not supplied stay 0. With six given, more[0] and more[1]
    // fill places 4 and 5.
    std::vector<double> inputs(size_t(std::max({func->inputs, given, 4})), 0.0);
    inputs[0] = c1;
    inputs[1] = c2;
    inputs[2] = c3;
    inputs[3] = c4;
    for (int i = 4; i < given && more; i++) inputs[size_t(i)] = more[i - 4];
    pdf_func_res_s result{};
    if (run_function_array(func, &result, inputs.data()) >= 0) {
      const double* v = result.more ? result.more : result.values;
      c1 = v[0];
      c2 = v[1];
      c3 = v[2];
      c4 = v[3];
    }
    // Freed whether or not the function succeeded, and only after its values have been copied;
    // deleting null does nothing.
    delete[] result.more;
  }
  switch (kind) {
    case PDF_CS_DEVICE_GRAY: {
      const double v = clamp01(c1) * 255;
      *rgb = rgb_of(v, v, v);
      return 0;
    }
    case PDF_CS_DEVICE_RGB: *rgb = rgb_of(clamp01(c1) * 255, clamp01(c2) * 255, clamp01(c3) * 255); return 0;
    case PDF_CS_DEVICE_CMYK: {
      // Black scales what the other inks leave: cyan 0.5 with black 0.5 gives 0.5 * 255 * 0.5 =
      // 63.75, so red is 63.
      const double k = 1 - clamp01(c4);
      *rgb = rgb_of((1 - clamp01(c1)) * 255 * k, (1 - clamp01(c2)) * 255 * k, (1 - clamp01(c3)) * 255 * k);
      return 0;
    }
    case PDF_CS_CAL_RGB: {
      const auto& cal = ext->calibration;
      const double a = std::pow(c1, cal.gamma[0]), b = std::pow(c2, cal.gamma[1]), c = std::pow(c3, cal.gamma[2]);
      // The matrix holds one XYZ triple per component, so m[0], m[1] and m[2] are the X, Y and Z
      // of the first, and each sum steps through it by three.
      const double* m = cal.matrix;
      *rgb = xyz_to_rgb(m[0] * a + m[3] * b + m[6] * c, m[1] * a + m[4] * b + m[7] * c,
                        m[2] * a + m[5] * b + m[8] * c);
      return 0;
    }
    case PDF_CS_CAL_GRAY: {
      const auto& cal = ext->calibration;
      // The decoded gray scales the white point, so 1 gives the white point itself and 0 gives
      // black.
      const double a = std::pow(c1, cal.gamma[0]);
      *rgb = xyz_to_rgb(a * cal.white_point[0], a * cal.white_point[1], a * cal.white_point[2]);
      return 0;
    }
    case PDF_CS_LAB: {
      // The range (amin, amax, bmin, bmax) is kept where the gammas are.
      const auto& cal = ext->calibration;
      const double* range = cal.gamma;
      const double l = std::clamp(c1, 0.0, 100.0);
      // The limits come from the document and may be reversed, for which std::clamp is undefined.
      // Here the upper limit wins: a range of 50 to -50 gives -50 for any a.
      const double a = std::min(std::max(c2, range[0]), range[1]);
      const double b = std::min(std::max(c3, range[2]), cal.matrix[0]);
      // Lightness 100 gives m = 1; a and b then shift m for X and Z only, while Y depends on
      // lightness alone.
      const double m = (l + 16) / 116;
      *rgb = xyz_to_rgb(cal.white_point[0] * cs_lab_g_func(m + a / 500), cal.white_point[1] * cs_lab_g_func(m),
                        cal.white_point[2] * cs_lab_g_func(m - b / 200));
      return 0;
    }
    case PDF_CS_INDEXED: {
      // An index outside the palette takes the nearest entry.
      const double clamped = std::isnan(c1) ? 0 : std::clamp(c1, 0.0, double(ext->highest_index));
      // The cast drops the fraction, so index 2.9 takes entry 2, at byte 6 of the palette.
      const uint8_t* entry = ext->palette + 3 * int(clamped);
      *rgb = uint32_t(entry[2]) | (uint32_t(entry[1]) << 8) | (uint32_t(entry[0]) << 16);
      return 0;
    }
    case 6:
    case 7:
    case 8:
    case PDF_CS_PATTERN: return ERROR_FUNCTION_NOT_SUPPORTED;
    // An unknown kind counts as success but leaves *rgb untouched, so the caller's earlier value
    // stands.
    default: return 0;
  }
}
