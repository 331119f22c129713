-- The game of life on a 32 by 32 grid that wraps at its edges, kept in two
-- tables of rows: a function counts each cell's neighbours in two nested
-- loops that skip the cell itself, writes the next generation and copies it
-- back; the population is followed over the generations.
local cells, nxt = {}, {}
for r = 0, 31 do
  cells[r], nxt[r] = {}, {}
  for c = 0, 31 do
    cells[r][c], nxt[r][c] = 0, 0
  end
end
local births, deaths = 0, 0

local function neighbours(r, c)
  local count = 0
  for dr = -1, 1 do
    for dc = -1, 1 do
      if not (dr == 0 and dc == 0) then
        local rr = (r + dr + 32) % 32
        local cc = (c + dc + 32) % 32
        count = count + cells[rr][cc]
      end
    end
  end
  return count
end

local function generation()
  for r = 0, 31 do
    for c = 0, 31 do
      local n = neighbours(r, c)
      if cells[r][c] == 1 then
        if n < 2 or n > 3 then
          nxt[r][c] = 0
          deaths = deaths + 1
        else
          nxt[r][c] = 1
        end
      elseif n == 3 then
        nxt[r][c] = 1
        births = births + 1
      else
        nxt[r][c] = 0
      end
    end
  end
  for r = 0, 31 do
    for c = 0, 31 do
      cells[r][c] = nxt[r][c]
    end
  end
end

local seed = 12345
for r = 0, 31 do
  for c = 0, 31 do
    seed = (seed * 1103515245 + 12345) % 2147483648
    if (seed >> 16) % 3 == 0 then
      cells[r][c] = 1
    end
  end
end
local alive, peak, check = 0, 0, 0
for g = 0, 1500 - 1 do
  generation()
  alive = 0
  for r = 0, 31 do
    for c = 0, 31 do
      alive = alive + cells[r][c]
    end
  end
  if alive > peak then
    peak = alive
  end
  check = (check * 31 + alive) % 1000003
end
print(string.format("%d %d %d %d %d", alive, peak, births, deaths, check))
