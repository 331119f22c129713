// Mesh shadings: free-form and lattice Gouraud triangles (types 4 and 5),
// Coons and tensor-product patches (types 6 and 7). The vertices come from
// the shading's stream; each triangle is shaded pixel by pixel into a grid
// of the page bitmap's own pixels covering the mesh, and the grid is drawn
// through a mask of the pixels the mesh covers, so that the page shows
// between its triangles. Patches are cut into triangles first.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"
#include "Platform/win/gdi.h"

namespace {

// The most colour components a vertex may carry (DeviceN of 8 inks); a
// mesh of more is refused.
constexpr int PTH_MESH_COMPONENTS = 8;
// The longest row of a lattice (type 5); a longer one is refused.
constexpr int PTH_MESH_MAX_ROW = 65536;
// Work a mesh may ask for: triangles shaded and pixels visited. Past
// either the rest of the mesh is left out (ERROR_OVERFLOW).
constexpr int64_t PTH_MESH_MAX_TRIANGLES = 4 * 1024 * 1024;
constexpr int64_t PTH_MESH_MAX_PIXEL_VISITS = 128 * 1024 * 1024;
// A patch is cut into at most this many rows and columns of cells.
constexpr int PTH_MESH_MAX_CUTS = 32;

// Reads big-endian bit fields of the shading's stream.
struct pth_bit_reader {
  const uint8_t* data;
  int64_t length;
  int64_t bit = 0;
  bool ended = false;
  uint64_t read(int bits) {
    uint64_t value = 0;
    for (int n = 0; n < bits; ++n) {
      if ((bit >> 3) >= length) {
        ended = true;
        return 0;
      }
      value = (value << 1) | ((data[bit >> 3] >> (7 - (bit & 7))) & 1);
      ++bit;
    }
    return value;
  }
  // Vertices (types 4 and 5) and patches (6 and 7) start on a byte.
  void align() { bit = (bit + 7) & ~int64_t(7); }
  bool more() const { return !ended && (bit >> 3) < length; }
};

struct pth_mesh_vertex {
  double x = 0, y = 0;  // device pixels
  std::array<double, PTH_MESH_COMPONENTS> c{};
};

struct pth_mesh_point {
  double x = 0, y = 0;  // shading space
};

}  // namespace

// The painter of one mesh: its dictionary, the decoding of its stream and
// the grid the triangles are shaded into.
struct pth_mesh_painter {
  pdf_to_html* converter = nullptr;
  pdf_pi_entry_s entry{};
  pdf_shade_s record{};
  int bits_coordinate = 0, bits_component = 0, bits_flag = 0;
  int components = 0;  // per vertex: 1 with a function
  double decode[4 + 2 * PTH_MESH_COMPONENTS] = {};
  std::vector<pdf_func_s> functions;
  // With a function: the colours of its input, sampled over the decode
  // range.
  std::vector<uint32_t> table;
  double table_low = 0, table_high = 1;
  // Device mapping: logical = rect.left + s × x, rect.bottom + s × y; pixel
  // = logical / twips per pixel, y downward from the top.
  double s = 20, pixel = 15;
  win::RECT rect{};
  int page_width = 0, page_height = 0;
  // The stream is read twice: first for the box of the triangles, then to
  // shade them into the grid of page pixels covering that box.
  bool measuring = true;
  int64_t triangle_count = 0;
  int64_t triangle_budget = PTH_MESH_MAX_TRIANGLES;
  int64_t visits = PTH_MESH_MAX_PIXEL_VISITS;
  bool overflow = false;
  double box_left = 1e300, box_top = 1e300, box_right = -1e300, box_bottom = -1e300;
  int x0 = 0, y0 = 0, w = 0, h = 0;
  std::vector<uint32_t> colours;
  std::vector<uint8_t> covered;
  double last[PTH_MESH_COMPONENTS] = {};
  int64_t last_rgb = -1;
  int failure = 0;

  int components_of_space() const {
    if (record.ext.tint_flags == 1) return 1;
    if (record.ext.tint_flags == 2) return std::max<int>(1, record.ext.tint_inputs);
    switch (record.color_space) {
      case PDF_CS_DEVICE_RGB:
      case PDF_CS_CAL_RGB:
      case PDF_CS_LAB: return 3;
      case PDF_CS_DEVICE_CMYK: return 4;
      default: return 1;
    }
  }

  int integer(const char* key, int* out) { return converter->paint_shade_integer(record.shading, key, out); }

  // The dictionary's numbers; ERROR_EOD for a missing or malformed entry.
  int read_dictionary(int type) {
    pdf_to_objects* store = converter->store;
    if (!store || record.shading <= 0 || store->obj(record.shading)->kind != PDF_STREAM) return ERROR_EOD;
    if (const int r = integer("BitsPerCoordinate", &bits_coordinate); r < 0) return r;
    if (const int r = integer("BitsPerComponent", &bits_component); r < 0) return r;
    auto one_of = [](int v, std::initializer_list<int> allowed) {
      return std::find(allowed.begin(), allowed.end(), v) != allowed.end();
    };
    if (!one_of(bits_coordinate, {1, 2, 4, 8, 12, 16, 24, 32}) || !one_of(bits_component, {1, 2, 4, 8, 12, 16}))
      return ERROR_EOD;
    if (type != 5) {
      if (const int r = integer("BitsPerFlag", &bits_flag); r < 0) return r;
      if (!one_of(bits_flag, {2, 4, 8})) return ERROR_EOD;
    }
    int function = -1;
    const bool has_function =
        store->find_name_in_dictionary(record.shading, "Function", &function) >= 0 && function > 0;
    if (has_function) {
      if (const int r = converter->paint_shade_functions(record.shading, &functions); r < 0) return r;
      components = 1;
    } else {
      components = components_of_space();
    }
    if (components > PTH_MESH_COMPONENTS) return ERROR_EOD;
    int found = 0;
    const int wanted = 4 + 2 * components;
    if (const int r = converter->paint_shade_numbers(record.shading, "Decode", decode, wanted, &found); r < 0)
      return r;
    if (found < wanted) return ERROR_EOD;
    for (int n = 0; n < wanted; ++n)
      if (!std::isfinite(decode[n])) return ERROR_EOD;
    if (has_function) {
      table_low = decode[4];
      table_high = decode[5];
      constexpr int samples = 1024;
      table.resize(samples + 1);
      for (int n = 0; n <= samples; ++n) {
        const int64_t rgb = colour_of_function(table_low + (table_high - table_low) * n / samples);
        if (rgb < 0) return ERROR_EOD;
        table[size_t(n)] = uint32_t(rgb);
      }
    }
    return 0;
  }

  int64_t colour_of_function(double t) {
    double c[4] = {0, 0, 0, 0};
    for (size_t n = 0; n < functions.size() && n < 4; ++n) {
      pdf_func_res_s r{};
      std::vector<double> inputs(size_t(std::max(1, functions[n].inputs)), 0.0);
      inputs[0] = t;
      if (converter->run_function_array(&functions[n], &r, inputs.data()) < 0) return -1;
      if (functions.size() == 1)
        for (int k = 0; k < 4; ++k) c[k] = r.values[k];
      else
        c[n] = r.values[0];
      delete[] r.more;
    }
    for (double& v : c)
      if (!std::isfinite(v)) v = 0;
    uint32_t rgb = 0;
    if (converter->cs_color_to_rgb(record.color_space, &rgb, &record.ext, c[0], c[1], c[2], c[3], nullptr) < 0)
      return -1;
    return rgb & 0xFFFFFF;
  }

  // 0x00BBGGRR of a vertex's (interpolated) components, or -1.
  int64_t colour_of(const double* c) {
    if (!table.empty()) {
      const double span = table_high - table_low;
      double k = span != 0 ? (c[0] - table_low) / span : 0;
      k = std::clamp(std::isfinite(k) ? k : 0.0, 0.0, 1.0);
      return table[size_t(std::lround(k * double(table.size() - 1)))];
    }
    uint32_t rgb = 0;
    if (converter->cs_color_to_rgb(record.color_space, &rgb, &record.ext, c[0], components > 1 ? c[1] : 0,
                                   components > 2 ? c[2] : 0, components > 3 ? c[3] : 0,
                                   components > 4 ? c + 4 : nullptr) < 0)
      return -1;
    return rgb & 0xFFFFFF;
  }

  double scale(uint64_t raw, int bits, double low, double high) const {
    const double most = std::ldexp(1.0, bits) - 1;
    return low + double(raw) * (high - low) / most;
  }
  pth_mesh_point read_point(pth_bit_reader& in) const {
    pth_mesh_point p;
    p.x = scale(in.read(bits_coordinate), bits_coordinate, decode[0], decode[1]);
    p.y = scale(in.read(bits_coordinate), bits_coordinate, decode[2], decode[3]);
    return p;
  }
  void read_colour(pth_bit_reader& in, double* c) const {
    for (int n = 0; n < components; ++n)
      c[n] = scale(in.read(bits_component), bits_component, decode[4 + 2 * n], decode[5 + 2 * n]);
  }

  // Shading space to device pixels through the entry's matrix.
  void place(const pth_mesh_point& p, pth_mesh_vertex* v) const {
    const pdf_matrix_s& m = entry.state.gs.ctm;
    const double x = m.a * p.x + m.c * p.y + m.e, y = m.b * p.x + m.d * p.y + m.f;
    v->x = (double(rect.left) + s * x) / pixel;
    v->y = -(double(rect.bottom) + s * y) / pixel;
  }

  void add_triangle(const pth_mesh_vertex& a, const pth_mesh_vertex& b, const pth_mesh_vertex& c) {
    if (overflow || failure) return;
    if (--triangle_budget < 0) {
      overflow = true;
      return;
    }
    ++triangle_count;
    if (measuring) {
      for (const pth_mesh_vertex* v : {&a, &b, &c}) {
        if (!std::isfinite(v->x) || !std::isfinite(v->y)) continue;
        box_left = std::min(box_left, v->x);
        box_right = std::max(box_right, v->x);
        box_top = std::min(box_top, v->y);
        box_bottom = std::max(box_bottom, v->y);
      }
      return;
    }
    shade_triangle(a, b, c);
  }

  // Sets the grid up over the box measured; false when it lies off the
  // page.
  bool make_grid() {
    const int x1 = int(std::clamp(std::ceil(box_right), 0.0, double(page_width)));
    const int y1 = int(std::clamp(std::ceil(box_bottom), 0.0, double(page_height)));
    x0 = int(std::clamp(std::floor(box_left), 0.0, double(page_width)));
    y0 = int(std::clamp(std::floor(box_top), 0.0, double(page_height)));
    w = x1 - x0;
    h = y1 - y0;
    if (w <= 0 || h <= 0) return false;
    colours.assign(size_t(w) * size_t(h), 0xFFFFFFu);
    covered.assign(size_t(w) * size_t(h), 0);
    return true;
  }

  void shade_triangle(const pth_mesh_vertex& a, const pth_mesh_vertex& b, const pth_mesh_vertex& c) {
    const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!std::isfinite(area) || std::fabs(area) < 1e-12) return;
    auto low = [](double v) { return int(std::clamp(std::floor(v), -1.0, 1e9)); };
    auto high = [](double v) { return int(std::clamp(std::ceil(v), -1.0, 1e9)); };
    const int tx0 = std::max(x0, low(std::min({a.x, b.x, c.x})));
    const int tx1 = std::min(x0 + w, high(std::max({a.x, b.x, c.x})));
    const int ty0 = std::max(y0, low(std::min({a.y, b.y, c.y})));
    const int ty1 = std::min(y0 + h, high(std::max({a.y, b.y, c.y})));
    if (tx0 >= tx1 || ty0 >= ty1) return;
    visits -= int64_t(tx1 - tx0) * (ty1 - ty0);
    if (visits < 0) {
      overflow = true;
      return;
    }
    // Pixel centres inside the triangle, its edges shared by both
    // neighbours (no seam shows between them).
    constexpr double edge = 1e-9;
    for (int y = ty0; y < ty1; ++y)
      for (int x = tx0; x < tx1; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        const double wa = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
        const double wb = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
        const double wc = 1 - wa - wb;
        if (wa < -edge || wb < -edge || wc < -edge) continue;
        double mixed[PTH_MESH_COMPONENTS];
        bool same = last_rgb >= 0;
        for (int n = 0; n < components; ++n) {
          mixed[n] = wa * a.c[size_t(n)] + wb * b.c[size_t(n)] + wc * c.c[size_t(n)];
          if (same && std::fabs(mixed[n] - last[n]) > 1.0 / 1024) same = false;
        }
        if (!same) {
          last_rgb = colour_of(mixed);
          if (last_rgb < 0) {
            failure = ERROR_EOD;
            return;
          }
          std::memcpy(last, mixed, sizeof(double) * size_t(components));
        }
        const size_t at = size_t(y - y0) * size_t(w) + size_t(x - x0);
        const uint32_t rgb = uint32_t(last_rgb);
        colours[at] = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
        covered[at] = 1;
      }
  }

  // Types 4 and 5.
  void read_free_form(pth_bit_reader& in) {
    pth_mesh_vertex va, vb, vc;
    int have = 0;
    while (in.more() && !overflow && !failure) {
      const int flag = int(in.read(bits_flag));
      pth_mesh_vertex v;
      place(read_point(in), &v);
      read_colour(in, v.c.data());
      in.align();
      if (in.ended) break;
      if (have < 3) {
        // A new triangle takes three vertices, whatever the flags of its
        // second and third.
        if (have == 0 && flag != 0) continue;
        (have == 0 ? va : have == 1 ? vb : vc) = v;
        if (++have == 3) add_triangle(va, vb, vc);
        continue;
      }
      if (flag == 0) {
        va = v;
        have = 1;
      } else if (flag == 1) {
        va = vb;
        vb = vc;
        vc = v;
        add_triangle(va, vb, vc);
      } else if (flag == 2) {
        vb = vc;
        vc = v;
        add_triangle(va, vb, vc);
      }
    }
  }

  void read_lattice(pth_bit_reader& in, int per_row) {
    std::vector<pth_mesh_vertex> above, row;
    while (in.more() && !overflow && !failure) {
      row.clear();
      for (int n = 0; n < per_row && in.more(); ++n) {
        pth_mesh_vertex v;
        place(read_point(in), &v);
        read_colour(in, v.c.data());
        in.align();
        if (in.ended) break;
        row.push_back(v);
      }
      if (int(row.size()) < per_row) break;
      if (!above.empty())
        for (int n = 0; n + 1 < per_row && !overflow; ++n) {
          add_triangle(above[size_t(n)], above[size_t(n) + 1], row[size_t(n)]);
          add_triangle(above[size_t(n) + 1], row[size_t(n) + 1], row[size_t(n)]);
        }
      above.swap(row);
    }
  }

  // Types 6 and 7: p[i][j], i along u and j along v, with the corner
  // colours of p00, p03, p33 and p30.
  void read_patches(pth_bit_reader& in, bool tensor) {
    pth_mesh_point p[4][4], previous[4][4];
    double colour[4][PTH_MESH_COMPONENTS] = {}, previous_colour[4][PTH_MESH_COMPONENTS] = {};
    bool have_previous = false;
    // The boundary in stream order, then the inner points of a tensor.
    static constexpr int order[16][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 2},
                                         {3, 1}, {3, 0}, {2, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 1}};
    while (in.more() && !overflow && !failure) {
      const int flag = int(in.read(bits_flag));
      int first = 0, first_colour = 0;
      if (flag != 0) {
        // The first edge and its two colours are the previous patch's.
        if (!have_previous || flag > 3) break;
        static constexpr int edges[3][4] = {{3, 4, 5, 6}, {6, 7, 8, 9}, {9, 10, 11, 0}};
        static constexpr int corners[3][2] = {{1, 2}, {2, 3}, {3, 0}};
        for (int n = 0; n < 4; ++n) {
          const int* at = order[edges[flag - 1][n]];
          p[order[n][0]][order[n][1]] = previous[at[0]][at[1]];
        }
        for (int n = 0; n < 2; ++n)
          std::memcpy(colour[n], previous_colour[corners[flag - 1][n]], sizeof colour[n]);
        first = 4;
        first_colour = 2;
      }
      const int points = tensor ? 16 : 12;
      for (int n = first; n < points; ++n) p[order[n][0]][order[n][1]] = read_point(in);
      for (int n = first_colour; n < 4; ++n) read_colour(in, colour[n]);
      in.align();
      if (in.ended) break;
      if (!tensor) coons_inner_points(p);
      shade_patch(p, colour);
      std::memcpy(previous, p, sizeof previous);
      std::memcpy(previous_colour, colour, sizeof previous_colour);
      have_previous = true;
    }
  }

  // A Coons patch as the tensor patch of the same surface.
  static void coons_inner_points(pth_mesh_point p[4][4]) {
    auto inner = [&](int i, int j) {
      // The corner next to (i, j), the two edge points beside it, the far
      // corners and the edge points facing them, as the two patch types
      // relate them.
      const int ci = i == 1 ? 0 : 3, cj = j == 1 ? 0 : 3;
      const int fi = 3 - ci, fj = 3 - cj;
      const int ni = i, nj = j;  // the edge points next to the corner: (ci, nj) and (ni, cj)
      auto mix = [&](auto get) {
        return (-4 * get(ci, cj) + 6 * (get(ci, nj) + get(ni, cj)) - 2 * (get(ci, fj) + get(fi, cj)) +
                3 * (get(fi, nj) + get(ni, fj)) - get(fi, fj)) / 9;
      };
      pth_mesh_point r;
      r.x = mix([&](int a, int b) { return p[a][b].x; });
      r.y = mix([&](int a, int b) { return p[a][b].y; });
      return r;
    };
    p[1][1] = inner(1, 1);
    p[1][2] = inner(1, 2);
    p[2][2] = inner(2, 2);
    p[2][1] = inner(2, 1);
  }

  static double bernstein(int k, double t) {
    const double r = 1 - t;
    switch (k) {
      case 0: return r * r * r;
      case 1: return 3 * t * r * r;
      case 2: return 3 * t * t * r;
      default: return t * t * t;
    }
  }

  void shade_patch(const pth_mesh_point p[4][4], const double colour[4][PTH_MESH_COMPONENTS]) {
    // As many cuts as the patch is wide in pixels over four, 1 to 32.
    pth_mesh_vertex corner[4];
    double extent = 0;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        place(p[i][j], &corner[0]);
        for (int k = i; k < 4; ++k)
          for (int l = 0; l < 4; ++l) {
            place(p[k][l], &corner[1]);
            extent = std::max(extent, std::hypot(corner[0].x - corner[1].x, corner[0].y - corner[1].y));
          }
      }
    const int cuts = std::isfinite(extent) ? int(std::clamp(extent / 4, 1.0, double(PTH_MESH_MAX_CUTS))) : 1;
    std::vector<pth_mesh_vertex> grid(size_t((cuts + 1) * (cuts + 1)));
    for (int a = 0; a <= cuts; ++a)
      for (int b = 0; b <= cuts; ++b) {
        const double u = double(a) / cuts, v = double(b) / cuts;
        pth_mesh_point at;
        for (int i = 0; i < 4; ++i)
          for (int j = 0; j < 4; ++j) {
            const double weight = bernstein(i, u) * bernstein(j, v);
            at.x += weight * p[i][j].x;
            at.y += weight * p[i][j].y;
          }
        pth_mesh_vertex& vertex = grid[size_t(a * (cuts + 1) + b)];
        place(at, &vertex);
        // Corner colours: (0,0) p00, (0,1) p03, (1,1) p33, (1,0) p30.
        for (int n = 0; n < components; ++n)
          vertex.c[size_t(n)] = (1 - u) * (1 - v) * colour[0][n] + (1 - u) * v * colour[1][n] +
                                u * v * colour[2][n] + u * (1 - v) * colour[3][n];
      }
    for (int a = 0; a < cuts && !overflow; ++a)
      for (int b = 0; b < cuts && !overflow; ++b) {
        const auto& v00 = grid[size_t(a * (cuts + 1) + b)];
        const auto& v01 = grid[size_t(a * (cuts + 1) + b + 1)];
        const auto& v10 = grid[size_t((a + 1) * (cuts + 1) + b)];
        const auto& v11 = grid[size_t((a + 1) * (cuts + 1) + b + 1)];
        add_triangle(v00, v10, v11);
        add_triangle(v00, v11, v01);
      }
  }

  // The stream's triangles, measured or shaded.
  void read(pth_bit_reader in, int type, int per_row) {
    switch (type) {
      case 4: read_free_form(in); break;
      case 5: read_lattice(in, per_row); break;
      default: read_patches(in, type == 7); break;
    }
  }
};

int pdf_to_html::paint_shade_pixels(const win::RECT& rect, const std::vector<uint32_t>& colours,
                                    const std::vector<uint8_t>& covered, int x0, int y0, int w, int h) {
  if (w <= 0 || h <= 0 || colours.size() < size_t(w) * size_t(h) || covered.size() < size_t(w) * size_t(h))
    return 0;
  // Two bitmap files, bottom-up: the colours and the mask (white where
  // the shading is).
  auto file = [&](auto pixel_of) {
    constexpr size_t header_at = 14;
    const size_t offset = header_at + sizeof(win::BITMAPINFOHEADER);
    std::vector<uint8_t> dib(offset + size_t(w) * size_t(h) * 4);
    const uint32_t file_size = uint32_t(dib.size()), bits_at = uint32_t(offset);
    dib[0] = 'B';
    dib[1] = 'M';
    std::memcpy(dib.data() + 2, &file_size, 4);
    std::memcpy(dib.data() + 10, &bits_at, 4);
    win::BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = w;
    header.biHeight = h;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = win::BI_RGB;
    std::memcpy(dib.data() + header_at, &header, sizeof header);
    // The bits start 54 bytes in, off the alignment of a 32-bit store.
    uint8_t* out = dib.data() + offset;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t value = pixel_of(size_t(y) * size_t(w) + size_t(x));
        std::memcpy(out + (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4, &value, 4);
      }
    return dib;
  };
  std::vector<uint8_t> image = file([&](size_t at) { return colours[at] & 0xFFFFFFu; });
  std::vector<uint8_t> mask = file([&](size_t at) { return covered[at] ? 0xFFFFFFu : 0u; });
  const double pixel = twips_per_100_pixels > 0 ? twips_per_100_pixels / 100.0 : 15;
  const int lx = int(std::lround(x0 * pixel)) + rect.left, ly = rect.top - int(std::lround(y0 * pixel));
  const int lw = int(std::lround(w * pixel)), lh = int(std::lround(h * pixel));
  paint_target->set_transform();
  paint_target->draw_dibits_masked(image.data(), lx, ly, lw, -lh, mask.data(), false);
  return 0;
}

int pdf_to_html::paint_shade_integer(int dictionary, const char* key, int* out) {
  int value = -1;
  if (store->find_name_in_dictionary(dictionary, key, &value) < 0 || value <= 0) return ERROR_EOD;
  value = store_value(value);
  if (value <= 0 || store->obj(value)->kind != PDF_INTEGER) return ERROR_EOD;
  *out = store->obj(value)->value.integer;
  return 0;
}

int pdf_to_html::paint_page_shade_mesh(pdf_html_page* page, const win::RECT& rect, int entry, int type) {
  const pdf_pi_entry_s* e = page->entry(entry);
  mesh_triangles = 0;
  if (!store || e->data_length < int(sizeof(pdf_shade_s)) || e->data_offset < 0) return ERROR_EOD;
  pth_mesh_painter mesh;
  mesh.converter = this;
  mesh.entry = *e;
  std::memcpy(&mesh.record, page->data() + e->data_offset, sizeof mesh.record);
  if (const int result = mesh.read_dictionary(type); result < 0) return result;
  int per_row = 0;
  if (type == 5 && (mesh.integer("VerticesPerRow", &per_row) < 0 || per_row < 2 || per_row > PTH_MESH_MAX_ROW))
    return ERROR_EOD;
  mesh.s = twips_per_point;
  mesh.pixel = twips_per_100_pixels > 0 ? twips_per_100_pixels / 100.0 : 15;
  mesh.rect = rect;
  mesh.page_width = page->page_bitmap_width;
  mesh.page_height = page->page_bitmap_height;
  mem_object bytes;
  bytes.acd.flags |= MEM_SILENT;
  const int result = store->get_stream_obj_data(mesh.record.shading, &bytes);
  if (result < 0 || !bytes.is_allocated()) {
    if (bytes.is_allocated()) bytes.release();
    return result < 0 ? result : ERROR_EOD;
  }
  const pth_bit_reader in{static_cast<const uint8_t*>(bytes.acd.pointer), bytes.acd.used};
  mesh.read(in, type, per_row);
  const bool overflow = mesh.overflow;
  mesh_triangles = int32_t(std::min<int64_t>(mesh.triangle_count, INT32_MAX));
  if (mesh.triangle_count > 0 && mesh.make_grid()) {
    // Shaded as far as they were measured.
    mesh.measuring = false;
    mesh.overflow = false;
    mesh.triangle_budget = mesh.triangle_count;
    mesh.read(in, type, per_row);
    if (!mesh.failure) paint_shade_pixels(rect, mesh.colours, mesh.covered, mesh.x0, mesh.y0, mesh.w, mesh.h);
  }
  bytes.release();
  if (mesh.failure) return mesh.failure;
  return overflow || mesh.overflow ? ERROR_OVERFLOW : 0;
}

int pdf_to_html::paint_page_shade_gouraud_f(pdf_html_page* page, const win::RECT& rect, int entry) {
  return paint_page_shade_mesh(page, rect, entry, 4);
}
int pdf_to_html::paint_page_shade_gouraud_l(pdf_html_page* page, const win::RECT& rect, int entry) {
  return paint_page_shade_mesh(page, rect, entry, 5);
}
int pdf_to_html::paint_page_shade_coons(pdf_html_page* page, const win::RECT& rect, int entry) {
  return paint_page_shade_mesh(page, rect, entry, 6);
}
int pdf_to_html::paint_page_shade_tensor(pdf_html_page* page, const win::RECT& rect, int entry) {
  return paint_page_shade_mesh(page, rect, entry, 7);
}
