// Input scripts that make the program draw every figure at many pen positions, for
// comparing the graphics traces of two builds. The pen goes over the screen in rows
// with the arrow keys (reaching the edges, where it stops), then jumps with the mouse
// to scattered positions, some beyond the screen; at each stop all ten flowers (F1 to
// F10) and the nine number-key figures are drawn.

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

// Corners, the edges beyond the screen, and a fixed pseudo-random scatter.
function* jumpTargets(count, width, height) {
  const fixed = [[0, 0], [width - 1, 0], [0, height - 1], [width - 1, height - 1], [-30, height >> 1],
    [width + 40, 7], [(width >> 1) + 1, (height >> 1) + 1]];
  yield* fixed;
  let seed = 12345;
  const next = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
  for (let i = fixed.length; i < count; i++) {
    yield [Math.floor(next() * (width + 20)) - 10, Math.floor(next() * (height + 20)) - 10];
  }
}

// The script as items, and in the order they are drawn a description of each figure.
// script(n) is the script up to and including the n-th figure (all of it by default).
export function traceScript(adapter, {rows = 8, columns = 10, jumps = 60} = {}) {
  const [width, height] = adapters[adapter];
  const items = [{text: 'x'}];  // leaves the run-options screen
  const figures = [];
  const stamp = (where) => {
    for (const key of figureKeys) {
      items.push({text: key, figure: figures.length});
      figures.push(`${key} with the pen ${where}`);
    }
  };
  const repeat = (key, n) => items.push({text: key.repeat(n)});
  // To the top left corner, where the pen stops at its limits.
  repeat('<Up>', 60);
  repeat('<Left>', 110);
  for (let row = 0; row < rows; row++) {
    for (let column = 0; column < columns; column++) {
      stamp(`after arrows, row ${row} column ${column} of the tour`);
      if (column + 1 < columns) repeat(row % 2 === 0 ? '<Right>' : '<Left>', 11);
    }
    repeat('<Down>', 7);
    items.push({text: '<Enter>'});
  }
  let jump = 0;
  for (const [x, y] of jumpTargets(jumps, width, height)) {
    items.push({text: `<move ${x} ${y}>`});
    stamp(`moved by the mouse to (${x}, ${y})`);
    if (++jump % 5 === 0) items.push({text: '<Enter>'});
  }
  items.push({text: 'QU123456789012'});
  const script = (upTo = Infinity) => {
    const end = items.findIndex((item) => item.figure !== undefined && item.figure > upTo);
    return (end < 0 ? items : items.slice(0, end)).map((item) => item.text).join('\n') + '\n';
  };
  return {script, figures};
}
