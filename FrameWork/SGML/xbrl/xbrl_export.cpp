// The model written out as XML: contexts, units, facts, the schema
// reference, the concepts of one prefix, one label link, and the hidden
// block an Inline XBRL document keeps in its header. Values and attributes
// are escaped as character data; nil is written as xsi:nil and languages as
// xml:lang, as XBRL instances and linkbases declare them.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "FrameWork/SGML/ixbrl/ixbrl_formats.h"
#include "FrameWork/SGML/xbrl/xbrl_export.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_text.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/strings/xstring_sgml_tag.h"

namespace {

// The same flags serve attribute values and element content. Quote escaping matters for the
// attributes: write_tag puts each value between double quotes, so an unescaped quote inside a
// value would end the attribute early.
constexpr int PCDATA = xStringPool::PCDATA_ESCAPE_QUOTES | xStringPool::PCDATA_KEEP_8_BIT;

// Null and empty count as the same thing. The writers use this both to leave out optional
// attributes and to find the end of the member and measure arrays, which stop at the first empty
// entry.
bool set(const char* text) { return text != nullptr && text[0] != 0; }

// Only null is replaced, through the pointer, in the request itself. An empty string stays as the
// caller's choice, and write_tag then writes the element without a prefix or colon, such as
// <context>.
const char* prefix_or(const char** field, const char* fallback) {
  if (*field == nullptr) *field = fallback;
  return *field;
}

// Writes the tag a writer holds: "<", "/" for an end tag, the prefix and
// the element, the attributes with their values as character data, "/"
// for an empty element, ">". Text stays UTF-8; markup characters and
// quotes are escaped.
int write_tag(const xString::sgml_writer_s& w, xStringPool* out, int spaces, bool line_end) {
  // Tested before anything is appended, so a tag whose names or values did not fit the writer's
  // buffer leaves no partial text in the output.
  if (w.overflow) return ERROR_OVERFLOW;
  const char* element = w.element ? w.element : "";
  int result;
  if (spaces > 0 && (result = out->append_pad(spaces)) < 0) return result;
  std::string tag = "<";
  if (set(w.prefix)) {
    // tags::close passes the end tag's name with the slash in front, but the slash has to come
    // before the prefix. "/context" with the prefix "xbrli" becomes "</xbrli:context>". Without a
    // prefix the slash simply stays part of the element name.
    if (element[0] == '/') {
      tag += '/';
      ++element;
    }
    tag += w.prefix;
    tag += ':';
  }
  tag += element;
  if ((result = out->append_string(tag.c_str())) < 0) return result;
  // Each entry is a name and value pair, and a null name ends the list before count does. An empty
  // value is still written as name="", so leaving an attribute out is up to the caller.
  for (int i = 0; w.attributes && i < w.count && w.attributes[i][0]; ++i) {
    const std::string name = std::string(" ") + w.attributes[i][0] + "=\"";
    if ((result = out->append_string(name.c_str())) < 0) return result;
    if (set(w.attributes[i][1]) && (result = out->append_string_as_pcdata(w.attributes[i][1], -1, nullptr, PCDATA)) < 0)
      return result;
    if ((result = out->append_string("\"")) < 0) return result;
  }
  if ((result = out->append_string(w.empty ? "/>" : ">")) < 0) return result;
  return line_end ? out->append_string_line_ending() : 0;
}

// One tag at a time: the string library's tag writer collects the names
// and values (copies in the request's name buffer, or a buffer of its own).
class tags {
 public:
  // The writer may point into this object's own_ buffer, so the object must not be copied or moved
  // while in use. The export methods each keep one as a local.
  explicit tags(xm_export_s* request) : r_(request) {
    // Nested writers of one request share name_buffer: ixbrl_export_hidden_code calls other
    // exports while its own tags object is alive. That works because each tag is written out
    // before the next writer starts one. Do not call another export between start and write.
    w_.pool = request->name_buffer ? request->name_buffer : own_;
    w_.pool_size = request->name_buffer ? static_cast<int>(request->name_buffer_size) : static_cast<int>(sizeof own_);
  }
  int start(const char* prefix, const char* element, bool empty_element = false) {
    // Starting a tag drops the one before it, so write has to come first. The prefix is kept as a
    // pointer, not copied, and must stay valid until the tag is written.
    const int result = xString::sgml_reset(&w_, element);
    w_.prefix = prefix;
    w_.empty = empty_element ? 1 : 0;
    return result;
  }
  int attribute(const char* name, const char* value, const char* prefix = nullptr) {
    // A null value is stored as an empty one, so a required attribute still appears in the tag.
    const int result = xString::sgml_add_attribute(&w_, name, value ? value : "", prefix);
    // Every failure is reported as ERROR_OVERFLOW, whatever code the string library gave. The fact
    // writers compare with exactly this code to add the index of the fact.
    return result < 0 || w_.overflow ? ERROR_OVERFLOW : 0;
  }
  // The tag at `spaces`, a line ending after it unless content follows.
  int write(int spaces, bool line_end) { return write_tag(w_, r_->output, spaces, line_end); }
  int content(const char* text) { return set(text) ? r_->output->append_string_as_pcdata(text, -1, nullptr, PCDATA) : 0; }
  // <p:e>text</p:e> on one line.
  int inline_element(const char* prefix, const char* element, const char* text, int spaces) {
    int result;
    // No line ending follows the start tag and the end tag gets no padding, because white space
    // added there would become part of the element's value.
    if ((result = start(prefix, element)) < 0 || (result = write(spaces, false)) < 0 || (result = content(text)) < 0)
      return result;
    return close(prefix, element, 0, true);
  }
  int open(const char* prefix, const char* element, int spaces) {
    const int result = start(prefix, element);
    return result < 0 ? result : write(spaces, true);
  }
  int close(const char* prefix, const char* element, int spaces, bool line_end = true) {
    // The slash goes in front of the bare element name and write_tag moves it before the prefix.
    // The string lives until write has returned, so the name is valid for the whole tag.
    const std::string end = std::string("/") + element;
    const int result = start(prefix, end.c_str());
    return result < 0 ? result : write(spaces, line_end);
  }
  // A writer for callers that fill the attributes themselves.
  xString::sgml_writer_s* writer() { return &w_; }

 private:
  xm_export_s* r_;
  // Used when the request brings no name_buffer. Its size then limits the names and values of a
  // single tag, not of the whole export, since each start resets the writer.
  char own_[4096];
  xString::sgml_writer_s w_{};
};

// A precision or decimals word as its attribute text; empty when left out.
std::string precision_text(int32_t word) {
  // Both words yield an empty text, which the caller takes as a reason to write no attribute at
  // all.
  if (word == -1 || word == -4) return "";
  if (word == XM_PVALUE_INF) return "INF";
  char out[64] = "";
  xString::pvalue_to_string(static_cast<uint32_t>(word), out);
  return out;
}

const char* format_name(int32_t code) {
  // The range is tested while the code is still signed. The transform words 0 and below therefore
  // give null, and no format attribute, instead of turning into large unsigned codes.
  if (code < 1 || code > IX_FORMAT_COUNT) return nullptr;
  const char* name = ixbrl_formats::code_to_name(static_cast<uint32_t>(code));
  return set(name) ? name : nullptr;
}

// Leaves the calling method on a negative result; zero and positive results, such as the counts
// some exports return, go on. The do/while makes it one statement, so it can follow an if without
// braces. Text appended before a failure stays in the output.
#define TRY(call)                      \
  do {                                 \
    const int result_ = (call);        \
    if (result_ < 0) return result_;   \
  } while (0)

}  // namespace

// Returns the number of contexts, or a negative code. Indentation inside a context grows by a
// fixed two spaces from the request's indent; indent_step is not used here.
int xbrl_model::xml_export_contexts(xm_export_s* r) {
  if (r == nullptr || r->output == nullptr) return ERROR_PARAMETER;
  const char* p = prefix_or(&r->instance_prefix, "xbrli");
  const char* dp = prefix_or(&r->dimension_prefix, "xbrldi");
  const int at = r->indent;
  tags t(r);
  for (int i = 0; i < contexts.count(); ++i) {
    xm_context_p_s c{};
    TRY(get_context(i, &c));
    TRY(t.start(p, "context"));
    TRY(t.attribute("id", c.id));
    TRY(t.write(at, true));
    TRY(t.open(p, "entity", at + 2));
    // Either part is enough for an identifier. With an entity but no scheme the attribute is left
    // out, and with a scheme but no entity the element is empty.
    if (set(c.entity) || set(c.scheme)) {
      TRY(t.start(p, "identifier"));
      if (set(c.scheme)) TRY(t.attribute("scheme", c.scheme));
      TRY(t.write(at + 4, false));
      TRY(t.content(c.entity));
      TRY(t.close(p, "identifier", 0));
    }
    // Members are packed from index 0, so an empty first dimension means there are none and no
    // segment is written.
    if (set(c.dimension[0])) {
      TRY(t.open(p, "segment", at + 4));
      for (int m = 0; m < XM_CONTEXT_MAX_MEMBERS && set(c.dimension[m]); ++m) {
        const bool typed = (c.member_flags[m] & XM_MEMBER_TYPED) != 0;
        TRY(t.start(dp, typed ? "typedMember" : "explicitMember"));
        TRY(t.attribute("dimension", c.dimension[m]));
        TRY(t.write(at + 6, false));
        // A typed member wraps its value in the domain element, an explicit one holds the value
        // directly. The domain goes in with a null prefix, so its text is the whole tag name:
        // domain "a:b" with value "5" gives <a:b>5</a:b> inside typedMember.
        if (typed) {
          TRY(t.start(nullptr, c.domain[m]));
          TRY(t.write(0, false));
          TRY(t.content(c.value[m]));
          TRY(t.close(nullptr, c.domain[m], 0, false));
        } else {
          TRY(t.content(c.value[m]));
        }
        TRY(t.close(dp, typed ? "typedMember" : "explicitMember", 0));
      }
      TRY(t.close(p, "segment", at + 4));
    }
    TRY(t.close(p, "entity", at + 2));
    TRY(t.open(p, "period", at + 2));
    // Has to come before the test of date_a alone, or the word would be written as an instant.
    // After it, a set date_b means a start and end pair, and date_a alone an instant. With neither
    // date the period element stays empty.
    if (xm_text::equal_nc(c.date_a, "forever") && !set(c.date_b)) {
      TRY(t.start(p, "forever"));
      TRY(t.write(at + 4, false));
      TRY(t.close(p, "forever", 0));
    } else if (set(c.date_b)) {
      TRY(t.inline_element(p, "startDate", c.date_a, at + 4));
      TRY(t.inline_element(p, "endDate", c.date_b, at + 4));
    } else if (set(c.date_a)) {
      TRY(t.inline_element(p, "instant", c.date_a, at + 4));
    }
    TRY(t.close(p, "period", at + 2));
    TRY(t.close(p, "context", at));
  }
  return contexts.count();
}

int xbrl_model::xml_export_units(xm_export_s* r) {
  if (r == nullptr || r->output == nullptr) return ERROR_PARAMETER;
  const char* p = prefix_or(&r->instance_prefix, "xbrli");
  const int at = r->indent;
  tags t(r);
  for (int i = 0; i < units.count(); ++i) {
    xm_unit_p_s u{};
    TRY(get_unit(i, &u));
    TRY(t.start(p, "unit"));
    TRY(t.attribute("id", u.id));
    TRY(t.write(at, true));
    // Plain measures come one after another up to the first empty entry. The divide block below
    // depends on the numerator alone and then writes both sides.
    for (int m = 0; m < XM_UNIT_MAX_MEASURES && set(u.measure[m]); ++m)
      TRY(t.inline_element(p, "measure", u.measure[m], at + 2));
    if (set(u.divide_numerator)) {
      TRY(t.open(p, "divide", at + 2));
      TRY(t.open(p, "unitNumerator", at + 4));
      TRY(t.inline_element(p, "measure", u.divide_numerator, at + 6));
      TRY(t.close(p, "unitNumerator", at + 4));
      TRY(t.open(p, "unitDenominator", at + 4));
      TRY(t.inline_element(p, "measure", u.divide_denominator, at + 6));
      TRY(t.close(p, "unitDenominator", at + 4));
      TRY(t.close(p, "divide", at + 2));
    }
    TRY(t.close(p, "unit", at));
  }
  return 0;
}

int xbrl_model::xml_export_facts(xm_export_s* r) {
  if (r == nullptr || r->output == nullptr) return ERROR_PARAMETER;
  // Taken as it is, with no default stored: null leaves f.element as the whole tag name. The
  // hidden block writers store "ix" in this field, so facts exported later with the same request
  // would carry that prefix.
  const char* p = r->inline_prefix;
  const int at = r->indent;
  tags t(r);
  for (int i = 0; i < facts.count(); ++i) {
    xm_fact_p_s f{};
    TRY(get_fact(i, &f));
    // Adds the index of the fact to an overflow so that the caller can find it: fact 5 returns
    // ERROR_OVERFLOW | 5. Other results pass through unchanged.
    auto named = [&](int result) { return result == ERROR_OVERFLOW ? (ERROR_OVERFLOW | i) : result; };
    TRY(t.start(p, f.element));
    if (set(f.fact_id)) TRY(named(t.attribute("id", f.fact_id)));
    TRY(named(t.attribute("contextRef", f.context_id)));
    if (set(f.unit_id)) TRY(named(t.attribute("unitRef", f.unit_id)));
    if (set(f.language)) TRY(named(t.attribute("lang", f.language, "xml")));
    if (f.nil) TRY(named(t.attribute("nil", "true", "xsi")));
    if (const char* format = format_name(f.transform)) TRY(named(t.attribute("format", format)));
    const std::string decimals = precision_text(f.decimals), precision = precision_text(f.precision);
    if (!decimals.empty()) TRY(named(t.attribute("decimals", decimals.c_str())));
    if (!precision.empty()) TRY(named(t.attribute("precision", precision.c_str())));
    TRY(t.write(at, false));
    TRY(t.content(f.data));
    TRY(t.close(p, f.element, 0));
  }
  return facts.count();
}

int xbrl_model::xml_export_schema_references(xm_export_s* r, unsigned long flags) {
  if (r == nullptr || r->output == nullptr) return ERROR_PARAMETER;
  const char* lp = prefix_or(&r->link_prefix, "link");
  const char* xp = prefix_or(&r->xlink_prefix, "xlink");
  const int at = r->indent;
  // Without the flag the schemaRef sits two spaces deeper, inside a references element; with it,
  // the schemaRef stands alone at the request's own indent.
  const bool wrapped = !(flags & XM_EXPORT_NO_REFERENCES);
  tags t(r);
  if (wrapped) TRY(t.open(r->inline_prefix, "references", at));
  TRY(t.start(lp, "schemaRef", true));
  TRY(t.attribute("href", schema_reference, xp));
  TRY(t.attribute("type", "simple", xp));
  TRY(t.write(wrapped ? at + 2 : at, true));
  if (wrapped) TRY(t.close(r->inline_prefix, "references", at));
  return 0;
}

int xbrl_model::xml_export_concepts(xm_export_s* r) {
  if (r == nullptr || r->output == nullptr) return ERROR_PARAMETER;
  const char* sp = prefix_or(&r->schema_prefix, "xs");
  const char* ip = prefix_or(&r->instance_prefix, "xbrli");
  const std::string wanted = r->concept_prefix ? r->concept_prefix : entry_point_prefix;
  const int at = r->indent;
  tags t(r);
  // Indexed by the concept's code. Code 0 never reaches the tables because the attribute is then
  // left out, while a code past the end writes the attribute with an empty value.
  static const char* const periods[] = {"", "instant", "duration", "forever"};
  static const char* const balances[] = {"", "credit", "debit"};
  for (int i = 0; i < concepts.count(); ++i) {
    xm_concept_p_s c{};
    TRY(get_concept(i, &c));
    // A concept without a prefix is compared as an empty one, so it is written only when the
    // wanted prefix is empty too.
    if (wanted != (c.prefix ? c.prefix : "")) continue;
    TRY(t.start(sp, "element", true));
    TRY(t.attribute("name", c.name));
    if (set(c.id)) TRY(t.attribute("id", c.id));
    if (c.period_type) TRY(t.attribute("periodType", c.period_type <= 3 ? periods[c.period_type] : "", ip));
    if (c.balance_type) TRY(t.attribute("balanceType", c.balance_type <= 2 ? balances[c.balance_type] : "", ip));
    TRY(t.attribute("type", c.data_type));
    if (c.abstract) TRY(t.attribute("abstract", "true"));
    if (c.nillable) TRY(t.attribute("nillable", "true"));
    if (c.substitution_group != 0 && c.substitution_group != XM_SUB_GROUP_NONE) {
      char group[300] = "";
      // A group that cannot be turned into a name is not an error: the concept is written without
      // the attribute.
      if (ordinal_to_sub_group(c.substitution_group, group) >= 0 && group[0])
        TRY(t.attribute("substitutionGroup", group));
    }
    TRY(t.write(at, true));
  }
  // Counts all concepts of the model, including those skipped for their prefix.
  return concepts.count();
}

int xbrl_model::xml_export_labels(xm_export_s* r, int link) {
  if (r == nullptr || r->output == nullptr) return ERROR_PARAMETER;
  if (link < 0 || link >= label_links.count()) return ERROR_RANGE;
  const char* lp = prefix_or(&r->link_prefix, "link");
  const char* xp = prefix_or(&r->xlink_prefix, "xlink");
  const int at = r->indent;
  tags t(r);
  xm_link_p_s l{};
  TRY(get_label_link(link, &l));
  TRY(t.start(lp, "labelLink"));
  TRY(t.attribute("type", "extended", xp));
  if (set(l.role)) TRY(t.attribute("role", l.role, xp));
  if (set(l.title)) TRY(t.attribute("title", l.title, xp));
  if (set(l.id)) TRY(t.attribute("id", l.id));
  TRY(t.write(at, true));

  // The link's arcs by their 'to' and its locators by their label.
  std::unordered_map<std::string, std::vector<int>> arcs_to;
  // Both maps are filled once, so the loop over the labels can look up arcs and locators instead
  // of scanning the lists for each label. Several arcs may lead to one label, hence the vector;
  // for a locator label used twice, emplace keeps the first.
  std::unordered_map<std::string, int> locators;
  for (int i = 0; i < label_arcs.count(); ++i) {
    const xm_arc_s* a = label_arcs.at(i);
    if (a->link_x == link && !(a->arc_flags & XM_RECORD_CLOSING)) arcs_to[text(a->to)].push_back(i);
  }
  for (int i = 0; i < label_locators.count(); ++i) {
    const xm_locator_s* loc = label_locators.at(i);
    if (loc->link_x == link && !(loc->loc_flags & XM_RECORD_CLOSING)) locators.emplace(text(loc->label), i);
  }
  for (int i = 0; i < labels.count(); ++i) {
    xm_label_p_s label{};
    TRY(get_label(i, &label));
    if (label.link_x != link) continue;
    // For each arc leading to the label, the locator at its 'from' end comes first, then the arc,
    // and after them the label. A label without arcs is still written, and so is an arc whose
    // locator is not found.
    const auto arcs = arcs_to.find(label.label ? label.label : "");
    if (arcs != arcs_to.end()) {
      for (const int a : arcs->second) {
        xm_arc_p_s arc{};
        TRY(get_label_arc(a, &arc));
        const auto found = locators.find(arc.from ? arc.from : "");
        if (found != locators.end()) {
          xm_locator_p_s loc{};
          TRY(get_label_locator(found->second, &loc));
          TRY(t.start(lp, "loc", true));
          TRY(t.attribute("type", "locator", xp));
          if (set(loc.href)) TRY(t.attribute("href", loc.href, xp));
          if (set(loc.label)) TRY(t.attribute("label", loc.label, xp));
          TRY(t.write(at + 2, true));
        }
        TRY(t.start(lp, "labelArc", true));
        // The attributes go straight into the writer here, without the check in tags::attribute.
        // The overflow flag is still seen by write_tag, which then refuses the tag.
        TRY(arc_set_xml_attributes(&arc, t.writer(), xp));
        TRY(t.write(at + 2, true));
      }
    }
    TRY(t.start(lp, "label"));
    if (set(label.type)) TRY(t.attribute("type", label.type, xp));
    if (set(label.role_url)) TRY(t.attribute("role", label.role_url, xp));
    if (set(label.label)) TRY(t.attribute("label", label.label, xp));
    if (set(label.language)) TRY(t.attribute("lang", label.language, "xml"));
    if (set(label.title)) TRY(t.attribute("title", label.title, xp));
    if (set(label.id)) TRY(t.attribute("id", label.id));
    TRY(t.write(at + 2, false));
    TRY(t.content(label.text));
    TRY(t.close(lp, "label", 0));
  }
  // Unlike the other closing tags at this level, this one ends without a line ending, so text
  // appended next continues on the same line.
  TRY(t.close(lp, "labelLink", at, false));
  return 0;
}

int xbrl_model::xml_export_roles(xm_export_s* r, int) { return r == nullptr ? ERROR_PARAMETER : 0; }

int xbrl_model::ixbrl_export_hidden_facts(xm_export_s* r) {
  if (r == nullptr || r->output == nullptr) return ERROR_PARAMETER;
  const char* ip = prefix_or(&r->inline_prefix, "ix");
  const int at = r->indent;
  tags t(r);
  TRY(t.open(ip, "hidden", at));
  for (int i = 0; i < facts.count(); ++i) {
    xm_fact_p_s f{};
    TRY(get_fact(i, &f));
    if (!(f.attributes & XM_FACT_HIDDEN)) continue;
    auto named = [&](int result) { return result == ERROR_OVERFLOW ? (ERROR_OVERFLOW | i) : result; };
    std::string local = f.data_type ? f.data_type : "";
    // The numeric test gets the type without its prefix: "xbrli:monetaryItemType" is looked up as
    // "monetaryItemType". The answer picks nonFraction or nonNumeric, and the same element name
    // must be used again for the end tag.
    if (const size_t colon = local.find(':'); colon != std::string::npos) local = local.substr(colon + 1);
    const bool numeric = is_data_type_numeric(local.c_str()) == 1;
    const char* element = numeric ? "nonFraction" : "nonNumeric";
    TRY(t.start(ip, element));
    TRY(named(t.attribute("name", f.element)));
    TRY(named(t.attribute("contextRef", f.context_id)));
    if (numeric && set(f.unit_id)) {
      TRY(named(t.attribute("unitRef", f.unit_id)));
      if (f.nil) TRY(named(t.attribute("nil", "true", "xsi")));
    } else {
      if (set(f.language)) TRY(named(t.attribute("lang", f.language, "xml")));
      if (numeric && f.nil) TRY(named(t.attribute("nil", "true", "xsi")));
    }
    if (const char* format = format_name(f.transform)) TRY(named(t.attribute("format", format)));
    if (set(f.fact_id)) TRY(named(t.attribute("id", f.fact_id)));
    TRY(t.write(at + 2, false));
    // With a transform the raw text is written, to go with the format attribute. The four values
    // listed here mean there is none, and the fact's data is written instead.
    const bool transformed = f.transform != 0 && f.transform != -1 && f.transform != -2 && f.transform != -4;
    TRY(t.content(transformed ? f.raw_data : f.data));
    TRY(t.close(ip, element, 0));
  }
  TRY(t.close(ip, "hidden", at));
  // Counts all facts of the model, not just the hidden ones written.
  return facts.count();
}

int xbrl_model::ixbrl_export_hidden_code(xm_export_s* r) {
  if (r == nullptr || r->output == nullptr) return ERROR_PARAMETER;
  const char* ip = prefix_or(&r->inline_prefix, "ix");
  prefix_or(&r->schema_prefix, "xs");
  const int start = r->indent, step = r->indent_step;
  tags t(r);
  // The nested writers read their position from r->indent, which is changed twice below. The
  // destructor puts the old value back on every way out, including the early returns inside TRY.
  struct restore {
    xm_export_s* r;
    int indent;
    ~restore() { r->indent = indent; }
  } back{r, start};
  TRY(t.start(nullptr, "div"));
  TRY(t.attribute("style", "display: none"));
  TRY(t.write(start, true));
  TRY(t.open(ip, "header", start + step));
  // With indent 0 and step 2 the div stands at 0, the header at 2, hidden, references and
  // resources at 4, and the schemaRef, contexts and units at 6.
  r->indent = start + 2 * step;
  TRY(ixbrl_export_hidden_facts(r));
  TRY(t.open(ip, "references", start + 2 * step));
  if (set(schema_reference)) {
    TRY(t.start("link", "schemaRef", true));
    TRY(t.attribute("href", schema_reference, "xlink"));
    TRY(t.attribute("type", "simple", "xlink"));
    TRY(t.write(start + 3 * step, true));
  }
  TRY(t.close(ip, "references", start + 2 * step));
  TRY(t.open(ip, "resources", start + 2 * step));
  r->indent = start + 3 * step;
  TRY(xml_export_contexts(r));
  TRY(xml_export_units(r));
  TRY(t.close(ip, "resources", start + 2 * step));
  TRY(t.close(ip, "header", start + step));
  TRY(t.close(nullptr, "div", start));
  return 0;
}
