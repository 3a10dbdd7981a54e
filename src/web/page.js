// The page around spriteburst.js. It fetches particle.bmp before the demo starts, passes
// ?frames=N on (a still: frame N drawn at once, then left as after a key), lets a tap end
// the demo on a touch screen, pauses through a lost WebGL context, and says on its one line
// what ends the demo, how it ended, or why it could not start or go on: which of its files
// could not be fetched, and why, or that it was opened as a file rather than served.
// In another page's frame, the layout for small frames may apply (page.css).
//
// index.html names the three files it fetches, each as the build gave it a version
// (NAME?v=HASH), so that no cache can give an old one to a new page: the line names each by
// its NAME alone.
var addresses = document.currentScript.dataset;  // script, program and picture
if (window.top !== window) {
  document.documentElement.classList.add('framed');
}
var line = document.getElementById('line');
var stage = document.getElementById('stage');
var canvas = document.getElementById('canvas');
var again = document.getElementById('again');
var stopButton = document.getElementById('stop');
var animate = document.getElementById('animate');
var state = 'loading';  // then 'running', 'lost', 'ended' or 'failed'
var lastPrinted = '';
var fetchProblem = '';

// What ends the demo on this device: a key, a tap, or either.
var touchOnly = matchMedia('(hover: none) and (pointer: coarse)').matches;
var touch = touchOnly || navigator.maxTouchPoints > 0;
var howToEnd = touchOnly ? 'A tap ends the demo.' : touch ? 'Any key or a tap ends the demo.' : 'Any key ends the demo.';

function say(text) { line.textContent = text; }
function stop(text) {
  if (state !== 'ended') {
    state = 'failed';
    say(text);
    stopButton.hidden = true;
  }
}

function layout() {
  // The stage's own fractional size: clientWidth and clientHeight round, up as well.
  var box = stage.getBoundingClientRect();
  var width = Math.min(box.width, box.height * 4 / 3);
  width = Math.max(0, Math.floor(width));
  stage.style.setProperty('--canvas-width', width + 'px');
  stage.style.setProperty('--canvas-height', Math.floor(width * 3 / 4) + 'px');
}
new ResizeObserver(layout).observe(stage);
layout();

// A tap is a key press without a keyboard; a mouse click does nothing, as on the desktop. Either
// gives the page the keys: SDL prevents the default of a press on the canvas, which would
// have, and in a frame the keys would stay the host page's.
document.addEventListener('pointerdown', function (event) {
  window.focus();
  if (state === 'running' && (event.pointerType === 'touch' || event.pointerType === 'pen')) {
    Module._endAsAKeyWould();
  }
});
// The demo has no use for the wheel, which SDL would take from the page around it, in all its
// events (Firefox sends the old ones too): in a frame, the host page scrolls.
['wheel', 'mousewheel', 'DOMMouseScroll', 'MozMousePixelScroll'].forEach(function (type) {
  window.addEventListener(type, function (event) { event.stopImmediatePropagation(); }, true);
});
// Keys stay the browser's (Tab, F5, shortcuts). While the demo runs, SDL's listener sees
// each key, which may end the demo, but its preventDefault does nothing; once the demo has
// ended or failed, keys no longer reach SDL at all. A key pressed while the demo loads,
// before SDL listens, is kept: the demo ends after its first frame, and the line says so.
var keyWhileLoading = false;
['keydown', 'keyup', 'keypress'].forEach(function (type) {
  window.addEventListener(type, function (event) {
    if (state === 'loading') {
      if (type === 'keydown') {
        keyWhileLoading = true;
        say('A key was pressed while the demo loaded: it ends after its first frame.');
      }
    } else if (state === 'ended' || state === 'failed') {
      event.stopImmediatePropagation();
    } else {
      event.preventDefault = function () {};
    }
  }, true);
});
// Emscripten's SDL listens for unload, which browsers deprecate and which keeps a page out of
// the back/forward cache. Its listener hears pagehide instead, as the unload it waits for,
// when the page is put away for good; a page kept for the back button keeps its demo.
var addWindowListener = window.addEventListener;
window.addEventListener = function (type, listener, options) {
  if (type !== 'unload') {
    return addWindowListener.call(window, type, listener, options);
  }
  addWindowListener.call(window, 'pagehide', function (event) {
    if (!event.persisted) {
      listener({ type: 'unload' });
    }
  });
};
again.addEventListener('click', function () { location.reload(); });
// The page's close button: a close request, which ends the demo as the desktop window's
// close button does. It answers a mouse, a touch and a key alike.
stopButton.addEventListener('click', function () {
  if (state === 'running' || state === 'lost') {
    Module._requestClose();
  }
});

// A lost context (a GPU reset, a driver update, too many contexts elsewhere) pauses the
// loop; the browser restores it only because the default is prevented. Then every GL
// object is made anew, and the burst goes on from the step it had reached.
canvas.addEventListener('webglcontextlost', function (event) {
  event.preventDefault();
  if (state !== 'running' && state !== 'ended') {
    return;
  }
  if (state === 'running') {
    Module.pauseMainLoop();
    state = 'lost';
  }
  say('The browser took the graphics context away (a graphics reset, perhaps); the demo waits for it to come back.');
});
canvas.addEventListener('webglcontextrestored', function () {
  var ended = state === 'ended';
  if (!ended && state !== 'lost') {
    return;
  }
  if (!Module._restoreRenderer()) {
    stop(lastPrinted);
    return;
  }
  if (ended) {
    say(endedLine);
  } else {
    state = 'running';
    say(howToEnd);
    Module.resumeMainLoop();
  }
});

// A thrown error stops the demo. The browser's own notices (a ResizeObserver loop, say)
// come as error events without an error, and leave it running.
window.addEventListener('error', function (event) {
  if (event.error == null) {
    return;
  }
  stopBeforeOrAfterStart('The demo stopped on an error: ' + event.message);
});
window.addEventListener('unhandledrejection', function (event) {
  stopBeforeOrAfterStart('The demo stopped on an error: ' + event.reason);
});
// Stops the demo with `text`; before the program has started, a failure is most often the
// script or the program that could not be fetched, which the line then names instead.
function stopBeforeOrAfterStart(text) {
  var started = Module.startedAt !== undefined;
  stop(text);
  if (!started) {
    whyNotFetched('spriteburst.js', addresses.script).then(function (why) {
      return why !== null ? why : whyNotFetched('spriteburst.wasm', addresses.program);
    }).then(function (why) {
      if (why !== null) {
        stop(why);
      }
    });
  }
}

// A device that asks for reduced motion gets a still of the burst spread out, frame 150,
// and a button that starts the animation (?motion, which leaves the request aside).
var query = new URLSearchParams(location.search);
var frames = query.get('frames');
var stillForReducedMotion = frames === null && !query.has('motion') &&
  matchMedia('(prefers-reduced-motion: reduce)').matches;
if (stillForReducedMotion) {
  frames = '150';
}
var endedLine = stillForReducedMotion ? 'A still of the burst, as this device asks for reduced motion.'
                                      : 'The demo has ended.';
animate.addEventListener('click', function () { location.search = 'motion'; });
var Module = {
  canvas: canvas,
  locateFile: function (name) { return name === 'spriteburst.wasm' ? addresses.program : name; },
  arguments: frames !== null && /^[1-9][0-9]*$/.test(frames) ? [frames] : [],
  print: function (text) { lastPrinted = text; console.log(text); },
  printErr: function (text) { console.warn(text); },
  onRuntimeInitialized: function () { Module.startedAt = performance.now(); },
  onAbort: function (what) { stopBeforeOrAfterStart('The demo stopped: ' + what); },
  demoEnded: function (frame) {
    Module.endedAt = performance.now();
    Module.endedAtFrame = frame;  // the frame left on the canvas
    state = 'ended';
    stopButton.hidden = true;
    say(endedLine);
    if (stillForReducedMotion) {
      animate.hidden = false;
      return;
    }
    again.hidden = false;
    // The offer takes the focus, but in a frame only once the visitor has given the frame the
    // focus: an untouched one (a still, say) neither takes the host's focus nor scrolls it.
    if (window.top === window || document.hasFocus()) {
      again.focus();
    }
  },
  demoFailed: function () { stop(fetchProblem + lastPrinted); },
  // Only a drawn frame shows that the demo runs: then the line says what ends it.
  firstFrameDrawn: function () {
    if (state !== 'running') {
      return;
    }
    if (keyWhileLoading) {
      Module._endAsAKeyWould();  // as the key would have, had SDL heard it
    } else {
      say(howToEnd);
    }
  },
  preRun: [function () {
    state = 'running';
    if (!keyWhileLoading) {
      say('Starting the demo…');
    }
    stopButton.hidden = false;
  }, function () {
    Module.addRunDependency('particle.bmp');
    picture.then(function (bytes) {
      if (bytes !== null) {
        FS.writeFile('particle.bmp', new Uint8Array(bytes));
      }
      Module.removeRunDependency('particle.bmp');
    });
  }]
};
// What the line says of a file that could not be fetched: the server's answer, or the
// browser's words for a request that got none.
function notAnswered(file, response) {
  return 'The page could not fetch ' + file + ': the server answered ' + response.status +
    (response.statusText ? ' ' + response.statusText : '') + '.';
}
function notReached(file, error) {
  return 'The page could not fetch ' + file + ' (' + error.message + ').';
}
// A host that has no such file may answer with a page of its own, which is no file of the demo.
function aPageInstead(file, response) {
  var type = response.headers.get('Content-Type') || '';
  return /^text\/html/i.test(type) ? 'The page could not fetch ' + file + ': the server answered with a web ' +
    'page (' + type + ') instead.' : null;
}
// Why `file` could not be had from `address`, asked of the server again: a promise of the
// line's words, or of null when the server gives it.
function whyNotFetched(file, address) {
  return fetch(address, { cache: 'no-store' }).then(function (response) {
    return response.ok ? aPageInstead(file, response) : notAnswered(file, response);
  }, function (error) { return notReached(file, error); });
}
// The picture is fetched at once, beside the script and the program. One that cannot be
// fetched is left out; the demo then says what is wrong with it, after the page has said
// what the server answered.
function fetchPicture() {
  return fetch(addresses.picture).then(function (response) {
    var instead = response.ok ? aPageInstead('particle.bmp', response) : notAnswered('particle.bmp', response);
    if (instead === null) {
      return response.arrayBuffer();
    }
    fetchProblem = instead + ' ';
    return null;
  }, function (error) {
    fetchProblem = notReached('particle.bmp', error) + ' ';
    return null;
  });
}
var picture = null;  // the fetch, once started
if (location.protocol === 'file:') {
  // Browsers refuse a page opened as a file the fetches the demo needs, some without a word.
  state = 'failed';
  say('This page must be served over http, not opened as a file: run "python3 -m http.server" in its ' +
    'folder, then open http://localhost:8000/ in the browser.');
} else if (document.createElement('canvas').getContext('webgl') === null) {
  state = 'failed';
  say('This browser has no WebGL, which the demo needs to draw; nothing can be shown.');
} else {
  picture = fetchPicture();
  var script = document.createElement('script');
  script.src = addresses.script;
  script.onload = function () {
    if (state === 'loading' && !keyWhileLoading) {
      say('Loading the demo: its program and its picture…');
    }
  };
  script.onerror = function () {
    whyNotFetched('spriteburst.js', addresses.script).then(function (why) {
      stop(why || 'The browser would not run spriteburst.js, which the server gave.');
    });
  };
  document.body.appendChild(script);
}
