-- Counts words of a generated text in a keyed table, then picks the ten
-- most frequent with a selection loop (the first seen wins a tie).
local words = { "the", "of", "and", "to", "in", "a", "is", "that", "for", "it",
  "as", "was", "with", "be", "by", "on", "not", "he", "this", "are",
  "or", "his", "from", "at", "which", "but", "have", "an", "had", "they",
  "you", "were", "their", "one", "all", "we", "can", "her", "has", "there" }
local seed = 7
local parts = {}
for i = 0, 600000 - 1 do
  seed = (seed * 1103515245 + 12345) % 2147483648
  -- a skewed pick: low word numbers come up more often
  local j = ((seed >> 8) % 40) * ((seed >> 16) % 40) // 40
  parts[#parts + 1] = words[j + 1]
  if (seed >> 4) % 10 == 0 then
    parts[#parts + 1] = string.format("%d", (seed >> 20) % 300)
  end
  parts[#parts + 1] = " "
end
local text = table.concat(parts)
local counts, order = {}, {}
local total = 0
for w in string.gmatch(text, "[^ ]+") do
  if counts[w] == nil then
    counts[w] = 0
    order[#order + 1] = w
  end
  counts[w] = counts[w] + 1
  total = total + 1
end
local size = #order
local list = ""
for pick = 1, 10 do
  local top, best = 0, ""
  for j = 1, size do
    local w = order[j]
    if counts[w] > top then
      top = counts[w]
      best = w
    end
  end
  list = list .. string.format("%s=%d ", best, top)
  counts[best] = -top
end
print(string.format("%d %d %s", total, size, list))
