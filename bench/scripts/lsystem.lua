-- Drawings grown by rewriting rules: each round takes one of four systems
-- (a Koch curve, the dragon curve, a plant with branches, Sierpinski's
-- triangle), files its rules in a table made anew each round, rewrites its
-- start text symbol by symbol for up to eight generations (a symbol with a
-- rule gives the rule's text, others themselves, joined by table.concat)
-- until it passes 3,000 symbols, then walks the text with a turtle: an if
-- chain on each symbol's code moves it along a direction table made by
-- math.cos and math.sin, turns it, or pushes and pops its place on a
-- stack of rows; the drawing's box and length are summed.
local rule = {}
local step_x, step_y = {}, {}
local stack = {}
for d = 0, 63 do stack[d] = { 0.0, 0.0, 0.0 } end
local directions = 0
local min_x, max_x, min_y, max_y, length = 0.0, 0.0, 0.0, 0.0, 0.0
local segments, deepest = 0, 0

local function set_directions(count)
  directions = count
  for k = 0, count - 1 do
    local angle = 2.0 * math.pi * k / count
    step_x[k] = math.cos(angle)
    step_y[k] = math.sin(angle)
  end
end

local function start_system(which)
  rule = {}
  if which == 0 then
    rule["F"] = "F+F-F-F+F"
    set_directions(4)
    return "F"
  elseif which == 1 then
    rule["X"] = "X+YF+"
    rule["Y"] = "-FX-Y"
    set_directions(4)
    return "FX"
  elseif which == 2 then
    rule["X"] = "F+[[X]-X]-F[-FX]+X"
    rule["F"] = "FF"
    set_directions(12)
    return "X"
  end
  rule["A"] = "B-A-B"
  rule["B"] = "A+B+A"
  set_directions(6)
  return "A"
end

local function rewrite(text)
  local out = {}
  for i = 1, #text do
    local symbol = text:sub(i, i)
    out[i] = rule[symbol] or symbol
  end
  return table.concat(out)
end

local function walk(text)
  local x, y, dir, depth = 0.0, 0.0, 0, 0
  for i = 1, #text do
    local c = text:byte(i)
    if c == 70 or c == 65 or c == 66 then -- F A B
      x = x + step_x[dir]
      y = y + step_y[dir]
      length = length + 1.0
      segments = segments + 1
      if x < min_x then min_x = x end
      if x > max_x then max_x = x end
      if y < min_y then min_y = y end
      if y > max_y then max_y = y end
    elseif c == 43 then -- +
      dir = (dir + 1) % directions
    elseif c == 45 then -- -
      dir = (dir + directions - 1) % directions
    elseif c == 91 then -- [
      local top = stack[depth]
      top[1], top[2], top[3] = x, y, dir
      depth = depth + 1
      if depth > deepest then deepest = depth end
    elseif c == 93 then -- ]
      depth = depth - 1
      local top = stack[depth]
      x, y, dir = top[1], top[2], top[3]
    end
  end
end

local box, sizes, symbols = 0.0, 0, 0
local text
local round = 0
while round < 400 do
  text = start_system(round % 4)
  local g = 0
  while g < 8 do
    text = rewrite(text)
    g = g + 1
    if #text > 3000 then break end
  end
  min_x, max_x, min_y, max_y = 0.0, 0.0, 0.0, 0.0
  walk(text)
  box = box + ((max_x - min_x) + (max_y - min_y))
  symbols = symbols + #text
  sizes = (sizes * 7 + #text + g) & 0xFFFFFFFFFFFF
  round = round + 1
end
print(text:sub(1, 40))
print(string.format("%d %d %d %d %.4f %.1f %d", round, symbols, segments, deepest, box, length, sizes))
