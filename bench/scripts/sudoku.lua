-- A sudoku solver by backtracking: the grid in a table, the digits used in
-- each row, column and box kept as bit masks in tables, the recursion
-- choosing the empty cell with the fewest choices (found by counting the
-- free bits) and trying its digits in turn. Three puzzles solved over and
-- over; the guesses are counted and each solution checked and folded into
-- a sum.
local grid, rows, cols, boxes = {}, {}, {}, {}
local guesses = 0

local function box_of(cell)
  return (cell // 27) * 3 + (cell % 9) // 3
end

local function bits_in(m)
  local n = 0
  while m ~= 0 do
    m = m & (m - 1)
    n = n + 1
  end
  return n
end

local function place(cell, d, on)
  local bit = 1 << d
  local b = box_of(cell)
  if on ~= 0 then
    grid[cell] = d
    rows[cell // 9] = rows[cell // 9] | bit
    cols[cell % 9] = cols[cell % 9] | bit
    boxes[b] = boxes[b] | bit
  else
    grid[cell] = 0
    rows[cell // 9] = rows[cell // 9] & ~bit
    cols[cell % 9] = cols[cell % 9] & ~bit
    boxes[b] = boxes[b] & ~bit
  end
end

local function solve()
  local best, fewest = -1, 10
  for cell = 0, 80 do
    if grid[cell] == 0 then
      local used = rows[cell // 9] | cols[cell % 9] | boxes[box_of(cell)]
      local n = 9 - bits_in(used >> 1)
      if n < fewest then
        fewest = n
        best = cell
        if n == 0 then
          return false
        end
      end
    end
  end
  if best < 0 then
    return true
  end
  local used = rows[best // 9] | cols[best % 9] | boxes[box_of(best)]
  for d = 1, 9 do
    if (used & (1 << d)) == 0 then
      guesses = guesses + 1
      place(best, d, 1)
      if solve() then
        return true
      end
      place(best, d, 0)
    end
  end
  return false
end

local puzzles = {
  [0] = "530070000600195000098000060800060003400803001700020006060000280000419005000080079",
  "000000907000420180000705026100904000050000040000507009920108000034059000507000000",
  "800000000003600000070090200050007000000045700000100030001000068008500010090000400",
}
local solved, sum = 0, 0
for round = 0, 30 - 1 do
  local p = puzzles[round % 3]
  for i = 0, 8 do
    rows[i], cols[i], boxes[i] = 0, 0, 0
  end
  for i = 0, 80 do
    grid[i] = 0
    local c = string.byte(p, i + 1) - 48
    if c > 0 then
      place(i, c, 1)
    end
  end
  if solve() then
    solved = solved + 1
    for i = 0, 80 do
      sum = (sum * 3 + grid[i] * (i + 1)) % 1000003
    end
  end
end
print(string.format("%d %d %d %d%d%d%d%d%d%d%d%d", solved, guesses, sum, grid[0], grid[1], grid[2], grid[3], grid[4], grid[5], grid[6], grid[7], grid[8]))
