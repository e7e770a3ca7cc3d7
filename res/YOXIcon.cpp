// Program icon as palette indices, one string per pixel row.
// The figure is a small state diagram: an entry marker and three states joined by transitions,
// with the current state lit green. Light falls from the top left on every node.
#include "YOXIcon.h"

// Palette: 0 black, 1 maroon, 2 green, 3 olive, 4 navy, 5 purple, 6 teal, 7 silver, 8 grey,
// 9 red, a lime, b yellow, c blue, d fuchsia, e aqua, f white; '.' is transparent.

// clang-format off
static const char* const rows32[] = {
    "....444..................444....",
    "..4477744..............4477744..",
    ".47ff77774............47ff77774.",
    ".4ff777774.......c....4ff777774.",
    "47f77777784......cc..47f77777784",
    "47777777784ccccccccc.47777777784",
    "47777777884......cc..47777777884",
    ".477777884.......c....477777884.",
    ".477778884............477778884.",
    "..4488844..............4488844..",
    "....444...cccc...........444....",
    "..........ccc.............c.....",
    ".....c....ccc.............c.....",
    "....ccc...c..c............c.....",
    "...ccccc......c...........c.....",
    ".....c.........c..........c.....",
    ".....c..........c.........c.....",
    ".....c...........c......ccccc...",
    ".....c............c......ccc....",
    ".....c.............c......c.....",
    ".....c..............c...........",
    ".....c...............c...444....",
    ".....c................c44aaa44..",
    "....444...............4affaaaa4.",
    "...4ccc4..............4ffaaaaa4.",
    "..4cfcc44............4afaaaaaa24",
    "..4cccc44............4aaaaaaaa24",
    "..4ccc444............4aaaaaaa224",
    "...44444..............4aaaaa224.",
    "....444...............4aaaa2224.",
    ".......................4422244..",
    ".........................444....",
};

// At 16 px the back transition is left out: it would crowd the other arrows into a blot.
static const char* const rows16[] = {
    ".4444......4444.",
    "44f744.c..44f744",
    "4f7774.cc.4f7774",
    "477784cccc477784",
    "447844.cc.447844",
    ".4444..c...4444.",
    "...c........c...",
    "..ccc.....ccccc.",
    ".ccccc.....ccc..",
    "...c........c...",
    "...c.......4444.",
    "..44......44fa44",
    ".4cc4.....4faaa4",
    ".4cc4.....4aaa24",
    "..44......44a244",
    "...........4444.",
};
// clang-format on

const IconImage g_iconMain32{32, 32, rows32};
const IconImage g_iconMain16{16, 16, rows16};
