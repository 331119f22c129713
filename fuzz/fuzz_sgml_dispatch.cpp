// Fuzzes the "SGML" group's dispatcher: any of its rows (half the time one
// of the writer, style, header, context, field, VTQ, iXBRL, code tool,
// table, page break, outline, feed and MIME families; never the two that
// write files at the paths they are given) called with random slots (whole numbers, floats, both string widths,
// string and number arrays of one or two axes, keyed by the families' key
// names or not) and with handles of every kind the group and the engine
// hand out, released ones and plain numbers included. No call may
// crash, hang, leak or free an object twice, and a call that returns 0 to
// the engine leaves at most one result.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/SGML/script/sgml_script.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

// The fuzzer's bytes, read in order; past the end every read gives 0.
struct input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t byte() { return at < size ? data[at++] : 0; }
  int64_t integer() {
    // Small numbers, the edges of the slots and of positions, and any word.
    switch (byte() % 6) {
      case 0: return static_cast<int8_t>(byte());
      case 1: return -1;
      case 2: return static_cast<int64_t>(0xF0000000u) | byte();
      case 3: return static_cast<int64_t>(byte()) << 24 | byte();
      case 4: return static_cast<int64_t>(0x5A000000u) | byte();
      default: {
        uint32_t word = 0;
        for (int i = 0; i < 4; ++i) word = word << 8 | byte();
        return static_cast<int32_t>(word);
      }
    }
  }
  std::string text() {
    size_t length = byte() % 48;
    std::string out;
    for (size_t i = 0; i < length && at < size; ++i) {
      char c = static_cast<char>(byte());
      out += c == 0 ? '<' : c;
    }
    return out;
  }
};

// Markup pieces that make the texts reach the parser's tags, entities and
// properties rather than only its plain words.
const char* const pieces[] = {"<p>", "</p>", "<td width=\"50%\" style=\"color: red\">", "&amp;", "&#x41;",
                              "<br/>", "<!-- x -->", "<zzz a=b>", "<?xml version=\"1.0\"?>", "<!DOCTYPE html>",
                              " ", "\r\n", "<div class=x>", "color: blue; margin: 0", "(default)", "(mixed)"};

std::string markup(input& in) {
  std::string out;
  int count = in.byte() % 8;
  for (int i = 0; i < count; ++i) out += (in.byte() & 1) ? pieces[in.byte() % std::size(pieces)] : in.text();
  return out;
}

// The codes of the writer, style, header, context and field families.
constexpr uint32_t family_codes[] = {
    sgml_fn::HTMLAddSegment, sgml_fn::HTMLSetNewLineMode, sgml_fn::HTMLWriterToString, sgml_fn::HTMLSetDTD,
    sgml_fn::HTMLSetEncoding, sgml_fn::HTMLAddHead, sgml_fn::HTMLAddFoot, sgml_fn::HTMLSetLinkClass,
    sgml_fn::HTMLSetBlockClass, sgml_fn::HTMLSetBlockStyle, sgml_fn::HTMLSetCellClass, sgml_fn::HTMLSetCellStyle,
    sgml_fn::HTMLSetRowStyle, sgml_fn::HTMLSetTableStyle, sgml_fn::HTMLSetTableSpacing, sgml_fn::HTMLAddBreak,
    sgml_fn::HTMLAddImage, sgml_fn::HTMLAddText, sgml_fn::HTMLSetTextMode, sgml_fn::HTMLAddPara,
    sgml_fn::HTMLBeginPara, sgml_fn::HTMLCompletePara, sgml_fn::HTMLParaOpen, sgml_fn::HTMLParaClose,
    sgml_fn::HTMLBeginTable, sgml_fn::HTMLCompleteTable, sgml_fn::HTMLColumnSetWidth, sgml_fn::HTMLColumnSetWidths,
    sgml_fn::HTMLBeginRow, sgml_fn::HTMLCompleteRow, sgml_fn::HTMLApplyCellStyle, sgml_fn::HTMLBeginCell,
    sgml_fn::HTMLCompleteCell, sgml_fn::HTMLTableOpen, sgml_fn::HTMLTableClose, sgml_fn::HTMLRowOpen,
    sgml_fn::HTMLRowClose, sgml_fn::HTMLAddCell, sgml_fn::HTMLCellOpen, sgml_fn::HTMLCellClose,
    sgml_fn::HTMLAddPageBreak, sgml_fn::HTMLAddLinkedText, sgml_fn::HTMLHeaderOpen,
    sgml_fn::HTMLHeaderGetComponents, sgml_fn::HTMLHeaderHasTitle, sgml_fn::HTMLHeaderGetDTDComponents,
    sgml_fn::HTMLHeaderGetDTDString, sgml_fn::HTMLMetaGetItem, sgml_fn::HTMLMetaGetItemCount,
    sgml_fn::HTMLHeaderGetTitle, sgml_fn::HTMLMetaAddItem, sgml_fn::HTMLStyleAddAttribute,
    sgml_fn::HTMLStyleAddBlock, sgml_fn::HTMLStyleAddItem, sgml_fn::HTMLStyleCreate,
    sgml_fn::HTMLStyleGetProperties, sgml_fn::HTMLStyleNormalize, sgml_fn::HTMLStyleRenderCode,
    sgml_fn::HTMLStyleRenderText, sgml_fn::HTMLStyleReset, sgml_fn::HTMLStyleSetProperties,
    sgml_fn::HTMLContextCreate, sgml_fn::HTMLContextScan, sgml_fn::HTMLGetContext, sgml_fn::HTMLGetNames,
    sgml_fn::HTMLGetObjects, sgml_fn::FieldFromParameters, sgml_fn::FieldToParameters, sgml_fn::FieldSetParameter,
    sgml_fn::FieldWrite, sgml_fn::FieldNextField, sgml_fn::FieldGetParameters,
    sgml_fn::VTQCreateCalculationComponent, sgml_fn::VTQCreateContextComponent, sgml_fn::VTQCreateDisplayComponent,
    sgml_fn::VTQCreateElementComponent, sgml_fn::VTQCreateFootnoteComponent, sgml_fn::VTQCreateGroupingComponent,
    sgml_fn::VTQCreatePrecisionComponent, sgml_fn::VTQCreatePresentationComponent, sgml_fn::VTQCreateUnitComponent,
    sgml_fn::VTQEngramToParameters, sgml_fn::VTQEngramToProperties, sgml_fn::VTQGetCalculationProperties,
    sgml_fn::VTQGetContextMember, sgml_fn::VTQGetContextProperties, sgml_fn::VTQGetDisplayFlags,
    sgml_fn::VTQGetDisplayProperties, sgml_fn::VTQGetElement, sgml_fn::VTQGetEngram, sgml_fn::VTQGetEngramCount,
    sgml_fn::VTQGetEngramPosition, sgml_fn::VTQGetEngramType, sgml_fn::VTQGetGroupingProperties,
    sgml_fn::VTQGetPrecisionProperties, sgml_fn::VTQGetPresentationProperties, sgml_fn::VTQGetUnitProperties,
    sgml_fn::VTQMapArea, sgml_fn::VTQMapFile, sgml_fn::VTQPropertiesToEngram, sgml_fn::iXBRLAddItem,
    sgml_fn::iXBRLCommit, sgml_fn::iXBRLFindByPosition, sgml_fn::iXBRLGetIDMap, sgml_fn::iXBRLGetItemCount,
    sgml_fn::iXBRLGetItemProperties, sgml_fn::iXBRLGetMappedTextObject, sgml_fn::HTMLConformCode,
    sgml_fn::HTMLTidyCode, sgml_fn::HTMLToXHTML, sgml_fn::SGMLFindText, sgml_fn::SGMLValidate, sgml_fn::HTMLTableMap,
    sgml_fn::HTMLTableFindCell, sgml_fn::HTMLTableGetCell, sgml_fn::HTMLTableGetCellAsText,
    sgml_fn::HTMLTableGetCellClass, sgml_fn::HTMLTableGetCellProperties, sgml_fn::HTMLTableGetRowClass,
    sgml_fn::HTMLTableGetRowProperties, sgml_fn::HTMLTableGetRowPositions, sgml_fn::HTMLTableGetTablePosition,
    sgml_fn::HTMLTableGetColumnProperties, sgml_fn::HTMLTableGetWidths, sgml_fn::HTMLTableGetWidthValues,
    sgml_fn::HTMLTableToString, sgml_fn::HTMLTableToTable, sgml_fn::HTMLTableToText, sgml_fn::HTMLTableWrite,
    sgml_fn::HTMLPageBreakCreate, sgml_fn::HTMLPageBreakCreateCode, sgml_fn::HTMLPageBreakGetPosition,
    sgml_fn::HTMLPageBreakGetProperties, sgml_fn::HTMLPageBreakEnumerate, sgml_fn::HTMLPageBreakMap,
    sgml_fn::OutlineCreateObject, sgml_fn::OutlineSetObject, sgml_fn::OutlineGetItemProperties,
    sgml_fn::OutlineGetItemText, sgml_fn::OutlineGetItemHTML, sgml_fn::OutlineGetString, sgml_fn::RSSGetItemCount,
    sgml_fn::RSSGetItemProperties, sgml_fn::MIMEOpen, sgml_fn::MIMEEnumerateItems, sgml_fn::MIMEGetItemProperties,
    sgml_fn::MIMEItemToString, sgml_fn::MIMEGetProperties};

// Rows that write files at the paths they are given: they have fuzz targets
// of their own, which keep their writes inside a temporary folder.
bool writes_files(uint32_t code) { return code == sgml_fn::HTMLWriterToFile || code == sgml_fn::MIMEItemToFile; }

// Key names the keyed arrays take: those of the VTQ builders and of the
// iXBRL adds, and a few that no function knows.
const char* const keys[] = {
    "relationship_code", "relationship_string", "id", "date_a", "date_b", "dimension_1", "value_01", "dimension_11",
    "type", "duration", "percent", "ixbrl_hidden", "boolean", "order", "indent", "parent", "relation_code",
    "period_match_string", "precision", "context", "element", "e", "row", "ignore", "unit", "footnote", "grouping",
    "contextRef", "name", "decimals", "SCALE", "sign", "format", "data", "d_sx", "lang", "tupleRef", "colour", "x_",
    "f_format", "h_format", "f_a", "f_b", "f_c", "f_f", "h_a", "h_f", "section", "first_flag", "f_style_left",
    "h_sa", "sequence", "page_no"};

// Values that reach the codecs' and checks' paths.
const char* const values[] = {"vtq_40E_eus-gaap--Assets_ma0001_ms0002", "us-gaap--Assets", "a0001", "2023-01-01",
                              "L1-ABC", "5", "-3", "INF", "ixt:num-dot-decimal", "-", "true", "pn3p6", "a:b",
                              "20230101_a--X_a--Y", "   ", "", "mpn", "05NTIMP2us-gaap--Revenues", "uUSD", "16"};

struct harness {
  script s;
  sl_dll_session_s session{};
  std::vector<void*> handles;
  int arrays = 0;

  harness() { session.owner = &s; }

  void put_text(sp_parameter_s& slot, const std::string& text) {
    slot.type = VP_BASE_ASTRING;
    s.working_pool()->put_string(text.c_str(), static_cast<int>(text.size()), &slot.string_index);
    slot.string_length = static_cast<int>(text.size());
  }

  void put_array(sp_parameter_s& slot, input& in) {
    variable_pool* pool = s.global_pool();
    const bool strings = in.byte() & 1;
    const int axes = 1 + (in.byte() & 1);
    std::string name = "fz" + std::to_string(arrays++);
    int entry = pool->add(name.c_str(), static_cast<uint32_t>(strings ? VP_TYPE_STRING : VP_TYPE_INT));
    vp_subscript_s shape{};
    shape.count = axes;
    shape.index[0] = 1 + in.byte() % 4;
    if (axes == 2) shape.index[1] = 1 + in.byte() % 3;
    pool->create_array(pool->get_record(entry), &shape);
    // Keyed half the time: the elements of axis 0, or the columns of a table.
    const bool keyed = in.byte() & 1;
    if (keyed) {
      const int keyed_axis = axes - 1;
      for (int i = 0; i < shape.index[keyed_axis]; ++i) pool->array_key_get_index(entry, keyed_axis, keys[in.byte() % std::size(keys)]);
    }
    for (int i = 0; i < shape.index[0]; ++i) {
      vp_subscript_s at{};
      at.count = axes;
      at.index[0] = i;
      if (strings) {
        const uint8_t pick = in.byte();
        std::string value = keyed && (pick & 2) ? values[in.byte() % std::size(values)]
                            : (pick & 1)      ? pieces[in.byte() % std::size(pieces)]
                                              : in.text();
        pool->set_value(entry, &at, value.c_str(), static_cast<int>(value.size()));
      } else {
        pool->set_value(entry, &at, in.integer());
      }
    }
    slot.type = strings ? static_cast<uint32_t>(VP_BASE_ASTRING) : static_cast<uint32_t>(VP_BASE_INTEGER);
    slot.kind = SP_KIND_VARIABLE | SP_KIND_ARRAY;
    slot.pool = pool;
    slot.variable_index = entry;
  }

  void fill(sp_call_s* call, input& in) {
    int count = in.byte() % 7;
    for (int n = 0; n < count; ++n) {
      sp_parameter_s& slot = call->parameter[n];
      switch (in.byte() % 8) {
        case 0:
        case 1:
          slot.type = VP_BASE_INTEGER;
          slot.integer_value = in.integer();
          break;
        case 2: {
          slot.type = VP_BASE_FLOAT;
          const double floats[] = {0.0, -0.0, 1.5, -3.25, 1e300, -1e300, 0.0 / 0.0, 1.0 / 0.0};
          slot.float_value = (in.byte() & 1) ? floats[in.byte() % std::size(floats)] : static_cast<double>(in.integer()) / 7;
          break;
        }
        case 3:
          put_text(slot, markup(in));
          break;
        case 4: {
          std::string text = in.text();
          std::u16string wide(text.begin(), text.end());
          slot.type = VP_BASE_WSTRING;
          s.working_pool()->put_w_string(wide.c_str(), -1, &slot.string_index);
          break;
        }
        case 5:
          put_array(slot, in);
          break;
        default:
          slot.type = VP_BASE_HANDLE;
          slot.handle_value = handles.empty() ? nullptr : handles[in.byte() % handles.size()];
          break;
      }
    }
  }

  // One call as the engine makes it: the last error cleared first.
  int call(uint32_t code, sp_call_s* record) {
    s.clear_last_error();
    int result = sgml::script_function_dispatch(&session, code, record);
    // The result handle of a creating call joins the pool of handles.
    if (result == 0 && record->result.handle_result != nullptr) handles.push_back(record->result.handle_result);
    return result;
  }

  sp_parameter_s text_slot(const std::string& text) {
    sp_parameter_s slot{};
    put_text(slot, text);
    return slot;
  }

  static sp_parameter_s integer_slot(int64_t value) {
    sp_parameter_s slot{};
    slot.type = VP_BASE_INTEGER;
    slot.integer_value = value;
    return slot;
  }

  // A call of its own slots, after a handle when one is given.
  void call_with(uint32_t code, std::initializer_list<sp_parameter_s> slots, void* handle = nullptr) {
    auto record = std::make_unique<sp_call_s>();
    std::memset(record.get(), 0, sizeof(sp_call_s));
    int n = 0;
    if (handle != nullptr) {
      record->parameter[n].type = VP_BASE_HANDLE;
      record->parameter[n++].handle_value = handle;
    }
    for (const sp_parameter_s& slot : slots) record->parameter[n++] = slot;
    call(code, record.get());
  }

  void make_objects(input& in) {
    // One SGML Object over a text, a second one and a loaded DTD Object
    // when the input asks (each builds a DTD, the costliest part of a run),
    // an empty DTD Object and a Field Object over field code.
    const uint8_t wanted = in.byte();
    const struct {
      uint32_t code;
      bool made;
      int64_t kind;
    } makers[] = {{sgml_fn::SGMLCreate, true, 0},
                  {sgml_fn::SGMLCreate, (wanted & 1) != 0, 0},
                  {sgml_fn::DTDCreateObject, (wanted & 2) != 0, 0x30},
                  {sgml_fn::DTDCreateObject, true, -1},
                  {sgml_fn::FieldLoadString, true, 0}};
    for (const auto& maker : makers) {
      if (!maker.made) continue;
      auto record = std::make_unique<sp_call_s>();
      std::memset(record.get(), 0, sizeof(sp_call_s));
      if (maker.code == sgml_fn::SGMLCreate) {
        put_text(record->parameter[0], "<p>" + markup(in) + "</p>");
      } else if (maker.code == sgml_fn::FieldLoadString) {
        put_text(record->parameter[0], "<!-- Field: Page; Name: " + in.text() + " -->" + markup(in) +
                                           "<!-- Field: /Page --><!-- Field: Set; Value: 1 -->");
      } else if (maker.kind != -1) {
        record->parameter[0].type = VP_BASE_INTEGER;
        record->parameter[0].integer_value = maker.kind;
      }
      call(maker.code, record.get());
    }
    // The writer, style, header and context kinds: a writer with a head and
    // a managed table begun, a style over its own parser, a header and a
    // context scanner over the first SGML Object's document.
    void* first = handles.empty() ? nullptr : handles.front();
    call_with(sgml_fn::HTMLCreateWriterObject, {});
    void* writer = handles.back();
    call_with(sgml_fn::HTMLAddHead, {text_slot(markup(in))}, writer);
    if (in.byte() & 1) call_with(sgml_fn::HTMLBeginTable, {integer_slot(in.byte() % 4), integer_slot(in.byte() % 4)}, writer);
    call_with(sgml_fn::HTMLStyleCreate, {});
    void* style = handles.back();
    call_with(sgml_fn::HTMLStyleAddBlock, {text_slot(markup(in))}, style);
    if (first != nullptr) {
      call_with(sgml_fn::SGMLGetMappedTextObject, {}, first);
      void* document = handles.back();
      call_with(sgml_fn::HTMLHeaderOpen, {}, document);
      call_with(sgml_fn::HTMLContextCreate, {integer_slot(in.byte() % 16)}, first);
    }
    // Attribute lines, style items and keyed field arrays from the input.
    std::string lines;
    for (int i = in.byte() % 6; i > 0; --i) lines += (in.byte() & 1 ? "-" : "") + in.text() + "\n";
    call_with(sgml_fn::HTMLStyleAddAttribute, {text_slot(lines)}, style);
    call_with(sgml_fn::HTMLSetBlockStyle, {text_slot(markup(in))}, writer);
    for (void* handle : handles) {
      if (s.get_object_type(handle) != static_cast<int>(sgml::SOT_FIELD_OBJECT)) continue;
      auto record = std::make_unique<sp_call_s>();
      std::memset(record.get(), 0, sizeof(sp_call_s));
      record->parameter[0].type = VP_BASE_HANDLE;
      record->parameter[0].handle_value = handle;
      put_array(record->parameter[1], in);
      call(sgml_fn::FieldFromParameters, record.get());
      break;
    }
    // A VTQ Object over codes and an iXBRL Object over a small Inline XBRL
    // document of the engine's own kind.
    call_with(sgml_fn::VTQMapFile, {text_slot("<p id=\"vtq_40E_eus-gaap--Assets_ma0001\">" + markup(in) +
                                               "</p><!-- Field: Set; Name: vtq; ID: vtq_02A_x-2020 -->\r\n")});
    auto* inline_text = new mapped_data();
    uint64_t map_flags = MD_MAP_KEEP_TABS;
    const std::string xhtml =
        "<?xml version=\"1.0\"?>\r\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
        "xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\"><head><title>t</title></head><body>"
        "<div style=\"display:none\"><ix:header><ix:resources/></ix:header></div><p id=\"a\">" +
        markup(in) + "<ix:nonNumeric name=\"dei:X\" contextRef=\"c\" id=\"n\">v</ix:nonNumeric></p></body></html>\r\n";
    if (inline_text->map_string(xhtml.c_str(), &map_flags, nullptr) >= 0 &&
        s.register_object(inline_text, SL_HANDLE_MAPPED_TEXT, 0, 0) == 0) {
      inline_text->file_type = 11041;
      handles.push_back(inline_text);
      call_with(sgml_fn::iXBRLCreateObject, {}, inline_text);
    } else {
      delete inline_text;
    }
    // A table, page break, outline and MIME Object over texts of the input.
    call_with(sgml_fn::HTMLTableMap, {text_slot("<table><tr><td colspan=2>" + markup(in) + "</td></tr><tr><td>" +
                                                markup(in) + "</td><td rowspan=3>x</td></tr></table>")});
    call_with(sgml_fn::HTMLPageBreakMap,
              {text_slot("<p>a</p><!-- Field: Page; Sequence: 1 --><div>" + markup(in) +
                         "</div><!-- Field: /Page --><div style=\"page-break-before: always\">b</div>")});
    if (first != nullptr) {
      call_with(sgml_fn::HTMLPageBreakCreate, {}, first);
      call_with(sgml_fn::OutlineCreateObject, {integer_slot(in.byte() & 1 ? 0x100000 : 0)}, first);
    }
    call_with(sgml_fn::MIMEOpen, {text_slot("Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
                                            "Content-Type: text/plain\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                                            in.text() + "\r\n--b--\r\n")});
    // The engine's own kinds that the group takes as sources.
    auto* pool = new xStringPool("fz:pl");
    int offset = 0;
    pool->append_string(markup(in).c_str(), -1, &offset);
    if (s.register_object(pool, SL_HANDLE_POOL, 0, 0) == 0) handles.push_back(pool);
    else delete pool;
    handles.push_back(reinterpret_cast<void*>(static_cast<uintptr_t>(0x1234)));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (setenv("QT_QPA_PLATFORM", "offscreen", 0), platform::ui_set_quiet(true),
                       sgml::set_app_data(support::app()), true);
  (void)ready;
  if (size == 0 || size > 8192) return 0;
  input in{data, size};
  harness h;
  h.make_objects(in);
  const gtm_s_entry_s* table = sgml::function_table();
  const int rows = sgml::function_table_rows();
  for (int step = 0; step < 24 && in.at < in.size; ++step) {
    const uint8_t action = in.byte();
    if (action % 16 == 0 && !h.handles.empty()) {
      // A release: the handle stays in the pool as a stale number.
      h.s.release_object(h.handles[in.byte() % h.handles.size()]);
      continue;
    }
    // Half the calls go to the writer, style, header, context and field
    // families, whose rows are a small part of the table.
    const uint32_t code = (action & 1) ? family_codes[(in.byte() << 8 | in.byte()) % std::size(family_codes)]
                                       : table[(in.byte() << 8 | in.byte()) % rows].token;
    if (writes_files(code)) continue;
    auto record = std::make_unique<sp_call_s>();
    std::memset(record.get(), 0, sizeof(sp_call_s));
    h.fill(record.get(), in);
    h.call(code, record.get());
  }
  return 0;
}
