// Linked before the tests and benchmarks that node runs: they see node's environment (the
// content folder is named there), as a program on the desktop would.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
