// The storage worker: the log's files in the origin's private file system, through the
// synchronous access handles that only a worker may hold. Each record is written at the file's
// end and flushed to the device before the answer goes back. A handle is exclusive to one
// worker, so the tabs of one origin take turns: a worker holds a file (under a Web Lock of its
// name) only until another asks for it, and lets it go between two calls, never inside one.
'use strict';

const PIECE = 4 * 1024 * 1024; // what one read sends the page
const BLOCK = 64 * 1024; // the reader's own block, for the floor
const files = new Map(); // name -> {name, access, unlock, users, wanted}
const opens = new Map(); // handle -> {file, at}
let nextHandle = 1;
let root = null;
let flushedAt = 0; // when the last record reached the device, for the benchmarks
const channel = new BroadcastChannel('yox-store');

channel.onmessage = (e) => {
  const file = files.get(e.data);
  if (!file) return;
  file.wanted = true;
  if (!busy) letGo(file);
};

function fileOf(name) {
  let file = files.get(name);
  if (!file) {
    file = { name, access: null, unlock: null, users: 0, wanted: false, kept: false };
    files.set(name, file);
  }
  return file;
}

// What the program's diagnostics say, in the words of the system the desktop builds run on.
function reasonOf(err) {
  switch (err && err.name) {
    case 'NotFoundError': return 'No such file or directory';
    case 'QuotaExceededError': return 'No space left on device';
    case 'NoModificationAllowedError': return 'Device or resource busy';
    case 'SecurityError':
    case 'NotAllowedError': return 'Permission denied (the browser keeps no storage for this page)';
    case 'TypeMismatchError': return 'Is a directory';
    default: return String((err && err.message) || err);
  }
}

async function directory() {
  if (!root) root = await navigator.storage.getDirectory();
  return root;
}

async function hold(file, create) {
  if (file.access) return file.access;
  await new Promise((granted, refused) => {
    // Asked again until given: a holder that was busy when first asked lets go after its call.
    const ask = setInterval(() => channel.postMessage(file.name), 20);
    navigator.locks.request('yox-store:' + file.name, () => {
      clearInterval(ask);
      granted();
      return new Promise((unlock) => { file.unlock = unlock; });
    }).catch((err) => { clearInterval(ask); refused(err); });
    channel.postMessage(file.name);
  });
  try {
    const handle = await (await directory()).getFileHandle(file.name, { create });
    file.access = await handle.createSyncAccessHandle();
  } catch (err) {
    letGo(file);
    throw err;
  }
  return file.access;
}

function letGo(file) {
  if (file.access) {
    try { file.access.close(); } catch (err) { /* closed with its worker */ }
    file.access = null;
  }
  if (file.unlock) {
    file.unlock();
    file.unlock = null;
  }
  file.wanted = false;
  file.kept = false;
}

// The origin's directory is asked for at once, while the program is still loading.
directory().catch(() => { /* said at the first call that needs it */ });

const ops = {
  // The log is taken (its lock, its handle) while the program is still loading, so that the
  // program's first open finds it ready. Only a file that is there already: whether to create
  // it stays the program's to say.
  async prepare({ name }) {
    const file = fileOf(name);
    await hold(file, false);
    file.kept = true;
    return 0;
  },

  async open({ name, mode }) {
    const file = fileOf(name);
    file.kept = false;
    if (mode === 0) {
      await (await directory()).getFileHandle(name); // a reader never creates the file
    } else {
      const access = await hold(file, true);
      if (mode === 2) {
        access.truncate(0);
        access.flush();
      }
    }
    const h = nextHandle++;
    opens.set(h, { file, at: 0 });
    ++file.users;
    return h;
  },

  async append({ h, bytes, sync }) {
    const o = opens.get(h);
    const access = await hold(o.file, true);
    const end = access.getSize();
    try {
      const n = access.write(bytes, { at: end });
      if (n !== bytes.length) throw new DOMException('short write', 'QuotaExceededError');
      if (sync) access.flush();
      flushedAt = performance.timeOrigin + performance.now();
    } catch (err) {
      // Whatever part reached the file is taken back: only whole records stay.
      try {
        access.truncate(end);
        access.flush();
      } catch (ignored) { /* nothing more can be done */ }
      throw err;
    }
    return 0;
  },

  async read({ h, spare }) {
    const o = opens.get(h);
    const access = await hold(o.file, false);
    const n = Math.max(0, Math.min(PIECE, access.getSize() - o.at));
    const piece = spare && spare.byteLength >= n ? new Uint8Array(spare, 0, n) : new Uint8Array(n);
    const got = n ? access.read(piece, { at: o.at }) : 0;
    o.at += got;
    return [{ buffer: piece.buffer, length: got }, piece.buffer];
  },

  async close({ h }) {
    const o = opens.get(h);
    if (!o) throw new DOMException('not open', 'InvalidStateError');
    opens.delete(h);
    --o.file.users;
    return 0;
  },

  async snapshot({ name }) {
    const file = fileOf(name);
    let access;
    try {
      access = await hold(file, false);
    } catch (err) {
      if (err.name === 'NotFoundError') return [new ArrayBuffer(0), null];
      throw err;
    }
    const bytes = new Uint8Array(access.getSize());
    access.read(bytes, { at: 0 });
    return [bytes.buffer, null];
  },

  async replace({ name, bytes }) {
    const access = await hold(fileOf(name), true);
    access.truncate(0);
    access.write(bytes, { at: 0 });
    access.flush();
    return 0;
  },

  async floor({ name }) {
    const access = await hold(fileOf(name), false);
    const start = performance.now();
    const block = new Uint8Array(BLOCK);
    let at = 0;
    let lines = 0;
    for (;;) {
      const n = access.read(block, { at });
      if (n <= 0) break;
      for (let i = block.indexOf(10); i >= 0 && i < n; i = block.indexOf(10, i + 1)) ++lines;
      at += n;
    }
    return { ms: performance.now() - start, lines, bytes: at };
  },
};

// One call at a time, in the order they came: the program waits for each anyway, and the
// page's own download and upload go between two of its calls.
let busy = false;
let chain = Promise.resolve();
self.onmessage = (e) => {
  chain = chain.then(async () => {
    const { id, op } = e.data;
    busy = true;
    let answer;
    let transfer = [];
    try {
      let value = await ops[op](e.data);
      if (Array.isArray(value)) { // [the answer, what it hands over rather than copies]
        transfer = [value[1] || value[0]];
        value = value[0];
      }
      answer = { id, ok: true, value, flushedAt };
    } catch (err) {
      answer = { id, ok: false, error: reasonOf(err) };
    }
    busy = false;
    self.postMessage(answer, transfer);
    // Between two calls: a file no one here uses, or one another tab asks for, is let go.
    for (const file of files.values())
      if (file.access && (file.wanted || (file.users === 0 && !file.kept))) letGo(file);
  });
};
