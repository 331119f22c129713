-- An inventory: a batch of delivery lines ("name quantity price") written,
-- each cut apart by small string functions of a line and a field number,
-- quantities and worth totalled by name in tables, and a report of padded
-- lines built from the totals by string functions, then measured.
local find, sub, format, byte = string.find, string.sub, string.format, string.byte
local lines = {}

local function field(line, k)
  local start = 1
  for n = 1, k do
    start = find(line, " ", start, true) + 1
  end
  local at = find(line, " ", start, true)
  if not at then
    at = #line + 1
  end
  return sub(line, start, at - 1)
end

local function pad(s, width)
  while #s < width do
    s = s .. " "
  end
  return s
end

local function money(cents)
  return format("%d.%02d", cents // 100, cents % 100)
end

local function cents_of(price)
  local dot = find(price, ".", 1, true)
  return tonumber(sub(price, 1, dot - 1)) * 100 + (byte(price, dot + 1) - 48) * 10 + byte(price, dot + 2) - 48
end

local function batch_report()
  local stock, worth, order = {}, {}, {}
  for i = 1, 12 do
    local line = lines[i]
    local name = field(line, 0)
    local q = tonumber(field(line, 1))
    if not stock[name] then
      stock[name], worth[name] = 0, 0
      order[#order + 1] = name
    end
    stock[name] = stock[name] + q
    worth[name] = worth[name] + q * cents_of(field(line, 2))
  end
  local report = ""
  for j = 1, #order do
    local name = order[j]
    report = report .. pad(name, 10) .. pad(format("%d", stock[name]), 6) .. money(worth[name]) .. "\n"
  end
  return report
end

local names = { [0] = "bolt", "washer", "hinge", "bracket", "spring", "gasket" }
local seed, total, check = 7, 0, 0
local report
for round = 0, 20000 - 1 do
  for i = 1, 12 do
    seed = (seed * 75 + 74) % 65537
    local q = 1 + seed % 40
    local price = 100 + (seed >> 3) % 900
    lines[i] = names[(seed >> 6) % 6] .. " " .. format("%d", q) .. " " .. money(price)
  end
  report = batch_report()
  total = total + #report
  check = (check * 31 + byte(report, round % #report + 1)) % 1000003
end
io.write(format("%s%d %d\n", report, total, check))
