-- wrk's script for bench/server: every request sends the next replay file
-- (each file once in all) to POST /v1/scores, and the answers are counted by
-- status. Arguments: a file listing the replay files, and wrk's thread count.
local files = {}
local next_file = 1
statuses = {}  -- global: done() reads it from each thread
local threads = {}

function setup(thread)
  thread:set("index", #threads)
  table.insert(threads, thread)
end

function init(args)
  local list = io.open(args[1])
  local count = tonumber(args[2])
  local place = 0
  for path in list:lines() do
    if place % count == index then
      local file = io.open(path, "rb")
      table.insert(files, file:read("*a"))
      file:close()
    end
    place = place + 1
  end
  list:close()
end

function request()
  local body = files[next_file]
  if body == nil then
    -- Every file of this thread sent: ask for the board instead, which the
    -- count of 201s leaves out.
    return wrk.format("GET", "/v1/boards/block?limit=1")
  end
  local name = string.format("p%d-%d", index, next_file % 5000)
  next_file = next_file + 1
  return wrk.format("POST", "/v1/scores?name=" .. name, {["Content-Type"] = "application/octet-stream"}, body)
end

function response(status)
  statuses[status] = (statuses[status] or 0) + 1
end

function done(summary, latency, requests)
  local totals = {}
  for _, thread in ipairs(threads) do
    for code, count in pairs(thread:get("statuses")) do
      totals[code] = (totals[code] or 0) + count
    end
  end
  local line = "statuses:"
  for code, count in pairs(totals) do
    line = line .. " " .. code .. "=" .. count
  end
  print(line)
end
