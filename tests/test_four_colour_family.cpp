/*
 * Replays four-colour records on the Blatt2 page and compares the typed grid with the expected
 * text. Each case gives a name, the raw records, the expected grid and, where braced, the flag
 * numbers left unticked. Most tests loop `check` over a table of cases. Two tests drive the AUTO
 * box and flag 49 directly on a `World`.
 */
#include "replay_case.h"

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::test;

namespace {

using Case = ReplayCase;

// Every case in this file runs on the same page, so the flag numbers in the tables refer to that
// page's boxes.
void check(const Case& c) {
    checkReplayCase("Blatt2", c);
}

// One density record with all four colours and a CR LF ending, so that `kDensities + kDensities`
// is two whole records.
const std::string kDensities = "V1.45C1.32M1.28Y0.98\r\n";

} // namespace

// Each record kind yields its own row. "C 45%00" gives "c, 45", but "C 18%50" gives "c,50,18",
// with the two digits after the percent sign first. With flag 54 unticked the same record gives
// only "c,18". "GK 08%" gives no row. With flag 49 unticked and layout 1, the letters go and each
// value takes a column.
TEST(FourColourFamily, SingleColourRecords) {
    const Case cases[] = {
        {"tone value", "C 45%00\r\n", "c, 45\n"},
        {"solid tone value", "K100%37\r\n", "v,100\n"},
        {"dot gain with reference", "C 18%50\r\n", "c,50,18\n"},
        {"dot gain without reference", "C 18%50\r\nM 20%40\r\n", "c,18\nm,20\n", {54}},
        {"print contrast", "M 35K00\r\nY 30K00\r\n", "m,35,kon\ny,30,kon\n"},
        {"hue error and grayness", "HC 12%\r\nGM 08%\r\nGK 08%\r\n", "hc,12\ngm,08\n"},
        {"trapping and print characteristic", "T072 CM\r\nP045 KC\r\n", "tr  cm,072\npf kc,045\n"},
        {.name = "unmarked in a column",
         .records = "C 45%00\r\nC 18%50\r\n",
         .grid = " 45,50\n,18\n",
         .boxesOff = {49},
         .layout = 1},
    };
    for (const auto& c : cases) check(c);
}

// One set of eight records is run with different flags unticked, so each expected grid is the full
// output minus the rows those flags gate. Unticking cyan (20) also removes "hc,12" but leaves "tr
// cm,072". Black (19) gates "K100%00", which is typed as "v,100".
TEST(FourColourFamily, FunctionAndColourFlagsGate) {
    const std::string records = "C 45%00\r\nC 18%50\r\nM 35K00\r\nHC 12%\r\nGM 08%\r\n"
                                "T072 CM\r\nP045 KC\r\nK100%00\r\n";
    const Case cases[] = {
        {"tone value off",
         records,
         "c,50,18\nm,35,kon\nhc,12\ngm,08\ntr  cm,072\npf kc,045\n",
         {12}},
        {"dot gain off",
         records,
         "c, 45\nm,35,kon\nhc,12\ngm,08\ntr  cm,072\npf kc,045\nv,100\n",
         {13}},
        {"contrast, hue, grayness off",
         records,
         "c, 45\nc,50,18\ntr  cm,072\npf kc,045\nv,100\n",
         {14, 17, 18}},
        {"trapping and characteristic off",
         records,
         "c, 45\nc,50,18\nm,35,kon\nhc,12\ngm,08\nv,100\n",
         {51, 52}},
        {"cyan off", records, "m,35,kon\ngm,08\ntr  cm,072\npf kc,045\nv,100\n", {20}},
        {"black and magenta off",
         records,
         "c, 45\nc,50,18\nhc,12\ntr  cm,072\npf kc,045\n",
         {19, 21}},
    };
    for (const auto& c : cases) check(c);
}

// The densities are typed in the order `fourColourOrder` gives: "4321" reverses the four values.
// Unticking colours 19 to 22 still ends the row, so the following "0.012" lands on the next line.
// A record ending in "A" is typed with flag 15 unticked and gated by flag 16 instead. Layout 3
// puts both records on one line.
TEST(FourColourFamily, DensitiesInTheUsersOrder) {
    const Case cases[] = {
        {"1234", kDensities, "v,1.45,c,1.32,m,1.28,y,0.98\n"},
        {.name = "4321",
         .records = kDensities,
         .grid = "y,0.98,m,1.28,c,1.32,v,1.45\n",
         .fourColourOrder = "4321"},
        {.name = "4321 unmarked",
         .records = kDensities + kDensities,
         .grid = "0.98,1.28,1.32,1.45\n0.98,1.28,1.32,1.45\n",
         .boxesOff = {49},
         .fourColourOrder = "4321"},
        {"cyan off", kDensities, "v,1.45,m,1.28,y,0.98\n", {20}},
        {"yellow off",
         kDensities + kDensities,
         "v,1.45,c,1.32,m,1.28\nv,1.45,c,1.32,m,1.28\n",
         {22}},
        {"all colours off still moves on",
         kDensities + "0.012\r\n",
         "\nn,0.012\n",
         {19, 20, 21, 22}},
        {"density off", kDensities, "", {15}},
        {"absolute densities", "V1.45C1.32M1.28Y0.98A\r\n", "v,1.45,c,1.32,m,1.28,y,0.98\n", {15}},
        {"absolute off", "V1.45C1.32M1.28Y0.98A\r\n", "", {16}},
        {.name = "next tab field, no move back after place 4",
         .records = kDensities + kDensities,
         .grid = "v,1.45,c,1.32,m,1.28,y,0.98,v,1.45,c,1.32,m,1.28,y,0.98\n",
         .layout = 3},
    };
    for (const auto& c : cases) check(c);
}

// With flag 46 unticked, an all-zero density record types nothing and does not move on, so the
// next record's "c, 45" lands on the first line.
TEST(FourColourFamily, ZeroingRecordsNeedFlag46) {
    const std::string zero = "V0.00C0.00M0.00Y0.00\r\n";
    check({"on", zero, "v,0.00,c,0.00,m,0.00,y,0.00\n"});
    check({"off: nothing, no move", zero + "C 45%00\r\n", "c, 45\n", {46}});
}

TEST(FourColourFamily, AutoTypesOnlyTheMeasuredColourForOneRecord) {
    const Case cases[] = {
        {.name = "within 30 % of magenta: black",
         .records = "V1.60C0.90M1.00Y1.10\r\n",
         .grid = "v,1.60\n",
         .autoColour = true},
        {.name = "magenta highest",
         .records = "V0.20C0.50M1.40Y0.60\r\n",
         .grid = "m,1.40\n",
         .autoColour = true},
        {.name = "yellow highest",
         .records = "V0.20C0.50M0.40Y1.10\r\n",
         .grid = "y,1.10\n",
         .autoColour = true},
        {.name = "cyan highest",
         .records = "V0.20C1.50M0.40Y0.60\r\n",
         .grid = "c,1.50\n",
         .autoColour = true},
        {.name = "all below 0.08: black",
         .records = "V0.05C0.07M0.01Y0.02\r\n",
         .grid = "v,0.05\n",
         .autoColour = true},
        {.name = "a tie leaves the ticks",
         .records = "V0.20C1.20M1.20Y0.30\r\n",
         .grid = "v,0.20,c,1.20,m,1.20,y,0.30\n",
         .autoColour = true},
        {.name = "not a number leaves the ticks",
         .records = "V0.20C1.x0M1.20Y0.30\r\n",
         .grid = "v,0.20,c,1.,m,1.20,y,0.30\n",
         .autoColour = true},
        {.name = "the ticks come back after the record",
         .records = "V0.20C0.50M1.40Y0.60\r\nC 45%00\r\n",
         .grid = "m,1.40\nc, 45\n",
         .autoColour = true},
    };
    for (const auto& c : cases) check(c);
}

// Ticking AUTO ticks flag 49. Unticking AUTO does not untick it again.
TEST(FourColourFamily, AutoTurnsTheMarkingOn) {
    World w;
    w.frm.flags.box(49)->setChecked(false);
    w.frm.flags.AutoChkbx().setChecked(true);
    EXPECT_TRUE(w.frm.flags.checked(49));
    w.frm.flags.AutoChkbx().setChecked(false);
    EXPECT_TRUE(w.frm.flags.checked(49)) << "unchecking AUTO leaves the marking as it is";
}

// Each malformed record here yields an empty grid: too short, a missing percent sign or K, a hue
// error of black, or junk before the first colour letter.
TEST(FourColourFamily, RecordsNoRuleTakes) {
    const Case cases[] = {
        {"five characters", "C 45%\r\n", ""},
        {"six characters with a percent", "C 45%0\r\nK 12K0\r\n", ""},
        {"short trapping", "T072 C\r\nP045 K\r\n", ""},
        {"C without percent or K", "C 45 00\r\n", ""},
        {"short density record", "V1.45C1.32M1.28Y0.9\r\n", ""},
        {"hue error of black", "HK 12%\r\n", ""},
        {"junk up to the next black letter", "XX1.45C1.32M1.28Y0.98\r\n", ""},
    };
    for (const auto& c : cases) check(c);
}
