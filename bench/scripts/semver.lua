-- Version numbers of a package index: each round draws 160 versions
-- ("2.11.4", "1.3.0-rc.2", "0.9.12-beta"), files each under its text in a
-- table (a repeat is dropped), reads its three numbers into a table of
-- rows and its pre-release tag into a list, then answers 40 requirements
-- ("^1.2.0", "~0.4.1", ">=2.1.0", "<1.10.0", "=1.2.3") by a scan for the
-- highest version that meets each, the operator picked by an if chain and
-- versions ordered by the usual rules (a pre-release sorts before its
-- release, numeric tags by value).
local MAX_VERSIONS, REQUIREMENTS = 160, 40
local part, tag, text_of = {}, {}, {}
for i = 0, MAX_VERSIONS - 1 do part[i] = { 0, 0, 0 } end
local seen = {}
local count = 0
local seed = 1234
local tags = { [0] = "alpha", "alpha.2", "beta", "beta.11", "rc.1", "rc.2" }

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

-- Reads the decimal number that starts at the given place (from 0) of a text.
local function number_at(text, at)
  local value = 0
  local n = #text
  while at < n do
    local c = text:byte(at + 1)
    if c < 48 or c > 57 then break end
    value = value * 10 + c - 48
    at = at + 1
  end
  return value
end

local function digits_in(value)
  local n = 1
  while value >= 10 do
    value = value // 10
    n = n + 1
  end
  return n
end

local function file_version(text)
  if seen[text] then return -1 end
  seen[text] = count
  text_of[count] = text
  local at = 0
  local p = part[count]
  for k = 1, 3 do
    p[k] = number_at(text, at)
    at = at + digits_in(p[k]) + 1
  end
  local dash = text:find("-", 1, true)
  if dash then
    tag[count] = text:sub(dash + 1)
  else
    tag[count] = ""
  end
  count = count + 1
  return count - 1
end

local function compare_tags(a, b)
  if a == b then return 0 end
  if a == "" then return 1 end
  if b == "" then return -1 end
  local i, j = 0, 0
  local na, nb = #a, #b
  while i < na and j < nb do
    local ea = a:find(".", i + 1, true)
    ea = ea and ea - 1 or na
    local eb = b:find(".", j + 1, true)
    eb = eb and eb - 1 or nb
    local fa = a:sub(i + 1, ea)
    local fb = b:sub(j + 1, eb)
    i = ea + 1
    j = eb + 1
    if fa ~= fb then
      local ca, cb = fa:byte(1), fb:byte(1)
      local x = ca >= 48 and ca <= 57
      local y = cb >= 48 and cb <= 57
      if x and y then
        if number_at(fa, 0) < number_at(fb, 0) then return -1 end
        return 1
      end
      if x then return -1 end
      if y then return 1 end
      if fa < fb then return -1 end
      return 1
    end
  end
  if i < na then return 1 end
  if j < nb then return -1 end
  return 0
end

local function compare_to(v, major, minor, patch, pre)
  local p = part[v]
  if p[1] < major then return -1 end
  if p[1] > major then return 1 end
  if p[2] < minor then return -1 end
  if p[2] > minor then return 1 end
  if p[3] < patch then return -1 end
  if p[3] > patch then return 1 end
  return compare_tags(tag[v], pre)
end

local function meets(v, need)
  local op = need:byte(1)
  local at = 1
  if need:byte(2) == 61 then at = 2 end
  local major = number_at(need, at)
  at = at + digits_in(major) + 1
  local minor = number_at(need, at)
  at = at + digits_in(minor) + 1
  local patch = number_at(need, at)
  local c = compare_to(v, major, minor, patch, "")
  local p = part[v]
  if tag[v] ~= "" and op ~= 61 then
    if p[1] ~= major or p[2] ~= minor or p[3] ~= patch then return false end
  end
  if op == 94 then -- ^
    if c < 0 or p[1] ~= major then return false end
    if major == 0 and p[2] ~= minor then return false end
    return true
  elseif op == 126 then -- ~
    return c >= 0 and p[1] == major and p[2] == minor
  elseif op == 62 then -- >
    if at == 2 then return c >= 0 end
    return c > 0
  elseif op == 60 then -- <
    if at == 2 then return c <= 0 end
    return c < 0
  elseif op == 61 then -- =
    return c == 0 and tag[v] == ""
  end
  return false
end

local function draw_version()
  local text = string.format("%d.%d.%d", next_random(4), next_random(13), next_random(20))
  if next_random(5) == 0 then
    text = text .. "-" .. tags[next_random(6)]
  end
  return text
end

local function draw_requirement()
  local ops = "^~><="
  local k = next_random(5)
  local op = ops:sub(k + 1, k + 1)
  if op == ">" or op == "<" then
    if next_random(2) ~= 0 then op = op .. "=" end
  end
  return op .. string.format("%d.%d.%d", next_random(4), next_random(13), next_random(20))
end

local hash, met, none, drops = 0, 0, 0, 0
local answer = ""
local round = 0
while round < 100 do
  seen = {}
  count = 0
  for i = 1, MAX_VERSIONS do
    if file_version(draw_version()) < 0 then drops = drops + 1 end
  end
  for i = 1, REQUIREMENTS do
    local need = draw_requirement()
    local best = -1
    for v = 0, count - 1 do
      if meets(v, need) then
        met = met + 1
        if best < 0 then
          best = v
        elseif compare_to(v, part[best][1], part[best][2], part[best][3], tag[best]) > 0 then
          best = v
        end
      end
    end
    if best < 0 then
      answer = need .. " none"
      none = none + 1
    else
      answer = need .. " " .. text_of[best]
    end
    for v = 1, #answer do
      hash = (hash * 131 + answer:byte(v)) & 0xFFFFFFFFFFFF
    end
  end
  round = round + 1
end
print(answer)
print(string.format("%d %d %d %d %d", round, met, none, drops, hash))
