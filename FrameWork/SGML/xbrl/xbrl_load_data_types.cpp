// Data types that taxonomies and registries define (type schemas, named
// complex types of ordinary schemas) read into the model's data-type table
// beside the standard types.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_dts_load.h"
#include "FrameWork/SGML/xbrl/xbrl_load_reader.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/xml_mini_parse.h"
#include "FrameWork/Support/strings/xstring_decimal.h"
#include "FrameWork/Support/strings/xstring_number_text.h"

using namespace xm_reader;

namespace {

// load_taxonomy_dtr_annotation takes the smaller of this and the load buffer's size less one, so a
// larger buffer does not lengthen the annotation texts kept.
constexpr int ANNOTATION_LIMIT = 1048575;
// The quotes and the commas between values count towards this limit, not just the values
// themselves.
constexpr size_t QUOTED_ENUMERATIONS_LIMIT = 1048570;

}  // namespace

// The marks are searched for anywhere in the namespace and with case respected, so a namespace
// containing "/us-types/2023" gives 1 and one containing "/US-Types" gives 0. A null namespace
// gives 0.
int xbrl_model::load_taxonomy_is_data_type_schema(const char* target_namespace) {
  if (target_namespace == nullptr) return 0;
  for (const char* mark : {"/dtr/", "/us-types", "/srt-types", "/extensible-enumerations"})
    if (std::strstr(target_namespace, mark)) return 1;
  return 0;
}

// The schema's start tag must be the parser's current item on entry, because targetNamespace and
// the xmlns attributes are read from it before the first next(). Location, prefix and namespace
// are put in the pool once, and their offsets are shared by the types of the schema. The closing
// schema tag and the end of input both return 0.
int xbrl_model::load_taxonomy_data_types(xm_dts_load_s* load) {
  xml_mini_parse& p = *load->parse;
  uint32_t location = 0, name_space = 0, prefix = 0;
  int result;
  if ((result = put_text(load->uri, &location)) < 0) return result;
  if (const char* target = attribute(p, "targetNamespace")) {
    if ((result = put_text(target, &name_space)) < 0) return result;
    // The prefix is found backwards, from the value: with targetNamespace "X" the attribute
    // xmlns:dtr="X" gives "dtr", the name after its six leading characters. Attributes with
    // another value are passed over. When nothing matches, prefix stays 0, the offset put_text
    // uses for no text.
    for (int i = 0; i < p.attribute_count(); ++i) {
      const auto& a = p.attribute(i);
      if (std::strcmp(a.name, "targetNamespace") == 0 || std::strcmp(a.value, target) != 0) continue;
      if (std::strncmp(a.name, "xmlns:", 6) == 0 && (result = put_text(a.name + 6, &prefix)) < 0) return result;
      break;
    }
  }
  for (int item = next(p); item >= 0; item = next(p)) {
    if (is_text(p)) {
      p.log_unexpected_text();
    } else if (is_local(p, "/schema")) {
      return 0;
    } else if (is_closing(p)) {
      p.log_unexpected_tag();
    } else if (is_local(p, "annotation")) {
      skip_to(p, "/annotation");
    } else if (is_local(p, "attribute") || is_local(p, "import")) {
      continue;
    } else if (is_local(p, "complexType")) {
      // Only a code that IsSevere accepts ends the schema. A lesser failure in one type is passed
      // over and the loop goes on to the items that follow.
      if (IsSevere(result = load_taxonomy_dtr_complex_entry(load, static_cast<int>(location), static_cast<int>(prefix),
                                                            static_cast<int>(name_space))))
        return result;
    } else if (is_local(p, "simpleType")) {
      if (IsSevere(result = load_taxonomy_dtr_simple_entry(load, static_cast<int>(location), static_cast<int>(prefix),
                                                           static_cast<int>(name_space))))
        return result;
    } else {
      p.log_unexpected_tag();
    }
  }
  return 0;
}

// A type's annotation: documentation, status and requirement kept.
int xbrl_model::load_taxonomy_dtr_annotation(xm_dts_load_s* load, xm_data_type_s* type) {
  xml_mini_parse& p = *load->parse;
  // An empty element has no closing tag. Reading on from it would take the items after it as
  // annotation content.
  if (p.is_empty_element()) return 0;
  int result;
  for (int item = next(p); item >= 0; item = next(p)) {
    if (is_text(p) || is_closing(p)) {
      if (is_local(p, "/annotation")) return 0;
      continue;
    }
    // The pointer picks the field by local name, so the prefix used in the schema does not matter.
    // A repeated element overwrites the offset, and the last one stands.
    uint32_t* field = is_local(p, "documentation") ? &type->documentation
                      : is_local(p, "status")      ? &type->status
                      : is_local(p, "requirement") ? &type->requirement
                                                   : nullptr;
    if (field) {
      if (p.is_empty_element()) continue;
      const int size = load->buffer_size - 1 < ANNOTATION_LIMIT ? load->buffer_size - 1 : ANNOTATION_LIMIT;
      // The buffer is shared by the whole load and still holds earlier text. Emptying it keeps
      // that text from being stored here if load_content writes nothing.
      load->buffer[0] = 0;
      const int read = p.load_content(load->buffer, size, nullptr);
      if (IsSevere(read)) return read;
      if ((result = put_text(load->buffer, field)) < 0) return result;
    } else if (!is_local(p, "appinfo") && !is_local(p, "typeAnnotation")) {
      p.log_unexpected_tag();
    }
  }
  return 0;
}

// Clears the whole record and fills what both kinds of type share. It has to run while the type's
// start tag is current, since position, name and id come from there. A missing name is no error
// here: put_text leaves 0, which the callers test before they store the record.
int xbrl_model::start_data_type(xm_dts_load_s* load, xm_data_type_s* type, int location, int prefix, int name_space) {
  xml_mini_parse& p = *load->parse;
  *type = xm_data_type_s{};
  type->namespace_ = static_cast<uint32_t>(name_space);
  type->prefix = static_cast<uint32_t>(prefix);
  type->url = static_cast<uint32_t>(location);
  type->c_sx = p.start_position();
  type->c_sy = p.line_number();
  // A plain assignment, so it must come before the facet bits that the complex reader adds with
  // |=.
  type->dt_flags = 1;
  int result;
  if ((result = put_text(attribute(p, "name"), &type->name)) < 0) return result;
  return put_text(attribute(p, "id"), &type->id);
}

// Reads one complexType up to its closing tag and appends at most one record. Facets are gathered
// in the local record first, so a failure on the way leaves the table untouched. If the input ends
// early, what was read so far is still stored.
int xbrl_model::load_taxonomy_dtr_complex_entry(xm_dts_load_s* load, int location, int prefix, int name_space) {
  xml_mini_parse& p = *load->parse;
  xm_data_type_s type;
  int result;
  if ((result = start_data_type(load, &type, location, prefix, name_space)) < 0) return result;
  std::string enumerations;
  int values = 0;
  if (!p.is_empty_element()) {
    for (int item = next(p); item >= 0 && !is_local(p, "/complexType"); item = next(p)) {
      if (is_text(p)) {
        p.log_unexpected_text();
      } else if (is_closing(p)) {
        continue;
      } else if (is_local(p, "annotation")) {
        if ((result = load_taxonomy_dtr_annotation(load, &type)) < 0) return result;
      } else if (is_local(p, "simpleContent")) {
        if (p.is_empty_element()) continue;
        // The outer item variable is reused on purpose: when the input ends inside simpleContent,
        // the outer loop can see it. The loop is flat, so facets inside a restriction arrive here
        // one after another, just like the restriction itself.
        for (item = next(p); item >= 0 && !is_local(p, "/simpleContent"); item = next(p)) {
          if (is_text(p)) {
            p.log_unexpected_text();
            continue;
          }
          if (is_closing(p) || is_local(p, "length") || is_local(p, "attribute") || is_local(p, "totalDigits") ||
              is_local(p, "whiteSpace"))
            continue;
          // Null when the element has no value attribute, so each facet branch tests it before
          // use.
          const char* value = attribute(p, "value");
          if (is_local(p, "annotation")) {
            skip_to(p, "/annotation");
          } else if (is_local(p, "attributeGroup")) {
            const char* ref = attribute(p, "ref");
            const char* group = ref ? ref : attribute(p, "name");
            if (group && (result = put_text(group, &type.att_group)) < 0) return result;
          } else if (is_local(p, "enumeration")) {
            if (value) {
              // Builds a quoted list: the values A and B give "A","B", with a comma before each
              // value but the first.
              const std::string quoted = std::string(enumerations.empty() ? "" : ",") + "\"" + value + "\"";
              // A value goes in whole or not at all, so the list never ends inside a quoted value.
              // Since values counts only what was stored, the unquoting after the loop can rely on
              // it.
              if (enumerations.size() + quoted.size() <= QUOTED_ENUMERATIONS_LIMIT) {
                enumerations += quoted;
                ++values;
              }
            }
          } else if (is_local(p, "fractionDigits") || is_local(p, "maxLength") || is_local(p, "minLength")) {
            unsigned short number = 0;
            // A value that does not convert leaves both the field and its flag alone. The flag is
            // what tells a stated minLength of 0 from no minLength.
            if (value && xString::decimal_to_int(value, &number) >= 0) {
              if (is_local(p, "fractionDigits")) {
                type.fraction_digits = static_cast<int16_t>(number);
                type.dt_flags |= 0x1000;
              } else if (is_local(p, "maxLength")) {
                type.max_length = number;
                type.dt_flags |= 0x80000;
              } else {
                type.min_length = number;
                type.dt_flags |= 0x40000;
              }
            }
          } else if (is_local(p, "maxExclusive") || is_local(p, "maxInclusive") || is_local(p, "minExclusive") ||
                     is_local(p, "minInclusive")) {
            double number = 0;
            // As with the lengths, the flag marks the bound as present, because 0 is a proper
            // bound and cannot stand for none.
            if (value && xString::decimal_to_float(value, &number, 0) >= 0) {
              if (is_local(p, "maxExclusive")) type.max_exclusive = number, type.dt_flags |= 0x4000;
              else if (is_local(p, "maxInclusive")) type.max_inclusive = number, type.dt_flags |= 0x8000;
              else if (is_local(p, "minExclusive")) type.min_exclusive = number, type.dt_flags |= 0x10000;
              else type.min_inclusive = number, type.dt_flags |= 0x20000;
            }
          } else if (is_local(p, "pattern")) {
            if (value && (result = put_text(value, &type.regex)) < 0) return result;
          } else if (is_local(p, "restriction")) {
            if (const char* base = attribute(p, "base"))
              if ((result = put_text(base, &type.res_base_type)) < 0) return result;
          } else {
            p.log_unexpected_tag();
          }
        }
        // Ends the outer loop as well, before its next() is called again on input that has run
        // out.
        if (item < 0) break;
      } else {
        // A complex content model (complexContent, sequence, choice, all,
        // group, attributes): no value facets to read.
        skip_element(p);
      }
    }
  }
  // A single value is kept bare.
  if (values == 1) enumerations = enumerations.substr(1, enumerations.size() - 2);
  // A lone "Yes" with its quotes has five characters, so substr(1, 3) leaves Yes. With no
  // enumeration the text is empty and the offset stays 0.
  if ((result = put_text(enumerations.c_str(), &type.enum_items)) < 0) return result;
  // An unnamed type is dropped only now, once its content has been read, so the parser stands
  // behind it either way.
  if (type.name == 0) return 0;
  result = data_types.append(type, "dtam");
  return result < 0 ? result : 0;
}

// Reads one simpleType like the complex reader does, but keeps only the annotation, the
// restriction's base and the pattern. The facet bits of dt_flags are not set here.
int xbrl_model::load_taxonomy_dtr_simple_entry(xm_dts_load_s* load, int location, int prefix, int name_space) {
  xml_mini_parse& p = *load->parse;
  xm_data_type_s type;
  int result;
  if ((result = start_data_type(load, &type, location, prefix, name_space)) < 0) return result;
  if (!p.is_empty_element()) {
    for (int item = next(p); item >= 0 && !is_local(p, "/simpleType"); item = next(p)) {
      if (is_text(p)) {
        p.log_unexpected_text();
      } else if (is_closing(p)) {
        // Takes in the restriction's closing tag: a restriction is not skipped as a unit, so its
        // pattern child comes up in this same loop.
        continue;
      } else if (is_local(p, "annotation")) {
        if ((result = load_taxonomy_dtr_annotation(load, &type)) < 0) return result;
      } else if (is_local(p, "restriction")) {
        if (const char* base = attribute(p, "base"))
          if ((result = put_text(base, &type.res_base_type)) < 0) return result;
      } else if (is_local(p, "pattern")) {
        if (const char* value = attribute(p, "value"))
          if ((result = put_text(value, &type.regex)) < 0) return result;
      } else {
        // Facets the table does not keep (enumerations, lengths, bounds):
        // the value is checked against the restriction's base.
        skip_element(p);
      }
    }
  }
  if (type.name == 0) return 0;
  result = data_types.append(type, "dtam");
  return result < 0 ? result : 0;
}
