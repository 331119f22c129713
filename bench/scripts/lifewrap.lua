-- Conway's game of life on a 40 by 40 board whose edges wrap, written as
-- a new user would (the twin of lifewrap.cx: the boards are tables of
-- tables).
local size = 40
local grid, nxt = {}, {}
local seed = 7
for r = 0, size - 1 do
  grid[r] = {}
  nxt[r] = {}
  for c = 0, size - 1 do
    seed = (seed * 1103515245 + 12345) % 2147483648
    if (seed >> 16) % 4 == 0 then grid[r][c] = 1 else grid[r][c] = 0 end
  end
end
local check = 0
local lowest = size * size
local alive = 0
for g = 1, 1500 do
  for r = 0, size - 1 do
    local up = (r + size - 1) % size
    local down = (r + 1) % size
    for c = 0, size - 1 do
      local left = (c + size - 1) % size
      local right = (c + 1) % size
      local n = grid[up][left] + grid[up][c] + grid[up][right] + grid[r][left] + grid[r][right]
              + grid[down][left] + grid[down][c] + grid[down][right]
      if n == 3 or (n == 2 and grid[r][c] == 1) then
        nxt[r][c] = 1
      else
        nxt[r][c] = 0
      end
    end
  end
  alive = 0
  for r = 0, size - 1 do
    for c = 0, size - 1 do
      grid[r][c] = nxt[r][c]
      alive = alive + nxt[r][c]
    end
  end
  if alive < lowest then lowest = alive end
  check = (check * 13 + alive) % 1000003
end
for r = 0, size - 1 do
  for c = 0, size - 1 do
    if grid[r][c] == 1 then check = (check + r * size + c) % 1000003 end
  end
end
print(string.format("%d %d %d", alive, lowest, check))
