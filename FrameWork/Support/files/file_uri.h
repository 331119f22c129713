// URI and URL helpers of the file library: scheme codes, the component
// split, encoding and decoding, clipping, comparison and qualifying of
// references, so that one set of path functions serves local, web and cloud names.
#pragma once
#include <cstdint>

class mapped_data;

// Scheme codes (script SDK values).
constexpr int URI_SCHEME_UNKNOWN = -1;
constexpr int URI_SCHEME_NONE = 0;
constexpr int URI_SCHEME_HTTP = 1;
constexpr int URI_SCHEME_HTTPS = 2;
constexpr int URI_SCHEME_FTP = 3;
constexpr int URI_SCHEME_GOPHER = 4;
constexpr int URI_SCHEME_MAILTO = 5;
constexpr int URI_SCHEME_TELNET = 6;
constexpr int URI_SCHEME_NEWS = 7;
constexpr int URI_SCHEME_FILE = 8;
constexpr int URI_SCHEME_WIAS = 9;
constexpr int URI_SCHEME_NNTP = 10;
constexpr int URI_SCHEME_PROPERO = 11;
constexpr int URI_SCHEME_JAVASCRIPT = 12;
constexpr int URI_SCHEME_DATA = 13;
constexpr int URI_SCHEME_FUNCTION = 14;
constexpr int URI_SCHEME_VFC = 15;

// Flags that qualify_url fills; bits above QU_RESULT_MASK are the caller's.
constexpr int QU_SCHEME_MASK = 0x000000FF;
constexpr int QU_ABS_PATH_SPECIFIED = 0x00000100;
constexpr int QU_ROOT_SPECIFIED = 0x00000200;
constexpr int QU_RELATIVE = 0x00000400;
constexpr int QU_NAME_APPEND = 0x00001000;
constexpr int QU_ERROR = 0x00004000;
constexpr int QU_NO_PATH_BASIS = 0x00008000;
constexpr int QU_RESULT_MASK = 0x000FFFFF;

// Overflow and syntax codes of get_uri_components, one per component.
constexpr int URI_ERROR_NAME_OVERFLOW = static_cast<int>(0x83000101u);
constexpr int URI_ERROR_AUTHORITY_OVERFLOW = static_cast<int>(0x83000201u);
constexpr int URI_ERROR_USER_OVERFLOW = static_cast<int>(0x83000301u);
constexpr int URI_ERROR_PASSWORD_OVERFLOW = static_cast<int>(0x83000302u);
constexpr int URI_ERROR_HOST_OVERFLOW = static_cast<int>(0x83000303u);
constexpr int URI_ERROR_PORT_SYNTAX = static_cast<int>(0x84000401u);
constexpr int URI_ERROR_PATH_OVERFLOW = static_cast<int>(0x83000501u);
constexpr int URI_ERROR_QUERY_OVERFLOW = static_cast<int>(0x83000601u);

// A URL or path split into its parts. Positions index the parsed text and
// are -1 for an absent part.
struct uri_components_s {
  char scheme[16];       // lower case with its colon; empty for none and for "//"
  char authority[128];   // user, password, host and port together
  char host[128];
  char path[4096];       // without its leading delimiter, query and fragment
  int port;              // 0 when the authority names none
  int scheme_type;       // URI_SCHEME_
  char name[256];        // the fragment, without '#'
  char query[1024];      // without '?'
  char user[128];
  char password[128];
  int authority_position;
  int path_position;
  int name_position;     // where the '#' stands
  int query_position;    // where the '?' stands
  int data_position;     // "javascript:" and "data:" only: where the data begins
};

namespace file {

// The scheme code of a text; scheme_out (16 bytes), when given, receives
// the lower-case scheme with its colon, or an empty text.
int get_uri_scheme(const char* text, char* scheme_out);

// Fills components: 0, or the URI_ERROR_ code of the first part that does
// not fit its field (the record then holds what was parsed before it).
// ERROR_PARAMETER for a null argument.
int get_uri_components(const char* text, uri_components_s* components);

// Splits at the first '#': the part before to url_out (url_size bytes), the
// part after to name_out (name_size bytes); either may be null. 0, or
// ERROR_OVERFLOW when a part was cut to its buffer.
int get_uri_url_n_name(const char* text, char* url_out, char* name_out, int url_size = 4096,
                       int name_size = 256);

// For a "vfc:" text only: "vfc://authority/" or the authority; any other
// text gives an empty out (4096 bytes) and ERROR_SOFT.
int get_uri_root(const char* text, char* out);
int get_uri_authority(const char* text, char* out);

// Compares what follows the first "://" of each, with case: 0, -1 or 1.
int compare_http_urls(const char* a, const char* b);

// Replaces %XX by its byte ('+' stays); out null decodes in place. 0, or
// ERROR_SYNTAX ORed with the position of the first '%' without two
// hexadecimal digits (copied as it stands).
int decode_url(char* text, char* out);

// Writes the text with every reserved, control, blank and 8-bit byte as '%'
// and two upper-case hexadecimal digits. size 0: no limit; otherwise an
// output that would pass size - 4 before the next byte ends the work with
// ERROR_OVERFLOW (out terminated). 0 on success; ERROR_PARAMETER for null.
int encode_uri_component(const char* text, char* out, int size);

// Reads "name=value" at *cursor and moves the cursor past the next '&'.
// Each output holds max characters and a NUL. 0; ERROR_EOD for an empty
// name (the end of the list); ERROR_OVERFLOW when a part was cut.
int get_query_parameter(const char** cursor, char* name_out, char* value_out, int max);

// In-place cuts of a URL text.
int clip_uri_authority(char* text);  // leaves the path with its leading delimiter
int clip_uri_path(char* text);       // keeps scheme and authority only
int clip_uri_filename(char* text);   // keeps the folder part
int clip_query_or_id(char* text);
int clip_id_reference(char* text);
int clip_file_extension(char* text);

// Resolves reference against base into out (size bytes, 0 = 4096); flags
// (may be null) receive the QU_ bits.
int qualify_url(const char* base, const char* reference, char* out, int* flags, int size);
// Resolves reference against a document's BASE element, its path or its
// file name; out holds 4096 bytes. Resolution failures show only as QU_ERROR.
int qualify_url(mapped_data* document, const char* reference, char* out, int* flags);

// Downloads a URL into a new registered temporary file named in name_out
// (mode 1: the status only). 0; a fetch error or an HTTP status of 400 and
// up as its ERROR_REMOTE code, the temporary file then deleted.
int http_get_file(const uri_components_s* components, char* name_out, int mode, int no_cache);

// Bounds of the downloads http_get_file makes on the calling thread (0:
// none): the largest body in bytes and the time of the whole transfer. A
// download past one fails, and its temporary file is deleted.
struct download_limits_s {
  int64_t max_bytes = 0;
  uint32_t total_ms = 0;
};
void set_download_limits(const download_limits_s& limits);
download_limits_s get_download_limits();

}  // namespace file
