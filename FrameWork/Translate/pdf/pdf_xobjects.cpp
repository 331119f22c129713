// The Do operator: images decoded to bitmaps through the image library
// (stencils, soft masks, Separation samples through their tint transform),
// forms interpreted in place with their resources, matrix and bounding-box
// clip, PostScript XObjects reported; and the sh operator, which hands a
// shading's record to the output.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"

namespace {

// The resource Do and sh name: the operand must be a name (a name of 256
// characters or more is the empty name), found in the resource dictionary
// (-1: none); its value, a reference followed, is `value`. 0, or the
// operand code.
int named_resource(pdfstr_to_cmds* commands, const pdf_obj_s* objects, const pdf_obj_s* entry, int first,
                   pdf_to_objects* store, int dictionary, int* value) {
  char name[PDF_WORD_SIZE];
  // The low digit or-ed into the code tells which test failed: 2 for the operand, 4 for the
  // dictionary or the look-up, 5 for the value.
  if (!entry || entry->kind != PDF_NAME) return ERROR_EOD | 2;
  if (commands->command_get_name_obj_name(objects, first, name, PDF_WORD_SIZE) < 0) name[0] = 0;
  if (dictionary < 0) return ERROR_EOD | 4;
  if (const int r = store->find_name_in_dictionary(dictionary, name, value); r < 0) return r | 4;
  return *value <= 0 ? ERROR_EOD | 5 : 0;
}

// A missing entry or a name that cannot be read answers false just as a different name does, so
// xobj_paint tests the kind first where the difference matters.
bool name_equals(pdf_to_objects* store, int index, const char* wanted) {
  char name[PDF_WORD_SIZE];
  if (index <= 0 || store->get_name_obj_name(index, name, sizeof(name)) < 0) return false;
  return std::strcmp(name, wanted) == 0;
}

// Bytes of `height` rows of `width` pixels of `samples` components.
int64_t raw_length(int width, int height, int bits, int samples) {
  // Each row is rounded up to whole bytes: 10 pixels of 1 bit take 2 bytes, so 3 rows take 6. The
  // arithmetic is widened before the first product, so 60000 by 60000 pixels of 8 bits give
  // 3,600,000,000 rather than overflowing an int.
  return int64_t(height) * ((int64_t(width) * bits * samples + 7) / 8);
}

// A palette image counts as one component, because its samples are indices. Alpha adds one, so RGB
// with alpha gives 4.
int components_of(int format) {
  int n = format & IMAGE_RAW_RGB ? 3 : format & IMAGE_RAW_CMYK ? 4 : 1;
  if (format & IMAGE_RAW_ALPHA) n++;
  return n;
}

}  // namespace

// Checks run from the operand inwards, and the subtype then picks the painter. The painters get
// the index of the stream's entry, through which they reach both its dictionary and its data.
// Digit 5 means the value is not a stream, 6 a wrong Type, 7 an unknown Subtype.
int pdf_to_pdf_image::xobj_paint(int first) {
  // Steps 1 and 2.
  int value = -1;
  if (const int r = named_resource(commands, command_objects, operand(first), first, store, resources.x_object, &value);
      r < 0)
    return r;
  if (store->obj(value)->kind != PDF_STREAM) return ERROR_EOD | 5;
  // Step 3.
  int type = -1;
  // Type is optional: a missing one, or one that is not a name, passes. Only a name other than
  // XObject refuses the resource.
  if (store->find_name_in_dictionary(value, "Type", &type) >= 0 && type > 0 && store->obj(type)->kind == PDF_NAME &&
      !name_equals(store, type, "XObject"))
    return ERROR_EOD | 6;
  // Step 4.
  int subtype = -1;
  // Subtype is required, unlike Type, since nothing else tells how the stream is to be painted.
  if (const int r = store->find_name_in_dictionary(value, "Subtype", &subtype); r < 0) return r;
  if (store->obj(subtype)->kind != PDF_NAME) return ERROR_EOD;
  if (name_equals(store, subtype, "Image")) return xobj_paint_image(value);
  if (name_equals(store, subtype, "Form")) return xobj_paint_form(value);
  if (name_equals(store, subtype, "PS")) return xobj_paint_ps(value);
  return ERROR_EOD | 7;
}

// Nothing is drawn; the message is logged and 0 returned, so the operator does not count as
// failed.
int pdf_to_pdf_image::xobj_paint_ps(int) {
  log_error(6043);
  return 0;
}

// The colour space of an image: its kind, or -1 when absent or unusable.
int pdf_to_pdf_image::load_image_space(int stream, int* kind, pdf_colext_s* ext) {
  *kind = -1;
  // The method answers 0 in every case, so the caller has to look at kind to learn whether a space
  // was loaded.
  int space = -1;
  if (store->find_name_in_dictionary(stream, "ColorSpace", &space) < 0 || space <= 0) return 0;
  uint32_t initial = 0;
  int loaded = -1;
  if (store->obj(space)->kind == PDF_ARRAY) {
    // A failed load sets the kind back to -1, whatever the loader may have stored before it gave
    // up. The initial colour is of no use to an image and is dropped.
    if (load_cs_array(space, &loaded, &initial, ext) < 0) loaded = -1;
  } else if (store->obj(space)->kind == PDF_NAME) {
    char name[PDF_WORD_SIZE];
    if (store->get_name_obj_name(space, name, sizeof(name)) < 0 || load_cs_name(name, &loaded, &initial, ext) < 0)
      loaded = -1;
  }
  *kind = loaded;
  return 0;
}

namespace {

// The entries of an image or soft mask dictionary, with defaults that stand for absent ones. A
// depth of -1 means no BitsPerComponent was found, which the painters test for JPX data; smask
// holds an entry index, or -1 for none.
struct image_dictionary {
  int width = 0, height = 0, bits = -1;
  bool image_mask = false, interpolate = false, decode_inverted = false;
  int smask = -1, smask_in_data = 0;
};

// Width and Height: 0, the look-up's error or ERROR_EOD.
int read_size(pdf_to_objects* store, int stream, image_dictionary* d) {
  int w = -1, h = -1;
  if (const int r = store->find_name_in_dictionary(stream, "Width", &w); r < 0) return r;
  if (store->obj(w)->kind != PDF_INTEGER) return ERROR_EOD;
  if (const int r = store->find_name_in_dictionary(stream, "Height", &h); r < 0) return r;
  if (store->obj(h)->kind != PDF_INTEGER) return ERROR_EOD;
  // Both sizes are stored only after both have been found. Zero and negative values are passed on
  // as they are, which is why the callers test w > 0 and h > 0 before they compare lengths.
  d->width = store->obj(w)->value.integer;
  d->height = store->obj(h)->value.integer;
  return 0;
}

// Nothing here fails: an entry that is absent or cannot be read leaves its default in place. The
// index v is reused, so each value may be read only after its own look-up has succeeded.
void read_entries(pdf_to_objects* store, int stream, image_dictionary* d) {
  int v = -1;
  if (store->find_name_in_dictionary(stream, "BitsPerComponent", &v, PDF_INTEGER) >= 0)
    d->bits = store->obj(v)->value.integer;
  bool b = false;
  if (store->find_name_in_dictionary(stream, "ImageMask", &v) >= 0 && store->get_boolean_obj_value(v, &b) >= 0)
    d->image_mask = b;
  if (store->find_name_in_dictionary(stream, "Interpolate", &v) >= 0 && store->get_boolean_obj_value(v, &b) >= 0)
    d->interpolate = b;
  // Only the first element decides: [1 0] counts as inverted, [0 1] does not, and neither does an
  // array whose first element is missing or not a number. Only the stencil path uses the result.
  if (store->find_name_in_dictionary(stream, "Decode", &v, PDF_ARRAY) >= 0) {
    int first = -1;
    double value = 0;
    d->decode_inverted = store->get_array_value(v, 0, &first) >= 0 && first > 0 &&
                         store->get_number_obj_value_auto(first, &value) >= 0 && value == 1;
  }
  if (store->find_name_in_dictionary(stream, "SMask", &v, PDF_STREAM) >= 0) d->smask = v;
  if (store->find_name_in_dictionary(stream, "SMaskInData", &v, PDF_INTEGER) >= 0)
    d->smask_in_data = store->obj(v)->value.integer;
  // Intent and Mask are read and not used: colour-key and explicit masks
  // are not applied.
  store->find_name_in_dictionary(stream, "Intent", &v);
  store->find_name_in_dictionary(stream, "Mask", &v);
}

}  // namespace

// Once the size is known, trouble with the data or the colour space usually becomes a placeholder,
// a null picture with a reason code, and the method answers 0. Error codes come back only for an
// unreadable size or from separation_samples.
int pdf_to_pdf_image::xobj_paint_image(int stream) {
  // Step 1.
  image_dictionary d;
  if (const int r = read_size(store, stream, &d); r < 0) return r;
  const int w = d.width, h = d.height;
  // Step 2.
  if (skip_image_data == 1) {
    // The size is still reported in this mode. The empty but non-null data with reason 0 sets it
    // apart from the placeholders, which pass nullptr and a reason.
    output_image(w, h, "", 0, 0, -1);
    return 0;
  }
  // Step 3.
  int kind = -1;
  auto ext = std::make_unique<pdf_colext_s>();
  // Without a loaded colour space the record stays zero, so tint_flags does not ask for a tint
  // transform.
  std::memset(static_cast<void*>(ext.get()), 0, sizeof(*ext));
  load_image_space(stream, &kind, ext.get());
  read_entries(store, stream, &d);
  const unsigned char flags = d.interpolate ? 0x02 : 0;
  // Step 4.
  mem_object data;
  data.acd.flags |= MEM_SILENT;
  // Frees the decoded data on every return below. It is declared after data and is therefore
  // destroyed first, while the block still exists.
  struct release {
    mem_object* block;
    ~release() {
      if (block->is_allocated()) block->release();
    }
  } free_data{&data};
  const int read = store->get_stream_obj_data(stream, &data);
  // The flags are read after the decoding call, so that a filter failure it marks on the entry is
  // seen when the reason is chosen.
  const uint8_t stream_flags = store->obj(stream)->flags;
  if (read < 0) {
    output_image(w, h, nullptr, (stream_flags & PDF_OF_FILTER_FAILED) ? PDF_PI_IMAGE_FAILED : PDF_PI_IMAGE_NOT_DECODED,
                 0, -1);
    return 0;
  }
  const int64_t length = data.is_allocated() ? data.acd.used : 0;
  const char* bytes = data.is_allocated() ? static_cast<const char*>(data.acd.pointer) : "";
  // Step 5.
  if (((stream_flags & PDF_OF_JPX) && (d.bits < 0 || kind < 0)) || kind == PDF_CS_PATTERN) {
    // JPX data comes here when the dictionary gives no depth or no usable space, because load_raw
    // is told both from the dictionary. Pattern is refused for any stream, as it does not describe
    // sample values.
    output_image(w, h, nullptr, PDF_PI_IMAGE_NOT_DECODED, 0, -1);
    return 0;
  }
  image picture;
  picture.silent = 1;
  // Data shorter than its rows is not read: the image is a placeholder of
  // an image that could not be decoded.
  auto short_data = [&](int bits, int samples) { return w > 0 && h > 0 && bits > 0 && raw_length(w, h, bits, samples) > length; };
  // Step 6.
  if (d.image_mask) {
    // A stencil is measured and loaded as 1 bit and one sample per pixel, whatever
    // BitsPerComponent says. The samples are not flipped here; inversion travels to the output as
    // flag 0x04. This path returns before the soft mask step, so a stencil's SMask is not used.
    const unsigned char stencil_flags = flags | (d.decode_inverted ? 0x04 : 0);
    if (short_data(1, 1)) {
      output_image(w, h, nullptr, PDF_PI_IMAGE_FAILED, 0, -1);
      return 0;
    }
    if (picture.load_raw(w, h, 1, IMAGE_RAW_GRAY | IMAGE_RAW_CONVERT_ONLY, bytes, nullptr, nullptr, 0) >= 0)
      output_stencil(w, h, static_cast<const char*>(picture.dib.pointer), picture.dib.used, stencil_flags);
    else
      output_image(w, h, nullptr, PDF_PI_IMAGE_NOT_DECODED, 0, -1);
    return 0;
  }
  // Step 7.
  if (ext->tint_flags == 1 && kind >= 0) {
    // This test must come before the conversion, since separation_samples reads full rows for the
    // whole height and does not look at the length itself.
    if (short_data(d.bits, 1)) {
      output_image(w, h, nullptr, PDF_PI_IMAGE_FAILED, 0, -1);
      return 0;
    }
    // On success data no longer holds one tint per pixel but the components of the alternate
    // space, so the length and pointer taken earlier must not be used from here on.
    if (const int r = separation_samples(w, h, d.bits, ext.get(), &data); r < 0) return r;
  }
  // Step 8.
  int format = IMAGE_RAW_CONVERT_ONLY;
  // The calibrated spaces load like their device counterparts; no calibration is applied here.
  // Indexed samples stay indices and get their colours from the palette handed to load_raw.
  switch (kind) {
    case PDF_CS_DEVICE_GRAY:
    case PDF_CS_CAL_GRAY: format |= IMAGE_RAW_GRAY; break;
    case PDF_CS_DEVICE_RGB:
    case PDF_CS_CAL_RGB: format |= IMAGE_RAW_RGB; break;
    case PDF_CS_DEVICE_CMYK: format |= IMAGE_RAW_CMYK; break;
    case PDF_CS_INDEXED: format |= IMAGE_RAW_PALETTE; break;
    default: break;
  }
  // The alpha samples lie within the image data, so the length test below counts them through
  // components_of.
  if (d.smask_in_data == 2) format |= IMAGE_RAW_ALPHA;
  // Step 9.
  int mask_entry = -1;
  if (d.smask > 0) {
    // The mask goes out before the image because the image refers to it by the entry returned
    // here. A mask that fails is dropped and the image is painted without one.
    mask_entry = xobj_paint_mask(d.smask);
    if (mask_entry < 0) mask_entry = -1;
  }
  // Step 10.
  const int64_t converted_length = data.is_allocated() ? data.acd.used : 0;
  // The length is tested again with the real component count, on the converted data: 100 by 10
  // pixels of 8-bit RGB need 3000 bytes, CMYK 4000.
  if ((format & 0xF0) && d.bits > 0 && w > 0 && h > 0 &&
      raw_length(w, h, d.bits, components_of(format)) > converted_length) {
    output_image(w, h, nullptr, PDF_PI_IMAGE_FAILED, 0, -1);
    return 0;
  }
  const auto* palette = reinterpret_cast<const image_rgb_s*>(ext->palette);
  const bool indexed = kind == PDF_CS_INDEXED;
  // The palette size is a count, hence the 1 added to the highest index: 255 means 256 colours.
  // Other spaces pass no palette and a count of 0.
  const int loaded = picture.load_raw(w, h, d.bits, format, data.is_allocated() ? static_cast<const char*>(data.acd.pointer) : "",
                                      nullptr, indexed ? palette : nullptr, indexed ? ext->highest_index + 1 : 0);
  if (loaded >= 0)
    output_image(w, h, static_cast<const char*>(picture.dib.pointer), picture.dib.used, flags, mask_entry);
  else
    output_image(w, h, nullptr, PDF_PI_IMAGE_NOT_DECODED, 0, -1);
  return 0;
}

// Each sample through the tint transform into the alternate space's
// components, at the image's bit depth; rows start on byte boundaries, as
// the image's own rows do.
int pdf_to_pdf_image::separation_samples(int width, int height, int bits, pdf_colext_s* ext, mem_object* data) {
  // Depths outside 1 to 16 and empty sizes leave the data untouched and answer 0, so load_raw gets
  // the image as it was. The bound also keeps the shift that computes top within 32 bits.
  if (bits <= 0 || bits > 16 || width <= 0 || height <= 0) return 0;
  const int n = std::clamp(ext->tint_transform.outputs, 1, 4);
  // Input and output rows are padded separately: 3 pixels of 1 bit fill 1 byte, but with 4 outputs
  // they need 12 bits and so 2 bytes.
  const int64_t in_row = (int64_t(width) * bits + 7) / 8;
  const int64_t out_row = (int64_t(width) * bits * n + 7) / 8;
  const int64_t size = out_row * height;
  if (size > PDF_MAX_DECODED_BYTES) return ERROR_OVERFLOW;
  // The buffer must start as zeros because write_bits only sets bits and never clears them.
  std::vector<uint8_t> converted(size_t(std::max<int64_t>(size, 1)), 0);
  uint8_t* out = converted.data();
  const auto* in = static_cast<const uint8_t*>(data->acd.pointer);
  const uint32_t top = (1u << bits) - 1;
  // Bits are taken from the highest down, and a sample may cross a byte boundary. With 4 bits, the
  // byte 0xB4 gives 11 at bit 0 and 4 at bit 4.
  auto read_bits = [&](const uint8_t* row, int64_t bit) {
    uint32_t v = 0;
    for (int b = 0; b < bits; b++, bit++) v = (v << 1) | ((row[bit >> 3] >> (7 - (bit & 7))) & 1);
    return v;
  };
  auto write_bits = [&](uint8_t* row, int64_t bit, uint32_t v) {
    for (int b = bits - 1; b >= 0; b--, bit++)
      if ((v >> b) & 1) row[bit >> 3] |= uint8_t(0x80 >> (bit & 7));
  };
  // The tint's inputs past the first are zeros.
  std::vector<double> input(size_t(std::max(ext->tint_transform.inputs, 1)), 0.0);
  for (int y = 0; y < height; y++) {
    const uint8_t* source = in + in_row * y;
    uint8_t* target = out + out_row * y;
    for (int x = 0; x < width; x++) {
      const uint32_t sample = read_bits(source, int64_t(x) * bits);
      // The sample is scaled to the range 0 to 1 and the outputs are scaled back by the same top.
      // At 8 bits, 51 becomes 0.2, and an output of 0.5 becomes 127.5, cut to 127.
      input[0] = double(sample) / top;
      pdf_func_res_s result{};
      const bool ran = run_function_array(&ext->tint_transform, &result, input.data()) >= 0;
      // The outputs are in the separate array if the function set one, otherwise in the record
      // itself. That array belongs to this loop and is deleted after each pixel.
      const double* v = result.more ? result.more : result.values;
      for (int k = 0; k < n; k++) {
        const double scaled = v[k] * top;
        // If the function fails, the raw sample is stored in each component. NaN has to be caught
        // before the clamp, which would let it through to a conversion to integer that is
        // undefined.
        const uint32_t value =
            ran ? uint32_t(std::clamp(std::isnan(scaled) ? 0.0 : std::trunc(scaled), 0.0, double(top))) : sample;
        write_bits(target, (int64_t(x) * n + k) * bits, value);
      }
      delete[] result.more;
    }
  }
  // The converted samples replace the data.
  if (data->acd.allocated < size)
    if (const int r = data->realloc(int(size - data->acd.allocated)); r < 0) return r;
  // The pointer is fetched again here because growing the block may have moved it, which also
  // leaves the input pointer above stale. The growth call takes the bytes to add: with 1000
  // allocated and 3000 needed it asks for 2000.
  std::memcpy(data->acd.pointer, converted.data(), size_t(size));
  data->acd.used = int(size);
  return 0;
}

// Answers what output_mask returns, or a negative code that makes xobj_paint_image go on without a
// mask. There are no placeholders for unusable data here. An SMask entry of the mask itself is
// read but not followed, so masks do not nest.
int pdf_to_pdf_image::xobj_paint_mask(int stream) {
  // Step 1.
  image_dictionary d;
  if (const int r = read_size(store, stream, &d); r < 0) return r;
  const int w = d.width, h = d.height;
  // Step 2.
  if (skip_image_data == 1) return output_mask(w, h, "", 0, 0);
  // Step 3.
  int kind = -1;
  auto ext = std::make_unique<pdf_colext_s>();
  std::memset(static_cast<void*>(ext.get()), 0, sizeof(*ext));
  load_image_space(stream, &kind, ext.get());
  read_entries(store, stream, &d);
  if (d.image_mask) return ERROR_EOD;
  const unsigned char flags = d.interpolate ? 0x02 : 0;
  // Step 4.
  mem_object data;
  data.acd.flags |= MEM_SILENT;
  const int read = store->get_stream_obj_data(stream, &data);
  struct release {
    mem_object* block;
    ~release() {
      if (block->is_allocated()) block->release();
    }
  } free_data{&data};
  if (read < 0) return read;
  // Step 5.
  const uint8_t stream_flags = store->obj(stream)->flags;
  // Only DeviceGray is accepted; even a calibrated gray space is refused.
  if (kind != PDF_CS_DEVICE_GRAY || ((stream_flags & PDF_OF_JPX) && d.bits < 0)) return ERROR_EOD;
  const int64_t length = data.is_allocated() ? data.acd.used : 0;
  if (d.bits > 0 && w > 0 && h > 0 && raw_length(w, h, d.bits, 1) > length) return ERROR_EOD;
  image picture;
  picture.silent = 1;
  const int loaded = picture.load_raw(w, h, d.bits, IMAGE_RAW_GRAY | IMAGE_RAW_CONVERT_ONLY,
                                      length > 0 ? static_cast<const char*>(data.acd.pointer) : "", nullptr, nullptr, 0);
  if (loaded < 0) return loaded;
  return output_mask(w, h, static_cast<const char*>(picture.dib.pointer), picture.dib.used, flags);
}

// Everything that can be refused is checked before the painter's state changes. Then the resources
// are swapped, the graphics state saved, the matrix and clip applied and the commands run, and
// both are put back afterwards.
int pdf_to_pdf_image::xobj_paint_form(int stream) {
  // Step 1.
  int form_type = -1;
  // A missing FormType passes; only a value other than 1 is refused.
  if (store->find_name_in_dictionary(stream, "FormType", &form_type, PDF_INTEGER) >= 0 &&
      store->obj(form_type)->value.integer != 1)
    return ERROR_FUNCTION_NOT_SUPPORTED;
  // Step 2.
  int bbox = -1;
  if (const int r = store->find_name_in_dictionary(stream, "BBox", &bbox); r < 0) return r;
  if (store->obj(bbox)->kind != PDF_ARRAY) return ERROR_EOD;
  win::RECT box{};
  if (const int r = store->get_rect_obj(bbox, &box); r < 0) return r;
  // Step 3.
  pdf_matrix_s matrix;
  mat_identity(&matrix);
  int matrix_entry = -1;
  if (store->find_name_in_dictionary(stream, "Matrix", &matrix_entry, PDF_ARRAY) >= 0)
    if (const int r = store->get_matrix_obj(matrix_entry, &matrix); r < 0) return r;
  // Step 4.
  pdf_resources_s form_resources = resources;
  int resource_entry = -1;
  if (store->find_name_in_dictionary(stream, "Resources", &resource_entry, PDF_DICTIONARY) >= 0) {
    // A form with its own Resources sees nothing of its caller's: kinds it does not list stay -1,
    // which named_resource refuses. A form without the entry keeps the resources in force where it
    // is painted.
    pdf_resources_s read{-1, -1, -1, -1, -1, -1, -1, -1};
    if (const int r = store->read_resource_obj(resource_entry, &read); r < 0) return r;
    form_resources = read;
  }
  // A form that paints itself, directly or through other forms, is painted
  // to a depth.
  if (form_depth >= PDF_MAX_FORM_DEPTH) {
    // The limit is tested before anything is saved, so there is nothing to undo, and the forms
    // around this one continue.
    log_error(6046, PDF_MAX_FORM_DEPTH);
    return 0;
  }
  // Step 6.
  mem_object data;
  data.acd.flags |= MEM_SILENT;
  struct release {
    mem_object* block;
    ~release() {
      if (block->is_allocated()) block->release();
    }
  } free_data{&data};
  if (store->get_stream_obj_data(stream, &data) < 0) {
    log_error(6043);
    return 0;
  }
  const int length = data.is_allocated() ? data.acd.used : 0;
  // An empty form has nothing to run, and leaving here keeps the graphics state and the current
  // path unchanged.
  if (length == 0) return 0;
  // Step 7.
  iStream bytes;
  // The command list reads from this stream, and the stream from data. Locals are destroyed in
  // reverse order of declaration, so the decoded bytes are released last.
  bytes.set_silent();
  bytes.give_pointer(static_cast<const char*>(data.acd.pointer), length);
  auto list = std::make_unique<pdfstr_to_cmds>();
  list->input = &bytes;
  list->message_log = message_log;
  list->load();
  // Step 8.
  const pdf_resources_s saved = resources;
  resources = form_resources;
  if (const int r = gs_save(0); r < 0) {
    // Nothing was saved in this case, so only the resources are put back and gs_restore must not
    // be called.
    resources = saved;
    return r;
  }
  // The matrix has to be applied after the save, so that the restore undoes it, and before the box
  // is drawn, because BBox is given in the form's own coordinates.
  mat_multiply(matrix, gs.ctm, &gs.ctm);
  path_intialize();
  state_flags |= PDF_STATE_IN_PATH;
  subpath_count++;
  // With left 10, bottom 20, right 110 and top 220 the path runs (10,20), (110,20), (110,220),
  // (10,220) and back to (10,20).
  const double x0 = box.left, y0 = box.bottom, x1 = box.right, y1 = box.top;
  path_append(PDF_LINE_MOVE, x0, y0);
  path_append(PDF_LINE_LINE, x1, y0);
  path_append(PDF_LINE_LINE, x1, y1);
  path_append(PDF_LINE_LINE, x0, y1);
  path_append(PDF_LINE_LINE, x0, y0, 1);
  // The box becomes the clip as "W n" makes it: in device space, and not
  // part of the form's first path.
  pending_clip = 2;
  // pending_clip must be set before this call, which ends the path and turns it into the clip.
  path_end(0);
  // No return lies between the increment and the decrement, so the depth is balanced even when the
  // form's commands fail.
  form_depth++;
  const int result = process_command_stream(list.get(), -1);
  form_depth--;
  gs_restore(0);
  // The resources are held outside gs, so the restore above does not bring them back.
  resources = saved;
  // Cancelling and severe failures end the run; the rest is reported.
  return uint32_t(result) >= 0xC0000000u || result == ERROR_CANCEL ? result : 0;
}

// Collects the shading's entries in one record and answers what output_shade returns for it. Digit
// 6 stands for a missing or unusable colour space, 7 for a type outside 1 to 7.
int pdf_to_pdf_image::area_paint(int first) {
  // Steps 1 and 2.
  int value = -1;
  if (const int r = named_resource(commands, command_objects, operand(first), first, store, resources.shading, &value);
      r < 0)
    return r;
  // Both kinds are valid because mesh shadings carry their vertex data in a stream, while the
  // others are plain dictionaries.
  if (store->obj(value)->kind != PDF_DICTIONARY && store->obj(value)->kind != PDF_STREAM) return ERROR_EOD | 5;
  // Step 3.
  auto shade = std::make_unique<pdf_shade_s>();
  // Zeros stand for an absent background, box and anti-alias entry. Type and colour space use -1
  // instead, so that the checks below can tell that they were not found.
  std::memset(static_cast<void*>(shade.get()), 0, sizeof(*shade));
  shade->shading_type = shade->color_space = -1;
  shade->shading = value;
  int entry = -1;
  if (store->find_name_in_dictionary(value, "ShadingType", &entry, PDF_INTEGER) >= 0)
    shade->shading_type = store->obj(entry)->value.integer;
  // Step 4.
  if (store->find_name_in_dictionary(value, "ColorSpace", &entry) >= 0 && entry > 0) {
    // An entry that is neither an array nor a name leaves loaded at 0 but the colour space at -1,
    // and the test after this block then refuses it.
    int loaded = 0;
    if (store->obj(entry)->kind == PDF_ARRAY) {
      loaded = load_cs_array(entry, &shade->color_space, &shade->initial_color, &shade->ext);
    } else if (store->obj(entry)->kind == PDF_NAME) {
      char space[PDF_WORD_SIZE];
      if (const int r = store->get_name_obj_name(entry, space, sizeof(space)); r < 0) return r;
      loaded = load_cs_name(space, &shade->color_space, &shade->initial_color, &shade->ext);
    }
    if (loaded < 0) return ERROR_EOD | 6;
  }
  if (shade->color_space == -1 || shade->color_space == PDF_CS_PATTERN) return ERROR_EOD | 6;
  // Step 5.
  if (store->find_name_in_dictionary(value, "Background", &entry, PDF_ARRAY) >= 0) {
    // At most four components are taken, and those the array lacks stay 0.
    for (int n = 0; n < 4; n++) {
      int element = -1;
      if (store->get_array_value(entry, n, &element) >= 0 && element > 0 && store->obj(element)->kind == PDF_REAL)
        shade->background[n] = store->obj(element)->value.real;
    }
  }
  // Step 6.
  if (store->find_name_in_dictionary(value, "BBox", &entry, PDF_ARRAY) >= 0 &&
      store->get_rect_obj(entry, &shade->bbox) >= 0)
    shade->has_bbox = 1;
  // Step 7.
  bool anti_alias = false;
  if (store->find_name_in_dictionary(value, "AntiAlias", &entry) >= 0 &&
      store->get_boolean_obj_value(entry, &anti_alias) >= 0)
    shade->anti_alias = anti_alias ? 1 : 0;
  // Step 8.
  if (shade->shading_type >= 1 && shade->shading_type <= 7) return output_shade(shade.get());
  // A shading without a ShadingType also ends here, as its type is still -1.
  return ERROR_EOD | 7;
}
