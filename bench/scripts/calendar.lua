-- A calendar printer: each year's twelve months laid out three abreast,
-- written as a new user would: the weekday of a date by Sakamoto's rule
-- from a table, month lengths by an if chain, each month's heading centred
-- and its weeks built by string.format("%2d") appends into a table of
-- tables of lines, the bands of three joined with spaces padded by a
-- while loop; every printed line hashed and the Friday the 13ths found by
-- a while walk over each year's months.
local month_names = { "January", "February", "March", "April", "May", "June", "July",
  "August", "September", "October", "November", "December" }
local offsets = { 0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4 }
local lines = {}
for m = 1, 12 do
  lines[m] = {}
end

local function is_leap(y)
  return (y % 4 == 0 and y % 100 ~= 0) or y % 400 == 0
end

local function days_in_month(y, m)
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

-- 0 is Sunday.
local function weekday(y, m, d)
  if m < 3 then
    y = y - 1
  end
  return (y + y // 4 - y // 100 + y // 400 + offsets[m] + d) % 7
end

local function pad(s, width)
  while #s < width do
    s = s .. " "
  end
  return s
end

local function centre(s, width)
  local left = (width - #s) // 2
  return pad(pad("", left) .. s, width)
end

local function build_month(y, m)
  local month = lines[m]
  month[1] = centre(month_names[m] .. string.format(" %d", y), 20)
  month[2] = "Mo Tu We Th Fr Sa Su"
  local col = (weekday(y, m, 1) + 6) % 7
  local row = pad("", col * 3)
  local r = 3
  for d = 1, days_in_month(y, m) do
    row = row .. string.format("%2d", d)
    if col == 6 then
      month[r] = row
      r = r + 1
      row = ""
      col = 0
    else
      row = row .. " "
      col = col + 1
    end
  end
  if row ~= "" then
    month[r] = row
    r = r + 1
  end
  while r <= 8 do
    month[r] = ""
    r = r + 1
  end
end

local h = 2166136261
local count, fridays = 0, 0
local text
for year = 1900, 1900 + 3000 - 1 do
  for m = 1, 12 do
    build_month(year, m)
  end
  for band = 0, 3 do
    for r = 1, 8 do
      text = pad(lines[band * 3 + 1][r], 20) .. "  " .. pad(lines[band * 3 + 2][r], 20) .. "  "
        .. lines[band * 3 + 3][r]
      for i = 1, #text do
        h = ((h ~ string.byte(text, i)) * 16777619) & 0xFFFFFFFF
      end
      count = count + 1
    end
  end
  local m = 1
  while m <= 12 do
    if weekday(year, m, 13) == 5 then
      fridays = fridays + 1
    end
    m = m + 1
  end
end
print(string.format("%d %d %d %s|", count, fridays, h, text))
