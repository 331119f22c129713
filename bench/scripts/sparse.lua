-- A sparse matrix kept by keyed rows: each row is named ("r17"), its
-- columns and values held in lists under that name in two tables and its
-- entry count in a third. Entries are added by a search along the row; a
-- power iteration multiplies the matrix by a float vector, and the
-- transpose is built by keyed rows of its own and used once to check that
-- x.(Ay) equals (A'x).y.
local SIZE = 300
local vals, cols, count, tvals, tcols, tcount
local names, x, y = {}, {}, {}
local seed = 42

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 10) % range
end

local function add_entry(row, col, v)
  local n = count[row]
  local rc, rv = cols[row], vals[row]
  for k = 0, n - 1 do
    if rc[k] == col then
      rv[k] = rv[k] + v
      return
    end
  end
  rc[n] = col
  rv[n] = v
  count[row] = n + 1
end

local function transpose()
  for r = 0, SIZE - 1 do
    local row = names[r]
    tcount[row] = 0
    tcols[row] = {}
    tvals[row] = {}
  end
  for r = 0, SIZE - 1 do
    local row = names[r]
    local rc, rv = cols[row], vals[row]
    for k = 0, count[row] - 1 do
      local trow = names[rc[k]]
      local t = tcount[trow]
      tcols[trow][t] = r
      tvals[trow][t] = rv[k]
      tcount[trow] = t + 1
    end
  end
end

-- y = A x (or A' x with the transpose's rows); gives the largest |y|.
local function multiply(transposed)
  local top = 0.0
  for r = 0, SIZE - 1 do
    local row = names[r]
    local sum = 0.0
    if transposed ~= 0 then
      local rc, rv = tcols[row], tvals[row]
      for k = 0, tcount[row] - 1 do
        sum = sum + rv[k] * x[rc[k]]
      end
    else
      local rc, rv = cols[row], vals[row]
      for k = 0, count[row] - 1 do
        sum = sum + rv[k] * x[rc[k]]
      end
    end
    y[r] = sum
    if sum > top then
      top = sum
    elseif -sum > top then
      top = -sum
    end
  end
  return top
end

for r = 0, SIZE - 1 do
  names[r] = string.format("r%d", r)
end
local most, lambda, left, entries = 0.0, 0.0, 0.0, 0
local save = {}
for round = 0, 180 - 1 do
  vals, cols, count, tvals, tcols, tcount = {}, {}, {}, {}, {}, {}
  for r = 0, SIZE - 1 do
    local row = names[r]
    count[row] = 0
    cols[row] = {}
    vals[row] = {}
    add_entry(row, r, 4.0 + round % 3)
    for j = 0, 5 do
      local col = next_random(SIZE)
      add_entry(row, col, (next_random(2000) - 1000) / 1000.0)
    end
  end
  entries = 0
  for r = 0, SIZE - 1 do
    entries = entries + count[names[r]]
    x[r] = 1.0
  end
  lambda = 0.0
  for it = 0, 24 do
    lambda = multiply(0)
    for r = 0, SIZE - 1 do
      x[r] = y[r] / lambda
    end
  end
  -- x.(Ay) against (A'x).y with y a fixed vector
  transpose()
  for r = 0, SIZE - 1 do
    save[r] = x[r]
    x[r] = 1.0 + r % 7
  end
  multiply(0)
  left = 0.0
  for r = 0, SIZE - 1 do
    left = left + save[r] * y[r]
  end
  for r = 0, SIZE - 1 do
    x[r] = save[r]
  end
  multiply(1)
  local right = 0.0
  for r = 0, SIZE - 1 do
    right = right + y[r] * (1.0 + r % 7)
  end
  local gap = left - right
  if gap < 0.0 then
    gap = -gap
  end
  if gap > most then
    most = gap
  end
end
local worst = 0
if most > 0.000001 then
  worst = 1
end
print(string.format("%d %d %.6f %.4f", entries, worst, lambda, left))
