// The page around the program: runs the module with the settings of the page address
// and wires its seam (Module.page) to the picture, the event queue and the strip.
//
// Settings come from the page address: ?option=CGA&adapter=ega64&mouse=0&text-mode=bw40
import './keyboard.js';
import './pointer.js';
import './controls.js';

import {present} from './picture.js';
import {clearQueue, keyTaken, nextEvent, takeEvent} from './queue.js';
import {keepFocus, state} from './state.js';
import {arrowKeys, colourKeys, noMouse, onPress, setKeysLive, stopHold} from './strip.js';
import {reloading, startUpdates, update} from './updates.js';
import {pause, setModule, showWatching} from './watch.js';

const faultLine = document.getElementById('fault');
const endedBox = document.getElementById('ended');
const endedWhat = document.getElementById('ended-what');
const againButton = document.getElementById('again');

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

// Leaving or reloading the page would lose the drawing: the browser asks first.
window.addEventListener('beforeunload', (e) => {
  if (state.phase !== 'running' || state.events === 0 || reloading) return;
  e.preventDefault();
  e.returnValue = '';
});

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
      state.mouse = value === '1';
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

// Once the program has ended, the page says so over its last screen, with one large
// key to draw again; the keys that would type into the ended program are greyed.
function ended(status) {
  state.phase = 'ended';
  state.status = status;
  stopHold();
  if (line) stdout([0x0a]);
  if (status !== 0) console.log(`tobrelin: the program ended with status ${status}`);
  // The status is the error number's low byte; the graphics library's numbers are negative.
  const number = status > 127 ? status - 256 : status;
  endedWhat.textContent = status === 0 ? 'The drawing has ended.' :
    `The program ended with an error report: error number ${number}.`;
  endedBox.hidden = false;
  showWatching(true);
  document.body.classList.remove('watching');
  document.body.classList.add('ended');
  setKeysLive(false);
  againButton.focus({preventScroll: true});
}

let module = null;
let settings = '';

function run() {
  // A newer version of the page that waited takes over now, with a fresh page; the
  // program starts again as it is where it cannot.
  if (update(start)) return;
  start();
}

function start() {
  endedBox.hidden = true;
  showWatching(false);
  document.body.classList.remove('ended');
  setKeysLive(true);
  clearQueue();
  state.phase = 'running';
  state.status = null;
  state.events = 0;
  keepFocus();
  // A page that wants the graphics trace (the tests) sets window.tobrelinTrace to ''.
  const trace = typeof window.tobrelinTrace === 'string';
  if (trace) window.tobrelinTrace = '';
  module.ccall('web_run', 'number', ['string', 'number'], [settings, trace ? 1 : 0], {async: true})
      .catch((error) => fault(error.message));
}
onPress(againButton, run);

startUpdates();
try {
  settings = settingsOf(window.location.search);
  // Without a mouse the strip has the arrow keys, for a child with only a finger.
  arrowKeys(!state.mouse);
  createTobrelin({
    page: {present, takeEvent, nextEvent, stdout, fault, ended, keyTaken, colourKeys, noMouse, pause,
      trace: (bytes) => {
        window.tobrelinTrace += String.fromCharCode(...bytes);
      }},
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  }).then((m) => {
    module = m;
    setModule(m, settings, (error) => fault(error.message));
    run();
  }, (error) => fault(`the program could not be loaded: ${error.message}`));
} catch (error) {
  fault(error.message);
}
