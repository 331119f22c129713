-- Crates packed into bins: each round makes 120 crates of random sizes (a
-- float between 0.05 and 0.70 of a bin), sorts them largest first by an
-- insertion sort that moves their names with them, and packs them twice,
-- first fit and best fit, into bins of size 1. The bins used, the space
-- left and the fullest bin's packing list (written with string.format) are
-- compared between the two ways and summed.
local CRATES = 120
local size, label, room, bin_of = {}, {}, {}, {}
local seed = 31337

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function make_crates(round)
  for i = 0, CRATES - 1 do
    size[i] = 0.05 + next_random(6500) / 10000.0
    label[i] = string.format("c%d-%d", round % 50, i)
  end
end

local function sort_crates()
  for i = 1, CRATES - 1 do
    local s, name = size[i], label[i]
    local j = i - 1
    while j >= 0 and size[j] < s do
      size[j + 1] = size[j]
      label[j + 1] = label[j]
      j = j - 1
    end
    size[j + 1] = s
    label[j + 1] = name
  end
end

local function first_fit()
  local bins = 0
  for i = 0, CRATES - 1 do
    local b = 0
    while b < bins and room[b] < size[i] do b = b + 1 end
    if b == bins then
      room[bins] = 1.0
      bins = bins + 1
    end
    room[b] = room[b] - size[i]
    bin_of[i] = b
  end
  return bins
end

local function best_fit()
  local bins = 0
  for i = 0, CRATES - 1 do
    local best, tightest = -1, 2.0
    for b = 0, bins - 1 do
      local left = room[b] - size[i]
      if left >= 0.0 and left < tightest then
        tightest = left
        best = b
      end
    end
    if best < 0 then
      room[bins] = 1.0
      best = bins
      bins = bins + 1
    end
    room[best] = room[best] - size[i]
    bin_of[i] = best
  end
  return bins
end

local function wasted(bins)
  local total = 0.0
  for b = 0, bins - 1 do total = total + room[b] end
  return total
end

local function packing_list(bins)
  local fullest = 0
  for b = 1, bins - 1 do
    if room[b] < room[fullest] then fullest = b end
  end
  local text = string.format("bin %d:", fullest)
  for i = 0, CRATES - 1 do
    if bin_of[i] == fullest then
      text = text .. string.format(" %s=%.3f", label[i], size[i])
    end
  end
  return text .. string.format(" (%.4f left)", room[fullest])
end

local first_bins, best_bins, better, length = 0, 0, 0, 0
local first_waste, best_waste = 0.0, 0.0
local text = ""
local round = 0
while round < 700 do
  make_crates(round)
  sort_crates()
  local first = first_fit()
  first_waste = first_waste + wasted(first)
  first_bins = first_bins + first
  length = length + #packing_list(first)
  local best = best_fit()
  best_waste = best_waste + wasted(best)
  best_bins = best_bins + best
  text = packing_list(best)
  length = length + #text
  if best < first then better = better + 1 end
  round = round + 1
end
print(text)
print(string.format("%d %d %d %d %d %.6f %.6f", round, first_bins, best_bins, better, length, first_waste, best_waste))
