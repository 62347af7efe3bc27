// The figures: the petal and leaf shape, the ten flowers and the number-key figures.
// Most tests draw one figure on a machine in graphics mode and read the library calls
// it made; the worked values below were checked by hand against the arithmetic.
#include "figures/figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "display/display.h"
#include "input/input.h"
#include "pc/keyboard/bios.h"
#include "pc/keyboard/keymap.h"
#include "pc/null_host.h"
#include "tests/support.h"

namespace {

using Lines = std::vector<std::string>;

// A machine in the graphics mode its adapter is detected in (drivers registered as at
// start-up), with the drawing parameters of that mode, the pen at the screen centre
// and the line style the drawing loop sets. The hand images are blank, so hiding and
// showing the hand changes no pixel and a frame shows the figure alone.
class Easel {
 public:
  explicit Easel(pc::Adapter adapter = pc::Adapter::vga) : machine_(settings(adapter), host_) {
    for (auto* driver : {&dos::CGA_driver, &dos::EGAVGA_driver, &dos::ATT_driver, &dos::IBM8514_driver})
      dos::registerbgidriver(*driver);
    dos::key = 0;
    dos::intialize();
    for (auto& image : dos::handimage) dos::getimage(0, 0, dos::xsize, dos::ysize, image);
    dos::setlinestyle(dos::SOLID_LINE, 0, static_cast<unsigned>(dos::linewidth));
    pen(dos::cpx, dos::cpy);
    paint(static_cast<std::int16_t>(dos::maxnumcolors - 1));
    machine_.set_trace([this](std::string_view line) { trace_.append(line); });
  }

  // Puts the pen (and the hand) at (x, y), as the drawing loop leaves them.
  void pen(int x, int y) {
    dos::cpx = dos::xold = static_cast<std::int16_t>(x);
    dos::cpy = dos::yold = static_cast<std::int16_t>(y);
    dos::moveto(x, y);
  }

  // Makes c the current colour, as a colour key does.
  void paint(std::int16_t c) {
    dos::color = c;
    dos::setcolor(c);
  }

  // The calls made since the last look, without the queries (getcolor, getmaxcolor).
  Lines calls() {
    Lines out;
    for (const auto& line : testing_support::lines_of(trace_))
      if (!line.starts_with("get")) out.push_back(line);
    trace_.clear();
    return out;
  }

  pc::Machine& machine() { return machine_; }

 private:
  static pc::Settings settings(pc::Adapter adapter) {
    pc::Settings s;
    s.adapter = adapter;
    return s;
  }

  pc::NullHost host_{"a figure waited for input"};  // a figure never waits
  pc::Machine machine_;
  std::string trace_;
};

// The lines of `calls` whose call has this name.
Lines named(const Lines& calls, const std::string& name) {
  Lines out;
  for (const auto& line : calls)
    if (line.starts_with(name + " ")) out.push_back(line);
  return out;
}

// ---------------------------------------------------------------------------------
// The petal and leaf shape

struct DraweCase {
  const char* name;
  std::int16_t x, y, width, length;
  double angle;
  std::int16_t col;
  const char *inner_circle, *outer_circle, *band;
};
void PrintTo(const DraweCase& c, std::ostream* os) { *os << c.name; }

const DraweCase kDraweCases[] = {
    // The first leaf at R = 20: cos 1.047 lies a little above 0.5, so Q0 lands on row
    // 220 (221 if it were 0.5 exactly).
    {"first_leaf", 320, 225, 4, 18, 1.047, 2, "fillellipse 320 222 2 2", "fillellipse 329 207 2 2",
     "fillpoly 5 318 220 327 205 330 208 321 223 318 220"},
    {"second_leaf", 321, 225, 4, 16, 2.094, 2, "fillellipse 319 222 2 2", "fillellipse 312 209 2 2",
     "fillpoly 5 317 222 310 209 313 208 320 221 317 222"},
    {"petal", 320, 175, 4, 22, 0.392699, 4, "fillellipse 321 174 2 2", "fillellipse 342 165 2 2",
     "fillpoly 5 320 172 341 163 342 166 321 175 320 172"},
    // Width 2 and odd length 9: d = 1 + 4 puts M 5 pixels out, but A and B lie 4.5
    // pixels either side of it; the circles have radius 1.
    {"odd_length", 160, 125, 2, 9, 1.047, 1, "fillellipse 159 123 1 1", "fillellipse 164 116 1 1",
     "fillpoly 5 158 122 163 115 164 116 159 123 158 122"},
    // Width 3: circles of radius 1, but the band is 1.5 to either side of the axis.
    {"odd_width", 100, 100, 3, 10, 0.0, 5, "fillellipse 101 100 1 1", "fillellipse 111 100 1 1",
     "fillpoly 5 101 98 111 98 111 101 101 101 101 98"},
    // Pointing left past the screen edge: negative values truncate toward zero, so M
    // is at x = -4 and B at x = -8, where rounding down would give -5 and -10.
    {"past_the_left_edge", 2, 50, 4, 10, 3.14159, 5, "fillellipse 0 49 2 2", "fillellipse -8 48 2 2",
     "fillpoly 5 0 50 -8 49 -7 46 0 47 0 50"},
};

class DraweExample : public ::testing::TestWithParam<DraweCase> {};

TEST_P(DraweExample, DrawsTheCirclesAndBandAtThePointsWorkedOut) {
  const DraweCase& c = GetParam();
  Easel easel;
  dos::drawe(c.x, c.y, c.width, c.length, c.angle, c.col);
  const std::string colour = std::to_string(c.col);
  EXPECT_EQ(easel.calls(),
            (Lines{"setcolor " + colour, "setfillstyle 1 " + colour, c.inner_circle, c.outer_circle, c.band}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, DraweExample, ::testing::ValuesIn(kDraweCases),
                         [](const ::testing::TestParamInfo<DraweCase>& param) {
                           return std::string(param.param.name);
                         });

// ---------------------------------------------------------------------------------
// The flowers, at R = 20, RX = 25, RY = 17 with the pen at (320, 175)

// The stem and both leaves of every flower, between hiding the hand and the head.
const Lines kFrameAt20 = {
    "putimage 319 174 1",
    "setcolor 2",
    "setfillstyle 1 2",
    "bar 319 175 321 245",
    "setcolor 2",
    "setfillstyle 1 2",
    "fillellipse 320 222 2 2",
    "fillellipse 329 207 2 2",
    "fillpoly 5 318 220 327 205 330 208 321 223 318 220",
    "setcolor 2",
    "setfillstyle 1 2",
    "fillellipse 319 222 2 2",
    "fillellipse 312 209 2 2",
    "fillpoly 5 317 222 310 209 313 208 320 221 317 222",
    "setcolor 4",
    "setfillstyle 1 4",
};
// Showing the hand again and putting back the position and the colour.
const Lines kCloseAt20 = {"putimage 319 174 1", "moveto 320 175", "setcolor 4"};

// The calls of flower n in colour 4, split into frame, head and close.
struct Flower {
  Lines frame, head, close;
};
Flower flower_at_20(std::int16_t n) {
  Easel easel;
  easel.paint(4);
  easel.calls();
  dos::flower(n);
  const Lines all = easel.calls();
  Flower f;
  if (all.size() < kFrameAt20.size() + kCloseAt20.size()) {
    f.head = all;
    return f;
  }
  const auto head_begin = all.begin() + static_cast<long>(kFrameAt20.size());
  const auto head_end = all.end() - static_cast<long>(kCloseAt20.size());
  f.frame.assign(all.begin(), head_begin);
  f.head.assign(head_begin, head_end);
  f.close.assign(head_end, all.end());
  return f;
}

TEST(Flower, EveryFlowerHasTheSameFrameAndCloses) {
  for (std::int16_t n = 1; n <= 10; ++n) {
    const Flower f = flower_at_20(n);
    EXPECT_EQ(f.frame, kFrameAt20) << "flower " << n;
    EXPECT_EQ(f.close, kCloseAt20) << "flower " << n;
    EXPECT_FALSE(f.head.empty()) << "flower " << n;
  }
}

TEST(Flower, NumberOutsideOneToTenDrawsStemAndLeavesOnly) {
  for (const std::int16_t n : {std::int16_t{0}, std::int16_t{11}, std::int16_t{-1}}) {
    const Flower f = flower_at_20(n);
    EXPECT_EQ(f.frame, kFrameAt20) << "flower " << n;
    EXPECT_TRUE(f.head.empty()) << "flower " << n;
    EXPECT_EQ(f.close, kCloseAt20) << "flower " << n;
  }
}

// Ray k = 4 lies a hair off the vertical: cos of 4 * 0.392699 is a small positive
// number and truncation toward zero makes (319, 153) to (320, 196).
const Lines kRaysAt20 = {
    "line 304 159 335 190", "line 311 154 328 195", "line 319 153 320 196", "line 328 154 311 195",
    "line 335 159 304 190", "line 340 166 299 183", "line 341 174 298 175", "line 340 183 299 166",
};
// The sixteen dots of heads 9 and 10 sit on the ends of those rays.
const Lines kDotsAt20 = {
    "fillellipse 304 159 4 4", "fillellipse 311 154 4 4", "fillellipse 319 153 4 4", "fillellipse 328 154 4 4",
    "fillellipse 335 159 4 4", "fillellipse 340 166 4 4", "fillellipse 341 174 4 4", "fillellipse 340 183 4 4",
    "fillellipse 335 190 4 4", "fillellipse 328 195 4 4", "fillellipse 320 196 4 4", "fillellipse 311 195 4 4",
    "fillellipse 304 190 4 4", "fillellipse 299 183 4 4", "fillellipse 298 175 4 4", "fillellipse 299 166 4 4",
};

// One petal of head 6 in the entry colour: the end circles and the band.
Lines petal(const char* inner, const char* outer, const char* band) {
  return {"setcolor 4", "setfillstyle 1 4", inner, outer, band};
}

Lines joined(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Every head of its own, each call in order: a swapped pair, a lost fill or a wrong
// colour shows as a differing line. F5 and F7 are the heads of F6 and F8 over a disc.
struct HeadCase {
  const char* name;
  std::int16_t n;
  Lines head;
};
void PrintTo(const HeadCase& c, std::ostream* os) { *os << c.name; }

const HeadCase kHeads[] = {
    {"disc_with_a_centre_in_slot_one",
     1,
     {"fillellipse 320 175 25 17", "setcolor 1", "setfillstyle 1 1", "fillellipse 320 175 5 3"}},
    // Each ring is filled with the colour after the last one, 7 skipped.
    {"four_rings_each_in_the_next_colour",
     2,
     {"setfillstyle 1 5", "fillellipse 320 175 25 17", "setfillstyle 1 6", "fillellipse 320 175 20 13",
      "setfillstyle 1 8", "fillellipse 320 175 12 8", "setfillstyle 1 9", "fillellipse 320 175 7 5"}},
    {"three_triangles_on_the_cup",
     3,
     {"fillpoly 3 297 158 308 146 312 158", "fillpoly 3 312 158 320 146 328 158", "fillpoly 3 328 158 332 146 342 158",
      "fillellipse 320 175 22 15", "bar 297 158 342 175"}},
    {"cup", 4, {"fillellipse 320 175 22 15", "bar 297 158 342 175"}},
    // The petals at the odd multiples of pi/8, counter-clockwise from the right, and a
    // centre in slot 1.
    {"eight_petals_and_a_centre_in_slot_one", 6,
     joined({
         petal("fillellipse 321 174 2 2", "fillellipse 342 165 2 2",
               "fillpoly 5 320 172 341 163 342 166 321 175 320 172"),
         petal("fillellipse 319 172 2 2", "fillellipse 328 151 2 2",
               "fillpoly 5 317 171 326 150 329 151 320 172 317 171"),
         petal("fillellipse 319 172 2 2", "fillellipse 310 151 2 2",
               "fillpoly 5 317 172 308 151 311 150 320 171 317 172"),
         petal("fillellipse 317 174 2 2", "fillellipse 296 165 2 2",
               "fillpoly 5 316 175 295 166 296 163 317 172 316 175"),
         petal("fillellipse 317 174 2 2", "fillellipse 296 183 2 2",
               "fillpoly 5 317 175 296 184 295 181 316 172 317 175"),
         petal("fillellipse 319 176 2 2", "fillellipse 310 197 2 2",
               "fillpoly 5 320 176 311 197 308 196 317 175 320 176"),
         petal("fillellipse 319 176 2 2", "fillellipse 328 197 2 2",
               "fillpoly 5 320 175 329 196 326 197 317 176 320 175"),
         petal("fillellipse 321 174 2 2", "fillellipse 342 183 2 2",
               "fillpoly 5 321 172 342 181 341 184 320 175 321 172"),
         {"setfillstyle 1 1", "fillellipse 320 175 5 3"},
     })},
    {"eight_rays_through_the_centre", 8, kRaysAt20},
    {"disc_with_a_centre_spot_and_sixteen_dots", 9,
     joined({{"setfillstyle 1 5", "fillellipse 320 175 19 19", "setfillstyle 1 4", "fillellipse 320 175 2 2",
              "setfillstyle 1 5"},
             kDotsAt20})},
    {"rays_with_a_dot_on_every_end", 10, joined({kRaysAt20, {"setfillstyle 1 5"}, kDotsAt20})},
};

class FlowerHead : public ::testing::TestWithParam<HeadCase> {};

TEST_P(FlowerHead, IsDrawnAtThePointsWorkedOut) {
  const HeadCase& c = GetParam();
  EXPECT_EQ(flower_at_20(c.n).head, c.head);
}

INSTANTIATE_TEST_SUITE_P(Heads, FlowerHead, ::testing::ValuesIn(kHeads),
                         [](const ::testing::TestParamInfo<HeadCase>& p) { return std::string(p.param.name); });

// F3, F5 and F7 draw their own shapes and then the whole head of the next key.
TEST(Flower, OddKeysDrawTheNextKeysHeadAfterTheirOwn) {
  struct Case {
    std::int16_t n;
    Lines own;
  };
  const Case cases[] = {
      {3,
       {"fillpoly 3 297 158 308 146 312 158", "fillpoly 3 312 158 320 146 328 158",
        "fillpoly 3 328 158 332 146 342 158"}},
      {5, {"setfillstyle 1 5", "fillellipse 320 175 25 17"}},
      {7, {"setfillstyle 1 5", "fillellipse 320 175 25 17"}},
  };
  for (const Case& c : cases) {
    Lines expected = c.own;
    const Lines next = flower_at_20(static_cast<std::int16_t>(c.n + 1)).head;
    expected.insert(expected.end(), next.begin(), next.end());
    EXPECT_EQ(flower_at_20(c.n).head, expected) << "flower " << c.n;
  }
}

// ---------------------------------------------------------------------------------
// Colour stepping and small radii

// The fill colours of F2's four rings and of F7's disc, from an entry colour.
struct SteppingCase {
  pc::Adapter adapter;
  std::int16_t entry;
  Lines rings;
  std::string disc;
};

TEST(Flower, ColoursStepSkippingSevenAndWrappingToOne) {
  const SteppingCase cases[] = {
      {pc::Adapter::vga,
       6,
       {"setfillstyle 1 8", "setfillstyle 1 9", "setfillstyle 1 10", "setfillstyle 1 11"},
       "setfillstyle 1 8"},
      {pc::Adapter::vga,
       15,
       {"setfillstyle 1 1", "setfillstyle 1 2", "setfillstyle 1 3", "setfillstyle 1 4"},
       "setfillstyle 1 1"},
      {pc::Adapter::cga,
       3,
       {"setfillstyle 1 1", "setfillstyle 1 2", "setfillstyle 1 3", "setfillstyle 1 1"},
       "setfillstyle 1 1"},
  };
  for (const SteppingCase& c : cases) {
    Easel easel(c.adapter);
    easel.paint(c.entry);
    easel.calls();
    dos::flower(2);
    Lines fills = named(easel.calls(), "setfillstyle");
    // Stem, first leaf, second leaf and the entry colour come first.
    ASSERT_EQ(fills.size(), 8u) << "entry " << c.entry;
    EXPECT_EQ(Lines(fills.begin() + 4, fills.end()), c.rings) << "entry " << c.entry;

    dos::flower(7);
    fills = named(easel.calls(), "setfillstyle");
    ASSERT_EQ(fills.size(), 5u) << "entry " << c.entry;
    EXPECT_EQ(fills[4], c.disc) << "entry " << c.entry;
  }
}

// On the 200-line modes RY = 10 and 0.3 * RY lies a hair below 3: the innermost ring
// is 2 high. The 640 by 200 mode has RX = 25, the 320 by 200 mode RX = 16.
TEST(Flower, RingsOfHead2TruncateTheirRadii) {
  const struct {
    pc::Adapter adapter;
    Lines rings;
  } cases[] = {
      {pc::Adapter::vga,
       {"fillellipse 320 175 25 17", "fillellipse 320 175 20 13", "fillellipse 320 175 12 8",
        "fillellipse 320 175 7 5"}},
      {pc::Adapter::ega64,
       {"fillellipse 320 100 25 10", "fillellipse 320 100 20 8", "fillellipse 320 100 12 5",
        "fillellipse 320 100 7 2"}},
      {pc::Adapter::cga,
       {"fillellipse 160 100 16 10", "fillellipse 160 100 12 8", "fillellipse 160 100 8 5", "fillellipse 160 100 4 2"}},
  };
  for (const auto& c : cases) {
    Easel easel(c.adapter);
    easel.calls();
    dos::flower(2);
    const Lines ellipses = named(easel.calls(), "fillellipse");
    ASSERT_EQ(ellipses.size(), 8u);
    EXPECT_EQ(Lines(ellipses.begin() + 4, ellipses.end()), c.rings);
  }
}

// At R = 10 the leaves are 2 wide with end circles of radius 1; the first is 9 long
// (an odd length), the second 8.
TEST(Flower, LeavesAtRadius10) {
  Easel easel(pc::Adapter::cga);
  easel.calls();
  dos::flower(0);
  EXPECT_EQ(easel.calls(), (Lines{
                               "putimage 159 99 1",
                               "setcolor 1",
                               "setfillstyle 1 1",
                               "bar 159 100 161 135",
                               "setcolor 1",
                               "setfillstyle 1 1",
                               "fillellipse 159 123 1 1",
                               "fillellipse 164 116 1 1",
                               "fillpoly 5 158 122 163 115 164 116 159 123 158 122",
                               "setcolor 1",
                               "setfillstyle 1 1",
                               "fillellipse 159 123 1 1",
                               "fillellipse 156 116 1 1",
                               "fillpoly 5 158 123 155 116 156 115 159 122 158 123",
                               "setcolor 3",
                               "setfillstyle 1 3",
                               "putimage 159 99 1",
                               "moveto 160 100",
                               "setcolor 3",
                           }));
}

// ---------------------------------------------------------------------------------
// The number-key figures

TEST(Geo, DrawsEachFigureCentredOnThePen) {
  const struct {
    std::int16_t n;
    Lines figure;
  } cases[] = {
      {1, {"drawpoly 4 295 192 320 158 345 192 295 192"}},
      {2, {"drawpoly 5 295 158 345 158 345 192 295 192 295 158"}},
      {3, {"circle 320 175 25"}},
      {0, {}},
      {4, {}},
  };
  for (const auto& c : cases) {
    Easel easel;
    easel.calls();
    dos::geo(c.n);
    Lines expected = {"putimage 319 174 1"};
    expected.insert(expected.end(), c.figure.begin(), c.figure.end());
    expected.push_back("putimage 319 174 1");
    expected.push_back("moveto 320 175");
    EXPECT_EQ(easel.calls(), expected) << "figure " << c.n;
  }
}

// The digit keys through the drawing loop: T triangle, S square, C circle.
TEST(Geo, DigitKeysDrawTheirFiguresInOrder) {
  const struct {
    char digit;
    std::string figures;
  } cases[] = {
      {'1', "TC"}, {'2', "SC"}, {'3', "C"},  {'4', "TS"}, {'5', "S"},
      {'6', "CS"}, {'7', "T"},  {'8', "ST"}, {'9', "CT"}, {'0', ""},
  };
  for (const auto& c : cases) {
    const auto r = testing_support::run(std::string("x") + c.digit + "qu123456");
    std::string figures;
    for (const auto& line : testing_support::lines_of(r.trace)) {
      if (line.starts_with("drawpoly 4 ")) figures += 'T';
      if (line.starts_with("drawpoly 5 ")) figures += 'S';
      if (line.starts_with("circle ")) figures += 'C';
    }
    EXPECT_EQ(figures, c.figures) << "key " << c.digit;
  }
}

// A figure or flower leaves the pen as it found it: lifted after Z, down otherwise.
TEST(Geo, FiguresLeaveThePenLiftedOrDown) {
  const struct {
    const char* script;
    bool draws;
  } cases[] = {
      {"x5<Right>", true},    {"xz5<Right>", false},    {"xz9<Right>", false},
      {"x<F3><Right>", true}, {"xz<F3><Right>", false}, {"xz5<Space><Right>", true},
  };
  for (const auto& c : cases) {
    const auto r = testing_support::run(std::string(c.script) + "qu123456");
    const Lines calls = testing_support::lines_of(r.trace);
    EXPECT_EQ(!named(calls, "lineto").empty(), c.draws) << c.script;
  }
}

// ---------------------------------------------------------------------------------
// Keys typed meanwhile

// Every figure throws away the keys waiting when it starts, twelve at a time: one
// throw for a number-key figure, many for a flower.
TEST(Figures, ThrowAwayWaitingKeys) {
  const auto key_a = pc::bios_char('a');
  ASSERT_TRUE(key_a.has_value());
  const struct {
    bool flower;
    std::int16_t n;
    int typed, left;
  } cases[] = {
      {false, 2, 12, 0}, {false, 3, 13, 1}, {false, 0, 12, 0}, {true, 1, 15, 0}, {true, 10, 15, 0}, {true, 0, 15, 0},
  };
  for (const auto& c : cases) {
    Easel easel;
    for (int i = 0; i < c.typed; ++i) ASSERT_TRUE(easel.machine().key(*key_a));
    if (c.flower)
      dos::flower(c.n);
    else
      dos::geo(c.n);
    int left = 0;
    while (dos::bioskey(1) != 0) {
      dos::bioskey(0);
      ++left;
    }
    EXPECT_EQ(left, c.left) << (c.flower ? "flower " : "figure ") << c.n;
  }
}

// ---------------------------------------------------------------------------------
// Near the screen edges

// A figure drawn with the pen near an edge shows the part of the same figure drawn
// in the middle of the screen that falls on the screen, shifted, and nothing else: no
// pixel wraps round or lands far from the figure, and nothing is written outside the
// picture (the sanitizer build checks that). Past the right and bottom edges every
// coordinate stays positive and the part shown is exact; past the left and top edges
// truncation toward zero moves points by up to a pixel, so there the drawing must
// keep within the figure's box, one pixel wider each way.
struct EdgeCase {
  pc::Adapter adapter;
  bool flower;
  std::int16_t n;
};
void PrintTo(const EdgeCase& c, std::ostream* os) {
  *os << (c.adapter == pc::Adapter::vga ? "640x350 " : "320x200 ") << (c.flower ? "flower " : "figure ") << c.n;
}

class AtTheEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(AtTheEdges, ClipsWithoutHarm) {
  const EdgeCase& c = GetParam();
  Easel easel(c.adapter);
  const int width = dos::screenx, height = dos::screeny;
  const int mx = width / 2, my = height / 3;  // the whole flower fits around here
  const auto draw = [&](int x, int y) {
    dos::cleardevice();
    easel.pen(x, y);
    easel.paint(dos::maxnumcolors > 4 ? 4 : 3);
    if (c.flower)
      dos::flower(c.n);
    else
      dos::geo(c.n);
    return easel.machine().frame();
  };
  const auto at = [width](const pc::Frame& f, int x, int y) {
    return f.pixels[static_cast<std::size_t>(y * width + x)];
  };

  const pc::Frame middle = draw(mx, my);
  int left = width, right = -1, top = height, bottom = -1;  // the figure's box
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (at(middle, x, y) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_LT(left, width) << "nothing drawn in the middle";

  const int pens[][2] = {
      {width - 1, my}, {mx, height - 1}, {width - 1, height - 1}, {0, 0}, {mx, 0},
      {width - 1, 0},  {0, my},          {0, height - 1},
  };
  for (const auto& pen : pens) {
    const pc::Frame near = draw(pen[0], pen[1]);
    const int dx = mx - pen[0], dy = my - pen[1];
    const std::string name = std::string(c.flower ? "flower" : "figure") + std::to_string(c.n) + "-at-" +
                             std::to_string(pen[0]) + "-" + std::to_string(pen[1]);
    if (dx <= 0 && dy <= 0) {
      pc::Frame expected = near;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const int sx = x + dx, sy = y + dy;
          const bool shown = sx >= 0 && sx < width && sy >= 0 && sy < height;
          expected.pixels[static_cast<std::size_t>(y * width + x)] = shown ? at(middle, sx, sy) : 0;
        }
      }
      EXPECT_EQ(testing_support::compare_frames(near, expected, name), "") << name;
      continue;
    }
    int drawn = 0;
    std::string stray;
    for (int y = 0; y < height && stray.empty(); ++y) {
      for (int x = 0; x < width; ++x) {
        if (at(near, x, y) == 0) continue;
        ++drawn;
        const int sx = x + dx, sy = y + dy;
        if (sx < left - 1 || sx > right + 1 || sy < top - 1 || sy > bottom + 1) {
          stray = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
          break;
        }
      }
    }
    EXPECT_EQ(stray, "") << name << ": a pixel outside the figure's box";
    EXPECT_GT(drawn, 0) << name;
  }
}

std::vector<EdgeCase> edge_cases() {
  std::vector<EdgeCase> out;
  for (const auto adapter : {pc::Adapter::vga, pc::Adapter::cga}) {
    for (std::int16_t n = 1; n <= 10; ++n) out.push_back({adapter, true, n});
    for (std::int16_t n = 1; n <= 3; ++n) out.push_back({adapter, false, n});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Figures, AtTheEdges, ::testing::ValuesIn(edge_cases()),
                         [](const ::testing::TestParamInfo<EdgeCase>& param) {
                           return std::string(param.param.adapter == pc::Adapter::vga ? "vga_" : "cga_") +
                                  (param.param.flower ? "flower" : "figure") + std::to_string(param.param.n);
                         });

}  // namespace
