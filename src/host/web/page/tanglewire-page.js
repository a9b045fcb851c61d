// The page around the game: reads the query parameters into the game's options, keeps the canvas
// at the device's pixel ratio, turns pointer, key, history and visibility events into the game's
// input, keeps the save folder in the browser's storage (tanglewire-storage.js), plays Web Audio,
// and offers the script driver as window.tanglewire.runScript(text).
"use strict";
(function () {
  const canvas = document.getElementById("game");
  const safeProbe = document.getElementById("safe");
  const status = document.getElementById("status");
  const notice = document.getElementById("notice");
  const query = new URLSearchParams(location.search);
  const args = [];
  const SAVE_DIR = "/save";
  const LEVEL_DIR = "/level";

  // Options the desktop binary takes under other names; the game checks their values as it does its
  // command line's.
  if (query.has("display")) args.push("--display", query.get("display"));
  if (query.has("dpi")) args.push("--dpi", query.get("dpi"));
  if (query.has("safe_area")) args.push("--safe-area", query.get("safe_area"));
  if (query.has("seed")) args.push("--seed", query.get("seed"));
  if (query.has("fixed_dt")) args.push("--dt", query.get("fixed_dt"));
  if (query.has("ads")) args.push("--ads", query.get("ads"));
  if (query.has("date")) args.push("--date", query.get("date"));
  if (query.has("lang")) args.push("--lang", query.get("lang"));
  // The browser's languages stand in for the desktop's locale variables.
  if (navigator.languages && navigator.languages.length)
    args.push("--system-languages", navigator.languages.join(","));
  else if (navigator.language) args.push("--system-languages", navigator.language);
  const fresh = query.get("fresh") === "1";

  let markReady, markFailed;
  const ready = new Promise((resolve, reject) => { markReady = resolve; markFailed = reject; });
  ready.catch(() => {});  // the page shows why; a caller may still wait on it
  const started = performance.now();
  const frameTimes = [];

  // Over the whole page: the game cannot go on here.
  function showProblem(text) {
    status.textContent = text;
    status.classList.add("problem");
    status.style.display = "flex";
  }
  function startFailed(text) {
    showProblem(text);
    markFailed(new Error(text));
  }
  // A small message over the top of the canvas; a tap puts it away.
  function tell(text) {
    notice.textContent = text;
    notice.hidden = false;
  }
  notice.addEventListener("click", () => { notice.hidden = true; });

  // ---- canvas size, pixel ratio, safe area ----
  function metrics() {
    const ratio = window.devicePixelRatio || 1;
    // A display given at start keeps its size; the game ignores these two then.
    const rect = canvas.getBoundingClientRect();
    const width = Math.max(1, Math.round(rect.width * ratio));
    const height = Math.max(1, Math.round(rect.height * ratio));
    const style = getComputedStyle(safeProbe);
    const inset = (side) => (parseFloat(style["padding" + side]) || 0) * ratio;
    return [width, height, 160 * ratio, inset("Left"), inset("Top"), inset("Right"), inset("Bottom")];
  }

  let context2d = null;
  let image = null;
  // `pixels` is the whole picture where the game keeps it; only `boxes` (x, y, w, h each, in
  // canvas pixels from the top left) go to the canvas. The image reads the game's memory without
  // a copy and is made again when that memory moves (it grew) or the size changes.
  function present(pixels, width, height, boxes) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    if (!context2d) context2d = canvas.getContext("2d", {alpha: false});
    if (!image || image.data.buffer !== pixels.buffer || image.data.byteOffset !== pixels.byteOffset ||
        image.width !== width || image.height !== height) {
      image = new ImageData(pixels, width, height);
    }
    for (let i = 0; i + 3 < boxes.length; i += 4) {
      context2d.putImageData(image, 0, 0, boxes[i], boxes[i + 1], boxes[i + 2], boxes[i + 3]);
    }
  }

  function frameDone(ms, drawn) {
    window.tanglewire.frameCount += 1;
    frameTimes.push({at: performance.now(), ms: ms, drawn: drawn});
    if (frameTimes.length > 1200) frameTimes.splice(0, frameTimes.length - 1200);
    if (drawn && window.tanglewire.firstFrameMs === null) {
      window.tanglewire.firstFrameMs = performance.now() - started;
      status.style.display = "none";
      markReady();
      audio.fetchLate();
      setTimeout(audio.prepare, 0);
    }
  }

  // ---- storage ----
  const STORAGE_FULL = "Progress cannot be saved on this device right now. The game keeps trying.";
  const storage = TanglewireStorage(SAVE_DIR, {
    pause: () => { if (Module.calledRun) Module._tw_web_visibility(1); },
    takenOver: () => {
      notice.hidden = true;
      showProblem("Tanglewire is open in another tab, which keeps your progress now. " +
                  "Reload this page to play here.");
    },
    storageFull: () => tell(STORAGE_FULL),
    storageBack: () => { if (notice.textContent === STORAGE_FULL) notice.hidden = true; },
  });
  // The game asks once it has read its options: a link with a bad one never takes the save over.
  function claimSave() {
    storage.claim().then(() => {
      storage.restore(fresh);
      Module._tw_web_save_ready();
    }).catch((e) => startFailed("The game could not start: " + e));
  }

  // ---- audio ----
  const audio = (function () {
    let ctx = null;
    const buffers = new Map();  // path -> AudioBuffer or Promise
    const voices = new Map();
    const now = () => performance.now() / 1000;
    // Files the build left out of the preload (the music): the file system holds only their heads.
    // path -> ArrayBuffer once fetched, null while on its way, undefined when it could not be had.
    let late = null;
    function lateFiles() {
      if (late) return late;
      late = new Map();
      try {
        for (const path of JSON.parse(new TextDecoder().decode(FS.readFile("/late.json")))) late.set(path, null);
      } catch (e) { /* a build without late files */ }
      return late;
    }
    // Called once the first frame is up, so the fetch never delays it.
    function fetchLate() {
      for (const path of lateFiles().keys()) {
        fetch("." + path).then((r) => r.ok ? r.arrayBuffer() : Promise.reject(new Error("HTTP " + r.status)))
          .then((bytes) => { late.set(path, bytes); decode(path); }, (e) => {
            console.warn("tanglewire: could not fetch " + path + ": " + e.message);
            late.set(path, undefined);
          });
      }
    }
    function bytesOf(path) {
      if (lateFiles().has(path)) return late.get(path);
      try { return FS.readFile(path).slice().buffer; } catch (e) { return undefined; }
    }
    function decode(path) {
      if (!ctx || buffers.has(path)) return;
      const bytes = bytesOf(path);
      if (bytes === null) return;  // on its way: decoded when it comes
      if (bytes === undefined) { buffers.set(path, null); return; }
      buffers.set(path, ctx.decodeAudioData(bytes.slice(0)).then((b) => {
        buffers.set(path, b);
        for (const v of voices.values()) if (v.path === path) sound(v);
      }, () => buffers.set(path, null)));
    }
    // Makes the voice audible from where its clock has got to.
    function sound(v) {
      if (!ctx || !unlocked || ctx.state !== "running" || v.source || !isPlaying(v)) return;
      const buffer = buffers.get(v.path);
      if (!(buffer instanceof AudioBuffer)) { decode(v.path); return; }
      const source = ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = v.loop;
      // A decoder that ignores the MP3's LAME tag keeps the encoder's delay (576 + 529 samples) in
      // front and its padding behind: play and loop only the clip's own samples.
      const extra = buffer.duration - v.length;
      const skip = extra > 0.001 ? Math.min(extra, 1105 / v.frequency) : 0;
      if (v.loop && skip > 0) {
        source.loopStart = skip;
        source.loopEnd = skip + v.length;
      }
      const gain = ctx.createGain();
      gain.gain.value = v.volume;
      source.connect(gain).connect(ctx.destination);
      source.start(0, skip + position(v) % Math.min(v.length, buffer.duration));
      v.source = source;
      v.gain = gain;
    }
    function isPlaying(v) { return v && !v.stopped && (v.loop || now() - v.start < v.length); }
    function position(v) {
      if (!isPlaying(v)) return 0;
      const t = now() - v.start;
      return v.loop ? t % v.length : t;
    }
    let unlocked = false;  // a touch or key has let the page start audio
    function makeContext() {
      if (ctx) return true;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return false;
      ctx = new Context();
      return true;
    }
    // Making the context takes the browser a long moment: once the first frame is up it is made,
    // held silent until a touch unlocks it, so the first tap does not pay for it.
    function prepare() {
      if (makeContext() && !unlocked) ctx.suspend();
    }
    function unlock() {
      if (!makeContext()) return;
      unlocked = true;
      ctx.resume().then(() => { for (const v of voices.values()) sound(v); });
    }
    return {
      unlock: unlock,
      prepare: prepare,
      fetchLate: fetchLate,
      start(id, path, length, frequency, loop, volume) {
        const v = {path: path, length: length, frequency: frequency, loop: loop, volume: volume, start: now(),
                   stopped: false, source: null};
        voices.set(id, v);
        decode(path);
        sound(v);
        if (!loop) setTimeout(() => { if (voices.get(id) === v && !isPlaying(v)) voices.delete(id); }, length * 1000 + 1000);
      },
      stop(id) {
        const v = voices.get(id);
        if (!v) return;
        v.stopped = true;
        if (v.source) v.source.stop();
        voices.delete(id);
      },
      volume(id, volume) {
        const v = voices.get(id);
        if (!v) return;
        v.volume = volume;
        if (v.gain) v.gain.gain.value = volume;
      },
      playing(id) { return isPlaying(voices.get(id)); },
      position(id) { return position(voices.get(id)); },
      // The files heard now (voices with a started source), for tests.
      audible() { return [...voices.values()].filter((v) => v.source && isPlaying(v)).map((v) => v.path); },
    };
  })();

  // ---- input ----
  const gameIds = new Map();  // browser pointer id -> game pointer id
  function gameId(event, pressing) {
    if (event.pointerType === "mouse") return -1;
    if (gameIds.has(event.pointerId)) return gameIds.get(event.pointerId);
    if (!pressing) return null;
    const used = new Set(gameIds.values());
    let id = 0;
    while (used.has(id)) ++id;
    gameIds.set(event.pointerId, id);
    return id;
  }
  function at(event) {
    const rect = canvas.getBoundingClientRect();
    return [(event.clientX - rect.left) * canvas.width / rect.width, (event.clientY - rect.top) * canvas.height / rect.height];
  }
  function pointer(phase, event) {
    if (!Module.calledRun) return;
    if (event.pointerType === "mouse" && event.button > 0 && phase !== 1) return;
    const id = gameId(event, phase === 0);
    if (id === null) return;
    const [x, y] = at(event);
    Module._tw_web_pointer(phase, id, x, y);
    if (phase >= 2) gameIds.delete(event.pointerId);
    event.preventDefault();
  }
  canvas.addEventListener("pointerdown", (e) => {
    audio.unlock();
    canvas.setPointerCapture(e.pointerId);
    pointer(0, e);
  });
  canvas.addEventListener("pointermove", (e) => { if (e.pointerType !== "mouse" || gameIds.size || e.buttons) pointer(1, e); });
  // A touch lets a page start audio only once it lifts (a mouse as it presses).
  canvas.addEventListener("pointerup", (e) => {
    audio.unlock();
    pointer(2, e);
  });
  canvas.addEventListener("pointercancel", (e) => pointer(2, e));
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  window.addEventListener("keydown", (e) => {
    audio.unlock();
    if (e.key === "Escape" && !e.repeat && Module.calledRun) Module._tw_web_back(0);
  });
  // The browser's back (button or gesture) is the game's back key; the page keeps one entry to go back from.
  history.replaceState({tanglewire: "base"}, "");
  history.pushState({tanglewire: "game"}, "");
  window.addEventListener("popstate", () => {
    if (Module.calledRun) Module._tw_web_back(1);
    history.pushState({tanglewire: "game"}, "");
  });
  // A browser back the game had nothing left to go back to: on past the page's two entries to the
  // page before it, where there is one (else nothing happens, as with the browser's own back).
  function leave() { history.go(-2); }
  // A tab that handed its save over stays paused.
  const playing = () => Module.calledRun && !storage.isStopped();
  document.addEventListener("visibilitychange", () => { if (playing()) Module._tw_web_visibility(document.hidden ? 1 : 0); });
  window.addEventListener("pagehide", () => { if (playing()) Module._tw_web_visibility(1); });
  const resized = () => { if (Module.calledRun) Module._tw_web_resized(); };
  window.addEventListener("resize", resized);
  window.addEventListener("orientationchange", resized);

  // ---- the script driver ----
  function runScript(text) {
    return ready.then(() => {
      const length = lengthBytesUTF8(String(text)) + 1;
      const script = _malloc(length);
      stringToUTF8(String(text), script, length);
      const out = Module._tw_web_run_script(script);
      _free(script);
      const printed = UTF8ToString(out);
      _free(out);
      const lines = printed.split("\n");
      if (lines.length && lines[lines.length - 1] === "") lines.pop();
      return lines;
    });
  }

  // Where the canvas shows text now: [[x, y, w, h], ...] in canvas pixels from the top left.
  function textBoxes() {
    if (!Module.calledRun) return [];
    const out = Module._tw_web_text_boxes();
    if (!out) return [];
    const boxes = JSON.parse(UTF8ToString(out));
    _free(out);
    return boxes;
  }

  window.tanglewire = {ready: ready, runScript: runScript, frameTimes: frameTimes, firstFrameMs: null, renderer: null};
  window.tanglewire.frameCount = 0;  // the page's own frames; it runs none while the game is still
  window.tanglewire.textBoxes = textBoxes;
  window.tanglewire.audible = audio.audible;

  // ---- start-up: the level asked for, then the game, which asks for the save ----
  function startUp() {
    storage.follow();
    const level = query.get("level");
    if (level) {
      const url = new URL(level, location.href);
      // Only this page's own files: a link must not make the game load levels from elsewhere.
      if (url.origin !== location.origin) {
        console.error("tanglewire: level " + level + " is not on this site; starting normally");
        return;
      }
      addRunDependency("tanglewire-level");
      fetch(url.href).then((r) => r.ok ? r.arrayBuffer() : Promise.reject(new Error("HTTP " + r.status)))
        .then((bytes) => {
          FS.mkdirTree(LEVEL_DIR);
          const name = LEVEL_DIR + "/" + (url.pathname.split("/").pop() || "level.txt");
          FS.writeFile(name, new Uint8Array(bytes));
          Module.arguments.push("--level", name);
        }, (e) => console.error("tanglewire: could not fetch level " + level + ": " + e.message))
        .finally(() => removeRunDependency("tanglewire-level"));
    }
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [startUp],
    twPage: {metrics: metrics, present: present, persist: storage.flush, claimSave: claimSave, startFailed: startFailed,
             frameDone: frameDone, audio: audio},
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => startFailed("The game stopped: " + what),
  };
  Module.twPage.leave = leave;
  if ("serviceWorker" in navigator && query.get("offline") !== "0") {
    window.addEventListener("load", () => navigator.serviceWorker.register("sw.js").catch(() => {}));
  }
})();
