-- A date calculator: pairs of dates drawn from a 32-bit generator, each
-- turned into a day number (leap years by the Gregorian rule, the days of
-- each month by an if chain), the days between them added up, weekdays
-- counted and each date moved on by a number of days a month at a time.
local seed = 0

local function next_value(range)
  seed = (seed * 1103515245 + 12345) & 0xFFFFFFFF
  return (seed >> 8) % range
end

local function is_leap(y)
  if y % 400 == 0 then
    return true
  end
  if y % 100 == 0 then
    return false
  end
  return y % 4 == 0
end

local function month_days(y, m)
  if m == 2 then
    if is_leap(y) then
      return 29
    end
    return 28
  elseif m == 4 or m == 6 or m == 9 or m == 11 then
    return 30
  end
  return 31
end

local function day_number(y, m, d)
  local p = y - 1
  local days = p * 365 + p // 4 - p // 100 + p // 400
  for k = 1, m - 1 do
    days = days + month_days(y, k)
  end
  return days + d
end

local weekdays = { [0] = 0, 0, 0, 0, 0, 0, 0 }
local names = { [0] = "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday" }
seed = 20250101
local span, longest = 0, 0
local y1, m1, d1
for i = 0, 400000 - 1 do
  y1 = 1900 + next_value(200)
  m1 = 1 + next_value(12)
  d1 = 1 + next_value(month_days(y1, m1))
  local y2 = 1900 + next_value(200)
  local m2 = 1 + next_value(12)
  local d2 = 1 + next_value(month_days(y2, m2))
  local a = day_number(y1, m1, d1)
  local b = day_number(y2, m2, d2)
  local gap = b - a
  if gap < 0 then
    gap = -gap
  end
  span = span + gap
  if gap > longest then
    longest = gap
  end
  weekdays[(a - 1) % 7] = weekdays[(a - 1) % 7] + 1
  local add = next_value(90)
  while add > 0 do
    local w = month_days(y1, m1) - d1 + 1
    if add < w then
      d1 = d1 + add
      break
    end
    add = add - w
    d1 = 1
    m1 = m1 + 1
    if m1 > 12 then
      m1 = 1
      y1 = y1 + 1
    end
  end
  local k = (day_number(y1, m1, d1) - 1) % 7
  weekdays[k] = weekdays[k] + 1
end
local w = 0
for i = 1, 6 do
  if weekdays[i] > weekdays[w] then
    w = i
  end
end
print(string.format("%d %d %d-%d-%d %s %d", span, longest, y1, m1, d1, names[w], weekdays[w]))
