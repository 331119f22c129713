-- Percolation by union-find: the sites of a 48 by 48 grid opened one at a
-- time in a random order until the top row joins the bottom row, each
-- opened site joined with its open neighbours; the sets kept in tables
-- with union by size and path halving in a while loop, the opening done in
-- a repeat loop left by break, the two rows stood for by two extra sites.
-- The sites opened each round are summed.
local parent, size, open = {}, {}, {}

local function find(x)
  while parent[x] ~= x do
    local up = parent[x]
    parent[x] = parent[up]
    x = parent[x]
  end
  return x
end

local function join(a, b)
  local ra, rb = find(a), find(b)
  if ra == rb then
    return
  end
  if size[ra] < size[rb] then
    parent[ra] = rb
    size[rb] = size[rb] + size[ra]
  else
    parent[rb] = ra
    size[ra] = size[ra] + size[rb]
  end
end

local top, bottom = 2304, 2305
local seed, total, check, tries, opened = 777, 0, 0, 0, 0
for round = 0, 300 - 1 do
  for i = 0, 2305 do
    parent[i] = i
    size[i] = 1
  end
  for i = 0, 2303 do
    open[i] = 0
  end
  opened = 0
  repeat
    seed = (seed * 1103515245 + 12345) % 2147483648
    local cell = (seed >> 8) % 2304
    tries = tries + 1
    if open[cell] == 0 then
      open[cell] = 1
      opened = opened + 1
      local r, c = cell // 48, cell % 48
      if r == 0 then join(cell, top) end
      if r == 47 then join(cell, bottom) end
      if r > 0 then
        if open[cell - 48] ~= 0 then join(cell, cell - 48) end
      end
      if r < 47 then
        if open[cell + 48] ~= 0 then join(cell, cell + 48) end
      end
      if c > 0 then
        if open[cell - 1] ~= 0 then join(cell, cell - 1) end
      end
      if c < 47 then
        if open[cell + 1] ~= 0 then join(cell, cell + 1) end
      end
    end
  until find(top) == find(bottom)
  total = total + opened
  check = (check * 31 + opened + size[find(top)]) % 1000003
end
print(string.format("%d %d %d %d", total, check, opened, tries))
