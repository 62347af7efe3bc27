// The page around the program: draws the frames the module presents on the canvas,
// turns key and pointer events into a queue the module takes from while it waits,
// and offers full screen, "Save picture" and "Start again".
//
// Settings come from the page address: ?option=CGA&adapter=ega64&mouse=0&text-mode=bw40
'use strict';

(() => {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', {alpha: false});
  const stage = document.getElementById('stage');
  const againButton = document.getElementById('again');
  const faultLine = document.getElementById('fault');
  const fullscreenButton = document.getElementById('fullscreen');
  const saveButton = document.getElementById('save');

  // What the page is doing, for anyone who looks (the page's own tests do).
  const state = {
    phase: 'loading',  // loading, running, ended, fault
    status: null,      // the program's exit status once it ended
    waiting: false,    // the program waits for the next event
    text: false,       // a text screen is shown
    frames: 0,         // frames drawn
    events: 0,         // key and pointer events queued in this run
    keys: [],          // the last key words that went into the keyboard buffer
    output: '',        // the program's standard output, as text
  };
  window.tobrelin = state;

  // ---- Events for the program -------------------------------------------------
  // The module takes one event each time the program waits (Module.page.takeEvent);
  // when none is queued it awaits nextEvent(), which the next event resolves.
  const kMaxQueued = 4096;  // a program that stopped taking events loses the newest
  const queue = [];
  let queueHead = 0;
  let wake = null;

  function post(event) {
    if (state.phase !== 'running' || queue.length - queueHead >= kMaxQueued) return;
    queue.push(event);
    state.events++;
    if (wake) {
      const resolve = wake;
      wake = null;
      resolve();
    }
  }

  function takeEvent() {
    if (queueHead === queue.length) return null;
    const event = queue[queueHead++];
    if (queueHead === queue.length) {
      queue.length = 0;
      queueHead = 0;
    }
    return event;
  }

  function nextEvent() {
    if (queueHead < queue.length) return Promise.resolve();
    state.waiting = true;
    return new Promise((resolve) => {
      wake = () => {
        state.waiting = false;
        resolve();
      };
    });
  }

  // ---- The picture --------------------------------------------------------------
  let image = null;
  const colours = new Uint32Array(16);

  function present(pixels, width, height, rgb, text) {
    if (canvas.width !== width || canvas.height !== height || image === null) {
      canvas.width = width;
      canvas.height = height;
      image = context.createImageData(width, height);
    }
    for (let i = 0; i < 16; i++) {
      // ImageData is RGBA in memory; on a little-endian machine that is ABGR as a word.
      colours[i] = (0xff000000 | (rgb[3 * i + 2] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i]) >>> 0;
    }
    const out = new Uint32Array(image.data.buffer);
    for (let i = 0; i < pixels.length; i++) out[i] = colours[pixels[i] & 15];
    context.putImageData(image, 0, 0);
    state.text = text;
    state.frames++;
    canvas.classList.toggle('text', text);
  }

  // The picture fills the stage at 4:3, as on a monitor of the time, whatever the
  // mode's own resolution.
  function fit() {
    const room = stage.getBoundingClientRect();
    let width = room.width;
    let height = (width * 3) / 4;
    if (height > room.height) {
      height = room.height;
      width = (height * 4) / 3;
    }
    canvas.style.width = `${Math.floor(width)}px`;
    canvas.style.height = `${Math.floor(height)}px`;
  }
  window.addEventListener('resize', fit);
  fit();

  // ---- Standard output to the browser's console ---------------------------------
  let line = '';
  function stdout(bytes) {
    for (const b of bytes) {
      if (b === 0x0a) {
        console.log(line);
        state.output += line + '\n';
        line = '';
      } else if (b !== 0x0d) {
        line += String.fromCharCode(b);
      }
    }
  }

  // ---- Keys -----------------------------------------------------------------------
  // The module translates: it gets the key's position (code) and what the layout typed
  // (key). AltGr types a character and is no Ctrl+Alt, so it is taken out here.
  canvas.addEventListener('keydown', (e) => {
    if (e.isComposing || e.metaKey) return;
    const altGraph = e.getModifierState && e.getModifierState('AltGraph');
    const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey && !altGraph ? 2 : 0) | (e.altKey && !altGraph ? 4 : 0);
    post({kind: 1, a: mods, b: 0, code: e.code, key: e.key});
    // Nothing of the browser's own: F5 would reload and lose the picture, F1 open
    // help, Space and the arrows scroll, Backspace go back, F11 leave full screen.
    e.preventDefault();
  });

  // ---- Pointer: mouse, touch and pen -------------------------------------------
  // A finger on the picture is the mouse with its left button down: moving draws,
  // lifting is a button release. Only the first finger counts. A mouse or a pen moves
  // the hand whenever it moves over the picture.
  let finger = null;
  let tapOnText = null;  // a pointer whose press went on from a text screen
  let buttons = 0;
  let lastX = -1;
  let lastY = -1;

  function pixelOf(e) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor(((e.clientX - box.left) * canvas.width) / box.width);
    const y = Math.floor(((e.clientY - box.top) * canvas.height) / box.height);
    return [Math.min(Math.max(x, 0), canvas.width - 1), Math.min(Math.max(y, 0), canvas.height - 1)];
  }

  function pointer(e) {
    e.preventDefault();
    if (e.pointerType === 'touch') {
      if (e.type === 'pointerdown' && finger === null) finger = e.pointerId;
      if (e.pointerId !== finger) return;
    }
    const [x, y] = pixelOf(e);
    if (x !== lastX || y !== lastY) {
      lastX = x;
      lastY = y;
      post({kind: 2, a: x, b: y});
    }
    // Bits 0, 1 and 2 of PointerEvent.buttons are left, right and middle: the same
    // numbers the module uses.
    const now = e.type === 'pointerup' || e.type === 'pointercancel' ? 0 : e.buttons & 7;
    for (let b = 0; b < 3; b++) {
      const bit = 1 << b;
      if ((now & bit) !== (buttons & bit)) post({kind: 3, a: b, b: now & bit ? 1 : 0});
    }
    buttons = now;
    if (e.pointerId === finger && now === 0) finger = null;
  }

  canvas.addEventListener('pointerdown', (e) => {
    canvas.focus({preventScroll: true});
    if (state.text && state.phase === 'running') {
      // On a text screen a tap or click goes on, as a key would: a tablet has no keys.
      // The rest of that touch is not drawn on the picture that follows.
      e.preventDefault();
      tapOnText = e.pointerId;
      post({kind: 1, a: 0, b: 0, code: 'Space', key: ' '});
      return;
    }
    canvas.setPointerCapture(e.pointerId);
    pointer(e);
  });
  for (const type of ['pointermove', 'pointerup', 'pointercancel']) {
    canvas.addEventListener(type, (e) => {
      if (e.pointerId === tapOnText) {
        if (type !== 'pointermove') tapOnText = null;
        return;
      }
      if (!state.text || buttons !== 0) pointer(e);
    });
  }
  for (const type of ['contextmenu', 'wheel', 'touchstart', 'touchmove', 'gesturestart', 'dblclick']) {
    canvas.addEventListener(type, (e) => e.preventDefault(), {passive: false});
  }

  // A press beside the picture gives it the keys again.
  stage.addEventListener('pointerdown', (e) => {
    if (e.target === stage) canvas.focus({preventScroll: true});
  });

  // Leaving or reloading the page would lose the drawing: the browser asks first.
  window.addEventListener('beforeunload', (e) => {
    if (state.phase !== 'running' || state.events === 0) return;
    e.preventDefault();
    e.returnValue = '';
  });

  // ---- Buttons ------------------------------------------------------------------
  // Full screen, with the keyboard kept in the page where the browser offers it, so
  // that a child's Escape or Alt+Tab does not leave the drawing.
  fullscreenButton.addEventListener('click', async () => {
    try {
      if (document.fullscreenElement) {
        await document.exitFullscreen();
      } else {
        await document.documentElement.requestFullscreen({navigationUI: 'hide'});
        if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock();
      }
    } catch (error) {
      console.warn(`tobrelin: full screen: ${error.message}`);
    }
    canvas.focus({preventScroll: true});
  });
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    fullscreenButton.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    fit();
  });

  // The picture as shown, at the mode's resolution, as a PNG file.
  saveButton.addEventListener('click', () => {
    canvas.toBlob((blob) => {
      if (!blob) return;
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = 'tobrelin.png';
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }, 'image/png');
    canvas.focus({preventScroll: true});
  });

  // ---- Running the program -------------------------------------------------------
  // The page address as machine settings, one to a line, then "--" and the program's
  // option (see web_run in web_host.cpp).
  function settingsOf(search) {
    const settings = [];
    let option = null;
    for (const [name, value] of new URLSearchParams(search)) {
      if (/[\n\r]/.test(value)) throw new Error(`the page setting ${name} has a line break in its value`);
      if (name === 'option') option = value;
      else if (name === 'adapter') settings.push(`--adapter=${value}`);
      else if (name === 'text-mode') settings.push(`--text-mode=${value}`);
      else if (name === 'mouse') {
        if (value === '0') settings.push('--no-mouse');
        else if (value !== '1') throw new Error(`mouse=${value}: give mouse=0 or mouse=1`);
      } else throw new Error(`unknown page setting '${name}' (option, adapter, mouse, text-mode)`);
    }
    settings.push('--');
    if (option !== null) settings.push(option);
    return settings.join('\n');
  }

  function fault(message) {
    state.phase = 'fault';
    faultLine.textContent = `Tobrelin: ${message}`;
    faultLine.hidden = false;
    console.error(`tobrelin: ${message}`);
  }

  function ended(status) {
    state.phase = 'ended';
    state.status = status;
    if (line) stdout([0x0a]);
    if (status !== 0) console.log(`tobrelin: the program ended with status ${status}`);
    againButton.hidden = false;
    document.body.classList.add('ended');
    againButton.focus({preventScroll: true});
  }

  let module = null;
  let settings = '';

  function run() {
    againButton.hidden = true;
    document.body.classList.remove('ended');
    state.phase = 'running';
    state.status = null;
    state.events = 0;
    buttons = 0;
    finger = null;
    tapOnText = null;
    lastX = lastY = -1;
    canvas.focus({preventScroll: true});
    module.ccall('web_run', 'number', ['string'], [settings], {async: true}).catch((error) => fault(error.message));
  }
  againButton.addEventListener('click', run);

  try {
    settings = settingsOf(window.location.search);
  } catch (error) {
    fault(error.message);
    return;
  }
  createTobrelin({
    page: {present, takeEvent, nextEvent, stdout, fault, ended, keyTaken: (word) => {
      state.keys.push(word);
      if (state.keys.length > 64) state.keys.shift();
    }},
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  }).then((m) => {
    module = m;
    run();
  }, (error) => fault(`the program could not be loaded: ${error.message}`));
})();
