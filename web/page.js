// The page's side of the game: the command line from the address, the store's folder kept
// in the browser's IndexedDB, the frame loop's yield to the browser, and what a browser
// allows only after the player's first touch (full screen, sound).
(function () {
  'use strict';

  // index.html?level=3&difficulty=hard runs as `nubbo --level 3 --difficulty hard`.
  var args = [];
  new URLSearchParams(window.location.search).forEach(function (value, name) {
    args.push('--' + name);
    if (value !== '') args.push(value);
  });
  Module['arguments'] = args;

  // The user data folder (SDL's, under /libsdl) lives in IndexedDB; it is read back before
  // the game starts, and written after every change to the store.
  var storageRoot = '/libsdl';
  var syncing = false, syncAgain = false;
  function persist() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('nubbo: cannot keep the store in the browser: ' + error);
      Module['nubboSyncs'] = (Module['nubboSyncs'] || 0) + 1;
      if (syncAgain) { syncAgain = false; persist(); }
    });
  }
  Module['pagePersist'] = persist;
  Module['nubboStorageBusy'] = function () { return syncing || syncAgain; };
  Module['preRun'] = (Module['preRun'] || []).concat(function () {
    FS.mkdir(storageRoot);
    FS.mount(IDBFS, {}, storageRoot);
    addRunDependency('nubbo-storage');
    FS.syncfs(true, function (error) {
      if (error) console.error('nubbo: cannot read the store kept in the browser: ' + error);
      removeRunDependency('nubbo-storage');
    });
  });
  // Closing or leaving the tab: whatever the last frame wrote is kept too.
  window.addEventListener('pagehide', function () { if (typeof FS !== 'undefined' && !syncing) persist(); });

  // One frame's yield: the next animation frame, or a timer while the tab is hidden (the
  // browser stops animation frames then, and the game must still see that it went to the
  // background). How long each frame's work took is kept for the frame-time figures.
  var workStart = 0, frameWork = [];
  Module['nubboFrames'] = 0;
  Module['nubboFrameWork'] = frameWork;
  Module['pageNextFrame'] = function (wakeUp) {
    var now = performance.now();
    if (workStart > 0) {
      frameWork.push(now - workStart);
      if (frameWork.length > 600) frameWork.shift();
    }
    Module['nubboFrames']++;
    var resume = function () { workStart = performance.now(); wakeUp(); };
    if (document.hidden) setTimeout(resume, 100);
    else requestAnimationFrame(resume);
  };

  // The first touch, click or key: full screen (in either orientation) and sound, which
  // browsers allow only from inside such an event (a finger's counts when it lifts).
  var fullscreenAsked = false;
  function gesture() {
    if (Module['canvas']) Module['canvas'].focus();
    var audio = Module['SDL2'] && Module['SDL2'].audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
    var page = document.documentElement;
    var request = page.requestFullscreen || page.webkitRequestFullscreen;
    if (fullscreenAsked || !request || document.fullscreenElement) return;
    fullscreenAsked = true;
    try {
      var asked = request.call(page, { navigationUI: 'hide' });
      // Refused (not a gesture after all): asked again at the next one.
      if (asked && asked.catch) asked.catch(function () { fullscreenAsked = false; });
    } catch (e) {
      fullscreenAsked = false;
    }
  }
  ['mousedown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, gesture, { capture: true, passive: true });
  });

  // A file of the page's file system offered as a download (the clip of an attempt).
  Module['pageDownload'] = function (path) {
    var bytes = FS.readFile(path);
    var name = path.substring(path.lastIndexOf('/') + 1);
    var type = /\.gif$/i.test(name) ? 'image/gif' : 'application/octet-stream';
    var url = URL.createObjectURL(new Blob([bytes], { type: type }));
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  };
})();
