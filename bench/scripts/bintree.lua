-- Recursion over a tree kept in arrays: a binary search tree of 3,000 keys
-- built in tables of keys and child indexes (-1 for none), then walked by
-- recursive functions for its depth, the sum of the keys in a range and
-- the count of its leaves, a fresh tree each round.
local keys, lower, upper = {}, {}, {}

local function depth(node)
  if node < 0 then return 0 end
  local a = depth(lower[node])
  local b = depth(upper[node])
  if a > b then return a + 1 end
  return b + 1
end

local function range_sum(node, lo, hi)
  if node < 0 then return 0 end
  local s = 0
  local k = keys[node]
  if k > lo then s = s + range_sum(lower[node], lo, hi) end
  if k >= lo and k <= hi then s = s + k % 1000 end
  if k < hi then s = s + range_sum(upper[node], lo, hi) end
  return s
end

local function leaves(node)
  if node < 0 then return 0 end
  if lower[node] < 0 and upper[node] < 0 then return 1 end
  return leaves(lower[node]) + leaves(upper[node])
end

local total, deepest, leaf = 0, 0, 0
for round = 0, 40 - 1 do
  local seed = round * 17 + 3
  local count = 0
  for i = 0, 3000 - 1 do
    seed = (seed * 1103515245 + 12345) % 2147483648
    local key = seed % 1000000
    keys[count] = key
    lower[count] = -1
    upper[count] = -1
    if count > 0 then
      local at = 0
      while true do
        if key < keys[at] then
          if lower[at] < 0 then
            lower[at] = count
            break
          end
          at = lower[at]
        else
          if upper[at] < 0 then
            upper[at] = count
            break
          end
          at = upper[at]
        end
      end
    end
    count = count + 1
  end
  deepest = deepest + depth(0)
  leaf = leaf + leaves(0)
  for i = 0, 9 do
    total = (total + range_sum(0, i * 90000, i * 90000 + 150000)) % 1000003
  end
end
print(string.format("%d %d %d", deepest, leaf, total))
