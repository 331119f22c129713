-- A sensor log: six named sensors read every tick as raw 12-bit counts,
-- turned into degrees, and cleaned three ways: a moving mean over a ring
-- of the last 16 readings (with a running sum), a median of the last five
-- that throws out spikes, and an exponential smoothing. Alarms rise when
-- the smoothed value passes the sensor's limit (kept by name) and clear
-- two degrees below it; each change is written as a log line, hashed, and
-- counted per sensor. Every 500 ticks a report line of each sensor's low
-- and high is made.
local SENSORS, RING = 6, 16
local ring, ring_sum, smooth, low, high, level, alarm, names = {}, {}, {}, {}, {}, {}, {}, {}
local limit_of, raised = {}, {}
local at, seed, log_hash, raw_total, spikes, report = 0, 31337, 0, 0, 0, ""

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function read_raw(s)
  local l = level[s] + next_random(41) - 20
  if l < 400 then l = 400 end
  if l > 3600 then l = 3600 end
  level[s] = l
  local v = l + next_random(61) - 30
  if next_random(100) == 0 then v = v + 900 end
  if v > 4095 then v = 4095 end
  return v
end

local function median_of_five(s)
  local pick = {}
  local r = ring[s]
  for i = 0, 4 do pick[i] = r[(at + RING - i) % RING] end
  for i = 1, 4 do
    local t = pick[i]
    local j = i - 1
    while j >= 0 and pick[j] > t do
      pick[j + 1] = pick[j]
      j = j - 1
    end
    pick[j + 1] = t
  end
  return pick[2]
end

local function write_log(tick, s, what, value)
  local line = string.format("%06d %-6s %s %.2f", tick, names[s], what, value)
  for i = 1, #line do
    log_hash = (log_hash * 31 + line:byte(i)) & 0xFFFFFFFF
  end
end

local function take_reading(tick, s)
  local raw = read_raw(s)
  raw_total = raw_total + raw
  local value = raw * 0.025 - 10.0
  local r = ring[s]
  ring_sum[s] = ring_sum[s] - r[at]
  r[at] = value
  ring_sum[s] = ring_sum[s] + value
  if tick < 4 then
    smooth[s] = value
    return
  end
  local clean = median_of_five(s)
  if value - clean > 8.0 or clean - value > 8.0 then
    spikes = spikes + 1
    value = clean
  end
  local sm = smooth[s] * 0.875 + value * 0.125
  smooth[s] = sm
  if sm < low[s] then low[s] = sm end
  if sm > high[s] then high[s] = sm end
  local limit = limit_of[names[s]]
  if alarm[s] == 0 then
    if sm > limit then
      alarm[s] = 1
      raised[names[s]] = raised[names[s]] + 1
      write_log(tick, s, "HIGH", sm)
    end
  elseif sm < limit - 2.0 then
    alarm[s] = 0
    write_log(tick, s, "CLEAR", ring_sum[s] / RING)
  end
end

local list = "boiler intake north south roof cellar "
for s = 0, SENSORS - 1 do
  local k = list:find(" ", 1, true)
  names[s] = list:sub(1, k - 1)
  list = list:sub(k + 1)
  limit_of[names[s]] = 40.0 + s * 6.5
  raised[names[s]] = 0
  level[s] = 1500 + s * 150
  alarm[s] = 0
  ring_sum[s] = 0.0
  ring[s] = {}
  for k2 = 0, RING - 1 do ring[s][k2] = 0.0 end
  low[s] = 1000.0
  high[s] = -1000.0
end
local ticks = 0
for tick = 0, 90000 - 1 do
  for s = 0, SENSORS - 1 do take_reading(tick, s) end
  at = (at + 1) % RING
  if tick % 500 == 499 then
    report = string.format("%d", tick + 1)
    for s = 0, SENSORS - 1 do
      report = report .. string.format(" %s:%.1f/%.1f", names[s], low[s], high[s])
      low[s] = 1000.0
      high[s] = -1000.0
    end
  end
  ticks = tick + 1
end
local busiest = 0
for s = 1, SENSORS - 1 do
  if raised[names[s]] > raised[names[busiest]] then busiest = s end
end
print(string.format("%d %d %d %X %s %d %s", ticks, raw_total % 1000000007, spikes, log_hash, names[busiest], raised[names[busiest]], report))
