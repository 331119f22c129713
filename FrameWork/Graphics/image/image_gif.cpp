// GIF files in an image: the first picture of a GIF87a or GIF89a file read
// into an 8-bit DIB of the logical screen with its colour key and
// background, and any picture written as a one-picture GIF89a file with a
// web, 3-3-2 or adaptive colour table. The LZW coding is the support
// layer's lzwcom.
#include <algorithm>
#include <vector>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Graphics/image/image_codecs.h"
#include "FrameWork/Graphics/image/image_detail.h"
#include "FrameWork/Graphics/options/export_options.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/lzwcom.h"
#include "FrameWork/Support/ui/progress.h"

using namespace image_detail;

namespace {

constexpr int GIF_DIB_OFFSET = DIB_HEADERS_SIZE + 256 * 4;  // 1078

// A cursor over the file's bytes; reads past the end fail.
struct gif_bytes {
  const std::vector<uint8_t>& file;
  size_t at = 0;
  bool has(size_t count) const { return count <= file.size() - at; }
  const uint8_t* take(size_t count) {
    if (!has(count)) return nullptr;
    const uint8_t* p = file.data() + at;
    at += count;
    return p;
  }
  // Skips data sub-blocks up to and with the zero-length one.
  bool skip_sub_blocks() {
    for (;;) {
      const uint8_t* length = take(1);
      if (!length) return false;
      if (*length == 0) return true;
      if (!take(*length)) return false;
    }
  }
};

struct colour_table {
  uint8_t rgb[256][3] = {};
  int entries = 0;
};

bool read_table(gif_bytes* in, int exponent, colour_table* table) {
  table->entries = 1 << (exponent + 1);
  const uint8_t* p = in->take(size_t(table->entries) * 3);
  if (!p) return false;
  std::memcpy(table->rgb, p, size_t(table->entries) * 3);
  return true;
}

int check_signature(const std::vector<uint8_t>& file) {
  if (file.size() < 13) return ERROR_EOD;
  if (std::memcmp(file.data(), "GIF87a", 6) != 0 && std::memcmp(file.data(), "GIF89a", 6) != 0) return ERROR_EOD;
  return 0;
}

void set_header(image* target, const std::vector<uint8_t>& file) {
  target->type = static_cast<int16_t>(FT_GIF);
  target->data_size = static_cast<uint32_t>(file.size());
  target->width = get16(&file[6]);
  target->height = get16(&file[8]);
  target->colors = -(((file[10] >> 4) & 7) + 1);
  target->x_dpi = target->y_dpi = 72.0f;
}

// Step 6: the transparent entry made unique in its table.
void make_key_unique(colour_table* table, int key, image* target) {
  if (key >= table->entries) return;
  uint8_t* colour = table->rgb[key];
  for (int turn = 0; turn < 16777216; ++turn) {
    bool clash = false;
    for (int i = 0; i < table->entries && !clash; ++i)
      clash = i != key && std::memcmp(table->rgb[i], colour, 3) == 0;
    if (!clash) break;
    colour[turn % 3] = uint8_t(colour[turn % 3] + 1);
  }
  target->transparent_color[0] = colour[2];
  target->transparent_color[1] = colour[1];
  target->transparent_color[2] = colour[0];
  target->flags |= IMAGE_TRANSPARENT;
}

struct frame_s {
  int left = 0, top = 0, width = 0, height = 0;
  bool interlaced = false;
};

// The DIB of the logical screen (load_gif_wbmp): the frame's indices, read
// at the code size they were decoded to, placed at its position and clipped
// to the screen.
int build_dib(image* target, const std::vector<uint8_t>& indices, int64_t decoded_bits, int code_size,
              const colour_table& table, int background, const frame_s& frame) {
  const int w = target->width, h = target->height;
  const int64_t stride = dib_stride(w, 8);
  const int64_t total = stride * h + GIF_DIB_OFFSET;
  int result = allocate_block(&target->dib, "GIFDEC", "BMP", total);
  if (result < 0) return result;
  uint8_t* p = block_bytes(&target->dib);
  write_dib_headers(p, w, h, 8, 256, static_cast<uint32_t>(total), GIF_DIB_OFFSET);
  for (int i = 0; i < table.entries; ++i) {
    p[DIB_HEADERS_SIZE + 4 * i] = table.rgb[i][2];
    p[DIB_HEADERS_SIZE + 4 * i + 1] = table.rgb[i][1];
    p[DIB_HEADERS_SIZE + 4 * i + 2] = table.rgb[i][0];
  }
  uint8_t* pixels = p + GIF_DIB_OFFSET;
  if (background >= 0) {
    const uint8_t* c = table.rgb[background & 0xFF];
    target->background_color[0] = c[2];
    target->background_color[1] = c[1];
    target->background_color[2] = c[0];
    target->flags |= IMAGE_BACKGROUND;
    std::memset(pixels, background, size_t(stride * h));
  }
  // The rows in the order they come: four passes when interlaced.
  std::vector<int> order;
  order.reserve(size_t(frame.height));
  if (frame.interlaced) {
    const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = starts[pass]; y < frame.height; y += steps[pass]) order.push_back(y);
  } else {
    for (int y = 0; y < frame.height; ++y) order.push_back(y);
  }
  const unsigned mask = unsigned(table.entries - 1);
  const unsigned symbol_mask = (1u << code_size) - 1;
  const int64_t available = std::min<int64_t>(decoded_bits, int64_t(indices.size()) * 8);
  const unsigned value_mask = symbol_mask & mask;
  // The pixels of a row that the screen shows (the frame is clipped to it).
  const int shown = std::max(0, std::min(frame.width, w - frame.left));
  const int64_t row_bits = int64_t(frame.width) * code_size;
  int64_t bit = 0;
  for (const int row : order) {
    const int y = frame.top + row;
    // A short stream leaves the rest of the rows as they are.
    const int64_t whole = std::min<int64_t>(frame.width, (available - bit) / code_size);
    if (whole <= 0) return 0;
    if (y < h) {
      uint8_t* out = pixels + stride * (h - 1 - y) + frame.left;
      const int64_t count = std::min<int64_t>(whole, shown);
      if (code_size == 8) {
        // Byte indices: each row is a run of the decoded bytes.
        const uint8_t* in = indices.data() + (bit >> 3);
        for (int64_t x = 0; x < count; ++x) out[x] = uint8_t(in[x] & value_mask);
      } else {
        int64_t at = bit;
        for (int64_t x = 0; x < count; ++x, at += code_size) {
          const size_t byte = size_t(at >> 3);
          // Two bytes hold any index of up to 8 bits; the buffer has room
          // after the decoded bits.
          const unsigned word = indices[byte] | unsigned(indices[byte + 1]) << 8;
          out[x] = uint8_t((word >> (at & 7)) & value_mask);
        }
      }
    }
    if (whole < frame.width) return 0;
    bit += row_bits;
  }
  return 0;
}

// The most symbols LZW data of `bytes` bytes can give: each code takes at
// least code_size + 1 bits, the k-th code after a clear gives at most k
// symbols, and no string is longer than the 4096 entries of the table.
int64_t most_lzw_symbols(size_t bytes, int code_size) {
  const int64_t codes = int64_t(bytes) * 8 / (code_size + 1);
  constexpr int64_t LONGEST = 4096;
  if (codes <= LONGEST) return codes * (codes + 1) / 2;
  return LONGEST * (LONGEST + 1) / 2 + (codes - LONGEST) * LONGEST;
}

// The frame's pixels that fall on the screen.
int64_t shown_pixels(const frame_s& frame, int64_t screen_width, int64_t screen_height) {
  const int64_t across = std::min<int64_t>(frame.left + frame.width, screen_width) - frame.left;
  const int64_t down = std::min<int64_t>(frame.top + frame.height, screen_height) - frame.top;
  return across > 0 && down > 0 ? across * down : 0;
}

// Steps 1 to 8 of the reader, leaving the DIB in `dib`.
int decode_gif(image* target, const std::vector<uint8_t>& file) {
  gif_bytes in{file};
  in.take(13);
  colour_table global, local;
  const int screen_packed = file[10];
  if ((screen_packed & 0x80) && !read_table(&in, screen_packed & 7, &global)) return ERROR_EOD;
  if (over_pixel_limit(target->width, target->height)) return IMAGE_TOO_LARGE;
  // 2. Extensions before the picture; the last graphic control counts.
  bool transparent = false;
  int key = 0;
  for (;;) {
    const uint8_t* introducer = in.take(1);
    if (!introducer) return ERROR_EOD;
    if (*introducer == 0x2C) break;
    if (*introducer != 0x21) return ERROR_EOD;  // the trailer, or no block at all: no picture
    const uint8_t* label = in.take(1);
    if (!label) return ERROR_EOD;
    if (*label == 0xF9 && in.has(6) && file[in.at] == 4) {
      const uint8_t* control = in.take(6);
      transparent = (control[1] & 1) != 0;
      key = control[4];
      continue;
    }
    // Application, comment, plain text and unknown labels alike.
    if (!in.skip_sub_blocks()) return ERROR_EOD;
  }
  // 3. The picture.
  const uint8_t* descriptor = in.take(9);
  if (!descriptor) return ERROR_EOD;
  frame_s frame;
  frame.left = get16(descriptor);
  frame.top = get16(descriptor + 2);
  frame.width = get16(descriptor + 4);
  frame.height = get16(descriptor + 6);
  frame.interlaced = (descriptor[8] & 0x40) != 0;
  const bool has_local = (descriptor[8] & 0x80) != 0;
  if (has_local && !read_table(&in, descriptor[8] & 7, &local)) return ERROR_EOD;
  if (!has_local && !(screen_packed & 0x80)) return ERROR_EOD;  // no colour table at all
  const uint8_t* code_size_byte = in.take(1);
  if (!code_size_byte || *code_size_byte < 1 || *code_size_byte > 8) return ERROR_EOD;
  std::vector<uint8_t> data;
  for (;;) {
    const uint8_t* length = in.take(1);
    if (!length || *length == 0) break;
    // A file cut inside a sub-block still gives the bytes it has.
    const size_t count = std::min<size_t>(*length, file.size() - in.at);
    const uint8_t* block = in.take(count);
    data.insert(data.end(), block, block + count);
    if (count < *length) break;
  }
  // The data must be able to fill the part of the frame the screen shows,
  // and the indices take no more room than the data can fill: a frame that
  // claims more than the screen, or a few bytes that claim a large screen,
  // never cost the memory of their claim.
  const int64_t pixels = int64_t(frame.width) * frame.height;
  const int64_t most = most_lzw_symbols(data.size(), *code_size_byte);
  if (shown_pixels(frame, target->width, target->height) > most) return ERROR_EOD;
  // 4. LZW: the frame's pixels at the code size, with room for a last string.
  const int64_t index_bytes = (std::min(pixels, most) + 8192) * *code_size_byte / 8 + 8;
  note_allocation(index_bytes);
  std::vector<uint8_t> indices(size_t(index_bytes), 0);
  int decoded_bits = 0;
  if (pixels > 0 && !data.empty()) {
    lzw_cs request{};
    request.output = indices.data();
    // One byte stays spare: the DIB's reader takes indices two bytes at a time.
    request.output_capacity = static_cast<uint32_t>(indices.size() - 1);
    request.input = data.data();
    request.input_length = static_cast<uint32_t>(data.size());
    request.code_size = static_cast<uint32_t>(*code_size_byte);
    request.mode = LZW_MODE_CODES;
    const int result = lzwcom::decompress(&request);
    if (result < 0) return result;
    decoded_bits = static_cast<int>(request.bits_out);
  }
  // 5. A local table wider than the code size is taken at the code size.
  const int symbol_bits = int(*code_size_byte);
  if (has_local && pixels > 0) {
    const int table_bits = (descriptor[8] & 7) + 1;
    const int64_t per_pixel = decoded_bits / pixels;
    if (per_pixel != table_bits && per_pixel < 8 && per_pixel > 0) {
      local.entries = std::min(local.entries, 1 << per_pixel);
      copy_text(target->note, sizeof target->note, "Color depth adjusted on load");
    }
  }
  // 6-7. The colour key and the DIB.
  colour_table& table = has_local ? local : global;
  if (transparent) make_key_unique(&table, key, target);
  int result = build_dib(target, indices, decoded_bits, symbol_bits, table, has_local ? -1 : file[11], frame);
  if (result < 0) return result;
  // 8.
  if (target->flags & IMAGE_TRANSPARENT) target->flags &= ~IMAGE_BACKGROUND;
  return 0;
}

}  // namespace

int image_codecs::load_gif(image* target, const char* name, int load_flags) {
  std::vector<uint8_t> file;
  int result = read_whole_file(name, &file);
  if (result < 0) return result;
  result = check_signature(file);
  if (result < 0) return result;
  set_header(target, file);
  if (load_flags & IMAGE_LOAD_INFO_ONLY) return 0;
  result = decode_gif(target, file);
  if (result == 0) result = target->realise_dib(&target->dib);
  release_block(&target->dib);
  return result;
}

// ---- Writing ----

namespace {

uint8_t web_level(int i) { return uint8_t(255 - 51 * i); }

// The fixed palettes of modes 0x100 and 0x200.
int fixed_palette(int mode, uint8_t (*table)[3]) {
  for (int i = 0; i < 256; ++i) {
    if (mode == 0x100) {
      if (i < 216) {
        table[i][0] = web_level(i / 36);
        table[i][1] = web_level((i / 6) % 6);
        table[i][2] = web_level(i % 6);
      } else {
        table[i][0] = table[i][1] = table[i][2] = 0;
      }
    } else {
      // Levels k x 255 / 7, rounded to the nearest.
      table[i][0] = uint8_t((((i >> 5) & 7) * 255 + 3) / 7);
      table[i][1] = uint8_t((((i >> 2) & 7) * 255 + 3) / 7);
      table[i][2] = uint8_t((i & 3) * 85);
    }
  }
  return 256;
}

// Mode 0x400: the picture's colours by frequency, at most 256.
int adaptive_palette(const std::vector<uint32_t>& pixels, uint8_t (*table)[3], progress* shown, bool as_text) {
  struct entry {
    uint32_t colour;
    uint64_t count;
  };
  std::vector<entry> found;
  size_t previous = 0;
  int percent = -1;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t c = pixels[i];
    if (!(previous < found.size() && found[previous].colour == c)) {
      size_t at = 0;
      while (at < found.size() && found[at].colour != c) ++at;
      if (at == found.size()) found.push_back({c, 0});
      previous = at;
    }
    found[previous].count++;
    const int now = int(i * 100 / pixels.size());
    if (shown && now != percent) {
      percent = now;
      if (as_text) shown->set_submessage("Generating color histogram (%d%%)", now);
      else shown->update(now);
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const entry& a, const entry& b) { return a.count > b.count; });
  const int entries = static_cast<int>(std::min<size_t>(found.size(), 256));
  for (int i = 0; i < entries; ++i) {
    table[i][0] = uint8_t(found[i].colour >> 16);
    table[i][1] = uint8_t(found[i].colour >> 8);
    table[i][2] = uint8_t(found[i].colour);
  }
  return entries;
}

// The entry with exactly the colour, else the nearest by weighted distance.
int nearest(const uint8_t (*table)[3], int entries, uint8_t r, uint8_t g, uint8_t b) {
  for (int i = 0; i < entries; ++i)
    if (table[i][0] == r && table[i][1] == g && table[i][2] == b) return i;
  float best = 255.0f;
  int chosen = 0;
  for (int i = 0; i < entries; ++i) {
    const float d = (0.27f * float(std::abs(int(table[i][0]) - r)) + 0.67f * float(std::abs(int(table[i][1]) - g)) +
                     0.06f * float(std::abs(int(table[i][2]) - b))) /
                    3.0f;
    if (d < best) best = d, chosen = i;
  }
  return chosen;
}

}  // namespace

int image_codecs::export_gif(image* source, const char* name, int flags, unsigned long color) {
  if (!name || !*name) return ERROR_PARAMETER;
  // 1. Without a palette mode the options page asks for it and the
  // transparency. Modes without a palette are refused and write nothing.
  if ((flags & 0xF00) == 0) {
    int result = export_options::ask_gif(&flags, &color);
    if (result != 0) return result;
  }
  const int mode = flags & 0xF00;
  if (mode != 0x100 && mode != 0x200 && mode != 0x400) return ERROR_RANGE;
  // 2. The picture.
  mem_acd_s work{};
  int result = source->render_24(&work, false, 18, "Export GIF", "image::export_gif", false);
  if (result < 0) return result;
  const int w = source->width, h = source->height;
  if (w > 65535 || h > 65535) {
    release_block(&work);
    return ERROR_RANGE;
  }
  // 3. The progress window.
  progress* own = nullptr;
  if (!source->progress_window && !(flags & IMAGE_EXPORT_NO_PROGRESS)) {
    own = new progress;
    own->set_flags(257);
    own->create("Export GIF...", 1000, nullptr, nullptr);
    source->progress_window = own;
  }
  progress* shown = source->progress_window;
  const bool as_text = source->progress_as_text != 0;
  // The raster, from the top of the picture down.
  if (shown) shown->set_message("Creating Raster Data...");
  const uint8_t* dib = block_bytes(&work);
  const int64_t stride = dib_stride(w, 24);
  std::vector<uint32_t> pixels(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = dib + INFO_HEADER_SIZE + stride * (h - 1 - y);
    for (int x = 0; x < w; ++x)
      pixels[size_t(y) * w + x] = uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
  }
  release_block(&work);
  // The colour table.
  if (shown) shown->set_message("Generating Color Pallette...");
  uint8_t table[256][3] = {};
  int entries = 0;
  if (mode == 0x400) {
    if (shown) shown->set_message("Generating Color Histogram...");
    entries = adaptive_palette(pixels, table, shown, as_text);
    if (shown) shown->set_submessage("%s", "");
  } else {
    entries = fixed_palette(mode, table);
  }
  // The colour match, with a cache of the last colour met.
  if (shown) shown->set_message("Performing Color Match...");
  std::vector<uint8_t> indices(pixels.size());
  uint32_t last_colour = 0xFFFFFFFFu;
  uint8_t last_index = 0;
  int percent = -1;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t c = pixels[i];
    if (c != last_colour) {
      last_colour = c;
      last_index = uint8_t(nearest(table, entries, uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)));
    }
    indices[i] = last_index;
    const int now = int(i * 100 / pixels.size());
    if (shown && now != percent) {
      percent = now;
      if (as_text) shown->set_submessage("Color match (%d%%)", now);
      else shown->update(now);
    }
  }
  std::vector<uint32_t>().swap(pixels);
  const int key = nearest(table, entries, uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16));
  // 4-10. The file.
  std::vector<uint8_t> file = {'G', 'I', 'F', '8', '9', 'a'};
  auto put_word = [&](int value) { file.insert(file.end(), {uint8_t(value), uint8_t(value >> 8)}); };
  put_word(w);
  put_word(h);
  file.insert(file.end(), {0xF7, 0, 0});
  for (int i = 0; i < 256; ++i) file.insert(file.end(), {table[i][0], table[i][1], table[i][2]});
  if (flags & IMAGE_EXPORT_TRANSPARENT) file.insert(file.end(), {0x21, 0xF9, 4, 1, 0, 0, uint8_t(key), 0});
  file.push_back(0x2C);
  put_word(0);
  put_word(0);
  put_word(w);
  put_word(h);
  file.push_back(0);
  std::vector<uint8_t> packed(indices.size() * 2 + 1024);
  lzw_cs request{};
  request.output = packed.data();
  request.output_capacity = static_cast<uint32_t>(packed.size());
  request.input = indices.data();
  request.input_length = static_cast<uint32_t>(indices.size());
  request.code_size = 8;
  request.mode = LZW_MODE_GIF;
  result = lzwcom::compress(&request);
  if (result == 0) {
    file.insert(file.end(), packed.begin(), packed.begin() + long(request.bits_out / 8 + 1));
    file.insert(file.end(), {0, 0x3B});
    result = write_whole_file(name, file.data(), file.size());
  }
  if (own) {
    own->destroy();
    delete own;
    source->progress_window = nullptr;
  }
  return result;
}
