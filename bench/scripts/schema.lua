-- A configuration checked against a schema: each round writes a JSON-like
-- service configuration (names, versions, ratios, flags, a list of servers
-- with ports, weights and tags, and limits), a few of its values wrong on
-- purpose, and reads it back by a recursive descent that checks each value
-- where it stands against a schema held in tables by its shape
-- ("servers[].port"): its kind, its range, the words a text may be, and the
-- fields an object must have. Each kind of fault is counted by its message.
local KIND_TEXT, KIND_INT, KIND_FLOAT, KIND_BOOL, KIND_LIST, KIND_OBJECT = 1, 2, 3, 4, 5, 6
local schema_kind, schema_low, schema_high, schema_words, schema_needs = {}, {}, {}, {}, {}
local faults, fault_names, fault_count = {}, {}, 0
local src, quote = "", '"'
local pos, src_len, values, seed = 0, 0, 0, 2718

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function note(message)
  if faults[message] == nil then
    faults[message] = 1
    fault_names[fault_count] = message
    fault_count = fault_count + 1
  else
    faults[message] = faults[message] + 1
  end
end

local function rule(shape, kind, low, high, words)
  schema_kind[shape] = kind
  if low < high then
    schema_low[shape] = low
    schema_high[shape] = high
  end
  if words ~= "" then schema_words[shape] = words end
end

local function at(p) return src:byte(p + 1) or 0 end

local function skip_spaces()
  while at(pos) == 32 do pos = pos + 1 end
end

local function parse_text()
  local e = src:find('"', pos + 2, true) - 1
  local text = src:sub(pos + 2, e)
  pos = e + 1
  return text
end

local parse_value

local function parse_list(shape)
  pos = pos + 1
  skip_spaces()
  if at(pos) == 93 then
    pos = pos + 1
    return
  end
  local more = true
  while more do
    parse_value(shape .. "[]")
    skip_spaces()
    if at(pos) ~= 44 then more = false end
    pos = pos + 1
  end
end

local function parse_object(shape)
  pos = pos + 1
  local seen = "|"
  local prefix = ""
  if shape ~= "$" then prefix = shape .. "." end
  skip_spaces()
  if at(pos) == 125 then
    pos = pos + 1
  else
    local more = true
    while more do
      skip_spaces()
      local key = parse_text()
      seen = seen .. key .. "|"
      skip_spaces()
      pos = pos + 1
      parse_value(prefix .. key)
      skip_spaces()
      if at(pos) ~= 44 then more = false end
      pos = pos + 1
    end
  end
  local needs = schema_needs[shape]
  if needs then
    local n, a = #needs, 1
    while a < n do
      local e = needs:find("|", a + 1, true) - 1
      if not seen:find(needs:sub(a, e + 1), 1, true) then
        note("missing " .. prefix .. needs:sub(a + 1, e))
      end
      a = e + 1
    end
  end
end

parse_value = function(shape)
  skip_spaces()
  local c = at(pos)
  local text, kind = "", 0
  if c == 123 then
    parse_object(shape)
    kind = KIND_OBJECT
  elseif c == 91 then
    parse_list(shape)
    kind = KIND_LIST
  elseif c == 34 then
    text = parse_text()
    kind = KIND_TEXT
  elseif c == 116 then
    pos = pos + 4
    kind = KIND_BOOL
  elseif c == 102 then
    pos = pos + 5
    kind = KIND_BOOL
  else
    local start = pos
    kind = KIND_INT
    c = at(pos)
    while (c >= 48 and c <= 57) or c == 45 or c == 46 do
      if c == 46 then kind = KIND_FLOAT end
      pos = pos + 1
      c = at(pos)
    end
    text = src:sub(start + 1, pos)
  end
  values = values + 1
  local expect = schema_kind[shape]
  if expect == nil then
    note("unknown " .. shape)
    return kind
  end
  if expect == KIND_FLOAT and (kind == KIND_INT or kind == KIND_FLOAT) then
    local amount = tonumber(text)
    if schema_low[shape] then
      if amount < schema_low[shape] or amount > schema_high[shape] then note("range " .. shape) end
    end
  elseif kind ~= expect then
    note("kind " .. shape)
  elseif kind == KIND_INT then
    local number = tonumber(text)
    if schema_low[shape] then
      if number < schema_low[shape] or number > schema_high[shape] then note("range " .. shape) end
    end
  elseif kind == KIND_TEXT then
    if schema_words[shape] then
      if not schema_words[shape]:find("|" .. text .. "|", 1, true) then note("word " .. shape) end
    end
  end
  return kind
end

local function make_server(n)
  local text = "{"
  if next_random(20) > 0 then
    text = text .. quote .. "host" .. quote .. ": " .. quote .. string.format("node%02d.example", n) .. quote .. ", "
  end
  local p = next_random(12)
  if p == 0 then
    text = text .. quote .. "port" .. quote .. ": 70000, "
  elseif p == 1 then
    text = text .. quote .. "port" .. quote .. ": " .. quote .. "80" .. quote .. ", "
  elseif p == 2 then
  else
    text = text .. quote .. "port" .. quote .. ": " .. string.format("%d", 8000 + next_random(100)) .. ", "
  end
  text = text .. quote .. "weight" .. quote .. ": " .. string.format("%.2f", next_random(1200) / 100.0 - 0.5)
  local tags = next_random(4)
  if tags > 0 then
    text = text .. ", " .. quote .. "tags" .. quote .. ": ["
    for t = 0, tags - 1 do
      if t > 0 then text = text .. ", " end
      local g = next_random(9)
      if g == 0 then text = text .. quote .. "gpu" .. quote
      elseif g == 1 or g == 2 then text = text .. quote .. "web" .. quote
      elseif g == 3 or g == 4 then text = text .. quote .. "db" .. quote
      elseif g == 5 then text = text .. quote .. "edge" .. quote
      else text = text .. quote .. "cache" .. quote end
    end
    text = text .. "]"
  end
  if next_random(25) == 0 then
    text = text .. ", " .. quote .. "colour" .. quote .. ": " .. quote .. "blue" .. quote
  end
  return text .. "}"
end

local function make_config(round)
  local text = "{" .. quote .. "name" .. quote .. ": " .. quote .. string.format("service-%d", round % 97) .. quote
  if next_random(10) > 0 then
    text = text .. ", " .. quote .. "version" .. quote .. ": " .. string.format("%d", 1 + next_random(5))
  end
  text = text .. ", " .. quote .. "ratio" .. quote .. ": " .. string.format("%.3f", next_random(1100) / 1000.0)
  if next_random(2) == 0 then
    text = text .. ", " .. quote .. "debug" .. quote .. ": true"
  else
    text = text .. ", " .. quote .. "debug" .. quote .. ": false"
  end
  text = text .. ", " .. quote .. "servers" .. quote .. ": ["
  local servers = 3 + next_random(6)
  for i = 0, servers - 1 do
    if i > 0 then text = text .. ", " end
    text = text .. make_server(i)
  end
  text = text .. "], " .. quote .. "limits" .. quote .. ": {" .. quote .. "cpu" .. quote .. ": "
  text = text .. string.format("%.1f", next_random(700) / 10.0) .. ", " .. quote .. "memory" .. quote .. ": "
  text = text .. string.format("%d", 32 * (1 + next_random(2200))) .. "}}"
  return text
end

rule("$", KIND_OBJECT, 0.0, 0.0, "")
rule("name", KIND_TEXT, 0.0, 0.0, "")
rule("version", KIND_INT, 1.0, 4.0, "")
rule("ratio", KIND_FLOAT, 0.0, 1.0, "")
rule("debug", KIND_BOOL, 0.0, 0.0, "")
rule("servers", KIND_LIST, 0.0, 0.0, "")
rule("servers[]", KIND_OBJECT, 0.0, 0.0, "")
rule("servers[].host", KIND_TEXT, 0.0, 0.0, "")
rule("servers[].port", KIND_INT, 1.0, 65535.0, "")
rule("servers[].weight", KIND_FLOAT, 0.0, 10.0, "")
rule("servers[].tags", KIND_LIST, 0.0, 0.0, "")
rule("servers[].tags[]", KIND_TEXT, 0.0, 0.0, "|web|db|cache|edge|")
rule("limits", KIND_OBJECT, 0.0, 0.0, "")
rule("limits.cpu", KIND_FLOAT, 0.1, 64.0, "")
rule("limits.memory", KIND_INT, 64.0, 65536.0, "")
schema_needs["$"] = "|name|version|servers|limits|"
schema_needs["servers[]"] = "|host|port|weight|"
schema_needs["limits"] = "|cpu|memory|"
local length = 0
local round = 0
while round < 3000 do
  src = make_config(round)
  src_len = #src
  length = length + src_len
  pos = 0
  parse_value("$")
  round = round + 1
end
local hash = 0
for i = 0, fault_count - 1 do
  hash = (hash * 7 + faults[fault_names[i]] * (i + 1)) & 0xFFFFFF
end
print(src)
print(string.format("%d %d %d %d %d %s=%d", round, values, length, fault_count, hash, fault_names[0], faults[fault_names[0]]))
