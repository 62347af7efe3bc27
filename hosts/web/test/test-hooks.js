// Loaded first by the copy of the page the engine tests serve (engines.mjs): keeps the
// page's console errors and uncaught errors, and the pictures it saves, where a test
// in any engine can read them.
'use strict';
window.tobrelinErrors = [];
window.addEventListener('error', (e) => window.tobrelinErrors.push(`${e.message} (${e.filename}:${e.lineno})`));
window.addEventListener('unhandledrejection', (e) => window.tobrelinErrors.push(`unhandled: ${e.reason}`));
{
  const error = console.error.bind(console);
  console.error = (...args) => {
    window.tobrelinErrors.push(args.map(String).join(' '));
    error(...args);
  };
  // A picture the page downloads is kept as {name, width, height, rgb (base64)}
  // instead of going to the browser's downloads; any other file (the drawing's
  // recording) only by its name.
  window.tobrelinSaved = [];
  window.tobrelinSavedOther = [];
  HTMLAnchorElement.prototype.click = function click() {
    if (!this.download) return;
    const name = this.download;
    if (!name.endsWith('.png')) {
      window.tobrelinSavedOther.push(name);
      return;
    }
    window.tobrelinSaved.push(fetch(this.href).then((r) => r.blob()).then(createImageBitmap).then((bitmap) => {
      const canvas = document.createElement('canvas');
      canvas.width = bitmap.width;
      canvas.height = bitmap.height;
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
      let text = '';
      for (let i = 0; i < pixels.length; i += 4) text += String.fromCharCode(pixels[i], pixels[i + 1], pixels[i + 2]);
      return {name, width: canvas.width, height: canvas.height, rgb: btoa(text)};
    }));
  };
}
