-- Roman numerals both ways and the day of the week for many dates,
-- written as a new user would (the twin of romdate.cx: the digit tables
-- and day names are tables from 0).
local ones = {[0] = "", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"}
local tens = {[0] = "", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"}
local hundreds = {[0] = "", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"}
local thousands = {[0] = "", "M", "MM", "MMM"}
local day_names = {[0] = "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}
local month_shift = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4}

local function to_roman(n)
  local th = n // 1000
  local h = (n // 100) % 10
  local t = (n // 10) % 10
  local o = n % 10
  return thousands[th] .. hundreds[h] .. tens[t] .. ones[o]
end

local function letter_value(c)
  if c == 73 then return 1
  elseif c == 86 then return 5
  elseif c == 88 then return 10
  elseif c == 76 then return 50
  elseif c == 67 then return 100
  elseif c == 68 then return 500
  elseif c == 77 then return 1000
  end
  return 0
end

local function from_roman(s)
  local total, last = 0, 0
  for i = #s, 1, -1 do
    local v = letter_value(s:byte(i))
    if v < last then
      total = total - v
    else
      total = total + v
      last = v
    end
  end
  return total
end

local function weekday(y, m, d)
  if m < 3 then y = y - 1 end
  local w = (y + y // 4 - y // 100 + y // 400 + month_shift[m] + d) % 7
  return day_names[w]
end

local function days_in_month(y, m)
  if m == 2 then
    if (y % 4 == 0 and y % 100 ~= 0) or y % 400 == 0 then return 29 end
    return 28
  end
  if m == 4 or m == 6 or m == 9 or m == 11 then return 30 end
  return 31
end

local function date_line(y, m, d)
  return string.format("%04d-%02d-%02d ", y, m, d) .. weekday(y, m, d) .. " anno " .. to_roman(y)
end

local wrong, fridays, chars, dates, h = 0, 0, 0, 0, 0
local line
for round = 1, 14 do
for y = 1600, 2399 do
  local r = to_roman(y)
  if from_roman(r) ~= y then wrong = wrong + 1 end
  for m = 1, 12 do
    local dim = days_in_month(y, m)
    for d = 1, dim, 3 do
      local name = weekday(y, m, d)
      if d == 13 and name == "Friday" then fridays = fridays + 1 end
      dates = dates + 1
    end
    line = date_line(y, m, 1)
    chars = chars + #line
  end
end
for i = 1, 3999 do
  local r = to_roman(i)
  if from_roman(r) ~= i then wrong = wrong + 1 end
  h = (h * 31 + #r) % 1000003
end
end
print(string.format("%d %d %d %d %d %s", wrong, fridays, dates, chars, h, line))
