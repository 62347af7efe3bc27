// Pointers on the picture: mouse, touch and pen. The page only says where each one is,
// in pixels of the mode (also off the picture); the module turns them into the
// program's own keys and mouse events (hosts/pointer/pointer_pen.cpp).
import {post} from './queue.js';
import {canvas, keepFocus, state} from './state.js';

const kTypes = {pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 2, pointerleave: 3};

function postPointer(e, type) {
  const box = canvas.getBoundingClientRect();
  const w = state.width || 640;
  const h = state.height || 480;
  post({
    kind: 2,
    type,
    touch: e.pointerType !== 'mouse',
    id: e.pointerId,
    x: Math.floor(((e.clientX - box.left) * w) / box.width),
    y: Math.floor(((e.clientY - box.top) * h) / box.height),
    buttons: e.type === 'pointercancel' ? 0 : e.buttons & 7,
    text: state.text,
  });
}

canvas.addEventListener('pointerdown', (e) => {
  e.preventDefault();
  keepFocus();
  if (state.phase !== 'running') return;
  canvas.setPointerCapture(e.pointerId);
  postPointer(e, kTypes.pointerdown);
});
for (const type of ['pointermove', 'pointerup', 'pointercancel', 'pointerleave']) {
  canvas.addEventListener(type, (e) => postPointer(e, kTypes[type]));
}
// A mouse coming onto the picture is where the hand jumps to.
canvas.addEventListener('pointerenter', (e) => {
  if (e.pointerType === 'mouse') postPointer(e, kTypes.pointermove);
});

// Nothing of the browser's own on a long press, a pinch or a wheel.
for (const type of ['contextmenu', 'wheel', 'gesturestart', 'dblclick']) {
  document.addEventListener(type, (e) => e.preventDefault(), {passive: false});
}
for (const type of ['touchstart', 'touchmove']) {
  canvas.addEventListener(type, (e) => e.preventDefault(), {passive: false});
}
