// Starts `vorn lsp` and speaks to it as VS Code does when a .prg is opened:
// initialize, didOpen, then the requests of the capabilities it gives and
// those it does not (which VS Code would not send), then those it sends
// with what the first answered (a tokens delta, a hierarchy's calls and
// parents). Prints each request and
// its answer; none of the advertised ones may answer MethodNotFound (-32601).
//
//   NODE_PATH=<folder with vscode-languageserver-protocol> node tools/lsp-start-check.js build/bin/vorn
const cp = require('child_process');
const rpc = require('vscode-languageserver-protocol/node');
const path = require('path');
const fs = require('fs');

const ws = fs.mkdtempSync(path.join(require('os').tmpdir(), 'lsp-start-'));
const file = path.join(ws, 'main.prg');
fs.writeFileSync(file, 'FUNCTION Main()\n   LOCAL nUnused, n := 1\n   // note\n   IF n > 0\n      ? n\n   ENDIF\n' +
                       '   RETURN Two( n )\n\nSTATIC FUNCTION Two( x )\n   RETURN x * 2\n' +
                       '#include "hbclass.ch"\nCLASS TOne\nENDCLASS\nCLASS TTwo INHERIT TOne\nENDCLASS\n');
const uri = 'file://' + file;
const child = cp.spawn(process.argv[2], ['lsp'], { stdio: ['pipe', 'pipe', 'inherit'] });
const conn = rpc.createProtocolConnection(new rpc.StreamMessageReader(child.stdout), new rpc.StreamMessageWriter(child.stdin));
const published = [];
conn.onNotification('textDocument/publishDiagnostics', p => published.push(p));
conn.onNotification('window/logMessage', () => {});
conn.listen();
let notFound = 0;
(async () => {
  const init = await conn.sendRequest('initialize', { processId: process.pid, rootUri: 'file://' + ws, capabilities: {
    textDocument: { diagnostic: {}, foldingRange: {}, documentHighlight: {}, semanticTokens: { requests: { full: { delta: true } }, tokenTypes: [], tokenModifiers: [], formats: ['relative'] } } },
    workspaceFolders: [{ uri: 'file://' + ws, name: 'ws' }] });
  const caps = init.capabilities;
  console.log('capabilities:', Object.keys(caps).sort().join(' '));
  conn.sendNotification('initialized', {});
  conn.sendNotification('textDocument/didOpen', { textDocument: { uri, languageId: 'harbour', version: 1, text: fs.readFileSync(file, 'utf8') } });
  const doc = { textDocument: { uri } };
  const pos = { textDocument: { uri }, position: { line: 4, character: 8 } };
  const range = { start: { line: 0, character: 0 }, end: { line: 9, character: 0 } };
  const requests = [
    ['textDocument/documentSymbol', doc, 'documentSymbolProvider'],
    ['textDocument/foldingRange', doc, 'foldingRangeProvider'],
    ['textDocument/diagnostic', doc, 'diagnosticProvider'],
    ['textDocument/documentHighlight', pos, 'documentHighlightProvider'],
    ['textDocument/hover', pos, 'hoverProvider'],
    ['textDocument/definition', pos, 'definitionProvider'],
    ['textDocument/semanticTokens/full', doc, 'semanticTokensProvider'],
    ['textDocument/prepareCallHierarchy', { textDocument: { uri }, position: { line: 6, character: 11 } }, 'callHierarchyProvider'],
    ['textDocument/prepareTypeHierarchy', { textDocument: { uri }, position: { line: 13, character: 7 } }, 'typeHierarchyProvider'],
    ['textDocument/codeLens', doc, 'codeLensProvider'],
    ['textDocument/inlayHint', { textDocument: { uri }, range }, 'inlayHintProvider'],
    ['textDocument/codeAction', { textDocument: { uri }, range, context: { diagnostics: [] } }, 'codeActionProvider'],
    ['textDocument/selectionRange', { textDocument: { uri }, positions: [{ line: 4, character: 8 }] }, 'selectionRangeProvider'],
    ['textDocument/documentLink', doc, 'documentLinkProvider'],
    ['textDocument/documentColor', doc, 'colorProvider'],
  ];
  // What VS Code asks next with what those answered: the delta from the
  // tokens' result, the calls and parents of a hierarchy's item.
  const answers = {};
  const followUps = [
    ['textDocument/semanticTokens/full/delta', () => ({ textDocument: { uri }, previousResultId: answers['textDocument/semanticTokens/full'].resultId }),
     'semanticTokensProvider', 'textDocument/semanticTokens/full'],
    ['callHierarchy/incomingCalls', () => ({ item: answers['textDocument/prepareCallHierarchy'][0] }), 'callHierarchyProvider',
     'textDocument/prepareCallHierarchy'],
    ['callHierarchy/outgoingCalls', () => ({ item: answers['textDocument/prepareCallHierarchy'][0] }), 'callHierarchyProvider',
     'textDocument/prepareCallHierarchy'],
    ['typeHierarchy/supertypes', () => ({ item: answers['textDocument/prepareTypeHierarchy'][0] }), 'typeHierarchyProvider',
     'textDocument/prepareTypeHierarchy'],
    ['typeHierarchy/subtypes', () => ({ item: answers['textDocument/prepareTypeHierarchy'][0] }), 'typeHierarchyProvider',
     'textDocument/prepareTypeHierarchy'],
  ];
  let sentByVsCode = 0;
  const ask = async (method, params, cap) => {
    let answer;
    try {
      const r = await conn.sendRequest(method, params);
      answers[method] = r;
      answer = 'answered ' + (Array.isArray(r) ? r.length + ' items' : r && r.items ? r.items.length + ' items' : typeof r);
    } catch (e) {
      answer = 'error ' + e.code;
      if (caps[cap] && e.code === -32601) notFound++;
    }
    if (caps[cap]) sentByVsCode++;
    console.log((caps[cap] ? 'advertised  ' : 'not offered ') + method + ': ' + answer);
  };
  for (const [method, params, cap] of requests)
    await ask(method, params, cap);
  for (const [method, params, cap, after] of followUps) {
    const first = answers[after];
    if (first && (!Array.isArray(first) || first.length))
      await ask(method, params(), cap);
    else
      console.log('not asked   ' + method + ': ' + after + ' gave nothing to go on');
  }
  console.log('advertised requests answered MethodNotFound: ' + notFound + ' of ' + sentByVsCode);
  console.log('publishDiagnostics: ' + published.map(p => p.diagnostics.map(d => (d.code || '') + '@' + d.range.start.line).join(',')).join(' | '));
  await conn.sendRequest('shutdown');
  conn.sendNotification('exit');
  setTimeout(() => { fs.rmSync(ws, { recursive: true, force: true }); process.exit(notFound ? 1 : 0); }, 300);
})().catch(e => { console.error(e); process.exit(1); });
