// Recordings on the page: the drawing's recording saved beside its picture, "Watch
// again" once a drawing has ended (or for a recording opened from a file), and "Save
// as a moving picture", made by the module's own movie code. The program has one set
// of globals, so these are offered only while no drawing runs.
import {keepFocus, state} from './state.js';
import {onPress} from './strip.js';

// The choices beside "Draw again" at the end of a drawing.
const endedBox = document.getElementById('ended');
function choice(text, id) {
  const b = document.createElement('button');
  b.type = 'button';
  b.className = 'choice';
  b.id = id;
  b.textContent = text;
  endedBox.appendChild(b);
  return b;
}
export const watchButton = choice('Watch again', 'watch');
export const movieButton = choice('Save as a moving picture', 'movie');
export const openButton = choice('Open a recording', 'open-recording');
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
  endedBox.hidden = true;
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
