// The word-level comparison: cutting both documents into words with the
// SGML tokenizer, the linear-space Myers search for the shortest edit
// script, the change operations it yields and the three result forms.
#include "FrameWork/Review/diff/html_diff.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

constexpr int kMaximumWordText = 0x1FFFFF;
constexpr uint8_t kKindSpace = 0, kKindText = 1, kKindEntity = 2, kKindTag = 3;
constexpr uint8_t kAbsorbedInline = 0x1;
constexpr uint32_t kItemAbsorbed = 0x80000000u;

// Decodes a character entity to one Windows-1252 byte; -1 when it has none.
int entity_to_ansi_byte(const char* text) {
  char16_t unit = 0;
  int length = 0;
  if (character_entities::entity_to_wchar(text, &unit, 0, &length) < 0) return -1;
  if (unit == 0) return -1;
  const char16_t wide[2] = {unit, 0};
  char narrow[8] = {};
  if (unicode::unicode_to_ansi(wide, narrow, sizeof narrow) < 0) return -1;
  if (narrow[0] == 0 || narrow[1] != 0) return -1;
  if (narrow[0] == '?' && unit != u'?') return -1;
  return static_cast<unsigned char>(narrow[0]);
}

constexpr uint8_t kKindBlock = 8, kKindStructure = 9;
constexpr uint8_t kAbsorbedStructure = 0x2;

// LI, OL, TABLE, TBODY, TD, TFOOT, TH, THEAD, TR, UL and COLGROUP, opening
// or closing: the words of structure mode.
bool is_structure_element(uint32_t token) {
  const uint32_t form = token & 0xF0000000u;
  if (form != 0x10000000u && form != 0x20000000u) return false;
  switch (token & 0x0000FFFFu) {
    case 0x44: case 0x51: case 0x6D: case 0x6E: case 0x6F: case 0x72:
    case 0x73: case 0x74: case 0x77: case 0x7B: case 0x1A:
      return true;
    default:
      return false;
  }
}

// The bare tag of a TD or TH keeps its COLSPAN and that of an OL its START,
// so that a change of either still counts.
void put_back_structure_attribute(sgml_access& access, uint32_t token, std::string* text) {
  if ((token & 0xF0000000u) != 0x10000000u) return;
  const uint32_t code = token & 0x0000FFFFu;
  const char* name = (code == 0x6F || code == 0x73) ? "COLSPAN" : code == 0x51 ? "START" : nullptr;
  if (!name || text->empty() || text->back() != '>') return;
  constexpr uint32_t kColspan = 0x30000089u, kStart = 0x3000014Au;
  char value[256] = {};
  if (access.element.get_parameter(code == 0x51 ? kStart : kColspan, value, sizeof value) < 0 || !value[0]) return;
  text->insert(text->size() - 1, std::string(" ") + name + "=\"" + value + "\"");
}

bool is_white_byte(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0; }

// "<name ...>" cut to "<name>"; comments, declarations and text without a
// name are kept whole.
std::string bare_tag_by_name(const std::string& tag) {
  if (tag.size() < 3 || tag[0] != '<' || tag[1] == '!' || tag[1] == '?') return tag;
  size_t end = 1;
  if (tag[end] == '/') end++;
  while (end < tag.size() && !is_white_byte(static_cast<unsigned char>(tag[end])) && tag[end] != '>' &&
         !(tag[end] == '/' && end + 1 < tag.size() && tag[end + 1] == '>'))
    end++;
  return tag.substr(0, end) + ">";
}


// Line-vector document used while the result is written: positions are
// (column, line) as the word records give them.
class result_lines {
 public:
  explicit result_lines(mapped_data* base) {
    const int count = base->get_total_lines();
    std::vector<char> buffer;
    for (int line = 0; line < count; line++) {
      int size = 0;
      base->get_native_data_size(line, &size, 0);
      buffer.assign(static_cast<size_t>(std::max(size, 0)) + 16, 0);
      int length = static_cast<int>(buffer.size());
      if (base->read_line(line, buffer.data(), &length) < 0) length = 0;
      lines_.emplace_back(buffer.data(), static_cast<size_t>(std::max(length, 0)));
    }
    if (lines_.empty()) lines_.emplace_back();
  }
  void end_position(int* x, int* y) const {
    *y = static_cast<int>(lines_.size()) - 1;
    *x = static_cast<int>(lines_.back().size());
  }
  // Inserts text (which may hold CR LF or LF line breaks) at (x, y).
  void insert(int x, int y, const std::string& text) {
    y = std::clamp(y, 0, static_cast<int>(lines_.size()) - 1);
    std::string& line = lines_[static_cast<size_t>(y)];
    x = std::clamp(x, 0, static_cast<int>(line.size()));
    std::string tail = line.substr(static_cast<size_t>(x));
    line.resize(static_cast<size_t>(x));
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < text.size(); i++) {
      const char c = text[i];
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      if (c == '\n') {
        pieces.emplace_back();
        continue;
      }
      pieces.back() += c;
    }
    line += pieces[0];
    for (size_t i = 1; i < pieces.size(); i++) lines_.insert(lines_.begin() + y + static_cast<long>(i), pieces[i]);
    lines_[static_cast<size_t>(y) + pieces.size() - 1] += tail;
  }
  // Removes the text from (x1, y1) up to (x2, y2), end exclusive.
  void remove(int x1, int y1, int x2, int y2) {
    const int last = static_cast<int>(lines_.size()) - 1;
    y1 = std::clamp(y1, 0, last);
    y2 = std::clamp(y2, y1, last);
    x1 = std::clamp(x1, 0, static_cast<int>(lines_[y1].size()));
    x2 = std::clamp(x2, 0, static_cast<int>(lines_[y2].size()));
    if (y1 == y2 && x2 < x1) return;
    std::string joined = lines_[y1].substr(0, x1) + lines_[y2].substr(x2);
    lines_.erase(lines_.begin() + y1 + 1, lines_.begin() + y2 + 1);
    lines_[y1] = std::move(joined);
  }
  std::string text() const {
    std::string out;
    for (const std::string& line : lines_) {
      out += line;
      out += "\r\n";
    }
    return out;
  }

 private:
  std::vector<std::string> lines_;
};

}  // namespace

html_diff::html_diff() = default;
html_diff::~html_diff() = default;

int html_diff::reset() {
  base_words_.clear();
  revised_words_.clear();
  base_ids_.clear();
  revised_ids_.clear();
  edits_.clear();
  operations_.clear();
  table_.clear();
  pool_.clear();
  base_ = revised_ = nullptr;
  own_base_.reset();
  own_revised_.reset();
  last_percent_ = -1;
  total_ = 0;
  return 0;
}

int html_diff::distance() const {
  int d = 0;
  for (const html_diff_edit_s& edit : edits_)
    if (edit.kind != EDIT_SAME) d += edit.count;
  return d;
}

// ---- Cutting a document into words ----

int html_diff::convert_to_words(mapped_data* document, bool is_base) {
  // Each document has a DTD of its own (which may take the place in memory
  // of the last one): its bare tags are made again.
  bare_tags_.clear();
  bare_tags_dtd_ = nullptr;
  sgml_access access;
  if (const int rc = access.set_dtd(0); rc < 0) return rc;
  if (const int rc = access.setup(document, -1, -1, -1, -1); rc < 0) return rc;
  if (const int rc = access.setup(); rc < 0) return rc;
  std::vector<html_diff_word_s>& words = is_base ? base_words_ : revised_words_;
  char* item = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  while (true) {
    const int rc = access.parse.next_item(item, size);
    if (rc == ERROR_EOD) break;
    if (rc < 0 && static_cast<uint32_t>(rc) >= 0xC0000000u) return rc;
    const int item_rc = process_parsed_item(access, words);
    if (item_rc < 0 && static_cast<uint32_t>(item_rc) != kItemAbsorbed) return item_rc;
  }
  return 0;
}

int html_diff::process_parsed_item(sgml_access& access, std::vector<html_diff_word_s>& words) {
  sgml_parse& parse = access.parse;
  int kind = parse.item_type;
  const char* buffer = access.get_item_buffer();
  std::string text(buffer, static_cast<size_t>(std::clamp(parse.item_length, 0, kMaximumWordText)));
  uint32_t token = 0;
  uint8_t word_kind = static_cast<uint8_t>(kind);
  bool absorb = false;
  uint8_t absorb_flag = 0;

  if (kind == kKindEntity && !compare_entities) {
    const int c = entity_to_ansi_byte(text.c_str());
    if (c >= 0 && is_white_byte(c)) {
      kind = kKindSpace;
      word_kind = kKindSpace;
      text.assign(1, static_cast<char>(c));
    } else if (c >= 0) {
      text.assign(1, static_cast<char>(c));
    }
  }
  if (kind == kKindSpace) {
    if (!detect_spacing_changes) {
      text = " ";
    } else if (!words.empty() && words.back().kind == kKindText &&
               words.back().text_offset + words.back().text_length == pool_.size()) {
      html_diff_word_s& previous = words.back();
      pool_ += text;
      previous.text_length += static_cast<uint32_t>(text.size());
      previous.end_x = parse.item_end_x;
      previous.end_y = parse.item_end_y;
      return static_cast<int>(kItemAbsorbed);
    }
  } else if (kind == kKindText) {
    if (!detect_case_changes) xString::make_lower_case(text.data());
    text.resize(std::strlen(text.c_str()));
  } else if (kind == kKindTag) {
    token = access.element.data.element;
    if (!compare_tags && (token == 0 || access.element.data.name_space != 0 ||
                          (parse.item_result & (SPI_RC_ERROR_ELEMENT_NOT_IN_DTD | SPI_RC_ERROR_NAMESPACE_NOT_IN_DTD)))) {
      // An element the HTML vocabulary does not hold (SVG, MathML, a
      // misspelt name) has no token to rebuild from: its name alone.
      text = bare_tag_by_name(text);
    } else if (!compare_tags) {
      // The bare tag depends on the element and the document's DTD alone:
      // made once per element of a document.
      if (bare_tags_dtd_ != access.get_dtd()) {
        bare_tags_.clear();
        bare_tags_dtd_ = access.get_dtd();
      }
      const uint64_t key = token | (static_cast<uint64_t>(access.element.data.name_space) << 32);
      auto known = bare_tags_.find(key);
      if (known == bare_tags_.end()) {
        sgml_element bare;
        bare.set_dtd(access.get_dtd());
        bare.set_element(token, access.element.data.name_space);
        char tag[512] = {};
        known = bare_tags_.emplace(key, bare.element_to_string(tag, sizeof tag) >= 0 ? tag : "").first;
      }
      if (!known->second.empty()) text = known->second;
    }
    if (structure_mode) {
      if (sgml_code::is_inline_element(token)) {
        absorb = true;
        absorb_flag = kAbsorbedInline;
      } else if (is_structure_element(token)) {
        word_kind = kKindStructure;
        if (!compare_tags) put_back_structure_attribute(access, token, &text);
      } else if (!words.empty() && (words.back().kind == kKindBlock || words.back().kind == kKindStructure)) {
        absorb = true;
        absorb_flag = kAbsorbedStructure;
      } else {
        word_kind = kKindBlock;
      }
    } else if (compare_tags || compare_style) {
      // The tag (full or bare) is a word of its own.
    } else if (line_mode) {
      if (sgml_code::is_inline_element(token)) {
        absorb = true;
        absorb_flag = kAbsorbedInline;
      } else {
        text = (sgml_code::is_block_element(token) == 1) ? "\r" : "\n";
      }
    } else if (token != 0 && sgml_code::is_inline_style_element(token)) {
      absorb = true;
      absorb_flag = kAbsorbedInline;
    }
  }

  if (absorb) {
    if (words.empty()) return static_cast<int>(kItemAbsorbed);
    words.back().end_x = parse.item_end_x;
    words.back().end_y = parse.item_end_y;
    words.back().flags |= absorb_flag;
    return static_cast<int>(kItemAbsorbed);
  }
  html_diff_word_s word{};
  word.start_x = parse.item_start_x;
  word.start_y = parse.item_start_y;
  word.end_x = parse.item_end_x;
  word.end_y = parse.item_end_y;
  word.kind = word_kind;
  word.token = token;
  word.text_offset = static_cast<uint32_t>(pool_.size());
  word.text_length = static_cast<uint32_t>(text.size());
  pool_ += text;
  words.push_back(word);
  return 0;
}

// In structure mode a space between two structure words (or two block
// words) is no word: the word before it takes its end.
int html_diff::post_process_words() {
  if (!structure_mode) return 0;
  for (std::vector<html_diff_word_s>* words : {&base_words_, &revised_words_}) {
    std::vector<html_diff_word_s>& list = *words;
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); i++) {
      const html_diff_word_s& word = list[i];
      if (word.kind == kKindSpace && kept > 0 && i + 1 < list.size()) {
        html_diff_word_s& before = list[kept - 1];
        const uint8_t after = list[i + 1].kind;
        if ((before.kind == kKindBlock || before.kind == kKindStructure) && before.kind == after) {
          before.end_x = word.end_x;
          before.end_y = word.end_y;
          continue;
        }
      }
      list[kept++] = word;
    }
    list.resize(kept);
  }
  return 0;
}

// Words of equal text get one number, so that the search compares numbers:
// two words are equal when their texts are equal byte for byte.
int html_diff::number_words() {
  std::unordered_map<std::string_view, int> numbers;
  try {
    numbers.reserve(1024);
    for (auto [words, ids] : {std::pair{&base_words_, &base_ids_}, std::pair{&revised_words_, &revised_ids_}}) {
      ids->resize(words->size());
      for (size_t i = 0; i < words->size(); i++) {
        const html_diff_word_s& word = (*words)[i];
        const std::string_view text(pool_.data() + word.text_offset, word.text_length);
        (*ids)[i] = numbers.emplace(text, static_cast<int>(numbers.size())).first->second;
      }
    }
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

bool html_diff::words_equal(int base_index, int revised_index) const {
  return base_ids_[static_cast<size_t>(base_index)] == revised_ids_[static_cast<size_t>(revised_index)];
}

// ---- The shortest edit script ----

int html_diff::build_differences(const char* base, const char* revised, progress* caller_progress) {
  reset();
  auto first = std::make_unique<mapped_data>();
  auto second = std::make_unique<mapped_data>();
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (const int rc = first->map_string(base ? base : "", &flags, nullptr); rc < 0) return rc;
  flags = MD_MAP_KEEP_TABS;
  if (const int rc = second->map_string(revised ? revised : "", &flags, nullptr); rc < 0) return rc;
  mapped_data* a = first.get();
  mapped_data* b = second.get();
  const int rc = build_differences(a, b, caller_progress);
  own_base_ = std::move(first);
  own_revised_ = std::move(second);
  return rc;
}

int html_diff::build_differences(mapped_data* base, mapped_data* revised, progress* caller_progress) {
  if (!base || !revised) return ERROR_PARAMETER;
  if (base != own_base_.get()) {
    own_base_.reset();
    own_revised_.reset();
  }
  base_words_.clear();
  revised_words_.clear();
  base_ids_.clear();
  revised_ids_.clear();
  edits_.clear();
  operations_.clear();
  pool_.clear();
  base_ = base;
  revised_ = revised;

  std::unique_ptr<progress> own_progress;
  progress_ = caller_progress;
  if (!progress_) {
    own_progress = std::make_unique<progress>();
    own_progress->set_number_of_phases(5);
    if (!quiet) own_progress->create("Compare HTML", 0, nullptr, nullptr);
    progress_ = own_progress.get();
  }
  struct forget_progress {
    html_diff* self;
    ~forget_progress() { self->progress_ = nullptr; }
  } forget{this};
  progress_->set_message("Loading Files...");

  if (const int rc = convert_to_words(base, true); rc < 0) return rc;
  progress_->set_phase(1);
  if (const int rc = convert_to_words(revised, false); rc < 0) return rc;
  if (const int rc = post_process_words(); rc < 0) return rc;
  sort_words();
  if (const int rc = number_words(); rc < 0) return rc;

  const int n = static_cast<int>(base_words_.size());
  const int m = static_cast<int>(revised_words_.size());
  total_ = n + m;
  progress_->set_phase(2);
  last_percent_ = 0;
  progress_->set_message("Comparing Files...");

  if (n == 0 && m == 0) {
  } else if (n == 0) {
    add_edit(EDIT_INSERT, 0, m);
  } else if (m == 0) {
    add_edit(EDIT_DELETE, 0, n);
  } else if (const int rc = compare_matching_words(); rc < 0) {
    return rc;
  }
  progress_->set_message("Creating Changes...");
  progress_->set_phase(3);
  return build_operations();
}


// A word found on one side only can never be matched: the search runs over
// the words found on both sides, which keeps the distance and makes the
// search, whose time grows with the square of the distance, much shorter when
// changed words are new words. The words left out go back in as deletions and
// insertions in the gaps between the matches found, deletions first.
int html_diff::compare_matching_words() {
  const int n = static_cast<int>(base_ids_.size());
  const int m = static_cast<int>(revised_ids_.size());
  std::vector<int> kept_base, kept_revised;
  try {
    int ids = 0;
    for (const int id : base_ids_) ids = std::max(ids, id + 1);
    for (const int id : revised_ids_) ids = std::max(ids, id + 1);
    std::vector<uint8_t> sides(static_cast<size_t>(ids), 0);
    for (const int id : base_ids_) sides[static_cast<size_t>(id)] |= 1;
    for (const int id : revised_ids_) sides[static_cast<size_t>(id)] |= 2;
    for (int i = 0; i < n; i++)
      if (sides[static_cast<size_t>(base_ids_[static_cast<size_t>(i)])] == 3) kept_base.push_back(i);
    for (int j = 0; j < m; j++)
      if (sides[static_cast<size_t>(revised_ids_[static_cast<size_t>(j)])] == 3) kept_revised.push_back(j);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  const int kn = static_cast<int>(kept_base.size());
  const int km = static_cast<int>(kept_revised.size());
  if (kn == 0) {  // nothing in common (then nothing is kept on either side)
    add_edit(EDIT_DELETE, 0, n);
    add_edit(EDIT_INSERT, 0, m);
    return 0;
  }

  std::vector<int> full_base, full_revised;
  const bool reduced = kn < n || km < m;
  if (reduced) {
    try {
      std::vector<int> ids(static_cast<size_t>(kn));
      for (int i = 0; i < kn; i++) ids[static_cast<size_t>(i)] = base_ids_[static_cast<size_t>(kept_base[static_cast<size_t>(i)])];
      full_base.swap(base_ids_);
      base_ids_.swap(ids);
      ids.resize(static_cast<size_t>(km));
      for (int j = 0; j < km; j++)
        ids[static_cast<size_t>(j)] = revised_ids_[static_cast<size_t>(kept_revised[static_cast<size_t>(j)])];
      full_revised.swap(revised_ids_);
      revised_ids_.swap(ids);
    } catch (const std::bad_alloc&) {
      if (!full_base.empty()) base_ids_.swap(full_base);
      return ERROR_MEMORY;
    }
  }
  struct restore_ids {
    html_diff* self;
    std::vector<int>& base;
    std::vector<int>& revised;
    bool active;
    ~restore_ids() {
      if (!active) return;
      self->base_ids_.swap(base);
      self->revised_ids_.swap(revised);
    }
  } restore{this, full_base, full_revised, reduced};

  // Diagonals range over [-km - 1, kn + 1] in both directions.
  total_ = kn + km;
  table_offset_ = km + 1;
  try {
    table_.assign(static_cast<size_t>(2 * (kn + km + 3)), 0);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  const int d = shortest_edit_sequence(0, kn, 0, km);
  table_.clear();
  table_.shrink_to_fit();
  if (d < 0) return d;
  if (!reduced) return 0;

  // Back to every word: each matched pair in order, with what lies between.
  std::vector<html_diff_edit_s> found;
  found.swap(edits_);
  int i = 0, j = 0, ri = 0, rj = 0;
  for (const html_diff_edit_s& edit : found) {
    if (edit.kind == EDIT_DELETE) {
      ri += edit.count;
    } else if (edit.kind == EDIT_INSERT) {
      rj += edit.count;
    } else {
      for (int t = 0; t < edit.count; t++, ri++, rj++) {
        const int p = kept_base[static_cast<size_t>(ri)], q = kept_revised[static_cast<size_t>(rj)];
        add_edit(EDIT_DELETE, i, p - i);
        add_edit(EDIT_INSERT, j, q - j);
        add_edit(EDIT_SAME, p, 1);
        i = p + 1;
        j = q + 1;
      }
    }
  }
  add_edit(EDIT_DELETE, i, n - i);
  add_edit(EDIT_INSERT, j, m - j);
  total_ = n + m;
  return 0;
}

int html_diff::report_progress(int percent) {
  if (percent <= last_percent_) return 0;
  const int rc = progress_->update(percent);
  if (rc < 0) return rc;
  last_percent_ = percent;
  return 0;
}

// Strips the common tail and head of the range, then splits what is left
// at a point of its middle snake and recurses on both halves; the edits come
// out in order. The result is the edit distance of the range or an error.
int html_diff::shortest_edit_sequence(int x, int n, int y, int m) {
  if (total_ > 0) {
    const int p = 100 + static_cast<int>(100LL * (x + y - n - m) / total_);
    if (const int rc = report_progress(p); rc < 0) return rc;
  }
  // The tail first: a word repeated around a change is then matched to its
  // later copy, so an insertion lands right after the words it follows.
  int tail = 0;
  while (tail < n && tail < m && words_equal(x + n - 1 - tail, y + m - 1 - tail)) tail++;
  n -= tail, m -= tail;
  int head = 0;
  while (head < n && head < m && words_equal(x + head, y + head)) head++;
  add_edit(EDIT_SAME, x, head);
  x += head, y += head, n -= head, m -= head;
  int d = 0;
  if (n == 0) {
    add_edit(EDIT_INSERT, y, m);
    d = m;
  } else if (m == 0) {
    add_edit(EDIT_DELETE, x, n);
    d = n;
  } else {
    middle_snake_s snake{};
    d = find_middle_snake(x, n, y, m, &snake);
    if (d < 0) return d;
    const int first = shortest_edit_sequence(x, snake.xs, y, snake.ys);
    if (first < 0) return first;
    const int second = shortest_edit_sequence(x + snake.xs, n - snake.xs, y + snake.ys, m - snake.ys);
    if (second < 0) return second;
  }
  add_edit(EDIT_SAME, x + n, tail);
  return d;
}

// The range has different first and different last words. Runs the forward
// and the reverse search one edit at a time, each on the diagonals it can
// reach inside the range, until the two meet; stores the meeting point in
// (xs, ys) and answers the edit distance.
int html_diff::find_middle_snake(int x, int n, int y, int m, middle_snake_s* snake) {
  const int delta = n - m;
  const bool odd = (delta & 1) != 0;
  const int lowest = -m, highest = n;
  const int* const base = base_ids_.data() + x;
  const int* const revised = revised_ids_.data() + y;
  // The interleaved table through a plain pointer, so that the inner loops
  // inline their look-ups.
  int* const diagonals = table_.data() + 2 * table_offset_;
  auto forward = [diagonals](int k) -> int& { return diagonals[2 * k]; };
  auto reverse = [diagonals](int k) -> int& { return diagonals[2 * k + 1]; };
  int fmin = 0, fmax = 0, bmin = delta, bmax = delta;
  forward(0) = 0;
  reverse(delta) = n;
  for (int cost = 1; cost <= n + m; cost++) {
    if (fmin > lowest) forward(--fmin - 1) = -1; else ++fmin;
    if (fmax < highest) forward(++fmax + 1) = -1; else --fmax;
    for (int k = fmax; k >= fmin; k -= 2) {
      const int low = forward(k - 1), high = forward(k + 1);
      int a = low >= high ? low + 1 : high;
      int b = a - k;
      while (a < n && b < m && base[a] == revised[b]) a++, b++;
      forward(k) = a;
      if (odd && bmin <= k && k <= bmax && reverse(k) <= a) {
        snake->xs = snake->xe = a;
        snake->ys = snake->ye = b;
        return 2 * cost - 1;
      }
    }
    if (bmin > lowest) reverse(--bmin - 1) = INT32_MAX; else ++bmin;
    if (bmax < highest) reverse(++bmax + 1) = INT32_MAX; else --bmax;
    for (int k = bmax; k >= bmin; k -= 2) {
      const int low = reverse(k - 1), high = reverse(k + 1);
      int a = low < high ? low : high - 1;
      int b = a - k;
      while (a > 0 && b > 0 && base[a - 1] == revised[b - 1]) a--, b--;
      reverse(k) = a;
      if (!odd && fmin <= k && k <= fmax && a <= forward(k)) {
        snake->xs = snake->xe = a;
        snake->ys = snake->ye = b;
        return 2 * cost;
      }
    }
  }
  mb::internal("html_diff::find_middle_snake", 1, -1);
  return -1;
}

int html_diff::add_edit(int kind, int position, int count) {
  if (count == 0) return 0;
  if (!edits_.empty() && edits_.back().kind == kind) {
    edits_.back().count += count;
    return 0;
  }
  edits_.push_back({static_cast<uint8_t>(kind), position, count});
  return 0;
}

int html_diff::build_operations() {
  int bx = 0, by = 0;
  for (size_t i = 0; i < edits_.size(); i++) {
    const html_diff_edit_s& edit = edits_[i];
    if (edit.kind == EDIT_SAME) {
      bx += edit.count;
      by += edit.count;
    } else if (edit.kind == EDIT_DELETE) {
      if (i + 1 < edits_.size() && edits_[i + 1].kind == EDIT_INSERT) {
        const int inserted = edits_[i + 1].count;
        operations_.push_back({OP_REPLACE, bx, by, bx + edit.count, by + inserted});
        by += inserted;
        i++;
      } else {
        operations_.push_back({OP_DELETE, bx, by, bx + edit.count, by});
      }
      bx += edit.count;
    } else {
      operations_.push_back({OP_INSERT, bx, by, bx, by + edit.count});
      by += edit.count;
    }
  }
  return 0;
}

// ---- Writing the result ----

int html_diff::create_output(int mode, std::string* result) {
  if (!base_) return ERROR_EOD;
  if (mode < OUTPUT_APPLIED || mode > OUTPUT_MARKED) {
    mb::internal("html_diff::create_output", 1, ERROR_PARAMETER);
    return ERROR_PARAMETER;
  }
  result_lines lines(base_);
  const int n = static_cast<int>(base_words_.size());
  std::vector<char> buffer;  // the 2 MB work buffer, made on first use
  auto revised_text = [this, &buffer](int rs, int re, std::string* out) -> int {
    out->clear();
    if (re <= rs) return 0;
    const html_diff_word_s& first = revised_words_[static_cast<size_t>(rs)];
    const html_diff_word_s& last = revised_words_[static_cast<size_t>(re - 1)];
    if (buffer.empty()) buffer.resize(0x200000);
    int size = kMaximumWordText - 8;
    const int rc = revised_->read_segment(first.start_x, first.start_y, last.end_x, last.end_y, buffer.data(),
                                          &size, MD_SEGMENT_CR | MD_SEGMENT_CRLF);
    if (rc < 0) return rc;
    out->assign(buffer.data(), static_cast<size_t>(std::max(size, 0)));
    return 0;
  };
  auto start_of = [&](int j, int* x, int* y) {
    if (j >= n) {
      lines.end_position(x, y);
      return;
    }
    *x = base_words_[static_cast<size_t>(j)].start_x;
    *y = base_words_[static_cast<size_t>(j)].start_y;
  };
  auto end_of = [&](int j, int* x, int* y) {
    *x = base_words_[static_cast<size_t>(j)].end_x;
    *y = base_words_[static_cast<size_t>(j)].end_y;
  };

  const int count = static_cast<int>(operations_.size());
  int percent = 0;
  std::string text;
  for (int i = 1; i <= count && mode != OUTPUT_BASE; i++) {
    const html_diff_operation_s& op = operations_[static_cast<size_t>(count - i)];
    if (progress_) {
      progress_->set_submessage("Change %d of %d", i, count);
      const int p = i * 100 / count;
      if (p > percent) {
        if (const int rc = progress_->update(p); rc < 0) return rc;
        percent = p;
      }
    }
    int sx, sy, ex, ey;
    start_of(op.bs, &sx, &sy);
    if (op.kind != OP_DELETE)
      if (const int rc = revised_text(op.rs, op.re, &text); rc < 0) return rc;
    if (mode == OUTPUT_APPLIED) {
      if (op.kind == OP_INSERT) {
        lines.insert(sx, sy, text);
      } else {
        end_of(op.be - 1, &ex, &ey);
        lines.remove(sx, sy, ex, ey);
        if (op.kind == OP_REPLACE) lines.insert(sx, sy, text);
      }
    } else if (op.kind == OP_INSERT) {
      lines.insert(sx, sy, "<INS>" + text + "</INS>");
    } else {
      end_of(op.be - 1, &ex, &ey);
      if (op.kind == OP_REPLACE) lines.insert(ex, ey, "<INS>" + text + "</INS>");
      lines.insert(ex, ey, "</DEL>");
      lines.insert(sx, sy, "<DEL>");
    }
  }
  *result = lines.text();
  return 0;
}
