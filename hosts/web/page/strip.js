// The strip of on-screen keys. Each key types the program's own key into the queue,
// exactly as the keyboard does, on the press of its own pointer: whatever other
// fingers do on the picture meanwhile, and once per press.
import {postKey} from './queue.js';
import {strip, state} from './state.js';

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

// The colour keys in the strip's order; which colour each picks comes from the
// module (colourKeys), from the program's own table for the mode.
const kColourKeys = [['Y', 'yellow'], ['G', 'green'], ['R', 'red'], ['B', 'blue'], ['W', 'white']];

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
};

// A key of the strip; `label` is its accessible name.
export function button(label, className, html) {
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

// Calls `act` on the press of the main button of any pointer on `b`, once per press; a
// click without a press before it (assistive technology, the keyboard) acts too.
export function onPress(b, act) {
  let pressed = false;
  b.addEventListener('pointerdown', (e) => {
    if (e.button !== 0 || b.disabled) return;
    pressed = true;
    act(e);
  });
  b.addEventListener('click', (e) => {
    if (!pressed && !b.disabled) act(e);
    pressed = false;
  });
}

function typing(b, code, key) {
  b.dataset.code = code;
  onPress(b, () => postKey(code, key));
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

// The arrow keys, large, for a child without a mouse. A held key repeats at the
// keyboard's own rate: after half a second, then 10.9 times a second.
const kRepeatDelayMs = 500;
const kRepeatEveryMs = 1000 / 10.9;
const kArrows = [['ArrowUp', 'up', 'M24 8l14 16h-9v16h-10v-16h-9z'],
  ['ArrowDown', 'down', 'M24 40l14-16h-9v-16h-10v16h-9z'], ['ArrowLeft', 'left', 'M8 24l16-14v9h16v10h-16v9z'],
  ['ArrowRight', 'right', 'M40 24l-16-14v9h-16v10h16v9z']];
const arrowButtons = kArrows.map(([code, name, path]) => {
  const b = button(`move ${name} (arrow key)`, `arrow ${name}`,
      `<svg viewBox="0 0 48 48"><path d="${path}" fill="#fff"/></svg>`);
  b.dataset.code = code;
  b.hidden = true;
  let timer = null;
  const stop = () => {
    clearTimeout(timer);
    timer = null;
  };
  const repeat = (ms) => {
    timer = setTimeout(() => {
      postKey(code, code);
      repeat(kRepeatEveryMs);
    }, ms);
  };
  b.addEventListener('pointerdown', (e) => {
    if (e.button !== 0 || b.disabled) return;
    b.setPointerCapture(e.pointerId);
    stop();
    postKey(code, code);
    repeat(kRepeatDelayMs);
  });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) b.addEventListener(type, stop);
  b.addEventListener('click', (e) => {
    if (e.detail === 0 && !b.disabled) postKey(code, code);  // assistive technology, no pointer
  });
  return b;
});

// Shows the arrow keys (or not).
export function arrowKeys(shown) {
  for (const b of arrowButtons) b.hidden = !shown;
  document.body.classList.toggle('arrows', shown);
}

// A finger touched the picture of a PC without a mouse: a short notice says what to use.
const notice = document.getElementById('notice');
let noticeTimer = null;
export function noMouse() {
  notice.textContent = 'No mouse here: draw with the arrow keys.';
  notice.hidden = false;
  clearTimeout(noticeTimer);
  noticeTimer = setTimeout(() => {
    notice.hidden = true;
  }, 3000);
}
export const endButton = button('end: hold for two seconds (Q U)', 'end', `${kIcons.end}<span class="progress"></span>`);
endButton.id = 'end';

// The keys that type into the program are greyed once it has ended, and live again
// when it starts again.
export function setKeysLive(live) {
  for (const b of strip.querySelectorAll('button.key[data-code], #end')) {
    b.classList.toggle('dead', !live);
    b.disabled = !live || b.classList.contains('absent');
  }
}

// Colour keys of the screen, each in its colour as the screen shows it (0xRRGGBB, or
// -1 where the screen has no such key); the keys a screen lacks keep their place, so
// nothing else moves.
export function colourKeys(colours) {
  for (const [i, colour] of colours.entries()) {
    const b = colourButtons[i];
    b.classList.toggle('absent', colour < 0);
    b.disabled = colour < 0 || b.classList.contains('dead');
    if (colour >= 0) b.firstChild.style.background = `#${colour.toString(16).padStart(6, '0')}`;
  }
  showPictures(state.colours);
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
showPictures(16);

// The end is for a grown-up: Q U goes in only after the key was held for two
// seconds, with the progress shown while it is held. Letting go earlier does nothing.
const kHoldMs = 2000;
let holdTimer = null;
export function stopHold() {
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
