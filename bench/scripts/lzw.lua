-- Texts packed by LZW and unpacked again: each round writes a text of 150
-- words drawn from a small vocabulary (joined by underscores, since a key
-- takes no spaces), packs it with a dictionary of the strings met so far
-- (keyed by the string, made fresh at each text; single characters are
-- their own codes), then unpacks the codes by a table of entries rebuilt as
-- it reads, and checks the two texts agree. The codes are counted and hashed.
local MAXCODE, WORDS = 4096, 16
local code_of, entry, codes = {}, {}, {}
local words = { [0] = "the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog",
  "and", "then", "runs", "away", "from", "there", "quickly", "again" }
local seed = 4242

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function make_text(count)
  local parts = {}
  for i = 0, count - 1 do
    local k = next_random(WORDS)
    parts[#parts + 1] = words[k]
    if i % 9 == 8 then parts[#parts + 1] = "._" else parts[#parts + 1] = "_" end
  end
  return table.concat(parts)
end

local function code_for(w)
  if #w == 1 then return w:byte(1) end
  return code_of[w]
end

local function pack(text)
  code_of = {}
  local next_code, count = 256, 0
  local n = #text
  local w = text:sub(1, 1)
  for i = 2, n do
    local ch = text:sub(i, i)
    local wc = w .. ch
    if code_of[wc] ~= nil then
      w = wc
    else
      codes[count] = code_for(w)
      count = count + 1
      if next_code < MAXCODE then
        code_of[wc] = next_code
        next_code = next_code + 1
      end
      w = ch
    end
  end
  codes[count] = code_for(w)
  return count + 1
end

local function unpack(count)
  local next_code = 256
  local w = string.char(codes[0])
  local parts = { w }
  for i = 1, count - 1 do
    local k = codes[i]
    local piece
    if k < 256 then
      piece = string.char(k)
    elseif k < next_code then
      piece = entry[k]
    else
      piece = w .. w:sub(1, 1)
    end
    parts[#parts + 1] = piece
    if next_code < MAXCODE then
      entry[next_code] = w .. piece:sub(1, 1)
      next_code = next_code + 1
    end
    w = piece
  end
  return table.concat(parts)
end

local total, bad, hash, longest = 0, 0, 0, 0
local round = 0
while round < 800 do
  local text = make_text(150)
  local count = pack(text)
  total = total + count
  for i = 0, count - 1 do
    hash = (hash * 31 + codes[i]) & 0xFFFFFF
  end
  local back = unpack(count)
  if back ~= text then bad = bad + 1 end
  if #text > longest then longest = #text end
  round = round + 1
end
print(string.format("%d %d %d %d %d", round, total, bad, hash, longest))
