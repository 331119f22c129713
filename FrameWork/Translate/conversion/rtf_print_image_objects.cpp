// RTF print images: embedded objects and shapes. Their parts (object data,
// pictures, shape properties) are collected, the first Windows metafile
// among them is read as text onto the page, and the text of an old-style
// text box is put back into the flow.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "FrameWork/Translate/conversion/meta_to_print_image.h"
#include "FrameWork/Translate/conversion/rtf_print_image.h"
#include "FrameWork/Translate/conversion/rtf_print_image_words.h"

namespace {

// Reads to the close of the group the reader stands in (the close is
// taken). `each` sees every other token with the depth of the inner groups
// open; when it reads the rest of an inner group itself it lowers the depth
// by one. 1 at the end of the input, or the first negative answer of `each`.
template <class F>
int rpi_read_group(rtf_support& reader, F&& each) {
  int depth = 0;
  for (;;) {
    if (reader.get_token() < 0) return 1;
    if (reader.kind == RTF_TOKEN_GROUP_OPEN) ++depth;
    else if (reader.kind == RTF_TOKEN_GROUP_CLOSE && depth-- == 0) return 0;
    if (const int result = each(depth); result != 0) return result;
    if (depth < 0) return 0;  // `each` read this group's rest
  }
}

int rpi_skip_rest(rtf_support& reader) {
  return rpi_read_group(reader, [](int&) { return 0; });
}

bool rpi_known_kind(int kind) {
  return kind == RTF_TOKEN_TEXT || kind == RTF_TOKEN_SPACE || kind == RTF_TOKEN_CONTROL ||
         kind == RTF_TOKEN_GROUP_OPEN || kind == RTF_TOKEN_GROUP_CLOSE;
}

bool rpi_picture_kind(uint32_t code) {
  const rpi_words_s& w = rpi_words();
  return std::find(std::begin(w.picture_kinds), std::end(w.picture_kinds), code) != std::end(w.picture_kinds);
}

// Hexadecimal digits onto the part's data; a digit left over waits for the
// next run, a bad run marks the part.
void rpi_hex_append(rpi_object_part_s* part, const char* text, int length) {
  std::string digits;
  digits.reserve(size_t(length) + 1);
  if (part->half_byte) digits += part->half_byte;
  digits.append(text, size_t(std::max(length, 0)));
  part->half_byte = 0;
  if (digits.size() % 2) {
    part->half_byte = digits.back();
    digits.pop_back();
  }
  if (digits.empty()) return;
  std::vector<unsigned char> bytes(digits.size() / 2);
  const int got = xString::hex_to_buffer(digits.c_str(), int(digits.size()), bytes.data(), int(bytes.size()));
  if (got < 0) {
    part->error |= 0x1;
    return;
  }
  part->data.insert(part->data.end(), bytes.begin(), bytes.begin() + got);
}

void rpi_set_kind(rpi_object_part_s* part, const rtf_support& reader) {
  part->kind = reader.code;
  part->parameter = reader.parameter == RTF_NO_PARAMETER ? 0 : reader.parameter;
}

void rpi_copy_cut(char* to, size_t size, const char* from, size_t length) {
  const size_t kept = std::min(length, size - 1);
  std::memcpy(to, from, kept);
  to[kept] = 0;
}

}  // namespace

// A picture's bytes and kind, to the close of its group.
int rtf_to_print_image::picture_data_read(rpi_object_part_s* part, std::string* name) {
  const rpi_words_s& w = rpi_words();
  return rpi_read_group(*reader, [&](int& depth) {
    if (reader->kind == RTF_TOKEN_TEXT) {
      rpi_hex_append(part, reader->text, reader->length);
    } else if (reader->kind == RTF_TOKEN_CONTROL) {
      if (reader->code == RTF_SYM_DESTINATION) {
        --depth;
        return rpi_skip_rest(*reader);
      }
      if (rpi_picture_kind(reader->code)) rpi_set_kind(part, *reader);
      else if (reader->code == w.bliptag && name) name->assign(reader->text, size_t(reader->length));
      const uint32_t sizes[4] = {w.picw, w.pich, w.picwgoal, w.pichgoal};
      for (int n = 0; n < 4; ++n)
        if (reader->code == sizes[n] && reader->parameter != RTF_NO_PARAMETER) part->size[n] = reader->parameter;
    }
    return 0;
  });
}

// An embedded object: its parts, the first metafile among them as text, and
// a text box's text after it.
int rtf_to_print_image::process_object() {
  const rpi_words_s& w = rpi_words();
  std::vector<rpi_object_part_s> parts;
  std::string name;
  const int read = rpi_read_group(*reader, [&](int& depth) {
    if (!rpi_known_kind(reader->kind)) {
      mb::internal("rtf_support::process_object", 1, ERROR_CONDITION);
      return ERROR_CONDITION;
    }
    if (reader->kind != RTF_TOKEN_CONTROL) return 0;
    const uint32_t code = reader->code;
    if (code == w.objdata) {
      parts.emplace_back();
      --depth;
      return rpi_read_group(*reader, [&](int&) {
        if (reader->kind == RTF_TOKEN_TEXT) rpi_hex_append(&parts.back(), reader->text, reader->length);
        else if (reader->kind == RTF_TOKEN_CONTROL && rpi_picture_kind(reader->code))
          rpi_set_kind(&parts.back(), *reader);
        return 0;
      });
    }
    if (code == w.pict) {
      parts.emplace_back();
      --depth;
      return picture_data_read(&parts.back(), &name);
    }
    if (rpi_picture_kind(code) && !parts.empty()) rpi_set_kind(&parts.back(), *reader);
    else if (code == w.bliptag) name.assign(reader->text, size_t(reader->length));
    return 0;
  });
  if (read < 0) return read;
  if (read == 1) return 1;
  // The first metafile that gives text; the same picture twice in a row is
  // read once.
  for (const rpi_object_part_s& part : parts) {
    if (part.data.empty() || part.kind != w.picture_kinds[5]) continue;
    if (last_object_picture[0] && name == last_object_picture) continue;
    const int result = metafile_to_text(part);
    if (IsSevere(result)) return result;
    rpi_copy_cut(last_object_picture, sizeof last_object_picture, name.data(), name.size());
    if (result == 0) break;
  }
  parts.clear();
  return text_box_inject();
}

// The text captured from a text box is read next, with a message.
int rtf_to_print_image::text_box_inject() {
  if (text_box_text.empty()) return 0;
  if (const int result = add_message(5080); result < 0) return result;
  std::string text;
  text.swap(text_box_text);
  const int result = reader->inject_text(text.c_str(), int(text.size()));
  return result < 0 ? result : 0;
}

// A shape: its properties (a picture among them), its result's text-box
// text, the first metafile as text.
int rtf_to_print_image::process_shape() {
  const rpi_words_s& w = rpi_words();
  std::vector<rpi_object_part_s> parts;
  auto check_kind = [&] {
    if (rpi_known_kind(reader->kind)) return 0;
    mb::internal("rtf_support::process_picture", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  };
  const int read = rpi_read_group(*reader, [&](int& depth) {
    if (const int result = check_kind(); result < 0) return result;
    if (reader->kind != RTF_TOKEN_CONTROL) return 0;
    if (reader->code == w.shprslt) {
      --depth;
      return shape_text_capture();
    }
    if (reader->code != w.shpinst) return 0;
    --depth;
    return rpi_read_group(*reader, [&](int& inner) {
      if (const int result = check_kind(); result < 0) return result;
      if (reader->kind != RTF_TOKEN_CONTROL) return 0;
      if (reader->code == w.shptxt) {
        --inner;
        return rpi_skip_rest(*reader);
      }
      if (reader->code == w.sp) {
        --inner;
        return shape_property(&parts);
      }
      return 0;
    });
  });
  if (read < 0) return read;
  if (read == 1) return 1;
  for (const rpi_object_part_s& part : parts) {
    if (part.data.empty() || part.kind != w.picture_kinds[5]) continue;
    const int result = metafile_to_text(part);
    if (IsSevere(result)) return result;
    if (result == 0) break;
  }
  parts.clear();
  return text_box_inject();
}

// One shape property: its name, and its value as text or as a picture.
int rtf_to_print_image::shape_property(std::vector<rpi_object_part_s>* parts) {
  const rpi_words_s& w = rpi_words();
  parts->emplace_back();
  const size_t index = parts->size() - 1;
  return rpi_read_group(*reader, [&](int& depth) {
    if (reader->kind != RTF_TOKEN_CONTROL || (reader->code != w.sn && reader->code != w.sv)) return 0;
    const bool is_name = reader->code == w.sn;
    if (reader->get_token() < 0) return 1;
    rpi_object_part_s& part = (*parts)[index];
    if (reader->kind == RTF_TOKEN_GROUP_CLOSE) {
      --depth;
      return 0;
    }
    if (reader->kind == RTF_TOKEN_GROUP_OPEN) {
      if (is_name) {
        ++depth;
        return 0;
      }
      bool read_picture = false;
      return rpi_read_group(*reader, [&](int& inner) {
        if (read_picture || reader->kind != RTF_TOKEN_CONTROL || reader->code != w.pict) return 0;
        read_picture = true;
        --inner;
        return picture_data_read(&(*parts)[index]);
      });
    }
    if (is_name) rpi_copy_cut(part.name, sizeof part.name, reader->text, size_t(std::max(reader->length, 0)));
    else rpi_copy_cut(part.value, sizeof part.value, reader->text, size_t(std::max(reader->length, 0)));
    return 0;
  });
}

// A shape's result: the text of its text box from \dptxbxtext to the close
// of the group it stands in.
int rtf_to_print_image::shape_text_capture() {
  const rpi_words_s& w = rpi_words();
  bool capturing = false;
  int capture_depth = 0;
  return rpi_read_group(*reader, [&](int& depth) {
    // A text box inside the captured text is part of that text.
    if (!capturing && reader->kind == RTF_TOKEN_CONTROL && reader->code == w.dptxbxtext) {
      capturing = true;
      capture_depth = depth;
      text_box_text.clear();
      return 0;
    }
    if (!capturing) return 0;
    if (reader->kind == RTF_TOKEN_GROUP_CLOSE && depth < capture_depth) {
      capturing = false;
      return 0;
    }
    // Hostile input cannot grow the text past the input that holds it; the
    // cap only keeps one pathological box from taking all memory.
    if (text_box_text.size() >= (size_t(16) << 20)) return 0;
    if (reader->kind == RTF_TOKEN_GROUP_OPEN) text_box_text += '{';
    else if (reader->kind == RTF_TOKEN_GROUP_CLOSE) text_box_text += '}';
    else text_box_text.append(reader->text, size_t(std::max(reader->length, 0)));
    if ((reader->kind == RTF_TOKEN_CONTROL || reader->kind == RTF_TOKEN_TEXT) &&
        (reader->flags & RTF_TF_DELIMITER_CONSUMED))
      text_box_text += ' ';
    return 0;
  });
}

// A Windows metafile's text and rules laid onto the grid below the text so
// far: 0 when text was placed, ERROR_EOD when the picture held none.
int rtf_to_print_image::metafile_to_text(const rpi_object_part_s& part) {
  // The picture's lines go straight to the output: a header or footer being
  // composed, or a table row on the grid, would be broken by them (the row's
  // cells lost, the header written once in the wrong place), so there the
  // picture gives no text.
  if (state().layer != 0 || state().in_table) return ERROR_EOD;
  // 1. The lines so far go out first; an empty line buffer adds no line.
  if (line_text()[0] != 0)
    if (const int result = line_end(1); result < 0) return result;
  if (const int result = flush_grid(); result < 0) return result;
  // 2. and 3. The picture read into objects.
  int32_t total = 0;
  // The picture's frame: its extents in 0.01 mm, else its goal size.
  int32_t x_extent = part.size[0], y_extent = part.size[1];
  if (x_extent <= 0 || y_extent <= 0) {
    x_extent = int32_t(std::min<int64_t>(int64_t(std::max(part.size[2], 0)) * 2540 / 1440, INT32_MAX));
    y_extent = int32_t(std::min<int64_t>(int64_t(std::max(part.size[3], 0)) * 2540 / 1440, INT32_MAX));
  }
  const int32_t mode = part.parameter == 7 ? 7 : 8;
  int result = meta_to_print_image::meta_to_page_image(part.data.data(), part.data.size(), &image, &total, mode,
                                                        x_extent, y_extent);
  if (result == ERROR_EOD || (result < 0 && !IsSevere(result))) return ERROR_EOD;
  if (result < 0) return result;
  // 4. Placed once per object or shape.
  if (total == 0) return ERROR_EOD;
  if (metafile_placed) return 0;
  const rpi_state_s& s = state();
  const int columns = s.line_width_twips / std::max(s.char_width, 1);
  if ((result = image.place_objects(columns, options.horizontal_scaling)) < 0) return result;
  if ((result = image.write_lines(-1)) < 0) return result;
  image.clear_page();
  state().line = 0;
  metafile_placed = 1;
  return 0;
}
