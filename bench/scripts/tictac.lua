-- Noughts and crosses solved from random openings: each round plays two or
-- three random moves, forgets what it knew and solves the rest of the game
-- by a negamax over board texts ("X.O..X..." as the key of a memo table),
-- each child board made by cutting the text around the square, then plays
-- the game out by the memo's values, first best square first. The wins,
-- draws, positions solved and the last game's moves are written out.
local memo = {}
local lines = { [0] = { [0] = 0, 1, 2 }, { [0] = 3, 4, 5 }, { [0] = 6, 7, 8 }, { [0] = 0, 3, 6 },
  { [0] = 1, 4, 7 }, { [0] = 2, 5, 8 }, { [0] = 0, 4, 8 }, { [0] = 2, 4, 6 } }
local nodes = 0
local DOT = 46

local function winner(b)
  for k = 0, 7 do
    local l = lines[k]
    local c = b:byte(l[0] + 1)
    if c ~= DOT then
      if b:byte(l[1] + 1) == c then
        if b:byte(l[2] + 1) == c then return c end
      end
    end
  end
  return 0
end

local function empties(b)
  local n = 0
  for i = 1, 9 do
    if b:byte(i) == DOT then n = n + 1 end
  end
  return n
end

local function place(b, i, mark)
  return b:sub(1, i) .. mark .. b:sub(i + 2, 9)
end

local function solve(b, mark, other)
  local known = memo[b]
  if known then return known end
  nodes = nodes + 1
  local free = empties(b)
  local best
  if winner(b) ~= 0 then
    best = 0 - (free + 1)
  elseif free == 0 then
    best = 0
  else
    best = -100
    for i = 0, 8 do
      if b:byte(i + 1) == DOT then
        local v = 0 - solve(place(b, i, mark), other, mark)
        if v > best then best = v end
      end
    end
  end
  memo[b] = best
  return best
end

local seed = 99
local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local x_wins, o_wins, draws, value_sum = 0, 0, 0, 0
local b, moves = "", ""
local round = 0
while round < 300 do
  b = "........."
  local mark, other = "X", "O"
  moves = ""
  local opening = 2 + next_random(2)
  local k = 0
  while k < opening do
    local i = next_random(9)
    if b:byte(i + 1) == DOT then
      b = place(b, i, mark)
      moves = moves .. string.format("%d", i)
      mark, other = other, mark
      k = k + 1
    end
  end
  memo = {}
  value_sum = value_sum + solve(b, mark, other)
  moves = moves .. ":"
  local w = winner(b)
  while w == 0 and empties(b) > 0 do
    local best, square = -100, -1
    for i = 0, 8 do
      if b:byte(i + 1) == DOT then
        local v = 0 - memo[place(b, i, mark)]
        if v > best then
          best = v
          square = i
        end
      end
    end
    b = place(b, square, mark)
    moves = moves .. string.format("%d", square)
    mark, other = other, mark
    w = winner(b)
  end
  if w == 88 then x_wins = x_wins + 1
  elseif w == 79 then o_wins = o_wins + 1
  else draws = draws + 1 end
  round = round + 1
end
print(string.format("%d %d %d %d %d %d %s %s", round, nodes, x_wins, o_wins, draws, value_sum, moves, b))
