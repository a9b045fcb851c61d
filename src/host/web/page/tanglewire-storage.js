// The save folder between visits. The game's files live in one folder of the page's file system;
// the page keeps that folder as one item of the browser's localStorage and copies it there after
// every file the game finishes writing.
//
// One item, written synchronously, so a closing tab never leaves half of it behind and the game's
// own rules (write a new file, then rename it over the old one; keep a bad file aside) hold exactly
// as they do in the page's file system. Bytes are kept one per character, so a file that is not
// text survives too.
//
// One tab at a time owns the save (a Web Lock). A tab that opens asks the owner to hand it over:
// the owner pauses its game (which writes the save), copies it, stops saving for good and says so;
// the new tab then reads the save. The newest tab wins because it is the one the player looks at.
// The owner also signs its name in storage beside the save, and a tab checks it before every copy:
// one that wakes up after its save was taken (it was frozen in the background) stops instead.
"use strict";
window.TanglewireStorage = function (dir, page) {
  const KEY = "tanglewire:" + dir;
  const OWNER_KEY = KEY + ":owner";
  const me = Date.now().toString(36) + "-" + Math.random().toString(36).slice(2);
  const TAKE_OVER = "take-over";
  const ANSWER_WAIT_MS = 3000;  // then a tab that does not answer (frozen in the background) loses the save
  const RETRY_MS = 2000;        // while storage refuses the copy
  const channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(KEY) : null;
  let owner = false, stopped = false;
  let releaseLock = null;
  let dirty = false, queued = false, retry = 0;
  let kept = null;  // the item as storage holds it, as far as this tab knows
  let refused = false, told = false;

  const inside = (path) => typeof path === "string" && path.startsWith(dir + "/");

  function bytesToText(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return text;
  }
  function textToBytes(text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }
  function utcStamp() {
    const d = new Date(), two = (n) => String(n).padStart(2, "0");
    return d.getUTCFullYear() + two(d.getUTCMonth() + 1) + two(d.getUTCDate()) + "-" +
           two(d.getUTCHours()) + two(d.getUTCMinutes()) + two(d.getUTCSeconds());
  }

  // ---- which tab owns the save ----
  function claim() {
    return new Promise((owned) => {
      const hold = () => {
        owner = true;
        sign();
        owned();
        return new Promise((release) => { releaseLock = release; });
      };
      // Rejected when another tab steals the lock from this one, or when this tab gives up waiting.
      const lost = () => { if (owner && !stopped) stop(); };
      if (!navigator.locks) {
        // Without Web Locks (a page served over plain http to another device) the tab before is only
        // told; it finds this tab's name and stops without writing what its game has not saved yet.
        if (channel) channel.postMessage(TAKE_OVER);
        owner = true;
        sign();
        owned();
        return;
      }
      navigator.locks.request(KEY, {ifAvailable: true}, (lock) => {
        if (lock) return hold();
        const waiting = new AbortController();
        navigator.locks.request(KEY, {signal: waiting.signal}, hold).catch(lost);
        if (channel) channel.postMessage(TAKE_OVER);
        setTimeout(() => {
          if (owner) return;
          waiting.abort();
          navigator.locks.request(KEY, {steal: true}, hold).catch(lost);
        }, ANSWER_WAIT_MS);
        return null;
      }).catch(lost);
    });
  }
  // Storage that cannot be read or written (full, or turned off) leaves the locks to decide alone.
  function sign() {
    try {
      localStorage.setItem(OWNER_KEY, me);
    } catch (e) {}
  }
  function signedByMe() {
    try {
      const signed = localStorage.getItem(OWNER_KEY);
      return signed === null || signed === me;
    } catch (e) {
      return true;
    }
  }
  if (channel) {
    channel.onmessage = (event) => {
      if (event.data !== TAKE_OVER || !owner || stopped) return;
      page.pause();
      flush();
      stop();
    };
  }
  // From here on this tab's game writes only to its own file system.
  function stop() {
    if (stopped) return;
    stopped = true;
    owner = false;
    if (retry) clearTimeout(retry);
    page.pause();
    page.takenOver();
    if (releaseLock) releaseLock();
  }

  // ---- reading the kept save into the folder ----
  const plainName = (name) => name !== "" && name !== "." && name !== ".." && !/[/\0]/.test(name);
  // The folder the item holds, or null when it is not a JSON object of byte strings under plain names.
  function folderOf(item) {
    let value;
    try {
      value = JSON.parse(item);
    } catch (e) {
      return null;
    }
    if (value === null || typeof value !== "object" || Array.isArray(value)) return null;
    for (const [name, text] of Object.entries(value))
      if (!plainName(name) || typeof text !== "string" || /[^\x00-\xff]/.test(text)) return null;
    return value;
  }
  function restore(fresh) {
    FS.mkdirTree(dir);
    let item = null;
    try {
      if (fresh) localStorage.removeItem(KEY);
      else item = localStorage.getItem(KEY);
    } catch (e) {
      console.warn("tanglewire: the browser's storage cannot be read; the game starts without it: " + e);
      return;
    }
    if (item === null) return;
    const files = folderOf(item);
    if (!files) {
      // Kept aside the way the game keeps a bad save file; the next copy replaces the item.
      const aside = dir + "/save.json.bad-" + utcStamp();
      FS.writeFile(aside, new TextEncoder().encode(item));
      console.error("tanglewire: the save kept in the browser's storage is damaged; it was moved to " + aside +
                    " and the game starts with defaults.");
      return;
    }
    for (const [name, text] of Object.entries(files)) FS.writeFile(dir + "/" + name, textToBytes(text));
    kept = item;
  }

  // ---- following the game's writes ----
  // Every finished change under the folder (a written file closed, a rename, a removal) asks for one
  // copy at the end of the current task, so the writes of one frame make one copy.
  function follow() {
    const after = (name, touches) => {
      const original = FS[name];
      FS[name] = function (...args) {
        const result = original.apply(this, args);
        if (touches(...args)) changed();
        return result;
      };
    };
    after("close", (stream) => stream && inside(stream.path) && (stream.flags & 3) !== 0);  // O_WRONLY or O_RDWR
    after("rename", (from, to) => inside(from) || inside(to));
    after("unlink", inside);
  }
  function changed() {
    dirty = true;
    if (queued) return;
    queued = true;
    queueMicrotask(() => {
      queued = false;
      flush();
    });
  }

  // Of the copies moved aside ("<file>.bad-<UTC time>[-n]"), only the newest of each file stays.
  function asideOrder(name) {
    return (name.slice(name.indexOf(".bad-") + 5).match(/\d+/g) || []).map(Number);
  }
  function newer(a, b) {
    const x = asideOrder(a), y = asideOrder(b);
    for (let i = 0; i < Math.min(x.length, y.length); ++i) if (x[i] !== y[i]) return x[i] > y[i];
    return x.length > y.length;
  }
  function dropOlderAsides(names) {
    const newest = new Map();
    for (const name of names) {
      const at = name.indexOf(".bad-");
      if (at <= 0) continue;
      const base = name.slice(0, at), best = newest.get(base);
      if (best === undefined || newer(name, best)) {
        newest.set(base, name);
        if (best !== undefined) FS.unlink(dir + "/" + best);
      } else {
        FS.unlink(dir + "/" + name);
      }
    }
  }

  function flush() {
    if (!dirty || !owner || stopped) return;
    if (!signedByMe()) {
      stop();
      return;
    }
    const isFile = (name) => name !== "." && name !== ".." && FS.isFile(FS.stat(dir + "/" + name).mode);
    dropOlderAsides(FS.readdir(dir).filter(isFile));
    dirty = false;
    // A file still open for writing is not finished; it goes with the copy after its close.
    const writing = new Set(FS.streams.filter((s) => s && (s.flags & 3) !== 0).map((s) => s.path));
    const files = {};
    for (const name of FS.readdir(dir))
      if (isFile(name) && !writing.has(dir + "/" + name)) files[name] = bytesToText(FS.readFile(dir + "/" + name));
    const item = JSON.stringify(files);
    if (item === kept) return;
    try {
      localStorage.setItem(KEY, item);
    } catch (e) {
      dirty = true;
      if (!refused) console.warn("tanglewire: the browser's storage refused the save (" + e + "); trying again");
      refused = true;
      if (!told) page.storageFull();
      told = true;
      if (!retry) retry = setTimeout(() => { retry = 0; flush(); }, RETRY_MS);
      return;
    }
    kept = item;
    if (refused) {
      refused = false;
      console.info("tanglewire: the browser's storage holds the save again");
      page.storageBack();
    }
  }

  return {
    claim: claim,
    restore: restore,
    follow: follow,
    flush: flush,
    isStopped: () => stopped,
  };
};
