// The resource compiler: a host program run at build time that reads the
// menus, dialogs, string tables, accelerator tables, bitmaps and icons of a
// module's .rc text and writes a C++ source that registers them with the
// window layer (version-0 menu templates, plain and extended dialog
// templates, accelerator entries, bitmap and icon files) and the module
// string tables when the module starts.
//
//   cadrel_rc INPUT.rc OUTPUT.cpp FUNCTION [DEPFILE]
//   cadrel_rc --dialogs INPUT.rc OUTPUT   (the dialog templates alone)
//
// FUNCTION is the name of the generated `int FUNCTION(HINSTANCE module)`.
// Bitmap and icon files are named relative to the .rc file; DEPFILE, when
// given, lists them for the build as the output's dependencies.
// Errors are reported as "file(line): error: text" with exit code 1.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Item flags of a menu template.
enum : uint16_t { MF_GRAYED = 0x1, MF_DISABLED = 0x2, MF_CHECKED = 0x8, MF_POPUP = 0x10, MF_MENUBARBREAK = 0x20,
                  // MF_END is never read from the .rc text; write_items sets it on the last item
                  // of each list, and that bit is how the version-0 template says where a list
                  // stops.
                  MF_MENUBREAK = 0x40, MF_END = 0x80, MF_HELP = 0x4000 };

// Thrown by scanner::fail and caught in main, so the parsing methods return no error values. The
// text is complete when thrown: it already holds the file, the line and the message.
struct failure {
  std::string text;
};

// One word of the resource text: a name or number, a quoted string (its
// escapes applied) or a single punctuation character.
struct token {
  enum kind_t { word, string, punct, end } kind = end;
  std::string text;
  int line = 0;
};

// Cuts the text into tokens in one forward pass. at_ is the next unread byte and line_ the line it
// stands on, counted from 1. At most one token is held back by peek; once it is, at_ already
// stands behind that token.
class scanner {
 public:
  scanner(std::string text, std::string file) : text_(std::move(text)), file_(std::move(file)) {}

  // Hands out the held-back token first, so a peek followed by next yields the same token once. At
  // the end of the text this keeps returning end tokens, which is why the loops of the compiler
  // test for end and do not rely on running out of input.
  token next() {
    if (has_peeked_) {
      has_peeked_ = false;
      return peeked_;
    }
    return scan();
  }
  // has_peeked_ is set only after scan has returned, so a scan that throws leaves no half-read
  // token behind. The reference is to a member that the next fresh peek overwrites; copy the token
  // to keep it.
  const token& peek() {
    if (!has_peeked_) peeked_ = scan(), has_peeked_ = true;
    return peeked_;
  }
  // Does not return, so callers may use what they have just checked without an else branch.
  [[noreturn]] void fail(int line, const std::string& what) const {
    throw failure{file_ + "(" + std::to_string(line) + "): error: " + what};
  }
  // The rest of the current line, for preprocessor lines.
  std::string rest_of_line() {
    // Works from at_, so it may be called only right after next with nothing peeked; otherwise the
    // peeked token would be missing from the line. The line feed itself stays unread, so that
    // skip_space_and_comments counts it.
    size_t end = text_.find('\n', at_);
    std::string rest = text_.substr(at_, end == std::string::npos ? std::string::npos : end - at_);
    at_ = end == std::string::npos ? text_.size() : end;
    return rest;
  }
  const std::string& file() const { return file_; }

 private:
  void skip_space_and_comments() {
    while (at_ < text_.size()) {
      char c = text_[at_];
      // Line feeds are counted here and in block comments. The line comment branch below therefore
      // stops on its line feed without consuming it, or later errors would name a line too low.
      // With no line feed left, find gives npos and the min clamps it to the text size.
      if (c == '\n') ++line_, ++at_;
      else if (std::isspace(static_cast<unsigned char>(c))) ++at_;
      else if (text_.compare(at_, 2, "//") == 0) at_ = std::min(text_.find('\n', at_), text_.size());
      else if (text_.compare(at_, 2, "/*") == 0) {
        size_t close = text_.find("*/", at_ + 2);
        if (close == std::string::npos) fail(line_, "unclosed comment");
        // A block comment is jumped over in one step, so the line feeds inside it are added first;
        // a comment spread over three lines adds 2.
        for (size_t i = at_; i < close; ++i) line_ += text_[i] == '\n';
        at_ = close + 2;
      } else break;
    }
  }

  token scan() {
    skip_space_and_comments();
    token t;
    // The line is taken after the blanks are skipped, so it is where the token starts. At the end
    // of the text the token keeps its default kind, end, and carries the last line for the error
    // message.
    t.line = line_;
    if (at_ >= text_.size()) return t;
    char c = text_[at_];
    if (c == '"') {
      t.kind = token::string;
      t.text = quoted();
      return t;
    }
    // A leading '#' makes "#define" one word and a leading '-' makes "-1" one word; neither can
    // continue a word. A '.' can only continue one. Characters such as '|' and ',' end a word, so
    // "A|B" comes out as three tokens even without blanks.
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '#' || c == '-') {
      size_t start = at_++;
      while (at_ < text_.size() &&
             (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_' || text_[at_] == '.'))
        ++at_;
      t.kind = token::word;
      t.text = text_.substr(start, at_ - start);
      return t;
    }
    t.kind = token::punct;
    t.text = std::string(1, c);
    ++at_;
    return t;
  }

  // A quoted string: "" stands for one quote; C escapes are applied.
  std::string quoted() {
    // The result is raw bytes: escapes may put in any value, and to_utf16 decides later whether
    // the bytes form UTF-8. For example "say ""hi""" followed by the closing quote gives say "hi".
    std::string out;
    ++at_;
    for (;;) {
      if (at_ >= text_.size() || text_[at_] == '\n') fail(line_, "unclosed string");
      char c = text_[at_++];
      if (c == '"') {
        // A quote ends the string only when no second quote follows directly, so two strings
        // written without a gap between them read as one string with a quote inside.
        if (at_ < text_.size() && text_[at_] == '"') {
          out += '"';
          ++at_;
          continue;
        }
        return out;
      }
      // A backslash that is the last byte of the text is kept as it is; the next turn of the loop
      // then reports the string as unclosed instead of reading past the end.
      if (c != '\\' || at_ >= text_.size()) {
        out += c;
        continue;
      }
      char e = text_[at_++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'a': out += '\b'; break;  // the resource compiler's \a is a right-aligning backspace
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'x': {
          int value = 0, digits = 0;
          // Takes two digits at most, so "\x41B" is the letter A followed by B. C itself would go
          // on reading digits here.
          while (digits < 2 && at_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[at_]))) {
            value = value * 16 + std::stoi(std::string(1, text_[at_++]), nullptr, 16);
            ++digits;
          }
          if (!digits) fail(line_, "\\x without hexadecimal digits");
          out += static_cast<char>(value);
          break;
        }
        default:
          if (e >= '0' && e <= '7') {
            // The first digit is already in e, so the count starts at 1 and at most two more
            // follow: "\101" is 65, the letter A. Three digits can reach 511, hence the mask to
            // one byte below.
            int value = e - '0';
            for (int digits = 1; digits < 3 && at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '7'; ++digits)
              value = value * 8 + (text_[at_++] - '0');
            out += static_cast<char>(value & 0xFF);
          } else {
            // An escape not known here keeps its backslash, so "\q" stays two characters.
            out += '\\';
            out += e;
          }
      }
    }
  }

  std::string text_;
  std::string file_;
  size_t at_ = 0;
  int line_ = 1;
  token peeked_;
  bool has_peeked_ = false;
};

// Compares byte by byte with tolower. Both strings must end at the same index, so a prefix such as
// "MENU" does not match "MENUEX".
bool equal_no_case(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && !b[i];
}

// UTF-8 text (or single bytes where it is not UTF-8) as UTF-16 units.
std::u16string to_utf16(const std::string& text) {
  // Text that is not UTF-8 does not fail: each offending byte becomes one character and decoding
  // resumes at the byte after it. A file in a single-byte encoding and a UTF-8 file can thus both
  // be read, and so can a lone "\xE9" escape.
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    // Number of continuation bytes the lead byte asks for, or -1 for a byte that cannot start a
    // sequence (0x80 to 0xBF and 0xF8 upwards).
    int extra = c >= 0xF8 ? -1 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : c >= 0x80 ? -1 : 0;
    uint32_t code = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    // The last continuation byte is at i + extra, so that index must exist. For the bytes C3 A9,
    // extra is 1 and code starts as 3; the loop makes it (3 << 6) | 0x29, which is 0xE9.
    bool valid = extra >= 0 && i + extra < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      else code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(c);  // not UTF-8: the byte as its Latin-1 character
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      // Above 0xFFFF a surrogate pair is needed. 0x1F600 less 0x10000 is 0xF600; its upper ten
      // bits give 0xD83D and its lower ten bits 0xDE00.
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// A node of the menu tree that item_list builds and write_items flattens. A pop-up has MF_POPUP,
// children and no id that gets written; a separator is an item left at its defaults, with flags 0,
// id 0 and an empty text.
struct menu_item {
  uint16_t flags = 0;
  uint16_t id = 0;
  std::string text;
  std::vector<menu_item> children;  // for pop-ups
};

// Reads the whole text once with run, collecting each resource in a container; emit, dialog_dump
// and depfile then only read those containers, so they need a finished run. Definitions and
// resources are handled in text order, so a #define has an effect only on what follows it. The
// scanner is held by reference and must outlive this object.
class compiler {
 public:
  explicit compiler(scanner& in) : in_(in) {}

  void run() {
    for (;;) {
      // Each turn starts at the first token of a resource or directive. That holds because every
      // resource reader consumes its own END or closing brace and leaves nothing peeked, which
      // directive also depends on for rest_of_line.
      token t = in_.next();
      if (t.kind == token::end) return;
      if (t.kind == token::word && t.text[0] == '#') {
        directive(t);
        continue;
      }
      // A string table has no name, so it is recognised before the token is taken as a resource
      // name.
      if (t.kind == token::word && equal_no_case(t.text, "STRINGTABLE")) {
        string_table();
        continue;
      }
      if (t.kind != token::word && t.kind != token::string) in_.fail(t.line, "a resource name was expected");
      token kind = in_.next();
      if (kind.kind == token::word && (equal_no_case(kind.text, "DIALOG") || equal_no_case(kind.text, "DIALOGEX"))) {
        dialog(t, equal_no_case(kind.text, "DIALOGEX"));
        continue;
      }
      if (kind.kind == token::word && (equal_no_case(kind.text, "BITMAP") || equal_no_case(kind.text, "ICON"))) {
        image(t, equal_no_case(kind.text, "ICON"));
        continue;
      }
      if (kind.kind == token::word && equal_no_case(kind.text, "ACCELERATORS")) {
        accelerators(t);
        continue;
      }
      if (kind.kind == token::word && (equal_no_case(kind.text, "MENU") || equal_no_case(kind.text, "MENUEX"))) {
        if (equal_no_case(kind.text, "MENUEX")) in_.fail(kind.line, "MENUEX menus are not supported");
        menu(t);
        continue;
      }
      in_.fail(kind.line, "unsupported resource type '" + kind.text + "'");
    }
  }

  std::string emit(const std::string& function, const std::string& source) const {
    std::ostringstream out;
    out << "// The menus, dialogs and string table of " << source << ", written by the resource compiler.\n"
        << "#include <algorithm>\n#include <cstdint>\n#include <iterator>\n\n"
        << "#include \"FrameWork/Support/core/string_table.h\"\n#include \"Platform/win/accelerators.h\"\n"
        << "#include \"Platform/win/dialog.h\"\n"
        << "#include \"Platform/win/images.h\"\n#include \"Platform/win/menu.h\"\n\n"
        << "namespace {\n\n";
    // The arrays are named by their index, not by the resource, so any resource name or number
    // yields a valid C++ identifier. The alignment of 4 makes the padding that align4 counts from
    // the template's start hold for real addresses too.
    for (size_t d = 0; d < dialogs_.size(); ++d) {
      out << "alignas(4) const uint8_t dialog_" << d << "[] = {";
      for (size_t i = 0; i < dialogs_[d].second.size(); ++i)
        out << (i % 16 ? " " : "\n    ") << static_cast<int>(dialogs_[d].second[i]) << ",";
      out << "\n};\n\n";
    }
    for (size_t i = 0; i < images_.size(); ++i) {
      out << "const uint8_t image_" << i << "[] = {";
      for (size_t b = 0; b < images_[i].bytes.size(); ++b)
        out << (b % 16 ? " " : "\n    ") << static_cast<int>(images_[i].bytes[b]) << ",";
      out << "\n};\n\n";
    }
    for (size_t m = 0; m < menus_.size(); ++m) {
      out << "const uint16_t menu_" << m << "[] = {";
      for (size_t i = 0; i < menus_[m].second.size(); ++i) out << (i % 12 ? " " : "\n    ") << menus_[m].second[i] << ",";
      out << "\n};\n\n";
    }
    // Accelerators are written as initialised structs, not as bytes, and are therefore registered
    // below with an entry count where the other resources pass a size in bytes.
    for (size_t a = 0; a < accelerators_.size(); ++a) {
      out << "const win::ACCEL accelerators_" << a << "[] = {";
      const auto& entries = accelerators_[a].second;
      for (size_t i = 0; i < entries.size(); ++i)
        out << (i % 6 ? " " : "\n    ") << "{" << static_cast<int>(entries[i].flags) << ", " << entries[i].key << ", "
            << entries[i].id << "},";
      out << "\n};\n\n";
    }
    out << "struct string_entry {\n  int id;\n  const char* text;\n};\n\n"
        << "const string_entry strings[] = {\n";
    // The map iterates by ascending id, and the generated load_string depends on it: it searches
    // this array with lower_bound.
    for (const auto& [id, text] : strings_) out << "    {" << id << ", " << c_string(text) << "},\n";
    // The closing entry keeps the array from being empty when the module has no strings. The
    // generated search ends one element before it, so its id of -1 does not disturb the ascending
    // order.
    out << "    {-1, nullptr},\n};\n\n"
        << "const char* load_string(int id) {\n"
        << "  auto end = std::end(strings) - 1;\n"
        << "  auto it = std::lower_bound(std::begin(strings), end, id, [](const string_entry& e, int key) { return e.id < key; });\n"
        << "  return it != end && it->id == id ? it->text : nullptr;\n}\n\n}  // namespace\n\n"
        << "int " << function << "(HINSTANCE module) {\n";
    // The registrations run in a fixed order: menus, dialogs, accelerators, images, strings. The
    // generated function returns -1 at the first one that fails, leaving the earlier ones
    // registered.
    for (size_t m = 0; m < menus_.size(); ++m)
      out << "  if (!win::add_menu_resource(module, " << c_string(menus_[m].first) << ", menu_" << m
          << ", sizeof menu_" << m << ")) return -1;\n";
    for (size_t d = 0; d < dialogs_.size(); ++d)
      out << "  if (!win::add_dialog_resource(module, " << c_string(dialogs_[d].first) << ", dialog_" << d
          << ", sizeof dialog_" << d << ")) return -1;\n";
    for (size_t a = 0; a < accelerators_.size(); ++a)
      out << "  if (!win::add_accelerator_resource(module, " << c_string(accelerators_[a].first) << ", accelerators_"
          << a << ", " << accelerators_[a].second.size() << ")) return -1;\n";
    for (size_t i = 0; i < images_.size(); ++i)
      out << "  if (!win::" << (images_[i].icon ? "add_icon_resource" : "add_bitmap_resource") << "(module, "
          << c_string(images_[i].name) << ", image_" << i << ", sizeof image_" << i << ")) return -1;\n";
    // Without strings no table is registered; the generated function then mentions load_string in
    // a void expression instead, so that it does not count as unused.
    if (!strings_.empty()) out << "  if (support::register_string_table(module, load_string) != 0) return -1;\n";
    else out << "  (void)load_string;\n";
    out << "  return 0;\n}\n";
    return out.str();
  }

  // The .rc text and the files its bitmaps and icons came from, as a depfile
  // of `output`. It always names the text: a depfile that names nothing is
  // dropped by CMake, and the build then takes the output for out of date.
  // The dialog templates alone, for checks run over them: per template its
  // name's length (32 bits, little end first), the name, the template's
  // length and its bytes.
  std::string dialog_dump() const {
    std::string out;
    auto put_length = [&](size_t n) {
      // A length of 300 is written as the bytes 2C 01 00 00.
      for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((n >> shift) & 0xFF);
    };
    for (const auto& [name, bytes] : dialogs_) {
      put_length(name.size());
      out += name;
      put_length(bytes.size());
      out.append(bytes.begin(), bytes.end());
    }
    return out;
  }

  std::string depfile(const std::string& output, const std::string& source) const {
    auto escaped = [](const std::string& path) {
      std::string out;
      for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        out += c;
      }
      return out;
    };
    std::string out = escaped(output) + ": " + escaped(source);
    // Uses the path each image was opened with, already joined to the directory of the .rc file,
    // and not the name as written in the text.
    for (const auto& image : images_) out += " " + escaped(image.path);
    return out + "\n";
  }

 private:
  // Returns a C++ string literal, quotes included, made of printable ASCII only, so the generated
  // source does not depend on the encoding a compiler assumes.
  static std::string c_string(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
      if (c == '"' || c == '\\') out += '\\', out += static_cast<char>(c);
      else if (c < 0x20 || c >= 0x7F) {
        char octal[8];
        // Always three octal digits, the most an octal escape takes, so a digit that follows in
        // the text cannot be drawn into it. Byte 0xC3 followed by '1' becomes \3031, which reads
        // back as the same two bytes.
        std::snprintf(octal, sizeof octal, "\\%03o", c);
        out += octal;
      } else out += static_cast<char>(c);
    }
    return out + "\"";
  }

  void directive(const token& t) {
    std::string rest = in_.rest_of_line();
    if (t.text == "#define") {
      std::istringstream words(rest);
      std::string name, value;
      words >> name;
      std::getline(words, value);
      // A name without a value gives npos here, which erases everything, and npos + 1 is 0 in the
      // next line, so the value is simply empty. The '\r' in the second set strips the line end of
      // files with CR LF.
      value.erase(0, value.find_first_not_of(" \t"));
      value.erase(value.find_last_not_of(" \t\r") + 1);
      if (name.empty()) in_.fail(t.line, "#define without a name");
      // A later #define of the same name replaces the earlier value, including those defines_
      // starts with.
      defines_[name] = value;
    }
    // #include, #pragma, #if... of Windows headers carry nothing for these
    // resources; the names a module defines itself are written in its .rc.
  }

  // Resolves a token to a value from -65536 to 65535; callers narrow that range further where a
  // field needs it. Names are looked up with exact case.
  long number(const token& t) {
    std::string text = t.text;
    // A definition may name another one, so the lookup repeats: with A defined as B and B as 7, A
    // gives 7. The limit of 16 steps ends definitions that refer to each other in a circle; the
    // name left over then fails as a number.
    for (int depth = 0; depth < 16; ++depth) {
      auto found = defines_.find(text);
      if (found == defines_.end()) break;
      text = found->second;
    }
    while (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
    char* end = nullptr;
    // Base 0 accepts decimal, 0x hexadecimal and, with a leading zero, octal, so 010 is 8. The
    // whole text must be used up, so "12ab" is refused, and values too large for a long are
    // clamped by strtol and then fail the range test.
    long value = std::strtol(text.c_str(), &end, 0);
    if (text.empty() || *end != 0 || value < -65536 || value > 65535)
      in_.fail(t.line, "'" + t.text + "' is not a number or a defined name");
    return value;
  }

  void expect_begin() {
    // Options of the resource (LANGUAGE, CHARACTERISTICS, memory flags) come before BEGIN.
    for (;;) {
      // Every token before BEGIN is dropped unchecked, whatever it is, and "{" counts as BEGIN.
      // Dialogs do not use this, as their statements before BEGIN carry meaning.
      token t = in_.next();
      if (t.kind == token::end) in_.fail(t.line, "BEGIN was expected");
      if ((t.kind == token::word && equal_no_case(t.text, "BEGIN")) || (t.kind == token::punct && t.text == "{")) return;
    }
  }
  bool at_end_word(const token& t) {
    return (t.kind == token::word && equal_no_case(t.text, "END")) || (t.kind == token::punct && t.text == "}");
  }

  // Reads any number of ", OPTION" pairs and stops, by peeking, at the first token that is not a
  // comma; that token belongs to the caller. A comma must be followed by a known option.
  uint16_t options() {
    uint16_t flags = 0;
    while (in_.peek().kind == token::punct && in_.peek().text == ",") {
      in_.next();
      token option = in_.next();
      struct { const char* name; uint16_t flag; } table[] = {
          {"GRAYED", MF_GRAYED}, {"INACTIVE", MF_DISABLED}, {"CHECKED", MF_CHECKED}, {"MENUBARBREAK", MF_MENUBARBREAK},
          {"MENUBREAK", MF_MENUBREAK}, {"HELP", MF_HELP}};
      bool known = false;
      for (auto& entry : table)
        if (option.kind == token::word && equal_no_case(option.text, entry.name)) flags |= entry.flag, known = true;
      if (!known) in_.fail(option.line, "unknown menu option '" + option.text + "'");
    }
    return flags;
  }

  // Reads from BEGIN through the matching END and calls itself for pop-ups. The top list has depth
  // 0 and depth 16 is still accepted, which bounds the recursion here and in write_items.
  std::vector<menu_item> item_list(int depth) {
    if (depth > 16) in_.fail(in_.peek().line, "menus nested too deeply");
    expect_begin();
    std::vector<menu_item> items;
    for (;;) {
      token t = in_.next();
      if (t.kind == token::end) in_.fail(t.line, "END was expected");
      if (at_end_word(t)) break;
      menu_item item;
      if (t.kind == token::word && equal_no_case(t.text, "POPUP")) {
        token text = in_.next();
        if (text.kind != token::string) in_.fail(text.line, "a quoted pop-up text was expected");
        item.text = text.text;
        // The options stand between the pop-up's text and its BEGIN, so they have to be read
        // before the children.
        item.flags = static_cast<uint16_t>(options() | MF_POPUP);
        item.children = item_list(depth + 1);
        // An empty list has no last item to carry MF_END, so a reader of the template could not
        // tell where it stops. menu refuses an empty top list for the same reason.
        if (item.children.empty()) in_.fail(text.line, "an empty pop-up menu");
      } else if (t.kind == token::word && equal_no_case(t.text, "MENUITEM")) {
        token text = in_.next();
        if (text.kind == token::word && equal_no_case(text.text, "SEPARATOR")) {
          // A separator takes neither id nor options, so the untouched item goes in at once, past
          // the reading of both.
          items.push_back(item);
          continue;
        }
        if (text.kind != token::string) in_.fail(text.line, "a quoted item text or SEPARATOR was expected");
        item.text = text.text;
        token comma = in_.next();
        if (comma.kind != token::punct || comma.text != ",") in_.fail(comma.line, "',' and an item id were expected");
        // The cast keeps the low 16 bits, so an id of -1 is stored as 65535.
        item.id = static_cast<uint16_t>(number(in_.next()));
        item.flags = options();
      } else {
        in_.fail(t.line, "POPUP, MENUITEM or END was expected, not '" + t.text + "'");
      }
      items.push_back(std::move(item));
    }
    return items;
  }

  // Writes the list depth first: a pop-up's children follow its text directly, before its next
  // sibling. POPUP "F" holding only MENUITEM "A", 5 becomes, as the only entry of the menu, 0x90,
  // 0x46, 0, then 0x80, 5, 0x41, 0.
  static void write_items(const std::vector<menu_item>& items, std::vector<uint16_t>* out) {
    for (size_t i = 0; i < items.size(); ++i) {
      const menu_item& item = items[i];
      uint16_t flags = static_cast<uint16_t>(item.flags | (i + 1 == items.size() ? MF_END : 0));
      out->push_back(flags);
      // Pop-ups have no id word in this layout; writing one would shift everything after it for
      // the reader.
      if (!(flags & MF_POPUP)) out->push_back(item.id);
      for (char16_t unit : to_utf16(item.text)) out->push_back(unit);
      out->push_back(0);
      if (flags & MF_POPUP) write_items(item.children, out);
    }
  }

  // NAME BITMAP "file.bmp" and NAME ICON "file.ico": the file's bytes, checked
  // to be a bitmap file or an icon file whose images lie within it. A
  // numeric name becomes "#n", as resource numbers are looked up.
  void image(const token& name, bool icon) {
    token file = in_.next();
    if (file.kind != token::string) in_.fail(file.line, std::string("a quoted ") + (icon ? "icon" : "bitmap") + " file name was expected");
    std::string key = name.text;
    if (name.kind == token::word && std::isdigit(static_cast<unsigned char>(key[0]))) key = "#" + std::to_string(std::stol(key));
    const char* kind = icon ? "icon" : "bitmap";
    // Bitmaps and icons are separate name spaces: the same name may be used once for each. The
    // comparison uses the key, so a number is compared in its "#n" form.
    for (const auto& existing : images_)
      if (existing.icon == icon && equal_no_case(existing.name, key.c_str()))
        in_.fail(name.line, std::string(kind) + " '" + name.text + "' is defined twice");
    std::string path = file.text;
    // Only a path starting with '/' is taken as it is. With "res/app.rc" as input, "a.bmp" is
    // opened as "res/a.bmp"; an input without a directory leaves the name unchanged.
    if (path.empty() || path[0] != '/') {
      size_t slash = in_.file().find_last_of('/');
      if (slash != std::string::npos) path = in_.file().substr(0, slash + 1) + path;
    }
    std::ifstream input(path, std::ios::binary);
    if (!input) in_.fail(file.line, "'" + file.text + "' cannot be read");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    // Little-endian reads without a bounds check of their own; the conditions below test the size
    // before each use, so their order matters.
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(bytes[at] | (bytes[at + 1] << 8)); };
    auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    bool valid;
    if (icon) {
      // An icon file starts with a 6-byte header, with the image count at byte 4, followed by 16
      // bytes per image. Two images thus need 6 + 32 = 38 bytes before any entry may be read.
      size_t count = bytes.size() >= 6 ? u16(4) : 0;
      valid = bytes.size() >= 6 && u16(0) == 0 && u16(2) == 1 && count > 0 && 6 + 16 * count <= bytes.size();
      for (size_t i = 0; valid && i < count; ++i) {
        // Each entry holds its image's size at byte 8 and its offset at byte 12. Both are 64 bits
        // wide here, so the sum of two 32-bit values from the file cannot wrap around and pass the
        // test.
        uint64_t size = u32(6 + 16 * i + 8), offset = u32(6 + 16 * i + 12);
        valid = size > 0 && offset + size <= bytes.size();
      }
    } else {
      // 54 bytes are the 14-byte file header and the 40-byte information header; the 32-bit value
      // at byte 10 is where the pixels start, which must be inside the file.
      valid = bytes.size() >= 54 && bytes[0] == 'B' && bytes[1] == 'M' && u32(10) < bytes.size();
    }
    if (!valid) in_.fail(file.line, "'" + file.text + "' is not " + (icon ? "an icon file" : "a bitmap file"));
    images_.push_back({key, path, icon, std::move(bytes)});
  }

  void menu(const token& name) {
    std::vector<menu_item> items = item_list(0);
    if (items.empty()) in_.fail(name.line, "menu '" + name.text + "' has no items");
    for (const auto& existing : menus_)
      if (equal_no_case(existing.first, name.text.c_str())) in_.fail(name.line, "menu '" + name.text + "' is defined twice");
    std::vector<uint16_t> words = {0, 0};  // version 0, no header extension
    write_items(items, &words);
    menus_.emplace_back(name.text, std::move(words));
  }

  // NAME ACCELERATORS BEGIN event, id [, type] [, options] ... END. The event
  // is a quoted character ("a", "^C" for a control character), a number
  // or a virtual-key name; VIRTKEY takes a key (a quoted letter or digit
  // names its key), ASCII (the default) a character. SHIFT and CONTROL need
  // VIRTKEY; ALT goes with either; NOINVERT is kept.
  struct accelerator_entry {
    uint8_t flags = 0;
    uint16_t key = 0;
    uint16_t id = 0;
  };
  enum : uint8_t { AC_VIRTKEY = 0x01, AC_NOINVERT = 0x02, AC_SHIFT = 0x04, AC_CONTROL = 0x08, AC_ALT = 0x10 };

  // The table is built once, on first use. Its keys must be in upper case, because accelerators
  // converts a key's name to upper case before it looks here.
  static const std::map<std::string, uint16_t>& virtual_key_names() {
    static const std::map<std::string, uint16_t> names = [] {
      std::map<std::string, uint16_t> table = {
          {"VK_BACK", 0x08}, {"VK_TAB", 0x09}, {"VK_CLEAR", 0x0C}, {"VK_RETURN", 0x0D}, {"VK_SHIFT", 0x10},
          {"VK_CONTROL", 0x11}, {"VK_MENU", 0x12}, {"VK_PAUSE", 0x13}, {"VK_CAPITAL", 0x14}, {"VK_ESCAPE", 0x1B},
          {"VK_SPACE", 0x20}, {"VK_PRIOR", 0x21}, {"VK_NEXT", 0x22}, {"VK_END", 0x23}, {"VK_HOME", 0x24},
          {"VK_LEFT", 0x25}, {"VK_UP", 0x26}, {"VK_RIGHT", 0x27}, {"VK_DOWN", 0x28}, {"VK_SELECT", 0x29},
          {"VK_PRINT", 0x2A}, {"VK_EXECUTE", 0x2B}, {"VK_SNAPSHOT", 0x2C}, {"VK_INSERT", 0x2D}, {"VK_DELETE", 0x2E},
          {"VK_HELP", 0x2F}, {"VK_APPS", 0x5D}, {"VK_MULTIPLY", 0x6A}, {"VK_ADD", 0x6B}, {"VK_SEPARATOR", 0x6C},
          {"VK_SUBTRACT", 0x6D}, {"VK_DECIMAL", 0x6E}, {"VK_DIVIDE", 0x6F}, {"VK_NUMLOCK", 0x90},
          {"VK_SCROLL", 0x91}, {"VK_OEM_1", 0xBA}, {"VK_OEM_PLUS", 0xBB}, {"VK_OEM_COMMA", 0xBC},
          {"VK_OEM_MINUS", 0xBD}, {"VK_OEM_PERIOD", 0xBE}, {"VK_OEM_2", 0xBF}, {"VK_OEM_3", 0xC0},
          {"VK_OEM_4", 0xDB}, {"VK_OEM_5", 0xDC}, {"VK_OEM_6", 0xDD}, {"VK_OEM_7", 0xDE}};
      for (int i = 0; i < 10; ++i) table["VK_NUMPAD" + std::to_string(i)] = static_cast<uint16_t>(0x60 + i);
      // VK_F1 is 0x70, so 0x6F + i covers 0x70 to 0x87 for F1 to F24; the number pad digits above
      // run from 0x60 to 0x69 in the same way.
      for (int i = 1; i <= 24; ++i) table["VK_F" + std::to_string(i)] = static_cast<uint16_t>(0x6F + i);
      return table;
    }();
    return names;
  }

  void accelerators(const token& name) {
    expect_begin();
    std::vector<accelerator_entry> entries;
    // Remembers the line on which each combination of flags and key was first given, for the
    // message about a second one.
    std::map<std::pair<uint8_t, uint16_t>, int> chord_lines;
    for (;;) {
      token event = in_.next();
      if (event.kind == token::end) in_.fail(event.line, "END was expected");
      if (at_end_word(event)) break;
      accelerator_entry entry;
      // The event: kept as text until the type is known.
      bool quoted_event = event.kind == token::string;
      if (!quoted_event && event.kind != token::word) in_.fail(event.line, "an accelerator key was expected");
      expect_comma();
      token id = in_.next();
      long command = number(id);
      if (command < 0) in_.fail(id.line, "an accelerator id must not be negative");
      entry.id = static_cast<uint16_t>(command);
      // The options come after the event, and the meaning of the event depends on VIRTKEY, so all
      // options are read before the key is worked out. ASCII sets no bit; it is remembered only to
      // refuse it together with VIRTKEY.
      bool virtkey = false, ascii = false;
      uint8_t modifiers = 0;
      while (comma_next()) {
        token option = in_.next();
        struct {
          const char* word;
          uint8_t flag;
        } table[] = {{"SHIFT", AC_SHIFT}, {"CONTROL", AC_CONTROL}, {"ALT", AC_ALT}, {"NOINVERT", AC_NOINVERT}};
        bool known = false;
        if (option.kind == token::word && equal_no_case(option.text, "VIRTKEY")) virtkey = known = true;
        if (option.kind == token::word && equal_no_case(option.text, "ASCII")) ascii = known = true;
        for (auto& row : table)
          if (option.kind == token::word && equal_no_case(option.text, row.word)) modifiers |= row.flag, known = true;
        if (!known) in_.fail(option.line, "unknown accelerator option '" + option.text + "'");
      }
      if (virtkey && ascii) in_.fail(event.line, "an accelerator is either VIRTKEY or ASCII");
      if (!virtkey && (modifiers & (AC_SHIFT | AC_CONTROL)))
        in_.fail(event.line, "SHIFT and CONTROL need VIRTKEY");
      if (quoted_event) {
        const std::string& text = event.text;
        // Two characters starting with '^' mean a control character; a single "^" is the character
        // itself. Length is counted in bytes, so a character that takes several bytes in UTF-8 is
        // refused.
        bool control = text.size() == 2 && text[0] == '^';
        if (!(text.size() == 1 || control)) in_.fail(event.line, "an accelerator character is one character or ^ and a letter");
        if (control) {
          char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
          if (virtkey || letter < 'A' || letter > 'Z') in_.fail(event.line, "'^' takes a letter, and only without VIRTKEY");
          // Control characters are numbered from 1: "^C" is 'C' - 'A' + 1 = 3. The case of the
          // letter does not matter.
          entry.key = static_cast<uint16_t>(letter - 'A' + 1);
        } else if (virtkey) {
          char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
          if (!std::isalnum(static_cast<unsigned char>(c))) in_.fail(event.line, "a quoted VIRTKEY is a letter or a digit");
          // Virtual keys for letters and digits have the code of the upper-case character, so "c"
          // and "C" both give 0x43. Without VIRTKEY the case is kept, and "c" stays 0x63.
          entry.key = static_cast<uint16_t>(c);
        } else {
          entry.key = static_cast<unsigned char>(text[0]);
        }
      } else {
        std::string upper = event.text;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Virtual-key names come before definitions and numbers. Any other word goes to number,
        // which means a key code with VIRTKEY and a character code without it.
        auto known = virtual_key_names().find(upper);
        if (known != virtual_key_names().end()) {
          if (!virtkey) in_.fail(event.line, "'" + event.text + "' is a virtual key: VIRTKEY was expected");
          entry.key = known->second;
        } else {
          long value = number(event);
          if (value < 0) in_.fail(event.line, "an accelerator key must not be negative");
          entry.key = static_cast<uint16_t>(value);
        }
      }
      entry.flags = static_cast<uint8_t>(modifiers | (virtkey ? AC_VIRTKEY : 0));
      // NOINVERT does not change which key press is meant, so it is left out of the comparison.
      // "C" with VIRTKEY and CONTROL has the flags 0x09 and key 0x43, while "^C" has the flags 0
      // and key 3, so the two may stand in one table.
      auto chord = std::make_pair(static_cast<uint8_t>(entry.flags & ~AC_NOINVERT), entry.key);
      if (!chord_lines.emplace(chord, event.line).second)
        in_.fail(event.line, "this key is given twice (line " + std::to_string(chord_lines[chord]) + ")");
      entries.push_back(entry);
    }
    if (entries.empty()) in_.fail(name.line, "accelerator table '" + name.text + "' has no entries");
    for (const auto& existing : accelerators_)
      if (equal_no_case(existing.first, name.text.c_str()))
        in_.fail(name.line, "accelerator table '" + name.text + "' is defined twice");
    bool numbered = name.kind == token::word && name.text.find_first_not_of("0123456789") == std::string::npos;
    // A name made only of digits is stored as "#n", with leading zeros dropped by the conversion:
    // 007 becomes "#7".
    accelerators_.emplace_back(numbered ? "#" + std::to_string(std::stol(name.text)) : name.text, std::move(entries));
  }

  void string_table() {
    expect_begin();
    for (;;) {
      token t = in_.next();
      if (t.kind == token::end) in_.fail(t.line, "END was expected");
      if (at_end_word(t)) return;
      long id = number(t);
      // The comma between id and text is optional.
      if (in_.peek().kind == token::punct && in_.peek().text == ",") in_.next();
      token text = in_.next();
      if (text.kind != token::string) in_.fail(text.line, "a quoted string was expected");
      if (id < 0) in_.fail(t.line, "a string id must not be negative");
      // Ids must be unique over all string tables of the text, as they all fill this one map. The
      // text is kept as the bytes read, without conversion to UTF-16.
      if (!strings_.emplace(static_cast<int>(id), text.text).second)
        in_.fail(t.line, "string " + std::to_string(id) + " is defined twice");
    }
  }

  // Dialogs: the header line, the statements before BEGIN and the control
  // lines, written as the Windows template of the plain or extended layout.
  struct dialog_control {
    // One control as parsed, before it is known how many there are; dialog writes them only after
    // the last one, since their count stands in the template's header.
    uint32_t style = 0, ex_style = 0, help_id = 0;
    long x = 0, y = 0, cx = 0, cy = 0;
    long id = 0;
    std::string class_name;  // "#128" to "#133" for the ordinal classes
    std::string text;
  };

  // The entries come from the included list. style_term looks names up in upper case, so a key
  // with a lower-case letter would not be found.
  static const std::map<std::string, uint32_t>& style_names() {
    static const std::map<std::string, uint32_t> names = {
#include "style_names.inc"
    };
    return names;
  }

  // Consumes a comma if one is next and otherwise leaves the token alone. Optional trailing fields
  // hang on this: each is read only if its comma is there, so a field can be given only when those
  // before it are.
  bool comma_next() {
    if (in_.peek().kind == token::punct && in_.peek().text == ",") {
      in_.next();
      return true;
    }
    return false;
  }
  void expect_comma() {
    token t = in_.next();
    if (t.kind != token::punct || t.text != ",") in_.fail(t.line, "',' was expected");
  }

  // One term of a style expression: a style name, a defined name or a number.
  uint32_t style_term(const token& t) {
    std::string text = t.text;
    // A style name in any case wins over a definition of the same name. Otherwise one definition
    // is followed per turn and the result is looked up again, so a name may be defined as a style
    // name; 16 turns bound a circle of definitions.
    for (int depth = 0; depth < 16; ++depth) {
      std::string upper = text;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      auto known = style_names().find(upper);
      if (known != style_names().end()) return known->second;
      auto found = defines_.find(text);
      if (found == defines_.end()) break;
      text = found->second;
    }
    while (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
    char* end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    // strtoull would accept a minus sign and wrap the value round, so it is refused explicitly.
    // Unlike number, this takes the full 32 bits, as 0x80000000 is a usable style bit.
    if (t.kind != token::word || text.empty() || text[0] == '-' || *end != 0 || value > 0xFFFFFFFFull)
      in_.fail(t.line, "'" + t.text + "' is not a style name, a defined name or a number");
    return static_cast<uint32_t>(value);
  }

  // Terms joined by "|", each ORed into `style` or, after NOT, cleared.
  // `type_mask` names the bits of a control's type: when a term ORs any of
  // them, the type that `style` brought by default gives way to it.
  uint32_t style_expression(uint32_t style, uint32_t type_mask = 0) {
    // The terms are collected first, because whether the default type gives way is known only
    // after the last one. A default of 0x50010001 with type mask 0x3 and the term 0x2 gives
    // 0x50010002; without the mask it would be 0x50010003.
    std::vector<std::pair<bool, uint32_t>> terms;
    bool names_type = false;
    for (;;) {
      bool clear = false;
      token t = in_.next();
      if (t.kind == token::word && equal_no_case(t.text, "NOT")) {
        clear = true;
        t = in_.next();
      }
      uint32_t value = style_term(t);
      terms.emplace_back(clear, value);
      // A term after NOT does not count as naming a type; it only clears its own bits.
      names_type |= !clear && (value & type_mask);
      if (in_.peek().kind != token::punct || in_.peek().text != "|") break;
      in_.next();
    }
    if (names_type) style &= ~type_mask;
    // Applied from left to right, so a later term wins: "NOT X | X" leaves X set. NOT also removes
    // default bits, as with NOT 0x10000000 on a style of 0x50000000.
    for (const auto& [clear, value] : terms) style = clear ? style & ~value : style | value;
    return style;
  }

  long coordinate(const char* what) {
    token t = in_.next();
    long value = number(t);
    // The templates store 16-bit signed values, so anything wider is refused here instead of being
    // cut off when written.
    if (value < -32768 || value > 32767) in_.fail(t.line, std::string(what) + " out of range");
    return value;
  }

  std::string quoted(const char* what) {
    token t = in_.next();
    if (t.kind != token::string) in_.fail(t.line, std::string("a quoted ") + what + " was expected");
    return t.text;
  }

  // The six standard classes become "#128" to "#133", in the order of this array, which put_name
  // writes as ordinals. Other words are tried as aliases and otherwise returned unchanged, so a
  // window class of the program's own passes through.
  static std::string class_of_word(const std::string& word) {
    static const char* const ordinals[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
    for (int i = 0; i < 6; ++i)
      if (equal_no_case(word, ordinals[i])) return "#" + std::to_string(0x80 + i);
    static const std::map<std::string, std::string> aliases = {
        {"dataControl", "data_control"}, {"datetimecontrol", "SysDateTimePick32"},
        {"ipaddressedit", "SysIPAddress32"}, {"pagecontrol", "page_control"}, {"progressbar", "msctls_progress32"},
        {"hypertextcontrol", "syslink"}, {"tabcontrol", "SysTabControl32"}, {"trackbar", "msctls_trackbar32"}};
    for (const auto& [alias, name] : aliases)
      if (equal_no_case(word, alias.c_str())) return name;
    return word;
  }

  // Control lines: KEYWORD ["text",] id, x, y, cx, cy [, style [, exstyle [, help id]]]
  // or CONTROL "text", id, class, style, x, y, cx, cy [, exstyle [, help id]].
  dialog_control control_line(const token& keyword, bool extended) {
    // What a control keyword stands for: its class, its default style, and whether a text comes
    // before the id.
    struct kind {
      const char* name;
      const char* class_name;
      uint32_t style;
      bool has_text;
      uint32_t type_mask = 0;  // the default's type bits, which give way when the style names a type
    };
    // Each default style contains 0x50000000, child and visible. A type mask is given for COMBOBOX
    // alone; for the other keywords a style in the text only adds bits, or removes them with NOT.
    static const kind kinds[] = {
        {"AUTO3STATE", "#128", 0x50010006, true},    {"AUTOCHECKBOX", "#128", 0x50010003, true},
        {"AUTORADIOBUTTON", "#128", 0x50010009, true}, {"CHECKBOX", "#128", 0x50010002, true},
        {"COMBOBOX", "#133", 0x50010001, false, 0x3},     {"CTEXT", "#130", 0x50000001, true},
        {"DEFPUSHBUTTON", "#128", 0x50010001, true}, {"EDITTEXT", "#129", 0x50810000, false},
        {"GROUPBOX", "#128", 0x50000007, true},      {"ICON", "#130", 0x50000003, true},
        {"LISTBOX", "#131", 0x50800000, false},      {"LTEXT", "#130", 0x50020000, true},
        {"PUSHBOX", "#128", 0x5001030A, true},       {"PUSHBUTTON", "#128", 0x50010000, true},
        {"RADIOBUTTON", "#128", 0x50010004, true},   {"RTEXT", "#130", 0x50020002, true},
        {"SCROLLBAR", "#132", 0x50000000, false},    {"STATE3", "#128", 0x50010005, true},
    };
    dialog_control c;
    bool generic = keyword.kind == token::word && equal_no_case(keyword.text, "CONTROL");
    const kind* found = nullptr;
    for (const kind& k : kinds)
      if (keyword.kind == token::word && equal_no_case(keyword.text, k.name)) found = &k;
    if (!generic && !found) in_.fail(keyword.line, "a control or END was expected, not '" + keyword.text + "'");
    // found is null for CONTROL, so generic has to be tested first here and again before the type
    // mask is used below.
    if (generic || found->has_text) {
      token text = in_.next();
      if (text.kind == token::string) c.text = text.text;
      else if (text.kind == token::word) c.text = std::to_string(number(text));  // an icon by number
      else in_.fail(text.line, "a control text was expected");
      expect_comma();
    }
    token id = in_.next();
    // IDC_STATIC is -1 and becomes 0xFFFF here, the value that dialog exempts from its check for
    // ids used twice.
    c.id = number(id) & 0xFFFF;
    expect_comma();
    if (generic) {
      token cls = in_.next();
      if (cls.kind != token::string && cls.kind != token::word) in_.fail(cls.line, "a class name was expected");
      c.class_name = class_of_word(cls.text);
      if (c.class_name.empty()) in_.fail(cls.line, "a class name was expected");
      expect_comma();
      // In a CONTROL line the style is required and stands before the coordinates; in keyword
      // lines it is optional and comes after them.
      c.style = style_expression(0x50000000);
      expect_comma();
    } else {
      c.class_name = found->class_name;
      c.style = found->style;
    }
    c.x = coordinate("x");
    expect_comma();
    c.y = coordinate("y");
    expect_comma();
    c.cx = coordinate("width");
    expect_comma();
    c.cy = coordinate("height");
    if (!generic && comma_next()) c.style = style_expression(c.style, found->type_mask);
    if (comma_next()) c.ex_style = style_expression(0);
    // Only the extended template has a field for a control's help id. In a plain dialog the comma
    // stays unread, and the next control line then fails on it.
    if (extended && comma_next()) c.help_id = style_term(in_.next());
    return c;
  }

  // Little-endian writers of the template.
  static void put16(std::vector<uint8_t>* out, uint32_t value) {
    out->push_back(static_cast<uint8_t>(value));
    out->push_back(static_cast<uint8_t>(value >> 8));
  }
  static void put32(std::vector<uint8_t>* out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
  }
  static void put_text(std::vector<uint8_t>* out, const std::string& text) {
    for (char16_t unit : to_utf16(text)) put16(out, unit);
    put16(out, 0);
  }
  // "#n" is written as the word 0xFFFF followed by the number, so "#129" gives the bytes FF FF 81
  // 00. Any other name is written as UTF-16 text with a closing zero.
  static void put_name(std::vector<uint8_t>* out, const std::string& name) {
    if (name.size() > 1 && name[0] == '#') {
      put16(out, 0xFFFF);
      put16(out, static_cast<uint32_t>(std::stoul(name.substr(1))));
    } else {
      put_text(out, name);
    }
  }
  // Pads by the length so far, which equals the offset from the start of the template. The vector
  // must therefore hold the template from its first byte and nothing else.
  static void align4(std::vector<uint8_t>* out) {
    while (out->size() % 4) out->push_back(0);
  }

  // Parses the header, the statements and all controls into locals first, and only then writes the
  // template. This order is needed because the style depends on the statements and the header
  // holds the number of controls.
  void dialog(const token& name, bool extended) {
    long x = coordinate("x");
    expect_comma();
    long y = coordinate("y");
    expect_comma();
    long cx = coordinate("width");
    expect_comma();
    long cy = coordinate("height");
    uint32_t help_id = 0;
    if (comma_next()) help_id = style_term(in_.next());
    uint32_t style = 0x80880000;  // WS_POPUP | WS_BORDER | WS_SYSMENU unless STYLE says otherwise
    uint32_t ex_style = 0;
    bool caption_seen = false;
    std::string caption, class_name, menu_name, face;
    long point_size = -1, weight = 400, italic = 0, charset = 1;
    for (;;) {
      token t = in_.next();
      if (t.kind == token::end) in_.fail(t.line, "BEGIN was expected");
      if ((t.kind == token::word && equal_no_case(t.text, "BEGIN")) || (t.kind == token::punct && t.text == "{")) break;
      if (t.kind != token::word) in_.fail(t.line, "a dialog statement or BEGIN was expected");
      if (equal_no_case(t.text, "STYLE")) {
        // Starts from 0, so a STYLE statement replaces the default style altogether, including its
        // border and system menu bits.
        style = style_expression(0);
      } else if (equal_no_case(t.text, "EXSTYLE")) {
        ex_style = style_expression(0);
      } else if (equal_no_case(t.text, "CAPTION")) {
        caption = quoted("caption");
        caption_seen = true;
      } else if (equal_no_case(t.text, "CLASS")) {
        class_name = quoted("class name");
      } else if (equal_no_case(t.text, "MENU")) {
        token m = in_.next();
        // A menu given by number becomes "#n", which put_name writes as an ordinal; a name defined
        // with #define is not resolved and stays text.
        menu_name = m.kind == token::word && std::isdigit(static_cast<unsigned char>(m.text[0]))
                        ? "#" + std::to_string(number(m))
                        : m.text;
      } else if (equal_no_case(t.text, "FONT")) {
        point_size = number(in_.next());
        expect_comma();
        face = quoted("typeface");
        if (comma_next()) weight = number(in_.next());
        if (comma_next()) italic = number(in_.next());
        if (comma_next()) charset = number(in_.next());
      } else if (equal_no_case(t.text, "LANGUAGE") || equal_no_case(t.text, "CHARACTERISTICS") ||
                 equal_no_case(t.text, "VERSION")) {
        // The values are read only to step over them and are not stored; they still have to be
        // numbers or defined names.
        number(in_.next());
        if (comma_next()) number(in_.next());
      } else {
        in_.fail(t.line, "unknown dialog statement '" + t.text + "'");
      }
    }
    // Added after the loop, so the result is the same whether CAPTION and FONT stand before or
    // after STYLE. An empty caption still counts as one.
    if (caption_seen) style |= 0x00C00000;  // WS_CAPTION
    if (point_size >= 0) style |= 0x40;     // DS_SETFONT

    std::vector<dialog_control> controls;
    std::map<long, int> id_lines;
    for (;;) {
      token t = in_.next();
      if (t.kind == token::end) in_.fail(t.line, "END was expected");
      if (at_end_word(t)) break;
      dialog_control c = control_line(t, extended);
      // Ids must be unique within the dialog, apart from 0xFFFF, which any number of static
      // controls may share.
      if (c.id != 0xFFFF && !id_lines.emplace(c.id, t.line).second)
        in_.fail(t.line, "control id " + std::to_string(c.id) + " is used twice (line " +
                             std::to_string(id_lines[c.id]) + ")");
      controls.push_back(std::move(c));
    }
    // The header has 16 bits for the count.
    if (controls.size() > 0xFFFF) in_.fail(name.line, "too many controls");
    for (const auto& existing : dialogs_)
      if (equal_no_case(existing.first, name.text.c_str()))
        in_.fail(name.line, "dialog '" + name.text + "' is defined twice");

    std::vector<uint8_t> out;
    // The two layouts order their fields differently: the extended one starts with version 1 and
    // the marker 0xFFFF, then help id, extended style and style, while the plain one starts with
    // style and extended style. The marker in the second word is how a reader tells them apart.
    if (extended) {
      put16(&out, 1);
      put16(&out, 0xFFFF);
      put32(&out, help_id);
      put32(&out, ex_style);
      put32(&out, style);
    } else {
      put32(&out, style);
      put32(&out, ex_style);
    }
    put16(&out, static_cast<uint32_t>(controls.size()));
    // Negative values are stored as 16-bit two's complement, so -1 becomes 0xFFFF.
    for (long v : {x, y, cx, cy}) put16(&out, static_cast<uint32_t>(v) & 0xFFFF);
    if (menu_name.empty()) put16(&out, 0); else put_name(&out, menu_name);
    put_text(&out, class_name);
    put_text(&out, caption);
    // These fields exist only when the font bit is set in the style, which was done above under
    // the same condition; the two must stay in step, or a reader would take the font for the first
    // control. Weight, italic and character set exist only in the extended layout.
    if (point_size >= 0) {
      put16(&out, static_cast<uint32_t>(point_size));
      if (extended) {
        put16(&out, static_cast<uint32_t>(weight));
        out.push_back(static_cast<uint8_t>(italic));
        out.push_back(static_cast<uint8_t>(charset));
      }
      put_text(&out, face);
    }
    for (const dialog_control& c : controls) {
      // Each control starts on a multiple of 4, and the gap before it depends on the length of the
      // texts preceding it. Nothing is padded after the last control.
      align4(&out);
      if (extended) {
        put32(&out, c.help_id);
        put32(&out, c.ex_style);
        put32(&out, c.style);
      } else {
        put32(&out, c.style);
        put32(&out, c.ex_style);
      }
      for (long v : {c.x, c.y, c.cx, c.cy}) put16(&out, static_cast<uint32_t>(v) & 0xFFFF);
      // The id is 32 bits wide in the extended layout and 16 in the plain one.
      if (extended) put32(&out, static_cast<uint32_t>(c.id)); else put16(&out, static_cast<uint32_t>(c.id));
      put_name(&out, c.class_name);
      put_text(&out, c.text);
      put16(&out, 0);  // no creation data
    }
    // A number names the dialog as MAKEINTRESOURCE finds it.
    bool numbered = name.kind == token::word && name.text.find_first_not_of("0123456789") == std::string::npos;
    dialogs_.emplace_back(numbered ? "#" + std::to_string(std::stol(name.text)) : name.text, std::move(out));
  }

  scanner& in_;
  // Pairs of name and finished template, in text order. The position is also the number in the
  // generated array names, so the loops of emit must walk the same unchanged container.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> dialogs_;
  // The usual button ids are known without any header, since #include lines are not followed.
  std::map<std::string, std::string> defines_ = {
      {"IDOK", "1"}, {"IDCANCEL", "2"}, {"IDABORT", "3"}, {"IDRETRY", "4"}, {"IDIGNORE", "5"}, {"IDYES", "6"},
      {"IDNO", "7"}, {"IDCLOSE", "8"}, {"IDHELP", "9"}, {"IDTRYAGAIN", "10"}, {"IDCONTINUE", "11"},
      {"IDC_STATIC", "-1"}};
  std::vector<std::pair<std::string, std::vector<uint16_t>>> menus_;
  std::vector<std::pair<std::string, std::vector<accelerator_entry>>> accelerators_;
  // Sorted by id, as the binary search in the generated code requires, and shared by all string
  // tables.
  std::map<int, std::string> strings_;
  // One checked bitmap or icon file: the name it is registered under, the path it was opened with,
  // which depfile lists, and its bytes unchanged.
  struct image_file {
    std::string name;
    std::string path;
    bool icon;
    std::vector<uint8_t> bytes;
  };
  std::vector<image_file> images_;
};

}  // namespace

int main(int argc, char** argv) {
  // With four arguments the plain form and the dump form have the same count, so the first
  // argument decides.
  bool dump = argc == 4 && std::string(argv[1]) == "--dialogs";
  // After the shift the input is argv[1] and the output argv[2] in both forms. argc is not
  // adjusted, so from here on the dump form must not touch argv[3].
  if (dump) ++argv;
  if (!dump && argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: %s INPUT.rc OUTPUT.cpp FUNCTION [DEPFILE]\n       %s --dialogs INPUT.rc OUTPUT\n",
                 argv[0], argv[0]);
    return 2;
  }
  std::ifstream input(argv[1], std::ios::binary);
  if (!input) {
    std::fprintf(stderr, "%s: error: cannot be read\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << input.rdbuf();
  std::string source = argv[1];
  // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole name is kept. Only
  // this base name goes into the generated source, while the scanner gets the full path to find
  // image files.
  std::string base = source.substr(source.find_last_of('/') + 1);
  try {
    scanner in(text.str(), source);
    compiler rc(in);
    // The whole input is parsed before the output is opened, so no partly written source can
    // result from an error in the text.
    rc.run();
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    output << (dump ? rc.dialog_dump() : rc.emit(argv[3], base));
    if (!output) {
      std::fprintf(stderr, "%s: error: cannot be written\n", argv[2]);
      return 1;
    }
    if (!dump && argc == 5) {
      std::ofstream dependencies(argv[4], std::ios::binary | std::ios::trunc);
      dependencies << rc.depfile(argv[2], source);
    }
  } catch (const failure& f) {
    std::fprintf(stderr, "%s\n", f.text.c_str());
    // Also removes an output left by an earlier run, so that the build cannot take it for a
    // current one after a failure.
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
