// Full screen and "Save picture".
import {hasPicture, fit, savedPicture} from './picture.js';
import {keepFocus, state} from './state.js';
import {button, onPress} from './strip.js';
import {download, drawingRecording} from './watch.js';

const kIcons = {
  full: '<svg viewBox="0 0 48 48"><path d="M8 18V8h10M30 8h10v10M40 30v10H30M18 40H8V30" fill="none" ' +
    'stroke="#fff" stroke-width="4"/></svg>',
  save: '<svg viewBox="0 0 48 48"><path d="M24 6v22m-9-9l9 9 9-9" fill="none" stroke="#fff" stroke-width="4"/>' +
    '<path d="M8 30v10h32V30" fill="none" stroke="#fff" stroke-width="4"/></svg>',
};
const fullscreenButton = button('full screen', 'fullscreen', kIcons.full);
const saveButton = button('save picture', 'save', kIcons.save);
fullscreenButton.id = 'fullscreen';
saveButton.id = 'save';

// Full screen keeps the strip (the way out is its full-screen key), with the keyboard
// kept in the page where the browser offers it, so that a child's Escape or Alt+Tab
// does not leave the drawing. The browser allows it only from a click.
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

// The picture, and beside it the drawing's recording (a script that draws it again).
onPress(saveButton, () => {
  if (!hasPicture()) return;
  const recording = state.phase === 'watching' ? '' : drawingRecording();
  savedPicture().toBlob((blob) => {
    if (!blob) return;
    download(blob, 'tobrelin.png');
    if (recording !== '') download(new Blob([recording], {type: 'text/plain'}), 'tobrelin.recording');
  }, 'image/png');
  keepFocus();
});
