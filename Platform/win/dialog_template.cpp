// Reading dialog templates in the two Windows layouts: the plain DLGTEMPLATE
// and the extended one (version 1, signature 0xFFFF). Every read is bounded
// by the template's size, since in-memory templates come from scripts.
#include <cstring>

#include "Platform/win/dialog.h"
#include "Platform/win/window.h"
#include "Platform/win/window_detail.h"

namespace win {

namespace {

// A little-endian reader that refuses to run past the end.
class template_reader {
 public:
  // The bytes are borrowed, not copied, so they must outlive the reader. Whatever ends up in the
  // parsed template is copied out of them.
  template_reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool word(WORD* out) {
    // Every read checks before it moves at_, so at_ never exceeds size_ and this unsigned
    // subtraction cannot wrap.
    if (size_ - at_ < 2) return false;
    *out = static_cast<WORD>(data_[at_] | (data_[at_ + 1] << 8));
    at_ += 2;
    return true;
  }
  bool dword(DWORD* out) {
    WORD low, high;
    if (!word(&low) || !word(&high)) return false;
    *out = low | (static_cast<DWORD>(high) << 16);
    return true;
  }
  // The cast restores the sign of a 16-bit field: 0xFFFE comes out as -2, not 65534.
  bool short_value(int* out) {
    WORD value;
    if (!word(&value)) return false;
    *out = static_cast<short>(value);
    return true;
  }
  bool byte(BYTE* out) {
    if (at_ >= size_) return false;
    *out = data_[at_++];
    return true;
  }
  // A NUL-terminated UTF-16 text.
  bool text(std::u16string* out) {
    out->clear();
    for (;;) {
      WORD unit;
      if (!word(&unit)) return false;
      if (unit == 0) return true;
      out->push_back(static_cast<char16_t>(unit));
    }
  }
  // A text, or 0xFFFF and a number (an ordinal), or a single 0 for none.
  bool text_or_ordinal(std::u16string* text, int* ordinal) {
    // The first word may already be the text's first character, so its position is kept for
    // stepping back. A first word of 0 is then read again as an empty text, with the ordinal left
    // at -1. A real ordinal comes from a WORD (0 to 65535) and so can't be mistaken for -1.
    size_t start = at_;
    WORD first;
    if (!word(&first)) return false;
    *ordinal = -1;
    text->clear();
    if (first == 0xFFFF) {
      WORD value;
      if (!word(&value)) return false;
      *ordinal = value;
      return true;
    }
    at_ = start;
    return this->text(text);
  }
  bool bytes(size_t count, std::vector<uint8_t>* out) {
    // Comparing with what is left, rather than adding count to at_, keeps a large count from
    // overflowing the test.
    if (size_ - at_ < count) return false;
    out->assign(data_ + at_, data_ + at_ + count);
    at_ += count;
    return true;
  }
  bool align_to_dword() {
    // Rounds up to a multiple of four, counted from the template's start and not from its memory
    // address: 18 becomes 20, and 20 stays.
    size_t aligned = (at_ + 3) & ~static_cast<size_t>(3);
    if (aligned > size_) return false;
    at_ = aligned;
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

std::string class_of_ordinal(int ordinal) {
  switch (ordinal) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return "#" + std::to_string(ordinal);
  }
}

std::string name_of(const std::u16string& text, int ordinal) {
  if (ordinal >= 0) return "#" + std::to_string(ordinal);
  return detail::wide_to_ansi(text);
}

bool read_header(template_reader& in, dialog_template_info* out, WORD* count) {
  WORD version = 0, signature = 0;
  {
    // The copy has its own position, so looking at the first two words leaves the real reader at
    // the start. In the plain layout those four bytes are the style and must be read again as
    // such.
    template_reader probe = in;
    if (!probe.word(&version) || !probe.word(&signature)) return false;
  }
  out->extended = version == 1 && signature == 0xFFFF;
  if (out->extended) {
    if (!in.word(&version) || !in.word(&signature) || !in.dword(&out->help_id) || !in.dword(&out->ex_style) ||
        !in.dword(&out->style))
      return false;
  } else if (!in.dword(&out->style) || !in.dword(&out->ex_style)) {
    return false;
  }
  if (!in.word(count) || !in.short_value(&out->x) || !in.short_value(&out->y) || !in.short_value(&out->cx) ||
      !in.short_value(&out->cy))
    return false;
  std::u16string text;
  int ordinal;
  if (!in.text_or_ordinal(&text, &ordinal)) return false;
  out->menu = name_of(text, ordinal);
  if (!in.text_or_ordinal(&text, &ordinal)) return false;
  out->class_name = ordinal >= 0 ? class_of_ordinal(ordinal) : detail::wide_to_ansi(text);
  if (!in.text(&out->title)) return false;
  // The font fields are present only with this style bit. Reading them without it would eat into
  // the first item.
  out->has_font = (out->style & DS_SETFONT) != 0;
  if (out->has_font) {
    WORD point_size;
    if (!in.word(&point_size)) return false;
    out->point_size = point_size;
    out->weight = 400;
    if (out->extended) {
      WORD weight;
      BYTE italic, charset;
      if (!in.word(&weight) || !in.byte(&italic) || !in.byte(&charset)) return false;
      // A weight of 0 falls back to 400, the value the plain layout gets for having no weight
      // field.
      out->weight = weight ? weight : 400;
      out->italic = italic != 0;
      out->charset = charset;
    }
    std::u16string face;
    if (!in.text(&face)) return false;
    out->face = detail::wide_to_ansi(face);
  }
  return true;
}

bool read_item(template_reader& in, bool extended, dialog_item_info* item) {
  // Aligning before an item, not after it, means the last one needs no trailing padding.
  if (!in.align_to_dword()) return false;
  if (extended) {
    if (!in.dword(&item->help_id) || !in.dword(&item->ex_style) || !in.dword(&item->style)) return false;
  } else if (!in.dword(&item->style) || !in.dword(&item->ex_style)) {
    return false;
  }
  if (!in.short_value(&item->x) || !in.short_value(&item->y) || !in.short_value(&item->cx) ||
      !in.short_value(&item->cy))
    return false;
  if (extended) {
    // The id is 32 bits wide here but 16 in the plain layout, so a wrong choice would shift every
    // later field.
    if (!in.dword(&item->id)) return false;
  } else {
    WORD id;
    if (!in.word(&id)) return false;
    item->id = id;
  }
  std::u16string text;
  int ordinal;
  if (!in.text_or_ordinal(&text, &ordinal)) return false;
  item->class_name = ordinal >= 0 ? class_of_ordinal(ordinal) : detail::wide_to_ansi(text);
  if (item->class_name.empty()) return false;
  if (!in.text_or_ordinal(&item->text, &item->text_ordinal)) return false;
  // Creation data: a byte count (in the plain layout it counts itself).
  WORD count;
  if (!in.word(&count)) return false;
  size_t data_size = count;
  // A plain count of 6 means 4 bytes of data, while an extended 6 means 6. The test keeps a count
  // of 0 from wrapping.
  if (!extended && data_size >= 2) data_size -= 2;
  return in.bytes(data_size, &item->creation_data);
}

}  // namespace

bool read_dialog_template(const void* data, size_t size, dialog_template_info* out) {
  *out = dialog_template_info{};
  if (!data || size > DIALOG_TEMPLATE_LIMIT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  template_reader in(static_cast<const uint8_t*>(data), size);
  WORD count = 0;
  bool ok = read_header(in, out, &count);
  // The header has to be read first, as it supplies both the item count and the layout. The first
  // bad item ends the loop.
  for (WORD i = 0; ok && i < count; ++i) {
    dialog_item_info item;
    ok = read_item(in, out->extended, &item);
    if (ok) out->items.push_back(std::move(item));
  }
  // A failure part way also drops the header and the items already read, so the caller never sees
  // half a template.
  if (!ok) {
    *out = dialog_template_info{};
    SetLastError(ERROR_INVALID_PARAMETER);
  }
  return ok;
}

}  // namespace win
