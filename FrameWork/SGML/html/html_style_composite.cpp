// Composite styles of the styled text block: the style of a range as an
// inline style record with "(default)" and "(mixed)" markers, applying such
// a record (or raw masks) to a range, and the normalizers that tidy
// redundant values.
#include <cstddef>
#include <cstring>

#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/SGML/html/html_style_detail.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Translates between two forms of a style: the record, with four text fields and fourteen 32-bit
// words, and the 26-byte set stored for each character. Two offset tables drive both directions,
// so reading a range and writing one cover the same properties. Reading copies the first
// character's style into the record and merges the others in; writing turns the record into a keep
// mask and an add mask and runs them over the sets. Most set bytes hold an index into the block's
// atom table, so a set or mask with such bytes has meaning only in its own block. Methods that
// rewrite sets one by one call forget_set_runs first, because normalize_underline_style relies on
// the known runs.
constexpr uint32_t not_set = 0xFFFFFFFFu;
constexpr uint32_t mixed = 0xFFFFFFFEu;

// strncpy alone leaves no terminator when the text fills the field, so the last byte is set to 0
// here. Longer text is cut to width - 1 characters, and shorter text is padded with zeros to the
// field's end.
void put_text(char* field, int width, const char* text) {
  std::strncpy(field, text, static_cast<size_t>(width) - 1);
  field[width - 1] = 0;
}

// Ties a text field of the record to the set byte that holds its atom index, where 0 means unset.
// No width may exceed 128, the size of the local copy in get_style_masks.
struct text_field {
  size_t record_offset;
  int width;
  size_t set_offset;
};
const text_field text_fields[] = {
    {offsetof(css_inline_s, font_family), 128, offsetof(hs_attribute_s, font_family)},
    {offsetof(css_inline_s, decoration_color), 64, offsetof(hs_attribute_s, decoration_color)},
    {offsetof(css_inline_s, color), 64, offsetof(hs_attribute_s, color)},
    {offsetof(css_inline_s, background_color), 64, offsetof(hs_attribute_s, background_color)},
};

// Ties a 32-bit word of the record to one set byte. A keyword byte is the low byte of the word
// itself, while a value byte is an atom index. The redline entry is marked as no keyword but holds
// a plain on/off byte, so code that walks this table has to test for it by offset.
struct value_field {
  size_t record_offset;
  size_t set_offset;
  bool keyword;  // a keyword byte, else a value atom
};
const value_field value_fields[] = {
    {offsetof(css_inline_s, font_size), offsetof(hs_attribute_s, font_size), false},
    {offsetof(css_inline_s, font_weight), offsetof(hs_attribute_s, font_weight), true},
    {offsetof(css_inline_s, font_stretch), offsetof(hs_attribute_s, font_stretch), true},
    {offsetof(css_inline_s, font_style), offsetof(hs_attribute_s, font_style), true},
    {offsetof(css_inline_s, font_variant), offsetof(hs_attribute_s, font_variant), true},
    {offsetof(css_inline_s, decoration_line), offsetof(hs_attribute_s, decoration_line), true},
    {offsetof(css_inline_s, decoration_style), offsetof(hs_attribute_s, decoration_style), true},
    {offsetof(css_inline_s, text_transform), offsetof(hs_attribute_s, text_transform), true},
    {offsetof(css_inline_s, underline_style), offsetof(hs_attribute_s, underline_style), true},
    {offsetof(css_inline_s, letter_spacing), offsetof(hs_attribute_s, letter_spacing), false},
    {offsetof(css_inline_s, line_height), offsetof(hs_attribute_s, line_height), false},
    {offsetof(css_inline_s, vertical_align), offsetof(hs_attribute_s, vertical_align), false},
    {offsetof(css_inline_s, word_spacing), offsetof(hs_attribute_s, word_spacing), false},
    {offsetof(css_inline_s, redline), offsetof(hs_attribute_s, redline), false},
};

char* text_at(css_inline_s* record, const text_field& f) { return reinterpret_cast<char*>(record) + f.record_offset; }
const char* text_at(const css_inline_s* record, const text_field& f) {
  return reinterpret_cast<const char*>(record) + f.record_offset;
}
uint32_t value_at(const css_inline_s* record, const value_field& f) {
  uint32_t word = 0;
  std::memcpy(&word, reinterpret_cast<const char*>(record) + f.record_offset, 4);
  return word;
}
void set_value(css_inline_s* record, const value_field& f, uint32_t word) {
  std::memcpy(reinterpret_cast<char*>(record) + f.record_offset, &word, 4);
}

// Bytes 1-25 of two sets (the style without the flags) are equal.
inline bool composite_same_style(const hs_attribute_s& a, const hs_attribute_s& b) {
  // The comparison reads bytes 1-24 as three words and then byte 25. A set of another size would
  // leave bytes uncompared or read past its end, so the build stops instead.
  static_assert(HS_ATTRIBUTE_BYTES == 26);
  uint64_t x[3], y[3];
  std::memcpy(x, hs::bytes(&a) + 1, 24);
  std::memcpy(y, hs::bytes(&b) + 1, 24);
  return x[0] == y[0] && x[1] == y[1] && x[2] == y[2] && hs::bytes(&a)[25] == hs::bytes(&b)[25];
}

// (set & keep) | add over the 26 bytes, as attribute_mask_and_add does,
// done in place for each character a style touches.
inline void composite_mask_add(hs_attribute_s* set, const uint64_t* keep, const uint64_t* add, uint16_t keep_tail,
                               uint16_t add_tail) {
  // Three words and a two-byte tail make up the 26 bytes. A keep byte of 0xFF with add 0 leaves a
  // byte alone, and keep 0 with add 2 makes it 2. Because add is ORed in, a byte to be replaced
  // needs 0 in keep: with 0xFF there, 1 and an add of 2 would give 3.
  uint64_t w[3];
  uint16_t tail = 0;
  std::memcpy(w, set, 24);
  std::memcpy(&tail, hs::bytes(set) + 24, 2);
  for (int k = 0; k < 3; ++k) w[k] = (w[k] & keep[k]) | add[k];
  tail = static_cast<uint16_t>((tail & keep_tail) | add_tail);
  std::memcpy(set, w, 24);
  std::memcpy(hs::bytes(set) + 24, &tail, 2);
}

// Loads the masks into words once, then goes over [start, end). No bounds are checked here, so the
// caller must pass a start of 0 or more and an end within the sets; an end at or below start does
// nothing.
void composite_apply_masks(hs_attribute_s* sets, int start, int end, const hs_attribute_s& keep,
                           const hs_attribute_s& add) {
  uint64_t k[3], a[3];
  uint16_t keep_tail = 0, add_tail = 0;
  std::memcpy(k, &keep, 24);
  std::memcpy(a, &add, 24);
  std::memcpy(&keep_tail, hs::bytes(&keep) + 24, 2);
  std::memcpy(&add_tail, hs::bytes(&add) + 24, 2);
  for (int i = start; i < end; ++i) composite_mask_add(&sets[i], k, a, keep_tail, add_tail);
}

}  // namespace

// Writes just the fields in the two tables. Applied to a range, such a record resets each of these
// properties, since get_style_masks gives keep 0 and add 0 for them.
int html_style::clear_composite_style(css_inline_s* record) {
  if (!record) return ERROR_PARAMETER;
  for (const text_field& f : text_fields) put_text(text_at(record, f), f.width, "(default)");
  for (const value_field& f : value_fields) set_value(record, f, not_set);
  return 0;
}

// Applied to a range, this record changes no style, since get_style_masks skips every field marked
// this way.
int html_style::mixed_composite_style(css_inline_s* record) {
  if (!record) return ERROR_PARAMETER;
  for (const text_field& f : text_fields) put_text(text_at(record, f), f.width, "(mixed)");
  for (const value_field& f : value_fields) set_value(record, f, mixed);
  return 0;
}

int html_style::get_composite_apply(css_inline_s* out, int index) {
  if (!out) return ERROR_PARAMETER;
  // An index outside the text reads as an empty set, so all fields come out as defaults and no
  // error is returned.
  const hs_attribute_s set = index >= 0 && index < length ? attributes[static_cast<size_t>(index)] : hs_attribute_s{};
  const uint8_t* b = hs::bytes(&set);
  for (const text_field& f : text_fields) {
    char* field = text_at(out, f);
    if (!b[f.set_offset]) {
      put_text(field, f.width, "(default)");
    } else if (get_atom(b[f.set_offset], field, f.width) == ERROR_CONDITION) {
      field[0] = 0;
    }
  }
  for (const value_field& f : value_fields) {
    const uint8_t byte = b[f.set_offset];
    uint32_t word = not_set;
    // This test comes first because the byte is a switch, not an atom index: the lookup further
    // down would take a 1 for atom 1.
    if (f.record_offset == offsetof(css_inline_s, redline)) {
      word = byte ? 0x58000001u : not_set;
    } else if (byte && f.keyword) {
      // A font_weight byte of 2 becomes 0x38000002, and get_style_masks gets the 2 back from the
      // low byte.
      word = hs::KEYWORD + byte;
    } else if (byte) {
      unsigned long stored = 0;
      // A failed lookup leaves the word at not_set, so the field reads as default.
      if (get_atom(byte, &stored) >= 0) word = static_cast<uint32_t>(stored);
    }
    set_value(out, f, word);
  }
  return 0;
}

// The record must already hold a composite. A field that differs from this character's turns mixed
// and stays so through later merges, whatever they bring. With weights 2, 2 and 0 the word is
// 0x38000002 after two characters and mixed after the third.
int html_style::get_composite_merge(css_inline_s* out, int index) {
  if (!out) return ERROR_PARAMETER;
  css_inline_s one{};
  get_composite_apply(&one, index);
  for (const text_field& f : text_fields)
    if (std::strcmp(text_at(out, f), text_at(&one, f)) != 0) put_text(text_at(out, f), f.width, "(mixed)");
  for (const value_field& f : value_fields)
    if (value_at(out, f) != value_at(&one, f)) set_value(out, f, mixed);
  return 0;
}

int html_style::get_composite_style(css_inline_s* out, int accumulate, int start, int end) {
  // Without runs, every character of the range is visited.
  return composite_style_over(out, accumulate, start, end, nullptr, 0);
}

int html_style::get_composite_style_of_reading(css_inline_s* out, int accumulate, int start, int end,
                                               const hs_reading_book& book, size_t number) {
  if (!out) return ERROR_PARAMETER;
  // Runs are counted in characters from the start of the text, so they fit this block only if the
  // entry's text is exactly as long.
  if (number >= book.entries.size() || book.entries[number].text_count != static_cast<size_t>(length))
    return ERROR_PARAMETER;
  // All entries share one array of runs; this entry's part begins at runs_at and has runs_count
  // items.
  const hs_reading_book::entry_s& e = book.entries[number];
  return composite_style_over(out, accumulate, start, end, book.attribute_runs.data() + e.runs_at, e.runs_count);
}

// The memo carries styles already merged from one call to the next, so it must travel with the
// same output record while accumulate is set.
int html_style::get_composite_style_of_reading(css_inline_s* out, int accumulate, int start, int end,
                                               const hs_reading_book& book, size_t number, hs_composite_memo_s* memo) {
  if (!out) return ERROR_PARAMETER;
  if (number >= book.entries.size() || book.entries[number].text_count != static_cast<size_t>(length))
    return ERROR_PARAMETER;
  const hs_reading_book::entry_s& e = book.entries[number];
  return composite_style_over(out, accumulate, start, end, book.attribute_runs.data() + e.runs_at, e.runs_count,
                              memo);
}

// The composite of the range, each character's style merged; with the
// buffer's runs given (`runs`, as the sets are stored), only the first
// character of each run in the range is looked at: the others repeat the
// style just merged, which changes nothing.
int html_style::composite_style_over(css_inline_s* out, int accumulate, int start, int end,
                                     const hs_attribute_run_s* runs, size_t run_count, hs_composite_memo_s* memo) {
  if (!out) return ERROR_PARAMETER;
  // A new composite must start with an empty memo: a style left from an earlier one would be
  // skipped although this record never received it.
  if (memo && !accumulate) *memo = hs_composite_memo_s{};
  // A style that names no atom reads the same in every block: one the
  // memo holds is merged in the composite already.
  const auto memo_key = [&](const hs_attribute_s* set, hs_attribute_s* key) {
    *key = *set;
    key->flags = 0;
    // Only bytes the composite reads can rule a style out. Others, such as class or box atoms,
    // stay in the key, where a difference costs one needless merge at worst.
    const uint8_t* b = hs::bytes(key);
    for (const text_field& f : text_fields)
      if (b[f.set_offset]) return false;
    for (const value_field& f : value_fields)
      if (!f.keyword && f.record_offset != offsetof(css_inline_s, redline) && b[f.set_offset]) return false;
    return true;
  };
  const auto memo_holds = [&](const hs_attribute_s& key) {
    for (int k = 0; k < memo->count; ++k)
      if (composite_same_style(memo->sets[k], key)) return true;
    return false;
  };
  const auto memo_keep = [&](const hs_attribute_s& key) {
    // The memo is a ring of eight: the ninth style overwrites the first. A forgotten style is
    // merged again, which leaves the composite as it was.
    memo->sets[memo->next] = key;
    memo->next = (memo->next + 1) % 8;
    if (memo->count < 8) ++memo->count;
  };
  // An end of -1 or beyond the text means the end of the text, and a negative start means 0. Here
  // -1 does not stand for the selection, as it does in style_masks_over.
  if (end == -1 || end > length) end = length;
  if (start == -1) start = 0;
  if (start < 0) start = 0;
  while (start < end && (attributes[static_cast<size_t>(start)].flags & HSA_MARKUP)) ++start;
  // A run of characters shares one style, and merging a style already
  // merged changes nothing (the composite holds a value where every style
  // agrees, whatever their order): each distinct style of the range is
  // merged once, the last few of them remembered.
  constexpr int remembered = 8;
  const hs_attribute_s* merged[remembered] = {};
  int merged_count = 0, next_slot = 0;
  const hs_attribute_s* last = nullptr;
  auto remember = [&](const hs_attribute_s* set) {
    merged[next_slot] = set;
    next_slot = (next_slot + 1) % remembered;
    if (merged_count < remembered) ++merged_count;
    last = set;
  };
  if (!accumulate) {
    std::memset(out, 0, sizeof *out);
    // The first style is copied, not merged, as the zeroed record holds nothing to compare with.
    // An empty range gives the style of the character at start, or the defaults when start is at
    // the end of the text.
    get_composite_apply(out, start);
    if (start < end) {
      remember(&attributes[static_cast<size_t>(start)]);
      if (hs_attribute_s key; memo && memo_key(&attributes[static_cast<size_t>(start)], &key)) memo_keep(key);
    }
    // The first character is in the composite now, so the visits begin after it.
    ++start;
  }
  // The last style merged, held as words: most characters repeat it.
  uint64_t last_words[3] = {};
  uint8_t last_tail = 0;
  auto hold_last = [&]() {
    if (!last) return;
    std::memcpy(last_words, hs::bytes(last) + 1, 24);
    last_tail = hs::bytes(last)[25];
  };
  hold_last();
  // Tries the cheapest test first: the style just seen, then the last eight of this call, then the
  // memo. Only a style that none of them knows is merged.
  auto visit = [&](int i) {
    const hs_attribute_s* set = &attributes[static_cast<size_t>(i)];
    if (set->flags & HSA_MARKUP) return;
    // The flags byte (line start, selection, caret) takes no part in the style.
    if (last) {
      uint64_t w[3];
      std::memcpy(w, hs::bytes(set) + 1, 24);
      if (w[0] == last_words[0] && w[1] == last_words[1] && w[2] == last_words[2] && hs::bytes(set)[25] == last_tail)
        return;
    }
    bool known = false;
    for (int k = 0; k < merged_count && !known; ++k) known = composite_same_style(*merged[k], *set);
    if (known) {
      // Makes this style the quick comparison for the characters that follow. It is not remembered
      // again, since a second entry would push another style out of the ring.
      last = set;
      hold_last();
      return;
    }
    hs_attribute_s key;
    const bool keyed = memo && memo_key(set, &key);
    if (!keyed || !memo_holds(key)) {
      get_composite_merge(out, i);
      if (keyed) memo_keep(key);
    }
    // A style the memo held is remembered too, so its next appearance in this call is settled
    // without building a key.
    remember(set);
    hold_last();
  };
  if (!runs) {
    for (int i = start; i < end; ++i) visit(i);
    return 0;
  }
  int at = 0;
  for (size_t r = 0; r < run_count && at < end; ++r) {
    // With runs of 5, 3 and 4 characters, start 6 and end 10, the first run ends at 5 and is
    // passed over, the second is visited at 6 and the third at 8. The loop then stops, as at is
    // 12.
    const int run_end = at + static_cast<int>(runs[r].count);
    if (const int from = std::max(at, start); from < run_end && from < end) visit(from);
    at = run_end;
  }
  return 0;
}

// Writes mask bytes only for fields that are not mixed, so the caller must first fill keep with
// 0xFF and add with 0. An atom that cannot be stored ends the work with its error and half-made
// masks, which must not be applied.
int html_style::get_style_masks(const css_inline_s* record, hs_attribute_s* keep, hs_attribute_s* add) {
  if (!record || !keep || !add) return ERROR_PARAMETER;
  uint8_t* k = hs::bytes(keep);
  uint8_t* a = hs::bytes(add);
  for (const text_field& f : text_fields) {
    const char* text = text_at(record, f);
    if (hs::starts_no_case(text, "(mixed")) continue;
    // Keep 0 with add 0 is a reset to default; a text with content then puts its atom index in
    // add.
    k[f.set_offset] = 0;
    a[f.set_offset] = 0;
    if (*text && !hs::starts_no_case(text, "(default")) {
      char copy[128];
      // The copy ends in a 0 even when the record's field has none.
      put_text(copy, f.width, text);
      if (const int rc = set_atom(copy, &a[f.set_offset]); rc < 0) return rc;
    }
  }
  for (const value_field& f : value_fields) {
    const uint32_t word = value_at(record, f);
    if (word == mixed) continue;
    k[f.set_offset] = 0;
    a[f.set_offset] = 0;
    if (f.record_offset == offsetof(css_inline_s, redline)) {
      // Both 0 and not_set switch it off; the word 0x58000001 from get_composite_apply becomes 1
      // again.
      if (word != 0 && word != not_set) a[f.set_offset] = 1;
    } else if (f.keyword) {
      if (word != not_set && word != 0xFFFFFFFCu) a[f.set_offset] = static_cast<uint8_t>(word & 0xFF);
    } else if (word != not_set) {
      if (const int rc = set_atom(static_cast<unsigned long>(word), &a[f.set_offset]); rc < 0) return rc;
    }
  }
  return 0;
}

// Makes masks free of atom indexes, which therefore fit any block. A record that names a text or a
// value gets ERROR_SOFT, perhaps with the masks half made; its masks have to come from
// get_style_masks in the block they are used on.
int html_style::shared_style_masks(const css_inline_s* record, hs_attribute_s* keep, hs_attribute_s* add) {
  if (!record || !keep || !add) return ERROR_PARAMETER;
  std::memset(keep, 0xFF, sizeof *keep);
  *add = hs_attribute_s{};
  uint8_t* k = hs::bytes(keep);
  uint8_t* a = hs::bytes(add);
  // As get_style_masks makes them, where no atom is named.
  for (const text_field& f : text_fields) {
    const char* text = text_at(record, f);
    if (hs::starts_no_case(text, "(mixed")) continue;
    if (*text && !hs::starts_no_case(text, "(default")) return ERROR_SOFT;
    k[f.set_offset] = 0;
    a[f.set_offset] = 0;
  }
  for (const value_field& f : value_fields) {
    const uint32_t word = value_at(record, f);
    if (word == mixed) continue;
    const bool redline = f.record_offset == offsetof(css_inline_s, redline);
    // Redline is let through although it is no keyword, because its byte is not an atom index.
    if (!redline && !f.keyword && word != not_set) return ERROR_SOFT;
    k[f.set_offset] = 0;
    a[f.set_offset] = 0;
    if (redline) {
      if (word != 0 && word != not_set) a[f.set_offset] = 1;
    } else if (f.keyword) {
      if (word != not_set && word != 0xFFFFFFFCu) a[f.set_offset] = static_cast<uint8_t>(word & 0xFF);
    }
  }
  keep->flags = 0xFF;
  add->flags = 0;
  return 0;
}

// The masks a style record puts on characters (what each keeps and what it
// adds; the flags are kept whole) and the range it goes over: the selection
// when start is -1, else [start, end) with an end out of range meaning the
// end of the text.
int html_style::style_masks_over(const css_inline_s* record, hs_attribute_s* keep, hs_attribute_s* add, int* start,
                                 int* end) {
  // Set bytes that no record field covers, such as class, id and box atoms, keep their 0xFF and so
  // survive the style. The add mask is not cleared here: the caller passes it zeroed.
  std::memset(keep, 0xFF, sizeof *keep);
  if (const int rc = get_style_masks(record, keep, add); rc < 0) return rc;
  keep->flags = 0xFF;
  add->flags = 0;
  if (*start == -1) {
    // Both bounds are replaced by the selection's, so the end passed in plays no part.
    selection_range(start, end);
  } else if (*end < 0 || *end > length) {
    *end = length;
  }
  return 0;
}

int html_style::apply_composite_style(const css_inline_s* record, int start, int end) {
  if (!record) return ERROR_PARAMETER;
  hs_attribute_s keep, add{};
  // The masks are made before any set is touched, so a failure leaves all characters with the
  // style they had.
  if (const int rc = style_masks_over(record, &keep, &add, &start, &end); rc < 0) return rc;
  forget_set_runs();
  composite_apply_masks(attributes.data(), start < 0 ? 0 : start, end, keep, add);
  return 0;
}

int html_style::apply_composite_style(const hs_attribute_s* overlay, int start, int end) {
  if (!overlay) return ERROR_PARAMETER;
  // For this form and the raw-mask form below, an end of 0 means the end of the text, while a
  // negative end gives an empty range.
  if (end == 0 || end > length) end = length;
  forget_set_runs();
  for (int i = start < 0 ? 0 : start; i < end; ++i) {
    uint8_t* b = hs::bytes(&attributes[static_cast<size_t>(i)]);
    // Nonzero overlay bytes replace and zero bytes leave alone, so an overlay cannot reset a
    // property. Byte 0, the flags, is treated like the rest.
    for (int j = 0; j < HS_ATTRIBUTE_BYTES; ++j)
      if (hs::bytes(overlay)[j]) b[j] = hs::bytes(overlay)[j];
  }
  return 0;
}

int html_style::apply_composite_style(const hs_attribute_s* mask, const hs_attribute_s* add, int start, int end) {
  if (!mask || !add) return ERROR_PARAMETER;
  if (end == 0 || end > length) end = length;
  hs_attribute_s keep = *mask;
  // An empty mask means keep everything; taken literally it would wipe each set, flags included.
  // With any other mask the caller decides about the flags byte too, as it is not forced to 0xFF
  // here.
  if (attribute_is_empty(&keep)) std::memset(&keep, 0xFF, sizeof keep);
  forget_set_runs();
  composite_apply_masks(attributes.data(), start < 0 ? 0 : start, end, keep, *add);
  return 0;
}

// ---- Normalizers ----

int html_style::normalize_none_normal_styles() {
  int start = 0, end = 0;
  selection_range(&start, &end);
  forget_set_runs();
  for (int i = start; i < end; ++i) {
    hs_attribute_s& set = attributes[static_cast<size_t>(i)];
    // Turning these bytes to 0 makes them equal to unset ones, so a range holding both no longer
    // reads as mixed. A weight of 2 stays, while 1 and 240 or more are cleared.
    for (uint8_t* byte : {&set.font_style, &set.font_variant, &set.font_weight})
      if (*byte == 1 || *byte >= 240) *byte = 0;
    // Here 1 is kept, because it is the underline itself.
    if (set.decoration_line >= 240) set.decoration_line = 0;
    // Values 1 to 3 are real transforms (capitalize, upper, lower) and stay.
    if (set.text_transform == 4 || set.text_transform >= 240) set.text_transform = 0;
  }
  return 0;
}

// Clears a decoration_line of 246 whatever the argument, and gives the other selected characters
// the argument's low byte: 0x38000001 sets 1. An argument of 0 only clears.
int html_style::normalize_text_decoration(unsigned long line) {
  int start = 0, end = 0;
  selection_range(&start, &end);
  forget_set_runs();
  for (int i = start; i < end; ++i) {
    uint8_t& byte = attributes[static_cast<size_t>(i)].decoration_line;
    if (byte == 246)
      byte = 0;
    else if (line)
      byte = static_cast<uint8_t>(line & 0xFF);
  }
  return 0;
}

namespace {

// An underline's style moved into the decoration's, where it names one.
void normalize_underline_of(hs_attribute_s& set) {
  if (!set.underline_style || set.decoration_line != 1 || set.decoration_style) return;
  // Several underline styles share one result: 4, 5 and 6 all become 4, and those not listed, such
  // as 1 or 7, become 1.
  switch (set.underline_style) {
    case 2: set.decoration_style = 2; break;
    case 3: set.decoration_style = 3; break;
    case 4: case 5: case 6: set.decoration_style = 4; break;
    case 8: set.decoration_style = 5; break;
    default: set.decoration_style = 1; break;
  }
  // With this byte at 0 the first test fails next time, so a repeated call changes nothing.
  set.underline_style = 0;
}

}  // namespace

// Works on the whole text, not the selection. The known runs are not forgotten: sets that were
// alike are changed alike, so each run start still holds.
int html_style::normalize_underline_style() {
  if (!set_runs_known) {
    for (int i = 0; i < length; ++i) normalize_underline_of(attributes[static_cast<size_t>(i)]);
    return 0;
  }
  // A run's sets are all alike, and all change alike: its first tells.
  for (size_t r = 0; r < set_run_starts.size(); ++r) {
    const int from = set_run_starts[r];
    // The last run has no following start and goes to the end of the text.
    const int to = r + 1 < set_run_starts.size() ? set_run_starts[r + 1] : length;
    const hs_attribute_s& first = attributes[static_cast<size_t>(from)];
    // The same test as in normalize_underline_of, made once to pass over a whole run.
    if (!first.underline_style || first.decoration_line != 1 || first.decoration_style) continue;
    for (int i = from; i < to; ++i) normalize_underline_of(attributes[static_cast<size_t>(i)]);
  }
  return 0;
}

// Narrower than normalize_none_normal_styles: it clears only a font_style of 1, and values from
// 240 up stay.
int html_style::normalize_font_style() {
  int start = 0, end = 0;
  selection_range(&start, &end);
  forget_set_runs();
  for (int i = start; i < end; ++i)
    if (attributes[static_cast<size_t>(i)].font_style == 1) attributes[static_cast<size_t>(i)].font_style = 0;
  return 0;
}

int html_style::normalize_remove_background() {
  int start = 0, end = 0;
  selection_range(&start, &end);
  forget_set_runs();
  // 0 names no atom, so the background reads as default; the atom table is not touched.
  for (int i = start; i < end; ++i) attributes[static_cast<size_t>(i)].background_color = 0;
  return 0;
}
