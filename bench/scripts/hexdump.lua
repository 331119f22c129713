-- A hex dump and its reader: each round makes a block of 256 to 1,023
-- bytes, runs of words ("header", "value") between runs of drawn bytes, in
-- a list; writes it as dump lines of 16 bytes ("0000001F  48 65 ...
-- |He..|"), the offset and bytes by string.format, the printable column
-- built by appends; takes a CRC-32 (a table made once) of the block and of
-- every line; then reads the lines back, the hex digits by their codes,
-- into a second list and counts the bytes that came back wrong.
local data, again, lines, crc_table = {}, {}, {}, {}
local line_count = 0
local seed = 4096
local words = { [0] = "header", "value", "length", "Cadrel", "0x7F", "end.", "{data}", "~tilde" }

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function make_crc_table()
  for n = 0, 255 do
    local c = n
    for k = 1, 8 do
      if c & 1 ~= 0 then
        c = 0xEDB88320 ~ (c >> 1)
      else
        c = c >> 1
      end
    end
    crc_table[n] = c
  end
end

local function crc_of_block(size)
  local c = 0xFFFFFFFF
  for i = 0, size - 1 do
    c = crc_table[(c ~ data[i]) & 0xFF] ~ (c >> 8)
  end
  return c ~ 0xFFFFFFFF
end

local function crc_of_text(c, text)
  for i = 1, #text do
    c = crc_table[(c ~ text:byte(i)) & 0xFF] ~ (c >> 8)
  end
  return c
end

local function fill_block()
  local size = 256 + next_random(768)
  local at = 0
  while at < size do
    if next_random(3) == 0 then
      local n = 1 + next_random(12)
      local i = 0
      while i < n and at < size do
        data[at] = next_random(256)
        at = at + 1
        i = i + 1
      end
    else
      local w = words[next_random(8)]
      for i = 1, #w do
        if at >= size then break end
        data[at] = w:byte(i)
        at = at + 1
      end
      if at < size then
        data[at] = 32
        at = at + 1
      end
    end
  end
  return size
end

local function write_dump(size)
  line_count = 0
  for at = 0, size - 1, 16 do
    local line = string.format("%08X ", at)
    local shown = ""
    for i = 0, 15 do
      if i == 8 then line = line .. " " end
      if at + i >= size then
        line = line .. "   "
      else
        local b = data[at + i]
        line = line .. string.format(" %02X", b)
        if b >= 32 and b < 127 then
          shown = shown .. string.format("%c", b)
        else
          shown = shown .. "."
        end
      end
    end
    lines[line_count] = line .. "  |" .. shown .. "|"
    line_count = line_count + 1
  end
end

local function hex_value(c)
  if c >= 65 and c <= 70 then return c - 65 + 10 end
  if c >= 97 and c <= 102 then return c - 97 + 10 end
  if c >= 48 and c <= 57 then return c - 48 end
  return -1
end

local function read_dump()
  local count = 0
  for k = 0, line_count - 1 do
    local line = lines[k]
    local offset = 0
    for i = 1, 8 do
      offset = offset * 16 + hex_value(line:byte(i))
    end
    local pos = 9
    for i = 0, 15 do
      if i == 8 then pos = pos + 1 end
      local d = hex_value(line:byte(pos + 2))
      if d < 0 then break end
      again[offset + i] = d * 16 + hex_value(line:byte(pos + 3))
      count = count + 1
      pos = pos + 3
    end
  end
  return count
end

make_crc_table()
local wrong, total, sum = 0, 0, 0
local text_crc = 0xFFFFFFFF
local round = 0
while round < 600 do
  local size = fill_block()
  local block_crc = crc_of_block(size)
  write_dump(size)
  for i = 0, line_count - 1 do
    text_crc = crc_of_text(text_crc, lines[i])
  end
  local read = read_dump()
  total = total + read
  for i = 0, size - 1 do
    if again[i] ~= data[i] then wrong = wrong + 1 end
  end
  if read ~= size then wrong = wrong + 1 end
  sum = sum ~ block_crc
  round = round + 1
end
print(lines[line_count - 1])
print(string.format("%d %d %d %08X %08X", round, total, wrong, sum, text_crc ~ 0xFFFFFFFF))
