// The text of one metafile: its records played into a memory device
// context, the strings of its text-output records collected with the
// spaces and line breaks their positions suggest.
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Translate/conversion/meta_to_html.h"
#include "Platform/win/gdi.h"
#include "Platform/win/metafile.h"
#include "Platform/win/window.h"

namespace {

constexpr uint32_t MTH_EMR_SETWORLDTRANSFORM = 35;
constexpr uint32_t MTH_EMR_MODIFYWORLDTRANSFORM = 36;
constexpr uint32_t MTH_EMR_EXTTEXTOUTA = 83;
constexpr uint32_t MTH_EMR_EXTTEXTOUTW = 84;
// The fixed part of a text-output record: the record head, bounds, graphics
// mode, scales and the text's reference point, count, offset, options,
// rectangle and spacing offset.
constexpr uint32_t MTH_TEXT_FIXED = 76;
constexpr int MTH_PLACEABLE_HEADER = 22;

int32_t mth_long_at(const unsigned char* bytes, size_t at) {
  int32_t v;
  std::memcpy(&v, bytes + at, 4);
  return v;
}

int mth_enum(win::HDC dc, win::HANDLETABLE* table, const win::ENHMETARECORD* record, int objects, LPARAM data) {
  return meta_to_html::record_enum_proc(dc, table, record, objects, static_cast<intptr_t>(data));
}

}  // namespace

int meta_to_html::meta_to_text_segment(const char* metafile) {
  // 1. A fresh text and position state.
  text.clear();
  text_cut = false;
  last_line = -1;
  last_end = -1;
  space_pending = false;
  // 2. A memory context like the screen's (a null reference is the
  // screen), which needs no window of the toolkit.
  win::HDC dc = win::CreateCompatibleDC(nullptr);
  if (!dc) {
    mb::internal("meta_to_html::meta_to_text_segment", 2, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // 3. The metafile: a placeable Windows metafile converted, any other
  // opened as an enhanced one.
  win::HENHMETAFILE picture = nullptr;
  const std::string name(metafile ? metafile : "");
  const size_t dot = name.find_last_of('.');
  std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".wmf") {
    std::ifstream in(name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && !in.good()) {
      win::DeleteDC(dc);
      return ERROR_FILE | 2;
    }
    if (bytes.size() > static_cast<size_t>(MTH_PLACEABLE_HEADER))
      picture = win::SetWinMetaFileBits(static_cast<UINT>(bytes.size() - MTH_PLACEABLE_HEADER),
                                        reinterpret_cast<const BYTE*>(bytes.data()) + MTH_PLACEABLE_HEADER,
                                        nullptr, nullptr);
    if (!picture) {
      const int error = static_cast<int>(win::GetLastError() & 0xFFFF);
      win::DeleteDC(dc);
      return ERROR_FILE | (error ? error : 13);
    }
  } else {
    picture = win::GetEnhMetaFileA(name.c_str());
    if (!picture) {
      const int error = static_cast<int>(win::GetLastError() & 0xFFFF);
      win::DeleteDC(dc);
      return ERROR_SOFT | (error ? error : 13);
    }
  }
  // 4. The records.
  // The records play onto the picture's own bounds, so that positions keep
  // the units they were recorded in.
  win::ENHMETAHEADER header{};
  win::GetEnhMetaFileHeader(picture, sizeof header, &header);
  win::RECT bounds = header.rclBounds;
  // Absurd bounds (empty, or wider than a coordinate holds) play onto a unit
  // square: the text's positions then only keep their order.
  const int64_t wide_by = int64_t(bounds.right) - bounds.left, high_by = int64_t(bounds.bottom) - bounds.top;
  if (wide_by <= 0 || high_by <= 0 || wide_by > (1 << 24) || high_by > (1 << 24)) bounds = win::RECT{0, 0, 1, 1};
  memory_dc = dc;
  win::EnumEnhMetaFile(dc, picture, mth_enum, static_cast<LPARAM>(reinterpret_cast<intptr_t>(this)), &bounds);
  memory_dc = nullptr;
  win::DeleteEnhMetaFile(picture);
  win::DeleteDC(dc);
  return 0;
}

int meta_to_html::record_enum_proc(void* dc_pointer, void* table, const void* record_pointer, int objects,
                                   intptr_t data) {
  meta_to_html* self = reinterpret_cast<meta_to_html*>(data);
  if (!self || self->self_size != sizeof(meta_to_html)) {
    mb::internal("meta_to_html::record_enum_proc", 1, ERROR_CONDITION);
    return 0;
  }
  auto dc = static_cast<win::HDC>(dc_pointer);
  const auto* record = static_cast<const win::ENHMETARECORD*>(record_pointer);
  win::PlayEnhMetaFileRecord(dc, static_cast<win::HANDLETABLE*>(table), record, static_cast<UINT>(objects));
  const uint32_t type = record->iType, size = record->nSize;
  const auto* bytes = reinterpret_cast<const unsigned char*>(record);
  switch (type) {
    case MTH_EMR_SETWORLDTRANSFORM:
    case MTH_EMR_MODIFYWORLDTRANSFORM:
      if (self->last_line >= 0) self->space_pending = true;
      return 1;
    case MTH_EMR_EXTTEXTOUTA:
    case MTH_EMR_EXTTEXTOUTW:
      break;
    default:
      return 1;
  }
  if (size < MTH_TEXT_FIXED) return 1;
  const bool wide = type == MTH_EMR_EXTTEXTOUTW;
  int32_t count = mth_long_at(bytes, 44);
  const uint32_t room = (size - MTH_TEXT_FIXED) / (wide ? 2u : 1u);
  if (count < 0) count = 0;
  if (static_cast<uint32_t>(count) > room) count = static_cast<int32_t>(room);  // never past the record
  win::POINT point{mth_long_at(bytes, 36), mth_long_at(bytes, 40)};
  win::POINT device = point;
  win::LPtoDP(dc, &device, 1);
  const int line = wide ? device.y : point.y;
  if (line != self->last_line) {
    if (self->last_line >= 0) self->space_pending = true;
    self->last_end = -1;
  }
  win::TEXTMETRICA metrics{};
  win::GetTextMetricsA(dc, &metrics);
  win::SIZE extent{};
  if (wide) {
    std::u16string chars(static_cast<size_t>(count), u'\0');
    if (count) std::memcpy(chars.data(), bytes + MTH_TEXT_FIXED, static_cast<size_t>(count) * 2);
    win::GetTextExtentPoint32W(dc, chars.data(), count, &extent);
    if (self->last_end >= 0 && point.x > self->last_end + metrics.tmAveCharWidth) self->space_pending = true;
    self->last_end = point.x + extent.cx;
    self->add_text_w(chars.data(), count);
  } else {
    const char* chars = reinterpret_cast<const char*>(bytes + MTH_TEXT_FIXED);
    win::GetTextExtentPoint32A(dc, chars, count, &extent);
    if (self->last_end >= 0 && point.x > self->last_end + metrics.tmAveCharWidth) self->space_pending = true;
    self->last_end = point.x + extent.cx;
    self->add_text_a(chars, count);
  }
  self->last_line = line;
  return 1;
}

void meta_to_html::add_text_w(const char16_t* chars, int count) {
  for (int i = 0; i < count; ++i) {
    if (text.size() >= MTH_TEXT_LIMIT) {
      text_cut = true;
      return;
    }
    if (space_pending) {
      text += ' ';
      space_pending = false;
    }
    char16_t c = chars[i];
    if (c == u'&') {
      text += "&amp;";
    } else if (c == u'<') {
      text += "&lt;";
    } else if (c == u'>') {
      text += "&gt;";
    } else {
      unicode::unicode_character_substition(&c);
      if (c >= 32 && c <= 127)
        text += static_cast<char>(c);
      else
        text += "&#" + std::to_string(static_cast<unsigned>(c)) + ";";
    }
  }
}

namespace {
const support::string_table_entry mth_table[] = {
    {1021, "|Q||The folder contains %d matching files, convert all the files?|Selecting \"No\" will convert the "
           "single file (slide) while selecting \"Yes\" will convert all matching sequenced files."},
    {1022, "|X||A base path is required to use this function. Save the window/file or provide a destination file."},
};
}  // namespace

const char* meta_to_html_strings::text(int id) { return support::find_table_string(mth_table, id); }
