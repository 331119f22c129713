// The HTML element class tests: a token, or the current element of an SGML
// Object, against the fixed classes of the SGML core; four of them ask the
// element's CSS display first.
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/SGML/script/sgml_script.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

namespace {

// The key under which an element is asked for its display value.
constexpr uint32_t DISPLAY_PROPERTY = 0x70000065;
// Stands for "no display known". The variable is preset to it and reset to it when the query
// fails.
constexpr uint32_t DISPLAY_UNSET = 0xFFFFFFFF;
constexpr uint32_t DISPLAY_NONE_ASKED = 0;  // the member asks no display
// The three display values differ in their low 16 bits, and that part is what the script sees as
// the last error.
constexpr uint32_t DISPLAY_BLOCK = 0x38000001;
constexpr uint32_t DISPLAY_INLINE = 0x38000006;
constexpr uint32_t DISPLAY_LIST_ITEM = 0x3800000C;

// One row per test: the function code, the token classifier, and the display value that counts as
// a match, or `DISPLAY_NONE_ASKED`.
struct element_class {
  uint32_t code;
  int (*classifier)(uint32_t token);
  uint32_t display;
};

// The single source for both functions below. A row added here is recognised by
// `is_element_class_code` and handled by `sk_html_is_element_class` without further change,
// provided its code is not in the table yet, since the first match wins.
constexpr element_class classes[] = {
    {sgml_fn::HTMLIsBlockElement, &sgml_code::is_block_element, DISPLAY_BLOCK},
    {sgml_fn::HTMLIsBlockBasicElement, &sgml_code::is_block_basic_element, DISPLAY_BLOCK},
    {sgml_fn::HTMLIsBodyContainerElement, &sgml_code::is_body_container_element, DISPLAY_NONE_ASKED},
    {sgml_fn::HTMLIsListContainer, &sgml_code::is_list_container, DISPLAY_NONE_ASKED},
    {sgml_fn::HTMLIsListItem, &sgml_code::is_list_item, DISPLAY_LIST_ITEM},
    {sgml_fn::HTMLIsInlineElement, &sgml_code::is_inline_element, DISPLAY_INLINE},
    {sgml_fn::HTMLIsInlineStyleElement, &sgml_code::is_inline_style_element, DISPLAY_NONE_ASKED},
    {sgml_fn::HTMLIsSelfContainedElement, &sgml_code::is_self_contained_element, DISPLAY_NONE_ASKED},
    {sgml_fn::HTMLIsRevisionElement, &sgml_code::is_revision_element, DISPLAY_NONE_ASKED},
    {sgml_fn::HTMLIsTableElement, &sgml_code::is_table_element, DISPLAY_NONE_ASKED},
    {sgml_fn::HTMLIsTableFrameElement, &sgml_code::is_table_frame_element, DISPLAY_NONE_ASKED},
    {sgml_fn::HTMLIsContainerElement, &sgml_code::is_container_element, DISPLAY_NONE_ASKED},
    {sgml_fn::HTMLIsFlowContainerElement, &sgml_code::is_flow_container_element, DISPLAY_NONE_ASKED},
    {sgml_fn::HTMLIsFormControlElement, &sgml_code::is_form_control_element, DISPLAY_NONE_ASKED},
    {sgml_fn::HTMLIsHeadElement, &sgml_code::is_head_element, DISPLAY_NONE_ASKED},
    {sgml_fn::HTMLIsField, &sgml_code::is_field, DISPLAY_NONE_ASKED},
    {sgml_fn::HTMLIsFieldBlock, &sgml_code::is_field_block, DISPLAY_NONE_ASKED},
    {sgml_fn::HTMLIsFieldInline, &sgml_code::is_field_inline, DISPLAY_NONE_ASKED},
};

// The pointer refers to the constant table, so it stays valid and must not be freed.
const element_class* class_of(uint32_t code) {
  for (const element_class& member : classes)
    if (member.code == code) return &member;
  return nullptr;
}

}  // namespace

bool sgml::is_element_class_code(uint32_t code) { return class_of(code) != nullptr; }

// Answers 1 or 0 by display where the row asks for one and the element has one, and by the
// classifier's result otherwise.
int sgml::sk_html_is_element_class(script* owner, uint32_t code, sp_call_s* call) {
  const element_class* member = class_of(code);
  if (member == nullptr) return 0;
  // 1. A handle, or a token.
  int n = 0;
  int result = 0;
  void* handle = nullptr;
  uint32_t token = 0;
  // The count is tested first, so the type of a slot that was not passed is not asked for. A call
  // without parameters goes on to the token read.
  bool by_handle = owner->get_parameter_count(call) > 0 && owner->is_base_type_handle(call, 0);
  if (by_handle) result = owner->get_parameter(call, &n, &handle);
  else result = owner->get_parameter(call, &n, &token);
  if (result < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // 2-5. A handle of 0 classifies the token 0.
  if (handle != nullptr) {
    int failure = 0;
    sgml_object* object = find_sgml_object_recorded(owner, handle, &failure);
    // A handle that names no SGML Object is answered with 0, the same value as an element outside
    // the class.
    if (object == nullptr) return owner->set_return_value(call, 0);
    sgml_element& element = object->access->element;
    if (member->display != DISPLAY_NONE_ASKED) {
      uint32_t display = DISPLAY_UNSET;
      // Restores the marker after a failed query, so a partly written value is not taken for a
      // display.
      if (element.get_parameter(DISPLAY_PROPERTY, &display) < 0) display = DISPLAY_UNSET;
      // A known display decides alone and the token is not consulted. With a display of 0x38000006
      // the block test compares it with 0x38000001, returns 0 whatever the tag is, and leaves 6 as
      // the last error.
      if (display != DISPLAY_UNSET) {
        owner->set_last_error(static_cast<int>(display & 0xFFFF));
        return owner->set_return_value(call, display == member->display ? 1 : 0);
      }
    }
    // Reached when the row asks for no display or the element has none: the tag decides.
    token = element.data.element;
  }
  return owner->set_return_value(call, member->classifier(token));
}
