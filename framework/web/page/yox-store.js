// The page's side of the log's storage: each file call of the program (framework/web/
// FileCalls.cpp) and the page's own download and upload go to the storage worker, which alone
// can hold the origin's private files open; every answer comes back before the call returns.
'use strict';

const yoxStore = (() => {
  const worker = yoxEarly.worker; // started from the page's head
  const pending = new Map();
  let nextId = 1;
  let lastReason = '';
  const pieces = new Map(); // an open reader's handle -> the piece of the file read in

  worker.onmessage = (e) => {
    const done = pending.get(e.data.id);
    pending.delete(e.data.id);
    if (done) done(e.data); // else the head's own call, whose answer no one waits for
  };

  function call(op, args, transfer = []) {
    return new Promise((resolve) => {
      const id = nextId++;
      pending.set(id, resolve);
      worker.postMessage({ id, op, ...args }, transfer);
    });
  }

  function failed(answer) {
    lastReason = answer.error;
    return -1;
  }

  async function open(name, mode) {
    const r = await call('open', { name, mode });
    return r.ok ? r.value : failed(r);
  }

  async function append(h, bytes, sync) {
    const r = await call('append', { h, bytes, sync }, [bytes.buffer]);
    // For the benchmarks, on the page's clock: when the worker had the record on the device
    // (from the worker's own clock, whose origin is a few tenths of a millisecond apart from the
    // page's), and when the page had its word of it.
    yoxStore.flushedAt = r.flushedAt - performance.timeOrigin;
    yoxStore.answeredAt = performance.now();
    return r.ok ? 0 : failed(r);
  }

  // The next piece of the file, or 0 at its end. The piece after it is asked for at once, so
  // that the worker reads it while the program reads this one.
  const ahead = new Map(); // handle -> the answer to the read asked for ahead
  async function fill(h) {
    // The piece just read goes back to be filled again: no new memory for each piece.
    const done = pieces.get(h);
    const r = await (ahead.get(h) || read(h, done));
    ahead.delete(h);
    if (!r.ok) return failed(r);
    const data = new Uint8Array(r.value.buffer, 0, r.value.length);
    pieces.set(h, { data, at: 0 });
    if (data.length) ahead.set(h, read(h, done));
    return data.length;
  }

  function read(h, spent) {
    const spare = spent && spent.data.buffer.byteLength ? spent.data.buffer : null;
    return call('read', { h, spare }, spare ? [spare] : []);
  }

  function take(h, heap, ptr, size) {
    const p = pieces.get(h);
    if (!p || p.at >= p.data.length) return 0;
    const n = Math.min(size, p.data.length - p.at);
    heap.set(p.data.subarray(p.at, p.at + n), ptr);
    p.at += n;
    return n;
  }

  async function close(h) {
    pieces.delete(h);
    ahead.delete(h);
    const r = await call('close', { h });
    return r.ok ? 0 : failed(r);
  }

  function reason(heap, ptr, size) {
    const bytes = new TextEncoder().encode(lastReason).subarray(0, size);
    heap.set(bytes, ptr);
    return bytes.length;
  }

  // The whole file as it is now (empty where there is none), and the file replaced.
  async function snapshot(name) {
    const r = await call('snapshot', { name });
    if (!r.ok) throw new Error(r.error);
    return new Uint8Array(r.value);
  }

  async function replace(name, bytes) {
    const copy = bytes.slice();
    const r = await call('replace', { name, bytes: copy }, [copy.buffer]);
    if (!r.ok) throw new Error(r.error);
  }

  // What reading the file costs the worker itself, in the reader's 64 KiB blocks with each
  // line end found: the floor the replay is measured against.
  async function readFloor(name) {
    const r = await call('floor', { name });
    if (!r.ok) throw new Error(r.error);
    return r.value;
  }

  return { open, append, fill, take, close, reason, snapshot, replace, readFloor, flushedAt: 0, answeredAt: 0 };
})();
