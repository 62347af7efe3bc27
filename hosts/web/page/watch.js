// Recordings on the page: the drawing's recording saved beside its picture, "Watch
// again" once a drawing has ended (or for a recording opened from a file), and "Save
// as a moving picture", made by the module's own movie code. The program has one set
// of globals, so these are offered only while no drawing runs.
import {keepFocus, state} from './state.js';
import {button, onPress} from './strip.js';

const kIcons = {
  watch: '<svg viewBox="0 0 48 48"><circle cx="24" cy="24" r="16" fill="none" stroke="#fff" stroke-width="4"/>' +
    '<path d="M20 16v16l12-8z" fill="#fff"/></svg>',
  movie: '<svg viewBox="0 0 48 48"><rect x="6" y="12" width="36" height="24" fill="none" stroke="#fff" ' +
    'stroke-width="4"/><path d="M12 12v24M36 12v24" stroke="#fff" stroke-width="2" stroke-dasharray="3 3"/>' +
    '<path d="M21 18v12l9-6z" fill="#fff"/></svg>',
  open: '<svg viewBox="0 0 48 48"><path d="M6 14h14l4 4h18v20H6z" fill="none" stroke="#fff" stroke-width="4"/>' +
    '</svg>',
};
export const watchButton = button('watch again', 'watch', kIcons.watch);
export const movieButton = button('save as a moving picture', 'movie', kIcons.movie);
export const openButton = button('open a recording', 'open', kIcons.open);
watchButton.id = 'watch';
movieButton.id = 'movie';
openButton.id = 'open-recording';
const fileInput = document.createElement('input');
fileInput.type = 'file';
fileInput.accept = '.recording,text/plain';
fileInput.hidden = true;
fileInput.id = 'recording-file';
document.body.appendChild(fileInput);

let module = null;
let settings = '';
let onEnded = () => {};
let opened = null;  // the text of a recording opened from a file

export function setModule(m, pageSettings, ended) {
  module = m;
  settings = pageSettings;
  onEnded = ended;
}

// The last drawing's recording as a script ('' when there is none, or it grew too long).
// Called directly, not through ccall: the module may be suspended waiting for input,
// and ccall would wait for that to end.
export function drawingRecording() {
  return module ? module.UTF8ToString(module._web_recording()) : '';
}

// For the page's tests.
window.tobrelinRecording = drawingRecording;

function recordingToPlay() {
  return opened !== null ? opened : drawingRecording();
}

export function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// The buttons show while no drawing runs, and only with a recording to play.
export function showWatching(on) {
  const has = on && recordingToPlay() !== '';
  watchButton.hidden = !has;
  movieButton.hidden = !has;
  openButton.hidden = !on;
}
showWatching(false);

// While a recording plays, a key or a tap ends it: the pause the module awaits ends
// at once with 1.
let stopPause = null;
export function pause(ms) {
  return new Promise((resolve) => {
    const timer = ms >= 0 ? setTimeout(() => {
      stopPause = null;
      resolve(0);
    }, ms) : null;
    stopPause = () => {
      if (timer !== null) clearTimeout(timer);
      stopPause = null;
      resolve(1);
    };
  });
}
function stopWatching(e) {
  if (state.phase !== 'watching' || !stopPause) return;
  if (e.type === 'keydown' && ['Shift', 'Control', 'Alt', 'Meta'].includes(e.key)) return;
  e.preventDefault();
  stopPause();
}
document.addEventListener('keydown', stopWatching, true);
document.addEventListener('pointerdown', stopWatching, true);

onPress(watchButton, () => {
  if (!module || state.phase !== 'ended') return;
  const script = recordingToPlay();
  state.phase = 'watching';
  showWatching(false);
  document.body.classList.remove('ended');
  document.body.classList.add('watching');
  keepFocus();
  // Tests play faster or slower (window.tobrelinWatchSpeed).
  const speed = Number(window.tobrelinWatchSpeed) > 0 ? Number(window.tobrelinWatchSpeed) : 1;
  module.ccall('web_watch', 'number', ['string', 'string', 'number'], [settings, script, speed], {async: true})
      .then(() => document.body.classList.remove('watching'), (error) => onEnded(error));
});

onPress(movieButton, () => {
  if (!module || state.phase !== 'ended') return;
  const at = module.ccall('web_movie', 'number', ['string', 'string'], [settings, recordingToPlay()]);
  const size = module.ccall('web_movie_size', 'number', [], []);
  if (at !== 0) download(new Blob([module.HEAPU8.slice(at, at + size)], {type: 'image/gif'}), 'tobrelin.gif');
  keepFocus();
});

onPress(openButton, () => {
  if (state.phase === 'ended') fileInput.click();
});
fileInput.addEventListener('change', async () => {
  const file = fileInput.files[0];
  fileInput.value = '';
  if (!file) return;
  opened = await file.text();
  showWatching(state.phase === 'ended');
  keepFocus();
});
