-- Polygons filled by scan lines: each round draws 12 star-shaped polygons
-- of 5 to 11 points (radii and angles as floats, the angles' sines and
-- cosines from a table of 64), then fills each on a 64 by 64 grid of cells:
-- for every row, the crossings of its centre line with the edges are found,
-- sorted by an insertion sort and the spans between pairs filled. The
-- cells filled are counted against the polygon's area by the shoelace
-- formula, and the grid is hashed by rows.
local SIZE = 64
local cosines, sines, px, py, cross, grid = {}, {}, {}, {}, {}, {}
local seed = 1234

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function trunc(f)
  if f >= 0 then return math.floor(f) end
  return -math.floor(-f)
end

local function make_table()
  for k = 0, 63 do
    local angle = k * 6.283185307179586 / 64.0
    local x2 = angle * angle
    local c, s, term = 1.0, angle, 1.0
    for i = 1, 11 do
      term = -term * x2 / ((2 * i - 1) * (2 * i))
      c = c + term
    end
    term = angle
    for i = 1, 11 do
      term = -term * x2 / ((2 * i) * (2 * i + 1))
      s = s + term
    end
    cosines[k] = c
    sines[k] = s
  end
end

local function make_polygon()
  local n = 5 + next_random(7)
  local cx = 16.0 + next_random(3200) / 100.0
  local cy = 16.0 + next_random(3200) / 100.0
  local turn = next_random(64)
  for i = 0, n - 1 do
    local step = (turn + i * 64 // n) % 64
    local radius = 4.0 + next_random(1400) / 100.0
    if i % 2 == 1 then radius = radius * 0.5 end
    px[i] = cx + radius * cosines[step]
    py[i] = cy + radius * sines[step]
  end
  return n
end

local function shoelace(n)
  local sum = 0.0
  for i = 0, n - 1 do
    local j = (i + 1) % n
    sum = sum + (px[i] * py[j] - px[j] * py[i])
  end
  if sum < 0.0 then sum = -sum end
  return sum / 2.0
end

local function fill(n, mark)
  local filled = 0
  for row = 0, SIZE - 1 do
    local y = row + 0.5
    local count = 0
    for i = 0, n - 1 do
      local j = (i + 1) % n
      local ya, yb = py[i], py[j]
      if (ya <= y and yb > y) or (yb <= y and ya > y) then
        local xc = px[i] + (y - ya) / (yb - ya) * (px[j] - px[i])
        local k = count - 1
        while k >= 0 do
          if cross[k] > xc then
            cross[k + 1] = cross[k]
            k = k - 1
          else
            break
          end
        end
        cross[k + 1] = xc
        count = count + 1
      end
    end
    local i = 0
    while i + 1 < count do
      local x0 = trunc(cross[i] + 0.5)
      if x0 < 0 then x0 = 0 end
      local x1 = trunc(cross[i + 1] + 0.5)
      if x1 > SIZE then x1 = SIZE end
      local base = row * SIZE
      for x = x0, x1 - 1 do
        grid[base + x] = grid[base + x] + mark
        filled = filled + 1
      end
      i = i + 2
    end
  end
  return filled
end

make_table()
local total, hash, misses, areas = 0, 0, 0, 0.0
local round = 0
while round < 600 do
  for c = 0, SIZE * SIZE - 1 do grid[c] = 0 end
  for p = 0, 11 do
    local n = make_polygon()
    local area = shoelace(n)
    areas = areas + area
    local filled = fill(n, p + 1)
    total = total + filled
    local diff = trunc(filled - area)
    if diff < 0 then diff = -diff end
    if diff > n * 2 then misses = misses + 1 end
  end
  for c = 0, SIZE * SIZE - 1 do hash = (hash * 7 + grid[c]) & 0xFFFFFF end
  round = round + 1
end
print(string.format("%d %d %d %d %.3f", round, total, misses, hash, areas))
