// The properties of the aggregate record, in the order of its slots.
#include "FrameWork/SGML/css/css_aggregate.h"

// Gives each slot of the aggregate its CSS property name, so a name's position here is the index
// of its value in css_aggregate_s::properties. The aggregate pass walks both arrays with one index
// and looks each name up in the element's vocabulary. Moving a name therefore also means changing
// the fixed indexes: "border-top-color" stands at 23, CSS_AGGREGATE_BORDER_TOP, and "break-after"
// to "break-inside" at 97 to 99, the range one pass skips. Each border side must stay as colour,
// style, width, because css_aggregate_side views three neighbouring slots as one side. With fewer
// names than CSS_AGGREGATE_PROPERTIES the last entries would be null.
const char* const css_aggregate_property_names[CSS_AGGREGATE_PROPERTIES] = {
    "azimuth", "cue-after", "cue-before", "elevation", "pause-after", "pause-before", "pitch", "pitch-range",
    "play-during", "richness", "speak", "speak-header", "speak-punctuation", "speak-numeral", "speech-rate", "stress",
    "voice-family", "volume", "background-attachment", "background-color", "background-image", "background-repeat",
    "background-position", "border-top-color", "border-top-style", "border-top-width", "border-right-color",
    "border-right-style", "border-right-width", "border-bottom-color", "border-bottom-style", "border-bottom-width",
    "border-left-color", "border-left-style", "border-left-width", "outline-color", "outline-style", "outline-width",
    "bottom", "clear", "direction", "display", "float", "height", "left", "overflow", "position", "right", "top",
    "visibility", "white-space", "width", "unicode-bidi", "z-index", "color", "font-family", "font-size",
    "font-size-adjust", "font-stretch", "font-style", "font-variant", "font-weight", "letter-spacing", "line-height",
    "text-decoration-line", "text-shadow", "text-transform", "vertical-align", "word-spacing", "content",
    "counter-increment", "counter-reset", "list-style-image", "list-style-position", "list-style-type",
    "marker-offset", "quotes", "clip", "margin-top", "margin-right", "margin-bottom", "margin-left", "max-height",
    "max-width", "min-height", "min-width", "padding-top", "padding-right", "padding-bottom", "padding-left",
    "text-align", "text-indent", "border-collapse", "border-spacing", "caption-side", "empty-cells", "table-layout",
    "break-after", "break-before", "break-inside", "marks", "page", "page-break-after", "page-break-before",
    "page-break-inside", "orphans", "size", "widows", "cursor", "scrollbar-3dlight-color", "scrollbar-arrow-color",
    "scrollbar-darkshadow-color", "scrollbar-face-color", "scrollbar-highlight-color", "scrollbar-shadow-color",
    "scrollbar-track-color",
};
