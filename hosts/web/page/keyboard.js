// Keys. The module translates: it gets the key's position (code) and what the layout
// typed (key). AltGr types a character and is no Ctrl+Alt, so it is taken out here.
import {post} from './queue.js';
import {canvas, keepFocus, state} from './state.js';

canvas.addEventListener('keydown', (e) => {
  if (e.isComposing || e.metaKey) return;
  const altGraph = e.getModifierState && e.getModifierState('AltGraph');
  const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey && !altGraph ? 2 : 0) | (e.altKey && !altGraph ? 4 : 0);
  post({kind: 1, mods, code: e.code, key: e.key});
  // Nothing of the browser's own: F5 would reload and lose the picture, F1 open
  // help, Space and the arrows scroll, Backspace go back, F11 leave full screen.
  e.preventDefault();
});

// A press anywhere else does not take the focus, and if the focus goes anyway it
// comes back.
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
