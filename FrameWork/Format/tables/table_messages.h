// The ids of the table tool's messages and lists (table_strings.rc).
#pragma once

namespace table_messages {

// Each id stands for a text in table_strings.rc, so a number changed here has to change there as
// well. A %s or %d quoted beside an id marks an argument that the caller passes to mb::ok after
// the id.
constexpr int INSERT_SELECT_MODE = 7001;  // "... while inserting a %s."
constexpr int NOT_LOCATED = 7002;         // "Table %s could not be located ..."
constexpr int SELECT_MODE = 7006;         // "... adjusting the properties for %s."
constexpr int DESELECT = 7007;
constexpr int TOO_WIDE = 7008;
constexpr int END_POINT = 7009;
// A notice and not a refusal: the Layout page has already stored its values in the model when it
// shows this, and its check still succeeds.
constexpr int WRAP_CAUTION = 7010;
constexpr int DESELECT_FIRST = 7011;
constexpr int TABLE_IN_TABLE = 7021;
constexpr int COLUMN_WIDTH_LAYOUT = 7031;
constexpr int OPEN_OR_MIXED = 7041;
constexpr int NOT_PERCENT = 7042;
constexpr int ALREADY_100 = 7043;
constexpr int WIDTH_TO_100 = 7044;
constexpr int NO_WIDTH_ROW = 7045;
constexpr int WIDTHS_DESELECT = 7051;
constexpr int WIDTH_SYNTAX = 7052;
constexpr int WIDTHS_NO_ROW = 7053;
constexpr int NOT_UNIFORM = 7054;
constexpr int REMAINDER_PERCENT = 7055;
constexpr int REMAINDER_VALUES = 7056;
constexpr int REMAINDER_SPACE = 7057;
// Raised by the advanced page, with 4096 as the argument, once its four texts together reach 4091
// characters.
constexpr int DIALOG_DATA_SIZE = 7061;
constexpr int SINGLE_CELL_WIDTH = 7071;
constexpr int CELL_ENDINGS = 7072;
constexpr int MERGE_COUNT_REQUIRED = 7081;
constexpr int MERGE_COUNT_SYNTAX = 7082;
constexpr int MERGE_COUNT_RANGE = 7083;
constexpr int MERGE_START = 7084;
constexpr int MERGE_END = 7085;
constexpr int ROWS_SELECT = 7101;
constexpr int ROW_NOT_FOUND = 7102;       // "Unable to locate row %s. ..."
constexpr int NOTHING_TO_MERGE = 7103;
constexpr int ROWS_NOT_CONFORM = 7104;
constexpr int TABLES_SELECT = 7111;
constexpr int TABLE_AT_SELECTION = 7112;  // "... at the %s of selection."
constexpr int FIRST_TABLE_END = 7113;
constexpr int SECOND_TABLE_ROW = 7114;
constexpr int TEXT_BETWEEN_TABLES = 7115;
constexpr int SPLIT_CARET = 7151;
constexpr int SPLIT_TOO_FEW_ROWS = 7152;
constexpr int SPLIT_POSITION = 7153;
// The numbers stop following the order of the list here, 7086 coming after 7153, so search the
// whole list for a number before giving it to a new message.
constexpr int MERGE_SELECT_MODE = 7086;
constexpr int MERGE_POSITIONS = 7087;
constexpr int MERGE_NO_WIDTH_ROW = 7088;
constexpr int SPLIT_DESELECT = 7091;
constexpr int SPLIT_NO_CELL = 7092;
constexpr int SPLIT_VERTICAL = 7093;
constexpr int SPLIT_CODING = 7094;
constexpr int SPLIT_ANCHOR = 7095;
constexpr int TABLE_TYPE = 7121;
constexpr int SCRUB_SELECTION = 7126;
constexpr int SCRUB_NO_TABLE = 7127;
constexpr int POLISH_SELECT_MODE = 7131;
// Told when a selection holds neither text nor markup, and when the analysis ends without typed
// rows or columns. For a table at the caret the second case is told as POLISH_NO_DATA instead.
constexpr int POLISH_NOTHING = 7132;
constexpr int POLISH_NO_TABLE = 7133;
constexpr int POLISH_NO_DATA = 7134;
// Takes two numbers, the character counts before and after polishing, in that order. The new HTML
// is already in the document when it appears.
constexpr int POLISH_COUNT_MISMATCH = 7135;
// A notice only: polishing goes on after it, with the selection already moved out to the table's
// edges.
constexpr int POLISH_CROSSES_TABLE = 7138;
constexpr int TABLE_END_MISSING = 7139;
constexpr int TO_TEXT_SELECTION = 7146;
constexpr int TO_TEXT_NO_TABLE = 7147;
// A list among the messages. The LIST_ ids that the pages use go to combo box calls such as
// cb_load_list, not to mb::ok.
constexpr int LIST_TO_TEXT_MODES = 8290;
constexpr int POLISH_MAP_LETTER = 7140;
constexpr int POLISH_MAP_COUNT = 7141;
constexpr int POLISH_SAME_UNITS = 7142;
constexpr int POLISH_UNIT_TYPE = 7143;
constexpr int CC_INVALID_VALUE = 7185;
constexpr int CC_RANGE = 7186;
constexpr int TAB_NONE = 7191;
constexpr int TAB_SELECT_MODE = 7192;
constexpr int TAB_POSITION = 7193;
constexpr int TAB_ONE_REPLACED = 7194;
constexpr int TAB_REPLACED = 7195;
constexpr int LIST_TABS_TO_SPACES = 8300;
constexpr int STRIPE_NO_SLOTS = 7161;
constexpr int STRIPE_NAME_EXISTS = 7162;
constexpr int STRIPE_SAVED = 7163;
constexpr int STRIPE_NOTHING_TO_DELETE = 7164;
constexpr int LIST_RULE_SCOPES = 7800, LIST_RULE_PADDING = 7810, LIST_RULE_THICKNESS = 7820, LIST_RULE_STYLES = 7830;

// The lists for cell spacing, cell padding and border size must keep their default entry first,
// because page_show_integer selects entry 0 for a value of -1. The spacing and padding lists each
// serve two pages, the spacing dialog and the Spacing page, so a change to either shows in both.
constexpr int LIST_MERGE_LEFT = 7300, LIST_MERGE_RIGHT = 7320, LIST_DEFAULT_UNITS = 7350, LIST_TABLE_WIDTH = 7400,
              LIST_TABLE_HEIGHT = 7410, LIST_ROW_HEIGHT = 7420, LIST_CELL_APPLICATION = 7430,
              LIST_COLUMN_WIDTH = 7440, LIST_CELL_SPACING = 7450, LIST_CELL_PADDING = 7460,
              LIST_BORDER_SIZE = 7470, LIST_COLSPAN = 7480, LIST_ROWSPAN = 7490, LIST_HEADING_ROWS = 7500,
              LIST_BODY_ROWS = 7501, LIST_TABLE_TYPES = 7520, LIST_ADD_WIDTHS = 7530, LIST_TOTAL_WIDTH = 7540,
              LIST_COLUMN_COUNT = 7600, LIST_ROW_COUNT = 7700, LIST_CELL_COUNT = 7720, LIST_CELL_WIDTH = 7730,
              LIST_CELL_SPAN = 7740;

constexpr int CC_SELECT_MODE = 7181;
constexpr int CC_NOTHING = 7182;
constexpr int CC_LOCATE = 7183;       // "... selected cell(s) (%d)."
constexpr int CC_TOO_LARGE = 7184;
constexpr int LIST_CC_FINANCIAL_SPACES = 8310, LIST_CC_TEXT_SPACES = 8320, LIST_CC_PADDING = 8330,
              LIST_CC_SPACING = 8340;

// The lists of the polish pages.
constexpr int LIST_POLISH_QUALITY = 8025, LIST_POLISH_WIDTH = 8030, LIST_POLISH_ALIGN = 8040,
              LIST_POLISH_SPACING = 8045, LIST_POLISH_VALIGN = 8050, LIST_POLISH_NUMERIC = 8060,
              LIST_POLISH_BETWEEN = 8070, LIST_POLISH_GUTTER = 8080, LIST_POLISH_EMPTY_SIZE = 8090,
              LIST_POLISH_RULE_MODE = 8100, LIST_POLISH_RULE_PADDING = 8110, LIST_POLISH_THICKNESS = 8120,
              LIST_POLISH_RULE_STYLE = 8130, LIST_POLISH_COLUMN_MODE = 8210, LIST_POLISH_NIL_DASH = 8220,
              LIST_POLISH_NIL_ALIGN = 8230, LIST_POLISH_TEXT_MODE = 8240, LIST_POLISH_STUB_INDENT = 8250,
              LIST_POLISH_BACKGROUND = 8260, LIST_POLISH_FONT_MODE = 8270, LIST_POLISH_FONT_SIZE = 8280;

}  // namespace table_messages
