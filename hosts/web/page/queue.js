// Events for the program. The module takes one event each time the program waits
// (Module.page.takeEvent); when none is queued it awaits nextEvent(), which the next
// event resolves. Keys are {kind: 1, mods, code, key}; pointer events
// {kind: 2, type, touch, id, x, y, buttons, text} (see web_host.cpp).
import {state} from './state.js';

const kMaxQueued = 4096;  // a program that stopped taking events loses the newest
let queue = [];
let head = 0;
let wake = null;

export function post(event) {
  if (state.phase !== 'running' || queue.length - head >= kMaxQueued) return;
  queue.push(event);
  state.events++;
  if (wake) {
    const resolve = wake;
    wake = null;
    resolve();
  }
}

export function postKey(code, key) {
  post({kind: 1, mods: 0, code, key});
}

export function takeEvent() {
  if (head === queue.length) return null;
  const event = queue[head++];
  if (head === queue.length) {
    queue = [];
    head = 0;
  }
  return event;
}

export function nextEvent() {
  if (head < queue.length) return Promise.resolve();
  state.waiting = true;
  return new Promise((resolve) => {
    wake = () => {
      state.waiting = false;
      resolve();
    };
  });
}

// A new run starts with nothing queued.
export function clearQueue() {
  queue = [];
  head = 0;
}

// A key went into the keyboard buffer (the page keeps the last few, for its tests).
export function keyTaken(word) {
  state.keys.push(word);
  if (state.keys.length > 64) state.keys.shift();
}
