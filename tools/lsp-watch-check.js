// Starts `vorn lsp` as an editor that watches files for its servers (VS
// Code's client does): the server must register for
// workspace/didChangeWatchedFiles through client/registerCapability, and a
// file made and one deleted, told through that notification, must reach
// workspace/symbol. Then, with an editor that does not watch, the same
// changes must be seen by the server itself. Exits 1 on a failure.
//
//   NODE_PATH=<folder with vscode-languageserver-protocol> node tools/lsp-watch-check.js build/bin/vorn
const cp = require('child_process');
const rpc = require('vscode-languageserver-protocol/node');
const path = require('path');
const fs = require('fs');

const sleep = ms => new Promise(r => setTimeout(r, ms));

async function session(editorWatches) {
  const ws = fs.mkdtempSync(path.join(require('os').tmpdir(), 'lsp-watch-'));
  fs.writeFileSync(path.join(ws, 'old.prg'), 'FUNCTION OldOne()\n   RETURN 1\n');
  const child = cp.spawn(process.argv[2], ['lsp'], { stdio: ['pipe', 'pipe', 'inherit'] });
  const conn = rpc.createProtocolConnection(new rpc.StreamMessageReader(child.stdout), new rpc.StreamMessageWriter(child.stdin));
  const registrations = [];
  conn.onRequest('client/registerCapability', p => { registrations.push(...p.registrations); return null; });
  conn.onNotification('window/logMessage', () => {});
  conn.onNotification('textDocument/publishDiagnostics', () => {});
  conn.listen();
  await conn.sendRequest('initialize', { processId: process.pid, rootUri: 'file://' + ws, capabilities: {
    workspace: { didChangeWatchedFiles: { dynamicRegistration: editorWatches } } } });
  conn.sendNotification('initialized', {});
  const names = async () => (await conn.sendRequest('workspace/symbol', { query: 'One' })).map(s => s.name).sort().join(',');
  let failed = false;
  const expect = async (wanted, what) => {
    let got;
    for (let i = 0; i < 100; ++i) {
      got = await names();
      if (got === wanted) break;
      await sleep(50);
    }
    console.log(`${editorWatches ? 'editor watches' : 'server watches'}: ${what}: ${got}${got === wanted ? '' : ' (wanted ' + wanted + ')'}`);
    if (got !== wanted) failed = true;
  };
  await expect('OldOne', 'at start');
  if (editorWatches) {
    await sleep(200);
    const r = registrations.find(x => x.method === 'workspace/didChangeWatchedFiles');
    console.log('registered:', r ? JSON.stringify(r.registerOptions.watchers) : 'nothing');
    if (!r) failed = true;
  }
  fs.writeFileSync(path.join(ws, 'new.prg'), 'FUNCTION NewOne()\n   RETURN 2\n');
  fs.unlinkSync(path.join(ws, 'old.prg'));
  if (editorWatches)
    conn.sendNotification('workspace/didChangeWatchedFiles', { changes: [
      { uri: 'file://' + path.join(ws, 'new.prg'), type: rpc.FileChangeType.Created },
      { uri: 'file://' + path.join(ws, 'old.prg'), type: rpc.FileChangeType.Deleted }] });
  await expect('NewOne', 'after a file made and one deleted');
  await conn.sendRequest('shutdown');
  conn.sendNotification('exit');
  await new Promise(r => child.on('exit', r));
  return !failed;
}

(async () => {
  const ok = (await session(true)) & (await session(false));
  process.exit(ok ? 0 : 1);
})();
