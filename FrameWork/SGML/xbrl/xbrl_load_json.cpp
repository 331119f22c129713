// xBRL-JSON documents (version 1.0 of 2021) into the model: the namespace
// map, the taxonomy reference and the facts. Facts carry their own
// dimensions, so the loader makes one context per distinct entity, period
// and dimension set and one unit per distinct measure, named c_0001, u_0001
// and on; equal combinations are found through a content index of the load,
// so that the time grows with the facts rather than facts times contexts.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_model_detail.h"
#include "FrameWork/SGML/xbrl/xbrl_reference_rule.h"
#include "FrameWork/SGML/core/web_document.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/json.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/xstring.h"
#include "FrameWork/Support/strings/xstring_measure.h"

namespace {

// The host and path of the xBRL-JSON 1.0 document type URI.
constexpr const char* DOCUMENT_TYPE = "xbrl.org/2021/xbrl-json";
// The value buffer's size, 4,194,304 bytes. It is allocated once per load and reused for each
// fact.
constexpr int VALUE_SIZE = 0x400000;
// The size of the scratch text that load_json_xbrl, the fact reader and the dimension reader
// share.
constexpr int TEXT_SIZE = 4096;
constexpr int PERIOD_SIZE = 256;

// These codes have the top bit set, so as int they are negative and the callers' tests for less
// than 0 catch them.
constexpr int NO_DOCUMENT_INFO = static_cast<int>(0x8A001001u);
constexpr int NO_DOCUMENT_TYPE = static_cast<int>(0x8A001002u);
constexpr int BAD_DOCUMENT_TYPE = static_cast<int>(0x8A001005u);
constexpr int NO_NAMESPACES = static_cast<int>(0x8A001010u);
constexpr int BAD_NAMESPACES = static_cast<int>(0x8A001011u);
constexpr int NO_FACTS = static_cast<int>(0x8A002010u);
constexpr int BAD_FACTS = static_cast<int>(0x8A002011u);

// A context's or a unit's content as one text: equal texts, equal records.
void key_part(std::string* key, const char* text) {
  // Null adds no text but still gets its separator, so each part keeps its place in the key.
  if (text) key->append(text);
  // Without the separator the parts "ab", "c" and "a", "bc" would join to the same key, and two
  // different contexts would be taken for one.
  key->push_back('\x01');
}

}  // namespace

// The state of one load, handed to the fact and dimension readers.
struct xm_json_load_s {
  // Both pointers belong to the caller; the load neither frees nor replaces them. Messages may be
  // null.
  json* parser = nullptr;
  class log* messages = nullptr;
  int errors = 0;
  // The counters start at 1 and advance only when a context or unit is made, not when one is found
  // again.
  int context_counter = 1;
  int unit_counter = 1;
  // The texts of the fact being built; emptied for each fact.
  std::string element, fact_id, value, language;
  // Tells a fact whose value is the empty string from a fact with no value.
  bool has_value = false;
  int32_t decimals = -1;
  std::string entity, scheme, date_a, date_b, measure;
  // Parallel arrays: members[i] goes with dimensions[i]. Only the first dimension_count entries
  // belong to the current fact; later ones may still hold text of an earlier fact.
  std::string dimensions[XM_CONTEXT_MAX_MEMBERS], members[XM_CONTEXT_MAX_MEMBERS];
  int dimension_count = 0;
  std::unique_ptr<char[]> text{new char[TEXT_SIZE]};
  std::unique_ptr<char[]> value_buffer{new char[VALUE_SIZE]};
  // Content to name, for the contexts and units this load made.
  std::unordered_map<std::string, std::string> contexts, units;

  // The attribute's numbers count the hidden this pointer, so the format is argument 2 and the
  // values start at 3. Errors are counted even when there is no log, and a message longer than the
  // line buffer is cut.
  void say(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    ++errors;
    if (!messages) return;
    char line[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // The finished line goes through "%s", because it may contain percent signs from the document
    // that must not be read as a format again.
    messages->add_message(LOG_ERROR, "%s", line);
  }
};

// Parses a local file or a fetched web report, then hands the parser to the overload that does the
// reading.
int xbrl_model::load_json_xbrl(const char* file, class log* messages, progress* indicator) {
  if (file == nullptr) return ERROR_PARAMETER;
  json parser;
  int loaded;
  if (xm_reference::is_web(file)) {
    // A web report meets the taxonomy downloads' bounds, as an instance does.
    std::string body;
    if ((loaded = web_document::fetch(file, &body)) < 0) return loaded;
    loaded = parser.load_string(body.c_str(), indicator);
  } else {
    loaded = parser.load_file(file, indicator);
  }
  if (loaded < 0) return loaded;
  // Written only after parsing has succeeded, so a failed parse leaves the previous name. It must
  // be set before the next call, which takes the document's name from source_file.
  std::snprintf(source_file, sizeof source_file, "%s", file);
  return load_json_xbrl(&parser, messages, indicator);
}

// The same path as the file overload, for a document already in memory: its text is exported to a
// pool and parsed from there. A document without text gives ERROR_EOD.
int xbrl_model::load_json_xbrl(mapped_data* document, class log* messages, progress* indicator) {
  if (document == nullptr) return ERROR_PARAMETER;
  xStringPool text("xbrl_model:json");
  const int exported = document->export_to_pool(&text);
  if (exported < 0) return exported;
  // The size is tested first, so that the first string is looked at only when the pool holds
  // something.
  if (text.get_pool_size() <= 0 || text.get_string_pointer(0)[0] == 0) return ERROR_EOD;
  json parser;
  const int parsed = parser.load_string(text.get_string_pointer(0), indicator);
  if (parsed < 0) return parsed;
  std::snprintf(source_file, sizeof source_file, "%s", document->get_filename() ? document->get_filename() : "");
  return load_json_xbrl(&parser, messages, indicator);
}

// The common end of the other two overloads. Namespaces are read before facts, because the entity
// of a fact is resolved through its prefix. Missing or malformed documentInfo, documentType,
// namespaces or facts end the load with a code of their own, while a missing taxonomy reference
// and single bad entries are only reported.
int xbrl_model::load_json_xbrl(json* parser, class log* messages, progress*) {
  if (parser == nullptr) return ERROR_PARAMETER;
  xm_json_load_s load;
  load.parser = parser;
  load.messages = messages;
  // Held in a local across initialize_instance_data, which resets the model, and then given back
  // through set_source_document.
  const std::string file = source_file;
  int result = initialize_instance_data();
  if (result < 0) return result;
  set_source_document(file.c_str());
  // Clears just the bits that name the source and sets the JSON one; the other control bits keep
  // their state.
  control = (control & ~XM_SOURCE_MASK) | XM_SOURCE_JSON;

  char* text = load.text.get();
  int info = -1, type = -1;
  if (parser->get_element_count() == 0 || parser->find_key_in_object(0, "documentInfo", &info) < 0) {
    load.say("Load Error (json): Missing 'documentInfo' node");
    return NO_DOCUMENT_INFO;
  }
  if (parser->find_key_in_object(info, "documentType", &type) < 0) {
    load.say("Load Error (json): Missing 'documentType' definition");
    return NO_DOCUMENT_TYPE;
  }
  // Emptied first, so that a documentType that cannot be read as text is reported below as missing
  // rather than as unknown.
  text[0] = 0;
  parser->get_string_value(type, text, 256);
  // The constant leaves out the URI's scheme, so the text is searched for it rather than compared
  // with it.
  if (xString::is_in_string(text, DOCUMENT_TYPE, 0) != 1) {
    if (text[0] == 0)
      load.say("Load Error (json): Missing 'documentType' value");
    else
      load.say("Load Error (json): Unknown 'documentType' value: %s", text);
    return BAD_DOCUMENT_TYPE;
  }

  char message[JSON_MESSAGE_SIZE];
  const int name_spaces = parser->get_element_using_object_notation("obj.documentInfo.namespaces", message);
  // Two failures are kept apart: nothing found under this path gives NO_NAMESPACES, while
  // something that is not an object gives BAD_NAMESPACES below. The facts are checked in the same
  // way.
  if (name_spaces < 0 || parser->get_object_type(name_spaces) < 0) {
    load.say("Load Error (json): Namespace type error");
    return NO_NAMESPACES;
  }
  if (parser->get_object_type(name_spaces) != JSON_DATA_TYPE_OBJECT) {
    load.say("Load Error (json): Namespace object structure error");
    return BAD_NAMESPACES;
  }
  for (int i = 0; i < parser->get_item_count(name_spaces); ++i) {
    int key = -1, value = -1;
    if (parser->get_entry(name_spaces, i, &key, &value) < 0) break;
    nsd_entry_s entry{};
    if (parser->get_string_value(key, entry.prefix, sizeof entry.prefix) < 0 ||
        parser->get_object_type(value) != JSON_DATA_TYPE_STRING ||
        parser->get_string_value(value, entry.uri, sizeof entry.uri) < 0)
      break;
    if (entry.prefix[0] == 0 || entry.uri[0] == 0) {
      load.say("Load Error (json): Badly structued namespace at index %d", i);
      continue;
    }
    // The first definition of a prefix stands. A later one is reported and passed over, and does
    // not replace it.
    if (find_namespace_by_prefix(entry.prefix) >= 0) {
      load.say("Load Error (json): Namespace prefix '%s' already defined at index %d", entry.prefix, i);
      continue;
    }
    if ((result = add_namespace_entry(&entry)) < 0) return result;
  }

  schema_reference[0] = 0;
  const int taxonomy = parser->get_element_using_object_notation("obj.documentInfo.taxonomy[0]", message);
  if (taxonomy < 0 || parser->get_object_type(taxonomy) != JSON_DATA_TYPE_STRING ||
      parser->get_string_value(taxonomy, schema_reference, sizeof schema_reference) < 0 || schema_reference[0] == 0) {
    // Emptied again, as a failed read may have left part of a text behind. The load goes on
    // without a taxonomy reference.
    schema_reference[0] = 0;
    load.say("Load Error (json): Instance is missing taxonomy reference");
  }

  const int fact_list = parser->get_element_using_object_notation("obj.facts", message);
  if (fact_list < 0 || parser->get_object_type(fact_list) < 0) {
    load.say("Load Error (json): Facts type error");
    return NO_FACTS;
  }
  if (parser->get_object_type(fact_list) != JSON_DATA_TYPE_OBJECT) {
    load.say("Load Error (json): Facts object structure error");
    return BAD_FACTS;
  }
  // Result still holds the code of an earlier call. Setting it to 0 lets a document without facts
  // return success.
  result = 0;
  for (int i = 0; i < parser->get_item_count(fact_list); ++i) {
    int key = -1, value = -1;
    if (parser->get_entry(fact_list, i, &key, &value) < 0) break;
    char id[256];
    if (parser->get_string_value(key, id, sizeof id) < 0) break;
    if (id[0] == 0) {
      load.say("Load Error (json): Expected fact ID at node index %d", i);
      continue;
    }
    if (parser->get_object_type(value) != JSON_DATA_TYPE_OBJECT) {
      load.say("Load Error (json): Expected object at facts '%s'", id);
      continue;
    }
    support::adm_printf("Fact %s", id);
    // A negative result leaves the loop but not the method: the contexts and units made so far are
    // still sorted, and the code is returned after that.
    if ((result = load_json_load_fact(&load, value, id)) < 0) break;
  }
  // Contexts and units are put in id order once, as the other loaders leave
  // them, rather than after each add.
  sort_contexts();
  sort_units();
  // The records have just been sorted, so the marks that say something was added are taken back.
  control &= ~(XM_CONTROL_CONTEXTS_ADDED | XM_CONTROL_UNITS_ADDED);
  return result < 0 ? result : 0;
}

// Reads the members of one fact into the load's fields, and only then makes the unit, the context
// and the fact. JSON members may come in any order, so neither can be made before the last member
// has been seen. Faults in the fact's content are reported and the fact is still added; a negative
// result comes only from the model's add methods.
int xbrl_model::load_json_load_fact(xm_json_load_s* load, int element, const char* fact_id) {
  json* parser = load->parser;
  char* text = load->text.get();
  // The load is shared by the facts of the document. A field added to it for a single fact has to
  // be reset here as well, or it would carry over into facts that lack that member.
  load->element.clear();
  load->value.clear();
  load->language.clear();
  load->has_value = false;
  load->decimals = -1;
  load->entity.clear();
  load->scheme.clear();
  load->date_a.clear();
  load->date_b.clear();
  load->measure.clear();
  // Setting the count to 0 is enough; the strings in the arrays are overwritten as new dimensions
  // arrive.
  load->dimension_count = 0;
  load->fact_id = fact_id;

  for (int i = 0; i < parser->get_item_count(element); ++i) {
    int key = -1, value = -1;
    if (parser->get_entry(element, i, &key, &value) < 0) break;
    text[0] = 0;
    if (parser->get_string_value(key, text, 256) < 0 || text[0] == 0) {
      load->say("Load Error (json): Unnamed facts item in '%s'", fact_id);
      continue;
    }
    const int type = parser->get_object_type(value);
    if (std::strcmp(text, "value") == 0) {
      // Only a JSON string is taken as a value. An empty string counts as a value, while null and
      // other types are reported and leave has_value false.
      if (type == JSON_DATA_TYPE_STRING) {
        char* buffer = load->value_buffer.get();
        if (parser->get_string_value(value, buffer, VALUE_SIZE - 1) < 0) {
          load->say("Load Error (json): Error loading fact 'value' for item '%s'", fact_id);
        } else {
          load->value = buffer;
          load->has_value = true;
        }
      } else if (type == JSON_DATA_TYPE_NULL) {
        load->say("Load Error (json): Error loading fact 'value' for item '%s'", fact_id);
      } else {
        load->say("Load Error (json): Inappropriate 'value' type for fact item '%s'", fact_id);
      }
    } else if (std::strcmp(text, "decimals") == 0) {
      // Only a whole number that fits an int is taken: 2.5 is reported and decimals stays -1. An
      // accepted number is stored in the form int_to_pv gives, not as the plain int.
      double number = 0;
      if (type == JSON_DATA_TYPE_NUMBER && parser->get_numeric_value(value, &number) >= 0 &&
          number == static_cast<double>(static_cast<long long>(number)) && number >= -2147483648.0 &&
          number <= 2147483647.0)
        load->decimals = static_cast<int32_t>(xString::int_to_pv(static_cast<int>(number)));
      else
        load->say("Load Error (json): Syntax error in 'decimal' value for fact item '%s'", fact_id);
    } else if (std::strcmp(text, "dimensions") == 0) {
      // The dimension reader overwrites the shared text buffer, which held this member's name.
      // Nothing after the call reads that name, and code added here should not either.
      if (type == JSON_DATA_TYPE_OBJECT) load_json_load_dimension(load, value, fact_id);
    }
  }

  // The unit: one per distinct measure.
  std::string unit_id;
  // A fact without a measure gets no unit, and its unit_id is passed as null further down.
  if (!load->measure.empty()) {
    const auto found = load->units.find(load->measure);
    if (found != load->units.end()) {
      unit_id = found->second;
    } else {
      char name[32];
      // Four digits are the least width, not a limit: the first unit is u_0001 and the
      // ten-thousandth u_10000.
      std::snprintf(name, sizeof name, "u_%04d", load->unit_counter++);
      xm_unit_p_s unit{};
      unit.id = name;
      unit.measure[0] = load->measure.c_str();
      const int added = add_unit(&unit, nullptr, 3);
      if (added < 0) return added;
      // Unit_id takes a copy because name ends with this block, while the fact needs the id later.
      // The index is filled only after add_unit has succeeded, so it never names a unit that was
      // not made.
      unit_id = name;
      load->units.emplace(load->measure, unit_id);
    }
  }

  // The context: one per distinct entity, period and dimension set.
  std::string key;
  // The key has to cover everything that is put into the context record below. A field left out
  // would let facts that differ in it share one context.
  key_part(&key, load->entity.c_str());
  key_part(&key, load->scheme.c_str());
  key_part(&key, load->date_a.c_str());
  key_part(&key, load->date_b.c_str());
  for (int d = 0; d < load->dimension_count; ++d) {
    key_part(&key, load->dimensions[d].c_str());
    key_part(&key, load->members[d].c_str());
  }
  std::string context_id;
  // For example, two facts with the same entity, dates and dimensions build the same key, so the
  // second takes the c_0001 made for the first and nothing is added.
  const auto found = load->contexts.find(key);
  if (found != load->contexts.end()) {
    context_id = found->second;
  } else {
    char name[32];
    std::snprintf(name, sizeof name, "c_%04d", load->context_counter++);
    xm_context_p_s context{};
    context.id = name;
    context.entity = load->entity.c_str();
    context.scheme = load->scheme.c_str();
    context.date_a = load->date_a.c_str();
    context.date_b = load->date_b.c_str();
    for (int d = 0; d < load->dimension_count; ++d) {
      // These pointers go into the load's own strings, which stay unchanged until the next fact is
      // read.
      context.dimension[d] = load->dimensions[d].c_str();
      context.value[d] = load->members[d].c_str();
    }
    const int added = add_context(&context, nullptr, 3);
    if (added < 0) return added;
    context_id = name;
    // The key can be moved because nothing uses it after this point. As with units, the entry is
    // made only once the add has succeeded.
    load->contexts.emplace(std::move(key), context_id);
  }
  // Sorted once when the load ends.
  control &= ~(XM_CONTROL_CONTEXTS_ADDED | XM_CONTROL_UNITS_ADDED);

  xm_fact_p_s fact{};
  // The record starts zeroed, but 0 would be a real value in these fields, so -1 is set to mean
  // that nothing is given.
  fact.precision = fact.decimals = fact.transform = fact.sign = fact.scale = -1;
  fact.o_sx = fact.o_sy = fact.o_ex = fact.o_ey = -1;
  fact.d_sx = fact.d_sy = fact.d_ex = fact.d_ey = -1;
  fact.c_sx = fact.c_sy = fact.c_ex = fact.c_ey = -1;
  fact.concept_x = fact.context_x = fact.unit_x = -1;
  fact.decimals = load->decimals;
  fact.fact_id = fact_id;
  fact.context_id = context_id.c_str();
  fact.unit_id = unit_id.empty() ? nullptr : unit_id.c_str();
  // Null stands for no value; an empty value is passed as an empty string.
  fact.data = load->has_value ? load->value.c_str() : nullptr;
  char prefix[256] = "", local[4096] = "";
  if (!load->element.empty()) {
    if (xString::sgml_get_qname_parts(load->element.c_str(), prefix, sizeof prefix, local, sizeof local) < 0) {
      load->say("Load Error (json): Element for '%s' is too large for model", fact_id);
      // The split parts are emptied together so that no cut name is stored. The full element name
      // is still handed over below.
      prefix[0] = local[0] = 0;
    }
    fact.element = load->element.c_str();
    fact.prefix = prefix;
    fact.concept_ = local;
  }
  // The result is also the new record's index, which is used below to reach the stored fact.
  const int added = add_fact(&fact, nullptr, 3);
  if (added < 0) return added;
  // The stored record keeps the reader's positions: none.
  xm_fact_s* stored = facts.at(added);
  stored->attributes &= ~XM_RECORD_BY_SCRIPT;
  stored->o_sx = stored->o_sy = stored->o_ex = stored->o_ey = -1;
  stored->d_sx = stored->d_sy = stored->d_ex = stored->d_ey = -1;
  stored->c_sx = stored->c_sy = stored->c_ex = stored->c_ey = -1;
  stored->concept_x = stored->context_x = stored->unit_x = -1;
  return 0;
}

// Sorts each member of the dimensions object into the load's fields by name. It adds nothing to
// the model and returns 0 throughout: whatever is wrong is reported, and the fact goes on with the
// fields that could be filled.
int xbrl_model::load_json_load_dimension(xm_json_load_s* load, int element, const char* fact_id) {
  json* parser = load->parser;
  char* text = load->text.get();
  for (int i = 0; i < parser->get_item_count(element); ++i) {
    int key = -1, value = -1;
    if (parser->get_entry(element, i, &key, &value) < 0) break;
    char name[256] = "";
    if (parser->get_string_value(key, name, sizeof name) < 0 || name[0] == 0) {
      load->say("Load Error (json): Unnamed dimension item in '%s'", fact_id);
      continue;
    }
    const bool is_string = parser->get_object_type(value) == JSON_DATA_TYPE_STRING;
    // The value is read once for the branches below. After this, text is either the whole string
    // or empty, also when the value is no string or did not fit.
    text[0] = 0;
    const bool read = is_string && parser->get_string_value(value, text, TEXT_SIZE) >= 0;
    if (is_string && !read) text[0] = 0;
    auto bad_type = [&] { load->say("Load Error (json): Bad object type for '%s', fact item '%s'", name, fact_id); };
    if (std::strcmp(name, "concept") == 0) {
      if (is_string)
        load->element = text;
      else
        bad_type();
    } else if (std::strcmp(name, "entity") == 0) {
      if (!is_string) {
        bad_type();
        continue;
      }
      char prefix[256], identifier[256];
      // The entity is written like a qualified name: with ent:1234, the prefix ent selects the
      // scheme and 1234 is the identifier.
      if (xString::sgml_get_qname_parts(text, prefix, sizeof prefix, identifier, sizeof identifier) < 0) {
        load->say("Load Error (json): Inappropriate 'entity' type for fact item '%s'", fact_id);
        // A context is still made for such an entity, with the raw text as identifier and the word
        // error as scheme, so that the fact is kept and the fault can be seen in it.
        load->entity = text;
        load->scheme = "error";
        continue;
      }
      const int found = find_namespace_by_prefix(prefix);
      if (found < 0) {
        load->say("Load Error (json): Entity prefix %s' not in namespaces for item '%s'", prefix, fact_id);
        load->entity = text;
        load->scheme = "error";
      } else {
        load->entity = identifier;
        // The scheme becomes the URI behind the prefix, not the prefix itself, and the context key
        // is built from that URI.
        load->scheme = namespaces.at(found)->uri;
      }
    } else if (std::strcmp(name, "period") == 0) {
      if (!is_string) {
        bad_type();
        continue;
      }
      // Split in a work buffer of its own size: a longer value is refused.
      if (std::strlen(text) >= PERIOD_SIZE) {
        // The refused text is at least PERIOD_SIZE characters long, so the first 64 are there to
        // be quoted, and the message stays short.
        load->say("Load Error (json): Syntax error in 'period' date for fact item '%s': %s", fact_id,
                  std::string(text, 64).c_str());
        continue;
      }
      // Text of the form A/B gives the two dates A and B. Without a slash the whole text is the
      // first date and the second is empty.
      const char* slash = std::strchr(text, '/');
      const std::string a = slash ? std::string(text, static_cast<size_t>(slash - text)) : std::string(text);
      const std::string b = slash ? std::string(slash + 1) : std::string();
      bool fits = true;
      for (const std::string* part : {&a, &b}) {
        if (part->empty()) continue;
        // The conversion is a check only and its result is dropped. A date with a syntax error is
        // reported, but is kept as written if it fits.
        SYSTEMTIME st{};
        WORD zone = 0;
        if (date::iso_string_to_date_time(xm_model::end_of_day_as_next_day(part->c_str()).c_str(), &st, &zone) < 0)
          load->say("Load Error (json): Syntax error in 'period' date for fact item '%s': %s", fact_id, part->c_str());
        // The comparison is >= because the closing zero needs a place too.
        if (part->size() >= XM_DATE_SIZE) fits = false;
      }
      // A date longer than a context holds is refused, not cut.
      if (!fits) continue;
      // Both dates are set together and after both were checked, so a refused period never leaves
      // one half of itself in the context.
      load->date_a = a;
      load->date_b = b;
    } else if (std::strcmp(name, "unit") == 0) {
      if (!is_string)
        bad_type();
      else if (!std::strchr(text, '/') && !std::strchr(text, '*'))
        load->measure = text;
    } else if (std::strcmp(name, "language") == 0) {
      if (!is_string) bad_type();
    } else if (std::strcmp(name, "noteId") == 0) {
      if (!is_string) bad_type();
    } else if (std::strchr(name, ':')) {
      // Taxonomy-defined dimensions take the context's member slots in turn.
      if (load->dimension_count >= XM_CONTEXT_MAX_MEMBERS) {
        load->say("Load Error (json): More than %d dimensions for fact item '%s'", XM_CONTEXT_MAX_MEMBERS, fact_id);
        continue;
      }
      load->dimensions[load->dimension_count] = name;
      // A member that is not a string, such as null, still takes its slot, with an empty text
      // beside the dimension's name.
      load->members[load->dimension_count] = is_string ? text : "";
      ++load->dimension_count;
    } else {
      load->say("Load Error (json): Unknown key name '%s' in dimension specification in fact item '%s'", name, fact_id);
    }
  }
  return 0;
}
