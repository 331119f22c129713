-- Globals updated from several functions: a page layout that keeps its
-- line, page, word and width counts in variables of the whole chunk while
-- words are set one after another.
local page_no, line_no, width, widest, words = 0, 0, 0, 0, 0
local last_word = ""

local function new_page()
  page_no = page_no + 1
  line_no = 0
  return page_no
end

local function new_line()
  line_no = line_no + 1
  if line_no >= 50 then
    new_page()
  end
  width = 0
  return line_no
end

local function add_word(w)
  local n = #w
  if width + n > 60 then
    new_line()
  end
  width = width + n + 1
  if width > widest then
    widest = width
  end
  words = words + 1
  last_word = w
  return width
end

local text = {"The", "quarterly", "figures", "are", "shown", "in", "the", "appendix."}
page_no = 1
for i = 0, 4000000 - 1 do
  add_word(text[i % 8 + 1])
end
print(string.format("%d %d %d %d %d %s", page_no, line_no, width, widest, words, last_word))
