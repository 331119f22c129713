-- A Markdown-like table laid out as a formatter would: the source lines
-- ("|  Item | Qty|Price  |...", spaced unevenly, a bar inside a cell written
-- "\|") are cut at their bars into a table of rows with the cells' padding
-- trimmed, each column's alignment read from the rule line (":---" left,
-- "---:" right, ":---:" centred), an amount column and a total row worked
-- out from the quantities and prices, and the table written again with
-- every column padded to its widest cell.
local BODY, COLS, ROWS = 24, 6, 27
local source = {}
local cells = {}
for r = 0, ROWS - 1 do
  cells[r] = {}
end
local widths, align = {}, {}
local spaces, dashes
local parts, notes = {}, {}
local seed = 0

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function gap()
  return string.sub(spaces, 1, next_random(3))
end

local function source_line(a, b, c, d, e)
  return "|" .. gap() .. a .. gap() .. "|" .. gap() .. b .. gap() .. "|" .. gap() .. c .. gap() .. "|" .. gap() ..
    d .. gap() .. "|" .. gap() .. e .. gap() .. "|"
end

local function make_source()
  source[0] = source_line("Item", "Qty", "Price", "SKU", "Note")
  source[1] = "|:---|---:|---:|:---:|---|"
  for r = 2, BODY + 1 do
    local item = parts[next_random(8)]
    item = item .. parts[next_random(8)]
    if next_random(3) == 0 then
      item = item .. " " .. parts[next_random(8)]
    end
    local q = 1 + next_random(250)
    local qty = string.format("%d", q)
    local price = string.format("%d.%02d", next_random(500), next_random(100))
    local sku = string.format("%c%c-%04d", 65 + next_random(26), 65 + next_random(26), next_random(10000))
    source[r] = source_line(item, qty, price, sku, notes[next_random(6)])
  end
end

local function trim(s)
  return (string.gsub(s, "^%s*(.-)%s*$", "%1"))
end

-- Cuts a line at its bars into the row's cells; "\|" is a bar in a cell
-- and stays escaped.
local function parse_line(line, row)
  local n = #line
  local col = 0
  local start = 1
  local i = 1
  local out = cells[row]
  while i < n do
    local c = string.byte(line, i + 1)
    if c == 92 then
      i = i + 1
    elseif c == 124 then
      out[col] = trim(string.sub(line, start + 1, i))
      col = col + 1
      start = i + 1
    end
    i = i + 1
  end
end

local function alignment_of(rule)
  local n = #rule
  if string.byte(rule, n) == 58 then
    if string.byte(rule, 1) == 58 then
      return 2
    end
    return 1
  end
  return 0
end

local function pad(text, width, how)
  local spare = width - #text
  if how == 1 then
    return string.sub(spaces, 1, spare) .. text
  elseif how == 2 then
    local left = spare // 2
    return string.sub(spaces, 1, left) .. text .. string.sub(spaces, 1, spare - left)
  end
  return text .. string.sub(spaces, 1, spare)
end

local function rule_cell(col)
  local a = align[col]
  if a == 1 then
    return string.sub(dashes, 1, widths[col] - 1) .. ":"
  elseif a == 2 then
    return ":" .. string.sub(dashes, 1, widths[col] - 2) .. ":"
  end
  return ":" .. string.sub(dashes, 1, widths[col] - 1)
end

local function format_table()
  for r = 0, BODY + 1 do
    parse_line(source[r], r)
  end
  cells[0][5] = "Amount"
  cells[1][5] = "---:"
  for col = 0, COLS - 1 do
    align[col] = alignment_of(cells[1][col])
    widths[col] = 3
  end
  local total_qty, total = 0, 0.0
  for r = 2, BODY + 1 do
    local qty = math.tointeger(tonumber(cells[r][1]))
    local amount = qty * tonumber(cells[r][2])
    cells[r][5] = string.format("%.2f", amount)
    total_qty = total_qty + qty
    total = total + amount
  end
  local last = cells[BODY + 2]
  last[0] = "**Total**"
  last[1] = string.format("%d", total_qty)
  last[2], last[3], last[4] = "", "", ""
  last[5] = string.format("%.2f", total)
  for r = 0, BODY + 2 do
    if r ~= 1 then
      for col = 0, COLS - 1 do
        local len = #cells[r][col]
        if len > widths[col] then
          widths[col] = len
        end
      end
    end
  end
  local out = ""
  for r = 0, BODY + 2 do
    local line = "|"
    for col = 0, COLS - 1 do
      if r == 1 then
        line = line .. " " .. rule_cell(col) .. " |"
      else
        line = line .. " " .. pad(cells[r][col], widths[col], align[col]) .. " |"
      end
    end
    out = out .. line .. "\n"
  end
  return out
end

spaces = string.rep(" ", 60)
dashes = string.rep("-", 60)
parts = { [0] = "bolt", "nut", "gear", "cam", "spring", "axle", "pin", "hub" }
notes = { [0] = "", "in stock", "red \\| blue", "back-ordered", "ships in 3 days", "see \\| note" }
seed = 1234
local size, width = 0, 0
local tbl
for round = 0, 3000 - 1 do
  make_source()
  tbl = format_table()
  size = size + #tbl
  width = width + widths[0] + widths[4]
end
print(string.format("%s%d %d", string.sub(tbl, #tbl - 149), size, width))
