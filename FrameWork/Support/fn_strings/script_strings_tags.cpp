// Parameter string, tag, entity and quoted-string functions of group 4:
// "name: value" items, "name=value" pairs, SGML/XML tags, character
// entities, quoted strings and file names in quotes.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/script_strings.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_char_class.h"

namespace {

// A result longer than this is not cut: the function returns an empty text and sets the last
// error.
constexpr size_t VALUE_LIMIT = 4095;  // 4,096-byte result buffers
constexpr size_t QUOTED_LIMIT = 1048574;
// Serves twice: as the default limit of get_tag_attributes and as the hard stop in tag_attributes,
// so a script that passes a larger limit still gets no more entries than this.
constexpr int ATTRIBUTE_ENTRIES = 1024;

// The cast matters for bytes from 0x80 up: where char is signed they would reach the class test as
// negative numbers.
bool is_tag_white(char c) { return xString::is_word_space(static_cast<unsigned char>(c)); }
// For the name before an '=': a form feed at its end is kept as part of the name.
bool is_tag_white_less_ff(char c) { return c != '\f' && is_tag_white(c); }
bool is_line_end(char c) { return c == '\r' || c == '\n'; }

// Works on its own copy, so the caller's string is unchanged. A text of nothing but white space
// becomes empty.
std::string trim_end(std::string text, bool (*white)(char) = is_tag_white) {
  while (!text.empty() && white(text.back())) text.pop_back();
  return text;
}

// Returns text.size() when only white space is left, so a caller has to test the position before
// it indexes with it.
size_t skip_white(const std::string& text, size_t p) {
  while (p < text.size() && is_tag_white(text[p])) ++p;
  return p;
}

// The first item of a parameter string: the line after leading white space
// split at its ':' (false when the line has none).
bool first_item(const std::string& text, std::string* name, std::string* value) {
  // "Color: red" followed by a line end and "Size: 4" gives the name "Color" and the value "red";
  // the second line is not looked at.
  size_t start = skip_white(text, 0);
  size_t end = start;
  while (end < text.size() && !is_line_end(text[end])) ++end;
  std::string line = text.substr(start, end - start);
  size_t colon = line.find(':');
  // Without a ':' the whole line becomes the name, with white space at its end kept, and the value
  // is emptied so that nothing old stays in it.
  if (colon == std::string::npos) {
    *name = line;
    value->clear();
    return false;
  }
  *name = trim_end(line.substr(0, colon));
  size_t v = colon + 1;
  while (v < line.size() && (line[v] == ' ' || line[v] == '\t')) ++v;
  *value = trim_end(line.substr(v));
  return true;
}

// The element name of a tag (empty and false when the text is no tag).
bool tag_element(const std::string& tag, bool keep_prefix, std::string* name) {
  // White space is accepted both before the '<' and between it and the name.
  size_t p = skip_white(tag, 0);
  if (p >= tag.size() || tag[p] != '<') return false;
  p = skip_white(tag, p + 1);
  name->clear();
  // A comment has no element name, so its opening mark stands in for one; what follows the mark is
  // not read.
  if (tag.compare(p, 3, "!--") == 0) {
    *name = "!--";
    return true;
  }
  // The start is remembered because a '/' there belongs to the name, while a later one ends it:
  // "</p>" gives "/p" and "<br/>" gives "br".
  for (size_t first = p; p < tag.size(); ++p) {
    char c = tag[p];
    if (is_tag_white(c) || c == '>' || (c == '/' && p > first)) break;
    // Drops what was collected so far as the prefix but keeps the slash of an end tag. "</x:p>"
    // has "/x" at the colon, is cut back to "/", and ends as "/p"; with several colons the part
    // after the last one remains.
    if (c == ':' && !keep_prefix) {
      *name = (!name->empty() && (*name)[0] == '/') ? "/" : "";
      continue;
    }
    name->push_back(c);
  }
  // A '<' is enough to count as a tag: "<>" gives true with an empty name.
  return true;
}

// has_value tells an attribute without '=' from one with an empty value; the script gets a null
// value for the first and an empty text for the second.
struct attribute_s {
  std::string name;
  std::string value;
  bool has_value;
};

// The attributes of a tag: 0, ERROR_EOD for no tag, or ERROR_SYNTAX ORed
// with the position of an attribute without "=" that is not the last.
int tag_attributes(const std::string& tag, std::vector<attribute_s>* out) {
  size_t p = skip_white(tag, 0);
  if (p >= tag.size() || tag[p] != '<') return ERROR_EOD;
  // A comment is a valid tag without attributes, so nothing is added and no error is reported.
  if (tag.compare(p, 4, "<!--") == 0) return 0;
  ++p;
  while (p < tag.size() && !is_tag_white(tag[p]) && tag[p] != '>' && !(tag[p] == '/' && p > 1)) ++p;
  // An attribute without '=' is stored at once and becomes an error only when another attribute
  // follows. "<input checked>" passes, while in "<input checked name=a>" the next round finds more
  // text and returns ERROR_SYNTAX ORed with 7, the position of "checked".
  bool bare_before = false;
  size_t bare_at = 0;
  while (out->size() < static_cast<size_t>(ATTRIBUTE_ENTRIES)) {
    p = skip_white(tag, p);
    if (p >= tag.size() || tag[p] == '>' || tag[p] == '/') break;
    if (bare_before) return ERROR_SYNTAX | static_cast<int>(bare_at);
    attribute_s a{};
    size_t start = p;
    while (p < tag.size() && !is_tag_white(tag[p]) && tag[p] != '=' && tag[p] != '>' && tag[p] != '/') ++p;
    a.name = tag.substr(start, p - start);
    // Looks past white space for the '=' without moving p, so "a = 1" is read as a pair; if no '='
    // is there, p still stands at the end of the name.
    size_t after = skip_white(tag, p);
    if (after < tag.size() && tag[after] == '=') {
      p = skip_white(tag, after + 1);
      a.has_value = true;
      // A quoted value runs to the next quote of the same kind, so it may hold white space, '>',
      // '/' and the other quote character.
      if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
        char quote = tag[p++];
        size_t close = tag.find(quote, p);
        // Without a closing quote the value takes the rest of the text, and p lands on the end,
        // which stops the loop in the next round.
        if (close == std::string::npos) close = tag.size();
        a.value = tag.substr(p, close - p);
        p = close < tag.size() ? close + 1 : close;
      } else {
        start = p;
        while (p < tag.size() && !is_tag_white(tag[p]) && tag[p] != '/' && tag[p] != '>') ++p;
        a.value = tag.substr(start, p - start);
      }
    } else {
      bare_before = true;
      bare_at = start;
    }
    // A stray '=' with no name before it ends the scan. The attributes read so far are kept and
    // the result is still 0.
    if (a.name.empty()) break;
    out->push_back(a);
  }
  return 0;
}

// A key name of cluster text: 1 to 79 characters, no control character,
// no white space at either end.
bool is_key_name(const std::string& name) {
  // The empty test has to come first, because front() and back() are undefined on an empty string.
  if (name.empty() || name.size() > 79 || is_tag_white(name.front()) || is_tag_white(name.back())) return false;
  // Compared as unsigned, so bytes from 0x80 up pass; as signed values they would fall below 0x20
  // and be refused like control characters.
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

}  // namespace

// ---- Parameter strings ----

int script::get_parameter(sp_call_s* call) {
  int n = 0, error = 0;
  const char* source = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  // A third argument replaces the ";" rather than adding to it. Line ends close a value whatever
  // the delimiters are.
  std::string text(source), wanted, delimiters = ";";
  int result = string_copied(call, &n, 255, &wanted);
  if (result < 0) return result;
  if (!is_last_parameter(call, n) && (result = string_copied(call, &n, 127, &delimiters)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  auto delimiter = [&](char c) { return delimiters.find(c) != std::string::npos && c != 0; };
  // Walks the items in order and returns the first whose name matches exactly, case included. For
  // "B" in "A: 1; B: 2" the first round reads "A" and stops its value at ';', the names differ,
  // and the second round skips the ';' and the blank and finds "2".
  size_t p = 0;
  while (p < text.size()) {
    while (p < text.size() && (is_tag_white(text[p]) || delimiter(text[p]))) ++p;
    size_t start = p;
    while (p < text.size() && text[p] != ':' && !is_line_end(text[p])) ++p;
    // A line that ends before a ':' is no item; the next round passes the line end as leading
    // white space.
    if (p >= text.size() || text[p] != ':') continue;
    std::string name = trim_end(text.substr(start, p - start));
    ++p;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    start = p;
    while (p < text.size() && !is_line_end(text[p]) && !delimiter(text[p])) ++p;
    // The value has been passed already, so the next round starts behind it and a ':' inside a
    // value is not mistaken for a new item.
    if (name != wanted) continue;
    std::string value = trim_end(text.substr(start, p - start));
    // A value over the limit ends the search and is reported like a missing name, by ERROR_EOD and
    // an empty text.
    if (value.size() > VALUE_LIMIT) break;
    return set_return_text(call, value);
  }
  // The last error tells a missing name from an item whose value is empty, since both return an
  // empty text.
  set_last_error(ERROR_EOD);
  return set_return_text(call, "");
}

// GetParameterName and GetParameterValue: the first line's item.
int script::first_parameter_item(sp_call_s* call, bool value) {
  int n = 0, error = 0;
  const char* source = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  std::string text(source), name, item_value;
  if (text.empty()) {
    set_last_error(ERROR_EOD);
    return set_return_text(call, "");
  }
  // The result is not needed: for a line without ':' the name function returns the whole line and
  // the value function an empty text.
  first_item(text, &name, &item_value);
  // Both parts are measured whichever one is wanted, so an overlong value also makes the name
  // function fail.
  if (name.size() > VALUE_LIMIT || item_value.size() > VALUE_LIMIT) {
    set_last_error(ERROR_OVERFLOW);
    return set_return_text(call, "");
  }
  return set_return_text(call, value ? item_value : name);
}

int script::get_parameter_name(sp_call_s* call) { return first_parameter_item(call, false); }
int script::get_parameter_value(sp_call_s* call) { return first_parameter_item(call, true); }

int script::get_parameter_equal_name(sp_call_s* call) {
  int n = 0, error = 0;
  const char* source = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  std::string text(source);
  // The limit applies to the whole text here, not just to the name that is returned.
  if (text.size() > VALUE_LIMIT) {
    set_last_error(ERROR_OVERFLOW);
    return set_return_text(call, "");
  }
  size_t equals = text.find('=');
  if (equals == std::string::npos) {
    set_last_error(ERROR_EOD);
    return set_return_text(call, "");
  }
  size_t start = skip_white(text, 0);
  // When only white space stands before the '=', start equals the position of the '=' and the name
  // is empty. "  width = 20" gives "width".
  std::string name = start < equals ? text.substr(start, equals - start) : "";
  return set_return_text(call, trim_end(name, is_tag_white_less_ff));
}

int script::get_parameter_equal_value(sp_call_s* call) {
  int n = 0, error = 0;
  const char* source = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  std::string text(source), value;
  size_t equals = text.find('=');
  // A text without '=' is taken as the value as it stands, and no error is set.
  if (equals == std::string::npos) {
    value = text;
  } else if (equals + 1 < text.size() && text[equals + 1] == '"') {
    // White space at the end has to go first, or the closing quote would not be the last
    // character. For a="x y" with blanks behind it, the text after the opening quote is trimmed to
    // x y" and then loses the quote. Quotes further inside stay.
    value = trim_end(text.substr(equals + 2));
    if (!value.empty() && value.back() == '"') value.pop_back();
  } else {
    // An unquoted value is not trimmed: blanks after the '=' and at the end are returned with it.
    value = text.substr(equals + 1);
  }
  if (value.size() > VALUE_LIMIT) {
    set_last_error(ERROR_OVERFLOW);
    return set_return_text(call, "");
  }
  return set_return_text(call, value);
}

// ---- Tags ----

int script::get_qname_parts(sp_call_s* call) {
  int n = 0, error = 0;
  const char* source = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  // The slash of an end tag is dropped, so "/x:p" and "x:p" give the same parts.
  std::string name(source[0] == '/' ? source + 1 : source), prefix, local = name;
  // Splits at the last colon: "a:b:c" has the prefix "a:b" and the local part "c".
  size_t colon = name.rfind(':');
  if (colon != std::string::npos) {
    prefix = name.substr(0, colon);
    local = name.substr(colon + 1);
  }
  // The low bits name the part that is too long: none for a name without a prefix, 1 for the
  // prefix, 2 for the local part. The prefix may have at most NAME_LIMIT - 1 characters, the local
  // part NAME_LIMIT.
  int failure = 0;
  if (colon == std::string::npos && local.size() >= sl_strings::NAME_LIMIT + 1)
    failure = ERROR_OVERFLOW;
  else if (prefix.size() >= sl_strings::NAME_LIMIT)
    failure = ERROR_OVERFLOW | 1;
  else if (local.size() >= sl_strings::NAME_LIMIT + 1)
    failure = ERROR_OVERFLOW | 2;
  if (failure < 0) {
    set_last_error(failure);
    return set_empty_cluster(call);
  }
  // The prefix is returned even when it is empty, so a script finds both keys after a success.
  if ((result = set_return_cluster_pair(call, "Prefix", prefix.c_str(), 0)) < 0) return result;
  return set_return_cluster_pair(call, "LocalPart", local.c_str(), 0);
}

int script::get_tag_element(sp_call_s* call) {
  int n = 0, error = 0, keep_prefix = 0;
  const char* source = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = get_optional_parameter(call, &n, &keep_prefix);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  std::string name;
  if (!tag_element(source, keep_prefix != 0, &name)) {
    set_last_error(ERROR_EOD);
    return set_return_text(call, "");
  }
  if (name.size() > sl_strings::NAME_LIMIT) {
    set_last_error(ERROR_OVERFLOW);
    return set_return_text(call, "");
  }
  return set_return_text(call, name);
}

int script::get_tag_attributes(sp_call_s* call) {
  int n = 0, error = 0, lower = 0, limit = ATTRIBUTE_ENTRIES;
  const char* source = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = get_optional_parameter(call, &n, &lower);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &limit)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  std::vector<attribute_s> attributes;
  result = tag_attributes(source, &attributes);
  if (result < 0) {
    // For a syntax error this code also carries the position of the attribute at fault; attributes
    // collected before it are not returned.
    set_last_error(result);
    return set_empty_cluster(call);
  }
  // Has to happen before the names are indexed below, so that "ID" and "id" count as the same
  // name.
  if (lower)
    for (attribute_s& a : attributes)
      for (char& c : a.name) c = static_cast<char>(xString::ansi_lower(static_cast<unsigned char>(c)));
  // The last occurrence of a name is the one returned.
  std::map<std::string, size_t> last;
  // Later indexes overwrite earlier ones. For the names x, y, x the map holds x=2 and y=1, so the
  // loop below skips entry 0 and returns y and then the second x.
  for (size_t i = 0; i < attributes.size(); ++i) last[attributes[i].name] = i;
  int skipped = 0, returned = 0;
  size_t walked = 0;
  // The limit counts attributes looked at, skipped ones included; a negative limit acts as 0.
  for (; walked < attributes.size() && walked < static_cast<size_t>(limit < 0 ? 0 : limit); ++walked) {
    const attribute_s& a = attributes[walked];
    if (!is_key_name(a.name) || last[a.name] != walked) {
      ++skipped;
      continue;
    }
    result = set_return_cluster_pair(call, a.name.c_str(), a.has_value ? a.value.c_str() : nullptr, 0);
    if (result < 0) return result;
    ++returned;
  }
  // Reaching the limit exactly is reported too, and this report takes the place of the one about
  // skipped names. A limit of 0 returns an empty cluster without an error.
  if (limit >= 0 && attributes.size() >= static_cast<size_t>(limit) && limit > 0) {
    set_last_error(ERROR_OVERFLOW);
    set_last_error("Hit attribute/property limit %d", limit);
  } else if (skipped > 0) {
    set_last_error(ERROR_SYNTAX);
    set_last_error("%d invalid or duplicate attribute/property name(s)", skipped);
  }
  // The pairs were added one by one above; if none was, an empty cluster is set so that the result
  // is still a cluster.
  return returned == 0 ? set_empty_cluster(call) : 0;
}

// ---- Quoted strings and file names ----

int script::get_string_from_quotes(sp_call_s* call) {
  int n = 0, error = 0, mode = 0;
  const char* source = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = get_optional_parameter(call, &n, &mode);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  std::string text(source);
  size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  bool quoted = p < text.size() && text[p] == '"';
  // In mode 0 an unquoted text is returned to its end, inner blanks included, and no position is
  // reported. In other modes only the part up to the next blank is taken.
  if (!quoted && mode == 0) {
    std::string rest = trim_end(text.substr(p));
    if (rest.size() > VALUE_LIMIT) {
      set_last_error(ERROR_OVERFLOW);
      return set_return_text(call, "");
    }
    return set_return_text(call, rest);
  }
  std::string name;
  if (quoted) {
    // The next quote closes the name; a backslash has no special meaning here.
    size_t close = text.find('"', p + 1);
    if (close == std::string::npos) {
      set_last_error(ERROR_OVERFLOW);
      return set_return_text(call, "");
    }
    name = text.substr(p + 1, close - p - 1);
    p = close + 1;
  } else {
    size_t end = text.find(' ', p);
    if (end == std::string::npos) end = text.size();
    name = text.substr(p, end - p);
    p = end;
  }
  if (name.size() > VALUE_LIMIT - 1) {
    set_last_error(ERROR_OVERFLOW);
    return set_return_text(call, "");
  }
  while (p < text.size() && text[p] == ' ') ++p;
  // On success the last error holds the position of the next item, so a script can continue from
  // there: "a b.txt" in quotes, then a blank and more text, gives 10.
  set_last_error(static_cast<int>(p));
  return set_return_text(call, name);
}

int script::quoted_string_to_string(sp_call_s* call) {
  int n = 0, error = 0;
  const char* source = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  std::string text(source);
  // A text that does not start with a quote is returned unchanged, with its length as the last
  // error.
  if (text.empty() || text[0] != '"') {
    if (text.size() > QUOTED_LIMIT) {
      set_last_error(ERROR_OVERFLOW);
      return set_return_text(call, "");
    }
    set_last_error(static_cast<int>(text.size()));
    return set_return_text(call, text);
  }
  std::string out;
  bool closed = false;
  for (size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
      out.push_back(text[++i]);
    } else if (c == '"' && i + 1 == text.size()) {
      closed = true;
    } else {
      out.push_back(c);
    }
  }
  if (out.size() > QUOTED_LIMIT) {
    set_last_error(ERROR_OVERFLOW);
    return set_return_text(call, "");
  }
  // The text is returned even without a closing quote, and the length is then ORed with
  // ERROR_SYNTAX. The input "a\" gives the two characters a" and ERROR_SYNTAX ORed with 2.
  set_last_error(closed ? static_cast<int>(out.size()) : ERROR_SYNTAX | static_cast<int>(out.size()));
  return set_return_text(call, out);
}

int script::string_to_quoted_string(sp_call_s* call) {
  int n = 0, error = 0;
  const char* source = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  std::string out = "\"";
  for (const char* p = source; *p; ++p) {
    // Keeps room for the three characters that can still come: a backslash, the character and the
    // closing quote. On overflow the part built so far is returned without a closing quote.
    if (out.size() + 3 >= QUOTED_LIMIT) {
      set_last_error(ERROR_OVERFLOW);
      return set_return_text(call, out);
    }
    if (*p == '"' || *p == '\\') out.push_back('\\');
    out.push_back(*p);
  }
  out.push_back('"');
  // The length includes both outer quotes and the added backslashes: a"b becomes "a\"b" and
  // reports 6.
  set_last_error(static_cast<int>(out.size()));
  return set_return_text(call, out);
}

// ---- Character entities ----

int script::character_entity_to_value(sp_call_s* call) {
  int n = 0, xml_only = 0;
  std::string entity;
  int result = string_copied(call, &n, 255, &entity);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &xml_only)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  uint32_t code = 0;
  int length = 0;
  result = character_entities::entity_to_dchar(entity.c_str(), &code, xml_only, &length);
  if (result < 0) {
    // The error code goes to the last error and is also the return value, where it appears as a
    // large unsigned number.
    set_last_error(result);
    return set_return_value(call, static_cast<uint32_t>(result));
  }
  return set_return_value(call, static_cast<uint32_t>(result));
}

int script::value_to_character_entity(sp_call_s* call) {
  int n = 0, value = 0, flags = 0;
  // This overload reads one argument of the call; it is not the script function of the same name
  // above.
  int result = get_parameter(call, &n, &value);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &flags)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  char out[character_entities::CE_MAX_ENTITY_SIZE + 16] = "";
  character_entities::value_to_entity(static_cast<uint32_t>(value), out, static_cast<uint32_t>(flags));
  return set_return_value(call, out);
}
