-- Convex hulls: each round scatters 300 points (parallel arrays of x and y),
-- sorts their indices by x then y with a recursive quicksort that calls a
-- comparison function, walks the sorted points into the lower and upper hull
-- by cross products (Andrew's chain), and measures the hull's area by the
-- shoelace sum and its perimeter with a square root found by Newton's steps.
-- Then 200 probe points are tested against the hull's edges, each test
-- leaving its loop at the first edge it lies outside of. Hull sizes are kept
-- in a checksum.
local POINTS, PROBES = 300, 200
local px, py, order, hull = {}, {}, {}, {}
local hull_size, seed = 0, 99

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function before(a, b)
  if px[a] < px[b] then return true end
  if px[a] > px[b] then return false end
  return py[a] < py[b]
end

local function sort_points(lo, hi)
  if lo >= hi then return end
  local pivot = order[(lo + hi) // 2]
  local i, j = lo, hi
  while i <= j do
    while before(order[i], pivot) do i = i + 1 end
    while before(pivot, order[j]) do j = j - 1 end
    if i <= j then
      order[i], order[j] = order[j], order[i]
      i = i + 1
      j = j - 1
    end
  end
  sort_points(lo, j)
  sort_points(i, hi)
end

local function cross(o, a, b)
  return (px[a] - px[o]) * (py[b] - py[o]) - (py[a] - py[o]) * (px[b] - px[o])
end

local function build_hull()
  hull_size = 0
  for i = 0, POINTS - 1 do
    local p = order[i]
    while hull_size >= 2 and cross(hull[hull_size - 2], hull[hull_size - 1], p) <= 0.0 do
      hull_size = hull_size - 1
    end
    hull[hull_size] = p
    hull_size = hull_size + 1
  end
  local lower = hull_size + 1
  for i = POINTS - 2, 0, -1 do
    local p = order[i]
    while hull_size >= lower and cross(hull[hull_size - 2], hull[hull_size - 1], p) <= 0.0 do
      hull_size = hull_size - 1
    end
    hull[hull_size] = p
    hull_size = hull_size + 1
  end
  hull_size = hull_size - 1
end

local function root(v)
  if v <= 0.0 then return 0.0 end
  local r = v
  if r < 1.0 then r = 1.0 end
  for steps = 0, 59 do
    local next = (r + v / r) * 0.5
    if next >= r then break end
    r = next
  end
  return r
end

local function area()
  local sum = 0.0
  for i = 0, hull_size - 1 do
    local a, b = hull[i], hull[(i + 1) % hull_size]
    sum = sum + (px[a] * py[b] - px[b] * py[a])
  end
  return sum * 0.5
end

local function perimeter()
  local sum = 0.0
  for i = 0, hull_size - 1 do
    local a, b = hull[i], hull[(i + 1) % hull_size]
    local dx, dy = px[b] - px[a], py[b] - py[a]
    sum = sum + root(dx * dx + dy * dy)
  end
  return sum
end

local function inside(x, y)
  for i = 0, hull_size - 1 do
    local a, b = hull[i], hull[(i + 1) % hull_size]
    local side = (px[b] - px[a]) * (y - py[a]) - (py[b] - py[a]) * (x - px[a])
    if side < 0.0 then return 0 end
  end
  return 1
end

local total_area, total_length, hits, check = 0.0, 0.0, 0, 0
local round = 0
while round < 1000 do
  local r = 2000 + next_random(8000)
  for i = 0, POINTS - 1 do
    px[i] = next_random(r) / 100.0 - r / 200.0
    py[i] = next_random(r) / 100.0 - r / 200.0
    order[i] = i
  end
  sort_points(0, POINTS - 1)
  build_hull()
  total_area = total_area + area()
  total_length = total_length + perimeter()
  check = (check * 131 + hull_size * 1000 + hull[0]) % 1000000000039
  for i = 0, PROBES - 1 do
    local x = next_random(r) / 100.0 - r / 200.0
    local y = next_random(r) / 100.0 - r / 200.0
    hits = hits + inside(x, y)
  end
  round = round + 1
end
print(string.format("%d %d %.4f %.4f %d %d", round, hits, total_area, total_length, hull_size, check % 1000000007))
