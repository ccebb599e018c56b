/*
 * These tests replay instrument records on the seven-colour page and compare the cells typed into
 * a grid of comma-separated cells and newline-separated rows. SevenWorld gives the page a TForm4
 * colour-order dialog so that ordered output follows the dialog. Case tables go through
 * checkReplayCase, where boxesOff switches flag boxes off and layout, date and sevenColourOrder
 * vary the output. Later tests cover the limit on parse passes, the one-second deferral of a short
 * cyan record by Timer4, fuzzed records with random flags and orders, a simulator session and a
 * check that no combination overwrites a typed cell.
 */
#include "replay_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

using namespace qorva;
using namespace qorva::test;

namespace {

// A program on the seven-colour page with the order dialog's colour order.
struct SevenWorld : World {
    TForm4 form4;
    // The base World is built first and form4 after it, so the body can point colourPlaces at
    // form4; the pointer stays valid for as long as the world lives.
    explicit SevenWorld(const std::string& order = "1234567") : World(kReplayNow) {
        onPage(*this, "Blatt3");
        form4.FormCreate(order);
        frm.colourPlaces.sevenColourOrder = &form4;
    }
};

using Case = ReplayCase;

void check(const Case& c) {
    checkReplayCase("Blatt3", c);
}

// One record with all seven densities in the instrument's fixed order C M Y O G B K. Several tests
// below build on it.
const std::string kSeven = "C1.234M1.111Y2.222O0.333G0.444B0.555K1.666\r\n";

} // namespace

TEST(SevenColourFamily, SingleColourValues) {
    // Positional cases give the name, the records, the expected grid and the boxes switched off.
    // Box 50 off drops the colour markings, and each colour box drops its own values.
    const Case cases[] = {
        {"tone value, dot gain, density", "M 50%\r\nO12%50\r\nG1.234\r\nB 7%\r\n",
         "m, 50\no,50, 12\ng,1.234\nb,  7\n"},
        {"dot gain without its reference", "M12%50\r\n", "m, 12\n", {53}},
        {"dot gain box off", "M12%50\r\nM 50%\r\n", "m, 50\n", {31}},
        {"tone value and density boxes off",
         "M 50%\r\nM1.234\r\nM12%50\r\n",
         "m,50, 12\n",
         {30, 33}},
        {"colour box off", "M 50%\r\nO 50%\r\nG 50%\r\nB 50%\r\n", "o, 50\nb, 50\n", {25, 28}},
        {"without markings", "M 50%\r\nO12%50\r\nG1.234\r\n", " 50\n50, 12\n1.234\n", {50}},
        {"a density of five characters is no value", "M1.23\r\nM1.234\r\n", "m,1.234\n"},
        {"yellow", "Y 55%\r\nY12%50\r\nY1.456\r\n", "y, 55\ny,50, 12\ny,1.456\n"},
        {"yellow off", "Y 55%\r\nY1.456\r\n", "", {26}},
        {"black", "K 60%\r\nK12%50\r\nK1.789\r\n", "k, 60\nk,50, 12\nk,1.789\n"},
        {"black off", "K 60%\r\nK1.789\r\n", "", {23}},
        {"black zeros need flag 47", "K  0%\r\nK0.000\r\nK 60%\r\n", "k, 60\n", {47}},
        {"black zeros with flag 47, black off", "K  0%\r\nK0.000\r\n", "n ,  0\nn ,0.000\n", {23}},
        {"black zero density keeps its marking cell", "K0.000\r\nK1.234\r\n",
         "n ,0.000\nk,1.234\n"},
        {"black zero density without marking", "K0.000\r\nK1.234\r\n", "0.000\n1.234\n", {50}},
        {"grauness and hue error", "g12%\r\nh 7%\r\n", "gr, 12\nh e,  7\n"},
        {"grauness and hue error off", "g12%\r\nh 7%\r\n", "", {35, 36}},
    };
    // Each case gets a fresh world inside checkReplayCase, so flags never carry over.
    for (const auto& c : cases) check(c);
}

TEST(SevenColourFamily, SevenColourDensitiesInTheOrderOfTheDialog) {
    const Case cases[] = {
        {"default order", kSeven, "c,1.234,m,1.111,y,2.222,o,0.333,g,0.444,b,0.555,k,1.666\n"},
        {.name = "black first",
         .records = kSeven,
         .grid = "k,1.666,c,1.234,m,1.111,y,2.222,o,0.333,g,0.444,b,0.555\n",
         .sevenColourOrder = "7123456"},
        {.name = "black first without markings",
         .records = kSeven,
         .grid = "1.666,1.234,1.111,2.222,0.333,0.444,0.555\n",
         .boxesOff = {50},
         .sevenColourOrder = "7123456"},
        {"densities off", kSeven + "M 50%\r\n", "m, 50\n", {33}},
        {.name = "date after the last colour typed",
         .records = kSeven,
         .grid = "k,1.666,c,1.234,m,1.111,y,2.222,o,0.333,g,0.444,14.03.2026\n",
         .boxesOff = {29},
         .date = true,
         .sevenColourOrder = "7123456"},
        {.name = "date after black",
         .records = kSeven,
         .grid = "k,1.666,c,1.234,m,1.111,y,2.222,o,0.333,g,0.444,b,0.555,14.03.2026\n",
         .date = true,
         .sevenColourOrder = "7123456"},
        {.name = "in Tab fields, last colour off",
         .records = kSeven + kSeven,
         .grid = "k,1.666,c,1.234,m,1.111,y,2.222,o,0.333,g,0.444,k,1.666,c,1.234,m,1.111,y,2.222,"
                 "o,0.333,"
                 "g,0.444\n",
         .boxesOff = {29},
         .layout = 3,
         .sevenColourOrder = "7123456"},
        {.name = "in columns",
         .records = kSeven + kSeven,
         .grid =
             "m,m\n1.111,1.111\ny,y\n2.222,2.222\ng,g\n0.444,0.444\nb,b\n0.555,0.555\nk,k\n1.666,1."
             "666\n",
         .boxesOff = {24, 27},
         .layout = 1},
        {"a terminator inside a field cuts nothing off",
         "C1.234M1.1%1Y2.222O0.333G0.444B0.555K1.666\r\n",
         "1.234,1.11,2.222,0.333,0.444,0.555,1.666\n",
         {50}},
        {"too short for all seven", "C1.234M1.111Y2.222\r\nM 50%\r\n", "m, 50\n"},
    };
    // Pairs map each colour box to its value in the order "7654321" (K B G O Y M C).
    for (const auto& c : cases) check(c);
    // Each colour switched off in turn: the others keep their order and close up.
    const std::vector<std::pair<int, std::string>> values = {
        {23, "1.666"}, {29, "0.555"}, {28, "0.444"}, {27, "0.333"},
        {26, "2.222"}, {25, "1.111"}, {24, "1.234"}};
    // Each box switched off in turn must close up the row. For example, 23 off leaves
    // "0.555,0.444,0.333,2.222,1.111,1.234".
    for (const auto& [off, value] : values) {
        std::string row;
        for (const auto& [colour, shown] : values)
            if (colour != off) row += (row.empty() ? "" : ",") + shown;
        const std::string name = "colour box " + std::to_string(off) + " off";
        // name.c_str() stays valid because check runs before name goes out of scope at the end of
        // the iteration.
        check({.name = name.c_str(),
               .records = kSeven,
               .grid = row + "\n",
               .boxesOff = {off, 50},
               .sevenColourOrder = "7654321"});
    }
}

TEST(SevenColourFamily, ContrastTrappingAndToneValueBalance) {
    // A contrast record names its colour after the value, and that colour's box decides whether it
    // is typed. Negative trapping is typed as "0".
    const Case cases[] = {
        {"contrast", "c45%C\r\nc100% K\r\n", "c, 45,kon\nk,100,kon\n"},
        {"contrast without markings", "c45%C\r\nc100% K\r\n", " 45\n100\n", {50}},
        {.name = "contrast with date",
         .records = "c45%C\r\nc100% K\r\n",
         .grid = "c, 45,kon,14.03.2026\nk,100,kon,14.03.2026\n",
         .date = true},
        {.name = "contrast of a colour that is off, and contrast off",
         .records = "c45%C\r\nc45%M\r\n",
         .grid = "m, 45,kon\n",
         .boxesOff = {24}},
        {"contrast box off", "c45%C\r\n", "", {37}},
        {"trapping and Perlfaktor", "TCM 25% 45%\r\nTMY 30% 100%\r\n",
         "tr cm, 25,pf, 45\ntr my, 30,pf,100\n"},
        {.name = "trapping only, date after it",
         .records = "TCM 25% 45%\r\n",
         .grid = "tr cm, 25,14.03.2026\n",
         .boxesOff = {32},
         .date = true},
        {"Perlfaktor only", "TCM 25% 45%\r\n", "pf, 45\n", {34}},
        {"without markings", "TCM 25% 45%\r\n", " 25, 45\n", {50}},
        {"negative trapping", "TCM-25% 45%\r\nM 50%\r\n", "0\nm, 50\n"},
        {"negative trapping with trapping off", "TCM-25% 45%\r\nM 50%\r\n", "m, 50\n", {34}},
        {"tone value balance", "DV C 50% M 48% Y 52% K 49%\r\n", "Db  c, 50,m, 48,y, 52,k, 49\n"},
        {.name = "tone value balance in the dialog's order",
         .records = "DV C 50% M 48% Y 52% K 49%\r\n",
         .grid = "Db  k, 49,c, 50,m, 48,y, 52\n",
         .sevenColourOrder = "7123456"},
        {"tone value balance without markings",
         "DV C 50% M 48% Y 52% K 49%\r\nM 50%\r\n",
         " 50, 48, 52, 49\n 50\n",
         {50}},
        {"tone value balance off", "DV C 50% M 48%\r\nM 50%\r\n", "m, 50\n", {38}},
        {.name = "tone value balance of colours that are off",
         .records = "DV C 50% M 48%\r\nM 40%\r\n",
         .grid = "Db  m, 48,14.03.2026\nm, 40,14.03.2026\n",
         .boxesOff = {24},
         .date = true},
        {.name = "tone value balance without a colour that is on",
         .records = "DV C 50% M 48%\r\nY 40%\r\n",
         .grid = "Db  \ny, 40,14.03.2026\n",
         .boxesOff = {24, 25},
         .date = true},
    };
    for (const auto& c : cases) check(c);
}

TEST(SevenColourFamily, ColourAnalysis) {
    // One record for each colour space, L*a*b*, L*C*h and Yxy, followed by its delta record, which
    // ends in R and a reference number.
    const std::string lab = "L 95.12a -1.23b  2.34\r\n", lch = "L 90.01 C 45.12 h123.4\r\n",
                      yxy = "Y 45.12x0.3127y0.3290\r\n";
    const std::string labDelta = "dL  0.12da -0.05db  0.03dE  0.14R1\r\n",
                      lchDelta = "dL  0.12dC -0.05dH  0.03dE  0.14R2\r\n",
                      yxyDelta = "dY  0.12dx0.0012dy-0.001R3\r\n";
    const std::string all = lab + labDelta + lch + lchDelta + yxy + yxyDelta;
    // Boxes 39 to 44 switch colour analysis, each space, the reference numbers and the deltas, as
    // the cases show.
    const Case cases[] = {
        {"values and deltas", all,
         "L , 95.12,a, -1.23,b,  2.34,dL ,  0.12,da, -0.05,db,  0.03,dE ,  0.14,r1\nL , 90.01,C , "
         "45.12,h, 123.4,dL ,  0.12,dC , -0.05,dH ,  0.03,dE ,  0.14,r2\nY , "
         "45.12,x,0.3127,y,0.3290,dY ,  0.12,dx,0.0012,dy,-0.001,r3\n"},
        {"without markings",
         all,
         " 95.12, -1.23,  2.34,  0.12, -0.05,  0.03,  0.14,r1\n 90.01, 45.12, 123.4,  0.12, -0.05, "
         " 0.03,  0.14,r2\n 45.12,0.3127,0.3290,  0.12,0.0012,-0.001,r3\n",
         {50}},
        {.name = "with date",
         .records = all,
         .grid = "L , 95.12,a, -1.23,b,  2.34,14.03.2026,dL ,  0.12,da, -0.05,db,  0.03,dE ,  "
                 "0.14,14.03.2026,r1,14.03.2026\nL , 90.01,C , 45.12,h, 123.4,14.03.2026,dL ,  "
                 "0.12,dC , "
                 "-0.05,dH ,  0.03,dE ,  0.14,14.03.2026,r2,14.03.2026\nY , "
                 "45.12,x,0.3127,y,0.3290,14.03.2026,dY ,  "
                 "0.12,dx,0.0012,dy,-0.001,14.03.2026,r3,14.03.2026\n",
         .date = true},
        {.name = "in columns with date",
         .records = all,
         .grid = "L ,L ,Y \n 95.12, 90.01, 45.12\na,C ,x\n -1.23, 45.12,0.3127\nb,h,y\n  2.34, "
                 "123.4,0.3290\n14.03.2026,14.03.2026,14.03.2026\ndL ,dL ,dY \n  0.12,  0.12,  "
                 "0.12\nda,dC "
                 ",dx\n -0.05, -0.05,0.0012\ndb,dH ,dy\n  0.03,  0.03,-0.001\ndE ,dE ,14.03.2026\n "
                 " 0.14,  "
                 "0.14,r3\n14.03.2026,14.03.2026,14.03.2026\nr1,r2\n14.03.2026,14.03.2026\n",
         .layout = 1,
         .date = true},
        {.name = "in Tab rows with date",
         .records = all,
         .grid = "L , 95.12,a, -1.23,b,  2.34,14.03.2026,dL ,  0.12,da, -0.05,db,  0.03,dE ,  "
                 "0.14,14.03.2026,r1,14.03.2026\nL , 90.01,C , 45.12,h, 123.4,14.03.2026,dL ,  "
                 "0.12,dC , "
                 "-0.05,dH ,  0.03,dE ,  0.14,14.03.2026,r2,14.03.2026\nY , "
                 "45.12,x,0.3127,y,0.3290,14.03.2026,dY ,  "
                 "0.12,dx,0.0012,dy,-0.001,14.03.2026,r3,14.03.2026\n",
         .layout = 2,
         .date = true},
        {.name = "in Tab fields with date",
         .records = all,
         .grid = "L , 95.12,a, -1.23,b,  2.34,14.03.2026,dL ,  0.12,da, -0.05,db,  0.03,dE ,  "
                 "0.14,14.03.2026,r1,14.03.2026,L , 90.01,C , 45.12,h, 123.4,14.03.2026,dL ,  "
                 "0.12,dC , "
                 "-0.05,dH ,  0.03,dE ,  0.14,14.03.2026,r2,14.03.2026,Y , "
                 "45.12,x,0.3127,y,0.3290,14.03.2026,dY ,  "
                 "0.12,dx,0.0012,dy,-0.001,14.03.2026,r3,14.03.2026\n",
         .layout = 3,
         .date = true},
        {"without reference numbers",
         all,
         "L , 95.12,a, -1.23,b,  2.34,dL ,  0.12,da, -0.05,db,  0.03,dE ,  0.14\nL , 90.01,C , "
         "45.12,h, 123.4,dL ,  0.12,dC , -0.05,dH ,  0.03,dE ,  0.14\nY , "
         "45.12,x,0.3127,y,0.3290,dY ,  0.12,dx,0.0012,dy,-0.001\n",
         {43}},
        {"without deltas",
         all,
         "L , 95.12,a, -1.23,b,  2.34\nL , 90.01,C , 45.12,h, 123.4\nY , 45.12,x,0.3127,y,0.3290\n",
         {44}},
        {"colour analysis off", all, "", {39}},
        {"L*a*b* off: neither values nor deltas",
         all,
         "L , 90.01,C , 45.12,h, 123.4,dL ,  0.12,dC , -0.05,dH ,  0.03,dE ,  0.14,r2\nY , "
         "45.12,x,0.3127,y,0.3290,dY ,  0.12,dx,0.0012,dy,-0.001,r3\n",
         {40}},
        {"L*C*h off",
         all,
         "L , 95.12,a, -1.23,b,  2.34,dL ,  0.12,da, -0.05,db,  0.03,dE ,  0.14,r1\nY , "
         "45.12,x,0.3127,y,0.3290,dY ,  0.12,dx,0.0012,dy,-0.001,r3\n",
         {41}},
        {"Yxy off",
         all,
         "L , 95.12,a, -1.23,b,  2.34,dL ,  0.12,da, -0.05,db,  0.03,dE ,  0.14,r1\nL , 90.01,C , "
         "45.12,h, 123.4,dL ,  0.12,dC , -0.05,dH ,  0.03,dE ,  0.14,r2\n",
         {42}},
        {"values and deltas in one line",
         "L 95.12a -1.23b  2.34dL  0.12da -0.05db  0.03dE  0.14R4\r\n",
         "L , 95.12,a, -1.23,b,  2.34,dL ,  0.12,da, -0.05,db,  0.03,dE ,  0.14,r4\n"},
        {"too short",
         "L 95.12a -1.23b 2.34\r\nY 45.12x0.312y0.329\r\ndY 0.12dx0.0012dy0.0010R3\r\n", ""},
    };
    for (const auto& c : cases) check(c);
}

namespace {

// Counts the "wait 50" entries in the trace, one per parse pass. The search restarts one byte past
// each hit so no hit is counted twice.
int passes(const std::string& trace) {
    int count = 0;
    for (size_t at = trace.find("wait 50"); at != std::string::npos;
         at = trace.find("wait 50", at + 1))
        ++count;
    return count;
}

} // namespace

TEST(SevenColourFamily, PassLoopEndsAndItsLimitDropsWhatNothingConsumes) {
    const struct {
        const char* record;
        int passes;
    } cases[] = {
        {"N 1234567\r\n", 1},                 // no handler in the first pass
        {"dY 0.12dx0.0012dy0.0010R3\r\n", 1}, // a delta of 28 characters
        {"M 50%\r\n", 1},
        {"c45% N\r\n", 30}, // a contrast without its colour: retried up to the limit
        // then one character every eleven passes until it is shorter than the minimum
        {"c45% NNNNNNNNNN\r\n", 107},
    };
    for (const auto& c : cases) {
        // A fresh world per record keeps the trace limited to that record's passes.
        SevenWorld w;
        const std::string grid = typeRecords(w, c.record);
        EXPECT_EQ(passes(w.takeTrace()), c.passes) << c.record;
        // Whether a record is consumed or dropped at the limit, the receive buffer must end empty.
        EXPECT_EQ(w.frm.parseState.RecBuf, "") << c.record;
        if (c.passes > 1) {
            EXPECT_EQ(grid, "") << c.record;
        }
    }
}

namespace {

// Runs the program until the parse of everything delivered has ended.
void parsed(World& w) {
    // Steps the loop 10 ms at a time until the queue is empty and semaphore is back to true, the
    // state it holds when no parse is running.
    while (!w.frm.pipeline.RSBUF.empty() || !w.frm.pipeline.semaphore)
        w.loop.runUntil(w.loop.now() + 10);
}

} // namespace

// A short cyan record is held back, not typed: Timer4 types it about one second later and only
// once.
TEST(SevenColourFamily, AShortCyanRecordIsTypedWhenTimer4Fires) {
    SevenWorld w;
    w.frm.Button3.Click();
    w.deliver("C 45%\r\n");
    parsed(w);
    ASSERT_TRUE(w.frm.Timer4.Enabled());
    EXPECT_EQ(w.frm.parseState.RecBuf, "");
    const int64_t deferred = w.loop.now();
    // At 900 ms it is still held back; by 1100 ms it has been typed and Timer4 has turned itself
    // off.
    w.loop.runUntil(deferred + 900);
    EXPECT_EQ(w.grid(), "");
    w.loop.runUntil(deferred + 1100);
    EXPECT_EQ(w.grid(), "c, 45\n");
    EXPECT_FALSE(w.frm.Timer4.Enabled());
    w.loop.runUntil(deferred + 5000);
    EXPECT_EQ(w.grid(), "c, 45\n") << "one-shot";
}

// Whatever arrives next, on this page or another, before or after the second has passed, the held
// cyan record is typed first and Timer4 is off afterwards.
TEST(SevenColourFamily, TheNextRecordTypesTheDeferredOneInFrontOfItself) {
    const struct {
        const char* name;
        int laterMs;
        const char* page;
        std::string next, grid;
    } cases[] = {
        {"within the second", 300, "Blatt3", "M 50%\r\n", "c, 45\nm, 50\n"},
        {"after the second", 1500, "Blatt3", "M 50%\r\n", "c, 45\nm, 50\n"},
        {"on another page", 300, "Blatt5", "M 50%\r\n", "c, 45\nm, 50\n"},
        {"a seven-colour record", 300, "Blatt3", kSeven,
         "c, 45\nc,1.234,m,1.111,y,2.222,o,0.333,g,0.444,b,0.555,k,1.666\n"},
        {"another short cyan record", 300, "Blatt3", "C1.234\r\n", "c, 45\nc,1.234\n"},
    };
    for (const auto& c : cases) {
        SevenWorld w;
        w.frm.Button3.Click();
        w.deliver("C 45%\r\n");
        parsed(w);
        w.loop.runUntil(w.loop.now() + c.laterMs);
        onPage(w, c.page);
        w.deliver(c.next);
        parsed(w);
        w.loop.runUntil(w.loop.now() + 1500);
        EXPECT_EQ(w.grid(), c.grid) << c.name;
        EXPECT_FALSE(w.frm.Timer4.Enabled()) << c.name;
    }
}

// Stopping with Button4 does not drop the held record; Timer4 still types it.
TEST(SevenColourFamily, StopLeavesTheDeferredRecordToTimer4) {
    SevenWorld w;
    w.frm.Button3.Click();
    w.deliver("C14%50\r\n");
    parsed(w);
    w.frm.Button4.Click();
    w.loop.runUntil(w.loop.now() + 1100);
    EXPECT_EQ(w.grid(), "c,50, 14\n");
}

// While semaphore is false the timer tick types nothing and stays enabled. It types once semaphore
// is true again.
TEST(SevenColourFamily, Timer4WaitsWhileAParseRuns) {
    SevenWorld w;
    w.frm.Button3.Click();
    w.deliver("C1.234\r\n");
    parsed(w);
    w.frm.pipeline.semaphore = false; // as while another record is typed
    w.loop.runUntil(w.loop.now() + 1100);
    EXPECT_EQ(w.grid(), "");
    EXPECT_TRUE(w.frm.Timer4.Enabled());
    w.frm.pipeline.semaphore = true;
    w.loop.runUntil(w.loop.now() + 1000);
    EXPECT_EQ(w.grid(), "c,1.234\n");
    EXPECT_FALSE(w.frm.Timer4.Enabled());
}

namespace {

struct SafeKeyCheck : KeyboardPort {
    int unsafe = 0, lastUnsafe = 0;
    // Counts every key IsSafeKey rejects and keeps the last one for the failure message.
    void sendKey(const KeyEvent& event) override {
        if (!IsSafeKey(event.vk)) ++unsafe, lastUnsafe = event.vk;
    }
};

// One of every record kind, as the instrument sends them.
const char* const kSession[] = {
    "C1.234M1.111Y2.222O0.333G0.444B0.555K1.666",
    "M 50%",
    "M12%50",
    "O1.234",
    "K  0%",
    "K0.000",
    "C 45%",
    "C14%50",
    "c45%C",
    "g12%",
    "h 7%",
    "TCM 25% 45%",
    "TCM-25% 45%",
    "DV C 50% M 48% Y 52% K 49% O 47% G 51% B 53%",
    "L 95.12a -1.23b  2.34",
    "dL  0.12da -0.05db  0.03dE  0.14R1",
    "L 90.01 C 45.12 h123.4",
    "dL  0.12dC -0.05dH  0.03dE  0.14R2",
    "Y 45.12x0.3127y0.3290",
    "dY  0.12dx0.0012dy-0.001R3",
    "L 95.12a -1.23b  2.34dL  0.12da -0.05db  0.03dE  0.14R4",
};

// One record in four is up to 80 random bytes. The others take a real session record and apply up
// to three changes, each a random byte replacement or the insertion of a character common in
// records.
std::string fuzzedRecord(std::mt19937& random) {
    std::uniform_int_distribution<int> coin(0, 3), byte(0, 255);
    std::string record;
    if (coin(random) == 0) {
        const int n = std::uniform_int_distribution<int>(0, 80)(random);
        for (int k = 0; k < n; ++k) record += static_cast<char>(byte(random));
    } else {
        record =
            kSession[std::uniform_int_distribution<size_t>(0, std::size(kSession) - 1)(random)];
        // The !record.empty() guard keeps the size() - 1 bound of the position draw from wrapping.
        for (int m = std::uniform_int_distribution<int>(0, 3)(random); m > 0 && !record.empty();
             --m) {
            const size_t at = std::uniform_int_distribution<size_t>(0, record.size() - 1)(random);
            if (coin(random) < 2)
                record[at] = static_cast<char>(byte(random));
            else
                record.insert(at, 1, "0123456789.% -CMYOGBKcdaLhxyRT"[byte(random) % 30]);
        }
    }
    // Cutting to 255 characters can drop the CRLF from a long record, which the parser must also
    // survive.
    return (record + "\r\n").substr(0, 255);
}

// A random permutation of the seven digits, which is always a valid dialog order.
std::string randomOrder(std::mt19937& random) {
    std::string order = "1234567";
    std::shuffle(order.begin(), order.end(), random);
    return order;
}

} // namespace

TEST(SevenColourFamily, FuzzedRecordsWithRandomFlagsAndOrders) {
    // The fixed seed makes every world and record repeatable.
    std::mt19937 random(20261215);
    std::bernoulli_distribution often(0.8);
    for (int world = 0; world < 25; ++world) {
        SevenWorld w(randomOrder(random));
        SafeKeyCheck check;
        w.keyboard.add(check);
        // The colour and analysis boxes 23 to 44, plus 47, 50 and 53, are each on with a chance of
        // 0.8.
        for (int n = 23; n <= 53; ++n)
            if (n <= 44 || n == 47 || n == 50 || n == 53)
                w.frm.flags.box(n)->setChecked(often(random));
        // The world index cycles through layouts, notations and date and time choices, so 25
        // worlds cover their combinations.
        w.frm.Ausgabeart.setItemIndex(world % 4);
        w.frm.Notation.setItemIndex(world % 3);
        w.frm.Datumaus.setChecked(world % 2);
        w.frm.Zeitaus.setChecked(world % 3 == 0);
        for (int k = 0; k < 120; ++k) {
            const std::string record = fuzzedRecord(random);
            const int64_t start = w.loop.now();
            // Testrcv parses the record at once. The loop clock must advance by less than 200000,
            // so no record can make the pass loop spin forever.
            w.frm.parsers.Testrcv(record);
            ASSERT_LT(w.loop.now() - start, 200000) << record;
            const std::string& recBuf = w.frm.parseState.RecBuf;
            // After each record the buffer is empty or holds one space.
            ASSERT_TRUE(recBuf.empty() || recBuf == " ") << record << " left " << recBuf;
            // Every fifth record, Timer4's handler is called directly to flush any held record
            // between records.
            if (k % 5 == 0) w.frm.parsers.Timer4Timer();
            ASSERT_EQ(check.unsafe, 0) << "key " << check.lastUnsafe << " for " << record;
        }
    }
}

namespace {

// What qorva-sim sends in a seven-colour session of the given number of records.
std::string simulatorSession(int records) {
    const std::string file = testing::TempDir() + "seven-session.txt";
    // Creating or truncating the file first gives the simulator an empty device to write into.
    std::ofstream{file};
    const std::string command = std::string(QORVA_SIM) + " --family seven --device " + file +
                                " --interval 0 --hold 0 --count " + std::to_string(records);
    // QORVA_SIM is the simulator's path. Interval and hold of 0 make it write the whole session
    // without pauses.
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(SevenColourFamily, SimulatorSessionsTypeWithoutADrop) {
    // 224 records go through all four layouts, with and without markings.
    const std::string session = simulatorSession(224);
    ASSERT_FALSE(session.empty());
    for (int layout = 0; layout < 4; ++layout) {
        for (bool marking : {false, true}) {
            // Odd layouts use black-first order and the date, so order and date change together
            // with the layout.
            SevenWorld w(layout % 2 ? "7123456" : "1234567");
            SafeKeyCheck check;
            w.keyboard.add(check);
            w.frm.Ausgabeart.setItemIndex(layout);
            w.frm.flags.box(50)->setChecked(marking);
            w.frm.Datumaus.setChecked(layout % 2);
            EXPECT_NE(typeRecords(w, session), "");
            EXPECT_EQ(w.frm.pipeline.droppedRecords(), 0) << layout;
            EXPECT_EQ(check.unsafe, 0) << layout;
            EXPECT_EQ(w.frm.parseState.RecBuf, "") << layout;
        }
    }
}

TEST(SevenColourFamily, NoOrderOrColourChoiceTypesOverAValue) {
    std::string session;
    for (const char* record : kSession) session += std::string(record) + "\r\n";
    std::string failures;
    for (const char* order : {"1234567", "7123456", "4721635"})
        for (int off : {0, 23, 26, 29})
            for (int layout = 0; layout < 4; ++layout)
                for (int dateTime = 0; dateTime < 4; ++dateTime)
                    for (bool marking : {false, true}) {
                        SevenWorld w(order);
                        // The sheet preview listens to the typed keys. After finish(),
                        // overwrites() lists each cell whose typed value was replaced, with the
                        // cell, the lost value and the value that replaced it.
                        SheetPreview sheet(CellRef{9, 8});
                        w.keyboard.add(sheet);
                        if (off) w.frm.flags.box(off)->setChecked(false);
                        w.frm.flags.box(50)->setChecked(marking);
                        w.frm.Ausgabeart.setItemIndex(layout);
                        w.frm.Datumaus.setChecked(dateTime & 1);
                        w.frm.Zeitaus.setChecked(dateTime & 2);
                        typeRecords(w, session);
                        sheet.finish();
                        if (const auto& found = sheet.overwrites(); !found.empty())
                            failures += std::string(order) + " box " + std::to_string(off) +
                                        " off, layout " + std::to_string(layout) + ", date/time " +
                                        std::to_string(dateTime) + (marking ? ", marking" : "") +
                                        ": " + CellName(found.front().at) + " \"" +
                                        found.front().lost + "\" by \"" + found.front().value +
                                        "\"\n";
                    }
    // Failures are gathered as text, so one run names every combination that overwrote a value,
    // out of 3 × 4 × 4 × 4 × 2 = 384.
    EXPECT_EQ(failures, "");
}
