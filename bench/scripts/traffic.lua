-- A bank of traffic lights run over ticks: each light is a state machine
-- (green, yellow and all-red for each of two roads) kept in tables, its
-- queues in a table of two per light. Cars arrive from a pseudo-random
-- stream; a green ends at its longest time, or early when its road is
-- empty and the other road waits. Functions step each light; an integer
-- sums the waiting and a float gives the mean queue.
local LIGHTS = 64
local GREEN_NS, YELLOW_NS, RED_NS, GREEN_EW, YELLOW_EW, RED_EW = 0, 1, 2, 3, 4, 5

local state, timer, queue, passed, changes = {}, {}, {}, {}, {}
for light = 0, LIGHTS - 1 do
  state[light], timer[light], passed[light], changes[light] = 0, 0, 0, 0
  queue[light] = { [0] = 0, 0 }
end
local seed = 2027
local waited = 0

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 12) % range
end

local function arrive(light, tick)
  -- the east-west road is busier in the second half of each cycle of 600
  local rate = 3
  if tick % 600 >= 300 then
    rate = 5
  end
  local q = queue[light]
  if next_random(10) < 3 then
    q[0] = q[0] + 1
  end
  if next_random(10) < rate then
    q[1] = q[1] + 1
  end
end

local function change(light, to)
  state[light] = to
  timer[light] = 0
  changes[light] = changes[light] + 1
end

local function depart(light, road)
  local q = queue[light]
  if q[road] > 0 then
    q[road] = q[road] - 1
    passed[light] = passed[light] + 1
  end
end

local function step(light)
  timer[light] = timer[light] + 1
  local t = timer[light]
  local s = state[light]
  if s == GREEN_NS or s == GREEN_EW then
    local own = 0
    if s == GREEN_EW then
      own = 1
    end
    local other = 1 - own
    depart(light, own)
    if t >= 30 or (t >= 8 and queue[light][own] == 0 and queue[light][other] > 0) then
      change(light, s + 1)
    end
  elseif s == YELLOW_NS or s == YELLOW_EW then
    if t >= 3 then
      change(light, s + 1)
    end
  elseif s == RED_NS then
    if t >= 2 then
      change(light, GREEN_EW)
    end
  elseif s == RED_EW then
    if t >= 2 then
      change(light, GREEN_NS)
    end
  else
    print(string.format("light %d in a bad state %d", light, s))
  end
  waited = waited + queue[light][0] + queue[light][1]
end

for light = 0, LIGHTS - 1 do
  state[light] = (light * 2) % 6
end
for tick = 0, 40000 - 1 do
  for light = 0, LIGHTS - 1 do
    arrive(light, tick)
    step(light)
  end
end
local total, most, busiest, longest = 0, 0, 0, 0
for light = 0, LIGHTS - 1 do
  total = total + passed[light]
  if changes[light] > most then
    most = changes[light]
    busiest = light
  end
  local q = queue[light][0] + queue[light][1]
  if q > longest then
    longest = q
  end
end
local mean = waited / (40000.0 * LIGHTS)
print(string.format("%d %d %d %d %d %.3f", total, busiest, most, longest, waited, mean))
