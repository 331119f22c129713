-- A year's calendar laid out month by month: each round takes a year,
-- works out each month's first weekday by Zeller's rule, files the year's
-- holidays by their rules (fixed dates, the nth or last weekday of a month,
-- Easter and the days around it) under "MM-DD" keys with their names, and
-- writes each month as a grid of weeks with the holidays marked and listed.
-- The pages are measured and hashed.
local month_names = { [0] = "January", "February", "March", "April", "May", "June",
  "July", "August", "September", "October", "November", "December" }
local month_days = { [0] = 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 }
local holiday = {}

local function leap(year)
  if year % 400 == 0 then return 1 end
  if year % 100 == 0 then return 0 end
  if year % 4 == 0 then return 1 end
  return 0
end

local function days_in(year, month)
  if month == 1 and leap(year) == 1 then return 29 end
  return month_days[month]
end

-- 0 for Monday .. 6 for Sunday
local function weekday(year, month, day)
  local m, y = month + 1, year
  if m < 3 then
    m = m + 12
    y = y - 1
  end
  local k = y % 100
  local j = y // 100
  local h = (day + (13 * (m + 1)) // 5 + k + k // 4 + j // 4 + 5 * j) % 7
  return (h + 5) % 7
end

local function key_of(month, day)
  return string.format("%02d-%02d", month + 1, day)
end

local function file_holiday(month, day, name)
  holiday[key_of(month, day)] = name
end

local function nth_weekday(year, month, wanted, nth)
  local first = weekday(year, month, 1)
  return 1 + (wanted - first + 7) % 7 + 7 * (nth - 1)
end

local function last_weekday(year, month, wanted)
  local last = days_in(year, month)
  return last - (weekday(year, month, last) - wanted + 7) % 7
end

local function file_easter(year)
  local a = year % 19
  local b = year // 100
  local c = year % 100
  local d = b // 4
  local e = b % 4
  local f = (b + 8) // 25
  local g = (b - f + 1) // 3
  local h = (19 * a + b - d - g + 15) % 30
  local i = c // 4
  local k = c % 4
  local l = (32 + 2 * e + 2 * i - h - k) % 7
  local m = (a + 11 * h + 22 * l) // 451
  local month = (h + l - 7 * m + 114) // 31 - 1
  local day = (h + l - 7 * m + 114) % 31 + 1
  file_holiday(month, day, "Easter Sunday")
  if day > 2 then
    file_holiday(month, day - 2, "Good Friday")
  else
    file_holiday(month - 1, days_in(year, month - 1) + day - 2, "Good Friday")
  end
  if day < days_in(year, month) then
    file_holiday(month, day + 1, "Easter Monday")
  else
    file_holiday(month + 1, 1, "Easter Monday")
  end
end

local function page(year, month)
  local first = weekday(year, month, 1)
  local n = days_in(year, month)
  local text = string.format("%s %d\nMo Tu We Th Fr Sa Su\n", month_names[month], year)
  local notes = ""
  for column = 0, first - 1 do
    text = text .. "   "
  end
  local column = first
  for day = 1, n do
    local key = key_of(month, day)
    if holiday[key] ~= nil then
      text = text .. string.format("%2d*", day)
      notes = notes .. string.format("  %2d %s\n", day, holiday[key])
    else
      text = text .. string.format("%2d ", day)
    end
    column = column + 1
    if column == 7 then
      text = text .. "\n"
      column = 0
    end
  end
  if column ~= 0 then
    text = text .. "\n"
  end
  return text .. notes
end

local hash, size, marked = 0, 0, 0
local text = ""
local round = 0
while round < 600 do
  local year = 1901 + (round * 7) % 300
  holiday = {}
  file_holiday(0, 1, "New Year's Day")
  file_easter(year)
  file_holiday(4, nth_weekday(year, 4, 0, 1), "May Day")
  file_holiday(4, last_weekday(year, 4, 0), "Spring Holiday")
  file_holiday(7, last_weekday(year, 7, 0), "Summer Holiday")
  file_holiday(10, nth_weekday(year, 10, 3, 4), "Thanksgiving")
  file_holiday(11, 25, "Christmas Day")
  file_holiday(11, 26, "Boxing Day")
  for month = 0, 11 do
    text = page(year, month)
    size = size + #text
    for i = 1, #text do
      local ch = text:byte(i)
      if ch == 42 then marked = marked + 1 end
      hash = (hash * 31 + ch) & 0xFFFFFF
    end
  end
  round = round + 1
end
io.write(text)
print(string.format("%d %d %d %d", round, size, marked, hash))
