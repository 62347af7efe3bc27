// What the page is doing, for anyone who looks (the page's own tests do).
export const state = {
  phase: 'loading',  // loading, running, ended, watching (a recording plays), fault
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
  mouse: true,       // the PC has a mouse driver (mouse=0 in the address: none)
};
window.tobrelin = state;

export const canvas = document.getElementById('screen');
export const stage = document.getElementById('stage');
export const strip = document.getElementById('strip');

// The keys stay with the picture whatever is pressed on the page (it has no text field).
export const keepFocus = () => canvas.focus({preventScroll: true});
