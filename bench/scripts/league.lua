-- A football league over many seasons: twenty clubs with names play each
-- other home and away, the goals drawn from their strengths (float ratings
-- that move after every match, the winner taking points from the loser).
-- Each result is written as a line of text ("Ashford Albion|2|1|Kelby
-- Rovers") and the table is kept from those lines alone, clubs found by
-- name. The table is sorted by points, goal difference, goals scored and
-- then name; its top club wins the title, the ratings are brought back to
-- a mean of 1500 and the bottom three drop out, replaced by new clubs at
-- that mean.
local TEAMS = 20
local team_name, team_of, rating = {}, {}, {}
local points, scored, conceded, played, order = {}, {}, {}, {}, {}
local titles, title_names = {}, {}
local towns = { [0] = "Ashford", "Kelby", "Marlow", "Dunmore", "Fenwick", "Oakham", "Rydal", "Stanway",
  "Thorpe", "Wexley", "Brant", "Colby" }
local kinds = { [0] = "Albion", "Rovers", "United", "Athletic", "Town", "Wanderers", "City", "Rangers" }
local seed, fresh = 0, 0
local draws, home_wins, away_wins, goals = 0, 0, 0, 0

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function new_name()
  local name = towns[fresh % 12] .. " " .. kinds[(fresh // 12) % 8]
  if fresh >= 96 then
    name = name .. string.format(" %d", fresh // 96 + 1)
  end
  fresh = fresh + 1
  return name
end

-- Goals from six chances, each taken with a chance that grows with the
-- side's lead in rating.
local function goals_for(lead, home)
  local chance = 0.22 + lead / 4000.0
  if home then chance = chance + 0.03 end
  if chance < 0.05 then chance = 0.05 end
  local n = 0
  for k = 0, 5 do
    if next_random(1000) < chance * 1000.0 then n = n + 1 end
  end
  return n
end

local function play(h, a)
  local lead = rating[h] - rating[a]
  local gh = goals_for(lead, true)
  local ga = goals_for(-lead, false)
  return team_name[h] .. "|" .. string.format("%d|%d|", gh, ga) .. team_name[a]
end

local function record(line)
  local bar1 = line:find("|", 1, true)
  local bar2 = line:find("|", bar1 + 1, true)
  local bar3 = line:find("|", bar2 + 1, true)
  local home = line:sub(1, bar1 - 1)
  local away = line:sub(bar3 + 1)
  local gh = tonumber(line:sub(bar1 + 1, bar2 - 1))
  local ga = tonumber(line:sub(bar2 + 1, bar3 - 1))
  local h, a = team_of[home], team_of[away]
  played[h] = played[h] + 1
  played[a] = played[a] + 1
  scored[h] = scored[h] + gh
  conceded[h] = conceded[h] + ga
  scored[a] = scored[a] + ga
  conceded[a] = conceded[a] + gh
  goals = goals + gh + ga
  local result
  if gh > ga then
    points[h] = points[h] + 3
    result = 1.0
    home_wins = home_wins + 1
  elseif gh < ga then
    points[a] = points[a] + 3
    result = 0.0
    away_wins = away_wins + 1
  else
    points[h] = points[h] + 1
    points[a] = points[a] + 1
    result = 0.5
    draws = draws + 1
  end
  local expect = 0.5 + (rating[h] - rating[a]) / 1600.0
  if expect > 0.95 then
    expect = 0.95
  elseif expect < 0.05 then
    expect = 0.05
  end
  rating[h] = rating[h] + 24.0 * (result - expect)
  rating[a] = rating[a] - 24.0 * (result - expect)
end

-- Whether club x stands above club y in the table.
local function above(x, y)
  if points[x] ~= points[y] then return points[x] > points[y] end
  local dx, dy = scored[x] - conceded[x], scored[y] - conceded[y]
  if dx ~= dy then return dx > dy end
  if scored[x] ~= scored[y] then return scored[x] > scored[y] end
  return team_name[x] < team_name[y]
end

local function sort_table()
  for i = 0, TEAMS - 1 do order[i] = i end
  for i = 1, TEAMS - 1 do
    local t = order[i]
    local j = i - 1
    while j >= 0 do
      if not above(t, order[j]) then break end
      order[j + 1] = order[j]
      j = j - 1
    end
    order[j + 1] = t
  end
end

local function bring_in(slot)
  local name = new_name()
  team_name[slot] = name
  team_of[name] = slot
  titles[name] = 0
  title_names[#title_names + 1] = name
  rating[slot] = 1500.0
end

seed = 1966
for i = 0, TEAMS - 1 do
  bring_in(i)
  rating[i] = 1400.0 + 10.0 * i
end
local line
for season = 0, 1200 - 1 do
  for i = 0, TEAMS - 1 do
    points[i], scored[i], conceded[i], played[i] = 0, 0, 0, 0
  end
  for h = 0, TEAMS - 1 do
    for a = 0, TEAMS - 1 do
      if h ~= a then
        line = play(h, a)
        record(line)
      end
    end
  end
  sort_table()
  local mean = 0.0
  for i = 0, TEAMS - 1 do mean = mean + rating[i] end
  mean = mean / TEAMS - 1500.0
  for i = 0, TEAMS - 1 do rating[i] = rating[i] - mean end
  local champion = team_name[order[0]]
  titles[champion] = titles[champion] + 1
  for i = TEAMS - 3, TEAMS - 1 do
    local t = order[i]
    team_of[team_name[t]] = -1
    bring_in(t)
  end
end
local most, best = 0, ""
for _, name in ipairs(title_names) do
  if titles[name] > most then
    most = titles[name]
    best = name
  end
end
print(string.format("%s %d %d %d %d %d %s %.4f %d", best, most, fresh, home_wins, away_wins, draws,
  line, rating[order[0]], goals))
