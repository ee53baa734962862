// Drives `vorn dap` with the DebugClient of the npm package
// @vscode/debugadapter-testsupport, as an editor's tests drive an adapter:
// launch a project's debug variant (with a preset: 5 is the Windows one,
// run under Wine), a breakpoint, the stop, its frame, scopes and locals,
// continue to the end. Prints each step; exits 1 when one fails.
//
//   NODE_PATH=<folder with @vscode/debugadapter-testsupport> \
//     node tools/dap-check.js build/bin/vorn PROJECT.Vorn SOURCE LINE [PRESET]
const { DebugClient } = require('@vscode/debugadapter-testsupport');
const [vorn, project, source, line, preset] = process.argv.slice(2);
(async () => {
  const dc = new DebugClient(vorn, 'dap', 'harbour', { env: process.env });
  dc.defaultTimeout = 20000;
  await dc.start();
  try {
    await dc.initializeRequest({ adapterID: 'vorn' });
    const launched = dc.launchRequest(Object.assign({ project }, preset ? { preset } : {}));
    await dc.waitForEvent('initialized');
    const set = await dc.setBreakpointsRequest({ source: { path: source }, breakpoints: [{ line: Number(line) }] });
    console.log('breakpoint verified', set.body.breakpoints[0].verified, 'line', set.body.breakpoints[0].line);
    const stopping = dc.waitForEvent('stopped');
    await dc.configurationDoneRequest();
    await launched;
    const stopped = await stopping;
    console.log('stopped', stopped.body.reason);
    const st = await dc.stackTraceRequest({ threadId: 1 });
    console.log('top', st.body.stackFrames[0].name, st.body.stackFrames[0].line);
    const scopes = await dc.scopesRequest({ frameId: st.body.stackFrames[0].id });
    console.log('scopes', scopes.body.scopes.map(s => s.name).join(','));
    const vars = await dc.variablesRequest({ variablesReference: scopes.body.scopes[0].variablesReference });
    console.log('locals', vars.body.variables.map(v => v.name + '=' + v.value).join(' '));
    await dc.continueRequest({ threadId: 1 });
    const ended = await dc.waitForEvent('terminated');
    console.log('terminated');
  } finally {
    await dc.stop();
  }
})().catch(e => { console.error('FAILED', e.message); process.exit(1); });
