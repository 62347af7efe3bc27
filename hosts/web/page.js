// The page around the program: draws the frames the module presents on the canvas,
// turns key and pointer events and the on-screen keys into a queue the module takes
// from while it waits, and offers full screen, "Save picture" and "Start again".
//
// Settings come from the page address: ?option=CGA&adapter=ega64&mouse=0&text-mode=bw40
'use strict';

(() => {
  const canvas = document.getElementById('screen');
  const screenContext = canvas.getContext('2d', {alpha: false});
  const stage = document.getElementById('stage');
  const strip = document.getElementById('strip');
  const faultLine = document.getElementById('fault');

  // What the page is doing, for anyone who looks (the page's own tests do).
  const state = {
    phase: 'loading',  // loading, running, ended, fault
    status: null,      // the program's exit status once it ended
    waiting: false,    // the program waits for the next event
    text: false,       // a text screen is shown
    width: 0,          // the mode's own resolution
    height: 0,
    colours: 16,       // colours of the last drawing screen
    frames: 0,         // frames presented by the program
    firstFrameAt: null,  // milliseconds from the page's start to its first frame
    events: 0,         // key and pointer events queued in this run
    keys: [],          // the last key words that went into the keyboard buffer
    output: '',        // the program's standard output, as text
    update: null,      // 'waiting' while a newer version of the page waits to take over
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

  function postKey(code, key) {
    post({kind: 1, a: 0, b: 0, code, key});
  }

  // Whether the pen is up, followed from what the program has taken, by its own rule:
  // Z lifts it; the digit keys and Enter leave it; any other character key and a
  // button release put it down. A new drawing screen starts with it down.
  let penUp = false;

  function keyTaken(word) {
    state.keys.push(word);
    if (state.keys.length > 64) state.keys.shift();
    const ch = word & 0xff;
    if (ch === 0 || ch === 0xe0) return;  // a key without a character
    if (ch === 0x5a || ch === 0x7a) penUp = true;
    else if (!(ch >= 0x31 && ch <= 0x39) && ch !== 0x0d) penUp = false;
  }

  // A jump moves the hand without a line: it is expanded only when the program takes
  // it, so the pen it finds is the pen the program has. The pen goes up (Z), the hand
  // moves, and the pen goes down again (Esc, a key that does nothing else) when a
  // finger starts a stroke or when it was down before.
  function expand(jump) {
    if (state.text) return;  // a text screen came first: its keys would go on from it
    const down = jump.draw || !penUp;
    const steps = [{kind: 1, a: 0, b: 0, code: 'KeyZ', key: 'z'}, {kind: 2, a: jump.x, b: jump.y}];
    if (down) steps.push({kind: 1, a: 0, b: 0, code: 'Escape', key: 'Escape'});
    queue.splice(queueHead, 0, ...steps);
  }

  function takeEvent() {
    while (queueHead < queue.length && queue[queueHead].kind === 'jump') expand(queue.splice(queueHead, 1)[0]);
    if (queueHead === queue.length) return null;
    const event = queue[queueHead++];
    if (queueHead === queue.length) {
      queue.length = 0;
      queueHead = 0;
    }
    if (event.kind === 3 && event.b === 0) penUp = false;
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
  // The program's frame is kept at the mode's own resolution; the canvas on the page
  // has the screen's own pixels. Scaling is "sharp bilinear": a whole multiple without
  // smoothing first, then smoothing to the final size, so every pixel of the mode
  // looks the same size and edges stay crisp whatever the factor.
  const frameCanvas = document.createElement('canvas');
  const frameContext = frameCanvas.getContext('2d', {alpha: false});
  const prescaled = document.createElement('canvas');
  const prescaledContext = prescaled.getContext('2d', {alpha: false});
  window.tobrelinFrame = frameCanvas;  // the picture at the mode's resolution, for tests
  let image = null;
  const palette = new Uint32Array(16);
  const paletteCss = new Array(16).fill('#000');

  function present(pixels, width, height, rgb, text) {
    if (frameCanvas.width !== width || frameCanvas.height !== height || image === null) {
      frameCanvas.width = width;
      frameCanvas.height = height;
      image = frameContext.createImageData(width, height);
    }
    for (let i = 0; i < 16; i++) {
      // ImageData is RGBA in memory; on a little-endian machine that is ABGR as a word.
      palette[i] = (0xff000000 | (rgb[3 * i + 2] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i]) >>> 0;
      paletteCss[i] = `rgb(${rgb[3 * i]},${rgb[3 * i + 1]},${rgb[3 * i + 2]})`;
    }
    const out = new Uint32Array(image.data.buffer);
    for (let i = 0; i < pixels.length; i++) out[i] = palette[pixels[i] & 15];
    frameContext.putImageData(image, 0, 0);
    if (!text && state.text) {
      penUp = false;  // the drawing loop starts with the pen down
      mouseAway = true;  // where the mouse is now, the hand goes without a line
    }
    state.text = text;
    state.width = width;
    state.height = height;
    if (state.frames++ === 0) state.firstFrameAt = performance.now();
    canvas.classList.toggle('text', text);
    document.body.classList.toggle('text', text);
    if (!text) showColours(width === 320 ? 4 : 16);
    redraw();
  }

  // Draws `source` on `target` (both canvases) at the target's size.
  function sharpScale(source, target, context) {
    const w = source.width;
    const h = source.height;
    const kx = Math.max(1, Math.ceil(target.width / w));
    const ky = Math.max(1, Math.ceil(target.height / h));
    let from = source;
    if (kx * w !== target.width || ky * h !== target.height) {
      prescaled.width = kx * w;
      prescaled.height = ky * h;
      prescaledContext.imageSmoothingEnabled = false;
      prescaledContext.drawImage(source, 0, 0, prescaled.width, prescaled.height);
      from = prescaled;
    }
    context.imageSmoothingEnabled = from !== source;
    context.imageSmoothingQuality = 'low';  // bilinear
    context.drawImage(from, 0, 0, target.width, target.height);
  }

  let redrawPending = false;
  function redraw() {
    if (redrawPending) return;
    redrawPending = true;
    requestAnimationFrame(() => {
      redrawPending = false;
      if (frameCanvas.width > 0 && image !== null) sharpScale(frameCanvas, canvas, screenContext);
    });
  }

  // The picture fills the stage at 4:3, as on a monitor of the time, whatever the
  // mode's own resolution; the canvas has as many pixels as the screen shows.
  function fit() {
    const style = getComputedStyle(stage);
    const roomWidth = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const roomHeight = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    let width = Math.max(4, roomWidth);
    let height = (width * 3) / 4;
    if (height > roomHeight) {
      height = Math.max(3, roomHeight);
      width = (height * 4) / 3;
    }
    width = Math.floor(width);
    height = Math.floor(height);
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
    const ratio = window.devicePixelRatio || 1;
    const pixelsWide = Math.round(width * ratio);
    const pixelsHigh = Math.round(height * ratio);
    if (canvas.width !== pixelsWide || canvas.height !== pixelsHigh) {
      canvas.width = pixelsWide;
      canvas.height = pixelsHigh;
      redraw();
    }
  }
  new ResizeObserver(fit).observe(stage);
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

  // The keys stay with the picture whatever is pressed on the page (it has no text
  // field): a press anywhere else does not take the focus, and if the focus goes
  // anyway it comes back.
  const keepFocus = () => canvas.focus({preventScroll: true});
  document.addEventListener('mousedown', (e) => {
    if (e.target !== canvas) e.preventDefault();
  }, true);
  document.addEventListener('pointerdown', (e) => {
    if (e.target !== canvas && state.phase === 'running') keepFocus();
  }, true);
  document.addEventListener('focusin', (e) => {
    if (e.target !== canvas && state.phase === 'running') keepFocus();
  });
  window.addEventListener('focus', () => {
    if (state.phase === 'running') keepFocus();
  });

  // ---- Pointer: mouse, touch and pen -------------------------------------------
  // A mouse moves the hand whenever it moves over the picture, and its buttons are
  // the PC mouse's buttons. Where it comes onto the picture the hand jumps there
  // without a line. A finger or a pen draws only while it touches: put down, the hand
  // jumps there and draws as it moves; lifting it leaves the colour as it is. Only the
  // first finger counts.
  let finger = null;
  let tapOnText = null;  // a pointer whose press went on from a text screen
  let buttons = 0;
  let lastX = -1;
  let lastY = -1;
  let mouseDriver = true;  // mouse=0 in the address: moves do nothing, so no jumps
  let mouseAway = true;  // the mouse is off the picture, or the picture is new

  function pixelOf(e) {
    const box = canvas.getBoundingClientRect();
    const w = state.width || 640;
    const h = state.height || 480;
    const x = Math.floor(((e.clientX - box.left) * w) / box.width);
    const y = Math.floor(((e.clientY - box.top) * h) / box.height);
    return [Math.min(Math.max(x, 0), w - 1), Math.min(Math.max(y, 0), h - 1)];
  }

  function moveTo(e) {
    const [x, y] = pixelOf(e);
    if (x !== lastX || y !== lastY) {
      lastX = x;
      lastY = y;
      post({kind: 2, a: x, b: y});
    }
  }

  function jumpTo(e, draw) {
    const [x, y] = pixelOf(e);
    if (!mouseDriver) return moveTo(e);
    lastX = x;
    lastY = y;
    post({kind: 'jump', x, y, draw});
  }

  // Bits 0, 1 and 2 of PointerEvent.buttons are left, right and middle: the same
  // numbers the module uses.
  function mouseButtons(e) {
    const now = e.type === 'pointerup' || e.type === 'pointercancel' ? 0 : e.buttons & 7;
    for (let b = 0; b < 3; b++) {
      const bit = 1 << b;
      if ((now & bit) !== (buttons & bit)) post({kind: 3, a: b, b: now & bit ? 1 : 0});
    }
    buttons = now;
  }

  const isMouse = (e) => e.pointerType === 'mouse';

  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    keepFocus();
    if (state.text && state.phase === 'running') {
      // On a text screen a tap or click goes on, as a key would: a tablet has no keys.
      // The rest of that touch is not drawn on the picture that follows.
      tapOnText = e.pointerId;
      postKey('Space', ' ');
      return;
    }
    if (state.text) return;
    canvas.setPointerCapture(e.pointerId);
    if (isMouse(e)) {
      mouseMoved(e);
    } else if (finger === null) {
      finger = e.pointerId;
      jumpTo(e, true);
    }
  });
  function mouseMoved(e) {
    if (mouseAway) {
      mouseAway = false;
      jumpTo(e, false);
    } else {
      moveTo(e);
    }
    mouseButtons(e);
  }
  canvas.addEventListener('pointerenter', (e) => {
    if (!isMouse(e)) return;
    mouseAway = true;
    buttons = e.buttons & 7;  // a button pressed elsewhere is no press on the picture
    if (!state.text) mouseMoved(e);
  });
  canvas.addEventListener('pointerleave', (e) => {
    if (isMouse(e)) mouseAway = true;
  });
  canvas.addEventListener('pointermove', (e) => {
    if (e.pointerId === tapOnText || state.text) return;
    if (isMouse(e)) {
      mouseMoved(e);
    } else if (e.pointerId === finger) {
      moveTo(e);
    }
  });
  for (const type of ['pointerup', 'pointercancel']) {
    canvas.addEventListener(type, (e) => {
      if (e.pointerId === tapOnText) {
        tapOnText = null;
        return;
      }
      if (isMouse(e)) {
        if (!state.text || buttons !== 0) mouseButtons(e);
      } else if (e.pointerId === finger) {
        finger = null;
      }
    });
  }
  // Nothing of the browser's own on a long press, a pinch or a wheel. A touch on the
  // picture is only drawing; on the keys it must still end in a click.
  for (const type of ['contextmenu', 'wheel', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => e.preventDefault(), {passive: false});
  }
  for (const type of ['touchstart', 'touchmove']) {
    canvas.addEventListener(type, (e) => e.preventDefault(), {passive: false});
  }

  // Leaving or reloading the page would lose the drawing: the browser asks first.
  window.addEventListener('beforeunload', (e) => {
    if (state.phase !== 'running' || state.events === 0 || reloading) return;
    e.preventDefault();
    e.returnValue = '';
  });

  // ---- The strip of on-screen keys -------------------------------------------------
  // Each key types the program's own key into the queue, exactly as the keyboard does.
  // The flower and figure keys show what they draw: cut from the pictures the program
  // drew itself (docs/pictures, made by scripts/make-pictures), one for 16-colour and
  // one for 4-colour screens. Each cell is [centre x, centre y] on that picture.
  const kSheets = {
    16: {file: 'pictures/flowers-vga.png', width: 640, height: 350, flower: [-30, -30, 60, 102],
      figure: [-28, -22, 56, 44], flowers: (i) => [64 + 128 * (i % 5), i < 5 ? 48 : 152],
      figures: (i) => [40 + 70 * i, 286]},
    4: {file: 'pictures/flowers-cga.png', width: 320, height: 200, flower: [-18, -18, 36, 55],
      figure: [-17, -14, 34, 28], flowers: (i) => [32 + 64 * (i % 5), i < 5 ? 28 : 96],
      figures: (i) => [20 + 35 * i, 166]},
  };
  window.tobrelinSheets = kSheets;  // for the tests, which check the cells against the pictures
  // Colour keys and the colour number each picks, on 16- and 4-colour screens.
  const kColourKeys = [['Y', 'yellow', 14, 3], ['G', 'green', 2, 1], ['R', 'red', 4, 2], ['B', 'blue', 1, null],
    ['W', 'white', 15, null]];
  const kIcons = {
    // A pen held up over a dotted line that it does not draw.
    pen: '<svg viewBox="0 0 48 48"><path d="M8 42h32" stroke="#fff" stroke-width="3" stroke-dasharray="4 4"/>' +
      '<path d="M30 4l8 8-16 16-10 2 2-10z" fill="#ffff55" stroke="#000" stroke-width="2"/>' +
      '<path d="M24 38v-6m-4 3l4-4 4 4" stroke="#fff" stroke-width="2" fill="none"/></svg>',
    clear: '<svg viewBox="0 0 48 48"><rect x="10" y="6" width="28" height="36" fill="#fff" stroke="#000" ' +
      'stroke-width="2"/><path d="M30 6v8h8" fill="#ccc" stroke="#000" stroke-width="2"/></svg>',
    end: '<svg viewBox="0 0 48 48"><path d="M16 14a14 14 0 1 0 16 0" fill="none" stroke="#fff" ' +
      'stroke-width="4" stroke-linecap="round"/><path d="M24 6v18" stroke="#fff" stroke-width="4" ' +
      'stroke-linecap="round"/></svg>',
    full: '<svg viewBox="0 0 48 48"><path d="M8 18V8h10M30 8h10v10M40 30v10H30M18 40H8V30" fill="none" ' +
      'stroke="#fff" stroke-width="4"/></svg>',
    save: '<svg viewBox="0 0 48 48"><path d="M24 6v22m-9-9l9 9 9-9" fill="none" stroke="#fff" stroke-width="4"/>' +
      '<path d="M8 30v10h32V30" fill="none" stroke="#fff" stroke-width="4"/></svg>',
    again: '<svg viewBox="0 0 48 48"><path d="M14 10v28l24-14z" fill="#fff"/></svg>',
  };

  function button(label, className, html) {
    const b = document.createElement('button');
    b.type = 'button';
    b.tabIndex = -1;  // the keys stay with the picture
    b.className = `key ${className}`;
    b.title = label;
    b.setAttribute('aria-label', label);
    if (html) b.innerHTML = html;
    strip.appendChild(b);
    return b;
  }

  function typing(b, code, key) {
    b.dataset.code = code;
    b.addEventListener('click', () => postKey(code, key));
    return b;
  }

  const colourButtons = kColourKeys.map(([letter, name]) => {
    const b = typing(button(`${name} (${letter})`, 'colour', '<span class="swatch"></span>'), `Key${letter}`,
        letter.toLowerCase());
    b.dataset.colour = name;
    return b;
  });
  typing(button('lift the pen (Z)', 'pen', kIcons.pen), 'KeyZ', 'z');
  const pictureButtons = [];
  for (let i = 0; i < 10; i++) {
    const b = typing(button(`flower ${i + 1} (F${i + 1})`, 'picture', '<span></span>'), `F${i + 1}`, `F${i + 1}`);
    pictureButtons.push([b, 'flowers', i]);
  }
  for (let i = 0; i < 9; i++) {
    const b = typing(button(`figures of the key ${i + 1}`, 'picture', '<span></span>'), `Digit${i + 1}`, `${i + 1}`);
    pictureButtons.push([b, 'figures', i]);
  }
  typing(button('new picture (Enter)', 'clear', kIcons.clear), 'Enter', 'Enter');
  const endButton = button('end: hold for two seconds (Q U)', 'end', `${kIcons.end}<span class="progress"></span>`);
  const fullscreenButton = button('full screen', 'fullscreen', kIcons.full);
  const saveButton = button('save picture', 'save', kIcons.save);
  const againButton = button('start again', 'again', kIcons.again);
  fullscreenButton.id = 'fullscreen';
  saveButton.id = 'save';
  againButton.id = 'again';
  endButton.id = 'end';
  againButton.hidden = true;

  // Colour keys of the screen's colour count, each in its colour as the screen shows
  // it; the keys a 4-colour screen lacks keep their place, so nothing else moves.
  function showColours(count) {
    state.colours = count;
    for (let i = 0; i < kColourKeys.length; i++) {
      const number = kColourKeys[i][count === 16 ? 2 : 3];
      const b = colourButtons[i];
      b.classList.toggle('absent', number === null);
      b.disabled = number === null;
      if (number !== null) b.firstChild.style.background = paletteCss[number];
    }
    showPictures(count);
  }

  let shownSheet = null;
  function showPictures(count) {
    if (shownSheet === count) return;
    shownSheet = count;
    const sheet = kSheets[count];
    // Pixels of the mode are taller than wide on these screens: the picture is 4:3.
    const tall = (sheet.width * 3) / (sheet.height * 4);
    for (const [b, kind, i] of pictureButtons) {
      const [cx, cy] = sheet[kind](i);
      const [dx, dy, w, h] = kind === 'flowers' ? sheet.flower : sheet.figure;
      const room = 42;  // CSS pixels inside the key
      const scale = room / Math.max(w, h * tall);
      const span = b.firstChild;
      span.style.width = `${w * scale}px`;
      span.style.height = `${h * tall * scale}px`;
      span.style.backgroundImage = `url(${sheet.file})`;
      span.style.backgroundSize = `${sheet.width * scale}px ${sheet.height * tall * scale}px`;
      span.style.backgroundPosition = `${-(cx + dx) * scale}px ${-(cy + dy) * tall * scale}px`;
    }
  }
  paletteCss.splice(0, 16, '#000', '#00a', '#0a0', '#0aa', '#a00', '#a0a', '#a50', '#aaa', '#555', '#55f', '#5f5',
      '#5ff', '#f55', '#f5f', '#ff5', '#fff');
  showColours(16);

  // The end is for a grown-up: Q U goes in only after the key was held for two
  // seconds, with the progress shown while it is held. Letting go earlier does nothing.
  const kHoldMs = 2000;
  let holdTimer = null;
  function stopHold() {
    clearTimeout(holdTimer);
    holdTimer = null;
    endButton.classList.remove('holding');
  }
  endButton.addEventListener('pointerdown', (e) => {
    if (e.button !== 0 || state.phase !== 'running') return;
    endButton.setPointerCapture(e.pointerId);
    stopHold();
    endButton.classList.add('holding');
    holdTimer = setTimeout(() => {
      stopHold();
      postKey('KeyQ', 'q');
      postKey('KeyU', 'u');
    }, kHoldMs);
  });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) endButton.addEventListener(type, stopHold);

  // ---- Full screen, saving, starting again ------------------------------------------
  // Full screen keeps the strip (the way out is its full-screen key), with the
  // keyboard kept in the page where the browser offers it, so that a child's Escape or
  // Alt+Tab does not leave the drawing.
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
    keepFocus();
  });
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    const label = document.fullscreenElement ? 'leave full screen' : 'full screen';
    fullscreenButton.title = label;
    fullscreenButton.setAttribute('aria-label', label);
    fullscreenButton.classList.toggle('on', Boolean(document.fullscreenElement));
    fit();
  });

  // The picture as it is shown: 4:3, sharp, at least 1280 pixels wide (a whole
  // multiple of the mode's width), as a PNG file.
  function savedPicture() {
    const out = document.createElement('canvas');
    out.width = frameCanvas.width * Math.max(1, Math.ceil(1280 / frameCanvas.width));
    out.height = (out.width * 3) / 4;
    sharpScale(frameCanvas, out, out.getContext('2d', {alpha: false}));
    return out;
  }
  saveButton.addEventListener('click', () => {
    if (image === null) return;
    savedPicture().toBlob((blob) => {
      if (!blob) return;
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = 'tobrelin.png';
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }, 'image/png');
    keepFocus();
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
        mouseDriver = value === '1';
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
    stopHold();
    if (line) stdout([0x0a]);
    if (status !== 0) console.log(`tobrelin: the program ended with status ${status}`);
    againButton.hidden = false;
    document.body.classList.add('ended');
    againButton.focus({preventScroll: true});
  }

  let module = null;
  let settings = '';

  function run() {
    // A newer version of the page that waited takes over now, with a fresh page.
    if (update()) return;
    againButton.hidden = true;
    document.body.classList.remove('ended');
    state.phase = 'running';
    state.status = null;
    state.events = 0;
    buttons = 0;
    finger = null;
    tapOnText = null;
    penUp = false;
    mouseAway = true;
    lastX = lastY = -1;
    keepFocus();
    // A page that wants the graphics trace (the tests) sets window.tobrelinTrace to ''.
    const trace = typeof window.tobrelinTrace === 'string';
    if (trace) window.tobrelinTrace = '';
    module.ccall('web_run', 'number', ['string', 'number'], [settings, trace ? 1 : 0], {async: true})
        .catch((error) => fault(error.message));
  }
  againButton.addEventListener('click', run);

  // ---- Working offline ----------------------------------------------------------------
  // The service worker (sw.js) keeps every file of one version of the page. A newer
  // version is fetched whole in the background and waits; it takes over, with a
  // reload, only where nothing is lost: before anything was typed or drawn, or at
  // "Start again".
  let registration = null;
  let reloading = false;

  function update() {
    const waiting = registration && registration.waiting;
    if (!waiting || !navigator.serviceWorker.controller) return false;
    reloading = true;
    navigator.serviceWorker.addEventListener('controllerchange', () => window.location.reload());
    waiting.postMessage('take-over');
    return true;
  }

  function offerUpdate() {
    if (!registration || !registration.waiting || !navigator.serviceWorker.controller) return;
    state.update = 'waiting';
    if (state.phase === 'running' && state.events === 0) update();
  }

  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').then((r) => {
      registration = r;
      offerUpdate();
      r.addEventListener('updatefound', () => {
        const worker = r.installing;
        if (!worker) return;
        worker.addEventListener('statechange', () => {
          if (worker.state === 'installed') offerUpdate();
        });
      });
    }, (error) => console.warn(`tobrelin: working offline is not available: ${error.message}`));
  }

  try {
    settings = settingsOf(window.location.search);
  } catch (error) {
    fault(error.message);
    return;
  }
  createTobrelin({
    page: {present, takeEvent, nextEvent, stdout, fault, ended, keyTaken, trace: (bytes) => {
      window.tobrelinTrace += String.fromCharCode(...bytes);
    }},
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  }).then((m) => {
    module = m;
    run();
  }, (error) => fault(`the program could not be loaded: ${error.message}`));
})();
