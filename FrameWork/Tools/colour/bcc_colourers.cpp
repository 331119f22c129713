// The segment colourers of bg_color_code: markup (through the SGML
// tokenizer), EDGAR ASCII text, and one token walk for PHP, script, Cadrel
// and C/C++ code. Each sets the colour bits of the segment's attribute words
// with the colouring rule (check_set_attr).
#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/strings/xstring_next_word.h"
#include "FrameWork/Tools/colour/bg_color_code.h"
#include "FrameWork/Tools/edgar/edgar_validate.h"

namespace {

// Colours one segment of a document by setting colour bits in the attribute word that belongs to
// each character. EDGAR text is scanned character by character, code goes through code_walk, and
// markup comes item by item from the SGML parser, which lends PHP and script passages to
// code_walk. With mixed_mode set, code_walk instead passes the rest of the segment to the markup
// colourer at a closing delimiter. The scanning loops poll run_flag and give up with ERROR_CANCEL
// when it is 0. Each keyword list must end in a null pointer, which stops the search.
const char* const bcc_c_keywords[] = {
    "#define", "#include", "#resource", "#pragma", "boolean", "break", "byte",   "case",   "class",
    "char",    "continue", "default",   "do",      "else",    "elseif", "exit",  "float",  "for",
    "goto",    "if",       "int",       "long",    "object",  "return", "short", "static", "struct",
    "switch",  "void",     "while",     "DWORD",   "HANDLE",  "QWORD",  "WCHAR", "WORD",   nullptr};
const char* const bcc_cadrel_keywords[] = {
    "#beginresource", "#define", "#endresource", "#include", "#resource", "#pragma", "boolean",
    "break",          "byte",    "case",         "char",     "continue",  "default", "dword",
    "else",           "elseif",  "exit",         "float",    "for",       "handle",  "if",
    "int",            "long",    "qword",        "return",   "short",     "string",  "switch",
    "void",           "wchar",   "while",        "word",     "wstring",   nullptr};
const char* const bcc_script_keywords[] = {
    "break", "case",  "catch",  "const",  "continue",   "debugger", "default", "delete", "do",
    "each",  "else",  "export", "false",  "finally",    "for",      "function", "if",    "import",
    "in",    "instanceof", "let", "new",  "of",         "return",   "switch",  "this",   "throw",
    "true",  "try",   "typeof", "var",    "void",       "while",    "with",    "yield",  nullptr};
const char* const bcc_php_keywords[] = {
    "abstract",   "and",        "array",      "as",       "break",      "callable",     "case",
    "catch",      "class",      "clone",      "const",    "continue",   "declare",      "default",
    "die",        "do",         "echo",       "else",     "elseif",     "empty",        "enddeclare",
    "endfor",     "endforeach", "endif",      "endswitch", "endwhile",  "eval",         "exit",
    "extends",    "false",      "final",      "finally",  "for",        "foreach",      "function",
    "global",     "goto",       "if",         "implements", "include",  "include_once", "instanceof",
    "interface",  "isset",      "list",       "namespace", "new",       "or",           "print",
    "private",    "protected",  "public",     "require",  "require_once", "return",     "static",
    "switch",     "throw",      "trait",      "true",     "try",        "unset",        "use",
    "var",        "while",      "xor",        "yield",    nullptr};

// code_walk ignores case for PHP and script but not for C and Cadrel, so "While" is a PHP keyword
// while "dword" counts only in Cadrel and "DWORD" only in C.
bool in_list(const char* const* list, std::string_view word, bool ignore_case) {
  for (; *list != nullptr; ++list) {
    const size_t n = std::strlen(*list);
    if (n != word.size()) continue;
    bool same = true;
    for (size_t i = 0; i < n && same; ++i)
      same = ignore_case ? std::tolower(static_cast<unsigned char>((*list)[i])) ==
                               std::tolower(static_cast<unsigned char>(word[i]))
                         : (*list)[i] == word[i];
    if (same) return true;
  }
  return false;
}

// Text shorter than the wanted prefix answers false before any character is read, so a position at
// or past the end is allowed.
bool starts_ignoring_case(std::string_view text, size_t at, const char* with) {
  const size_t n = std::strlen(with);
  if (text.size() < at + n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != std::tolower(static_cast<unsigned char>(with[i])))
      return false;
  return true;
}

// Bytes from 0x80 up count as word characters, which keeps names with accented or multi-byte
// letters in one token. The unsigned cast is needed because isalnum must not be given a negative
// char.
bool is_word_char(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || u >= 0x80;
}

// The token walk's languages.
constexpr int LANG_PHP = 'P', LANG_SCRIPT = 'S', LANG_C = 'C', LANG_CADREL = 'K';

}  // namespace

// Only the colour bits of a word change; its other bits belong to someone else and are kept. The
// result is 0 in every case.
int bg_color_code::check_set_attr(uint32_t* word, uint32_t value) {
  if (value == BCC_ATTR_NO_COLOUR) {
    // "No colour" marks only a word that is still 0, so it cannot wipe out a colour or another bit
    // set earlier.
    if (*word == 0) *word = BCC_ATTR_NO_COLOUR;
    return 0;
  }
  if (*word == BCC_ATTR_NO_COLOUR) {
    *word = value;
    return 0;
  }
  // A word that carries other bits loses its no-colour mark once it gets a colour, unless its top
  // bit is set; then the mark's bits stay as they are.
  if (!(*word & 0x80000000u)) *word &= ~BCC_ATTR_NO_COLOUR;
  *word = (*word & ~BCC_ATTR_COLOUR_BITS) | (value & BCC_ATTR_COLOUR_BITS);
  return 0;
}

// The entry is an offset into the pool. Bytes compare as unsigned and -1 means that the word sorts
// before the entry; function_index must be sorted in this same order for the binary search in
// code_walk to work.
int bg_color_code::function_search_compare(const char* pool, const char* word, int32_t entry) {
  const unsigned char* a = reinterpret_cast<const unsigned char*>(word);
  const unsigned char* b = reinterpret_cast<const unsigned char*>(pool + entry);
  for (;; ++a, ++b) {
    if (*a != *b) return *a < *b ? -1 : 1;
    if (*a == 0) return 0;
  }
}

// Turns a document line and position into an offset in segment_text. The first line may be cut:
// with segment_start 10 and a line start of 0, position 14 becomes offset 4. Places before the
// segment give 0 and places after it give its size, so the result may be one past the last
// character.
int bg_color_code::segment_index(int line, int position) const {
  const int k = line - segment_first_line;
  if (k < 0) return 0;
  if (k >= static_cast<int>(segment_line_starts.size())) return static_cast<int>(segment_text.size());
  const int at = segment_line_starts[static_cast<size_t>(k)] + position - (k == 0 ? segment_start : 0);
  return std::clamp(at, 0, static_cast<int>(segment_text.size()));
}

// The range is cut to the attribute words that exist, so callers may pass an end beyond the
// segment; an empty or reversed range does nothing.
void bg_color_code::colour_range(int from, int to, uint32_t value) {
  to = std::min(to, static_cast<int>(segment_attributes.size()));
  for (int i = std::max(from, 0); i < to; ++i) check_set_attr(&segment_attributes[static_cast<size_t>(i)], value);
}

// ---- EDGAR ----

int bg_color_code::process_segment_edgar() {
  // The segment can begin inside a table or a revised passage opened earlier, and the context
  // carries that state in: it sets the starting line width of 132 or 80 and the starting text
  // colour.
  const int context = eda_get_context(segment_first_line, segment_start);
  size_t width = (context & BCC_TABLE) ? 132 : 80;
  uint32_t text_colour = (context & BCC_R) ? colour_table[BCC_ROLE_REVISED] : 0;
  const uint32_t error = colour_table[BCC_ROLE_ERROR];
  const std::string_view text(segment_text);
  size_t column = 0;
  // The first line of a segment that starts inside it counts from there.
  if (segment_start > 0) column = static_cast<size_t>(segment_start);
  // A value of 0 means "leave this character as it is", which is how text outside a revised
  // passage stays untouched.
  auto put = [&](size_t i, uint32_t value) {
    if (value != 0) check_set_attr(&segment_attributes[i], value);
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if ((i & 0xFFF) == 0 && run_flag.load(std::memory_order_relaxed) == 0) return ERROR_CANCEL;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      column = 0;
      continue;
    }
    // An invalid character is marked before the column is advanced, so it takes up no room in the
    // line width.
    if (!edgar_validate::is_valid_edgar_char(c)) {
      put(i, error);
      continue;
    }
    ++column;
    // With a width of 80, the 81st counted character of a line is the first one marked.
    if (column > width) {
      put(i, error);
      continue;
    }
    if (c != '<') {
      put(i, text_colour);
      continue;
    }
    // A tag: up to ">" or the line end.
    size_t k = i + 1;
    while (k < text.size() && text[k] != '>' && text[k] != '\r') ++k;
    const bool closed = k < text.size() && text[k] == '>';
    const size_t length = k - i - 1;
    std::string name(text.substr(i + 1, length));
    if (closed) {
      // A name of 32 or more characters is an error without being looked up.
      const uint32_t colour = length < 32 && edgar_validate::is_valid_edgar_tag(name.c_str())
                                  ? colour_table[BCC_ROLE_EDGAR_TAG]
                                  : error;
      // The width is checked for each character of the tag, so a tag that crosses the limit is
      // split in colour. For "<R>" at column 5 the loop paints columns 5, 6 and 7 and leaves 8,
      // which the next line sets back to 7.
      for (size_t j = i; j <= k; ++j, ++column) put(j, column > width ? error : colour);
      --column;  // "<" was counted already
      if (colour != error) {
        // The lookup above received the name as typed; capitals are needed only for the
        // comparisons here. A new width or text colour takes effect after the tag, which was
        // itself coloured under the old state.
        for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (name == "TABLE") width = 132;
        if (name == "/TABLE") width = 80;
        if (name == "R") text_colour = colour_table[BCC_ROLE_REVISED];
        if (name == "/R") text_colour = 0;
      }
      // The loop's own step then moves past the ">".
      i = k;
      continue;
    }
    // Cut by the line end.
    const size_t a = name.find_first_not_of(' ');
    const size_t b = name.find_last_not_of(' ');
    const std::string trimmed = a == std::string::npos ? std::string() : name.substr(a, b - a + 1);
    // A known tag name that lacks its ">" is marked as an error up to the line end. Anything else
    // after "<" is ordinary text: only the "<" is handled now, and the scan goes on with the next
    // character.
    if (length < 32 && !trimmed.empty() && edgar_validate::is_valid_edgar_tag(trimmed.c_str())) {
      for (size_t j = i; j < k; ++j, ++column) put(j, error);
      --column;
      // The loop's own step lands on the carriage return, which must still be seen so that the
      // column is reset.
      i = k - 1;
      continue;
    }
    put(i, text_colour);
  }
  return 0;
}

// ---- Code: PHP, script, Cadrel, C/C++ ----

int bg_color_code::process_segment_php(int index) {
  // A negative index stands for the start of the segment. PHP takes no comment state from
  // start_context.
  return code_walk(LANG_PHP, index < 0 ? 0 : index, static_cast<int>(segment_text.size()), false);
}

int bg_color_code::process_segment_script(int index) {
  // The start context describes the segment's first character, so it counts only when the walk
  // begins there, and both bits must be set. Script embedded in other file types starts outside a
  // comment.
  const bool in_comment = document->file_type == FT_JAVASCRIPT && index < 0 &&
                          (start_context & (BCC_BLOCK_COMMENT | BCC_HIDES_MARKUP)) ==
                              (BCC_BLOCK_COMMENT | BCC_HIDES_MARKUP);
  return code_walk(LANG_SCRIPT, index < 0 ? 0 : index, static_cast<int>(segment_text.size()), in_comment);
}

int bg_color_code::process_segment_cadrel(int index) {
  const bool in_comment = index < 0 && (start_context & (BCC_BLOCK_COMMENT | BCC_HIDES_MARKUP)) ==
                                           (BCC_BLOCK_COMMENT | BCC_HIDES_MARKUP);
  return code_walk(LANG_CADREL, index < 0 ? 0 : index, static_cast<int>(segment_text.size()), in_comment);
}

int bg_color_code::process_segment_c_cpp(int index) {
  const bool in_comment = index < 0 && (start_context & (BCC_BLOCK_COMMENT | BCC_HIDES_MARKUP)) ==
                                           (BCC_BLOCK_COMMENT | BCC_HIDES_MARKUP);
  return code_walk(LANG_C, index < 0 ? 0 : index, static_cast<int>(segment_text.size()), in_comment);
}

// Walks tokens from `index` to `end`. Answers where it stopped: `end`, or
// for embedded code the index of the closing delimiter's first character
// ("?>" of PHP is coloured and passed; "</script>" is left to the markup).
// A negative result is an error.
int bg_color_code::code_walk(int language, int index, int end, bool in_comment) {
  // The view begins at the segment's start, not at the index, so token offsets can be used
  // directly for the attribute words.
  const std::string_view text(segment_text.data(), static_cast<size_t>(std::min<int>(end, segment_text.size())));
  const bool php = language == LANG_PHP, script = language == LANG_SCRIPT;
  const bool c_like = language == LANG_C || language == LANG_CADREL;
  const char* const* keywords = php ? bcc_php_keywords
                                : script ? bcc_script_keywords
                                : language == LANG_C ? bcc_c_keywords
                                                     : bcc_cadrel_keywords;
  // The comment state and string_quote are not active together: the colour choice below tests the
  // string first, so "//" inside a string opens no comment, and a quote inside a comment opens no
  // string.
  enum { NONE, LINE_COMMENT, BLOCK_COMMENT } comment = in_comment ? BLOCK_COMMENT : NONE;
  char string_quote = 0;
  bool after_arrow = false;  // PHP: a variable and "->" were the last tokens
  bool last_was_variable = false;
  std::string_view previous;
  size_t i = static_cast<size_t>(std::max(index, 0));
  // The opening delimiter is coloured and passed here so that its "<" and "?" are not read as
  // operators.
  if (php && starts_ignoring_case(text, i, "<?php")) {
    colour_range(static_cast<int>(i), static_cast<int>(i + 5), colour_table[BCC_ROLE_PREPROCESSOR]);
    i += 5;
  }
  size_t polled = 0;
  while (i < text.size()) {
    if (++polled % 1024 == 0 && run_flag.load(std::memory_order_relaxed) == 0) return ERROR_CANCEL;
    // Separators; a line end ends a line comment, and a string unless a
    // lone backslash came before it.
    if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n') {
      bool line_end = false;
      while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) {
        line_end = line_end || text[i] == '\r' || text[i] == '\n';
        ++i;
      }
      // A backslash right before a carriage return is not taken as an escape below but becomes a
      // token of its own. It is then the previous token here and carries the string on to the next
      // line. PHP strings span lines without it.
      if (line_end) {
        if (comment == LINE_COMMENT) comment = NONE;
        if (string_quote && !php && previous != "\\") string_quote = 0;
      }
      continue;
    }
    // The token.
    const size_t start = i;
    const char c = text[i];
    // Taking both characters as one token hides an escaped quote, since only a token of exactly
    // one character can close a string.
    if (string_quote && c == '\\' && i + 1 < text.size() && text[i + 1] != '\r') {
      i += 2;  // an escaped character stays in the string
    } else if (is_word_char(c) || (php && c == '$') || (c_like && c == '#' && i + 1 < text.size() &&
                                                        std::isalpha(static_cast<unsigned char>(text[i + 1])))) {
      // The first character is accepted as it is, so "$name" and "#define" come out as single
      // tokens and can match a variable or a keyword with its "#".
      ++i;
      while (i < text.size() && is_word_char(text[i])) ++i;
    } else {
      const std::string rest(text.substr(i, std::min<size_t>(3, text.size() - i)));
      if (xString::is_program_operator_3(rest.c_str()) != 0 && rest.size() == 3)
        i += 3;
      else if (rest.size() >= 2 && xString::is_program_operator_2(rest.c_str()) != 0)
        i += 2;
      else
        ++i;
    }
    const std::string_view token = text.substr(start, i - start);
    const int from = static_cast<int>(start), to = static_cast<int>(i);
    // Closing delimiters of embedded code.
    if (php && !string_quote && comment != BLOCK_COMMENT && token == "?" && i < text.size() && text[i] == '>') {
      // As in PHP itself, "?>" ends the code even within a line comment, but not within a string
      // or a block comment.
      colour_range(from, from + 2, colour_table[BCC_ROLE_PREPROCESSOR]);
      if (mixed_mode) {
        // The mode is cleared first so that code met by the markup colourer returns to it instead
        // of handing over again. The start context is reset because it described the segment's
        // beginning, not this place.
        mixed_mode = 0;
        if (from + 2 < static_cast<int>(segment_text.size())) {
          start_context = 0;
          if (const int r = process_segment_sgml(from + 2, -2, from + 2); r < 0) return r;
        }
      }
      return from + 2;
    }
    // Neither strings nor comments are considered, as HTML ends a script at its closing tag
    // wherever that stands. The answer points at the "<", so the markup side still reads the tag.
    if (script && token == "<" && starts_ignoring_case(text, i, "/script>")) {
      if (mixed_mode) {
        mixed_mode = 0;
        start_context = 0;
        if (const int r = process_segment_sgml(from, -2, from); r < 0) return r;
      }
      return from;
    }
    uint32_t colour = 0;
    if (string_quote) {
      // The colour is chosen before the state changes, so the closing quote belongs to the string.
      // The other kind of quote does not close it, as in "it's".
      colour = colour_table[BCC_ROLE_STRING];
      if (token.size() == 1 && token[0] == string_quote) string_quote = 0;
    } else if (comment == LINE_COMMENT) {
      colour = colour_table[BCC_ROLE_CODE_COMMENT];
    } else if (comment == BLOCK_COMMENT) {
      colour = colour_table[BCC_ROLE_CODE_COMMENT];
      if (token == "*/") comment = NONE;
    } else if (token == "//" || (php && token == "#")) {
      comment = LINE_COMMENT;
      colour = colour_table[BCC_ROLE_CODE_COMMENT];
    } else if (token == "/*") {
      comment = BLOCK_COMMENT;
      colour = colour_table[BCC_ROLE_CODE_COMMENT];
    } else if (token == "\"" || token == "'") {
      string_quote = token[0];
      colour = colour_table[BCC_ROLE_STRING];
    } else if (in_list(keywords, token, !c_like)) {
      // Only the C and Cadrel lists have words with "#"; these get the preprocessor colour.
      colour = c_like && token[0] == '#' ? colour_table[BCC_ROLE_PREPROCESSOR] : colour_table[BCC_ROLE_KEYWORD];
    } else if (php && token[0] == '$') {
      colour = colour_table[BCC_ROLE_VARIABLE];
    } else if (php && after_arrow && is_word_char(token[0])) {
      // A member followed by "(" is a method call and stays plain: "size" is coloured in
      // "$a->size" but not in "$a->size()". Blanks before the parenthesis are skipped.
      size_t k = i;
      while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
      if (k >= text.size() || text[k] != '(') colour = colour_table[BCC_ROLE_VARIABLE];
    } else if (c_like && function_count > 0 && function_pool != nullptr &&
               !std::isdigit(static_cast<unsigned char>(token[0])) && is_word_char(token[0])) {
      const std::string word(token);
      // Looks the word up among the sorted function names; a negative comparison means that the
      // word lies in the lower half.
      int lo = 0, hi = function_count - 1;
      while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int r = function_search_compare(function_pool, word.c_str(), function_index[mid]);
        if (r == 0) {
          colour = colour_table[BCC_ROLE_VARIABLE];
          break;
        }
        if (r < 0)
          hi = mid - 1;
        else
          lo = mid + 1;
      }
    }
    if (php) {
      // The arrow test needs the state left by the token before it, so it must run before
      // last_was_variable is updated. Only a "$" name directly before the arrow counts: in
      // "$a->b->c" the "b" qualifies and the "c" does not.
      after_arrow = last_was_variable && token == "->";
      last_was_variable = !string_quote && comment == NONE && token[0] == '$' && token.size() > 1;
    }
    // Tokens without a colour of their own leave their attribute words untouched.
    if (colour != 0) colour_range(from, to, colour);
    previous = token;
  }
  return static_cast<int>(text.size());
}

// ---- Markup ----

int bg_color_code::process_segment_sgml(int start, int line_offset, int index) {
  if (document->document_dtd == nullptr) dtd::set_edit_file_dtd(document, 0, 0);
  // The parser object is made on first use and kept for later segments; setup below prepares it
  // anew on each call.
  if (!colour_markup) {
    colour_markup.reset(new (std::nothrow) sgml_access());
    if (!colour_markup) return ERROR_MEMORY;
  }
  sgml_access& access = *colour_markup;
  if (const int r = access.setup(document, -1, -1, -1, -1); r < 0) return r;
  sgml_parse& parse = access.parse;
  parse.set_comment_mode(2);
  // Where to start: the segment's start, or an index of the segment
  // (line_offset -2: `start` is that index).
  int at = index < 0 ? 0 : index;
  (void)start;
  (void)line_offset;
  int line = segment_first_line, x = segment_start;
  {
    // The reverse of segment_index: finds the last line start at or before the offset. With starts
    // 0, 40 and 90, offset 50 gives k = 1 and position 10. On the first line segment_start is
    // added back, as the segment may begin inside that line.
    auto it = std::upper_bound(segment_line_starts.begin(), segment_line_starts.end(), at);
    const int k = static_cast<int>(it - segment_line_starts.begin()) - 1;
    line = segment_first_line + std::max(k, 0);
    x = at - segment_line_starts[static_cast<size_t>(std::max(k, 0))] + (k <= 0 ? segment_start : 0);
  }
  if (const int r = parse.set_parse_position(x, line); r < 0) return r;
  bool in_comment = (start_context & (BCC_COMMENT | BCC_HIDES_MARKUP)) == (BCC_COMMENT | BCC_HIDES_MARKUP);
  bool in_style = (start_context & BCC_STYLE) != 0;
  const bool html = document->file_type == FT_HTML;
  dtd* vocabulary = access.get_dtd();
  const int segment_size = static_cast<int>(segment_text.size());
  std::vector<char> item(4096);
  size_t polled = 0;
  while (true) {
    if (++polled % 256 == 0 && run_flag.load(std::memory_order_relaxed) == 0) return ERROR_CANCEL;
    if (document->is_shutting_down()) break;
    const int rc = parse.next_item(item.data(), static_cast<int>(item.size()));
    if (rc < 0) {
      // The end of the document and lesser failures end the colouring quietly; any other severe
      // result goes to the caller.
      if (IsSevere(rc) && rc != ERROR_EOD) return rc;
      break;
    }
    // segment_end is exclusive, so an item that starts exactly there belongs to the next segment.
    if (parse.item_start_y > segment_last_line ||
        (parse.item_start_y == segment_last_line && parse.item_start_x >= segment_end))
      break;
    // An item may begin before the segment or run past it; segment_index cuts both ends to the
    // segment.
    const int from = segment_index(parse.item_start_y, parse.item_start_x);
    const int to = std::min(segment_index(parse.item_end_y, parse.item_end_x), segment_size);
    if (from >= segment_size) break;
    const std::string_view text(segment_text.data() + from, static_cast<size_t>(std::max(to - from, 0)));
    // A comment carried in from before the segment can be split into several items, so each is
    // coloured as comment until one ends in "-->".
    if (in_comment) {
      colour_range(from, to, colour_table[BCC_ROLE_COMMENT]);
      if (text.size() >= 3 && text.substr(text.size() - 3) == "-->") in_comment = false;
      continue;
    }
    if (parse.item_type == SPI_TYPE_CHAR) {
      if (in_style) continue;
      uint32_t value = 0;
      uint32_t colour = colour_table[BCC_ROLE_ENTITY];
      const std::string reference(text);
      // The error bits are added to the entity colour instead of replacing it.
      if (access.element.char_entity_to_value(reference.c_str(), &value) < 0) colour |= colour_table[BCC_ROLE_ERROR];
      colour_range(from, to, colour);
      continue;
    }
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t code = access.element.data.element;
    if (code == TOKEN_MARKUP_PHP) {
      // With the mode off, code_walk returns at "?>" instead of calling this method again, which
      // would set up the shared parser anew under the running loop. The old value is restored
      // afterwards.
      const int saved = mixed_mode;
      mixed_mode = 0;
      const int r = code_walk(LANG_PHP, from, to, false);
      mixed_mode = static_cast<uint32_t>(saved);
      if (r < 0) return r;
      continue;
    }
    if (code == TOKEN_MARKUP_COMMENT) {
      colour_range(from, to, colour_table[BCC_ROLE_COMMENT]);
      continue;
    }
    if (code == 0x4000000Au) {
      colour_range(from, to, colour_table[BCC_ROLE_ERB]);
      continue;
    }
    if ((code & 0xF0000000u) == 0x40000000u) continue;  // other markup items
    // An element tag.
    if (code == 0x20000069u) in_style = false;
    // The closing style tag clears the flag before this test and the opening one sets it after, so
    // both tags are coloured and only what lies between them is skipped.
    if (in_style) continue;
    if (code == 0x10000069u) in_style = true;
    uint32_t flags = parse.item_result;
    // The lookup uses the opening form of the element for closing tags too: code 0x20000069 is
    // searched as 0x10000069.
    if (html && vocabulary != nullptr) {
      dtd_context_s ctx{};
      uint32_t value = 0;
      if (vocabulary->eal_find_first_entry(&ctx, (code & 0x0FFFFFFFu) | 0x10000000u, &value) < 0)
        flags |= SPI_RC_ERROR_ELEMENT_NOT_IN_DTD;
    }
    bool error_only = false;
    uint32_t colour = colour_table[BCC_ROLE_TAG];
    if (html) {
      // In HTML, an error other than an attribute error paints the whole tag and skips its
      // parameters. In other file types the error bits are added and the parameters are still
      // coloured.
      error_only = (flags & SPI_RC_ERROR_NON_ATTRIBUTE_MASK) != 0;
      if (error_only) colour = colour_table[BCC_ROLE_ERROR];
    } else if (flags & 0x0F9FC000u) {
      colour |= colour_table[BCC_ROLE_ERROR];
    }
    // The whole tag is coloured first and the parameters are painted over it, so the brackets and
    // the element name keep the tag colour.
    colour_range(from, to, colour);
    if (!error_only) {
      // The parameters, each from its own start (its name, or the slash)
      // to the next one's start, the last to the tag's end.
      const sgml_data_s& data = access.element.data;
      const int tag_line = parse.item_start_y;
      bool after_slash = false;
      std::vector<int> starts;
      std::vector<int> usable;
      for (int k = 0; k < data.parameter_count && data.parameters != nullptr; ++k) {
        const sgml_parameter_s& p = data.parameters[k];
        // A token of 0 ends the list early. The two vectors stay parallel: starts[n] belongs to
        // the parameter usable[n].
        if (p.token == 0) break;
        if (p.token >= 0x70000000u) continue;
        usable.push_back(k);
        // Lines are counted from the tag's first line, and the offset is held within the tag, so a
        // parameter outside the segment gets an empty range or a shortened one.
        starts.push_back(std::clamp(segment_index(tag_line + std::max<int>(p.line_offset, 0), p.column), from, to));
      }
      for (size_t n = 0; n < usable.size(); ++n) {
        const sgml_parameter_s& p = data.parameters[usable[n]];
        const int begin = starts[n];
        // The last parameter stops one short of the tag's end to leave the ">" in the tag colour,
        // and the maximum keeps its length from going below zero.
        const int stop = n + 1 < usable.size() ? starts[n + 1] : std::max(begin, to - 1);
        // Writes the bits without the special cases of check_set_attr and without a bounds check.
        // It relies on begin and stop lying between from and to, which do not exceed the segment
        // size.
        auto direct = [&](int i, uint32_t value) {
          uint32_t& w = segment_attributes[static_cast<size_t>(i)];
          if (!(w & 0x80000000u)) w &= ~BCC_ATTR_NO_COLOUR;
          w = (w & ~BCC_ATTR_COLOUR_BITS) | value;
        };
        if (p.token < 0x30000000u || p.token > 0x3FFFFFFFu) {
          for (int i = begin; i < stop; ++i) direct(i, colour_table[BCC_ROLE_ERROR]);
        } else if (p.token == 0x30000002u) {
          for (int i = begin; i < stop; ++i) direct(i, colour_table[BCC_ROLE_TAG]);
          // Attributes that come after the slash get the error bits as well.
          after_slash = true;
        } else {
          bool value = false;
          for (int i = begin; i < stop; ++i) {
            const char ch = segment_text[static_cast<size_t>(i)];
            uint32_t v = value ? colour_table[BCC_ROLE_ATTRIBUTE_VALUE] : colour_table[BCC_ROLE_ATTRIBUTE_NAME];
            if (value && (p.flags & 1)) v |= colour_table[BCC_ROLE_ERROR];
            if (!value && after_slash) v |= colour_table[BCC_ROLE_ERROR];
            direct(i, v);
            // The switch comes after the character is coloured, so in "id=y" the "=" still has the
            // name colour and "y" is the first value character. A later "=" in the value changes
            // nothing.
            if (ch == '=') value = true;
          }
        }
      }
    }
    if (code == 0x10000061u && to < segment_size) {
      // The script's content, to its closing tag.
      const int saved = mixed_mode;
      // As with PHP, the mode is off so that the walk returns here at "</script>" and does not
      // start a second markup pass on the same parser.
      mixed_mode = 0;
      const int r = code_walk(LANG_SCRIPT, to, segment_size, false);
      mixed_mode = static_cast<uint32_t>(saved);
      if (r < 0) return r;
      // No closing tag was found, so the script fills the rest of the segment and no markup is
      // left.
      if (r >= segment_size) break;
      // The parser still stands behind the opening tag and would read the script as markup. The
      // offset is turned back into a line and position, as at the start, to move it to the "<" of
      // the closing tag.
      auto it = std::upper_bound(segment_line_starts.begin(), segment_line_starts.end(), r);
      const int k = static_cast<int>(it - segment_line_starts.begin()) - 1;
      const int y = segment_first_line + k;
      const int px = r - segment_line_starts[static_cast<size_t>(k)] + (k == 0 ? segment_start : 0);
      if (const int s = parse.set_parse_position(px, y); s < 0) return s;
    }
  }
  return 0;
}
