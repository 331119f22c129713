// The text view's operations on a marked word: ignore all and ignore once.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/dictionary.h"
#include "FrameWork/Support/strings/text_find.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/spell/bg_spell_check.h"
#include "FrameWork/Tools/spell/spell_check.h"

namespace {

// One line's text and attribute words.
struct marked_line_s {
  std::string text;
  std::vector<uint32_t> attributes;
};

// Returns 0 or the negative code of read_line, in which case out keeps what it held before. The
// caller owns both buffers and passes the same pair for each line, so the large allocation is made
// on the first call and then reused.
int read_marked_line(mapped_data* document, int line, std::vector<char>* text, std::vector<uint32_t>* attributes,
                     marked_line_s* out) {
  if (text->empty()) {
    text->assign(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 2, 0);
    attributes->assign(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 2, 0);
  }
  int length = 0;
  int result = document->read_line(line, text->data(), attributes->data(), &length);
  if (result < 0) return result;
  // A negative length becomes 0 and one above MD_MAX_LINE_LENGTH is cut, so the two copies below
  // stay inside the buffers. Text and attributes end up equally long, one attribute word to a
  // character.
  length = std::clamp(length, 0, MD_MAX_LINE_LENGTH);
  out->text.assign(text->data(), static_cast<size_t>(length));
  out->attributes.assign(attributes->begin(), attributes->begin() + length);
  return 0;
}

// The views of the document draw its marks again.
void update_views(mapped_data* document) {
  // Without an app record or an edit manager nothing is sent; the marks are already in the
  // document by then.
  dll_control_s* record = support::app();
  auto* manager = record != nullptr ? static_cast<edit_manager*>(record->edit_manager) : nullptr;
  if (manager != nullptr) manager->send_omnibus_message(document, spell_messages::WM_UPDATE_WINDOW, 0, 0);
}

}  // namespace

// The word goes on the ignore list first, and if that fails no line is touched. After that each
// line is read, the marks under the word are cleared and the line's attributes are written back.
// The first negative result ends the walk and is returned.
int spell_check::mnu_ignore_all_words(mapped_data* document, const char* word) {
  if (document == nullptr || word == nullptr || *word == 0) return ERROR_PARAMETER;
  int result = add_to_ignore_list(word);
  if (result < 0) return result;
  const size_t word_length = std::strlen(word);
  std::vector<char> text;
  std::vector<uint32_t> attributes;
  marked_line_s line;
  progress meter;
  meter.set_flags(0x101);
  meter.create("Spell, Ignore All", 500, nullptr, nullptr);
  const int total = document->get_total_lines();
  int shown = -1;
  for (int number = 0; number < total && result >= 0; ++number) {
    const int percent = static_cast<int>(100LL * number / total);
    if (percent != shown) {
      meter.update(percent);
      shown = percent;
    }
    if ((result = read_marked_line(document, number, &text, &attributes, &line)) < 0) break;
    const size_t at = line.text.find(word);
    if (at == std::string::npos) continue;
    // Only the first occurrence: the others keep their marks until the line
    // is checked again.
    const size_t end = std::min(at + word_length, line.attributes.size());
    for (size_t i = at; i < end; ++i) {
      uint32_t& value = line.attributes[i];
      value &= ~SPELL_MARK_MISSPELT;
      // A character left with no bits gets SPELL_MARK_NONZERO, so a cleared character is not
      // written back as 0.
      if (value == 0) value = SPELL_MARK_NONZERO;
    }
    result = document->write_attribute(number, line.attributes.data(), static_cast<int>(line.attributes.size()));
  }
  // Reached after a failure too: the meter has to go, and lines written before the failure need
  // drawing again.
  meter.destroy();
  update_views(document);
  return result < 0 ? result : 0;
}

int spell_check::mnu_add_to_dict(const char* word) {
  if (word == nullptr || *word == 0) return ERROR_PARAMETER;
  const int result = dictionary::add_to_cust(word);
  return result < 0 ? result : 0;
}

// Marks the characters from start_x up to but not including end_x on line start_y; end_y is not
// read. Columns are clamped to the line, so an area reaching past its end is cut short.
int spell_check::mnu_ignore_once(mapped_data* document, const edit_area_s* area) {
  if (document == nullptr || area == nullptr) return ERROR_PARAMETER;
  // The lock is held from the read to the write, so that the attributes written back belong to the
  // line as it was read.
  document->mutex_lock();
  std::vector<char> text;
  std::vector<uint32_t> attributes;
  marked_line_s line;
  int result = read_marked_line(document, area->start_y, &text, &attributes, &line);
  if (result >= 0) {
    const int end = std::min(area->end_x, static_cast<int>(line.attributes.size()));
    for (int i = std::max(area->start_x, 0); i < end; ++i) {
      uint32_t& value = line.attributes[static_cast<size_t>(i)];
      // The misspelt bit goes and the ignored-once bit is set, while the other bits stay.
      // is_ignored later looks for this bit on each character of a word.
      value = (value & ~(SPELL_MARK_MISSPELT | SPELL_MARK_IGNORED_ONCE)) | SPELL_MARK_IGNORED_ONCE;
      // The count is kept in characters, so it is lowered once per column: an area of columns 5 to
      // 9 makes four calls. A document without a checker has no count to lower.
      if (bg_spell_check* checker = bg_spell_check::of(document)) checker->lower_misspelt();
    }
    result = document->write_attribute(area->start_y, line.attributes.data(), static_cast<int>(line.attributes.size()));
  }
  document->mutex_unlock();
  return result < 0 ? result : 0;
}
