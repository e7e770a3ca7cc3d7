// What the page adds beside the program's window (which its head starts, index.html): the log
// kept and shared (download, and replace by an upload after a confirmation), a new start
// after the program ends, and the service worker that lets the site start without a network.
'use strict';

const LOG = 'YOXLog.txt';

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
