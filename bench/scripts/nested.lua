-- Nested calls with number and string locals: an entry label made of a
-- padded number and a name, weighed by a checksum over its characters; each
-- level keeps locals of both kinds.
local function pad_number(n, width)
  local s = string.format("%d", n)
  local len = #s
  while len < width do
    s = "0" .. s
    len = len + 1
  end
  return s
end

local function entry_label(n, name)
  local width = 3 + n % 3
  local number = pad_number(n, width)
  return name .. "-" .. number
end

local function checksum(s)
  local sum = 0
  for i = 1, #s do
    sum = (sum * 31 + s:byte(i)) % 65521
  end
  return sum
end

local function weigh(n, name)
  local label = entry_label(n, name)
  local sum = checksum(label)
  return sum % 1000 + #label
end

local names = {"fig", "table", "note"}
local total = 0
for i = 0, 240000 - 1 do
  total = total + weigh(i % 5000, names[i % 3 + 1])
end
print(string.format("%d %s", total, entry_label(42, "fig")))
