-- A daily series resampled to weeks and months, as a report script does:
-- each round takes a year and a meter's daily readings (a drift, a weekly
-- swing and noise from a pseudo-random stream, in floats), walks the days
-- by their calendar date, and sums each reading under its week's key
-- ("2023-W07", weeks starting on Monday) and its month's key ("2023-03")
-- in keyed tables, with the count, the least and the most beside them.
-- Keys are kept in the order first met; each week's and month's mean and
-- range are written as lines, whose texts are hashed.
local week_sum, week_low, week_high, week_days
local month_sum, month_high, month_days
local week_keys, month_keys = {}, {}
local weeks, months = 0, 0
local seed = 2024

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function month_length(year, month)
  if month == 2 then
    if (year % 4 == 0 and year % 100 ~= 0) or year % 400 == 0 then return 29 end
    return 28
  end
  if month == 4 or month == 6 or month == 9 or month == 11 then return 30 end
  return 31
end

local function weekday_of_new_year(year)
  local y = year - 1
  return (1 + 5 * (y % 4) + 4 * (y % 100) + 6 * (y % 400)) % 7
end

local function file_reading(week, month, value)
  if week_days[week] == nil then
    week_keys[weeks] = week
    weeks = weeks + 1
    week_sum[week] = value
    week_low[week] = value
    week_high[week] = value
    week_days[week] = 1
  else
    week_sum[week] = week_sum[week] + value
    if value < week_low[week] then week_low[week] = value end
    if value > week_high[week] then week_high[week] = value end
    week_days[week] = week_days[week] + 1
  end
  if month_days[month] == nil then
    month_keys[months] = month
    months = months + 1
    month_sum[month] = value
    month_high[month] = value
    month_days[month] = 1
  else
    month_sum[month] = month_sum[month] + value
    if value > month_high[month] then month_high[month] = value end
    month_days[month] = month_days[month] + 1
  end
end

local function hash_text(hash, text)
  for i = 1, #text do hash = (hash * 31 + text:byte(i)) & 0xFFFFFF end
  return hash
end

local hash, round, line = 0, 0, ""
while round < 800 do
  local year = 1990 + round % 40
  week_sum, week_low, week_high, week_days = {}, {}, {}, {}
  month_sum, month_high, month_days = {}, {}, {}
  weeks, months = 0, 0
  local weekday = weekday_of_new_year(year)
  local day_of_year = 0
  local level = 40.0 + next_random(200) / 10.0
  for month = 1, 12 do
    local month_key = string.format("%d-%02d", year, month)
    for day = 1, month_length(year, month) do
      local week = (day_of_year + (weekday + 6) % 7) // 7
      local week_key = string.format("%d-W%02d", year, week)
      level = level + (next_random(21) - 10) / 20.0
      local value = level + next_random(100) / 25.0
      if weekday == 0 or weekday == 6 then value = value * 0.6 end
      file_reading(week_key, month_key, value)
      weekday = (weekday + 1) % 7
      day_of_year = day_of_year + 1
    end
  end
  for i = 0, weeks - 1 do
    local k = week_keys[i]
    local mean = week_sum[k] / week_days[k]
    line = string.format("%s %d %.2f %.2f", k, week_days[k], mean, week_high[k] - week_low[k])
    hash = hash_text(hash, line)
  end
  for i = 0, months - 1 do
    local k = month_keys[i]
    local mean = month_sum[k] / month_days[k]
    line = string.format("%s %d %.3f %.2f", k, month_days[k], mean, month_high[k])
    hash = hash_text(hash, line)
  end
  round = round + 1
end
print(line)
print(string.format("%d %d %d %d", round, weeks, months, hash))
