-- The 0/1 knapsack by dynamic programming: item weights and values drawn
-- from a generator into tables, the best value for every capacity kept in
-- a table updated from the largest capacity down so that each item is
-- taken at most once, a small function picking the larger of two; the best
-- values over a range of capacities are summed.
local weight, worth = {}, {}

local function larger(a, b)
  if a > b then
    return a
  end
  return b
end

local best = {}
for w = 0, 1000 do best[w] = 0 end
local seed, total, check, cap, taken = 7, 0, 0, 0, 0
for round = 0, 400 - 1 do
  local items = 30 + round % 30
  for i = 0, items - 1 do
    seed = (seed * 1103515245 + 12345) % 2147483648
    weight[i] = 5 + (seed >> 16) % 60
    seed = (seed * 1103515245 + 12345) % 2147483648
    worth[i] = 1 + (seed >> 16) % 100
  end
  cap = 500 + (round % 40) * 12
  for w = 0, cap do
    best[w] = 0
  end
  for i = 0, items - 1 do
    for w = cap, weight[i], -1 do
      best[w] = larger(best[w], best[w - weight[i]] + worth[i])
    end
  end
  taken = 0
  for w = 1, cap do
    if best[w] ~= best[w - 1] then
      taken = taken + 1
    end
  end
  total = total + best[cap]
  check = (check * 31 + best[cap] + taken) % 1000003
end
print(string.format("%d %d %d %d", total, check, best[cap], taken))
