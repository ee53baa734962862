-- Run by tools/nvim-lsp-check inside a headless Neovim: starts `vorn lsp`
-- through Neovim's own client, opens a source of the project and sends
-- every request Neovim's client knows (vim.lsp.buf and the call
-- hierarchy), as Neovim's functions would send it, then prints what each
-- got. A request the server advertises and then answers "method not found",
-- or leaves unanswered, is a failure (exit code 1).
local vorn, root, file = vim.env.VORN, vim.env.ROOT, vim.env.FILE
local line, character = tonumber(vim.env.LINE), tonumber(vim.env.COL)
local out = {}
local function say(s) table.insert(out, s) end
local failed = false

local id = vim.lsp.start_client({ cmd = { vorn, 'lsp' }, root_dir = root, name = 'vorn' })
vim.cmd('edit ' .. vim.fn.fnameescape(file))
vim.lsp.buf_attach_client(0, id)
local client = vim.lsp.get_client_by_id(id)
if not vim.wait(20000, function() return client.server_capabilities ~= nil and next(client.server_capabilities) ~= nil end, 50) then
  io.stdout:write('no answer to initialize\n')
  vim.cmd('cquit 1')
end
-- The didOpen goes out when the client attaches after initialize.
vim.wait(300)

local uri = vim.uri_from_fname(file)
local doc = { uri = uri }
local pos = { line = line, character = character }
local range = { start = { line = line, character = 0 }, ['end'] = { line = line + 1, character = 0 } }
local fmt = { tabSize = 3, insertSpaces = true }

local function ask(method, params)
  local advertised = client.supports_method(method)
  local response, err = client.request_sync(method, params, 10000, 0)
  local what
  if not response then
    what = 'no answer (' .. tostring(err) .. ')'
    if advertised then failed = true end
  elseif response.err then
    what = 'error ' .. tostring(response.err.code) .. ': ' .. tostring(response.err.message)
    if response.err.code == -32601 and advertised then failed = true end
  else
    local r = response.result
    what = type(r) == 'table' and ('answered, ' .. (vim.tbl_islist(r) and (#r .. ' items') or 'an object')) or ('answered, ' .. tostring(r))
  end
  say(string.format('%-36s %-15s %s', method, advertised and 'advertised' or 'not advertised', what))
  return response and response.result
end

ask('textDocument/hover', { textDocument = doc, position = pos })
ask('textDocument/definition', { textDocument = doc, position = pos })
ask('textDocument/declaration', { textDocument = doc, position = pos })
ask('textDocument/typeDefinition', { textDocument = doc, position = pos })
ask('textDocument/implementation', { textDocument = doc, position = pos })
ask('textDocument/references', { textDocument = doc, position = pos, context = { includeDeclaration = true } })
ask('textDocument/documentHighlight', { textDocument = doc, position = pos })
ask('textDocument/signatureHelp', { textDocument = doc, position = { line = line, character = character + 10 } })
ask('textDocument/completion', { textDocument = doc, position = pos, context = { triggerKind = 1 } })
ask('textDocument/documentSymbol', { textDocument = doc })
ask('workspace/symbol', { query = 'Gre' })
ask('textDocument/codeAction', { textDocument = doc, range = range, context = { diagnostics = {} } })
ask('textDocument/codeLens', { textDocument = doc })
ask('textDocument/formatting', { textDocument = doc, options = fmt })
ask('textDocument/rangeFormatting', { textDocument = doc, range = range, options = fmt })
ask('textDocument/prepareRename', { textDocument = doc, position = pos })
ask('textDocument/rename', { textDocument = doc, position = pos, newName = 'Welcome' })
local items = ask('textDocument/prepareCallHierarchy', { textDocument = doc, position = pos })
if type(items) == 'table' and items[1] then
  ask('callHierarchy/incomingCalls', { item = items[1] })
  ask('callHierarchy/outgoingCalls', { item = items[1] })
end
-- Beyond Neovim 0.7's own functions, what newer editors ask of a file.
ask('textDocument/foldingRange', { textDocument = doc })
ask('textDocument/selectionRange', { textDocument = doc, positions = { pos } })
ask('textDocument/semanticTokens/full', { textDocument = doc })
ask('textDocument/inlayHint', { textDocument = doc, range = range })
ask('textDocument/diagnostic', { textDocument = doc })

for _, s in ipairs(out) do io.stdout:write(s .. '\n') end
vim.lsp.stop_client(id)
vim.wait(2000, function() return client.is_stopped() end, 50)
vim.cmd(failed and 'cquit 1' or 'qall!')
