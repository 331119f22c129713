-- Shifts a paragraph's letters by a Caesar key, run-length encodes the
-- result as count-and-character pairs, decodes it back, then shifts it back
-- and checks that both round trips give the texts again; written as a new
-- user would (the twin of rotrle.cx: appends with .., characters by
-- string.byte and string.sub).
local function shift(text, key)
  local lower = "abcdefghijklmnopqrstuvwxyz"
  local upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
  local out = ""
  for i = 1, #text do
    local c = string.byte(text, i)
    if c >= 97 and c <= 122 then
      local j = (c - 97 + key) % 26 + 1
      out = out .. string.sub(lower, j, j)
    elseif c >= 65 and c <= 90 then
      local j = (c - 65 + key) % 26 + 1
      out = out .. string.sub(upper, j, j)
    else
      out = out .. string.sub(text, i, i)
    end
  end
  return out
end

local function encode(text)
  local out = ""
  local n = #text
  local i = 1
  while i <= n do
    local run = 1
    while i + run <= n and string.byte(text, i + run) == string.byte(text, i) do
      run = run + 1
    end
    out = out .. string.format("%d", run) .. string.sub(text, i, i)
    i = i + run
  end
  return out
end

local function decode(text)
  local out = ""
  local n = #text
  local i = 1
  while i <= n do
    local count = 0
    while string.byte(text, i) >= 48 and string.byte(text, i) <= 57 do
      count = count * 10 + string.byte(text, i) - 48
      i = i + 1
    end
    local ch = string.sub(text, i, i)
    for k = 1, count do
      out = out .. ch
    end
    i = i + 1
  end
  return out
end

local para = "Hmmm, the committee agreed: sooo many balloons, all too small!!! "
  .. "Bookkeepers keep a thousand ledgers... Zzz, said the sleepy aardvark at noon."
local good, packedsize, check = 0, 0, 0
local packed
for round = 0, 1500 - 1 do
  local key = round % 25 + 1
  local secret = shift(para, key)
  packed = encode(secret)
  local unpacked = decode(packed)
  local back = shift(unpacked, 26 - key)
  if back == para and unpacked == secret then
    good = good + 1
  end
  packedsize = packedsize + #packed
end
for i = 1, #packed do
  check = (check * 31 + string.byte(packed, i)) % 1000003
end
print(string.format("%d %d %d", good, packedsize, check))
