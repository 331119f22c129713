-- A layout counter updated from five small functions: words of varying
-- widths placed on lines, lines broken at a width, pages at a height, the
-- widest line noted (the twin of layout_void.cx and layout_int.cx).
local x, y, lines, widest, pages = 0, 0, 0, 0, 0

local function advance(w)
  x = x + w
end

local function note_width()
  if x > widest then
    widest = x
  end
end

local function new_line()
  x = 0
  y = y + 12
  lines = lines + 1
end

local function check_page()
  if y > 700 then
    y = 0
    pages = pages + 1
  end
end

local function place(w)
  advance(w)
  note_width()
  if x > 400 then
    new_line()
    check_page()
  end
end

for i = 0, 3000000 - 1 do
  place(i % 37 + 3)
end
print(string.format("%d %d %d %d %d", x, y, lines, widest, pages))
