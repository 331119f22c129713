-- Markdown to HTML with nested lists: each round writes a document of 40
-- blocks (headings, paragraphs over several lines, bulleted and numbered
-- lists nested up to four deep by their indents, items with emphasis,
-- strong text, code, links and characters to escape), then converts it line
-- by line: the open lists are kept on a stack and closed or opened as the
-- indent changes, and each line's inline marks are turned into tags by a
-- pass that copies the plain runs between them whole.
local BLOCKS = 40
local vocabulary, vocab_count = {}, 0
local list_kind, list_depth, in_paragraph = {}, 0, false
local html = ""
local seed = 99

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local special = { [42] = true, [96] = true, [91] = true, [60] = true, [62] = true, [38] = true }

local function inline_text(s)
  local out = ""
  local n = #s
  local em, strong, code = false, false, false
  local i = 1
  while i <= n do
    local start = i
    while i <= n and not special[s:byte(i)] do i = i + 1 end
    if i > start then out = out .. s:sub(start, i - 1) end
    if i > n then break end
    local c = s:byte(i)
    i = i + 1
    if c == 96 then
      out = out .. (code and "</code>" or "<code>")
      code = not code
    elseif c == 42 then
      if i <= n and s:byte(i) == 42 then
        i = i + 1
        out = out .. (strong and "</strong>" or "<strong>")
        strong = not strong
      else
        out = out .. (em and "</em>" or "<em>")
        em = not em
      end
    elseif c == 91 then
      local close = s:find("](", i, true)
      local finish
      if close then finish = s:find(")", close, true) end
      if not finish then
        out = out .. "["
      else
        local label = s:sub(i, close - 1)
        local url = s:sub(close + 2, finish - 1)
        out = out .. "<a href=\"" .. url .. "\">" .. label .. "</a>"
        i = finish + 1
      end
    elseif c == 60 then
      out = out .. "&lt;"
    elseif c == 62 then
      out = out .. "&gt;"
    else
      out = out .. "&amp;"
    end
  end
  return out
end

local function close_paragraph()
  if in_paragraph then
    html = html .. "</p>\n"
    in_paragraph = false
  end
end

local function close_list()
  list_depth = list_depth - 1
  if list_kind[list_depth] == 1 then
    html = html .. "</li>\n</ol>\n"
  else
    html = html .. "</li>\n</ul>\n"
  end
end

local function list_item(depth, kind, text)
  close_paragraph()
  while list_depth > depth + 1 do close_list() end
  if list_depth == depth + 1 then
    if list_kind[depth] ~= kind then
      close_list()
    else
      html = html .. "</li>\n"
    end
  end
  while list_depth < depth + 1 do
    html = html .. (kind == 1 and "<ol>\n" or "<ul>\n")
    list_kind[list_depth] = kind
    list_depth = list_depth + 1
  end
  html = html .. "<li>" .. inline_text(text)
end

local function convert_line(line)
  local n = #line
  local indent = 0
  while indent < n and line:byte(indent + 1) == 32 do indent = indent + 1 end
  if indent == n then
    close_paragraph()
    while list_depth > 0 do close_list() end
    return
  end
  local rest = line:sub(indent + 1)
  local c = rest:byte(1)
  if c == 35 then
    close_paragraph()
    while list_depth > 0 do close_list() end
    local level = 0
    while rest:byte(level + 1) == 35 do level = level + 1 end
    html = html .. string.format("<h%d>", level) .. inline_text(rest:sub(level + 2))
    html = html .. string.format("</h%d>\n", level)
    return
  end
  if (c == 45 or c == 43) and rest:byte(2) == 32 then
    list_item(indent // 2, 0, rest:sub(3))
    return
  end
  if c >= 48 and c <= 57 then
    local at = rest:find(". ", 1, true)
    if at and at > 1 and at < 5 then
      list_item(indent // 2, 1, rest:sub(at + 2))
      return
    end
  end
  if list_depth > 0 and indent > 0 then
    html = html .. " " .. inline_text(rest)
    return
  end
  while list_depth > 0 do close_list() end
  if in_paragraph then
    html = html .. "\n"
  else
    html = html .. "<p>"
    in_paragraph = true
  end
  html = html .. inline_text(rest)
end

local function make_words(count)
  local text = vocabulary[next_random(vocab_count)]
  for i = 1, count - 1 do
    local w = vocabulary[next_random(vocab_count)]
    local mark = next_random(16)
    if mark == 0 then
      w = "*" .. w .. "*"
    elseif mark == 1 then
      w = "**" .. w .. "**"
    elseif mark == 2 then
      w = "`" .. w .. "`"
    elseif mark == 3 then
      w = "[" .. w .. "](http://example.org/" .. w .. ")"
    elseif mark == 4 then
      w = w .. " & <" .. w .. ">"
    end
    text = text .. " " .. w
  end
  return text
end

local function make_document()
  local doc = ""
  for b = 1, BLOCKS do
    local kind = next_random(10)
    if kind == 0 then
      doc = doc .. "## " .. make_words(3) .. "\n\n"
    elseif kind < 4 then
      local lines = 1 + next_random(3)
      for k = 1, lines do
        doc = doc .. make_words(6 + next_random(6)) .. "\n"
      end
      doc = doc .. "\n"
    else
      local items = 3 + next_random(6)
      local depth = 0
      for k = 0, items - 1 do
        local pad = string.rep("  ", depth)
        if next_random(3) == 0 then
          doc = doc .. pad .. string.format("%d. ", k + 1) .. make_words(3 + next_random(4)) .. "\n"
        else
          doc = doc .. pad .. "- " .. make_words(3 + next_random(4)) .. "\n"
        end
        if next_random(5) == 0 then
          doc = doc .. pad .. "  " .. make_words(4) .. "\n"
        end
        local next_depth = depth + next_random(3) - 1
        if next_depth < 0 then next_depth = 0 end
        if next_depth > 3 then next_depth = 3 end
        depth = next_depth
      end
      doc = doc .. "\n"
    end
  end
  return doc
end

local list = "the report shows that our quarterly sales rose while costs fell "
list = list .. "and every office met its target except two which need review "
list = list .. "please send notes before friday so we can plan next steps "
for w in list:gmatch("(%S+) ") do
  vocabulary[vocab_count] = w
  vocab_count = vocab_count + 1
end
local items, length, lines = 0, 0, 0
local round = 0
while round < 200 do
  local doc = make_document()
  html = ""
  list_depth = 0
  in_paragraph = false
  for line in doc:gmatch("(.-)\n") do
    convert_line(line)
    lines = lines + 1
  end
  close_paragraph()
  while list_depth > 0 do close_list() end
  length = length + #html
  local at = html:find("<li>", 1, true)
  while at do
    items = items + 1
    at = html:find("<li>", at + 4, true)
  end
  round = round + 1
end
local tail = html:sub(#html - 59):gsub("\n", "|")
print(string.format("%d %d %d %d %s", round, lines, items, length, tail))
