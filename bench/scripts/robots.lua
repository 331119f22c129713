-- Robots in a walled warehouse, driven by programs of text: "F3" goes three
-- cells ahead, "B1" one back, "L" and "R" turn, "P" picks up the crate in
-- front and "D" drops the one carried there. Each round every robot is
-- given a new program of a few commands and runs it, a branch on each
-- command's letter; walls, crates and other robots stop a move and count
-- as bumps. The floor is a table of columns; robots' places are packed
-- into 32 bits.
local SIZE, ROBOTS = 40, 12
local EMPTY, WALL, CRATE, ROBOT = 0, 1, 2, 3
local cell = {}
for x = 0, SIZE - 1 do
  cell[x] = {}
  for y = 0, SIZE - 1 do cell[x][y] = EMPTY end
end
local robot_x, robot_y, robot_dir, robot_load = {}, {}, {}, {}
local step_x = { [0] = 0, 1, 0, -1 }
local step_y = { [0] = -1, 0, 1, 0 }
local letters = "LR"
local seed = 0
local bumps, picks, drops, turns, commands, distance = 0, 0, 0, 0, 0, 0
local B0, B9, SPACE = string.byte("0"), string.byte("9"), string.byte(" ")
local F, B, L, R, P, D = string.byte("F"), string.byte("B"), string.byte("L"), string.byte("R"), string.byte("P"),
  string.byte("D")

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function make_program()
  local text = ""
  local n = 3 + next_random(6)
  for k = 0, n - 1 do
    local c = next_random(10)
    if k > 0 then text = text .. " " end
    if c <= 3 then
      text = text .. string.format("F%d", 1 + next_random(12))
    elseif c == 4 then
      text = text .. string.format("B%d", 1 + next_random(3))
    elseif c <= 6 then
      local t = next_random(2) + 1
      text = text .. letters:sub(t, t)
    elseif c <= 8 then
      text = text .. "P"
    else
      text = text .. "D"
    end
  end
  return text
end

-- Moves robot r by n cells along its heading (backwards when back is set),
-- stopping at the first cell that is not empty; the cells moved.
local function move(r, n, back)
  local d = robot_dir[r]
  local dx, dy = step_x[d], step_y[d]
  if back then
    dx, dy = -dx, -dy
  end
  local moved = 0
  for k = 1, n do
    local x, y = robot_x[r] + dx, robot_y[r] + dy
    if cell[x][y] ~= EMPTY then
      bumps = bumps + 1
      break
    end
    cell[x - dx][y - dy] = EMPTY
    robot_x[r], robot_y[r] = x, y
    cell[x][y] = ROBOT
    moved = moved + 1
  end
  distance = distance + moved
  return moved
end

local function hands(r, pick)
  local d = robot_dir[r]
  local x, y = robot_x[r] + step_x[d], robot_y[r] + step_y[d]
  if pick then
    if robot_load[r] == 0 and cell[x][y] == CRATE then
      cell[x][y] = EMPTY
      robot_load[r] = 1
      picks = picks + 1
    end
  elseif robot_load[r] == 1 and cell[x][y] == EMPTY then
    cell[x][y] = CRATE
    robot_load[r] = 0
    drops = drops + 1
  end
end

local function run(r, program)
  local n = #program
  local i = 1
  while i <= n do
    local c = program:byte(i)
    i = i + 1
    local count = 0
    while i <= n do
      local b = program:byte(i)
      if b < B0 or b > B9 then break end
      count = count * 10 + b - B0
      i = i + 1
    end
    if c ~= SPACE then
      commands = commands + 1
      if c == F then
        move(r, count, false)
      elseif c == B then
        move(r, count, true)
      elseif c == L then
        robot_dir[r] = (robot_dir[r] + 3) % 4
        turns = turns + 1
      elseif c == R then
        robot_dir[r] = (robot_dir[r] + 1) % 4
        turns = turns + 1
      elseif c == P then
        hands(r, true)
      elseif c == D then
        hands(r, false)
      end
    end
  end
end

seed = 8086
for x = 0, SIZE - 1 do
  for y = 0, SIZE - 1 do
    if x == 0 or y == 0 or x == SIZE - 1 or y == SIZE - 1 then
      cell[x][y] = WALL
    elseif x % 8 == 4 and y % 10 ~= 5 then
      cell[x][y] = WALL
    elseif next_random(6) == 0 then
      cell[x][y] = CRATE
    end
  end
end
for r = 0, ROBOTS - 1 do
  local x, y = 1 + next_random(SIZE - 2), 1 + next_random(SIZE - 2)
  while cell[x][y] ~= EMPTY do
    x, y = 1 + next_random(SIZE - 2), 1 + next_random(SIZE - 2)
  end
  cell[x][y] = ROBOT
  robot_x[r], robot_y[r], robot_dir[r], robot_load[r] = x, y, next_random(4), 0
end
local program
for round = 0, 20000 - 1 do
  for r = 0, ROBOTS - 1 do
    program = make_program()
    run(r, program)
  end
end
local crates, sum = 0, 0
for x = 0, SIZE - 1 do
  for y = 0, SIZE - 1 do
    if cell[x][y] == CRATE then
      crates = crates + 1
      sum = (sum * 31 + x * SIZE + y) & 0xFFFFFFFFFFFF
    end
  end
end
local loaded, places = 0, 0
for r = 0, ROBOTS - 1 do
  loaded = loaded + robot_load[r]
  places = (places * 7 + robot_x[r] * SIZE + robot_y[r]) & 0xFFFFFFFF
end
print(string.format("%d %d %d %d %d %d %d %d %d %d %s", commands, bumps, picks, drops, turns, distance, crates, loaded,
  sum, places, program))
