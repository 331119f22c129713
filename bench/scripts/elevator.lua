-- A bank of four lifts over twenty-four floors, tick by tick: people turn up
-- at random floors wanting other floors (more of them at the ground floor)
-- and queue there; each lift is idle, moving or standing with its doors
-- open, and its state moves it on. A lift with riders keeps its direction
-- while a rider's floor lies ahead, an empty one while someone waits
-- ahead, else it turns; an idle lift goes to the nearest floor where
-- someone waits that no other lift is heading for. The waits and the rides
-- are summed, and the mean journey is a float.
local FLOORS, CARS, ROOM, QUEUE = 24, 4, 10, 40
local IDLE, MOVING, DOORS = 0, 1, 2
local waiting, wait_dest, wait_since = {}, {}, {}
for f = 0, FLOORS - 1 do
  waiting[f], wait_dest[f], wait_since[f] = 0, {}, {}
end
local riders, ride_dest, ride_since = {}, {}, {}
local car_floor, car_dir, car_state, car_timer, car_moves, car_target = {}, {}, {}, {}, {}, {}
for c = 0, CARS - 1 do
  riders[c], ride_dest[c], ride_since[c] = 0, {}, {}
  car_floor[c], car_dir[c], car_state[c], car_timer[c], car_moves[c], car_target[c] = 0, 0, IDLE, 0, 0, -1
end
local seed, tick = 0, 0
local delivered, balked, longest = 0, 0, 0
local waited, journeys = 0, 0

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function arrive()
  local from = next_random(FLOORS)
  if next_random(3) == 0 then from = 0 end
  local to = next_random(FLOORS - 1)
  if to >= from then to = to + 1 end
  local k = waiting[from]
  if k == QUEUE then
    balked = balked + 1
    return
  end
  wait_dest[from][k] = to
  wait_since[from][k] = tick
  waiting[from] = k + 1
end

-- Whether anything calls the lift beyond its floor in the direction dir:
-- a rider's floor, or for an empty lift someone waiting.
local function wanted_ahead(c, dir)
  if riders[c] == 0 then
    local f = car_floor[c] + dir
    while f >= 0 and f < FLOORS do
      if waiting[f] > 0 then return true end
      f = f + dir
    end
    return false
  end
  local dests = ride_dest[c]
  for k = 0, riders[c] - 1 do
    if (dests[k] - car_floor[c]) * dir > 0 then return true end
  end
  return false
end

-- The nearest floor where someone waits that no other lift is heading for.
local function nearest_call(c)
  local best, gap = -1, FLOORS
  for f = 0, FLOORS - 1 do
    local taken = false
    for other = 0, CARS - 1 do
      if other ~= c and car_target[other] == f then taken = true end
    end
    if waiting[f] > 0 and not taken then
      local d = f - car_floor[c]
      if d < 0 then d = -d end
      if d < gap then
        gap = d
        best = f
      end
    end
  end
  return best
end

local function unload_and_load(c)
  local f = car_floor[c]
  local rd, rs = ride_dest[c], ride_since[c]
  local k = 0
  while k < riders[c] do
    if rd[k] == f then
      journeys = journeys + (tick - rs[k])
      delivered = delivered + 1
      local last = riders[c] - 1
      rd[k], rs[k] = rd[last], rs[last]
      riders[c] = last
    else
      k = k + 1
    end
  end
  local wd, ws = wait_dest[f], wait_since[f]
  k = 0
  while k < waiting[f] and riders[c] < ROOM do
    local dest = wd[k]
    if car_dir[c] ~= 0 and riders[c] > 0 and (dest - f) * car_dir[c] < 0 then
      k = k + 1
    else
      local n = riders[c]
      rd[n], rs[n] = dest, ws[k]
      riders[c] = n + 1
      waited = waited + (tick - ws[k])
      if tick - ws[k] > longest then longest = tick - ws[k] end
      local last = waiting[f] - 1
      wd[k], ws[k] = wd[last], ws[last]
      waiting[f] = last
    end
  end
end

local function choose_way(c)
  if car_dir[c] ~= 0 and wanted_ahead(c, car_dir[c]) then
    car_state[c] = MOVING
    return
  end
  if car_dir[c] ~= 0 and wanted_ahead(c, -car_dir[c]) then
    car_dir[c] = -car_dir[c]
    car_state[c] = MOVING
    return
  end
  local target = nearest_call(c)
  car_target[c] = target
  if riders[c] > 0 then target = ride_dest[c][0] end
  if target < 0 then
    car_dir[c] = 0
    car_state[c] = IDLE
  elseif target == car_floor[c] then
    car_state[c] = DOORS
    car_timer[c] = 2
  else
    car_dir[c] = 1
    if target < car_floor[c] then car_dir[c] = -1 end
    car_state[c] = MOVING
  end
end

local function should_stop(c)
  local f = car_floor[c]
  local rd = ride_dest[c]
  for k = 0, riders[c] - 1 do
    if rd[k] == f then return true end
  end
  return waiting[f] > 0 and riders[c] < ROOM
end

local function step_car(c)
  local state = car_state[c]
  if state == IDLE then
    choose_way(c)
  elseif state == MOVING then
    car_floor[c] = car_floor[c] + car_dir[c]
    car_moves[c] = car_moves[c] + 1
    if should_stop(c) then
      car_state[c] = DOORS
      car_timer[c] = 2
    elseif car_floor[c] == 0 or car_floor[c] == FLOORS - 1 then
      choose_way(c)
    end
  elseif state == DOORS then
    if car_timer[c] == 2 then
      car_target[c] = -1
      unload_and_load(c)
    end
    car_timer[c] = car_timer[c] - 1
    if car_timer[c] == 0 then choose_way(c) end
  end
end

seed = 4242
for c = 0, CARS - 1 do car_floor[c] = c * 6 end
for t = 0, 400000 - 1 do
  tick = t
  if next_random(10) < 2 then arrive() end
  for c = 0, CARS - 1 do step_car(c) end
end
local still = 0
for f = 0, FLOORS - 1 do still = still + waiting[f] end
local people, report = 0, ""
for c = 0, CARS - 1 do
  people = people + riders[c]
  report = report .. string.format(" %d@%d/%d", car_moves[c], car_floor[c], car_state[c])
end
local mean = 0.0
if delivered > 0 then mean = journeys / delivered end
print(string.format("%d %d %d %d %d %d %d %.4f%s", delivered, balked, still, people, waited, journeys, longest, mean, report))
