-- Falling blocks played by a greedy player: seven pieces, read from text
-- as four cells each and turned into their four rotations, drop into a
-- well ten wide and twenty deep. For each piece every rotation and column
-- is tried: the piece falls as far as it fits, and the well left behind is
-- weighed by its full lines, column heights, holes and bumpiness. The best
-- is placed and full lines are cleared. Every third piece a row of rubble
-- comes up from the floor; a piece that fits nowhere, or rubble over the
-- top, ends the game.
local W, H = 10, 20
local grid = {}
for y = 0, H - 1 do
  grid[y] = {}
  for x = 0, W - 1 do grid[y][x] = 0 end
end
local cell_x, cell_y, width = {}, {}, {}
local placed = {}
local names = "IOTSZJL"
local seed = 1984
local games, lines_total, pieces, score, height_sum = 0, 0, 0, 0, 0
local B0 = string.byte("0")

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function make_pieces(shapes)
  for p = 0, 6 do
    cell_x[p], cell_y[p], width[p] = {}, {}, {}
    for r = 0, 3 do cell_x[p][r], cell_y[p][r] = {}, {} end
    for c = 0, 3 do
      local at = p * 8 + c * 2 + 1
      cell_x[p][0][c] = shapes:byte(at) - B0
      cell_y[p][0][c] = shapes:byte(at + 1) - B0
    end
    for r = 1, 3 do
      local min_x, min_y = 9, 9
      for c = 0, 3 do
        local x = 0 - cell_y[p][r - 1][c]
        local y = cell_x[p][r - 1][c]
        cell_x[p][r][c] = x
        cell_y[p][r][c] = y
        if x < min_x then min_x = x end
        if y < min_y then min_y = y end
      end
      for c = 0, 3 do
        cell_x[p][r][c] = cell_x[p][r][c] - min_x
        cell_y[p][r][c] = cell_y[p][r][c] - min_y
      end
    end
    for r = 0, 3 do
      local max_x = 0
      for c = 0, 3 do
        if cell_x[p][r][c] > max_x then max_x = cell_x[p][r][c] end
      end
      width[p][r] = max_x + 1
    end
  end
end

local function fits(p, r, x, y)
  local cx, cy = cell_x[p][r], cell_y[p][r]
  for c = 0, 3 do
    local yy = y + cy[c]
    if yy >= H then return false end
    if grid[yy][x + cx[c]] ~= 0 then return false end
  end
  return true
end

local function put(p, r, x, y, value)
  local cx, cy = cell_x[p][r], cell_y[p][r]
  for c = 0, 3 do
    grid[y + cy[c]][x + cx[c]] = value
  end
end

-- How good the well is: lines full, then heights, holes and bumps against.
local function weigh()
  local full = 0
  for y = 0, H - 1 do
    local row, row_full = grid[y], 1
    for x = 0, W - 1 do
      if row[x] == 0 then
        row_full = 0
        break
      end
    end
    full = full + row_full
  end
  local total, holes, bumps, last = 0, 0, 0, -1
  for x = 0, W - 1 do
    local height = 0
    for y = 0, H - 1 do
      if grid[y][x] ~= 0 then
        if height == 0 then height = H - y end
      elseif height > 0 then
        holes = holes + 1
      end
    end
    total = total + height
    if last >= 0 then
      if height > last then bumps = bumps + height - last else bumps = bumps + last - height end
    end
    last = height
  end
  return full * 760 - total * 510 - holes * 356 - bumps * 184
end

local function clear_lines()
  local cleared = 0
  local y = H - 1
  while y >= 0 do
    local full = true
    for x = 0, W - 1 do
      if grid[y][x] == 0 then
        full = false
        break
      end
    end
    if not full then
      y = y - 1
    else
      cleared = cleared + 1
      for k = y, 1, -1 do
        local row, above = grid[k], grid[k - 1]
        for x = 0, W - 1 do row[x] = above[x] end
      end
      for x = 0, W - 1 do grid[0][x] = 0 end
    end
  end
  return cleared
end

local function empty_well()
  for y = 0, H - 1 do
    for x = 0, W - 1 do grid[y][x] = 0 end
  end
end

local LINE_SCORE = { [1] = 40, [2] = 100, [3] = 300, [4] = 1200 }

local function drop(p)
  local found, best, best_r, best_x, best_y = false, 0, 0, 0, 0
  for r = 0, 3 do
    for x = 0, W - width[p][r] do
      if fits(p, r, x, 0) then
        local y = 0
        while fits(p, r, x, y + 1) do y = y + 1 end
        put(p, r, x, y, p + 1)
        local value = weigh()
        put(p, r, x, y, 0)
        if not found or value > best then
          found, best, best_r, best_x, best_y = true, value, r, x, y
        end
      end
    end
  end
  if not found then
    games = games + 1
    empty_well()
    return
  end
  put(p, best_r, best_x, best_y, p + 1)
  pieces = pieces + 1
  local name = names:sub(p + 1, p + 1)
  placed[name] = (placed[name] or 0) + 1
  local cleared = clear_lines()
  lines_total = lines_total + cleared
  score = score + (LINE_SCORE[cleared] or 0)
  local top = H
  for y = 0, H - 1 do
    for x = 0, W - 1 do
      if grid[y][x] ~= 0 then
        top = y
        break
      end
    end
    if top < H then break end
  end
  height_sum = height_sum + H - top
end

-- A row of rubble with one gap pushes the well up; rubble over the top
-- ends the game.
local function rubble()
  local over = false
  for x = 0, W - 1 do
    if grid[0][x] ~= 0 then over = true end
  end
  for y = 0, H - 2 do
    local row, below = grid[y], grid[y + 1]
    for x = 0, W - 1 do row[x] = below[x] end
  end
  local gap = next_random(W)
  for x = 0, W - 1 do grid[H - 1][x] = 8 end
  grid[H - 1][gap] = 0
  if over then
    games = games + 1
    empty_well()
  end
end

make_pieces("00102030" .. "00100111" .. "00102011" .. "10200111" .. "00101121" .. "00011121" .. "20011121")
for i = 0, 4000 - 1 do
  local p = next_random(7)
  if next_random(10) == 0 then p = 0 end
  drop(p)
  if i % 3 == 2 then rubble() end
end
local report = ""
for k = 1, 7 do
  local name = names:sub(k, k)
  report = report .. string.format("%s%d", name, placed[name] or 0)
end
print(string.format("%d %d %d %d %.3f %s", pieces, games, lines_total, score, height_sum / (pieces * 1.0), report))
