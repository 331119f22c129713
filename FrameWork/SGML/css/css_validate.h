// The CSS value validators: `css_validate::validate_value`, which every HTML
// and CSS DTD holds in its CSS slot, checks a property's value text, turns it
// into a value word (or keeps it as text, or stores an error word with its
// explanation) and stores it as a CSS slot of the element; the property
// validators, the generic checks and the splitters it is built from.
#pragma once
#include <cstdint>

// Forward declarations are enough here because the header uses these types only through pointers.
// Code that reads an element or fills a shorthand record needs the full definitions.
class sgml_element;
struct css_background_s;
struct css_border_s;
struct css_flex_s;
struct css_flex_flow_s;
struct css_font_s;
struct css_text_decor_s;
struct css_text_line_s;
struct css_transition_s;
struct css_outline_s;
struct css_grid_s;

// The functions are all static and the class declares no data beyond three constants, so a result
// reaches the caller through the word, the slot, the message or the element. A function with the
// parameters element, value, word, message matches the `validator` type and can be passed to
// validate_comma_list_single or put in a table, as border_image does. The value is a writable
// char* since validators may trim or cut it in place: pass a copy if the text is needed again. In
// the background code a negative result is a failure.
class css_validate {
 public:
  // ---- The dispatcher ----
  // Slot: null stores nothing; the address 1 replaces the element's slot of
  // the same property; any other pointer receives the index of a new slot.
  // The message (256 bytes, may be null) receives the explanation. Returns
  // the slot index, 0, or a negative code when no heap or slot can be had.
  static int validate_value(sgml_element* element, uint32_t token, char* value, int* slot, char* message,
                            int position);
  // With five arguments the last one is the position, not a message. A literal 0 there means
  // position 0, and a nullptr does not compile, so a call that has a message to fill must give all
  // six arguments.
  static int validate_value(sgml_element* element, uint32_t token, char* value, int* slot, int position);
  // Step 1 of validate_value alone: the declaration position it keeps.
  static void note_position(sgml_element* element, int position);
  // The position last noted for `element` (-1 when the last note was
  // another's) and the number of notes this thread has made.
  static int noted_position(const sgml_element* element, uint64_t* notes);

  // ---- Generic validators ----
  static int length_unit_check(uint32_t word, sgml_element* element);
  // The list comes without a length, so the array itself must mark where it ends. There is no
  // message parameter either: a caller that wants to explain a rejected keyword writes the text
  // itself, as background_position does for its own keywords.
  static int validate_on_list(sgml_element* element, char* value, uint32_t* word, const char* const* list);
  static int enumerated_multiple(sgml_element* element, char* value, uint32_t* word, bool duplicates,
                                 const char* const* list);
  static int validate_aural_range(sgml_element* element, char* value, uint32_t* word, char* message);
  static int validate_size(sgml_element* element, char* value, uint32_t* word, char* message);
  static int validate_frequency(sgml_element* element, char* value, uint32_t* word, char* message);
  // Parses one measure or number without knowing the element, so a pass says nothing about whether
  // the unit suits it. The background validators read the word only after a result of 0 or more.
  // They then run length_unit_check or test the class and the sign themselves, because this call
  // has no parameter to forbid negatives.
  static int css_string_to_pvalue(const char* text, uint32_t* word);
  // The message comes before the word here, while validate_length_percent below takes the word
  // first. The pointer types differ, so swapped arguments do not compile, but two null pointers
  // would hide the mistake.
  static int validate_length(char* value, bool negatives, char* message, uint32_t* word);
  static int validate_length_percent(char* value, bool negatives, uint32_t* word, char* message);
  // There is no word to fill and the text is const, so the result is a verdict only and the
  // caller's text stays as it was. The same holds for validate_string.
  static int validate_name(const char* value, char* message);
  static int validate_string(const char* value, char* message);
  static int validate_number(sgml_element* element, char* value, bool negatives, uint32_t* word, char* message);
  static int validate_int(sgml_element* element, char* value, bool negatives, uint32_t* word, char* message);
  // The maximum stands between the word and the message, unlike in the other number checks. It is
  // unsigned, so a negative bound passed here would turn into a very large one.
  static int validate_percent(char* value, bool negatives, uint32_t* word, unsigned int maximum, char* message);
  static int validate_image_generic(sgml_element* element, char* value, uint32_t* word, int none_ordinal,
                                    char* message);
  // The output parameters are optional: border_image passes null for all of them and uses only the
  // result, and background_image asks for the word, the message and the kind. An output added here
  // needs the same null test. Zero means the URI passed, and border_image takes any other result
  // as a failure.
  static int validate_uri(char* value, uint32_t* word, char* message, char* url, char** data, int* media_type,
                          int* char_set, uint32_t* kind);

  // ---- Predicates ----
  // The keyword's ordinal (plus 0x4000000 for "!important"), or 0x81000000.
  static int is_inherit(const char* text);
  // A miss, 0x81000000, does not fit a positive int and comes back as -2130706432. A plain truth
  // test would therefore take a miss for a hit. The background code hands the result to `global`,
  // which tells the two apart and fills the word.
  static int is_auto_inherit(const char* text);
  // border_image runs this on its whole value before it looks for a url, so a value that is one of
  // these keywords ends there, with the word filled and no longhand stored.
  static int is_none_inherit(const char* text);
  static int is_uri_container(const char* text);
  static int is_uri_embed_data(const char* text);
  // Takes no text, so the answer depends on the element alone. is_string_sass below also gets the
  // text and can judge a single value or a single word of it.
  static int is_type_sass(sgml_element* element);
  static int is_string_sass(sgml_element* element, const char* text);
  // Runs the string test and adds nothing of its own, so a true result does not mean that the text
  // is a colour. The size form below behaves the same way.
  static int is_color_sass(sgml_element* element, const char* text) { return is_string_sass(element, text); }
  static int is_size_sass(sgml_element* element, const char* text) { return is_string_sass(element, text); }

  // ---- Keyword properties ----
  static int align_content(sgml_element*, char*, uint32_t*, char*);
  static int align_items(sgml_element*, char*, uint32_t*, char*);
  static int align_self(sgml_element*, char*, uint32_t*, char*);
  static int all(sgml_element*, char*, uint32_t*, char*);
  // This and the next four animation properties accept exactly what `all` accepts, so a change to
  // `all` changes them too. animation_direction and animation_fill_mode are declared as functions
  // of their own and do not follow it.
  static int animation_duration(sgml_element* e, char* v, uint32_t* w, char* m) { return all(e, v, w, m); }
  static int animation_iteration_count(sgml_element* e, char* v, uint32_t* w, char* m) { return all(e, v, w, m); }
  static int animation_name(sgml_element* e, char* v, uint32_t* w, char* m) { return all(e, v, w, m); }
  static int animation_play_state(sgml_element* e, char* v, uint32_t* w, char* m) { return all(e, v, w, m); }
  static int animation_timing_function(sgml_element* e, char* v, uint32_t* w, char* m) { return all(e, v, w, m); }
  static int animation_direction(sgml_element*, char*, uint32_t*, char*);
  static int animation_fill_mode(sgml_element*, char*, uint32_t*, char*);
  static int background_attachment(sgml_element*, char*, uint32_t*, char*);
  static int background_repeat(sgml_element*, char*, uint32_t*, char*);
  static int border_collapse(sgml_element*, char*, uint32_t*, char*);
  static int border_style(sgml_element*, char*, uint32_t*, char*);
  static int box_sizing(sgml_element*, char*, uint32_t*, char*);
  static int break_after_n_before(sgml_element*, char*, uint32_t*, char*);
  static int break_inside(sgml_element*, char*, uint32_t*, char*);
  static int caption_side(sgml_element*, char*, uint32_t*, char*);
  static int clear(sgml_element*, char*, uint32_t*, char*);
  static int direction(sgml_element*, char*, uint32_t*, char*);
  static int display(sgml_element*, char*, uint32_t*, char*);
  static int empty_cells(sgml_element*, char*, uint32_t*, char*);
  static int flex_direction(sgml_element*, char*, uint32_t*, char*);
  // The trailing underscore is needed because float is a reserved word in C++.
  static int float_(sgml_element*, char*, uint32_t*, char*);
  static int font_optical_sizing(sgml_element*, char*, uint32_t*, char*);
  static int font_stretch(sgml_element*, char*, uint32_t*, char*);
  static int font_style(sgml_element*, char*, uint32_t*, char*);
  static int font_variant(sgml_element*, char*, uint32_t*, char*);
  static int font_variant_caps(sgml_element*, char*, uint32_t*, char*);
  static int font_variant_east_asian(sgml_element*, char*, uint32_t*, char*);
  static int font_variant_ligatures(sgml_element*, char*, uint32_t*, char*);
  static int font_variant_numeric(sgml_element*, char*, uint32_t*, char*);
  static int font_variant_position(sgml_element*, char*, uint32_t*, char*);
  static int font_weight(sgml_element*, char*, uint32_t*, char*);
  static int justify_content(sgml_element*, char*, uint32_t*, char*);
  static int grid_auto_flow(sgml_element*, char*, uint32_t*, char*);
  static int font_family(sgml_element*, char*, uint32_t*, char*);
  static int font_variant_alternates(sgml_element*, char*, uint32_t*, char*);
  // Accepts and stores the same as font_variant_alternates. To give this property rules of its
  // own, replace the forward rather than add cases to the shared function, which would then take
  // them for both properties.
  static int font_variation_settings(sgml_element* e, char* v, uint32_t* w, char* m) {
    return font_variant_alternates(e, v, w, m);
  }
  static int list_style_position(sgml_element*, char*, uint32_t*, char*);
  static int list_style_type(sgml_element*, char*, uint32_t*, char*);
  static int overflow(sgml_element*, char*, uint32_t*, char*);
  static int overflow_wrap(sgml_element*, char*, uint32_t*, char*);
  static int outline_style(sgml_element*, char*, uint32_t*, char*);
  static int page_break(sgml_element*, char*, uint32_t*, char*);
  static int page_break_inside(sgml_element*, char*, uint32_t*, char*);
  static int position(sgml_element*, char*, uint32_t*, char*);
  static int table_layout(sgml_element*, char*, uint32_t*, char*);
  static int text_align(sgml_element*, char*, uint32_t*, char*);
  static int text_decoration_style(sgml_element*, char*, uint32_t*, char*);
  static int text_line_style(sgml_element*, char*, uint32_t*, char*);
  static int text_line_mode(sgml_element*, char*, uint32_t*, char*);
  static int text_line_position(sgml_element*, char*, uint32_t*, char*);
  static int text_transform(sgml_element*, char*, uint32_t*, char*);
  static int white_space(sgml_element*, char*, uint32_t*, char*);
  static int word_break(sgml_element*, char*, uint32_t*, char*);
  static int visibility(sgml_element*, char*, uint32_t*, char*);
  static int transform(sgml_element*, char*, uint32_t*, char*);
  static int transform_origin(sgml_element*, char*, uint32_t*, char*);
  // Shares the rules of transform_origin, not those of `transform`, so edits to transform_origin
  // must suit both properties.
  static int transform_style(sgml_element* e, char* v, uint32_t* w, char* m) { return transform_origin(e, v, w, m); }
  static int qvs_block_behavior(sgml_element*, char*, uint32_t*, char*);
  static int sec_extract(sgml_element*, char*, uint32_t*, char*);
  static int sec_ix_redline(sgml_element*, char*, uint32_t*, char*);
  static int sec_ix_redact(sgml_element*, char*, uint32_t*, char*);

  // ---- Measure and number properties ----
  static int azimuth(sgml_element*, char*, uint32_t*, char*);
  static int elevation(sgml_element*, char*, uint32_t*, char*);
  static int animation_delay(sgml_element*, char*, uint32_t*, char*);
  static int border_radius(sgml_element*, char*, uint32_t*, char*);
  static int border_width(sgml_element*, char*, uint32_t*, char*);
  static int border_spacing(sgml_element*, char*, uint32_t*, char*);
  static int flex_basis(sgml_element*, char*, uint32_t*, char*);
  static int font_size(sgml_element*, char*, uint32_t*, char*);
  static int font_size_adjust(sgml_element*, char*, uint32_t*, char*);
  static int height(sgml_element*, char*, uint32_t*, char*);
  static int letter_spacing(sgml_element*, char*, uint32_t*, char*);
  static int line_height(sgml_element*, char*, uint32_t*, char*);
  static int margin(sgml_element*, char*, uint32_t*, char*);
  // Shares the rules of margin: a sign or a keyword that margin accepts or refuses is treated the
  // same way here.
  static int text_indent(sgml_element* e, char* v, uint32_t* w, char* m) { return margin(e, v, w, m); }
  static int marker_offset(sgml_element*, char*, uint32_t*, char*);
  static int width(sgml_element*, char*, uint32_t*, char*);
  static int max_height(sgml_element*, char*, uint32_t*, char*);
  // Width limits follow the height limits: max_width goes to max_height and min_width to
  // min_height. The plain width and height are separate functions, so a change to one of those two
  // does not reach the other.
  static int max_width(sgml_element* e, char* v, uint32_t* w, char* m) { return max_height(e, v, w, m); }
  static int min_height(sgml_element*, char*, uint32_t*, char*);
  static int min_width(sgml_element* e, char* v, uint32_t* w, char* m) { return min_height(e, v, w, m); }
  static int padding(sgml_element*, char*, uint32_t*, char*);
  // Goes through padding, so a limit put on padding, for example on its sign, also applies to the
  // values checked here.
  static int top_etc(sgml_element* e, char* v, uint32_t* w, char* m) { return padding(e, v, w, m); }
  static int vertical_align(sgml_element*, char*, uint32_t*, char*);
  static int z_index(sgml_element*, char*, uint32_t*, char*);
  static int orphans(sgml_element*, char*, uint32_t*, char*);
  // Both counts have one rule set, kept in orphans.
  static int widows(sgml_element* e, char* v, uint32_t* w, char* m) { return orphans(e, v, w, m); }
  static int opacity(sgml_element*, char*, uint32_t*, char*);
  static int rotation(sgml_element*, char*, uint32_t*, char*);
  static int word_spacing(sgml_element*, char*, uint32_t*, char*);
  static int volume(sgml_element*, char*, uint32_t*, char*);
  static int pitch(sgml_element*, char*, uint32_t*, char*);
  static int speech_rate(sgml_element*, char*, uint32_t*, char*);
  static int validate_time(sgml_element*, char*, uint32_t*, char*);
  static int pause_generic(sgml_element*, char*, uint32_t*, char*);

  // ---- Colours ----
  // The fifth argument is not read; a null word stores nothing.
  static int color(sgml_element* element, char* value, uint32_t* word, char* message, unsigned long unused = 0);

  // ---- Structured values ----
  // One shadow into six entries; the number written or a failure.
  static int box_shadow_individual(sgml_element* element, char* value, uint32_t* unused, uint32_t* entries,
                                   char* message);
  static int clip(sgml_element*, char*, uint32_t*, char*);
  static int content(sgml_element*, char*, uint32_t*, char*);
  static int counter_increment(sgml_element*, char*, uint32_t*, char*);
  static int counter_reset(sgml_element*, char*, uint32_t*, char*);
  static int cue(sgml_element*, char*, uint32_t*, char*);
  static int cursor(sgml_element*, char*, uint32_t*, char*);

  // ---- Backgrounds and border images ----
  static int background_image(sgml_element* element, char* value, uint32_t* word, char* message,
                              unsigned long* kind);
  // Gives a verdict only: the word parameter is there to fit the `validator` type and is left
  // untouched, so the caller must not read a result from it.
  static int background_position(sgml_element*, char*, uint32_t*, char*);
  static int background_size(sgml_element*, char*, uint32_t*, char*);
  // The parameters match `item_validator`, but success returns 0 and not the number of words
  // written. background_size therefore calls it directly, once for each layer, and relies on the
  // pair having exactly two entries.
  static int background_size_individual(sgml_element* element, char* value, uint32_t* unused, uint32_t* pair,
                                        char* message);
  // Takes a slot because it stores its longhands itself through validate_value, and so it does not
  // fit the `validator` type. The word is filled only when the whole value is a keyword. After a
  // url the result is the one from the last longhand stored.
  static int border_image(sgml_element* element, char* value, uint32_t* word, int* slot, char* message);
  // border_image calls the outset, slice and width validators through a table of `validator`
  // pointers, so their signatures must stay equal. Each of them trims its value in place and
  // stores a list of fixed length, in which an entry the text did not give is 0xFFFFFFFF.
  static int border_image_outset(sgml_element*, char*, uint32_t*, char*);
  static int border_image_repeat(sgml_element*, char*, uint32_t*, char*);
  static int border_image_slice(sgml_element*, char*, uint32_t*, char*);
  static int border_image_width(sgml_element*, char*, uint32_t*, char*);

  // ---- Composite values ----
  using validator = int (*)(sgml_element*, char*, uint32_t*, char*);
  // An item of a multi-word comma list: fills `words`, returns their count.
  using item_validator = int (*)(sgml_element*, char*, uint32_t*, uint32_t* words, char*);
  static int list_style_image(sgml_element*, char*, uint32_t*, char*);
  static int outline_color(sgml_element*, char*, uint32_t*, char*);
  static int text_decoration_line(sgml_element*, char*, uint32_t*, char*);
  static int text_decoration_thickness(sgml_element*, char*, uint32_t*, char*);
  static int transition_property(sgml_element*, char*, uint32_t*, char*);
  static int transition_timing_function(sgml_element*, char*, uint32_t*, char*);
  static int marks(sgml_element*, char*, uint32_t*, char*);
  static int play_during(sgml_element*, char*, uint32_t*, char*);
  static int custom_ident(sgml_element*, char*, uint32_t*, char*);
  static int page(sgml_element*, char*, uint32_t*, char*);
  static int validate_token(sgml_element*, char*, uint32_t*, char*);
  // The property token travels beside the item validator because a `validator` receives no token
  // and cannot know which property it is working for.
  static int validate_comma_list_single(sgml_element* element, char* value, uint32_t token, validator item,
                                        uint32_t* word, char* message);
  // The item validator gets a `words` array without its size, so per_item has to agree with what
  // that validator writes. One that writes more than the caller expects has no means to notice it.
  static int validate_comma_list_multiple(sgml_element* element, char* value, uint32_t token, item_validator item,
                                          int per_item, uint32_t* word, char* message);
  // Has the shape of `item_validator`, so it can be passed to validate_comma_list_multiple. The
  // `unused` parameter only keeps the later arguments in their places.
  static int text_shadow(sgml_element* element, char* item, uint32_t* unused, uint32_t* words, char* message);

  // ---- Grid ----
  // Repeat modes: track sizes with a count, fixed sizes with auto-fill or
  // auto-fit, fixed sizes with a count.
  enum class gridRepeat { track = 0, auto_repeat = 1, fixed = 2 };
  static int gap_value(sgml_element*, char*, uint32_t*, char*);
  static int grid_template_rows_columns(sgml_element*, char*, uint32_t*, char*);
  // The automatic tracks go through the same function as the grid template ones, so a form
  // accepted for the templates is accepted here and in grid_auto_rows as well.
  static int grid_auto_columns(sgml_element* e, char* v, uint32_t* w, char* m) {
    return grid_template_rows_columns(e, v, w, m);
  }
  static int grid_auto_rows(sgml_element* e, char* v, uint32_t* w, char* m) {
    return grid_template_rows_columns(e, v, w, m);
  }
  // Up to 511 words of a track list; their count or a failure.
  static int grid_parse_track_values(sgml_element* element, char* value, uint32_t* words, char* message);
  static int grid_row_start(sgml_element*, char*, uint32_t*, char*);
  // The four grid line properties share grid_row_start, which cannot tell from its arguments which
  // one it serves. A rule for just one of them needs a function of its own.
  static int grid_row_end(sgml_element* e, char* v, uint32_t* w, char* m) { return grid_row_start(e, v, w, m); }
  static int grid_column_start(sgml_element* e, char* v, uint32_t* w, char* m) { return grid_row_start(e, v, w, m); }
  static int grid_column_end(sgml_element* e, char* v, uint32_t* w, char* m) { return grid_row_start(e, v, w, m); }
  // Gets no element, so it cannot run the checks that need one, such as is_string_sass or
  // length_unit_check. Those are left to its callers.
  static int grid_parse_grid_line_value(char* value, uint32_t* word, char* message);
  static int grid_template_areas(sgml_element*, char*, uint32_t*, char*);
  static int line_names(sgml_element*, char*, uint32_t*, char*);
  // The extra `flexible` argument keeps this from fitting the `validator` type, so it needs a
  // wrapper wherever such a pointer is expected. track_size and fixed_size have the plain shape.
  static int track_breadth(sgml_element* element, char* value, uint32_t* word, bool flexible, char* message);
  static int track_size(sgml_element*, char*, uint32_t*, char*);
  static int fixed_size(sgml_element*, char*, uint32_t*, char*);
  static int track_repeat(sgml_element* element, char* value, uint32_t* word, gridRepeat mode, char* message);
  static int auto_track_list(sgml_element*, char*, uint32_t*, char*);

  // ---- Shorthand expansion ----
  // 0 when the longhands were stored, 1 for a grid-area that is one name,
  // or a failure found before anything was stored. Detail: 512 bytes.
  static int expand_shorthand(sgml_element* element, uint32_t token, char* value, int* slot, char* detail);
  static int shorthand_not_specified(sgml_element* element, uint32_t token, int* slot);
  // For this and the other getters that take `work` and `parts`, the splitting is done in place,
  // so the parts point into the work buffer. The buffer must stay alive and unchanged for as long
  // as the parts are read.
  static int shorthand_get_background_values(sgml_element*, char* work, char** parts, css_background_s*, char*);
  static int shorthand_get_border_values(sgml_element*, char* work, char** parts, css_border_s*, char*);
  static int shorthand_get_flex_values(sgml_element*, char* work, char** parts, css_flex_s*, char*);
  static int shorthand_get_flex_flow_values(sgml_element*, char* work, char** parts, css_flex_flow_s*, char*);
  static int shorthand_get_font_values(sgml_element*, char* work, char** parts, css_font_s*, char*);
  static int shorthand_get_text_dec_values(sgml_element*, char* work, char** parts, css_text_decor_s*, char*);
  static int shorthand_get_text_line_values(sgml_element*, char* work, char** parts, css_text_line_s*, char*);
  static int shorthand_get_transition_values(sgml_element*, char* work, char** parts, css_transition_s*, char*);
  static int shorthand_get_outline_values(sgml_element*, char* work, char** parts, css_outline_s*, char*);
  // Takes neither a work buffer nor a parts array, unlike the getters above, so it cannot be
  // called through the same kind of pointer.
  static int shorthand_get_grid_values(sgml_element*, char* value, css_grid_s*, char* detail);
  // The areas form of grid-template: rows, columns and areas texts (2,048 bytes each).
  static int shorthand_get_grid_template_values(sgml_element*, char* value, char* rows, char* columns, char* areas,
                                                char* detail);
  // Joins up to 16 terms (a null ends them) into the element heap.
  static int combine_terms_put_string(sgml_element* element, char** terms, char* buffer, int size, uint32_t* word,
                                      const char* separator);
  // The flex record's constant texts "1", "0" and "Auto".
  static constexpr int32_t CONST_ONE = 1000, CONST_ZERO = 1001, CONST_AUTO = 1002;
  static bool is_thickness_text(sgml_element* element, const char* text);

  // ---- Splitting (in place; pointers into the caller's text) ----
  static int shorthand_parse_values(char* text, char** parts);
  // No maximum is passed, so the caller's array must be large enough beforehand: border_image
  // gives 16 pointers and afterwards refuses a count below 0 or above 3.
  static int shorthand_split_on_slash(char* text, char** parts);
  // The maximum is the size of the parts array. background_size passes 16 and a comma, so "auto,
  // 50% 20%" gives two parts, the second still to be split into words.
  static int split_on_char(char* text, char** parts, int maximum, char separator);
  static int split_on_spaces(char* text, char** parts, int maximum);
  // border_image uses the result both as the length of the url group and as the offset of what
  // follows. For "url(a.png) 30" that is 10: ten characters are copied as the source, and the rest
  // begins at the blank before 30. A negative result means that no group was found.
  static int shorthand_parse_values_url(const char* text);
  static int shorthand_parse_values_rgb(const char* text);
  // No size comes with the detail, so its capacity is an agreement with the caller.
  // expand_shorthand asks for 512 bytes.
  static int shorthand_append_es(char* detail, const char* message);
  static int shorthand_join_values(char* start, char* end);
};
