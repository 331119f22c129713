-- A text diff of two versions of a file: each round writes 70 lines of code
-- from templates, then a second version with lines deleted, inserted and
-- changed. The longest common subsequence of lines is found by a table over
-- both versions (lines compared as texts), and walked back into an edit
-- script; the edits are grouped into hunks with two lines of context, each
-- with its "@@ -a,b +c,d @@" header, and the diff is written as one text.
local LINES = 70
local old_lines, new_lines = {}, {}
local old_count, new_count = 0, 0
local table_ = {}
for i = 0, 70 do table_[i] = {} end
local edit_kind, edit_old, edit_new, edit_count = {}, {}, {}, 0
local names = { [0] = "count", "total", "width", "height", "left", "right",
  "index", "limit", "page", "line", "offset", "size" }
local seed = 31337

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function make_line()
  local a = names[next_random(12)]
  local b = names[next_random(12)]
  local kind = next_random(6)
  if kind == 0 then
    return "  " .. a .. " = " .. b .. " + " .. string.format("%d", next_random(10)) .. ";"
  elseif kind == 1 then
    return "  if (" .. a .. " > " .. b .. ") {"
  elseif kind == 2 then
    return "  }"
  elseif kind == 3 then
    return "  " .. a .. "++;"
  elseif kind == 4 then
    return "  printf(\"%d\\n\", " .. a .. ");"
  end
  return ""
end

local function make_versions()
  old_count = LINES
  for i = 0, LINES - 1 do old_lines[i] = make_line() end
  new_count = 0
  for i = 0, LINES - 1 do
    local choice = next_random(20)
    if choice == 1 then
      new_lines[new_count] = make_line()
      new_count = new_count + 1
    elseif choice ~= 0 then
      if choice == 2 then
        new_lines[new_count] = make_line()
        new_count = new_count + 1
      end
      new_lines[new_count] = old_lines[i]
      new_count = new_count + 1
    end
  end
end

local function fill_table()
  for i = old_count, 0, -1 do
    local row, below = table_[i], table_[i + 1]
    for j = new_count, 0, -1 do
      if i == old_count or j == new_count then
        row[j] = 0
      elseif old_lines[i] == new_lines[j] then
        row[j] = below[j + 1] + 1
      else
        local up, left = below[j], row[j + 1]
        if up >= left then row[j] = up else row[j] = left end
      end
    end
  end
end

local function add_edit(kind, i, j)
  edit_kind[edit_count] = kind
  edit_old[edit_count] = i
  edit_new[edit_count] = j
  edit_count = edit_count + 1
end

local function walk_edits()
  local i, j = 0, 0
  edit_count = 0
  while i < old_count or j < new_count do
    if i < old_count and j < new_count and old_lines[i] == new_lines[j] then
      add_edit(0, i, j)
      i = i + 1
      j = j + 1
    elseif j >= new_count then
      add_edit(1, i, j)
      i = i + 1
    elseif i < old_count and table_[i + 1][j] >= table_[i][j + 1] then
      add_edit(1, i, j)
      i = i + 1
    else
      add_edit(2, i, j)
      j = j + 1
    end
  end
end

local function write_hunks()
  local out = ""
  local e = 0
  while e < edit_count do
    if edit_kind[e] == 0 then
      e = e + 1
    else
      local first = e - 2
      if first < 0 then first = 0 end
      local last_change = e
      local k = e
      while k < edit_count and k - last_change <= 4 do
        if edit_kind[k] ~= 0 then last_change = k end
        k = k + 1
      end
      local stop = last_change + 3
      if stop > edit_count then stop = edit_count end
      local body = ""
      local old_n, new_n = 0, 0
      for k = first, stop - 1 do
        local kind = edit_kind[k]
        if kind == 0 then
          body = body .. " " .. old_lines[edit_old[k]] .. "\n"
          old_n = old_n + 1
          new_n = new_n + 1
        elseif kind == 1 then
          body = body .. "-" .. old_lines[edit_old[k]] .. "\n"
          old_n = old_n + 1
        else
          body = body .. "+" .. new_lines[edit_new[k]] .. "\n"
          new_n = new_n + 1
        end
      end
      out = out .. string.format("@@ -%d,%d +%d,%d @@\n", edit_old[first] + 1, old_n, edit_new[first] + 1, new_n)
      out = out .. body
      e = stop
    end
  end
  return out
end

local hunks, added, removed, same, hash, header = 0, 0, 0, 0, 0, ""
local round = 0
while round < 1200 do
  make_versions()
  fill_table()
  same = same + table_[0][0]
  walk_edits()
  for k = 0, edit_count - 1 do
    if edit_kind[k] == 1 then removed = removed + 1 end
    if edit_kind[k] == 2 then added = added + 1 end
  end
  local diff = write_hunks()
  local at = diff:find("@@ ", 1, true)
  while at do
    hunks = hunks + 1
    header = diff:sub(at, diff:find("\n", at, true) - 1)
    at = diff:find("@@ ", at + 3, true)
  end
  hash = (hash * 31 + #diff) & 0xFFFFFFFF
  round = round + 1
end
print(string.format("%d %d %d %d %d %08X %s", round, same, removed, added, hunks, hash, header))
