// The group's dispatcher: a function code goes to its handler; the rows that
// do nothing set their fixed result, and a code without a case answers 0
// with no result. A list that a value too large for it stopped fails its
// call, not the script.
#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/SGML/script/sgml_script.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_names.h"

// The whole answer of a row that takes no action. The call's parameters are not read, so a bad
// handle or a missing argument makes no difference. The 0 goes in through set_return_value, the
// setter for plain values, not the one for result codes.
int sgml::sk_return_value_zero(script* owner, sp_call_s* call) { return owner->set_return_value(call, 0); }

// Same idea through set_return_code_value, the setter that handlers such as sk_sgml_reset_element
// use for a status. Choose between the two zero rows by whether the script function yields a value
// or a code.
int sgml::sk_return_code_zero(script* owner, sp_call_s* call) { return owner->set_return_code_value(call, 0); }

// All 32 bits set become -1 in a 32-bit int, so this row gives a negative code where the two above
// give 0. The -1 is the script function's result; the int returned here is what the setter
// reports.
int sgml::sk_return_code_all_ones(script* owner, sp_call_s* call) {
  return owner->set_return_code_value(call, static_cast<int>(0xFFFFFFFFu));
}

// Picks one handler by code and hands back its int untouched. What the script function yields is
// put into call by the handler through owner, while the int returned here is the status that
// script_function_dispatch looks at. A handler gets the code as its middle argument where it
// serves several functions that it must tell apart. A new function needs a label here, either
// beside others that share its handler or in a case of its own.
int sgml::dispatch_by_code(script* owner, uint32_t code, sp_call_s* call) {
  using namespace sgml_fn;
  // The order of the groups has no effect, but two labels with the same number do not compile, so
  // a code can stand in one group only. Each group ends in a return; a group without one would run
  // on into the next group's handler.
  switch (code) {
    // SGML Objects: creation, sources and settings.
    case SGMLCreate:
      return sgml_create(owner, call);
    case SGMLGetDTDType:
      return sgml_get_dtd_type(owner, call);
    case SGMLSetFile:
      return sk_sgml_set_file(owner, call);
    case SGMLSetString:
      return sk_sgml_set_string(owner, call);
    case SGMLSetHandle:
      return sk_sgml_set_handle(owner, call);
    case SGMLSetHTMLDTD:
      return sk_sgml_set_html_dtd(owner, call);
    case SGMLGetEditObject:
      return sk_sgml_get_edit_object(owner, call);
    case SGMLGetMappedTextObject:
      return sk_sgml_get_mapped_text_object(owner, call);
    case SGMLSetCommentMode:
      return sk_sgml_set_comment_mode(owner, call);
    case SGMLSetUTFEncoding:
      return sk_sgml_set_utf_encoding(owner, call);
    // Code width and code indent, read and set, have four handlers of their own, so no code is
    // passed. The item fields further down take the other way, one handler for many codes.
    case SGMLGetCodeWidth:
      return sk_sgml_get_code_width(owner, call);
    case SGMLGetCodeIndent:
      return sk_sgml_get_code_indent(owner, call);
    case SGMLSetCodeWidth:
      return sk_sgml_set_code_width(owner, call);
    case SGMLSetCodeIndent:
      return sk_sgml_set_code_indent(owner, call);
    // SGML Objects: walking the document.
    case SGMLNextItem:
      return sk_sgml_next_item(owner, call);
    case SGMLNextNonSpaceItem:
      return sk_sgml_next_non_space_item(owner, call);
    case SGMLNextElement:
      return sk_sgml_next_element(owner, call);
    case SGMLPreviousElement:
      return sk_sgml_previous_element(owner, call);
    case SGMLFindElement:
      return sk_sgml_find_element(owner, call);
    case SGMLFindClosingElement:
      return sk_sgml_find_closing_element(owner, call);
    case SGMLSetPosition:
      return sk_sgml_set_position(owner, call);
    case SGMLSetDataRange:
      return sk_sgml_set_data_range(owner, call);
    // Kept apart from the position codes below: this handler is not told a code, so it serves this
    // one function.
    case SGMLGetItemPosition:
      return sk_sgml_get_item_position(owner, call);
    // Seven codes, from the position numbers to type, size and result, share one reader. The code
    // is the one thing that says which field is wanted, so it has to be passed on unchanged.
    case SGMLGetItemPosSX:
    case SGMLGetItemPosSY:
    case SGMLGetItemPosEX:
    case SGMLGetItemPosEY:
    case SGMLGetItemType:
    case SGMLGetItemSize:
    case SGMLGetItemResult:
      return sk_sgml_get_item_field(owner, code, call);
    case SGMLGetCharacterValue:
      return sk_sgml_get_character_value(owner, call);
    case SGMLGetSegment:
      return sk_sgml_get_segment(owner, call);
    case SGMLWriteSegment:
      return sk_sgml_write_segment(owner, call);
    // SGML Objects: the current element and its errors.
    case SGMLGetElementString:
      return sk_sgml_get_element_string(owner, call);
    case SGMLGetNamespaceString:
      return sk_sgml_get_namespace_string(owner, call);
    // The handler names three of these four codes in its own switch and lets SGMLHasErrors take
    // the default. Another label added here without a case there would answer as the error test: 1
    // with errors present, 0 without.
    case SGMLGetElementToken:
    case SGMLGetNamespaceToken:
    case SGMLIsEmptyElement:
    case SGMLHasErrors:
      return sk_sgml_get_element_word(owner, code, call);
    case SGMLEnumerateErrors:
      return sk_sgml_enumerate_errors(owner, call);
    // sk_sgml_to_log tests for SGMLErrorsToLog and treats any other code as a request for the
    // element's description, so a third label here would also write the element.
    case SGMLErrorsToLog:
    case SGMLElementToLog:
      return sk_sgml_to_log(owner, code, call);
    // SGMLNormalizeErrors is the code the handler tests for; any other goes on to the CSS step.
    // That step needs a DTD, which the error step does not.
    case SGMLNormalizeErrors:
    case SGMLNormalizeToCSS:
      return sk_sgml_normalize_element(owner, code, call);
    // Both codes read the same optional name or token. SGMLResetElement leads to a reset of the
    // element, while SGMLSetElement replaces the token and leaves the rest of the element's data
    // as it was.
    case SGMLResetElement:
    case SGMLSetElement:
      return sk_sgml_reset_element(owner, code, call);
    // The kind of result depends on the object: a text when the element has a DTD, a result code
    // when it has none.
    case SGMLToString:
      return sk_sgml_to_string(owner, call);
    case SGMLWriteTag:
      return sk_sgml_write_tag(owner, call);
    // SGML Objects: element parameters.
    case SGMLClearAttributes:
    // Clearing attributes and clearing parameters meet in one handler, which has the code to tell
    // which was asked for.
    case SGMLClearParameters:
      return sk_sgml_clear_parameters(owner, code, call);
    case SGMLDeleteParameter:
      return sk_sgml_delete_parameter(owner, call);
    case SGMLGetEntryCount:
      return sk_sgml_get_entry_count(owner, call);
    // Flags and properties of an entry share a handler and need the code; the entry count above
    // has its own handler and does not.
    case SGMLGetEntryFlags:
    case SGMLGetEntryProperties:
      return sk_sgml_get_entry(owner, code, call);
    // Five codes share this reader. The code separates the get forms from the pull forms as well
    // as the flags from the value.
    case SGMLGetParameter:
    case SGMLGetParameterFlags:
    case SGMLGetParameterValue:
    case SGMLPullParameterValue:
    case SGMLPullParameter:
      return sk_sgml_get_parameter(owner, code, call);
    case SGMLGetParameters:
      return sk_sgml_get_parameters(owner, call);
    // The set and put forms go to the same writer, so a change there touches both functions.
    case SGMLSetParameter:
    case SGMLPutParameter:
      return sk_sgml_set_parameter(owner, code, call);
    case SGMLScrubParameters:
      return sk_sgml_scrub_parameters(owner, call);
    // Values and units.
    case SGMLAddValues:
    // Unit normalization is sent along with the four arithmetic codes, so look for it in
    // sk_sgml_value_arithmetic and not with the conversions below.
    case SGMLSubtractValues:
    case SGMLMultiplyValue:
    case SGMLDivideValue:
    case SGMLNormalizeUnits:
      return sk_sgml_value_arithmetic(owner, code, call);
    // Four kinds of number go into a value through this handler; the way back is the group that
    // starts at SGMLValueToData. Strings have a separate handler for each direction, without a
    // code.
    case SGMLFloatToValue:
    case SGMLIntegerToValue:
    case SGMLPixelsToValue:
    case SGMLTWIPSToValue:
      return sk_sgml_number_to_value(owner, code, call);
    case SGMLStringToValue:
      return sk_sgml_string_to_value(owner, call);
    // The way out of a value. A new unit that is to work in both directions needs a label here and
    // one in the number-to-value group above.
    case SGMLValueToData:
    case SGMLValueToInteger:
    case SGMLValueToPixels:
    case SGMLValueToTWIPS:
      return sk_sgml_value_to_number(owner, code, call);
    case SGMLValueToString:
      return sk_sgml_value_to_string(owner, call);
    // Five tests on a value in one handler, with the code choosing the test.
    case SGMLIsDataAvailable:
    case SGMLIsImplied:
    case SGMLIsMixed:
    case SGMLIsMeasurement:
    case SGMLIsWholeUnits:
      return sk_sgml_value_test(owner, code, call);
    case SGMLCharEntityToValue:
      return sk_sgml_char_entity_to_value(owner, call);
    // CSS properties and name conversions.
    case CSSClearProperties:
      return sk_css_clear_properties(owner, call);
    case CSSGetDeclaration:
      return sk_css_get_declaration(owner, call);
    case CSSGetProperties:
      return sk_css_get_properties(owner, call);
    // Setting and layering a declaration differ by the code alone. The property codes below are
    // paired in the same way but have their own handler, so a change to how layering works may be
    // needed in both places.
    case CSSSetDeclaration:
    case CSSLayerDeclaration:
      return sk_css_set_declaration(owner, code, call);
    case CSSSetProperties:
    case CSSLayerProperties:
      return sk_css_set_properties(owner, code, call);
    // Three pairs of conversions, for elements, attributes and properties, each in both
    // directions. One handler does all six, so the code carries both the kind of name and the
    // direction.
    case SGMLElementToString:
    case SGMLStringToElement:
    case SGMLAttributeToString:
    case SGMLStringToAttribute:
    case SGMLPropertyToString:
    case SGMLStringToProperty:
      return sk_sgml_name_conversion(owner, code, call);
    // DTD Objects.
    case DTDCreateObject:
      return sk_dtd_create_object(owner, call);
    case DTDGetObject:
      return sk_dtd_get_object(owner, call);
    // Four lists of a DTD Object come from one handler. The get forms of namespaces and properties
    // that follow are separate functions, each with its own handler.
    case DTDEnumerateAttributes:
    case DTDEnumerateElements:
    case DTDEnumerateNamespaces:
    case DTDEnumerateProperties:
      return sk_dtd_enumerate(owner, code, call);
    case DTDGetNamespaces:
      return sk_dtd_get_namespaces(owner, call);
    case DTDGetProperties:
      return sk_dtd_get_properties(owner, call);
    // The tag case and the CSS property case are read by one handler that goes by the code. The
    // parsing of a tag case, below, is a different function and not part of this pair.
    case DTDGetTagCase:
    case DTDGetCSSPropertyCase:
      return sk_dtd_get_case(owner, code, call);
    case DTDParseDocType:
      return sk_dtd_parse_doc_type(owner, call);
    case DTDParseTagCase:
      return sk_dtd_parse_tag_case(owner, call);
    // Field Objects.
    case FieldCreateObject:
      return sk_field_create_object(owner, call);
    case FieldLoadString:
      return sk_field_load_string(owner, call);
    case FieldFindField:
      return sk_field_find_field(owner, call);
    case FieldNextField:
      return sk_field_next_field(owner, call);
    case FieldFindClosingField:
      return sk_field_find_closing_field(owner, call);
    case FieldGetFieldContent:
      return sk_field_get_field_content(owner, call);
    // Just the four position numbers share a handler here. The field's result and token have
    // handlers of their own, unlike the SGML items, where result, type and size are read together
    // with the position.
    case FieldGetFieldPosSX:
    case FieldGetFieldPosSY:
    case FieldGetFieldPosEX:
    case FieldGetFieldPosEY:
      return sk_field_get_position(owner, code, call);
    case FieldGetFieldResult:
      return sk_field_get_field_result(owner, call);
    case FieldGetFieldToken:
      return sk_field_get_field_token(owner, call);
    case FieldGetParseString:
      return sk_field_get_parse_string(owner, call);
    case FieldGetParameter:
      return sk_field_get_parameter(owner, call);
    case FieldGetParameters:
      return sk_field_get_parameters(owner, call);
    // Has its own handler, so the position, result and token functions above are not routed
    // through it. A change to what a field reports may have to be made in more than one of them.
    case FieldGetFieldProperties:
      return sk_field_get_field_properties(owner, call);
    case FieldToString:
      return sk_field_to_string(owner, call);
    case FieldTokenToString:
      return sk_field_token_to_string(owner, call);
    case FieldReset:
      return sk_field_reset(owner, call);
    case FieldSetParameter:
      return sk_field_set_parameter(owner, call);
    case FieldDeleteParameter:
      return sk_field_delete_parameter(owner, call);
    case FieldWrite:
      return sk_field_write(owner, call);
    case FieldFromParameters:
      return sk_field_from_parameters(owner, call);
    case FieldToParameters:
      return sk_field_to_parameters(owner, call);
    // This code lacks the Field prefix of its neighbors but is served here among them.
    case EnumerateSetFields:
      return sk_enumerate_set_fields(owner, call);
    // HTML Writer Objects.
    case HTMLCreateWriterObject:
      return sk_html_create_writer_object(owner, call);
    case HTMLSetNewLineMode:
      return sk_html_set_new_line_mode(owner, call);
    case HTMLWriterToFile:
      return sk_html_writer_to_file(owner, call);
    case HTMLWriterToString:
      return sk_html_writer_to_string(owner, call);
    case HTMLAddSegment:
      return sk_html_add_segment(owner, call);
    case HTMLSetDTD:
      return sk_html_set_dtd(owner, call);
    case HTMLSetEncoding:
      return sk_html_set_encoding(owner, call);
    case HTMLAddHead:
      return sk_html_add_head(owner, call);
    case HTMLAddFoot:
      return sk_html_add_foot(owner, call);
    case HTMLAddBreak:
      return sk_html_add_break(owner, call);
    case HTMLAddImage:
      return sk_html_add_image(owner, call);
    case HTMLAddText:
      return sk_html_add_text(owner, call);
    case HTMLGetTextMode:
      return sk_html_get_text_mode(owner, call);
    case HTMLSetTextMode:
      return sk_html_set_text_mode(owner, call);
    case HTMLAddPara:
      return sk_html_add_para(owner, call);
    // Begin and complete are one pair, open and close below are another. All four have separate
    // handlers, so neither pair is an alias of the other at this level.
    case HTMLBeginPara:
      return sk_html_begin_para(owner, call);
    case HTMLCompletePara:
      return sk_html_complete_para(owner, call);
    case HTMLParaOpen:
      return sk_html_para_open(owner, call);
    case HTMLParaClose:
      return sk_html_para_close(owner, call);
    case HTMLAddPageBreak:
      return sk_html_add_page_break(owner, call);
    case HTMLAddLinkedText:
      return sk_html_add_linked_text(owner, call);
    // Five kinds of class share one setter, told apart by the code.
    case HTMLSetBlockClass:
    case HTMLSetTableClass:
    case HTMLSetRowClass:
    case HTMLSetCellClass:
    case HTMLSetLinkClass:
      return sk_html_set_class(owner, code, call);
    // Four kinds of style, one fewer than the classes above: links have a class code but no style
    // code here. The two lists are therefore not parallel, and a position in one does not match
    // the same position in the other.
    case HTMLSetBlockStyle:
    case HTMLSetTableStyle:
    case HTMLSetRowStyle:
    case HTMLSetCellStyle:
      return sk_html_set_style(owner, code, call);
    case HTMLSetTableSpacing:
      return sk_html_set_table_spacing(owner, call);
    // Opening a table has its own handler, as opening a cell does below. Closing the table is one
    // of the shared steps that follow.
    case HTMLTableOpen:
      return sk_html_table_open(owner, call);
    // Four steps share this handler: closing a table, row or cell, and opening a row. A row can be
    // opened here because it needs no handler of its own, as the table and the cell do.
    case HTMLTableClose:
    case HTMLRowOpen:
    case HTMLRowClose:
    case HTMLCellClose:
      return sk_html_table_step(owner, code, call);
    case HTMLCellOpen:
      return sk_html_cell_open(owner, call);
    case HTMLAddCell:
      return sk_html_add_cell(owner, call);
    case HTMLBeginTable:
      return sk_html_begin_table(owner, call);
    // The begin and complete codes run beside the open and close codes but reach different
    // handlers. Row begin and the three complete codes share sk_html_managed_step; table begin and
    // cell begin stand alone.
    case HTMLBeginRow:
    case HTMLCompleteRow:
    case HTMLCompleteCell:
    case HTMLCompleteTable:
      return sk_html_managed_step(owner, code, call);
    case HTMLBeginCell:
      return sk_html_begin_cell(owner, call);
    case HTMLApplyCellStyle:
      return sk_html_apply_cell_style(owner, call);
    // This handler's name and the next differ by a final s, and both take the same arguments.
    // Swapping them would compile and send each function to the other's handler.
    case HTMLColumnSetWidth:
      return sk_html_column_set_width(owner, call);
    case HTMLColumnSetWidths:
      return sk_html_column_set_widths(owner, call);
    case HTMLAddDataSheet:
      return sk_html_add_data_sheet(owner, call);
    // HTML Style Objects.
    case HTMLStyleCreate:
      return sk_html_style_create(owner, call);
    case HTMLStyleAddAttribute:
      return sk_html_style_add_attribute(owner, call);
    case HTMLStyleAddBlock:
      return sk_html_style_add_block(owner, call);
    case HTMLStyleAddItem:
      return sk_html_style_add_item(owner, call);
    case HTMLStyleGetProperties:
      return sk_html_style_get_properties(owner, call);
    case HTMLStyleSetProperties:
      return sk_html_style_set_properties(owner, call);
    // Rendering as code and rendering as text are two handlers without a code, so a change to one
    // does not reach the other through this switch.
    case HTMLStyleRenderCode:
      return sk_html_style_render_code(owner, call);
    case HTMLStyleRenderText:
      return sk_html_style_render_text(owner, call);
    case HTMLStyleReset:
      return sk_html_style_reset(owner, call);
    case HTMLStyleNormalize:
      return sk_html_style_normalize(owner, call);
    // HTML Header File Objects.
    case HTMLHeaderOpen:
      return sk_html_header_open(owner, call);
    case HTMLHeaderGetComponents:
      return sk_html_header_get_components(owner, call);
    // Seven tests for what a header file holds, from its DTD to its title, in one handler. A new
    // kind of test needs its label here and its own branch in sk_html_header_has.
    case HTMLHeaderHasDTD:
    case HTMLHeaderHasHeader:
    case HTMLHeaderHasLinkData:
    case HTMLHeaderHasMetaData:
    case HTMLHeaderHasScriptData:
    case HTMLHeaderHasStyleData:
    case HTMLHeaderHasTitle:
      return sk_html_header_has(owner, code, call);
    case HTMLHeaderGetDTDComponents:
      return sk_html_header_get_dtd_components(owner, call);
    case HTMLHeaderGetDTDString:
      return sk_html_header_get_dtd_string(owner, call);
    case HTMLMetaGetItemCount:
      return sk_html_meta_get_item_count(owner, call);
    case HTMLMetaGetItem:
      return sk_html_meta_get_item(owner, call);
    case HTMLHeaderGetTitle:
      return sk_html_header_get_title(owner, call);
    case HTMLHeaderWrite:
    case HTMLHeaderSetDTD:
    case HTMLHeaderWriteDTD:
    case HTMLLinkAddItem:
    case HTMLLinkClear:
    case HTMLLinkDeleteItem:
    case HTMLLinkEnumerate:
    case HTMLLinkGetItem:
    case HTMLLinkGetItemCount:
    case HTMLLinkSetItem:
    case HTMLLinkWrite:
    case HTMLMetaAddItem:
    case HTMLMetaClear:
    case HTMLMetaDeleteItem:
    case HTMLMetaEnumerate:
    case HTMLMetaSetItem:
    case HTMLMetaWrite:
    case HTMLHeaderSetTitle:
    case HTMLHeaderWriteTitle:
    case HTMLHeaderGetBase:
    case HTMLHeaderSetBase:
    case HTMLHeaderWriteBase:
      return sk_html_header_get_base(owner, call);
    // HTML Context Objects.
    case HTMLContextCreate:
      return sk_html_context_create(owner, call);
    case HTMLContextScan:
      return sk_html_context_scan(owner, call);
    case HTMLGetContext:
      return sk_html_get_context(owner, call);
    // Names and objects are two lists asked of one handler, and the code says which.
    case HTMLGetNames:
    case HTMLGetObjects:
      return sk_html_get_scan_list(owner, code, call);
    // XBRL Objects: creation, loading, export and settings.
    case XBRLCreateObject:
      return sk_xbrl_create_object(owner, call);
    // Two names for one action: the code is not passed, so sk_xbrl_load cannot tell which was
    // called and treats both alike.
    case XBRLLoad:
    case XBRLLoadInstance:
      return sk_xbrl_load(owner, call);
    case XBRLAddInstance:
      return sk_xbrl_add_instance(owner, call);
    case XBRLLoadTaxonomy:
      return sk_xbrl_load_taxonomy(owner, call);
    case XBRLImportTaxonomy:
      return sk_xbrl_import_taxonomy(owner, call);
    case XBRLLoadTransactionLog:
      return sk_xbrl_load_transaction_log(owner, call);
    case XBRLPostProcess:
      return sk_xbrl_post_process(owner, call);
    case XBRLExportXMLSegment:
      return sk_xbrl_export_xml_segment(owner, call);
    case XBRLSetOptions:
      return sk_xbrl_set_options(owner, call);
    case XBRLGetInstanceFormat:
      return sk_xbrl_get_instance_format(owner, call);
    // Four texts of the XBRL Object share one reader and differ by the code. Setting the schema
    // reference is a separate handler below.
    case XBRLGetSchemaRef:
    case XBRLGetEntryPoint:
    case XBRLGetEntryPointNamespace:
    case XBRLGetEntryPointPrefix:
      return sk_xbrl_get_model_text(owner, code, call);
    case XBRLSetSchemaRef:
      return sk_xbrl_set_schema_ref(owner, call);
    case XBRLSetTargetNamespace:
    case XBRLGetTaxonomies:
      return sk_xbrl_check_handle_only(owner, call);
    // XBRL Objects: contexts and units.
    case XBRLAddContext:
      return sk_xbrl_add_context(owner, call);
    case XBRLGetContextCount:
      return sk_xbrl_get_context_count(owner, call);
    case XBRLGetContext:
      return sk_xbrl_get_context(owner, call);
    case XBRLGetContexts:
      return sk_xbrl_get_contexts(owner, call);
    case XBRLGetContextMember:
      return sk_xbrl_get_context_member(owner, call);
    case XBRLFindContextAxis:
      return sk_xbrl_find_context_axis(owner, call);
    case XBRLAddUnit:
      return sk_xbrl_add_unit(owner, call);
    case XBRLGetUnit:
      return sk_xbrl_get_unit(owner, call);
    case XBRLGetUnitCount:
      return sk_xbrl_get_unit_count(owner, call);
    case XBRLGetUnits:
      return sk_xbrl_get_units(owner, call);
    // XBRL Objects: data types, validation and transformations.
    case XBRLGetDataType:
      // One, how many, and the whole list are three handlers. The pattern comes back for many XBRL
      // parts below, with handler names that differ in their endings and take the same two
      // arguments. The compiler will not notice a swapped pair, so compare label and handler by
      // eye when editing here.
      return sk_xbrl_get_data_type(owner, call);
    case XBRLGetDataTypeCount:
      return sk_xbrl_get_data_type_count(owner, call);
    case XBRLGetDataTypes:
      return sk_xbrl_get_data_types(owner, call);
    case XBRLValidateByDataType:
      return sk_xbrl_validate_by_data_type(owner, call);
    case XBRLTransformData:
      return sk_xbrl_transform_data(owner, call);
    // XBRL Objects: facts.
    case XBRLAddFact:
      return sk_xbrl_add_fact(owner, call);
    case XBRLGetFactCount:
      return sk_xbrl_get_fact_count(owner, call);
    case XBRLGetFact:
      return sk_xbrl_get_fact(owner, call);
    case XBRLGetFacts:
      return sk_xbrl_get_facts(owner, call);
    // Four ways to select facts by a field share one handler, which needs the code to know the
    // field. The full list above and the single fact have their own handlers and get no code.
    case XBRLGetFactsByConcept:
    case XBRLGetFactsByContext:
    case XBRLGetFactsByElement:
    case XBRLGetFactsByPrefix:
      return sk_xbrl_get_facts_by_field(owner, code, call);
    // XBRL Objects: taxonomy lists, roles and the base taxonomy.
    case XBRLGetSchemaList:
      return sk_xbrl_get_schema_list(owner, call);
    case XBRLGetLinkbaseList:
      return sk_xbrl_get_linkbase_list(owner, call);
    case XBRLGetNamespaceMap:
      return sk_xbrl_get_namespace_map(owner, call);
    case XBRLGetRole:
      return sk_xbrl_get_role(owner, call);
    case XBRLGetRoleCount:
      return sk_xbrl_get_role_count(owner, call);
    case XBRLGetRoleList:
      return sk_xbrl_get_role_list(owner, call);
    case XBRLGetBaseTaxonomyType:
      return sk_xbrl_get_base_taxonomy_type(owner, call);
    case XBRLTaxonomyTypeToString:
      return sk_xbrl_taxonomy_type_to_string(owner, call);
    // XBRL Objects: footnotes.
    case XBRLGetFootnote:
      return sk_xbrl_get_footnote(owner, call);
    case XBRLGetFootnoteArcs:
      return sk_xbrl_get_footnote_arcs(owner, call);
    case XBRLGetFootnoteCount:
      return sk_xbrl_get_footnote_count(owner, call);
    case XBRLGetFootnoteLocators:
      return sk_xbrl_get_footnote_locators(owner, call);
    case XBRLGetFootnotes:
      return sk_xbrl_get_footnotes(owner, call);
    // Selecting footnotes by fact is a handler of its own, not a code passed to the one that
    // serves XBRLGetFootnotes.
    case XBRLGetFootnotesForFact:
      return sk_xbrl_get_footnotes_for_fact(owner, call);
    // XBRL Objects: the presentation linkbase and index.
    case XBRLGetPresentation:
      return sk_xbrl_get_presentation(owner, call);
    case XBRLGetPresentationArcs:
      return sk_xbrl_get_presentation_arcs(owner, call);
    case XBRLGetPresentationCount:
      return sk_xbrl_get_presentation_count(owner, call);
    case XBRLGetPresentationEntry:
      return sk_xbrl_get_presentation_entry(owner, call);
    case XBRLGetPresentationLink:
      return sk_xbrl_get_presentation_link(owner, call);
    // The handler's last letter c stands against the s of the list handler below and the bare name
    // above. All three take the same arguments, so a wrong ending would still compile.
    case XBRLGetPresentationLinkCount:
      return sk_xbrl_get_presentation_linkc(owner, call);
    case XBRLGetPresentationLinks:
      return sk_xbrl_get_presentation_links(owner, call);
    case XBRLGetPresentationEntryCount:
      return sk_xbrl_get_presentation_entry_count(owner, call);
    // The handler name shortens locators to lctrs, so a search for the word in the label does not
    // find it.
    case XBRLGetPresentationLocators:
      return sk_xbrl_get_presentation_lctrs(owner, call);
    case XBRLGetPresentations:
      return sk_xbrl_get_presentations(owner, call);
    // XBRL Objects: the definition linkbase.
    case XBRLGetDefinitionArc:
      return sk_xbrl_get_definition_arc(owner, call);
    case XBRLGetDefinitionArcs:
      return sk_xbrl_get_definition_arcs(owner, call);
    case XBRLGetDefinitionLink:
      return sk_xbrl_get_definition_link(owner, call);
    // The count handler ends in _ct here, where the presentation one ends in a plain c. The label
    // is the dependable thing to search for.
    case XBRLGetDefinitionLinkCount:
      return sk_xbrl_get_definition_link_ct(owner, call);
    case XBRLGetDefinitionLinks:
      return sk_xbrl_get_definition_links(owner, call);
    // One locator and, below, the list of them: the handlers differ by one final s.
    case XBRLGetDefinitionLocator:
      return sk_xbrl_get_definition_lctr(owner, call);
    case XBRLGetDefinitionLocators:
      return sk_xbrl_get_definition_lctrs(owner, call);
    // XBRL Objects: the calculation linkbase and items.
    case XBRLGetCalculationArc:
      return sk_xbrl_get_calculation_arc(owner, call);
    case XBRLGetCalculationArcs:
      return sk_xbrl_get_calculation_arcs(owner, call);
    // The three find codes for group, item and role each have a handler. None is given the code,
    // so they cannot be merged under one label list without changing a handler's parameters.
    case XBRLFindCalculationGroup:
      return sk_xbrl_find_calculation_group(owner, call);
    case XBRLFindCalculationItem:
      return sk_xbrl_find_calculation_item(owner, call);
    case XBRLFindCalculationRole:
      return sk_xbrl_find_calculation_role(owner, call);
    case XBRLGetCalculationItem:
      return sk_xbrl_get_calculation_item(owner, call);
    case XBRLGetCalculationItemCount:
      return sk_xbrl_get_calculation_item_count(owner, call);
    case XBRLGetCalculationItems:
      return sk_xbrl_get_calculation_items(owner, call);
    case XBRLGetCalculationLink:
      return sk_xbrl_get_calculation_link(owner, call);
    // Yet another ending for a link count, _link_c, beside _link for one link and _links for the
    // list.
    case XBRLGetCalculationLinkCount:
      return sk_xbrl_get_calculation_link_c(owner, call);
    case XBRLGetCalculationLinks:
      return sk_xbrl_get_calculation_links(owner, call);
    // Calculation handlers shorten locator to loc and locators to locs, unlike the definition
    // ones.
    case XBRLGetCalculationLocator:
      return sk_xbrl_get_calculation_loc(owner, call);
    case XBRLGetCalculationLocators:
      return sk_xbrl_get_calculation_locs(owner, call);
    case XBRLGetCalculationRoles:
      return sk_xbrl_get_calculation_roles(owner, call);
    // XBRL Objects: labels and the label linkbase.
    case XBRLAddLabel:
      return sk_xbrl_add_label(owner, call);
    case XBRLGetLabel:
      return sk_xbrl_get_label(owner, call);
    case XBRLGetLabelArcs:
      return sk_xbrl_get_label_arcs(owner, call);
    case XBRLGetLabelCount:
      return sk_xbrl_get_label_count(owner, call);
    case XBRLGetLabelLinks:
      return sk_xbrl_get_label_links(owner, call);
    // Spelled in full here, as for the footnotes, while presentation, definition and reference use
    // lctrs and calculation uses locs. Follow the label and not the handler name when looking for
    // a locator function.
    case XBRLGetLabelLocators:
      return sk_xbrl_get_label_locators(owner, call);
    case XBRLGetLabels:
      return sk_xbrl_get_labels(owner, call);
    // XBRL Objects: references and role references.
    case XBRLGetReference:
      return sk_xbrl_get_reference(owner, call);
    case XBRLGetReferenceArcs:
      return sk_xbrl_get_reference_arcs(owner, call);
    case XBRLGetReferenceCount:
      return sk_xbrl_get_reference_count(owner, call);
    case XBRLGetReferenceData:
      return sk_xbrl_get_reference_data(owner, call);
    case XBRLGetReferenceLink:
      return sk_xbrl_get_reference_link(owner, call);
    // Same short ending as the calculation link count; the handlers above and below it are _link
    // and _links.
    case XBRLGetReferenceLinkCount:
      return sk_xbrl_get_reference_link_c(owner, call);
    case XBRLGetReferenceLinks:
      return sk_xbrl_get_reference_links(owner, call);
    case XBRLGetReferenceLocators:
      return sk_xbrl_get_reference_lctrs(owner, call);
    case XBRLGetReferences:
      return sk_xbrl_get_references(owner, call);
    case XBRLGetRoleReferenceCount:
      return sk_xbrl_get_role_reference_count(owner, call);
    case XBRLGetRoleReferences:
      return sk_xbrl_get_role_references(owner, call);
    // XBRL Objects: concepts.
    case XBRLAddConcept:
      return sk_xbrl_add_concept(owner, call);
    case XBRLGetConcept:
      return sk_xbrl_get_concept(owner, call);
    // Finding a concept by ID is separate from XBRLGetConcept and gets no code, so the two do not
    // share a branch in this switch.
    case XBRLGetConceptByID:
      return sk_xbrl_get_concept_by_id(owner, call);
    case XBRLGetConceptCount:
      return sk_xbrl_get_concept_count(owner, call);
    case XBRLGetConcepts:
      return sk_xbrl_get_concepts(owner, call);
    // Code tools.
    case HTMLConformCode:
      return sk_html_conform_code(owner, call);
    // Tidying and conversion to XHTML are one handler with two settings chosen by the code.
    // HTMLConformCode above has its own handler.
    case HTMLTidyCode:
    case HTMLToXHTML:
      return sk_html_tidy_code(owner, code, call);
    // This function and the validation below carry the SGML prefix but are grouped with the code
    // tools, not with the SGML Object functions at the top.
    case SGMLFindText:
      return sk_sgml_find_text(owner, call);
    case SGMLValidate:
      return sk_sgml_validate(owner, call);
    // RSS/Atom and MIME Objects.
    case RSSLoadFeed:
      return sk_rss_load_feed(owner, call);
    case RSSGetItemCount:
      return sk_rss_get_item_count(owner, call);
    case RSSGetItemProperties:
      return sk_rss_get_item_properties(owner, call);
    case MIMEOpen:
      return sk_mime_open(owner, call);
    case MIMEEnumerateItems:
      return sk_mime_enumerate_items(owner, call);
    case MIMEGetItemProperties:
      return sk_mime_get_item_properties(owner, call);
    // Writing an item to a file and returning it as a string are two handlers, so neither needs
    // the code.
    case MIMEItemToFile:
      return sk_mime_item_to_file(owner, call);
    case MIMEItemToString:
      return sk_mime_item_to_string(owner, call);
    case MIMEGetProperties:
      return sk_mime_get_properties(owner, call);
    // Outline Objects.
    case OutlineCreateObject:
      return sk_outline_create_object(owner, call);
    case OutlineSetFile:
      return sk_outline_set_file(owner, call);
    case OutlineSetObject:
      return sk_outline_set_object(owner, call);
    case OutlineGetItemCount:
      return sk_outline_get_item_count(owner, call);
    // Eight numbers of an outline item, from its type to its span, share one reader. The item's
    // text and properties are not among them and follow in separate groups.
    case OutlineGetItemType:
    case OutlineGetItemPosSX:
    case OutlineGetItemPosSY:
    case OutlineGetItemPosEX:
    case OutlineGetItemPosEY:
    case OutlineGetItemRow:
    case OutlineGetItemColumn:
    case OutlineGetItemSpan:
      return sk_outline_get_item_field(owner, code, call);
    case OutlineGetString:
      return sk_outline_get_string(owner, call);
    // The same item content in two forms, HTML or text, with the code choosing the form.
    case OutlineGetItemHTML:
    case OutlineGetItemText:
      return sk_outline_get_item_content(owner, code, call);
    case OutlineGetItemProperties:
      return sk_outline_get_item_properties(owner, call);
    // HTML Page Break Objects.
    case HTMLPageBreakCreate:
      return sk_html_page_break_create(owner, call);
    case HTMLPageBreakCreateCode:
      return sk_html_page_break_create_code(owner, call);
    case HTMLPageBreakGetCount:
      return sk_html_page_break_get_count(owner, call);
    case HTMLPageBreakGetPosition:
      return sk_html_page_break_get_pos(owner, call);
    case HTMLPageBreakGetProperties:
      return sk_html_page_break_get_props(owner, call);
    case HTMLPageBreakEnumerate:
      return sk_html_page_break_enumerate(owner, call);
    case HTMLPageBreakMap:
      return sk_html_page_break_map(owner, call);
    // HTML Table Objects.
    case HTMLTableMap:
      return sk_html_table_map(owner, call);
    case HTMLTableFindCell:
      return sk_html_table_find_cell(owner, call);
    // A cell's content in two forms from one handler, told apart by the code. The cell's class and
    // properties go to other handlers.
    case HTMLTableGetCell:
    case HTMLTableGetCellAsText:
      return sk_html_table_get_cell_content(owner, code, call);
    case HTMLTableGetCellClass:
      return sk_html_table_get_cell_class(owner, call);
    case HTMLTableGetCellProperties:
      return sk_html_table_get_cell_properties(owner, call);
    case HTMLTableGetRowClass:
      return sk_html_table_get_row_class(owner, call);
    case HTMLTableGetRowProperties:
      return sk_html_table_get_row_properties(owner, call);
    case HTMLTableGetRowPositions:
      return sk_html_table_get_row_pos(owner, call);
    case HTMLTableGetTablePosition:
      return sk_html_table_get_table_position(owner, call);
    // Four different counts share this handler, so passing the wrong code would give a number that
    // looks right but counts something else.
    case HTMLTableGetColumnCount:
    case HTMLTableGetDiscreteCount:
    case HTMLTableGetMapCount:
    case HTMLTableGetRowCount:
      return sk_html_table_get_count(owner, code, call);
    case HTMLTableGetColumnProperties:
      return sk_html_table_get_column_props(owner, call);
    // Widths and width values share a handler and depend on the code.
    case HTMLTableGetWidths:
    case HTMLTableGetWidthValues:
      return sk_html_table_get_widths(owner, code, call);
    // String, table and text are three separate outputs with a handler each. Writing the table,
    // below, is a fourth.
    case HTMLTableToString:
      return sk_html_table_to_string(owner, call);
    case HTMLTableToTable:
      return sk_html_table_to_table(owner, call);
    case HTMLTableToText:
      return sk_html_table_to_text(owner, call);
    case HTMLTableWrite:
      return sk_html_table_write(owner, call);
    // Rows that answer the value 0 whatever they are given.
    case HTMLAddStyleSheet:
    // The code is not passed on, so the rows of this list cannot differ from each other. To give
    // one of them an action, take its label out of this list first: a second label for the same
    // code does not compile.
    case HTMLSetDefaultColumnFontName:
    case HTMLSetDefaultColumnFontSize:
    case HTMLSetDefaultColumnFontStyle:
    case HTMLSetDefaultColumnFontAlign:
    case HTMLAddHyperlink:
    case HTMLAddSpan:
    case HTMLTableSetColumnStyle:
    case HTMLAddRow:
    case HTMLStyleSetSelectArea:
    case HTMLTableInsertRow:
    case HTMLTableInsertColumn:
    // RSS and MIME codes that are not in their own group above are found here.
    case RSSGetProperties:
    case MIMEAddFile:
    case MIMECreate:
    case MIMEItemsToFiles:
    case MIMESetProperty:
    case MIMEWrite:
    // A label wins over the default branch, so these two answer 0 here and never reach the
    // is_vtq_ixbrl_code test, whatever codes it accepts.
    case iXBRLFindByContext:
    case iXBRLFindByName:
      return sk_return_value_zero(owner, call);
    // Rows that answer the code 0.
    case HTMLAddTable:
    // These set a result code of 0, not a value of 0, so a label moved between this list and the
    // one above changes the kind of result the script gets.
    case HTMLGetClasses:
    case HTMLGetColors:
    case HTMLGetFonts:
      return sk_return_code_zero(owner, call);
    // The one row that answers -1 instead of 0. A script that tests the code for a negative number
    // sees a failure here and none in the rows above.
    case OutlineGetProperties:
      return sk_return_code_all_ones(owner, call);
    default:
      // Element class codes are known by a test instead of labels. It comes before the iXBRL test,
      // so a code that both accepted would go to the element class handler. Codes with a label
      // above reach neither test.
      if (is_element_class_code(code)) return sk_html_is_element_class(owner, code, call);
      // This group has a dispatcher of its own, which takes the code on and chooses among its
      // functions.
      if (is_vtq_ixbrl_code(code)) return sk_vtq_ixbrl_dispatch(owner, code, call);
      return 0;
  }
}

// Takes the script from the session, runs the chosen handler and looks at its status once more.
// Handlers can thus return a size error from a list directly, as sk_sgml_enumerate_errors does,
// without each of them having to turn it into a refused call.
int sgml::script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  // The session is tested before its owner is read. With either missing there is no script to set
  // a result on, so no handler runs and the answer is 0.
  if (session == nullptr || session->owner == nullptr) return 0;
  const int result = dispatch_by_code(session->owner, code, call);
  // Three things must hold: the handler reported the size error, there is a call, and its result
  // is a list. The null test on call has to stay ahead of the read of its result type. A size
  // error for any other kind of result goes back to the caller unchanged.
  if (result == SP_ERROR_RESULT_SIZE && call != nullptr && call->result.result_type == VP_BASE_CLUSTER)
    return sgml_frame::refuse_cluster_value(session->owner, call, nullptr, 0);
  // Other statuses, negative ones included, leave exactly as the handler returned them.
  return result;
}
