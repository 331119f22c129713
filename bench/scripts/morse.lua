-- Morse code both ways: sentences drawn from a list of syllables are sent
-- as dots and dashes (a space between letters, " / " between words), then
-- read back by cutting the signal at its spaces and finding each symbol in
-- a table. Every sentence must come back as it went; the dots, the dashes
-- and the length of the signal in time units (a dot 1, a dash 3, the gaps
-- 1, 3 and 7) are counted, and the texts read back are hashed.
local symbols = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
local code = { [0] = ".-", "-...", "-.-.", "-..", ".", "..-.", "--.", "....", "..", ".---", "-.-", ".-..",
  "--", "-.", "---", ".--.", "--.-", ".-.", "...", "-", "..-", "...-", ".--", "-..-", "-.--", "--..",
  "-----", ".----", "..---", "...--", "....-", ".....", "-....", "--...", "---..", "----." }
local letter_of = {}
for i = 0, 35 do letter_of[code[i]] = i end
local syllables = { [0] = "KA", "RO", "MEN", "TI", "SU", "LAN", "DOR", "E", "VI", "QUA", "NO", "BEL",
  "ZE", "HA", "JOX", "PI", "GRU", "WY", "FE", "OS", "CI", "TER", "AL", "UM" }
local seed = 0
local dots, dashes, units = 0, 0, 0
local A, Z, ZERO, SPACE, DOT = string.byte("A"), string.byte("Z"), string.byte("0"), string.byte(" "), string.byte(".")

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function make_sentence(words)
  local text = ""
  for w = 0, words - 1 do
    if w > 0 then text = text .. " " end
    local parts = 1 + next_random(3)
    for s = 1, parts do
      text = text .. syllables[next_random(24)]
    end
    if next_random(5) == 0 then
      text = text .. string.format("%d", next_random(100))
    end
  end
  return text
end

local function symbol_index(c)
  if c >= A and c <= Z then return c - A end
  return c - ZERO + 26
end

local function encode(text)
  local signal = ""
  for i = 1, #text do
    local c = text:byte(i)
    if c == SPACE then
      signal = signal .. "/ "
      units = units + 4
    else
      local sign = code[symbol_index(c)]
      signal = signal .. sign .. " "
      for j = 1, #sign do
        if sign:byte(j) == DOT then
          dots = dots + 1
          units = units + 2
        else
          dashes = dashes + 1
          units = units + 4
        end
      end
      units = units + 2
    end
  end
  return signal
end

local function decode(signal)
  local text = ""
  local start = 1
  for i = 1, #signal do
    if signal:byte(i) == SPACE then
      local sign = signal:sub(start, i - 1)
      start = i + 1
      if sign == "/" then
        text = text .. " "
      else
        local k = letter_of[sign] + 1
        text = text .. symbols:sub(k, k)
      end
    end
  end
  return text
end

seed = 77
local failed, longest, chars, hash = 0, 0, 0, 5381
local text, signal
for round = 0, 25000 - 1 do
  text = make_sentence(4 + next_random(6))
  signal = encode(text)
  local back = decode(signal)
  if back ~= text then failed = failed + 1 end
  if #signal > longest then longest = #signal end
  chars = chars + #back
  for i = 1, #back, 7 do
    hash = (hash * 33 + back:byte(i)) & 0xFFFFFFFF
  end
end
print(text)
print(signal)
print(string.format("%d %d %d %d %d %d %d", failed, chars, longest, dots, dashes, units, hash))
