-- wrk script: POSTs distinct signed world-best submissions, read from the
-- file named by $TARGETS (one request target a line), each thread taking
-- every n-th line from its own offset.
local targets = {}
local counter = 0
local threads = {}

function setup(thread)
  thread:set("id", counter)
  counter = counter + 1
  table.insert(threads, thread)
end

function init(args)
  for line in io.lines(os.getenv("TARGETS")) do
    targets[#targets + 1] = line
  end
  index = id + 1
  step = tonumber(os.getenv("THREADS") or "4")
  wrk.method = "POST"
  wrk.body = ""
  wrk.headers["Content-Length"] = "0"
end

function request()
  local t = targets[index]
  index = index + step
  if index > #targets then index = id + 1 end
  return wrk.format(nil, t)
end
