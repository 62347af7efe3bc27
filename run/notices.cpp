// The texts at the end of a run: the error report for a display that cannot be used,
// the 40-column notice, and the closing notice for the grown-up.
#include "display/display.h"
#include "run/run.h"

namespace dos {

// Does not return: exit at the end takes the same number that the report shows. The graphics
// screen is closed first, so that the printf calls below write to a text screen.
void error(int number) {
  closegraph();  // does nothing when graphics were never entered

  printf("\n\n\n");
  printf("%s%d\n", "Program error number: ", number);
  // The one-line causes end without a line break, because the advice below starts with one. For -2
  // the advice therefore follows on the very next line; for a number without a cause, such as 5, a
  // blank line stands between the number and the advice.
  switch (number) {
    case -2: printf("%s", "Program could not detect a graphics card in your PC."); break;
    case -3:
    case -4: printf("%s", "Program does not support the display subsystem contained in your PC."); break;
    case -5: printf("%s", "Insufficient memory to load code which creates the graphic images."); break;
    // Three numbers share this text. Both of its lines end in a break, so here the advice follows
    // after a blank line.
    case 10:
    case 11:
    case 12:
      printf("%s\n%s\n", "You are trying to use this program with a monochrome (one color) display.",
             "This program requires a multi-color display to operate.");
      break;
    default: break;  // other numbers have no cause text; the advice still follows
  }
  // Each piece brings its own leading line break, so the last line stays open and the next printf
  // must begin with a break to end it.
  printf("%s\n%s%s%s%s", "\nProgram had an error and could not continue, try the following:",
         "\n1. Review the documentation file.\n2. Run the program again, starting it with an option.",
         "\n   A list of starting options are given by starting the program with a ?.",
         "\n   - for example:  tobrelin ?",
         "\n   Then pick the option that appears to best fit your computer's monitor.");
  // The two literals naming the issue tracker have no comma between them and form one argument,
  // which is why seven literals go with six conversions. Adding a comma there would need another
  // %s.
  printf("%s%s%s%s%s%s\n\n", "\n2. Send the following information to: ",
         "\n   Tobrelin's issue tracker, as named in the README file"
         "\n   that comes with the program.",
         "\n   a. The type of computer you have.",
         "\n   b. The type of monitor you have.\n   c.The DOS version you are using.",
         "\n   d. The program version (This is version 4.2).",
         "\n   e. The program error number and a description of your problem.");

  // This has to come before exit, which does not come back, so the notice in main is not reached
  // on this path.
  returnmode();
  exit(number);
}

// Only prints; it does not switch the screen. The test uses the mode that main stored in textstuff
// before calling textmode, so it still tells what the user had although the screen has 80 columns
// by now. A run started in an 80-column mode prints nothing. The result is 0 on every path, and
// main, error and help ignore it.
int returnmode(void) {
  // The program switched a 40-column screen to 80 columns at start; tell the grown-up
  // how to get the mode they had back.
  if (textstuff.currmode == BW40) {
    printf("\nThis program changed the text mode from 40 columns to 80");
    printf("\nTo return the text mode to 40 columns, enter: MODE BW40\n");
  }
  // One stored mode cannot equal both constants, so at most one of the two notices appears. They
  // differ in the command because main turns both 40-column modes into BW80, and a colour screen
  // needs its own way back.
  if (textstuff.currmode == C40) {
    printf("\nThis program changed the text mode from 40 columns to 80");
    // The DOS command spells this mode CO40, while the library constant is C40.
    printf("\nTo return the text mode to 40 columns, enter: MODE CO40\n");
  }
  return 0;
}

// Pages 2 to 6 of the closing notice, one screen line each. Every page ends with a
// prompt that carries its own line break, so a blank line follows it; the first line
// of page 2 ends the prompt line of page 1, which has no line break.
static const char* const noticelines[] = {
    // Page 2: lines 0 to 20.
    "",
    "",
    "What the child can do",
    "---------------------",
    "",
    "  Draw         Move the mouse or press the arrow keys: the hand moves, and the",
    "               tip of its finger leaves a line behind it.",
    "  Colors       Y yellow, G green and R red; on a 16-color screen also",
    "               B blue and W white. The space bar or a click of a mouse",
    "               button changes to the next color.",
    "  Pen up       Z lifts the pen: the hand moves without drawing. A color key,",
    "               the space bar or a mouse click puts the pen down again.",
    "  Flowers      F1 to F10: each function key draws a different flower.",
    "  Shapes       The number keys 1 to 9 draw triangles, squares and circles",
    "               around the hand.",
    "  New picture  ENTER clears the screen.",
    "  The end      Q and then U finish the drawing.",
    "",
    "No key can do any harm: pressing keys at random only finds new colors.",
    "",
    "Press any key to continue....\n",

    // Page 3: lines 21 to 40.
    "Tips for the grown-up",
    "---------------------",
    "",
    "* The mouse: moving it moves the hand. Letting go of any of its buttons",
    "  changes the color. Without a mouse the arrow keys do all the moving, and a",
    "  child who finds the mouse hard to steer may like them better.",
    "* The pen-up key Z: press Z to move the hand to a new place without leaving",
    "  a line; a color key, the space bar or a click puts the pen down again.",
    "  Flowers and shapes are drawn even while the pen is up.",
    "* Quitting: press Q and then U, one right after the other. A child typing at",
    "  random seldom hits these two in a row, so the drawing rarely ends by chance.",
    "* ENTER wipes the picture away at once and cannot be undone. Nothing is",
    "  saved when the drawing ends either, so admire the picture before Q U!",
    "* Sit with the child for the first minutes: show the hand, one color key and",
    "  one flower, and then let the child explore.",
    "* Before each drawing a screen shows the display in use and the keys; any",
    "  key there starts the drawing.",
    "",
    "",
    "Press any key to continue....\n",

    // Page 4: lines 41 to 63.
    "Starting Tobrelin for another display",
    "-------------------------------------",
    "",
    "Tobrelin finds out by itself which display the computer has. If the drawing",
    "screen does not look right, start it again with one of these options:",
    "",
    "    Tobrelin VGAD    VGA display, writing straight into video memory",
    "    Tobrelin EGAD    EGA display (high resolution), the same way",
    "    Tobrelin CGAD    CGA display, the same way",
    "    Tobrelin VGA     VGA display, through the DOS video interface",
    "    Tobrelin EGA     EGA display (high resolution), the same way",
    "    Tobrelin CGA     CGA display, the same way",
    "    Tobrelin DOS     Tobrelin chooses the display, through the DOS interface",
    "",
    "The options may be typed in small or capital letters. The CGA options give",
    "4 colors, the others 16. Writing straight into video memory moves the hand",
    "more smoothly; if the hand or the text looks wrong that way, use the option",
    "without the D.",
    "",
    "For the whole help text, start Tobrelin with a question mark:  Tobrelin ?",
    "A monochrome (one color) display cannot be used: Tobrelin needs colors.",
    "",
    "Press any key to continue....\n",

    // Page 5: lines 64 to 85.
    "Reporting a problem",
    "-------------------",
    "",
    "When Tobrelin cannot use the display, it shows a program error number and",
    "ends. Try the starting options of the page before first.",
    "",
    "If the problem stays, or anything else goes wrong, please tell us on",
    "Tobrelin's issue tracker. The README file that comes with the program says",
    "where to find it. Open a new issue there and write down:",
    "",
    "   a. the type of computer you have,",
    "   b. the type of monitor you have,",
    "   c. the DOS version you are using,",
    "   d. the program version (this is version 4.2),",
    "   e. the program error number, if there was one, and what happened just",
    "      before the problem.",
    "",
    "Every report helps to make Tobrelin better for the next young artist.",
    "",
    "",
    "",
    "Press any key to continue....\n",

    // Page 6: lines 86 to 92.
    "Thank you for using Tobrelin.",
    "",
    "We hope the young artist had fun. Come back and draw again soon!",
    "",
    "",
    "",
    "Press any key to end the program....\n",
};
// The array takes its size from its initializers, so a forgotten comma would silently join two
// lines into one and leave 92. The loop in beg runs up to 93 and would then read past the end.
// Only the total is checked: when a line moves from one page to another, the numbers in pageends
// have to be changed by hand.
static_assert(sizeof noticelines / sizeof noticelines[0] == 93, "pages 2 to 6 hold 93 lines");

// The first line after each page of the table.
static const int pageends[] = {21, 41, 64, 86, 93};

// Page 1 is printed here and the other five come from noticelines. That makes one wait after page
// 1 and one for each entry of pageends, six in all, which is the number page 1 promises; adding a
// page means changing that text too. main calls this after closegraph, so the pages appear on the
// text screen.
int beg(void) {
  printf("\n");
  // The wording is passed as arguments and not as the format, so a percent sign added to it would
  // print as it stands.
  printf("%s%s%s%s%s%s%s%s%s%s%s%s", "                     Thank you for drawing with Tobrelin!",
         "\n\nTobrelin is free software: you may use it, copy it and pass it on to family,",
         "\nfriends, schools and play groups as you like, without paying anything.",
         "\n\nThe next five pages are for the grown-up who helps the young artist:",
         "\n\n    Page 2   What the child can do with the keys and the mouse",
         "\n    Page 3   Tips for the grown-up: the mouse, lifting the pen, quitting",
         "\n    Page 4   Starting Tobrelin for another display", "\n    Page 5   Reporting a problem",
         "\n    Page 6   A last word",
         "\n\nEach page waits for a key. After the sixth key Tobrelin ends and the computer",
         "\nis ready for the next program.", "\n\nPress any key to continue....");
  getch();

  int line = 0;
  for (const int end : pageends) {
    // puts ends every line with a break, so an empty string gives a blank line. The longest page,
    // page 4, has 23 lines (41 to 63) and one more blank line after its prompt, 24 in all, which
    // just fits a screen of 25 rows.
    for (; line < end; ++line) puts(noticelines[line]);
    // The wait also follows the last page, which keeps it on the screen until a key is pressed and
    // beg returns.
    getch();
  }
  return 0;
}

}  // namespace dos
