// Input scripts that make the program draw every figure at many pen positions, for
// comparing the graphics traces of two builds. The pen goes over the screen in rows
// with the arrow keys (reaching the edges, where the pen stops), then jumps with the
// mouse to scattered positions, some beyond the screen; at each stop all ten flowers
// (F1 to F10) and the nine number-key figures are drawn.

export const figureKeys = ['<F1>', '<F2>', '<F3>', '<F4>', '<F5>', '<F6>', '<F7>', '<F8>', '<F9>', '<F10>',
  '1', '2', '3', '4', '5', '6', '7', '8', '9'];

// Screen sizes of the adapters' drawing modes.
export const adapters = {
  vga: [640, 350],
  ega: [640, 350],
  ega64: [640, 200],
  cga: [320, 200],
  mcga: [320, 200],
  att400: [320, 200],
};

// A small fixed pseudo-random sequence, so that the scripts are the same every time.
function* positions(count, width, height) {
  let seed = 12345;
  const next = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
  const corners = [[0, 0], [width - 1, 0], [0, height - 1], [width - 1, height - 1], [-30, height / 2],
    [width + 40, 7], [Math.floor(width / 2) + 1, Math.floor(height / 2) + 1]];
  for (const corner of corners) yield corner;
  for (let i = corners.length; i < count; i++) {
    yield [Math.floor(next() * (width + 20)) - 10, Math.floor(next() * (height + 20)) - 10];
  }
}

// Returns the script and, in the order they are drawn, a description of each figure.
export function traceScript(adapter, {rows = 5, columns = 6, jumps = 20} = {}) {
  const [width, height] = adapters[adapter];
  const parts = ['x'];  // leaves the run-options screen
  const figures = [];
  const stamp = (where) => {
    for (const key of figureKeys) {
      parts.push(key);
      figures.push(`${key} at ${where}`);
    }
  };
  const repeat = (key, n) => parts.push(key.repeat(n));
  // To the top left corner, where the pen stops at its limits.
  repeat('<Up>', 60);
  repeat('<Left>', 110);
  const stepsRight = 14;
  const stepsDown = 12;
  for (let row = 0; row < rows; row++) {
    for (let column = 0; column < columns; column++) {
      stamp(`arrow row ${row} column ${column}`);
      if (column + 1 < columns) repeat(row % 2 === 0 ? '<Right>' : '<Left>', stepsRight);
    }
    repeat('<Down>', stepsDown);
  }
  parts.push('<Enter>');
  let jump = 0;
  for (const [x, y] of positions(jumps, width, height)) {
    parts.push(`<move ${Math.round(x)} ${Math.round(y)}>`);
    stamp(`mouse jump ${jump++} to (${Math.round(x)}, ${Math.round(y)})`);
    if (jump % 5 === 0) parts.push('<Enter>');
  }
  parts.push('QU', '123456', '789012');
  return {script: parts.join('\n') + '\n', figures};
}
