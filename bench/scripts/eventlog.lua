-- An event log summarized: lines "hh:mm:ss.mmm LEVEL source latency" made
-- by a generator are read back with string.find and string.sub, the
-- clock's digits taken a character at a time, and each event's time kept
-- as milliseconds since the log began. Events are counted by hour and
-- level in a table of lists and by source in a table by name, the longest
-- quiet gap is kept, and at each hour's end its latencies are sorted for
-- the 50th, 90th and 99th percentiles.
local LEVELS = 4
local by_hour = {}
for h = 0, 23 do
  by_hour[h] = {}
  for l = 0, LEVELS - 1 do
    by_hour[h][l] = 0
  end
end
local source_count = {}
local latencies = {}
local samples = 0
local p50_sum, p90_sum, p99_sum, p99_top, hours_closed = 0, 0, 0, 0, 0
local seed = 99
local ZERO = string.byte("0")

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0xFFFFFFFF
  return (seed >> 8) % range
end

local function two_digits(s, at)
  local a, b = string.byte(s, at + 1, at + 2)
  return (a - ZERO) * 10 + b - ZERO
end

local function level_of(name)
  if name == "DEBUG" then
    return 0
  elseif name == "INFO" then
    return 1
  elseif name == "WARN" then
    return 2
  elseif name == "ERROR" then
    return 3
  end
  return -1
end

-- Insertion sort: an hour holds a few hundred samples at most.
local function sort_samples()
  for i = 1, samples - 1 do
    local v = latencies[i]
    local j = i - 1
    while j >= 0 do
      if latencies[j] <= v then
        break
      end
      latencies[j + 1] = latencies[j]
      j = j - 1
    end
    latencies[j + 1] = v
  end
end

local function percentile(p)
  local at = (samples * p + 99) // 100 - 1
  if at < 0 then
    at = 0
  end
  return latencies[at]
end

local function close_hour()
  if samples == 0 then
    return
  end
  sort_samples()
  p50_sum = p50_sum + percentile(50)
  p90_sum = p90_sum + percentile(90)
  local p99 = percentile(99)
  p99_sum = p99_sum + p99
  if p99 > p99_top then
    p99_top = p99
  end
  hours_closed = hours_closed + 1
  samples = 0
end

local function make_line(stamp, level, source, latency)
  local ms = stamp % 1000
  local sec = (stamp // 1000) % 86400
  return string.format("%02d:%02d:%02d.%03d %s %s %d", sec // 3600, (sec // 60) % 60, sec % 60, ms,
    level, source, latency)
end

local levels = { [0] = "DEBUG", "INFO", "WARN", "ERROR" }
local sources = { [0] = "disk", "net", "auth", "cache", "db", "queue" }
for i = 0, 5 do
  source_count[sources[i]] = 0
end
local clock, last, longest = 0, 0, 0
local last_hour, day, errors = -1, 0, 0
for i = 0, 100000 - 1 do
  clock = clock + 1 + next_random(40000)
  local lvl = next_random(100)
  if lvl < 40 then
    lvl = 0
  elseif lvl < 85 then
    lvl = 1
  elseif lvl < 97 then
    lvl = 2
  else
    lvl = 3
  end
  local latency = 1 + next_random(50) + next_random(50) * next_random(4)
  if lvl == 3 then
    latency = latency + 500
  end
  local line = make_line(clock, levels[lvl], sources[next_random(6)], latency)

  -- Read the line back as the summary would from a file.
  local h = two_digits(line, 0)
  local stamp = day * 86400000 + (h * 3600 + two_digits(line, 3) * 60 + two_digits(line, 6)) * 1000
  stamp = stamp + (string.byte(line, 10) - ZERO) * 100 + two_digits(line, 10)
  if stamp < last then
    day = day + 1
    stamp = stamp + 86400000
  end
  if i > 0 then
    local gap = stamp - last
    if gap > longest then
      longest = gap
    end
  end
  last = stamp
  local a = string.find(line, " ", 14, true)
  local level = string.sub(line, 14, a - 1)
  local b = string.find(line, " ", a + 1, true)
  local source = string.sub(line, a + 1, b - 1)
  latency = tonumber(string.sub(line, b + 1))

  local hour = day * 24 + h
  if hour ~= last_hour then
    close_hour()
    last_hour = hour
  end
  lvl = level_of(level)
  by_hour[h][lvl] = by_hour[h][lvl] + 1
  source_count[source] = source_count[source] + 1
  latencies[samples] = latency
  samples = samples + 1
  if lvl == 3 then
    errors = errors + 1
  end
end
close_hour()
local line = ""
for h = 0, 23, 6 do
  line = line .. string.format(" h%d=%d/%d/%d/%d", h, by_hour[h][0], by_hour[h][1], by_hour[h][2], by_hour[h][3])
end
print(string.format("%d %d %d %d %d %d %d %d %d %d%s", hours_closed, day, errors, longest, source_count["db"],
  source_count["queue"], p50_sum // hours_closed, p90_sum // hours_closed, p99_sum // hours_closed,
  p99_top, line))
