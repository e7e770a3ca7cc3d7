// What the page adds beside the program's window: starting it once its font is there, the log
// kept and shared (download, and replace by an upload after a confirmation), a new start
// after the program ends, and the service worker that lets the site start without a network.
'use strict';

const LOG = 'YOXLog.txt';

// The program loads while the dialog font does; it starts once both are there, since captions
// are fitted by the page's own measure of that font. Its module was compiled from the page's
// head on (index.html), as it arrived.
var Module = {
  instantiateWasm(imports, instantiated) {
    yoxEarly.compiled.then((module) => WebAssembly.instantiate(module, imports)
      .then((instance) => instantiated(instance, module)))
      .catch((err) => abort(`the program cannot be loaded: ${err}`));
    return {};
  },
  preRun: [() => {
    addRunDependency('dialog font');
    document.fonts.load('8pt "YOX Sans"')
      .catch(() => { /* the fallback face is measured instead */ })
      .then(() => removeRunDependency('dialog font'));
  }],
};

function say(text) {
  document.getElementById('yox-bar-status').textContent = text;
}

document.getElementById('yox-download').addEventListener('click', async () => {
  try {
    const bytes = await yoxStore.snapshot(LOG);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    link.download = LOG;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    say(`Downloaded ${LOG}, ${bytes.length} bytes.`);
  } catch (err) {
    say(`The log cannot be read: ${err.message}`);
  }
});

const upload = document.getElementById('yox-upload-file');
document.getElementById('yox-upload').addEventListener('click', () => upload.click());
upload.addEventListener('change', async () => {
  const file = upload.files[0];
  upload.value = '';
  if (!file) return;
  if (!confirm(`Replace the log in this browser by ${file.name} (${file.size} bytes)? ` +
               'Every record it holds now is lost.')) {
    say('The log was kept as it is.');
    return;
  }
  try {
    await yoxStore.replace(LOG, new Uint8Array(await file.arrayBuffer()));
    say(`The log is now ${file.name}, ${file.size} bytes.`);
  } catch (err) {
    say(`The log cannot be replaced: ${err.message}`);
  }
});

document.getElementById('yox-again').addEventListener('click', () => location.reload());

if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
