-- Bowling games kept score of: the rolls of four players drawn from a
-- pseudo-random stream that follows the frame rules (a strike ends a frame,
-- the tenth frame gives bonus balls) and stored in a table of lists by
-- player; the score counts strikes and spares ahead, the score card is
-- written with X, / and - marks, and each player's float average is kept
-- over the games.
local PLAYERS = 4
local rolls, balls = {}, {}
for p = 0, PLAYERS - 1 do
  rolls[p] = {}
  for b = 0, 20 do
    rolls[p][b] = 0
  end
  balls[p] = 0
end
local strikes, spares, best, perfect = 0, 0, 0, 0
local seed = 1234

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 9) % range
end

-- A skilled player: half the first balls are strikes or nine.
local function knock(standing, skill)
  local r = next_random(100)
  if r < skill then
    return standing
  end
  if r < skill + 20 then
    return standing - 1
  end
  return next_random(standing + 1)
end

local function roll(p, pins)
  rolls[p][balls[p]] = pins
  balls[p] = balls[p] + 1
end

local function play(p, skill)
  balls[p] = 0
  for frame = 0, 9 do
    local first = knock(10, skill)
    roll(p, first)
    if first == 10 then
      if frame == 9 then
        local second = knock(10, skill)
        roll(p, second)
        local third
        if second == 10 then
          third = knock(10, skill)
        else
          third = knock(10 - second, skill)
        end
        roll(p, third)
        break
      end
    else
      local second = knock(10 - first, skill)
      roll(p, second)
      if frame == 9 and first + second == 10 then
        roll(p, knock(10, skill))
      end
    end
  end
end

local function score(p)
  local r = rolls[p]
  local total, b = 0, 0
  for frame = 0, 9 do
    if r[b] == 10 then
      total = total + 10 + r[b + 1] + r[b + 2]
      strikes = strikes + 1
      b = b + 1
    elseif r[b] + r[b + 1] == 10 then
      total = total + 10 + r[b + 2]
      spares = spares + 1
      b = b + 2
    else
      total = total + r[b] + r[b + 1]
      b = b + 2
    end
  end
  return total
end

local function mark(pins, before)
  if before + pins == 10 and before > 0 then
    return "/"
  end
  if pins == 0 then
    return "-"
  elseif pins == 10 then
    return "X"
  end
  return string.format("%d", pins)
end

local function card(p)
  local r = rolls[p]
  local s = ""
  local b, n = 0, balls[p]
  for frame = 0, 9 do
    local first = r[b]
    s = s .. "|" .. mark(first, 0)
    b = b + 1
    if not (first == 10 and frame < 9) then
      if frame < 9 then
        s = s .. mark(r[b], first)
        b = b + 1
      else
        -- the tenth frame: all its balls
        while b < n do
          if r[b - 1] == 10 or r[b - 1] + r[b - 2] == 10 then
            s = s .. mark(r[b], 0)
          else
            s = s .. mark(r[b], r[b - 1])
          end
          b = b + 1
        end
      end
    end
  end
  return s .. "|"
end

local average = {}
for p = 0, PLAYERS - 1 do
  average[p] = 0.0
end
local last, checksum, total = "", 0, 0
for game = 0, 30000 - 1 do
  for p = 0, PLAYERS - 1 do
    play(p, 25 + p * 15)
    local s = score(p)
    average[p] = average[p] + (s - average[p]) / (game + 1)
    total = total + s
    if s > best then
      best = s
    end
    if s == 300 then
      perfect = perfect + 1
    end
    last = card(p)
    checksum = (checksum * 31 + #last + s) % 1000003
  end
end
print(string.format("%d %d %d %d %d %d %.2f %.2f %s", total, strikes, spares, best, perfect, checksum,
  average[0], average[PLAYERS - 1], last))
