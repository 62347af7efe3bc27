// The picture. The program's frame is kept at the mode's own resolution; the canvas on
// the page has the screen's own pixels. Scaling is "sharp bilinear": a whole multiple
// without smoothing first, then smoothing to the final size, so every pixel of the
// mode looks the same size and edges stay crisp whatever the factor.
import {canvas, stage, state} from './state.js';

const screenContext = canvas.getContext('2d', {alpha: false});
export const frameCanvas = document.createElement('canvas');
const frameContext = frameCanvas.getContext('2d', {alpha: false});
const prescaled = document.createElement('canvas');
const prescaledContext = prescaled.getContext('2d', {alpha: false});
window.tobrelinFrame = frameCanvas;  // the picture at the mode's resolution, for tests
let shown = false;
const listeners = [];

// Calls `f(text)` after each frame.
export function onFrame(f) {
  listeners.push(f);
}

export const hasPicture = () => shown;

// Rows `first` to `last` of the frame are new; `rgba` holds the whole frame, in the
// module's memory (converted there, only the rows that changed).
export function present(rgba, width, height, first, last, text) {
  if (frameCanvas.width !== width || frameCanvas.height !== height) {
    frameCanvas.width = width;
    frameCanvas.height = height;
  }
  const image = new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, width * height * 4), width, height);
  frameContext.putImageData(image, 0, 0, 0, first, width, last - first + 1);
  shown = true;
  state.text = text;
  state.width = width;
  state.height = height;
  if (!text) state.colours = width === 320 ? 4 : 16;
  if (state.frames++ === 0) state.firstFrameAt = performance.now();
  canvas.classList.toggle('text', text);
  document.body.classList.toggle('text', text);
  for (const f of listeners) f(text);
  redraw();
}

// Draws `source` on `target` (both canvases) at the target's size.
export function sharpScale(source, target, context) {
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
    if (shown) sharpScale(frameCanvas, canvas, screenContext);
  });
}

// The picture fills the stage at 4:3, as on a monitor of the time, whatever the
// mode's own resolution; the canvas has as many pixels as the screen shows.
export function fit() {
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

// The picture as it is shown: 4:3, sharp, at least 1280 pixels wide (a whole
// multiple of the mode's width), as a PNG file.
export function savedPicture() {
  const out = document.createElement('canvas');
  out.width = frameCanvas.width * Math.max(1, Math.ceil(1280 / frameCanvas.width));
  out.height = (out.width * 3) / 4;
  sharpScale(frameCanvas, out, out.getContext('2d', {alpha: false}));
  return out;
}
