-- A crontab read and run forward: each round writes ten job lines of five
-- time fields ("*/15 9-17 * * 1-5 job3") from random pieces, reads each
-- field back into a bit mask, then walks a month of the calendar from the
-- round's start date. On each day the job may run, its runs are the hours
-- times the minutes set; the first run is kept as minutes from the start.
-- Each job's report line is hashed into 32 bits.
local JOBS, SPAN = 10, 31
local seed = 1969
local year, month, day, weekday = 2024, 1, 1, 1
local month_days = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 }
local minute_mask, hour_mask, mday_mask, month_mask, wday_mask = 0, 0, 0, 0, 0
local mday_any, wday_any = false, false
local total_runs, report_hash, never, parsed_fields = 0, 0, 0, 0
local STAR, DASH, SLASH, B0, B9 = string.byte("*"), string.byte("-"), string.byte("/"), string.byte("0"),
  string.byte("9")

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function days_in(y, m)
  if m == 2 and ((y % 4 == 0 and y % 100 ~= 0) or y % 400 == 0) then return 29 end
  return month_days[m]
end

local function next_day()
  day = day + 1
  weekday = (weekday + 1) % 7
  if day > days_in(year, month) then
    day = 1
    month = month + 1
    if month > 12 then
      month = 1
      year = year + 1
    end
  end
end

local function make_field(lo, hi)
  local span = hi - lo + 1
  local c = next_random(8)
  if c <= 1 then
    return "*"
  elseif c == 2 then
    return string.format("*/%d", 2 + next_random(span // 3))
  elseif c == 3 then
    local a = lo + next_random(span)
    local b = a + next_random(hi - a + 1)
    return string.format("%d-%d", a, b)
  elseif c == 4 then
    local a = lo + next_random(span // 2)
    return string.format("%d-%d/%d", a, hi, 2 + next_random(4))
  elseif c == 5 then
    local a = lo + next_random(span)
    local b = lo + next_random(span)
    return string.format("%d,%d,%d", a, b, lo + next_random(span))
  end
  return string.format("%d", lo + next_random(span))
end

-- The bits lo to hi that a field of commas, ranges and steps sets.
local function read_field(text, lo, hi)
  local mask = 0
  local n = #text
  local start = 1
  while start <= n do
    local stop = text:find(",", start, true) or (n + 1)
    local at = start
    local a, b
    if text:byte(at) == STAR then
      a, b = lo, hi
      at = at + 1
    else
      a = 0
      while at < stop do
        local c = text:byte(at)
        if c < B0 or c > B9 then break end
        a = a * 10 + c - B0
        at = at + 1
      end
      b = a
      if at < stop and text:byte(at) == DASH then
        local slash = text:find("/", at, true)
        if slash == nil or slash > stop then slash = stop end
        b = tonumber(text:sub(at + 1, slash - 1))
        at = slash
      end
    end
    local step = 1
    if at < stop and text:byte(at) == SLASH then
      step = tonumber(text:sub(at + 1, stop - 1))
      if a == b then b = hi end
    end
    for v = a, b, step do
      if v >= lo and v <= hi then
        mask = mask | (1 << v)
      end
    end
    start = stop + 1
  end
  parsed_fields = parsed_fields + 1
  return mask
end

local function bits_in(mask)
  local n = 0
  while mask ~= 0 do
    mask = mask & (mask - 1)
    n = n + 1
  end
  return n
end

local function lowest_bit(mask)
  for v = 0, 63 do
    if (mask >> v) & 1 ~= 0 then return v end
  end
  return -1
end

local function read_line(line)
  local start = 1
  for k = 0, 4 do
    local stop = line:find(" ", start, true)
    local field = line:sub(start, stop - 1)
    if k == 0 then
      minute_mask = read_field(field, 0, 59)
    elseif k == 1 then
      hour_mask = read_field(field, 0, 23)
    elseif k == 2 then
      mday_mask = read_field(field, 1, 31)
      mday_any = field == "*"
    elseif k == 3 then
      month_mask = read_field(field, 1, 12)
    else
      wday_mask = read_field(field, 0, 6)
      wday_any = field == "*"
    end
    start = stop + 1
  end
end

local function runs_today(mday, wday)
  if (month_mask >> month) & 1 == 0 then return false end
  local on_mday = (mday_mask >> mday) & 1 ~= 0
  local on_wday = (wday_mask >> wday) & 1 ~= 0
  if mday_any or wday_any then return on_mday and on_wday end
  return on_mday or on_wday
end

local line = ""
for round = 0, 5000 - 1 do
  local save_year, save_month, save_day, save_weekday = year, month, day, weekday
  for j = 0, JOBS - 1 do
    line = make_field(0, 59) .. " " .. make_field(0, 23) .. " " .. make_field(1, 31) .. " " .. make_field(1, 12) ..
      " " .. make_field(0, 6) .. string.format(" job%d", j)
    read_line(line)
    local per_day = bits_in(hour_mask) * bits_in(minute_mask)
    local runs, first = 0, -1
    for d = 0, SPAN - 1 do
      if runs_today(day, weekday) then
        runs = runs + per_day
        if first < 0 then
          first = d * 1440 + lowest_bit(hour_mask) * 60 + lowest_bit(minute_mask)
        end
      end
      next_day()
    end
    if first < 0 then never = never + 1 end
    total_runs = total_runs + runs
    local report = string.format("job%d %d %d", j, runs, first)
    for k = 1, #report do
      report_hash = (report_hash * 33 + report:byte(k)) & 0xFFFFFFFF
    end
    year, month, day, weekday = save_year, save_month, save_day, save_weekday
  end
  for d = 0, 8 do next_day() end
end
print(string.format("%d %d %d %d %d-%d-%d %s", parsed_fields, total_runs, never, report_hash, year, month, day, line))
