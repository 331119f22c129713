// Builds dialog templates in memory for tests, in the plain or the extended
// layout, so that tests state their dialogs as a few lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/win/dialog.h"

namespace win::testing {

class template_builder {
 public:
  // A dialog of the given style and place in dialog units; a font when
  // `point_size` is non-zero (DS_SETFONT is added).
  template_builder(DWORD style, int x, int y, int cx, int cy, const std::u16string& title = u"",
                   int point_size = 0, const std::u16string& face = u"", bool extended = false,
                   const std::u16string& class_name = u"")
      : extended_(extended) {
    if (point_size) style |= DS_SETFONT;
    if (extended_) {
      word(1);
      word(0xFFFF);
      dword(0);  // help id
      dword(0);  // extended style
      dword(style);
    } else {
      dword(style);
      dword(0);
    }
    count_at_ = bytes_.size();
    word(0);
    word(static_cast<WORD>(x));
    word(static_cast<WORD>(y));
    word(static_cast<WORD>(cx));
    word(static_cast<WORD>(cy));
    word(0);  // no menu
    text(class_name);
    text(title);
    if (point_size) {
      word(static_cast<WORD>(point_size));
      if (extended_) {
        word(700);
        bytes_.push_back(1);  // italic
        bytes_.push_back(0);  // character set
      }
      text(face);
    }
  }

  // A control whose class is a name; `ordinal` >= 0 writes the class as an
  // ordinal (0x80 button ... 0x85 combo box) instead.
  template_builder& control(const std::u16string& class_name, const std::u16string& caption, DWORD id, DWORD style,
                            int x, int y, int cx, int cy, int ordinal = -1) {
    align();
    if (extended_) {
      dword(0);  // help id
      dword(0);
      dword(style);
    } else {
      dword(style);
      dword(0);
    }
    word(static_cast<WORD>(x));
    word(static_cast<WORD>(y));
    word(static_cast<WORD>(cx));
    word(static_cast<WORD>(cy));
    if (extended_)
      dword(id);
    else
      word(static_cast<WORD>(id));
    if (ordinal >= 0) {
      word(0xFFFF);
      word(static_cast<WORD>(ordinal));
    } else {
      text(class_name);
    }
    text(caption);
    word(0);  // no creation data
    ++count_;
    bytes_[count_at_] = static_cast<uint8_t>(count_);
    bytes_[count_at_ + 1] = static_cast<uint8_t>(count_ >> 8);
    return *this;
  }

  // Sets the control count written in the header (for malformed templates).
  template_builder& claim_count(int count) {
    bytes_[count_at_] = static_cast<uint8_t>(count);
    bytes_[count_at_ + 1] = static_cast<uint8_t>(count >> 8);
    return *this;
  }

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

 private:
  void word(WORD value) {
    bytes_.push_back(static_cast<uint8_t>(value));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
  }
  void dword(DWORD value) {
    word(static_cast<WORD>(value));
    word(static_cast<WORD>(value >> 16));
  }
  void text(const std::u16string& value) {
    for (char16_t c : value) word(c);
    word(0);
  }
  void align() {
    while (bytes_.size() % 4) bytes_.push_back(0);
  }

  bool extended_;
  std::vector<uint8_t> bytes_;
  size_t count_at_ = 0;
  int count_ = 0;
};

}  // namespace win::testing
