-- A user-written sort: a quicksort over 100,000 numbers of a simple random
-- sequence, four times, each from the same unsorted numbers, then checked.
local data = {}

local function swap(a, b)
  data[a], data[b] = data[b], data[a]
end

local function quicksort(lo, hi)
  if lo >= hi then
    return
  end
  local pivot = data[(lo + hi) // 2]
  local i, j = lo, hi
  while i <= j do
    while data[i] < pivot do
      i = i + 1
    end
    while data[j] > pivot do
      j = j - 1
    end
    if i <= j then
      swap(i, j)
      i = i + 1
      j = j - 1
    end
  end
  quicksort(lo, j)
  quicksort(i, hi)
end

local n, bad = 100000, 0
for run = 1, 4 do
  local seed = 12345
  for i = 0, n - 1 do
    seed = (seed * 1103 + 12345) % 1000003
    data[i] = seed
  end
  quicksort(0, n - 1)
  for i = 1, n - 1 do
    if data[i - 1] > data[i] then
      bad = bad + 1
    end
  end
end
print(string.format("%d %d %d %d", data[0], data[n // 2], data[n - 1], bad))
