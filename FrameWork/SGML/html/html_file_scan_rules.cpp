// The context scanner's element step: what each tag does to the stack (push,
// pop, implied ends), the default presentation an element adds, table and
// list counters, presence bits, the pools fed from attributes, and the
// comment-coded Page and Sequence fields.
#include <array>
#include <cstring>
#include <memory>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/SGML/html/html_file_scan_detail.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

using namespace hfs;

namespace {

// What a start tag does.
enum start_kind : uint8_t {
  S_PRESENCE,  // the presence bit only
  S_CONTENT,   // content marked, nothing pushed
  S_PUSH,      // pushed as its class
  // An open P is popped first, because a new P ends the one before it; then the tag is pushed like
  // S_PUSH.
  S_PARAGRAPH,
  // An open LI is popped first, and after the push the counter of the enclosing list goes up by
  // one.
  S_LIST_ITEM,
  // After the push the new entry gets its item counter and its TYPE value.
  S_LIST,
  // Entries that cannot stay open across a new cell are popped first, and the column numbers are
  // worked out once the cell is on the stack.
  S_CELL,
  S_TABLE,
  S_ROW,
  // Its attributes are read before the push by font_tag, which also folds in the element's CSS;
  // that is why the FONT row carries no F_PROPS.
  S_FONT,
};

// How an end tag pops.
enum end_kind : uint8_t { E_NONE, E_PLAIN, E_INLINE, E_BLOCK, E_TABLE };

// Defaults added when the field is still empty.
enum default_kind : uint8_t {
  D_NONE, D_BOLD, D_LARGER, D_SMALLER, D_ITALIC, D_MONO_X_SMALL, D_MONO_10PT, D_LINE_THROUGH, D_UNDERLINE,
  // These six must stay consecutive and in this order: apply_defaults subtracts D_H1 from the
  // value to index its size table.
  D_H1, D_H2, D_H3, D_H4, D_H5, D_H6,
};

constexpr uint8_t F_PROPS = 0x1;   // the element's own CSS folded in first
constexpr uint8_t F_MARK = 0x2;    // content marked after the push
constexpr uint8_t F_RECORD = 0x4;  // its tag positions kept (HTML, HEAD, BODY)

// One row of the table below, which drives both start_tag and end_tag. Rows are filled by
// position, so a field that is moved or inserted here has to move in every row too.
struct rule_s {
  uint32_t number;
  start_kind start;
  uint32_t e_type;
  uint8_t flags;
  default_kind defaults;
  int8_t word;  // presence word, -1 for none
  // Or-ed into presence[word] when the start tag is met, even if the element is never pushed.
  uint32_t start_bit;
  int8_t end_word;
  // Start and end bits must differ where both share one word: ADDRESS uses 0x1 and 0x10000 of the
  // same word. Inline elements keep ends in a word of their own, so B can use 0x4 for both.
  uint32_t end_bit;
  end_kind end;
};

// Indexes into the presence array, shortened for the table. NO is negative, and start_tag and
// end_tag test for that before they index.
constexpr int8_t ST = CFS_P_STRUCTURE, BL = CFS_P_BLOCKS, LS = CFS_P_LISTS, TB = CFS_P_TABLES,
                 IS = CFS_P_INLINE_STARTS, IE = CFS_P_INLINE_ENDS, OB = CFS_P_OBJECTS, ED = CFS_P_EDITS,
                 FM = CFS_P_FORMS, NO = -1;

// clang-format off
constexpr rule_s rules[] = {
  // Inline entries.
  {A,        S_PUSH, CFS_INLINE, 0,       D_NONE,          ST, 0x10000,  ST, 0x20000,  E_PLAIN},
  {ABBR,     S_PUSH, CFS_INLINE, F_PROPS, D_NONE,          IS, 0x1,      IE, 0x1,      E_INLINE},
  {ACRONYM,  S_PUSH, CFS_INLINE, F_PROPS, D_NONE,          IS, 0x2,      IE, 0x2,      E_INLINE},
  {B,        S_PUSH, CFS_INLINE, F_PROPS, D_BOLD,          IS, 0x4,      IE, 0x4,      E_INLINE},
  {BIG,      S_PUSH, CFS_INLINE, F_PROPS, D_LARGER,        IS, 0x8,      IE, 0x8,      E_INLINE},
  {BLINK,    S_PUSH, CFS_INLINE, 0,       D_NONE,          IS, 0x10,     IE, 0x10,     E_INLINE},
  {CITE,     S_PUSH, CFS_INLINE, F_PROPS, D_ITALIC,        IS, 0x20,     IE, 0x20,     E_INLINE},
  {CODE,     S_PUSH, CFS_INLINE, F_PROPS, D_MONO_X_SMALL,  IS, 0x40,     IE, 0x40,     E_INLINE},
  {DFN,      S_PUSH, CFS_INLINE, 0,       D_ITALIC,        IS, 0x80,     IE, 0x80,     E_INLINE},
  {EM,       S_PUSH, CFS_INLINE, F_PROPS, D_ITALIC,        IS, 0x100,    IE, 0x100,    E_INLINE},
  {FONT,     S_FONT, CFS_INLINE, 0,       D_NONE,          IS, 0x200,    IE, 0x200,    E_INLINE},
  {I,        S_PUSH, CFS_INLINE, F_PROPS, D_ITALIC,        IS, 0x400,    IE, 0x400,    E_INLINE},
  {KBD,      S_PUSH, CFS_INLINE, F_PROPS, D_MONO_X_SMALL,  IS, 0x800,    IE, 0x800,    E_INLINE},
  {Q,        S_PUSH, CFS_INLINE, F_PROPS, D_NONE,          IS, 0x1000,   IE, 0x1000,   E_INLINE},
  {S,        S_PUSH, CFS_INLINE, F_PROPS, D_LINE_THROUGH,  IS, 0x2000,   IE, 0x2000,   E_INLINE},
  {SAMP,     S_PUSH, CFS_INLINE, F_PROPS, D_MONO_X_SMALL,  IS, 0x4000,   IE, 0x4000,   E_INLINE},
  {SMALL,    S_PUSH, CFS_INLINE, F_PROPS, D_SMALLER,       IS, 0x8000,   IE, 0x8000,   E_INLINE},
  {SPAN,     S_PUSH, CFS_INLINE, F_PROPS, D_NONE,          IS, 0x10000,  IE, 0x10000,  E_INLINE},
  {STRIKE,   S_PUSH, CFS_INLINE, F_PROPS, D_LINE_THROUGH,  IS, 0x20000,  IE, 0x20000,  E_INLINE},
  {STRONG,   S_PUSH, CFS_INLINE, F_PROPS, D_BOLD,          IS, 0x40000,  IE, 0x40000,  E_INLINE},
  {SUB,      S_PUSH, CFS_INLINE, F_PROPS, D_NONE,          IS, 0x80000,  IE, 0x80000,  E_INLINE},
  {SUP,      S_PUSH, CFS_INLINE, F_PROPS, D_NONE,          IS, 0x100000, IE, 0x100000, E_INLINE},
  {TT,       S_PUSH, CFS_INLINE, F_PROPS, D_MONO_10PT,     IS, 0x200000, IE, 0x200000, E_INLINE},
  {U,        S_PUSH, CFS_INLINE, F_PROPS, D_UNDERLINE,     IS, 0x400000, IE, 0x400000, E_INLINE},
  {VAR,      S_PUSH, CFS_INLINE, F_PROPS, D_ITALIC,        IS, 0x800000, IE, 0x800000, E_INLINE},
  {DEL,      S_PUSH, CFS_INLINE, 0,       D_NONE,          ED, 0x1,      ED, 0x10000,  E_PLAIN},
  {INS,      S_PUSH, CFS_INLINE, 0,       D_NONE,          ED, 0x2,      ED, 0x20000,  E_PLAIN},
  {R,        S_PUSH, CFS_INLINE, 0,       D_NONE,          ED, 0x4,      ED, 0x40000,  E_PLAIN},
  {LABEL,    S_PUSH, CFS_INLINE, 0,       D_NONE,          FM, 0x20,     FM, 0x200000, E_PLAIN},
  {LEGEND,   S_PUSH, CFS_INLINE, 0,       D_NONE,          FM, 0x40,     FM, 0x400000, E_PLAIN},
  {BUTTON,   S_PUSH, CFS_INLINE, F_MARK,  D_NONE,          FM, 0x1,      FM, 0x10000,  E_PLAIN},
  {EMBED,    S_PUSH, CFS_INLINE, F_MARK,  D_NONE,          OB, 0x2,      OB, 0x20000,  E_INLINE},
  {OBJECT,   S_PUSH, CFS_INLINE, F_MARK,  D_NONE,          OB, 0x4,      OB, 0x40000,  E_INLINE},
  // Block entries.
  {ADDRESS,  S_PUSH, CFS_BLOCK, F_PROPS,  D_NONE,          BL, 0x1,      BL, 0x10000,  E_PLAIN},
  {BLOCKQUOTE, S_PUSH, CFS_BLOCK, F_PROPS, D_NONE,         BL, 0x2,      BL, 0x20000,  E_PLAIN},
  {CENTER,   S_PUSH, CFS_BLOCK, 0,        D_NONE,          BL, 0x4,      BL, 0x40000,  E_BLOCK},
  {DIV,      S_PUSH, CFS_BLOCK, 0,        D_NONE,          BL, 0x8,      BL, 0x80000,  E_BLOCK},
  {H1,       S_PUSH, CFS_BLOCK, F_PROPS,  D_H1,            BL, 0x10,     BL, 0x100000, E_PLAIN},
  {H2,       S_PUSH, CFS_BLOCK, F_PROPS,  D_H2,            BL, 0x20,     BL, 0x200000, E_PLAIN},
  {H3,       S_PUSH, CFS_BLOCK, F_PROPS,  D_H3,            BL, 0x40,     BL, 0x400000, E_PLAIN},
  {H4,       S_PUSH, CFS_BLOCK, F_PROPS,  D_H4,            BL, 0x80,     BL, 0x800000, E_PLAIN},
  {H5,       S_PUSH, CFS_BLOCK, F_PROPS,  D_H5,            BL, 0x100,    BL, 0x1000000, E_PLAIN},
  {H6,       S_PUSH, CFS_BLOCK, F_PROPS,  D_H6,            BL, 0x200,    BL, 0x2000000, E_PLAIN},
  {PRE,      S_PUSH, CFS_BLOCK, 0,        D_NONE,          BL, 0x800,    BL, 0x8000000, E_PLAIN},
  {CAPTION,  S_PUSH, CFS_BLOCK, 0,        D_NONE,          TB, 0x1,      TB, 0x10000,  E_PLAIN},
  {DD,       S_PUSH, CFS_BLOCK, 0,        D_NONE,          LS, 0x1,      LS, 0x10000,  E_PLAIN},
  {DIR,      S_PUSH, CFS_BLOCK, 0,        D_NONE,          LS, 0x2,      LS, 0x20000,  E_PLAIN},
  {DL,       S_PUSH, CFS_BLOCK, 0,        D_NONE,          LS, 0x4,      LS, 0x40000,  E_PLAIN},
  {DT,       S_PUSH, CFS_BLOCK, 0,        D_NONE,          LS, 0x8,      LS, 0x80000,  E_PLAIN},
  {MENU,     S_PUSH, CFS_BLOCK, 0,        D_NONE,          LS, 0x20,     LS, 0x200000, E_PLAIN},
  {FIELDSET, S_PUSH, CFS_BLOCK, 0,        D_NONE,          FM, 0x2,      FM, 0x20000,  E_PLAIN},
  {FORM,     S_PUSH, CFS_BLOCK, 0,        D_NONE,          FM, 0x4,      FM, 0x40000,  E_PLAIN},
  {NOFRAMES, S_PUSH, CFS_BLOCK, 0,        D_NONE,          NO, 0,        NO, 0,        E_PLAIN},
  {NOSCRIPT, S_PUSH, CFS_BLOCK, 0,        D_NONE,          NO, 0,        NO, 0,        E_PLAIN},
  {LI,       S_LIST_ITEM, CFS_BLOCK, 0,   D_NONE,          LS, 0x10,     LS, 0x100000, E_PLAIN},
  {OL,       S_LIST, CFS_BLOCK, 0,        D_NONE,          LS, 0x40,     LS, 0x400000, E_PLAIN},
  {UL,       S_LIST, CFS_BLOCK, 0,        D_NONE,          LS, 0x80,     LS, 0x800000, E_PLAIN},
  {TD,       S_CELL, CFS_BLOCK, 0,        D_NONE,          TB, 0x40,     TB, 0x400000, E_PLAIN},
  {TH,       S_CELL, CFS_BLOCK, 0,        D_NONE,          TB, 0x80,     TB, 0x800000, E_PLAIN},
  {P,        S_PARAGRAPH, CFS_PARAGRAPH, F_PROPS, D_NONE,  BL, 0x400,    BL, 0x4000000, E_PLAIN},
  // Containers.
  {FRAME,    S_PUSH, CFS_CONTAINER, 0,    D_NONE,          NO, 0,        NO, 0,        E_PLAIN},
  {FRAMESET, S_PUSH, CFS_CONTAINER, 0,    D_NONE,          NO, 0,        NO, 0,        E_PLAIN},
  {MAP,      S_PUSH, CFS_CONTAINER, 0,    D_NONE,          NO, 0,        NO, 0,        E_PLAIN},
  {OPTGROUP, S_PUSH, CFS_CONTAINER, 0,    D_NONE,          FM, 0x80,     FM, 0x800000, E_PLAIN},
  {OPTION,   S_PUSH, CFS_CONTAINER, 0,    D_NONE,          FM, 0x100,    FM, 0x1000000, E_PLAIN},
  {TBODY,    S_PUSH, CFS_CONTAINER, 0,    D_NONE,          TB, 0x10,     TB, 0x100000, E_PLAIN},
  {TFOOT,    S_PUSH, CFS_CONTAINER, 0,    D_NONE,          TB, 0x20,     TB, 0x200000, E_PLAIN},
  {THEAD,    S_PUSH, CFS_CONTAINER, 0,    D_NONE,          TB, 0x100,    TB, 0x1000000, E_PLAIN},
  {APPLET,   S_PUSH, CFS_CONTAINER, F_MARK, D_NONE,        OB, 0x1,      OB, 0x10000,  E_PLAIN},
  {IFRAME,   S_PUSH, CFS_CONTAINER, F_MARK, D_NONE,        NO, 0,        NO, 0,        E_PLAIN},
  {SELECT,   S_PUSH, CFS_CONTAINER, F_MARK, D_NONE,        FM, 0x200,    FM, 0x2000000, E_PLAIN},
  {TEXTAREA, S_PUSH, CFS_CONTAINER, F_MARK, D_NONE,        FM, 0x400,    FM, 0x4000000, E_PLAIN},
  {SCRIPT,   S_PUSH, CFS_CONTAINER, 0,    D_NONE,          ST, 0x20,     ST, 0x2000,   E_PLAIN},
  {TABLE,    S_TABLE, CFS_CONTAINER, 0,   D_NONE,          TB, 0x8,      TB, 0x80000,  E_TABLE},
  {TR,       S_ROW, CFS_CONTAINER, 0,     D_NONE,          TB, 0x200,    TB, 0x2000000, E_PLAIN},
  // Head level and body.
  {HTML,     S_PUSH, CFS_HEAD_LEVEL, F_RECORD, D_NONE,     ST, 0x4,      ST, 0x400,    E_PLAIN},
  {HEAD,     S_PUSH, CFS_HEAD_LEVEL, F_RECORD, D_NONE,     ST, 0x2,      ST, 0x200,    E_PLAIN},
  {STYLE,    S_PUSH, CFS_HEAD_LEVEL, 0,   D_NONE,          ST, 0x40,     ST, 0x4000,   E_PLAIN},
  {TITLE,    S_PUSH, CFS_HEAD_LEVEL, 0,   D_NONE,          ST, 0x80,     ST, 0x8000,   E_PLAIN},
  {BODY,     S_PUSH, CFS_BODY, F_RECORD,  D_NONE,          ST, 0x1,      ST, 0x100,    E_PLAIN},
  // Marked or counted only.
  {HR,       S_CONTENT, 0, 0,             D_NONE,          NO, 0,        NO, 0,        E_NONE},
  {IMG,      S_CONTENT, 0, 0,             D_NONE,          NO, 0,        NO, 0,        E_NONE},
  {INPUT,    S_CONTENT, 0, 0,             D_NONE,          FM, 0x8,      NO, 0,        E_NONE},
  {COL,      S_PRESENCE, 0, 0,            D_NONE,          TB, 0x2,      NO, 0,        E_NONE},
  {COLGROUP, S_PRESENCE, 0, 0,            D_NONE,          TB, 0x4,      NO, 0,        E_NONE},
  {ISINDEX,  S_PRESENCE, 0, 0,            D_NONE,          FM, 0x10,     NO, 0,        E_NONE},
  {LINK,     S_PRESENCE, 0, 0,            D_NONE,          ST, 0x8,      NO, 0,        E_NONE},
  {META,     S_PRESENCE, 0, 0,            D_NONE,          ST, 0x10,     NO, 0,        E_NONE},
  {PARAM,    S_PRESENCE, 0, 0,            D_NONE,          OB, 0x8,      NO, 0,        E_NONE},
};
// clang-format on

constexpr uint32_t rule_numbers = 0x140;

// Looks a rule up by element number in constant time. The answer is null both for a number outside
// the table and for one inside it that has no row, and the callers then ignore the tag.
const rule_s* find_rule(uint32_t number) {
  // Built once, on the first call, and shared by all scans afterwards; C++ makes the
  // initialisation of a local static run a single time even with several threads.
  static const std::array<const rule_s*, rule_numbers> by_number = [] {
    std::array<const rule_s*, rule_numbers> table{};
    // The index is not checked, so rule_numbers has to stay above the highest element number used
    // in a row. If two rows had the same number, the later one would win.
    for (const rule_s& r : rules) table[r.number] = &r;
    return table;
  }();
  return number < rule_numbers ? by_number[number] : nullptr;
}

// Font sizes as packed keywords and a packed 10pt.
constexpr int32_t SIZE_XX_SMALL = 0x38000001, SIZE_X_SMALL = 0x38000002, SIZE_SMALL = 0x38000003,
                  SIZE_MEDIUM = 0x38000004, SIZE_LARGE = 0x38000005, SIZE_X_LARGE = 0x38000006,
                  SIZE_LARGER = 0x38000008, SIZE_SMALLER = 0x38000009;
// The literal has its top bit set and does not fit a positive int32_t, hence the cast. The stored
// value is negative, so sizes must not be tested by sign.
constexpr int32_t SIZE_10PT = static_cast<int32_t>(0x800003E8u);
constexpr uint8_t STYLE_ITALIC = 2, WEIGHT_BOLD = 2, LINE_UNDERLINE = 1, LINE_THROUGH = 2;

// Fills the size only while it still holds the "no measure" mark, so a size that came from CSS
// stands.
void set_size(css_props_s* r, int32_t size) {
  if (r->font_size == CSS_PROPS_NO_MEASURE) r->font_size = size;
}
// An empty string marks a family that is not set. snprintf cuts a long name to the field and keeps
// the terminator.
void set_family(css_props_s* r, const char* family) {
  if (!r->font_family[0]) std::snprintf(r->font_family, sizeof r->font_family, "%s", family);
}

// Expects the kind without its close bit, as field_comment passes it; a closing kind would not
// match this list.
bool is_field_ignored(uint32_t kind) {
  return is_one_of(kind, {SGML_FIELD_NAME_ANNOTATION, SGML_FIELD_NAME_COMMENT, SGML_FIELD_NAME_LINK,
                          SGML_FIELD_NAME_SET, SGML_FIELD_NAME_SPLIT_SEGMENT, SGML_FIELD_NAME_DOC_INFO,
                          SGML_FIELD_NAME_DOC_DEFAULT, SGML_FIELD_NAME_XDATA});
}

}  // namespace

// One scratch entry serves every tag: it is allocated on first use and build_entry clears it each
// time, so nothing may be kept in it from one tag to the next. Null means that the allocation
// failed.
cfs_stack_s* html_file_scan::work_entry() {
  if (!scratch) scratch.reset(new (std::nothrow) cfs_stack_s);
  return scratch.get();
}

// Handles the tag that access currently stands on. Comments go to field_comment, start tags give
// up their names and then reach the stack, and end tags pop it. Zero also covers tags that are
// ignored; a negative result is an error.
int html_file_scan::process_element() {
  if (!access) return ERROR_PARAMETER;
  cfs_stack_s* entry = work_entry();
  if (!entry) return ERROR_MEMORY;
  // Runs before the kind of tag is known, so end tags, comments and DOCTYPE also count in d_cnt of
  // the entry on top.
  build_entry(entry);
  const uint32_t token = access->element.data.element;
  if (token == COMMENT) return field_comment(entry);
  if (token == DOCTYPE) return 0;
  page_break_rule(token);
  const uint32_t kind = token & KIND_MASK;
  if (kind == START) {
    // Names are collected before the push, so an error here leaves the stack as it was.
    if (const int rc = collect_names(); rc < 0) return rc;
    // A start tag with one of these bits set has had its page breaks and names taken by now, but
    // it changes neither the stack nor the presence words.
    if (token & 0x000F0000u) return 0;
    return start_tag(entry);
  }
  if (kind == END && !(token & 0x000F0000u)) return end_tag(token);
  return 0;
}

// Whether the tag passes a page break (CSS break-before or -after, or the
// older page-break-before or -after, set to page, always, left, right,
// recto or verso in the element's own style).
void html_file_scan::page_break_rule(uint32_t token) {
  const uint32_t kind = token & KIND_MASK;
  const uint32_t number = number_of(token);
  // Turns the ordinal of a CSS keyword into the packed form that is_css_page_break expects. Zero
  // and negative ordinals carry no keyword and must not be packed.
  auto breaks = [](int ordinal) { return ordinal > 0 && html_page_break::is_css_page_break(0x38000000u | static_cast<uint32_t>(ordinal)); };
  if (kind == START) {
    // Open entries are raised before this tag can add its own, so a new entry starts at depth 1.
    // Say a DIV with a break after it is open at depth 1: a plain DIV inside makes it 2, the first
    // /DIV takes it back to 1, and the second reaches 0 and sets the flag.
    for (break_after_s& open : breaks_after)
      if (open.number == number) ++open.depth;
    if (breaks(css::get_page_break_before(access))) scan_flags |= HFS_PAGE_BREAK;
    if (!breaks(css::get_page_break_after(access))) return;
    // No end tag will follow such an element, so a break after it is passed at once instead of
    // waiting in breaks_after.
    if (sgml_code::is_self_contained_element(token) || sgml_element::is_empty_element(&access->element.data))
      scan_flags |= HFS_PAGE_BREAK;
    else
      breaks_after.push_back({number, 1});
  } else if (kind == END) {
    // Runs from the newest entry down and stops at the first with this number, so one end tag
    // lowers one entry. The test i-- > 0 lets an unsigned index end cleanly at 0, and an empty
    // list is skipped.
    for (size_t i = breaks_after.size(); i-- > 0;) {
      if (breaks_after[i].number != number) continue;
      if (--breaks_after[i].depth == 0) {
        scan_flags |= HFS_PAGE_BREAK;
        breaks_after.erase(breaks_after.begin() + static_cast<std::ptrdiff_t>(i));
      }
      break;
    }
  }
}

// Step 1: a zeroed entry for the tag, the table context of the entry on
// top, and that entry's tag count.
void html_file_scan::build_entry(cfs_stack_s* entry) {
  clear_entry(entry);
  const sgml_parse& p = access->parse;
  entry->element_token = access->element.data.element;
  entry->s_x = p.item_start_x;
  entry->s_y = p.item_start_y;
  entry->e_x = p.item_end_x;
  entry->e_y = p.item_end_y;
  // With an empty stack there is no context to take over, and the fields stay as clear_entry left
  // them.
  if (cfs_stack_s* on_top = top()) {
    entry->t_no = on_top->t_no;
    entry->t_tl = on_top->t_tl;
    entry->t_r_no = on_top->t_r_no;
    entry->t_c_no = on_top->t_c_no;
    entry->t_c_pos = on_top->t_c_pos;
    entry->t_c_span = on_top->t_c_span;
    // The new entry takes the count before it is raised. If two tags were already met while this
    // entry was on top, s_pos becomes 2 and d_cnt becomes 3.
    entry->s_pos = on_top->d_cnt++;
  }
  // Only start tags take properties from the stack; a Page or Sequence field sets up its own in
  // field_comment.
  if ((entry->element_token & KIND_MASK) == START && with_properties()) pull_css_stack_data(entry);
}

// A referenced file trimmed of white space; an empty one is passed over.
int html_file_scan::add_object_text(char* text, uint32_t attribute) {
  // Works inside the caller's buffer, which must be writable. For "  a.css " first ends on the
  // "a", length shrinks from 6 to 5, and a terminator is written over the trailing space.
  char* first = text;
  while (*first == ' ' || *first == '\t' || *first == '\r' || *first == '\n') ++first;
  size_t length = std::strlen(first);
  while (length > 0 && (first[length - 1] == ' ' || first[length - 1] == '\t' || first[length - 1] == '\r' ||
                        first[length - 1] == '\n'))
    --length;
  // Text of nothing but white space ends here with length 0 and counts as success, so no blank
  // record reaches the object pool.
  if (length == 0) return 0;
  first[length] = 0;
  return object_add(first, attribute);
}

// Step 3: ids and names, referenced files and class names of a start tag.
int html_file_scan::collect_names() {
  // An allocated pool is the switch for collecting. pool_add could allocate a pool itself, but the
  // tests below come first, so a pool that was not allocated beforehand stays empty during the
  // scan.
  sgml_element& element = access->element;
  // A tag without parameters names, refers to and classes nothing.
  if (element.data.parameter_count == 0) return 0;
  const uint32_t number = number_of(element.data.element);
  char text[4096];
  // Tests only whether the attribute exists; the word it reads is dropped and the text is fetched
  // separately.
  auto present = [&](uint32_t attribute) {
    uint32_t word = 0;
    return sgml_element::get_parameter(&element.data, attribute, &word) == 0;
  };
  if (name_pool.is_allocated()) {
    for (uint32_t attribute : {A_ID, A_NAME}) {
      // NAME on a META tag names a kind of metadata, not a place in the page, so it does not
      // belong among the names. Its ID is still taken.
      if (attribute == A_NAME && number == META) continue;
      if (!present(attribute)) continue;
      // The result of the next call is not looked at, so the buffer is emptied first; otherwise
      // the text of the previous attribute could be recorded again under this one.
      text[0] = 0;
      element.get_parameter(attribute, text, sizeof text);
      if (const int rc = namespace_add(text, attribute); rc < 0) return rc;
    }
  }
  if (object_pool.is_allocated()) {
    for (uint32_t attribute : {A_ACTION, A_ARCHIVE, A_BACKGROUND, A_CITE, A_CODEBASE, A_DATA, A_HREF, A_LONGDESC,
                               A_PROFILE, A_SRC, A_USEMAP, A_XLINK_HREF}) {
      if (!present(attribute)) continue;
      text[0] = 0;
      element.get_parameter(attribute, text, sizeof text);
      if (const int rc = add_object_text(text, attribute); rc < 0) return rc;
    }
    uint32_t flags = 0;
    // A background image counts as a file only when its value is an address and not inline data,
    // which carries its content in itself.
    if (sgml_element::get_parameter_flags(&element.data, P_BACKGROUND_IMAGE, &flags) >= 0 &&
        (flags & URL_ADDRESS) && !(flags & DATA_ADDRESS)) {
      text[0] = 0;
      element.get_parameter(P_BACKGROUND_IMAGE, text, sizeof text);
      if (!sgml_code::is_css_control_term(text)) {
        if (const int rc = add_object_text(text, P_BACKGROUND_IMAGE); rc < 0) return rc;
      }
    }
  }
  // The attribute text goes in as one record and is not split at spaces: CLASS="a b" is added as
  // "a b".
  if (class_pool.is_allocated() && present(A_CLASS)) {
    text[0] = 0;
    element.get_parameter(A_CLASS, text, sizeof text);
    if (const int rc = class_add(text); rc < 0) return rc;
  }
  return 0;
}

// Works in two halves around the push. The first switch closes what the new tag implicitly ends,
// which must happen while the tag is not yet on the stack; the second needs the new entry on top,
// as its helpers fetch it with top().
int html_file_scan::start_tag(cfs_stack_s* entry) {
  const rule_s* rule = find_rule(number_of(entry->element_token));
  // An element without a rule leaves no trace on the stack or in the presence words.
  if (!rule) return 0;
  if (rule->word >= 0) presence[rule->word] |= rule->start_bit;
  switch (rule->start) {
    case S_PRESENCE: return 0;
    case S_CONTENT: mark_content(); return 0;
    case S_PARAGRAPH: stack_pop_soft_element(start_code(P)); break;
    case S_LIST_ITEM: stack_pop_soft_element(start_code(LI)); break;
    case S_CELL: stack_pop_fragile(entry->element_token); break;
    case S_FONT: font_tag(entry); break;
    default: break;
  }
  // The element's own CSS goes in before the defaults, because apply_defaults fills only what is
  // still empty. In the other order a default would already occupy the field.
  if (rule->flags & F_PROPS) add_style_data(entry);
  apply_defaults(entry, rule->defaults);
  // The class has to be set before the push, since later searches of the stack go by the classes
  // of its entries.
  entry->e_type = rule->e_type;
  if (const int rc = stack_push(entry); rc < 0) return rc;
  if (rule->flags & F_MARK) mark_content();
  // The last branch takes whatever is neither HTML nor HEAD for BODY, so giving F_RECORD to
  // another row would overwrite the position of BODY.
  if (rule->flags & F_RECORD) record_tag(rule->number == HTML ? CFS_TAG_HTML : rule->number == HEAD ? CFS_TAG_HEAD
                                                                                                     : CFS_TAG_BODY);
  switch (rule->start) {
    case S_LIST_ITEM: return list_item_start();
    case S_LIST: {
      // From here on the fields are set in the entry on the stack, not in the scratch entry, which
      // the next tag clears.
      cfs_stack_s* list = top();
      int start = 0;
      // A missing or unreadable START counts as 0. From there list_item_start adds one for each
      // LI, so the third item of such a list leaves i_no at 3.
      if (rule->number == OL && sgml_element::get_parameter(&access->element.data, A_START, &start) < 0) start = 0;
      list->i_no = rule->number == OL ? start : 0;
      uint32_t type = 0;
      if (sgml_element::get_parameter(&access->element.data, A_TYPE, &type) < 0) type = 0;
      list->l_type = type;
      return 0;
    }
    case S_TABLE: return table_start();
    case S_ROW: return row_start();
    case S_CELL: return cell_start();
    default: return 0;
  }
}

// Gives an element its usual look where CSS has left a gap. Each field is tested by itself: CODE
// with a CSS size but no family keeps that size and still gets Courier New. Without properties
// there is nothing to fill.
int html_file_scan::apply_defaults(cfs_stack_s* entry, int defaults) {
  if (!with_properties()) return 0;
  css_props_s* r = &entry->props;
  switch (defaults) {
    case D_BOLD:
      if (!r->font_weight) r->font_weight = WEIGHT_BOLD;
      break;
    case D_LARGER: set_size(r, SIZE_LARGER); break;
    case D_SMALLER: set_size(r, SIZE_SMALLER); break;
    case D_ITALIC:
      if (!r->font_style) r->font_style = STYLE_ITALIC;
      break;
    case D_MONO_X_SMALL:
      set_family(r, "Courier New");
      set_size(r, SIZE_X_SMALL);
      break;
    case D_MONO_10PT:
      set_family(r, "Courier New");
      set_size(r, SIZE_10PT);
      break;
    // The line field is taken as a whole: if CSS has already set an underline on an S element, the
    // line through it is not added.
    case D_LINE_THROUGH:
      if (!r->text_decoration_line) r->text_decoration_line = LINE_THROUGH;
      break;
    case D_UNDERLINE:
      if (!r->text_decoration_line) r->text_decoration_line = LINE_UNDERLINE;
      break;
    case D_H1: case D_H2: case D_H3: case D_H4: case D_H5: case D_H6: {
      // Indexed by heading level less one, so H1 gets the first entry and H3 the third,
      // SIZE_MEDIUM.
      static constexpr int32_t sizes[] = {SIZE_X_LARGE, SIZE_LARGE, SIZE_MEDIUM, SIZE_SMALL, SIZE_X_SMALL,
                                          SIZE_XX_SMALL};
      if (!r->font_weight) r->font_weight = WEIGHT_BOLD;
      set_size(r, sizes[defaults - D_H1]);
      break;
    }
    default: break;
  }
  return 0;
}

// FONT: FACE, SIZE and COLOR into the drawn properties, then its own CSS.
int html_file_scan::font_tag(cfs_stack_s* entry) {
  // Unlike the defaults, the attributes here replace what the entry already holds. The element's
  // own CSS follows them at the end, as style rules outrank FONT attributes in HTML.
  if (!with_properties()) return 0;
  sgml_element& element = access->element;
  css_props_s* r = &entry->props;
  char text[256];
  text[0] = 0;
  // An empty FACE leaves the family alone; a longer one is cut to 127 characters.
  if (element.get_parameter(A_FACE, text, sizeof text) >= 0 && text[0])
    std::snprintf(r->font_family, sizeof r->font_family, "%.127s", text);
  text[0] = 0;
  uint32_t word = 0;
  // SIZE counts only if string_to_pvalue can read it; with any other text font_size keeps its
  // value.
  if (element.get_parameter(A_SIZE, text, sizeof text) >= 0 && text[0] && xString::string_to_pvalue(text, &word) == 0)
    r->font_size = static_cast<int32_t>(word);
  uint32_t rgb = 0;
  if (element.get_parameter(A_COLOR, &rgb, CSS_PROPS_NO_COLOR) == 0) r->color = rgb;
  return add_style_data(entry);
}

// LI: the item counter of the nearest list, or of the bottom entry.
int html_file_scan::list_item_start() {
  // Searches from the top down, so an item of a UL nested in an OL raises the UL only. Entry 0 is
  // left out because the fallback below raises it whether or not it is a list.
  for (int i = stack_count() - 1; i >= 1; --i) {
    cfs_stack_s* e = stack_entry(i);
    if (is_element_entry(e->element_token, OL) || is_element_entry(e->element_token, UL)) {
      ++e->i_no;
      return 0;
    }
  }
  if (cfs_stack_s* bottom = stack_entry(0)) ++bottom->i_no;
  return 0;
}

// Must follow the push, as it numbers the entry on top. t_no runs on through the scan while t_tl
// follows the nesting: a table inside the first gets number 2 and level 2, and one after both have
// closed gets number 3 and level 1.
int html_file_scan::table_start() {
  cfs_stack_s* table = top();
  table->t_no = ++table_count;
  table->t_tl = ++table_level;
  // Kept as an index and not as a pointer; it is looked up again through live() and stack_entry()
  // at each use.
  current_table = stack_count() - 1;
  // Rows and cells are counted from 0, and both counters are raised before use, so they start at
  // -1.
  table->t_r_no = table->t_c_no = table->t_c_pos = -1;
  // cell_start adds the span of the previous cell. With 1 here the first cell lands on -1 + 1 =
  // column 0.
  table->t_c_span = 1;
  row_start_x = row_start_y = cell_start_x = cell_start_y = -1;
  current_row = current_cell = -1;
  return 0;
}

// Numbers the new row and sets the table's column counters back for its first cell. The table's
// entry holds the running counts, and the row gets a copy.
int html_file_scan::row_start() {
  cfs_stack_s* row = top();
  current_row = stack_count() - 1;
  current_cell = -1;
  row_start_x = row->s_x;
  row_start_y = row->s_y;
  // A TR outside a table finds no entry here; its position is still noted, but no row is counted.
  if (cfs_stack_s* table = stack_entry(live(current_table))) {
    table->t_c_span = 1;
    table->t_c_no = table->t_c_pos = -1;
    row->t_r_no = ++table->t_r_no;
  }
  cell_start_x = cell_start_y = -1;
  // Overwrites the column values taken over from the entry below, so the row shows no column until
  // its first cell arrives.
  row->t_c_no = row->t_c_pos = row->t_c_span = -1;
  return 0;
}

// Works out the cell's column from the cells before it in the row. t_c_no is the grid column,
// which allows for COLSPAN, while t_c_pos just counts cells.
int html_file_scan::cell_start() {
  cfs_stack_s* cell = top();
  current_cell = stack_count() - 1;
  cell_start_x = cell->s_x;
  cell_start_y = cell->s_y;
  cfs_stack_s* table = stack_entry(live(current_table));
  if (!table) return 0;
  // Uses the span of the previous cell, so it must come before t_c_span is replaced. If the first
  // cell has COLSPAN=2, it gets column 0 and position 0, and the next gets column 0 + 2 = 2 and
  // position 1.
  table->t_c_no += table->t_c_span;
  table->t_c_pos += 1;
  // Without a COLSPAN the cell counts as one column wide; a span left over from the previous cell
  // would push the next one too far.
  table->t_c_span = 1;
  int span = 0;
  if (sgml_element::get_parameter(&access->element.data, A_COLSPAN, &span) == 0) table->t_c_span = span;
  // The row follows its latest cell, but takes only the column and the position, not the span.
  if (cfs_stack_s* row = stack_entry(live(current_row))) {
    row->t_c_no = table->t_c_no;
    row->t_c_pos = table->t_c_pos;
  }
  cell->t_c_no = table->t_c_no;
  cell->t_c_pos = table->t_c_pos;
  cell->t_c_span = table->t_c_span;
  return 0;
}

// A repeated tag overwrites the earlier position, so the last one met is kept.
void html_file_scan::record_tag(int which) {
  const sgml_parse& p = access->parse;
  tag_positions[which] = {p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y};
}

// Presence bits and tag positions are taken before the stack is touched, so they are recorded even
// for an end tag that matches nothing open. Such a tag is not an error, and the result is still 0.
int html_file_scan::end_tag(uint32_t token) {
  const uint32_t number = number_of(token);
  const rule_s* rule = find_rule(number);
  if (!rule || rule->end == E_NONE) return 0;
  if (rule->end_word >= 0) presence[rule->end_word] |= rule->end_bit;
  if (number == HTML) record_tag(CFS_TAG_HTML_END);
  if (number == HEAD) record_tag(CFS_TAG_HEAD_END);
  if (number == BODY) record_tag(CFS_TAG_BODY_END);
  switch (rule->end) {
    case E_INLINE: return pop_inline_rule(token);
    case E_BLOCK: return pop_block_rule(token);
    case E_TABLE:
      // The pop comes first because table_end searches the stack for the enclosing table and would
      // otherwise find the one just closed. A stray /TABLE fails to pop, so it does not lower
      // table_level.
      if (stack_pop(token) == 0) table_end();
      return 0;
    default: stack_pop(token); return 0;
  }
}

// An inline end tag does not close structure above its match.
int html_file_scan::pop_inline_rule(uint32_t code) {
  int index = -1;
  uint32_t classes = 0;
  // Either no such element is open, or classes reports structure above it. In both cases the stack
  // stays as it is and the scan is marked irregular.
  if (stack_find_element(&index, &classes, code) < 0 || (classes & 0x3E0000u)) {
    scan_flags |= HFS_IRREGULAR;
    return 0;
  }
  // Cuts the stack down to the match, dropping it and what lies above: with five entries and a
  // match at index 3, entries 0 to 2 remain.
  stack.acd.used = index;
  return 0;
}

// /DIV and /CENTER over an open block close the innermost entry of the
// inline, paragraph or block kinds instead, and stay open.
int html_file_scan::pop_block_rule(uint32_t code) {
  int index = -1;
  uint32_t classes = 0;
  if (stack_find_element(&index, &classes, code) < 0) {
    scan_flags |= HFS_IRREGULAR;
    return 0;
  }
  // No block lies above the match, so the element closes in the normal way together with whatever
  // was left open inside it.
  if (!(classes & 0x40000u)) {
    stack.acd.used = index;
    return 0;
  }
  scan_flags |= HFS_IRREGULAR;
  int inner = -1;
  // The cut is made at the entry found above the DIV or CENTER, whose own entry lies lower and
  // therefore survives.
  if (stack_find_type(&inner, 0x40003u) == 0) stack.acd.used = inner;
  return 0;
}

// Goes back to the enclosing table, or to -1 if there is none. That table's counters live in its
// own stack entry, so its row and column numbers carry on where they stopped.
void html_file_scan::table_end() {
  int index = -1;
  current_table = -1;
  if (stack_find_table(&index) == 0) current_table = index;
  // The level never drops below 0, even if it is already there when a table ends.
  if (table_level > 0) --table_level;
  row_start_x = row_start_y = cell_start_x = cell_start_y = -1;
  current_row = current_cell = -1;
}

// A comment: the Page and Sequence fields open and close entries.
int html_file_scan::field_comment(cfs_stack_s* entry) {
  // A negative result means that the comment holds no field; it is ordinary text and is passed
  // over without an error.
  if (field.sgml_element_to_field(&access->element) < 0) return 0;
  const uint32_t kind = field.name_token;
  // The close bit is taken off so that opening and closing fields compare with the same names.
  const uint32_t base = kind & ~SGML_FIELD_CLOSE;
  if (!kind || base == SGML_FIELD_NAME_INVALID || is_field_ignored(base)) return 0;
  const bool closing = (kind & SGML_FIELD_CLOSE) != 0;
  // Rewrites the token of the current element, so code that reads access after this step sees a
  // start or end tag and not a comment. This also happens for field kinds that are not stacked
  // below.
  access->element.data.element = closing ? END + base : START + base;
  if (base != SGML_FIELD_NAME_PAGE_DATA && base != SGML_FIELD_NAME_SEQUENCE) return 0;
  const bool page = base == SGML_FIELD_NAME_PAGE_DATA;
  if (closing) {
    presence[CFS_P_FIELDS] |= page ? 0x10000u : 0x20000u;
    // The entry was pushed under START + base, and the same code is used to find it again. A
    // closing field without an open one changes only its presence bit.
    stack_pop(START + base);
    return 0;
  }
  presence[CFS_P_FIELDS] |= page ? 0x1u : 0x2u;
  // An opening Page field is itself a page boundary, so it sets the flag without any CSS; a
  // Sequence field does not.
  if (page) scan_flags |= HFS_PAGE_BREAK;
  // Replaces the comment token that build_entry stored, since the closing field looks for this
  // code.
  entry->element_token = START + base;
  entry->e_type = page ? CFS_PAGE_FIELD : CFS_SEQUENCE_FIELD;
  // Not drawn from the stack: the record starts empty, not zeroed.
  if (with_properties()) css::css_props_init(&entry->props);
  add_style_data(entry);
  return stack_push(entry);
}
