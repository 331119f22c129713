-- Names drawn from tables by a generator's values, weighed through a keyed
-- table and logged, written as a new user would (the twin of namegen.cx).
local firsts = {[0] = "ann", "bob", "cy", "dee", "eve", "fay", "gus", "hal"}
local lasts = {[0] = "smith", "jones", "ng", "brown", "li", "garcia"}
local weights = {}
local cells = {}
local seed = 1
local notes = 0
local last_note = ""

local function next_rand(n)
  seed = (seed * 75 + 74) % 65537
  return seed % n
end

local function weight(name)
  return weights[name]
end

local function cell()
  return cells[next_rand(16)]
end

local function pick_last()
  return lasts[next_rand(6)]
end

local function note(text)
  notes = notes + 1
  last_note = text
  return last_note
end

for i = 0, 7 do
  weights[firsts[i]] = i * 3 + 1
end
for i = 0, 15 do
  cells[i] = i * i % 7
end
local total, long_names = 0, 0
local name, full, tag = "", "", ""
for i = 0, 400000 - 1 do
  name = firsts[next_rand(8)]
  total = total + weight(name) + cell()
  full = name .. " " .. pick_last()
  name = name .. firsts[next_rand(8)]
  tag = string.format("%d", cells[next_rand(16)])
  if #name > 5 then
    long_names = long_names + 1
  end
  note(full)
  total = (total + #tag) % 1000003
end
print(string.format("%d %d %d %s %s", total, long_names, notes, last_note, name))
