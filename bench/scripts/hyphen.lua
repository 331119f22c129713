-- Text wrapping with hyphenation: a paragraph's words taken one by one
-- with string.find, lines filled to a width, and a word that does not fit
-- broken at the last place between a vowel and a consonant (two letters
-- kept on each side) that leaves room for the hyphen; the lines' lengths
-- and texts are folded into a check, at widths from 24 to 47.
local byte, sub, find = string.byte, string.sub, string.find

local function is_vowel(c)
  if c == 97 or c == 101 or c == 105 or c == 111 or c == 117 or c == 121 then
    return 1
  end
  return 0
end

local function break_at(word, room)
  local n = #word
  for i = n - 2, 2, -1 do
    if i + 1 <= room then
      if is_vowel(byte(word, i)) == 1 and is_vowel(byte(word, i + 1)) == 0 then
        return i
      end
    end
  end
  return 0
end

local text = "International accounting standards require comprehensive disclosure of "
  .. "extraordinary transactions, contingent liabilities and discontinued operations, "
  .. "together with reconciliations of segment information to consolidated statements "
  .. "and a description of the methodology underlying significant estimates"
local lines, hyphens, check, last = 0, 0, 0, ""
for round = 0, 30000 - 1 do
  local width = 24 + round % 24
  local line = ""
  for w in string.gmatch(text, "%S+") do
    local word = w
    while word ~= "" do
      local n = #line
      if n == 0 then
        if #word <= width then
          line = word
          word = ""
        else
          local cut = break_at(word, width)
          if cut == 0 then
            cut = width
          end
          last = sub(word, 1, cut) .. "-"
          check = (check * 31 + #last) % 1000003
          lines = lines + 1
          hyphens = hyphens + 1
          word = sub(word, cut + 1)
        end
      elseif n + 1 + #word <= width then
        line = line .. " " .. word
        word = ""
      else
        local cut = break_at(word, width - n - 1)
        if cut > 0 then
          line = line .. " " .. sub(word, 1, cut) .. "-"
          word = sub(word, cut + 1)
          hyphens = hyphens + 1
        end
        check = (check * 31 + #line + byte(line, n // 2 + 1)) % 1000003
        last = line
        lines = lines + 1
        line = ""
      end
    end
  end
  if line ~= "" then
    check = (check * 31 + #line) % 1000003
    last = line
    lines = lines + 1
  end
end
print(string.format("%d %d %d %s", lines, hyphens, check, last))
